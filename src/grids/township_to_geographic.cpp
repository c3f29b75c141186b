#include "grids/township_to_geographic.h"

#include <algorithm>
#include <cmath>
#include <iterator>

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
  if (!township::ParseMeridianLabel(std::string_view(code).substr(1, 2), d.label)) return false;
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

  const std::string_view point = std::string_view(code).substr(12, 2);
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

bool ReadCorrections(const Description& d, int township, int range, int system, Corrections& c) {
  township::LongitudeCorrectionFields line;
  if (!township::ReadCorrectionFields(d.label, township, range, system, c.own, c.other, line))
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

}  // namespace

// A code checked and laid out up to its offsets: the entry checks, the
// survey system, the special township's corner, the correction fields, the
// section row, and the range with its scales.
struct TownshipPointLayout::State {
  int failure = 0;         // the status of a code that fails, 0 when laid out
  bool checked = false;    // the entry checks passed
  std::string resultCode;  // as TownshipToGeographic answers it
  Description d;
  MeridianPair meridians;
  int system = 0;
  bool aType = false;
  ClipState s;  // with the section row laid out
  int row = 1;
  int column = 1;
  TownshipMarch march{1};
  double fRow = 0.0;
  township::AdjacentBaseLine adjacent;
  township::Scales adjacentScales;
  double extent = 0.0;
  double w6 = 0.0;
  township::Scales ownScales;
  township::RangeEdges edges;
  double own[5] = {0, 0, 0, 0, 0};  // the correction fields, as Corrections keeps them
  double other[5] = {0, 0, 0, 0, 0};
  double nextMeridian = 0.0;
};

namespace {

using LayoutState = TownshipPointLayout::State;

// The start of a layout: what a layout may have left behind that this one
// does not set anew cleared (a layout is used again for the next code),
// then the code's shape, its capitals and the entry checks. False: the code
// is rejected.
bool CheckLayoutCode(const std::string& options, const std::string& code, LayoutState& st) {
  st.failure = kFailure;
  st.checked = false;
  st.aType = false;
  st.d = Description();
  st.s = ClipState();
  st.resultCode.clear();
  if (options.size() < 3 || code.size() != 16) return false;
  st.resultCode.assign(code);
  for (char& c : st.resultCode) c = UpperLetter(c);
  if (!CheckDescription(options, st.resultCode, st.d)) return false;
  st.checked = true;
  return true;
}

// The survey system of the code and its special kind (0 for none): the
// usual cell (neither special nor refused) from the code's numbers; the
// others through the code itself, whose normalised form is then left in
// normalized. False when the normaliser refuses the code.
bool FindSurveySystem(LayoutState& st, int& system, int& kind, std::string& normalized) {
  const Description& d = st.d;
  const int digit = d.digit - '0';
  system = digit;
  kind = 0;
  const township::NormalizedTownship numbers =
      digit <= 3 ? township::NormalizeTownshipNumbers(d.label.letter, st.resultCode[2], d.township,
                                                      d.range, d.digit)
                 : township::NormalizedTownship{};
  if (digit <= 3 && numbers.status == 0) {
    system = numbers.digit;
  } else if (digit <= 3) {
    int normalStatus = kFailure;
    NormalizeTownshipCode(st.resultCode, normalized, normalStatus);
    if (normalStatus >= kFailure) return false;
    st.aType = normalStatus >= 50;
    kind = st.aType ? normalStatus - 50 : normalStatus;
    system = normalized[14] - '0';
  }
  return true;
}

// The clipping's view of the code: its area and special kind, and the LSD
// with its lattice point (area L) or the section's reference point.
void StartClipState(const Description& d, int kind, ClipState& s) {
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
}

// The corner of the neighbouring township, in the second system's
// geometry, fixes a special township's irregular line (the township itself
// is third system). False when the corner pass fails.
bool FindSpecialCorner(const LayoutState& st, const std::string& normalized, ClipState& s) {
  const int cornerTownship = Digits(normalized, 3, 3);
  const int cornerRange = Digits(normalized, 6, 2);
  return township::SpecialTownshipCornerPass(st.d.label, st.meridians, cornerTownship,
                                             cornerRange, normalized.substr(12, 2),
                                             s.cornerLatitude, s.cornerLongitude);
}

// The main pass up to its offsets: the section row of the code, the
// longitude scales of the adjacent and the own base line, and the range.
// False when the correction fields cannot be read.
bool LayOutToOffsets(LayoutState& st) {
  const Description& d = st.d;
  const int system = st.system;
  const int t = d.township;
  st.row = township::SectionRow(d.section);
  st.column = township::SectionColumn(d.section);
  Corrections c;
  if (!ReadCorrections(d, t, d.range, system, c)) return false;
  st.march = TownshipMarch(system);
  st.fRow = LayOutSectionRow(st.march, d, system, st.row, st.s);
  st.adjacent = township::AdjacentBaseLineAt(st.march, t, township::AdjacentBaseRule::kLayout);
  st.adjacentScales = township::BaseLineScales(st.adjacent.latitude);
  st.ownScales = township::BaseLineScales(st.march.BaseLine(township::BaseLineOf(t)));
  st.extent = township::kSectionExtent[township::ColumnWidthIndex(system)];
  st.w6 = 6.0 * (st.extent / st.ownScales.fLon);
  st.edges = township::LayOutRange(d.label.letter, st.meridians.meridian, d.range, st.w6, c.lineR,
                                   c.lineR1);
  st.nextMeridian = c.nextMeridian;
  std::copy(std::begin(c.own), std::end(c.own), std::begin(st.own));
  std::copy(std::begin(c.other), std::end(c.other), std::begin(st.other));
  return true;
}

// Everything before the offsets. Answers 0, or the failure status.
int PrepareLayout(const std::string& options, const std::string& code, LayoutState& st) {
  if (!CheckLayoutCode(options, code, st)) return st.failure;
  int system = 0;
  int kind = 0;
  std::string normalized;
  if (!FindSurveySystem(st, system, kind, normalized)) return st.failure;
  st.meridians = township::MeridiansOf(st.d.label, st.d.digit - '0');
  StartClipState(st.d, kind, st.s);
  if (kind > 0) {
    if (!FindSpecialCorner(st, normalized, st.s)) {
      st.failure = township::FailureStatus(st.s);
      return st.failure;
    }
    system = 3;
  }
  st.system = system;
  if (!LayOutToOffsets(st)) {
    st.failure = township::FailureStatus(st.s);
    return st.failure;
  }
  st.failure = 0;
  return 0;
}

// The rest of the main pass for the offsets (in feet, east negative): the
// section column, corrected and clipped, and the offset point (degrees,
// longitude west positive). False when the conversion fails; s then holds
// the flags and kinds for the status.
bool LocateMainPass(const LayoutState& st, double northFeet, double eastFeet, ClipState& s,
                    double& latitude, double& longitude) {
  const Description& d = st.d;
  const int system = st.system;
  const char letter = d.label.letter;
  const double northDegrees = northFeet / st.fRow;

  // The offset reference latitude's scales (used for system 1, the east
  // offset and the bow).
  const township::Scales pointScales = township::ScalesAt(s.referenceLatitude + northDegrees);

  // The range, its scale and its sections' road allowance.
  const double extent = st.extent;
  township::RangeEdges edges = st.edges;
  const double scale = system == 1 ? pointScales.fLon : st.ownScales.fLon;
  const bool roads = township::HasRoadAllowances(system);
  s.columnAllowance = roads ? (extent - township::kSectionProper) * edges.kappa / scale : 0.0;
  if (!LayOutSectionColumn(d, system, st.column, extent / scale, edges, scale, s)) return false;
  const double eastDegrees = eastFeet * edges.kappa / pointScales.fLon;

  // The next meridian closes the last range.
  const double ra = s.columnAllowance;
  const double meridianLine = st.meridians.next + st.nextMeridian;
  if (!township::ClipRangeAtMeridian(letter, meridianLine, ra, edges.east, edges.west))
    return false;
  if (!township::ClipAtMeridian(s, letter, meridianLine)) return false;

  // Township boundary corrections at the point's longitude, with the bow.
  const int t = d.township;
  const double lambda = s.referenceLongitude + eastDegrees;
  const township::RangeFrame frame =
      township::MakeRangeFrame(letter, d.range, t, st.adjacent.side, edges, st.w6,
                               6.0 * extent / st.adjacentScales.fLon, meridianLine, ra);
  township::BoundaryCorrections bc = township::BoundaryCorrectionsAt(frame, lambda, st.own, st.other);
  const double bow = township::Bow(edges, lambda, pointScales);
  bc.own += bow;
  bc.other += bow;
  double townshipSouth = st.march.South(t);
  double townshipNorth = st.march.South(t + 1);
  if (!township::ApplyBoundaryCorrections(s, st.row, st.adjacent.side, d.area == 'L', bc,
                                          townshipSouth, townshipNorth))
    return false;

  // The irregular line of a special township.
  if (s.sectionKind > 0 && !township::ClipSpecialTownship(s)) return false;

  latitude = s.referenceLatitude + northDegrees;
  longitude = s.referenceLongitude + eastDegrees;
  return std::isfinite(latitude) && std::isfinite(longitude);
}

// The point for offsets in feet: its status, and latitude and longitude
// (west positive) when it is found.
int LocateIn(const LayoutState& st, double northFeet, double eastFeet, double& lat, double& lon) {
  if (st.failure != 0) return st.failure;
  ClipState s = st.s;
  if (!LocateMainPass(st, northFeet, eastFeet, s, lat, lon)) return township::FailureStatus(s);
  return township::SuccessStatus(s, st.aType, lat, lon);
}

}  // namespace

TownshipPointLayout::TownshipPointLayout() : state_(std::make_unique<State>()) {}
TownshipPointLayout::~TownshipPointLayout() = default;

int TownshipPointLayout::Prepare(const std::string& options, const std::string& code) {
  return PrepareLayout(options, code, *state_);
}

int TownshipPointLayout::Locate(double northMetres, double eastMetres, double& latitude,
                                double& longitude) const {
  const State& st = *state_;
  double lat = 0.0;
  double lon = 0.0;
  const int status = LocateIn(st, northMetres * township::kFeetPerMetre,
                              -(eastMetres) * township::kFeetPerMetre, lat, lon);
  if (status < kFailure) {
    latitude = lat * st.d.sense.latSign;
    longitude = -lon * st.d.sense.lonSign;
  }
  return status;
}

bool TownshipPointLayout::PackedDms() const { return state_->d.sense.packedDms; }

void TownshipToGeographic(const std::string& options, const std::string& code,
                          const std::string& northOffset, const std::string& eastOffset,
                          std::string& resultCode, std::string& latitude, std::string& longitude,
                          int& status) {
  latitude = kInitialAngleText;
  longitude = kInitialAngleText;
  status = 0;
  LayoutState st;
  PrepareLayout(options, code, st);
  resultCode = st.resultCode;
  if (!st.checked) {
    status = kFailure;
    return;
  }
  const double northFeet =
      (northOffset.empty() ? 0.0 : ReadReal(northOffset)) * township::kFeetPerMetre;
  const double eastFeet =
      -(eastOffset.empty() ? 0.0 : ReadReal(eastOffset)) * township::kFeetPerMetre;
  double lat = 0.0;
  double lon = 0.0;
  status = LocateIn(st, northFeet, eastFeet, lat, lon);
  if (status >= kFailure) return;
  if (st.d.digit == '0') resultCode[14] = static_cast<char>('0' + st.system);
  latitude = WriteAngle(lat, st.d.sense.latSign, st.d.sense.packedDms);
  longitude = WriteAngle(-lon, st.d.sense.lonSign, st.d.sense.packedDms);
}

}  // namespace ostrel
