/*
 * Registers the township model routines, all through Adapt: code normalising and the latitude and
 * longitude corrections.
 */
#include "routines/routine_table.h"
#include "grids/township_model.h"

namespace ostrel::routines {

std::vector<Routine> TownshipModelRoutines() {
  // Each of the three prints its status last, after its results. For example,
  // NormalizeTownshipCode prints the code and then the status.
  return {
      Adapt("NormalizeTownshipCode", NormalizeTownshipCode, {"code"}, {"normalized_code", "status"}),
      Adapt("TownshipLatitudeCorrections", TownshipLatitudeCorrections, {"options", "code"},
            {"own_line", "other_line", "status"}),
      Adapt("TownshipLongitudeCorrections", TownshipLongitudeCorrections, {"options", "code"},
            {"line", "status"}),
  };
}

}  // namespace ostrel::routines
