// The status of a township conversion: where the point lies against its
// reference area, and the parts a success or a failure adds up from.
#pragma once

#include "grids/township_clipping.h"

namespace ostrel::township {

// The parts a township status adds up from. A success is the sum of the
// meridian cut, the A-type mark, then either kCutOff or the area grade, and
// the special township kind (1..12); a failure is kFailure plus the meridian
// cut and the kind.
enum TownshipStatusPart : int {
  kInsideArea = 0,
  kATypeTownship = 50,  // the code names an A-type township
  kMeridianCut = 900,   // the area is cut by the next meridian's line
  kSouthRoad = 1000,    // on the area's south road allowance
  kWestRoad = 2000,     // on the area's west road allowance
  kRoadCorner = 3000,   // in the corner of the two road allowances
  kOutside = 4000,      // outside the area and its road allowances
  kCutOff = 7000,       // the area is cut off wholly
};

// Where the point lies against the reference area: 4000 outside it with its
// road allowances, 3000 in the corner of two road allowances, 1000 on the
// south one, 2000 on the west one, 0 inside; with the refinements of the
// notch kinds 5 to 8.
int AreaGrade(const ClipState& s, double latitude, double longitude);

// The status of a conversion that succeeded: 900 for a meridian cut, 50 for
// an A-type township, then 7000 and the kind's magnitude for an area cut
// off, or the kind and the area grade.
int SuccessStatus(const ClipState& s, bool aType, double latitude, double longitude);

// The status of a conversion that failed: 9000, 900 for a meridian cut and
// the magnitude of the kind.
int FailureStatus(const ClipState& s);

}  // namespace ostrel::township
