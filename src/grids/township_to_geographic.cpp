#include "grids/township_to_geographic.h"

#include <cmath>

#include "geodesy/conventions.h"
#include "grids/township_clipping.h"
#include "grids/township_march.h"
#include "grids/township_model.h"

namespace ostrel {

namespace {

using township::AdjacentSide;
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
  std::string probe = "1";
  probe += township::LabelText(d.label);
  probe += WriteZeroPadded(township, 3);
  probe += WriteZeroPadded(range, 2);
  probe += code.substr(8, 6);
  probe += WriteZeroPadded(system, 1);
  probe += code.substr(15, 1);
  township::LongitudeCorrectionFields line;
  if (!township::ReadLatitudeCorrectionFields(probe, c.own, c.other) ||
      !township::ReadLongitudeCorrectionFields(probe, line))
    return false;
  c.lineR = line.lineR;
  c.lineR1 = line.lineR1;
  c.nextMeridian = line.nextMeridian;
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
  const bool east = letter == 'E';

  // Base lines, section indices and the corrections.
  const int u = township::BaseLineOf(t);
  const AdjacentSide adjacent = township::AdjacentBaseLineOf(t);
  const int row = township::SectionRow(d.section);
  const int column = township::SectionColumn(d.section);
  Corrections c;
  if (!ReadCorrections(code, d, t, r, system, c)) return false;

  // The latitude march to the township and its section row.
  TownshipMarch march(system);
  double townshipSouth = march.South(t);
  double townshipNorth = march.South(t + 1);
  double y = townshipSouth;
  double feet = 0.0;
  for (int k = 1; k < row; ++k) y = y + TownshipMarch::RowHeight(system, k, y, feet);
  double fRow = 0.0;
  const double h = TownshipMarch::RowHeight(system, row, y, fRow);
  const int rowIndex = township::RowHeightIndexOfRow(system, row);
  const bool roads = township::HasRoadAllowances(system);

  s.rowSouth = y;
  s.rowNorth = y + h;
  s.rowAllowance = roads ? (township::kSectionExtent[rowIndex] - township::kSectionProper) / fRow : 0.0;
  s.otherRowAllowance =
      system == 3 ? (township::kSectionExtent[township::OtherRowHeightIndex(system, rowIndex)] -
                     township::kSectionProper) /
                        fRow
                  : s.rowAllowance;
  if (s.sectionKind > 0) s.rowAllowance99 = township::kRoadAllowance99 / fRow;
  const double ra_row = s.rowAllowance;
  if (d.area == 'R' && s.pointRow == 1) {
    s.referenceLatitude = y;
  } else {
    s.referenceLatitude = y + ra_row;
    if (s.pointRow == 2) s.referenceLatitude += (h - ra_row) / 2.0;
    if (s.pointRow == 3) s.referenceLatitude += h - ra_row;
  }
  if (d.area == 'L') {
    const double lsdHeight = township::LsdHeightFeet(system) / fRow;
    s.lsdSouth = y + ra_row + (s.lsdRow - 1) * lsdHeight;
    s.lsdNorth = s.lsdSouth + lsdHeight;
    s.referenceLatitude = s.lsdSouth + lsdHeight * (s.latticeRow - 1) / 4.0;
  }
  const double northDegrees = d.northFeet / fRow;

  // Longitude scales: the adjacent base line, the own base line, and last
  // the offset reference latitude (used for system 1, the east offset and
  // the bow).
  const double ownBase = march.BaseLine(u);
  double adjacentBase = ownBase;
  if (adjacent == AdjacentSide::kNorth) adjacentBase = march.BaseLine(u + 1);
  if (adjacent == AdjacentSide::kSouth)
    adjacentBase = t <= 1 ? township::kStartLatitude : march.BaseLine(u - 1);
  const township::Scales adjacentScales = township::ScalesAt(adjacentBase);
  const township::Scales ownScales = township::ScalesAt(ownBase);
  const township::Scales pointScales = township::ScalesAt(s.referenceLatitude + northDegrees);
  const double fOwn = ownScales.fLon;

  // Range edges.
  const double extent = township::kSectionExtent[township::ColumnWidthIndex(system)];
  double w1 = extent / fOwn;
  const double w6 = 6.0 * w1;
  const double w6Adjacent = 6.0 * extent / adjacentScales.fLon;
  const double dc = c.lineR1 - c.lineR;
  double rangeEast = 0.0;
  double rangeWest = 0.0;
  double kappa = 1.0;
  if (!east) {
    rangeEast = meridians.meridian + (r - 1) * w6 + c.lineR;
    rangeWest = w6 + rangeEast + dc;
    kappa = dc / w6 + 1.0;
  } else {
    rangeEast = meridians.meridian - r * w6 + c.lineR + dc;
    rangeWest = w6 + rangeEast - dc;
    kappa = 1.0 - dc / w6;
  }
  double scale = fOwn;
  if (system == 1) {
    scale = pointScales.fLon;
    w1 = extent / scale;
  }
  s.columnAllowance = roads ? (extent - township::kSectionProper) * kappa / scale : 0.0;

  // Section column, LSD column and the reference longitude.
  const double ra = s.columnAllowance;
  s.columnEast = rangeEast + (column - 1) * w1 * kappa;
  s.columnWest = w1 * kappa + s.columnEast;
  if (system == 1 && column == 6) s.columnWest = rangeWest;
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
  const double eastDegrees = d.eastFeet * kappa / pointScales.fLon;

  // The next meridian closes the last range.
  const double meridianLine = meridians.next + c.nextMeridian;
  if (!township::ClipRangeAtMeridian(letter, meridianLine, ra, rangeEast, rangeWest)) return false;
  if (!township::ClipAtMeridian(s, letter, meridianLine)) return false;

  // Township boundary corrections at the point's longitude, with the bow.
  const double lambda = s.referenceLongitude + eastDegrees;
  township::RangeFrame frame;
  frame.east = east;
  frame.range = r;
  frame.township = t;
  frame.adjacent = adjacent;
  frame.rangeEast = rangeEast;
  frame.rangeWest = rangeWest;
  frame.w6 = w6;
  frame.w6Adjacent = w6Adjacent;
  frame.labelLetter = letter;
  frame.meridianLine = meridianLine;
  frame.columnAllowance = ra;
  const township::BoundaryCorrections bc = township::BoundaryCorrectionsAt(frame, lambda, c.own, c.other);
  double own = bc.own;
  double other = bc.other;
  const double sag = (rangeWest - lambda) * township::kSagFactor * (lambda - rangeEast) *
                     pointScales.sinPhi * pointScales.fLon / pointScales.fLat;
  own += sag;
  other += sag;

  townshipSouth += own;
  townshipNorth += own;
  s.rowSouth += own;
  s.rowNorth += own;
  s.referenceLatitude += own;
  if (d.area == 'L') {
    s.lsdSouth += own;
    s.lsdNorth += own;
  }
  if (adjacent == AdjacentSide::kNorth) {
    townshipNorth = townshipNorth - own + other;
    if (row == 6 && !township::ClipCorrectionLine(s, township::Side::kNorth, townshipNorth))
      return false;
  }
  if (adjacent == AdjacentSide::kSouth) {
    townshipSouth = townshipSouth - own + other;
    if (row == 1 && !township::ClipCorrectionLine(s, township::Side::kSouth, townshipSouth))
      return false;
  }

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
