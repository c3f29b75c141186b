/*
 * Registers the two township conversions to and from geographic coordinates. Their input and
 * output names match the grid family's pairs.
 */
#include "routines/routine_table.h"
#include "grids/geographic_to_township.h"
#include "grids/township_to_geographic.h"

namespace ostrel::routines {

// The two township conversions.
std::vector<Routine> TownshipRoutines() {
  // The names follow each function's parameter order, since Adapt hands texts over by position and
  // prints outputs in order.
  return {
      Adapt("TownshipToGeographic", TownshipToGeographic,
            {"options", "code", "north_offset", "east_offset"},
            {"result_code", "latitude", "longitude", "status"}),
      Adapt("GeographicToTownship", GeographicToTownship,
            {"options", "template", "latitude", "longitude"},
            {"result_code", "north_offset", "east_offset", "status"}),
  };
}

}  // namespace ostrel::routines
