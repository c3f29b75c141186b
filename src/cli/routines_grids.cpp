/*
 * Lists the eight grid conversions as Routine entries, each built by Adapt from a name, a function
 * and the names of its four inputs and four outputs. Every conversion to latitude and longitude
 * shares one pair of name lists, and every conversion back shares the other, so the entries differ
 * only in name and function.
 */
#include "cli/routine_table.h"
#include "grids/bc_nts.h"
#include "grids/frontier.h"
#include "grids/location_codes.h"
#include "grids/thousandth_grid.h"

namespace ostrel::cli {

std::vector<Routine> GridRoutines() {
  const std::vector<std::string> toGeographicIn = {"options", "code", "north offset",
                                                   "east offset"};
  const std::vector<std::string> toGeographicOut = {"result code", "latitude", "longitude",
                                                    "status"};
  const std::vector<std::string> fromGeographicIn = {"options", "template code", "latitude",
                                                     "longitude"};
  const std::vector<std::string> fromGeographicOut = {"result code", "north offset",
                                                      "east offset", "status"};
  // The grids come in pairs, the conversion to geographic first and then the way back.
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

}  // namespace ostrel::cli
