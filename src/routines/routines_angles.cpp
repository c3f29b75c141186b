/*
 * Registers the two angle conversions between degrees and DMS text, each taking one text and
 * writing one.
 */
#include "routines/routine_table.h"
#include "geodesy/angle_text.h"

namespace ostrel::routines {

std::vector<Routine> AngleRoutines() {
  using Conversion = void (*)(const std::string&, std::string&);
  // The casts fix each function's type to one text in and one text out, and Adapt reads its
  // parameters from that type.
  return {
      Adapt("DegreesToDms", static_cast<Conversion>(DegreesToDms), {"degrees"}, {"dms"}),
      Adapt("DmsToDegrees", static_cast<Conversion>(DmsToDegrees), {"dms"}, {"degrees"}),
  };
}

}  // namespace ostrel::routines
