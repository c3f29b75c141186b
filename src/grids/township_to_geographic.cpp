#include "grids/township_to_geographic.h"

#include <cmath>

#include "geodesy/conventions.h"
#include "grids/township_clipping.h"
#include "grids/special_township.h"
#include "grids/township_layout.h"
#include "grids/township_march.h"
#include "grids/township_status.h"
#include "grids/township_model.h"

namespace ostrel {

namespace {

using township::ClipState;
using township::MeridianLabel;
using township::MeridianPair;
using township::TownshipMarch;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int Digits(const std::string& text, std::size_t first, std::size_t count) {
  int value = 0;
  for (std::size_t i = first; i < first + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// What the code describes, after the entry checks.
struct Description {
  AngleSense sense;
  MeridianLabel label;
  int township = 0;
  int range = 0;
  int section = 0;
  int lsd = 0;
  char area = 'S';  // 'L', 'S' or 'R'
  township::ReferencePoint point;  // section-level point of areas S and R
  township::LatticePoint lattice;  // LSD-level point of area L
  char digit = '0';                // survey system digit, R and C replaced
  double northFeet = 0.0;
  double eastFeet = 0.0;
};

// The entry checks, in their order, with the rewrites of the result code
// (system letter, area letter, lattice point). False: the code is rejected.
bool CheckDescription(const std::string& options, std::string& code, Description& d) {
  if (!CheckSurveyOptions(options, d.sense)) return false;
  if (code[0] != '1') return false;
  for (std::size_t i = 3; i <= 9; ++i)
    if (!IsDigit(code[i])) return false;
  d.township = Digits(code, 3, 3);
  d.range = Digits(code, 6, 2);
  d.section = Digits(code, 8, 2);
  d.lsd = IsDigit(code[10]) && IsDigit(code[11]) ? Digits(code, 10, 2) : 0;

  // The system letters stand for the systems without road allowances.
  if (code[14] == 'R') code[14] = '4';
  if (code[14] == 'C') code[14] = '5';
  d.digit = code[14];
  const char letter = code[1];
  const char number = code[2];
  if (d.digit < '0' || d.digit > '5') return false;
  if (d.digit == '4' && !(letter == 'W' && number > '4')) return false;
  if (d.digit == '5' && number != '1') return false;

  switch (code[15]) {
    case 'R':
    case 'S':
    case 'L':
      d.area = code[15];
      break;
    default:
      d.area = d.lsd > 0 ? 'L' : 'S';
      code[15] = d.area;
      break;
  }
  if (d.area == 'L' && d.lsd == 0) return false;

  // Township 0 lies south of the 49th parallel and is not laid out: it names
  // no place, so it is rejected with the other impossible numbers.
  if (d.township < 1 || d.township > township::kMaxTownship) return false;
  if (d.range < 1 || d.range > township::kMaxRange) return false;
  if (letter != 'E' && letter != 'W') return false;
  // A label must name a meridian: W0, E?, and the like do not.
  if (!township::ParseMeridianLabel(code.substr(1, 2), d.label)) return false;
  if (letter == 'E') {
    if ((d.digit == '1' && number > '1') || d.digit == '2' || d.digit == '4' ||
        (d.digit == '5' && number != '1'))
      return false;
  } else {
    if ((d.digit == '1' && number > '3') || (d.digit == '2' && number != '2') ||
        (d.digit == '4' && number < '5') || (d.digit == '5' && number != '1'))
      return false;
  }

  if (d.section < 1 || d.section > 36) return false;
  if (d.area == 'L' && d.lsd > 16) return false;

  const std::string point = code.substr(12, 2);
  if (d.area == 'L') {
    d.lattice = township::ResolveLatticePoint(point);
    code.replace(12, 2, d.lattice.writtenBack);
  } else if (!township::FindReferencePoint(point, d.point)) {
    return false;
  }
  return true;
}

// The correction fields of one pass, read from the correction routines.
struct Corrections {
  double own[5] = {0, 0, 0, 0, 0};    // range lines r-1 .. r+2 at [1] .. [4]
  double other[5] = {0, 0, 0, 0, 0};
  double lineR = 0.0;                 // c(r)
  double lineR1 = 0.0;                // c(r + 1)
  double nextMeridian = 0.0;          // m
};

bool ReadCorrections(const std::string& code, const Description& d, int township, int range,
                     int system, Corrections& c) {
  const std::string probe =
      township::CorrectionProbe(d.label, township, range, code.substr(8, 6), system, code[15]);
  township::LongitudeCorrectionFields line;
  if (!township::ReadLatitudeCorrectionFields(probe, c.own, c.other) ||
      !township::ReadLongitudeCorrectionFields(probe, line))
    return false;
  c.lineR = line.lineR;
  c.lineR1 = line.lineR1;
  c.nextMeridian = line.nextMeridian;
  return true;
}

// The section row of the code: marched north from the township's south
// boundary, its edges and road allowances, the reference latitude and the
// LSD's row. Answers the feet per degree of latitude used for the row.
double LayOutSectionRow(const TownshipMarch& march, const Description& d, int system, int row,
                        ClipState& s) {
  const TownshipMarch::Rows& rows = march.RowsOf(d.township);
  const double y = rows.south[row - 1];
  const double fRow = rows.feet[row - 1];
  const double h = rows.height[row - 1];
  const int rowIndex = township::RowHeightIndexOfRow(system, row);
  const bool roads = township::HasRoadAllowances(system);

  s.rowSouth = y;
  s.rowNorth = y + h;
  s.rowAllowance =
      roads ? (township::kSectionExtent[rowIndex] - township::kSectionProper) / fRow : 0.0;
  s.otherRowAllowance =
      system == 3 ? (township::kSectionExtent[township::OtherRowHeightIndex(system, rowIndex)] -
                     township::kSectionProper) /
                        fRow
                  : s.rowAllowance;
  if (s.sectionKind > 0) s.rowAllowance99 = township::kRoadAllowance99 / fRow;
  const double ra = s.rowAllowance;
  if (d.area == 'R' && s.pointRow == 1) {
    s.referenceLatitude = y;
  } else {
    s.referenceLatitude = y + ra;
    if (s.pointRow == 2) s.referenceLatitude += (h - ra) / 2.0;
    if (s.pointRow == 3) s.referenceLatitude += h - ra;
  }
  if (d.area == 'L') {
    const double lsdHeight = township::LsdHeightFeet(system) / fRow;
    s.lsdSouth = y + ra + (s.lsdRow - 1) * lsdHeight;
    s.lsdNorth = s.lsdSouth + lsdHeight;
    s.referenceLatitude = s.lsdSouth + lsdHeight * (s.latticeRow - 1) / 4.0;
  }
  return fRow;
}

// The section column of the code in the range: its edges and road allowance
// (kappa-scaled), the reference longitude and the LSD's column. w1 is one
// section's width. False when the sixth column of a first-system range
// trims the area away.
bool LayOutSectionColumn(const Description& d, int system, int column, double w1,
                         const township::RangeEdges& edges, double scale, ClipState& s) {
  const double kappa = edges.kappa;
  const double ra = s.columnAllowance;
  s.columnEast = edges.east + (column - 1) * w1 * kappa;
  s.columnWest = w1 * kappa + s.columnEast;
  if (system == 1 && column == 6) s.columnWest = edges.west;
  if (s.sectionKind > 0) s.columnAllowance99 = township::kRoadAllowance99 / scale;
  s.referenceLongitude = s.columnEast;
  if (s.pointColumn == 2) s.referenceLongitude += (w1 * kappa - ra) / 2.0;
  if (s.pointColumn == 3) s.referenceLongitude += w1 * kappa - ra;
  if (d.area == 'L') {
    const double lsdWidth = township::LsdWidthFeet(system) * kappa / scale;
    s.lsdEast = s.columnEast + (s.lsdColumn - 1) * lsdWidth;
    s.lsdWest = s.lsdEast + lsdWidth;
    s.referenceLongitude = s.lsdEast + lsdWidth * (s.latticeColumn - 1) / 4.0;
  }
  if (system == 1 && column == 6 && !township::ClipSixthColumn(s)) return false;
  if (d.area == 'R' && s.pointColumn == 3) s.referenceLongitude = s.columnWest;
  return true;
}

// The main pass: lays out the code's section (and LSD) in its township and
// range, corrects and clips it, and gives the offset point. False when the
// conversion fails; s then holds the flags and kinds for the status.
bool MainPass(const std::string& code, const Description& d, const MeridianPair& meridians,
              int system, ClipState& s, double& latitude, double& longitude) {
  const int t = d.township;
  const int r = d.range;
  const char letter = d.label.letter;
  const int row = township::SectionRow(d.section);
  const int column = township::SectionColumn(d.section);
  Corrections c;
  if (!ReadCorrections(code, d, t, r, system, c)) return false;

  const TownshipMarch march(system);
  const double fRow = LayOutSectionRow(march, d, system, row, s);
  const double northDegrees = d.northFeet / fRow;

  // Longitude scales: the adjacent base line, the own base line, and last
  // the offset reference latitude (used for system 1, the east offset and
  // the bow).
  const township::AdjacentBaseLine adjacent =
      township::AdjacentBaseLineAt(march, t, township::AdjacentBaseRule::kLayout);
  const township::Scales adjacentScales = township::ScalesAt(adjacent.latitude);
  const township::Scales ownScales = township::ScalesAt(march.BaseLine(township::BaseLineOf(t)));
  const township::Scales pointScales = township::ScalesAt(s.referenceLatitude + northDegrees);

  // The range, its scale and its sections' road allowance.
  const double extent = township::kSectionExtent[township::ColumnWidthIndex(system)];
  const double w6 = 6.0 * (extent / ownScales.fLon);
  township::RangeEdges edges =
      township::LayOutRange(letter, meridians.meridian, r, w6, c.lineR, c.lineR1);
  const double scale = system == 1 ? pointScales.fLon : ownScales.fLon;
  const bool roads = township::HasRoadAllowances(system);
  s.columnAllowance = roads ? (extent - township::kSectionProper) * edges.kappa / scale : 0.0;
  if (!LayOutSectionColumn(d, system, column, extent / scale, edges, scale, s)) return false;
  const double eastDegrees = d.eastFeet * edges.kappa / pointScales.fLon;

  // The next meridian closes the last range.
  const double ra = s.columnAllowance;
  const double meridianLine = meridians.next + c.nextMeridian;
  if (!township::ClipRangeAtMeridian(letter, meridianLine, ra, edges.east, edges.west))
    return false;
  if (!township::ClipAtMeridian(s, letter, meridianLine)) return false;

  // Township boundary corrections at the point's longitude, with the bow.
  const double lambda = s.referenceLongitude + eastDegrees;
  const township::RangeFrame frame =
      township::MakeRangeFrame(letter, r, t, adjacent.side, edges, w6,
                               6.0 * extent / adjacentScales.fLon, meridianLine, ra);
  township::BoundaryCorrections bc = township::BoundaryCorrectionsAt(frame, lambda, c.own, c.other);
  const double bow = township::Bow(edges, lambda, pointScales);
  bc.own += bow;
  bc.other += bow;
  double townshipSouth = march.South(t);
  double townshipNorth = march.South(t + 1);
  if (!township::ApplyBoundaryCorrections(s, row, adjacent.side, d.area == 'L', bc,
                                          townshipSouth, townshipNorth))
    return false;

  // The irregular line of a special township.
  if (s.sectionKind > 0 && !township::ClipSpecialTownship(s)) return false;

  latitude = s.referenceLatitude + northDegrees;
  longitude = s.referenceLongitude + eastDegrees;
  return std::isfinite(latitude) && std::isfinite(longitude);
}

}  // namespace

void TownshipToGeographic(const std::string& options, const std::string& code,
                          const std::string& northOffset, const std::string& eastOffset,
                          std::string& resultCode, std::string& latitude, std::string& longitude,
                          int& status) {
  latitude = kInitialAngleText;
  longitude = kInitialAngleText;
  resultCode.clear();
  status = 0;
  if (options.size() < 3 || code.size() != 16) {
    status = kFailure;
    return;
  }
  resultCode = UpperCase(code);
  Description d;
  if (!CheckDescription(options, resultCode, d)) {
    status = kFailure;
    return;
  }
  d.northFeet = (northOffset.empty() ? 0.0 : ReadReal(northOffset)) * township::kFeetPerMetre;
  d.eastFeet = -(eastOffset.empty() ? 0.0 : ReadReal(eastOffset)) * township::kFeetPerMetre;

  // Meridians, survey system and special township.
  const int digit = d.digit - '0';
  int system = digit;
  int kind = 0;
  bool aType = false;
  std::string normalized;
  if (digit <= 3) {
    int normalStatus = kFailure;
    NormalizeTownshipCode(resultCode, normalized, normalStatus);
    if (normalStatus >= kFailure) {
      status = kFailure;
      return;
    }
    aType = normalStatus >= 50;
    kind = aType ? normalStatus - 50 : normalStatus;
    system = normalized[14] - '0';
  }
  const MeridianPair meridians = township::MeridiansOf(d.label, digit);

  ClipState s;
  s.area = d.area;
  s.sectionKind = kind;
  s.lsdKind = kind;
  if (d.area == 'L') {
    s.latticeRow = d.lattice.row;
    s.latticeColumn = d.lattice.column;
    s.lsdRow = township::LsdRow(d.lsd);
    s.lsdColumn = township::LsdColumn(d.lsd);
  } else {
    s.pointRow = d.point.row;
    s.pointColumn = d.point.column;
  }

  if (kind > 0) {
    // The corner of the neighbouring township, in the second system's
    // geometry, fixes the irregular line; the township itself is third system.
    const int cornerTownship = Digits(normalized, 3, 3);
    const int cornerRange = Digits(normalized, 6, 2);
    if (!township::SpecialTownshipCornerPass(d.label, meridians, cornerTownship, cornerRange,
                                             normalized.substr(12, 2), s.cornerLatitude,
                                             s.cornerLongitude)) {
      status = township::FailureStatus(s);
      return;
    }
    system = 3;
  }

  double lat = 0.0;
  double lon = 0.0;
  if (!MainPass(resultCode, d, meridians, system, s, lat, lon)) {
    status = township::FailureStatus(s);
    return;
  }
  status = township::SuccessStatus(s, aType, lat, lon);
  if (d.digit == '0') resultCode[14] = static_cast<char>('0' + system);
  latitude = WriteAngle(lat, d.sense.latSign, d.sense.packedDms);
  longitude = WriteAngle(-lon, d.sense.lonSign, d.sense.packedDms);
}

}  // namespace ostrel
