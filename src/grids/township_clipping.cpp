#include "grids/township_clipping.h"

#include <cmath>
#include <cstdlib>

#include "geodesy/conventions.h"
#include "grids/township_march.h"

namespace ostrel::township {

namespace {

bool IsLatitudeSide(Side side) { return side == Side::kSouth || side == Side::kNorth; }

// value at or beyond line on the side.
bool AtOrBeyond(Side side, double value, double line) {
  return side == Side::kSouth || side == Side::kEast ? value <= line : value >= line;
}

// Index on the side of the line: 1 for S and E, the largest for N and W.
bool OnSide(Side side, int index, int largest) {
  return side == Side::kSouth || side == Side::kEast ? index == 1 : index == largest;
}

Side Opposite(Side side) {
  switch (side) {
    case Side::kSouth: return Side::kNorth;
    case Side::kNorth: return Side::kSouth;
    case Side::kEast: return Side::kWest;
    case Side::kWest: return Side::kEast;
  }
  return side;
}

double& SectionEdge(ClipState& s, Side side) {
  switch (side) {
    case Side::kSouth: return s.rowSouth;
    case Side::kNorth: return s.rowNorth;
    case Side::kEast: return s.columnEast;
    case Side::kWest: return s.columnWest;
  }
  return s.rowSouth;
}

double& LsdEdge(ClipState& s, Side side) {
  switch (side) {
    case Side::kSouth: return s.lsdSouth;
    case Side::kNorth: return s.lsdNorth;
    case Side::kEast: return s.lsdEast;
    case Side::kWest: return s.lsdWest;
  }
  return s.lsdSouth;
}

double& Reference(ClipState& s, Side side) {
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
bool ClipReferenceAndLsd(ClipState& s, const Line& ln, LsdTest test, int flag = 0) {
  const Side side = ln.side;
  if (s.area != 'L') {
    const int index = IsLatitudeSide(side) ? s.pointRow : s.pointColumn;
    double& ref = Reference(s, side);
    if (OnSide(side, index, 3)) {
      ref = s.area == 'R' ? ln.targetR : ln.target;
      return true;
    }
    return !AtOrBeyond(side, ref, ln.target);
  }
  const int lsdIndex = IsLatitudeSide(side) ? s.lsdRow : s.lsdColumn;
  const bool lsdOnSide = OnSide(side, lsdIndex, 4);
  const bool nearBeyond = AtOrBeyond(side, LsdEdge(s, side), ln.target);
  const bool farBeyond = AtOrBeyond(side, LsdEdge(s, Opposite(side)), ln.target);
  switch (test) {
    case LsdTest::kMeridian:
      if (!nearBeyond && !lsdOnSide) return true;
      s.lsdFlag = farBeyond ? -flag : flag;
      if (s.sectionFlag < 0) return false;
      break;
    case LsdTest::kFailWhenPast:
      if (farBeyond) return false;
      if (!nearBeyond && !lsdOnSide) return true;
      break;
    case LsdTest::kKind:
      if (farBeyond) s.lsdKind = -std::abs(s.lsdKind);
      if (s.sectionKind < 0) return false;
      if (!nearBeyond && !lsdOnSide) {
        s.lsdKind = 0;
        return true;
      }
      break;
  }
  const int latticeIndex = IsLatitudeSide(side) ? s.latticeRow : s.latticeColumn;
  const bool latticeOnSide = OnSide(side, latticeIndex, 5);
  double& ref = Reference(s, side);
  const bool refBeyond = AtOrBeyond(side, ref, ln.target);
  if (refBeyond && !latticeOnSide) return false;
  if (refBeyond || latticeOnSide) ref = ln.target;
  LsdEdge(s, side) = ln.target;
  return true;
}

// The line of a special township on one side of the saved corner.
Line SpecialLine(const ClipState& s, Side side) {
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

int OneLineKind(Side side) {
  switch (side) {
    case Side::kSouth: return 1;
    case Side::kNorth: return 2;
    case Side::kWest: return 3;
    case Side::kEast: return 4;
  }
  return 0;
}

Side LatitudeSideOfKind(int kind) {
  return (kind == 5 || kind == 6 || kind == 11 || kind == 12) ? Side::kNorth : Side::kSouth;
}

Side LongitudeSideOfKind(int kind) {
  return (kind == 5 || kind == 7 || kind == 10 || kind == 12) ? Side::kEast : Side::kWest;
}

bool SectionReaches(ClipState& s, const Line& ln) {
  return AtOrBeyond(ln.side, SectionEdge(s, ln.side), ln.touchLine);
}

bool SectionWhollyPast(ClipState& s, const Line& ln) {
  return AtOrBeyond(ln.side, SectionEdge(s, Opposite(ln.side)), ln.test);
}

void SetCutAllowance(ClipState& s, Side side) {
  if (side == Side::kSouth) s.rowAllowance = s.rowAllowance99;
  if (side == Side::kWest) s.columnAllowance = s.columnAllowance99;
}

// Kinds 1 to 4, or a two-line kind reduced to one of its lines.
bool ClipOneLine(ClipState& s, Side side) {
  const Line ln = SpecialLine(s, side);
  if (!SectionReaches(s, ln)) {
    s.sectionKind = 0;
    s.lsdKind = 0;
    return true;
  }
  if (SectionWhollyPast(s, ln)) s.sectionKind = -std::abs(s.sectionKind);
  SectionEdge(s, side) = ln.line;
  SetCutAllowance(s, side);
  return ClipReferenceAndLsd(s, ln, LsdTest::kKind);
}

// The reference or lattice point of area L trimmed at one line without the
// LSD test (the LSD's near edge goes to Q).
bool MoveLsdReference(ClipState& s, const Line& ln) {
  const Side side = ln.side;
  const int latticeIndex = IsLatitudeSide(side) ? s.latticeRow : s.latticeColumn;
  const bool latticeOnSide = OnSide(side, latticeIndex, 5);
  double& ref = Reference(s, side);
  const bool refBeyond = AtOrBeyond(side, ref, ln.target);
  if (refBeyond && !latticeOnSide) return false;
  if (refBeyond || latticeOnSide) ref = ln.target;
  LsdEdge(s, side) = ln.target;
  return true;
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
  if (column == cornerColumn && row != largest + 1 - cornerRow)
    s.referenceLatitude = areaR ? lat.targetR : lat.target;
  if (row == cornerRow && column != largest + 1 - cornerColumn)
    s.referenceLongitude = areaR ? lon.targetR : lon.target;
  return true;
}

bool ClipNotch(ClipState& s, int kind, const Line& lat, const Line& lon) {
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
  return MoveLsdReference(s, latNow) && MoveLsdReference(s, lonNow);
}

}  // namespace

// ---------------------------------------------------------------------------

double MeridianTestLine(char labelLetter, double line, double columnAllowance) {
  return labelLetter == 'E' ? line + columnAllowance : line - columnAllowance;
}

bool ClipRangeAtMeridian(char labelLetter, double line, double columnAllowance,
                         double& rangeEast, double& rangeWest) {
  const double test = MeridianTestLine(labelLetter, line, columnAllowance);
  if (labelLetter == 'E') {
    if (rangeWest <= test) return false;
    if (rangeEast <= test) rangeEast = line;
  } else {
    if (rangeEast >= test) return false;
    if (rangeWest >= test) rangeWest = line;
  }
  return true;
}

double MeridianLinePosition(char labelLetter, double line, double columnAllowance,
                            double position) {
  const double test = MeridianTestLine(labelLetter, line, columnAllowance);
  const bool beyond = labelLetter == 'E' ? position <= test : position >= test;
  return beyond ? line : position;
}

BoundaryCorrections BoundaryCorrectionsAt(const RangeFrame& f, double lambda, const double own[5],
                                          const double other[5]) {
  const bool east = f.east;
  const double span = east ? f.rangeEast - f.rangeWest : f.rangeWest - f.rangeEast;
  const double x =
      span != 0.0 ? (east ? lambda - f.rangeWest : lambda - f.rangeEast) / span : 0.0;
  BoundaryCorrections c;
  c.own = own[2] + (own[3] - own[2]) * x;
  if (f.adjacent == AdjacentSide::kNone) return c;
  // Range lines r-1 .. r+2 on the adjacent base line.
  double pos[5] = {0, 0, 0, 0, 0};
  if (!east) {
    pos[2] = f.rangeEast + (f.w6Adjacent - f.w6) * (f.range - 1);
    pos[3] = pos[2] + f.w6Adjacent;
    pos[1] = pos[2] - f.w6Adjacent;
    pos[4] = pos[3] + f.w6Adjacent;
  } else {
    pos[3] = f.rangeEast - (f.w6Adjacent - f.w6) * f.range;
    pos[2] = pos[3] + f.w6Adjacent;
    pos[1] = pos[2] + f.w6Adjacent;
    pos[4] = pos[3] - f.w6Adjacent;
  }
  const int pivot = f.adjacent == AdjacentSide::kNorth ? 2 : 3;
  pos[pivot] = MeridianLinePosition(f.labelLetter, f.meridianLine, f.columnAllowance, pos[pivot]);
  pos[pivot + 1] =
      MeridianLinePosition(f.labelLetter, f.meridianLine, f.columnAllowance, pos[pivot + 1]);
  const bool beyond = east ? lambda <= pos[pivot] : lambda >= pos[pivot];
  const int i = beyond ? pivot : pivot - 1;
  const double width = east ? pos[i] - pos[i + 1] : pos[i + 1] - pos[i];
  const double fraction = width > 0.0 ? (lambda - pos[i]) / (pos[i + 1] - pos[i]) : 0.0;
  c.other = other[i] + (other[i + 1] - other[i]) * fraction;
  if (f.township > 1) c.other = (c.own + c.other) / 2.0;
  return c;
}

bool ClipAtMeridian(ClipState& s, char labelLetter, double line) {
  const bool east = labelLetter == 'E';
  Line ln;
  ln.side = east ? Side::kEast : Side::kWest;
  ln.line = line;
  ln.test = MeridianTestLine(labelLetter, line, s.columnAllowance);
  ln.touchLine = ln.test;
  ln.target = east ? line : ln.test;
  ln.targetR = line;
  if (!AtOrBeyond(ln.side, SectionEdge(s, ln.side), ln.test)) return true;
  const int flag = east ? 4 : 3;
  s.sectionFlag = AtOrBeyond(ln.side, SectionEdge(s, Opposite(ln.side)), ln.test) ? -flag : flag;
  SectionEdge(s, ln.side) = line;
  return ClipReferenceAndLsd(s, ln, LsdTest::kMeridian, flag);
}

bool ClipSixthColumn(ClipState& s) {
  Line ln;
  ln.side = Side::kWest;
  ln.line = s.columnWest;
  ln.test = s.columnWest - s.columnAllowance;
  ln.touchLine = ln.test;
  ln.target = ln.test;
  ln.targetR = ln.test;
  return ClipReferenceAndLsd(s, ln, LsdTest::kFailWhenPast);
}

bool ClipCorrectionLine(ClipState& s, Side side, double boundary) {
  Line ln;
  ln.side = side;
  ln.line = boundary;
  if (side == Side::kNorth) {
    ln.test = boundary;
    ln.target = boundary;
  } else {
    ln.test = boundary + s.rowAllowance;
    ln.target = ln.test;
  }
  ln.touchLine = ln.test;
  ln.targetR = boundary;
  if (!ClipReferenceAndLsd(s, ln, LsdTest::kFailWhenPast)) return false;
  SectionEdge(s, side) = boundary;
  return true;
}

std::string_view SpecialTownshipReference(int kind, char labelLetter) {
  static constexpr std::string_view kWest[] = {"SE", "NE", "SE", "SE", "SW", "SW", "SE",
                                               "NW", "NE", "NE", "NW", "SE", "SW"};
  static constexpr std::string_view kEast[] = {"SE", "NW", "SW", "SE", "SW", "SW", "SE",
                                               "NW", "NE", "NE", "NW", "SE", "SW"};
  if (kind < 1 || kind > 12) return "SE";
  return labelLetter == 'E' ? kEast[kind] : kWest[kind];
}

bool ClipSpecialTownship(ClipState& s) {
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
  constexpr int kSystem = 2;
  const bool east = label.letter == 'E';
  std::string probe = "1";
  probe += LabelText(label);
  probe += WriteZeroPadded(township, 3);
  probe += WriteZeroPadded(range, 2);
  probe += "0000";
  probe += corner;
  probe += "2R";
  double o[5];
  double a[5];
  LongitudeCorrectionFields lonLine;
  if (!ReadLatitudeCorrectionFields(probe, o, a) || !ReadLongitudeCorrectionFields(probe, lonLine))
    return false;
  const double c1 = lonLine.lineR;
  const double c2 = lonLine.lineR1;
  const double m = lonLine.nextMeridian;

  TownshipMarch march(kSystem);
  const int u = BaseLineOf(township);
  const AdjacentSide adjacent = AdjacentBaseLineOf(township);
  const double ownBase = march.BaseLine(u);
  double adjacentBase = ownBase;
  if (adjacent == AdjacentSide::kNorth) adjacentBase = march.BaseLine(u + 1);
  if (adjacent == AdjacentSide::kSouth) adjacentBase = township <= 1 ? kStartLatitude : march.BaseLine(u - 1);

  const double extent = kSectionExtent[ColumnWidthIndex(kSystem)];
  const double w1 = extent / FLon(ownBase);
  const double w6 = 6.0 * w1;
  const double w6Adjacent = 6.0 * extent / FLon(adjacentBase);
  const double dc = c2 - c1;
  double rangeEast = 0.0;
  double rangeWest = 0.0;
  double kappa = 1.0;
  if (!east) {
    rangeEast = meridians.meridian + (range - 1) * w6 + c1;
    rangeWest = w6 + rangeEast + dc;
    kappa = dc / w6 + 1.0;
  } else {
    rangeEast = meridians.meridian - range * w6 + c1 + dc;
    rangeWest = w6 + rangeEast - dc;
    kappa = 1.0 - dc / w6;
  }
  const double ra = (extent - kSectionProper) * kappa / FLon(ownBase);
  const double line = meridians.next + m;
  if (!meridians.hasNext) return false;
  if (!ClipRangeAtMeridian(label.letter, line, ra, rangeEast, rangeWest)) return false;

  const bool westCorner = corner.size() == 2 && corner[1] == 'W';
  const bool northCorner = !corner.empty() && corner[0] == 'N';
  const double lambda = westCorner ? rangeWest : rangeEast;
  RangeFrame frame;
  frame.east = east;
  frame.range = range;
  frame.township = township;
  frame.adjacent = adjacent;
  frame.rangeEast = rangeEast;
  frame.rangeWest = rangeWest;
  frame.w6 = w6;
  frame.w6Adjacent = w6Adjacent;
  frame.labelLetter = label.letter;
  frame.meridianLine = line;
  frame.columnAllowance = ra;
  const BoundaryCorrections bc = BoundaryCorrectionsAt(frame, lambda, o, a);
  const double ownCorrection = bc.own;
  const double otherCorrection = bc.other;
  // The bow of the boundary vanishes on the range lines.
  double south = march.South(township) + ownCorrection;
  double northBoundary = march.South(township + 1) + ownCorrection;
  if (adjacent == AdjacentSide::kNorth) northBoundary = northBoundary - ownCorrection + otherCorrection;
  if (adjacent == AdjacentSide::kSouth) south = south - ownCorrection + otherCorrection;
  cornerLatitude = northCorner ? northBoundary : south;
  cornerLongitude = westCorner ? rangeWest : rangeEast;
  return std::isfinite(cornerLatitude) && std::isfinite(cornerLongitude);
}

// ---------------------------------------------------------------------------

int AreaGrade(const ClipState& s, double lat, double lon) {
  const int kind = s.AreaKind();
  double outerSouth, outerNorth, outerEast, outerWest, properSouth, properWest;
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
  if (flag < 0 || kind < 0) return status + kCutOff + std::abs(kind);
  return status + kind + AreaGrade(s, lat, lon);
}

int FailureStatus(const ClipState& s) {
  return kFailure + (s.AreaFlag() != 0 ? kMeridianCut : 0) + std::abs(s.AreaKind());
}

}  // namespace ostrel::township
