/*
 * Clips a laid-out section, its LSD and the reference point at the irregular lines of the special
 * townships, and finds the neighbouring township's corner that fixes those lines.
 * ClipSpecialTownship reads the kind from sectionKind and builds the latitude and longitude lines
 * from cornerLatitude, cornerLongitude and the allowances in ClipState. It then trims one line
 * (kinds 1 to 4), a notch (5 to 8) or both lines (9 to 12). Along the way it rewrites sectionKind
 * and lsdKind: 0 when the area is untouched, a one-line kind when only one line matters, and
 * negative when the area is cut off. SpecialTownshipCornerPass computes the corner in the second
 * system's geometry.
 */
#include "grids/special_township.h"

#include <cmath>
#include <cstdlib>

#include "grids/township_clip_line.h"
#include "grids/township_layout.h"
#include "grids/township_march.h"

namespace ostrel::township {

namespace {

using namespace clip;

// The line of a special township on one side of the saved corner.
Line SpecialLine(const ClipState& s, Side side) {
  // Degrees are west, so "beyond" a south line means smaller and beyond a west line means larger.
  // Example: a south line at corner latitude 55.0 with RA99 = 0.0003 has test, touchLine and
  // target at 55.0003, and targetR at 55.0. A section whose north edge is 55.0002 is wholly past
  // the line, and one whose south edge is 55.0004 does not touch it.
  Line ln;
  ln.side = side;
  switch (side) {
    case Side::kSouth:
      ln.line = s.cornerLatitude;
      ln.test = ln.line + s.rowAllowance99;
      ln.touchLine = ln.test;
      ln.target = ln.test;
      ln.targetR = ln.line;
      break;
    case Side::kNorth:
      ln.line = s.cornerLatitude;
      ln.test = ln.line - s.rowAllowance;
      ln.touchLine = ln.line - s.otherRowAllowance;
      ln.target = ln.line;
      ln.targetR = ln.line;
      break;
    case Side::kWest:
      ln.line = s.cornerLongitude;
      ln.test = ln.line - s.columnAllowance99;
      ln.touchLine = ln.test;
      ln.target = ln.test;
      ln.targetR = ln.line;
      break;
    case Side::kEast:
      ln.line = s.cornerLongitude;
      ln.test = ln.line + s.columnAllowance;
      ln.touchLine = ln.test;
      ln.target = ln.line;
      ln.targetR = ln.line;
      break;
  }
  return ln;
}

// Turns a side into the one-line kind that ClipSpecialTownship handles in its first four cases.
// This is used when a two-line kind reduces to a single line.
int OneLineKind(Side side) {
  switch (side) {
    case Side::kSouth: return 1;
    case Side::kNorth: return 2;
    case Side::kWest: return 3;
    case Side::kEast: return 4;
  }
  return 0;
}

// Kinds 5, 6, 11 and 12 have their latitude line on the north side; the rest of 5..12 have it on
// the south side.
Side LatitudeSideOfKind(int kind) {
  return (kind == 5 || kind == 6 || kind == 11 || kind == 12) ? Side::kNorth : Side::kSouth;
}

Side LongitudeSideOfKind(int kind) {
  return (kind == 5 || kind == 7 || kind == 10 || kind == 12) ? Side::kEast : Side::kWest;
}

// The section touches a line when its edge on the cut side is at or beyond touchLine, for example
// rowSouth <= touchLine for a south line.
bool SectionReaches(ClipState& s, const Line& ln) {
  return AtOrBeyond(ln.side, SectionEdge(s, ln.side), ln.touchLine);
}

bool SectionWhollyPast(ClipState& s, const Line& ln) {
  return AtOrBeyond(ln.side, SectionEdge(s, Opposite(ln.side)), ln.test);
}

// After a cut at a south or west special line, the row or column allowance becomes the 99-foot
// cut-line allowance. Later steps that read rowAllowance or columnAllowance then use that width.
void SetCutAllowance(ClipState& s, Side side) {
  if (side == Side::kSouth) s.rowAllowance = s.rowAllowance99;
  if (side == Side::kWest) s.columnAllowance = s.columnAllowance99;
}

// Kinds 1 to 4, or a two-line kind reduced to one of its lines.
bool ClipOneLine(ClipState& s, Side side) {
  const Line ln = SpecialLine(s, side);
  // A section that does not touch the line is untouched: both kinds become 0 and clipping goes on
  // successfully.
  if (!SectionReaches(s, ln)) {
    s.sectionKind = 0;
    s.lsdKind = 0;
    return true;
  }
  // Marked as cut off, but still clipped, so that areas S and R can still place their reference.
  // For area L, ClipReferenceAndLsd then fails because sectionKind is negative.
  if (SectionWhollyPast(s, ln)) s.sectionKind = -std::abs(s.sectionKind);
  SectionEdge(s, side) = ln.line;
  SetCutAllowance(s, side);
  return ClipReferenceAndLsd(s, ln, LsdTest::kKind);
}

bool LsdReaches(ClipState& s, const Line& ln) {
  const int index = IsLatitudeSide(ln.side) ? s.lsdRow : s.lsdColumn;
  return AtOrBeyond(ln.side, LsdEdge(s, ln.side), ln.target) || OnSide(ln.side, index, 4);
}

bool LsdWhollyPast(ClipState& s, const Line& ln) {
  return AtOrBeyond(ln.side, LsdEdge(s, Opposite(ln.side)), ln.target);
}

// A notch cut by both of its lines: references near the notch's corner go
// onto the lines, references inside it further away fail.
bool NotchReferences(ClipState& s, const Line& lat, const Line& lon) {
  // Lattice points run 1..5 and section-level points 1..3. The notch corner is row 1 for a south
  // line or the largest row for a north line, and column 1 for an east line or the largest column
  // for a west line. Example: kind 5 on the lattice has its corner at (5,1). A reference inside
  // the notch at (4,2) is one row and one column away and fails; one at (5,3) is two columns away
  // and is allowed.
  const bool lattice = s.area == 'L';
  const int largest = lattice ? 5 : 3;
  const int row = lattice ? s.latticeRow : s.pointRow;
  const int column = lattice ? s.latticeColumn : s.pointColumn;
  const int cornerRow = lat.side == Side::kSouth ? 1 : largest;
  const int cornerColumn = lon.side == Side::kEast ? 1 : largest;
  const int dRow = std::abs(row - cornerRow);
  const int dColumn = std::abs(column - cornerColumn);
  const bool inside = AtOrBeyond(lat.side, s.referenceLatitude, lat.target) &&
                      AtOrBeyond(lon.side, s.referenceLongitude, lon.target);
  if (inside) {
    if (lattice) {
      if (dRow + dColumn > 2 || (dRow == 1 && dColumn == 1)) return false;
    } else if (dRow + dColumn > 1) {
      return false;
    }
  }
  const bool areaR = s.area == 'R';
  // A reference in the corner column is moved onto the latitude line unless it sits in the row
  // farthest from the corner. Example: with corner row 5, a reference at row 3 moves, one at row 1
  // does not. The next step does the same for the corner row and longitude.
  if (column == cornerColumn && row != largest + 1 - cornerRow)
    s.referenceLatitude = areaR ? lat.targetR : lat.target;
  if (row == cornerRow && column != largest + 1 - cornerColumn)
    s.referenceLongitude = areaR ? lon.targetR : lon.target;
  return true;
}

bool ClipNotch(ClipState& s, int kind, const Line& lat, const Line& lon) {
  // The notch is where the two cut-away sides meet. A section past both lines is cut off. A
  // section that misses either line lies outside the notch and is untouched. A section past just
  // one line is clipped only at the other line.
  const bool pastLat = SectionWhollyPast(s, lat);
  const bool pastLon = SectionWhollyPast(s, lon);
  if (pastLat && pastLon) {
    s.sectionKind = -kind;
  } else if (!SectionReaches(s, lat) || !SectionReaches(s, lon)) {
    s.sectionKind = 0;
    s.lsdKind = 0;
    return true;
  } else if (pastLat || pastLon) {
    const Side remaining = pastLat ? lon.side : lat.side;
    s.sectionKind = OneLineKind(remaining);
    s.lsdKind = s.sectionKind;
    return ClipOneLine(s, remaining);
  }
  // Cut by both lines (or wholly inside the notch): the edges stay.
  if (s.area != 'L') return NotchReferences(s, lat, lon);
  // Area L cannot use a section that is already cut off. The LSD then goes through the same
  // three-way test as the section did.
  if (s.sectionKind < 0) return false;
  const bool lsdPastLat = LsdWhollyPast(s, lat);
  const bool lsdPastLon = LsdWhollyPast(s, lon);
  if (lsdPastLat && lsdPastLon) {
    s.lsdKind = -kind;
  } else if (!LsdReaches(s, lat) || !LsdReaches(s, lon)) {
    s.lsdKind = 0;
    return true;
  } else if (lsdPastLat || lsdPastLon) {
    const Side remaining = lsdPastLat ? lon.side : lat.side;
    s.lsdKind = OneLineKind(remaining);
    return ClipReferenceAndLsd(s, SpecialLine(s, remaining), LsdTest::kKind);
  }
  return NotchReferences(s, lat, lon);
}

bool ClipInsideBoth(ClipState& s, int kind, const Line& lat, const Line& lon) {
  // Here the kept part lies inside both lines, so being wholly past either line cuts the section
  // off. The reach tests that follow still decide how far to clip it.
  if (SectionWhollyPast(s, lat) || SectionWhollyPast(s, lon)) s.sectionKind = -kind;
  const bool reachLat = SectionReaches(s, lat);
  const bool reachLon = SectionReaches(s, lon);
  if (!reachLat && !reachLon) {
    s.sectionKind = 0;
    s.lsdKind = 0;
    return true;
  }
  if (reachLat != reachLon) {
    const Side only = reachLat ? lat.side : lon.side;
    s.sectionKind = OneLineKind(only);
    s.lsdKind = s.sectionKind;
    return ClipOneLine(s, only);
  }
  // The section touches both lines, so both edges move onto their lines before the allowances
  // change.
  SectionEdge(s, lat.side) = lat.line;
  SectionEdge(s, lon.side) = lon.line;
  SetCutAllowance(s, lat.side);
  SetCutAllowance(s, lon.side);
  // The allowances changed the test lines of the references.
  const Line latNow = SpecialLine(s, lat.side);
  const Line lonNow = SpecialLine(s, lon.side);
  if (s.area != 'L') {
    return ClipReferenceAndLsd(s, latNow, LsdTest::kKind) &&
           ClipReferenceAndLsd(s, lonNow, LsdTest::kKind);
  }
  if (s.sectionKind < 0) return false;
  if (LsdWhollyPast(s, latNow) || LsdWhollyPast(s, lonNow)) s.lsdKind = -kind;
  const bool lsdLat = LsdReaches(s, latNow);
  const bool lsdLon = LsdReaches(s, lonNow);
  if (!lsdLat && !lsdLon) {
    s.lsdKind = 0;
    return true;
  }
  if (lsdLat != lsdLon) {
    const Line& only = lsdLat ? latNow : lonNow;
    s.lsdKind = OneLineKind(only.side);
    return ClipReferenceAndLsd(s, only, LsdTest::kKind);
  }
  // The LSD touches both lines, so each is trimmed directly, without the LSD test, since the kind
  // was already settled above. Both trims must succeed.
  return MoveLsdReference(s, latNow) && MoveLsdReference(s, lonNow);
}

}  // namespace

// The tables are indexed directly by kind. A label letter 'E' changes the answer only for kinds 1
// and 2: for example kind 1 gives "NE" for a 'W' label and "NW" for an 'E' label. Kinds outside
// 1..12 give "SE".
std::string_view SpecialTownshipReference(int kind, char labelLetter) {
  static constexpr std::string_view kWest[] = {"SE", "NE", "SE", "SE", "SW", "SW", "SE",
                                               "NW", "NE", "NE", "NW", "SE", "SW"};
  static constexpr std::string_view kEast[] = {"SE", "NW", "SW", "SE", "SW", "SW", "SE",
                                               "NW", "NE", "NE", "NW", "SE", "SW"};
  if (kind < 1 || kind > 12) return "SE";
  return labelLetter == 'E' ? kEast[kind] : kWest[kind];
}

bool ClipSpecialTownship(ClipState& s) {
  // Taking the absolute value lets a kind already marked as cut off be clipped again. A kind
  // outside 1..12 means there is no special line, and clipping succeeds without changes.
  const int kind = std::abs(s.sectionKind);
  if (kind < 1 || kind > 12) return true;
  switch (kind) {
    case 1: return ClipOneLine(s, Side::kSouth);
    case 2: return ClipOneLine(s, Side::kNorth);
    case 3: return ClipOneLine(s, Side::kWest);
    case 4: return ClipOneLine(s, Side::kEast);
    default: break;
  }
  const Line lat = SpecialLine(s, LatitudeSideOfKind(kind));
  const Line lon = SpecialLine(s, LongitudeSideOfKind(kind));
  if (kind <= 8) return ClipNotch(s, kind, lat, lon);
  return ClipInsideBoth(s, kind, lat, lon);
}

void MoveToNotchCorner(ClipState& s) {
  // Acts only for notch kinds, and only when the reference point is the notch's corner point
  // (lattice 1..5 or section-level 1..3). Area R goes exactly onto the saved corner. Other areas
  // step off the cut-line allowance instead: kinds 7 and 8 move north by RA99, and kinds 6 and 8
  // move east by ra99 (subtracted, since degrees are west). Example: kind 8, area S, reference at
  // (1,3) gives latitude corner+RA99 and longitude corner−ra99.
  const int kind = s.AreaKind();
  if (kind < 5 || kind > 8) return;
  const bool lattice = s.area == 'L';
  const int largest = lattice ? 5 : 3;
  const int row = lattice ? s.latticeRow : s.pointRow;
  const int column = lattice ? s.latticeColumn : s.pointColumn;
  const int cornerRow = (kind == 5 || kind == 6) ? largest : 1;
  const int cornerColumn = (kind == 5 || kind == 7) ? 1 : largest;
  if (row != cornerRow || column != cornerColumn) return;
  if (s.area == 'R') {
    s.referenceLatitude = s.cornerLatitude;
    s.referenceLongitude = s.cornerLongitude;
    return;
  }
  s.referenceLatitude = s.cornerLatitude + (kind >= 7 ? s.rowAllowance99 : 0.0);
  s.referenceLongitude = s.cornerLongitude - ((kind == 6 || kind == 8) ? s.columnAllowance99 : 0.0);
}

bool SpecialTownshipCornerPass(const MeridianLabel& label, const MeridianPair& meridians,
                               int township, int range, std::string_view corner,
                               double& cornerLatitude, double& cornerLongitude) {
  // The corner is always laid out in system 2. The probe asks for the correction fields of the
  // township and range with the corner's letters in area R. If either read fails, the pass fails.
  constexpr int kSystem = 2;
  const std::string probe =
      CorrectionProbe(label, township, range, "0000" + std::string(corner), kSystem, 'R');
  double o[5];
  double a[5];
  LongitudeCorrectionFields lonLine;
  if (!ReadLatitudeCorrectionFields(probe, o, a) || !ReadLongitudeCorrectionFields(probe, lonLine))
    return false;

  const TownshipMarch march(kSystem);
  const AdjacentBaseLine adjacent = AdjacentBaseLineAt(march, township, AdjacentBaseRule::kLayout);
  const double ownBase = march.BaseLine(BaseLineOf(township));
  const double extent = kSectionExtent[ColumnWidthIndex(kSystem)];
  const double w6 = 6.0 * (extent / FLon(ownBase));
  RangeEdges edges = LayOutRange(label.letter, meridians.meridian, range, w6, lonLine.lineR,
                                 lonLine.lineR1);
  // The column road allowance in degrees: the section extent less the section proper, scaled by
  // the range's kappa and by the longitude factor at the township's own base line.
  const double ra = (extent - kSectionProper) * edges.kappa / FLon(ownBase);
  const double line = meridians.next + lonLine.nextMeridian;
  if (!meridians.hasNext) return false;
  if (!ClipRangeAtMeridian(label.letter, line, ra, edges.east, edges.west)) return false;

  // The second letter picks the west or east range edge, and the first letter picks the north or
  // south boundary. Any other text falls to south and east.
  const bool westCorner = corner.size() == 2 && corner[1] == 'W';
  const bool northCorner = !corner.empty() && corner[0] == 'N';
  const double lambda = westCorner ? edges.west : edges.east;
  const RangeFrame frame = MakeRangeFrame(label.letter, range, township, adjacent.side, edges, w6,
                                          6.0 * extent / FLon(adjacent.latitude), line, ra);
  const BoundaryCorrections bc = BoundaryCorrectionsAt(frame, lambda, o, a);
  // The bow of the boundary vanishes on the range lines.
  double south = march.South(township) + bc.own;
  double northBoundary = march.South(township + 1) + bc.own;
  // On the side facing the adjacent base line, the boundary carries the adjacent correction
  // instead of the township's own.
  if (adjacent.side == AdjacentSide::kNorth) northBoundary = northBoundary - bc.own + bc.other;
  if (adjacent.side == AdjacentSide::kSouth) south = south - bc.own + bc.other;
  cornerLatitude = northCorner ? northBoundary : south;
  cornerLongitude = westCorner ? edges.west : edges.east;
  // Succeeds only when both corner values are finite numbers.
  return std::isfinite(cornerLatitude) && std::isfinite(cornerLongitude);
}

}  // namespace ostrel::township
