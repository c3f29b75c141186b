// The one cutting line the clipping steps share: the sides of a line, the
// edges of a section and an LSD on a side, and the trimming of the reference
// and the LSD at a line. Used by the clipping at the regular lines
// (township_clipping.cpp) and at the irregular lines of the special
// townships (special_township.cpp); nothing outside src/grids includes it.
#pragma once

#include "grids/township_clipping.h"

namespace ostrel::township::clip {

inline bool IsLatitudeSide(Side side) { return side == Side::kSouth || side == Side::kNorth; }

// value at or beyond line on the side.
inline bool AtOrBeyond(Side side, double value, double line) {
  return side == Side::kSouth || side == Side::kEast ? value <= line : value >= line;
}

// Index on the side of the line: 1 for S and E, the largest for N and W.
inline bool OnSide(Side side, int index, int largest) {
  return side == Side::kSouth || side == Side::kEast ? index == 1 : index == largest;
}

inline Side Opposite(Side side) {
  switch (side) {
    case Side::kSouth: return Side::kNorth;
    case Side::kNorth: return Side::kSouth;
    case Side::kEast: return Side::kWest;
    case Side::kWest: return Side::kEast;
  }
  return side;
}

inline double& SectionEdge(ClipState& s, Side side) {
  switch (side) {
    case Side::kSouth: return s.rowSouth;
    case Side::kNorth: return s.rowNorth;
    case Side::kEast: return s.columnEast;
    case Side::kWest: return s.columnWest;
  }
  return s.rowSouth;
}

inline double& LsdEdge(ClipState& s, Side side) {
  switch (side) {
    case Side::kSouth: return s.lsdSouth;
    case Side::kNorth: return s.lsdNorth;
    case Side::kEast: return s.lsdEast;
    case Side::kWest: return s.lsdWest;
  }
  return s.lsdSouth;
}

inline double& Reference(ClipState& s, Side side) {
  return IsLatitudeSide(side) ? s.referenceLatitude : s.referenceLongitude;
}

// One cutting line: the line L, the test line P (P for the wholly-past test,
// touchLine for the not-touched test; they differ only for a special north
// line), the line Q to which the LSD and the reference go, and the line an
// area R reference on the side goes to.
struct Line {
  Side side = Side::kSouth;
  double line = 0.0;      // L
  double test = 0.0;      // P
  double touchLine = 0.0;  // P' (= P except for a special north line)
  double target = 0.0;    // Q
  double targetR = 0.0;   // Q for an area R reference on the side
};

// How the LSD of area L is tested before its reference and edge are trimmed.
enum class LsdTest { kMeridian, kFailWhenPast, kKind };

// Steps 2 and 3 of the clipping at one line: the reference of areas S and R,
// or the LSD and its reference for area L.
bool ClipReferenceAndLsd(ClipState& s, const Line& ln, LsdTest test, int flag = 0);

// The reference or lattice point of area L trimmed at one line without the
// LSD test (the LSD's near edge goes to Q); the last step of the above.
bool MoveLsdReference(ClipState& s, const Line& ln);

}  // namespace ostrel::township::clip
