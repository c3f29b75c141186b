/*
 * Builds the status number of a township conversion from a clipped area's state. AreaGrade
 * compares the point with the reference area, its south and west road allowances and the notch of
 * kinds 5 to 8. SuccessStatus and FailureStatus add that grade to the meridian cut, A-type and
 * kind parts.
 */
#include "grids/township_status.h"

#include <cstdlib>

#include "geodesy/conventions.h"

namespace ostrel::township {

int AreaGrade(const ClipState& s, double lat, double lon) {
  const int kind = s.AreaKind();
  double outerSouth, outerNorth, outerEast, outerWest, properSouth, properWest;
  // For an LSD the outer bounds are its own, except that row 1 or kind 1 widens the south edge to
  // the section row's, and column 4 or kind 3 widens the west edge to the column's.
  if (s.area == 'L') {
    outerSouth = (s.lsdRow == 1 || kind == 1) ? s.rowSouth : s.lsdSouth;
    outerWest = (s.lsdColumn == 4 || kind == 3) ? s.columnWest : s.lsdWest;
    outerNorth = s.lsdNorth;
    outerEast = s.lsdEast;
    properSouth = s.lsdSouth;
    properWest = s.lsdWest;
  } else {
    outerSouth = s.rowSouth;
    outerNorth = s.rowNorth;
    outerEast = s.columnEast;
    outerWest = s.columnWest;
    properSouth = s.rowSouth + s.rowAllowance;
    properWest = s.columnWest - s.columnAllowance;
  }
  // Longitude grows westward here, so the east edge is the lower bound.
  bool outside = lat < outerSouth || lat > outerNorth || lon < outerEast || lon > outerWest;
  const bool south = lat < properSouth;
  const bool west = lon > properWest;
  bool corner = south && west;
  bool southRoad = south;
  bool westRoad = west;
  if (kind >= 5 && kind <= 8) {
    const double cLat = s.cornerLatitude;
    const double cLon = s.cornerLongitude;
    const double cLat99 = cLat + s.rowAllowance99;
    const double cLon99 = cLon - s.columnAllowance99;
    const bool inNotchLat = (kind == 5 || kind == 6) ? lat > cLat : lat < cLat;
    const bool inNotchLon = (kind == 5 || kind == 7) ? lon < cLon : lon > cLon;
    if (inNotchLat && inNotchLon) outside = true;
    if (kind == 8) {
      if ((lat < cLat99 && west) || (lat >= cLat && lat < cLat99 && lon > cLon99 && lon <= cLon) ||
          (south && lon > cLon99))
        corner = true;
      if (lat < cLat99 && lon > cLon) southRoad = true;
      if (lat < cLat && lon > cLon99) westRoad = true;
    }
    if (kind == 7 && lat < cLat99 && lon < cLon) southRoad = true;
    if (kind == 6 && lat > cLat && lon > cLon99) westRoad = true;
  }
  // The grades are tested in this order, so outside outranks the corner, the corner outranks a
  // single road, and south outranks west.
  if (outside) return kOutside;
  if (corner) return kRoadCorner;
  if (southRoad) return kSouthRoad;
  if (westRoad) return kWestRoad;
  return kInsideArea;
}

int SuccessStatus(const ClipState& s, bool aType, double lat, double lon) {
  const int flag = s.AreaFlag();
  const int kind = s.AreaKind();
  int status = flag != 0 ? kMeridianCut : 0;
  if (aType) status += kATypeTownship;
  // A negative flag or kind skips the area grade: for example, kind -4 with a nonzero flag gives
  // 900 + 7000 + 4 = 7904.
  if (flag < 0 || kind < 0) return status + kCutOff + std::abs(kind);
  return status + kind + AreaGrade(s, lat, lon);
}

int FailureStatus(const ClipState& s) {
  return kFailure + (s.AreaFlag() != 0 ? kMeridianCut : 0) + std::abs(s.AreaKind());
}

}  // namespace ostrel::township
