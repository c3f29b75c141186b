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

// The parts read back from a status. Each reader is the plain digit
// arithmetic on the number as given, so it reads a failure's status (9000
// and more) or its remainder after kFailure the same way.

// The code names an A-type township: the last two digits are 50 or more.
inline constexpr bool NamesATypeTownship(int status) { return status % 100 >= kATypeTownship; }

// The special township kind, 1 to 12 (0 none): the last two digits less
// the A-type mark.
inline constexpr int SpecialKindOf(int status) {
  const int lastTwo = status % 100;
  return lastTwo >= kATypeTownship ? lastTwo - kATypeTownship : lastTwo;
}

// The area is cut by the next meridian's line: the hundreds digit is 9.
inline constexpr bool CutByMeridian(int status) {
  return (status / 100) % 10 == kMeridianCut / 100;
}

// The thousands: where the point lies against the area (kInsideArea,
// kSouthRoad, kWestRoad, kRoadCorner, kOutside) or kCutOff; 9000 and more
// for a failure.
inline constexpr int AreaGradeOf(int status) { return status / 1000 * 1000; }

// The point lies inside the area itself, off its road allowances.
inline constexpr bool InsideArea(int status) { return AreaGradeOf(status) == kInsideArea; }

// The area is cut off wholly.
inline constexpr bool AreaCutOff(int status) { return AreaGradeOf(status) == kCutOff; }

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
