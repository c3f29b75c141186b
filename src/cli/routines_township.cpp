/*
 * Gives the two township conversions as Routine entries built by Adapt, each with four input and
 * four output names. The way back names its second input "template", where the grid routines say
 * "template code".
 */
#include "cli/routine_table.h"
#include "grids/geographic_to_township.h"
#include "grids/township_to_geographic.h"

namespace ostrel::cli {

// The two township conversions.
std::vector<Routine> TownshipRoutines() {
  return {
      Adapt("TownshipToGeographic", TownshipToGeographic,
            {"options", "code", "north offset", "east offset"},
            {"result code", "latitude", "longitude", "status"}),
      Adapt("GeographicToTownship", GeographicToTownship,
            {"options", "template", "latitude", "longitude"},
            {"result code", "north offset", "east offset", "status"}),
  };
}

}  // namespace ostrel::cli
