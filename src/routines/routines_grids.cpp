/*
 * Registers the grid conversions: four systems, each with a pair of routines to and from
 * geographic coordinates. The to-geographic routines share one input and output layout, and the
 * from-geographic routines share another. The names are only labels. Adapt matches texts to
 * parameters by position, so each function's parameters must come in the order these lists give.
 */
#include "routines/routine_table.h"
#include "grids/bc_nts.h"
#include "grids/frontier.h"
#include "grids/location_codes.h"
#include "grids/thousandth_grid.h"

namespace ostrel::routines {

std::vector<Routine> GridRoutines() {
  // The inputs are three texts and two offsets, read in order. For example, "code" is the second
  // text handed to the function.
  const std::vector<std::string> toGeographicIn = {"options", "code", "north_offset",
                                                   "east_offset"};
  // Outputs print in the functions' parameter order, with the status last. The same holds for the
  // reverse list below.
  const std::vector<std::string> toGeographicOut = {"result_code", "latitude", "longitude",
                                                    "status"};
  const std::vector<std::string> fromGeographicIn = {"options", "template", "latitude",
                                                     "longitude"};
  const std::vector<std::string> fromGeographicOut = {"result_code", "north_offset",
                                                      "east_offset", "status"};
  // Both directions of every system reuse the four lists. A system whose parameters came in
  // another order would need lists of its own.
  return {
      Adapt("SurveyToGeographic", SurveyToGeographic, toGeographicIn, toGeographicOut),
      Adapt("GeographicToSurvey", GeographicToSurvey, fromGeographicIn, fromGeographicOut),
      Adapt("BcNtsToGeographic", BcNtsToGeographic, toGeographicIn, toGeographicOut),
      Adapt("GeographicToBcNts", GeographicToBcNts, fromGeographicIn, fromGeographicOut),
      Adapt("FrontierToGeographic", FrontierToGeographic, toGeographicIn, toGeographicOut),
      Adapt("GeographicToFrontier", GeographicToFrontier, fromGeographicIn, fromGeographicOut),
      Adapt("ThousandthGridToGeographic", ThousandthGridToGeographic, toGeographicIn,
            toGeographicOut),
      Adapt("GeographicToThousandthGrid", GeographicToThousandthGrid, fromGeographicIn,
            fromGeographicOut),
  };
}

}  // namespace ostrel::routines
