#include "grids/geographic_to_township.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "geodesy/conventions.h"
#include "grids/township_clipping.h"
#include "grids/special_township.h"
#include "grids/township_layout.h"
#include "grids/township_march.h"
#include "grids/township_status.h"
#include "grids/township_model.h"

namespace ostrel {

namespace {

using namespace township;

// Passes of the search that may still move the meridian, the township or
// the rows, and the number of window shifts of the township march.
constexpr int kPassLimit = 10;
constexpr int kMarchLimit = 60;
constexpr double kLowestLatitude = 48.99;
constexpr double kHighestLatitude = 70.29;

// The correction calls' code: township, range, section-level reference and
// system of the pass.
std::string Probe(const MeridianLabel& label, int township, int range,
                  const std::string& sectionPoint, int system) {
  return CorrectionProbe(label, township, range, "0000" + sectionPoint, system, 'R');
}

// The correction fields of a pass, as read with its probe code; the code
// is written only when its reference point is not two letters (the
// correction routines then reject it).
bool PassCorrections(const MeridianLabel& label, int township, int range,
                     const std::string& sectionPoint, int system, double own[5], double other[5],
                     LongitudeCorrectionFields& line) {
  if (sectionPoint.size() != 2) {
    const std::string probe = Probe(label, township, range, sectionPoint, system);
    return ReadLatitudeCorrectionFields(probe, own, other) &&
           ReadLongitudeCorrectionFields(probe, line);
  }
  return ReadCorrectionFields(label, township, range, system, own, other, line);
}

bool PassLongitudeCorrections(const MeridianLabel& label, int township, int range,
                              const std::string& sectionPoint, int system,
                              LongitudeCorrectionFields& line) {
  if (sectionPoint.size() != 2)
    return ReadLongitudeCorrectionFields(Probe(label, township, range, sectionPoint, system), line);
  return ReadLongitudeCorrectionFields(label, township, range, system, line);
}

// The survey system of a position when the template leaves it open.
int ChosenSystem(double lat, double lon, const MeridianLabel& label) {
  if (lon > 95.12 && lon < 104.28 && lat < 51.66)
    return (label.letter == 'W' && label.number == 2) ? 2 : 1;
  if (lon > 104.91 && lon < 106.46 && lat > 52.61 && lat < 53.26) return 1;
  return 3;
}

// What one pass of the search asks for next.
enum class PassResult {
  kDone,          // the point is placed: code, offsets and status are set
  kFail,          // the conversion fails
  kMoveMeridian,  // the point lies past a corrected meridian: search from the next one
  kMoveTownship,  // a corrected boundary passed the point: the next township north or south
  kForceRow,      // a corrected row or LSD row edge passed the point: that row
  kRestart,       // the system or the special township changed: search from the meridian again
};

// The section row a pass picked and the township's uncorrected edges.
struct RowPick {
  int row = 0;
  int rowIndex = 0;
  double south = 0.0;  // the township's
  double north = 0.0;
  double rowSouth = 0.0;
  double rowFeet = 0.0;  // feet per degree of latitude of the row
  double rowHeight = 0.0;
};

// The range a pass placed the point in, with its corrections.
struct RangePick {
  int range = 0;
  double own[5] = {0, 0, 0, 0, 0};
  double other[5] = {0, 0, 0, 0, 0};
  LongitudeCorrectionFields line;
};

class TownshipSearch {
 public:
  TownshipSearch(double lat, double lon, int digit, char area)
      : lat_(lat), lon_(lon), digit_(digit), table_(SearchMeridianTable(digit)) {
    clip_.area = area;
  }

  // Reference point as given: section-level point and, for area L, the
  // lattice point; nearest = a blank reference.
  void SetReference(const std::string& sectionPoint, const std::string& lsdPoint, int latticeRow,
                    int latticeColumn, bool nearest) {
    sectionPoint_ = sectionPoint;
    lsdPoint_ = lsdPoint;
    latticeRow_ = latticeRow;
    latticeColumn_ = latticeColumn;
    nearest_ = nearest;
  }

  // Runs the search; false on failure (status in Status()).
  bool Run();

  int Status() const { return status_; }
  int Passes() const { return passes_; }
  int WindowShifts() const { return windowShifts_; }
  std::string TakeCode() { return std::move(code_); }
  double North() const { return north_; }
  double East() const { return east_; }

 private:
  bool Fail() {
    status_ = FailureStatus(clip_);
    return false;
  }

  // The steps of the search, in their order.
  int StartingMeridianIndex() const;
  bool StartFromMeridian();
  int FirstTownshipOfWindow();
  PassResult Pass();
  bool MeridianMove(int& move) const;
  RowPick PickRows() const;
  double LayOutRows(const RowPick& rows, int& lsdRow);
  bool PickRange(double w6, RangePick& pick) const;
  void LayOutColumns(const RowPick& rows, int lsdRow, const RangeEdges& edges, double w1,
                     double scale, double refLat, int& column);
  std::optional<PassResult> SettleKind(int range);
  std::optional<PassResult> RecheckRows(int row, int lsdRow);
  std::string MoveToNearestCorner();
  PassResult Finish(int row, int column, const std::string& point, const Scales& ref,
                    double kappa);

  double lat_;
  double lon_;
  int digit_;
  const SearchMeridians& table_;
  std::string sectionPoint_ = "SE";
  std::string lsdPoint_ = "SE";
  int latticeRow_ = 1;
  int latticeColumn_ = 1;
  bool nearest_ = false;

  // Where the search stands: the meridian index, its label and lines, the
  // system, the township and the rows a pass is told to take (0: compare).
  int j_ = 0;
  MeridianLabel label_;
  double meridian_ = 0.0;
  double nextMeridian_ = 0.0;
  int system_ = 3;
  TownshipMarch march_{3};
  int t_ = 1;
  int forcedRow_ = 0;
  int forcedLsdRow_ = 0;
  int range_ = 0;  // the range of the last pass

  ClipState clip_;
  int passes_ = 0;
  int windowShifts_ = 0;
  bool automatic_ = true;
  bool kindKnown_ = false;
  int kind_ = 0;
  bool aType_ = false;
  double cornerLat_ = 0.0;
  double cornerLon_ = 0.0;

  int status_ = 0;
  std::string code_;
  double north_ = 0.0;
  double east_ = 0.0;
};

// The search as a state machine: every pass says what to do next.
bool TownshipSearch::Run() {
  j_ = StartingMeridianIndex();
  automatic_ = digit_ == 0;
  PassResult next = PassResult::kRestart;
  for (;;) {
    switch (next) {
      case PassResult::kDone:
        return true;
      case PassResult::kFail:
        return Fail();
      case PassResult::kMoveMeridian:
      case PassResult::kRestart:
        if (!StartFromMeridian()) return Fail();
        break;
      case PassResult::kMoveTownship:
      case PassResult::kForceRow:
        break;
    }
    next = Pass();
  }
}

// The last meridian of the table at or east of the point (looked for from
// the west end: the first found is the last).
int TownshipSearch::StartingMeridianIndex() const {
  const std::array<double, 25>& m = table_.m;
  for (int i = table_.hi; i >= table_.lo; --i) {
    if ((i <= 13 && lon_ >= m[i]) || (i > 13 && lon_ > m[i])) return i;
  }
  return table_.lo - 1;
}

// A search from meridian index j_: its label and lines, the system, and the
// township the window march finds. False when the meridian or the latitude
// lies outside the grid.
bool TownshipSearch::StartFromMeridian() {
  const int b = j_ < 13 ? j_ + 1 : j_;
  if (b <= table_.lo || b >= table_.hi) return false;
  label_ = LabelOfSearchIndex(j_);
  const bool east = label_.letter == 'E';
  meridian_ = table_.m[b];
  nextMeridian_ = east ? table_.m[b - 1] : table_.m[b + 1];
  if (lat_ < kLowestLatitude || lat_ > kHighestLatitude) return false;
  system_ = digit_ != 0 ? digit_ : (automatic_ ? ChosenSystem(lat_, lon_, label_) : 3);
  march_ = TownshipMarch(system_);
  t_ = FirstTownshipOfWindow();
  forcedRow_ = 0;
  forcedLsdRow_ = 0;
  return true;
}

// The township window: shifted four townships at a time until its seventh
// latitude lies at or north of the point. The last window also holds
// townships 243 and 244.
int TownshipSearch::FirstTownshipOfWindow() {
  // The first window from the second on whose seventh latitude lies at or
  // north of the point, else the last: the march rises, so the windows are
  // halved rather than walked (the same window, and the same count).
  int low = 2, high = kMarchLimit;
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (lat_ <= march_.South(4 * mid - 3))
      high = mid;
    else
      low = mid + 1;
  }
  const int n = low;
  if (n > windowShifts_) windowShifts_ = n;
  const int first = n == 2 ? 3 : 1;
  const int last = n == kMarchLimit ? 14 : 12;
  int r = first;
  for (int k = first; k <= last; ++k) {
    if (lat_ > march_.South(k - 2 + 4 * (n - 2))) r = k;
  }
  return r - 2 + 4 * (n - 2);
}

// Meridian check on the corrected meridians of range 1: the step to the
// next meridian index the point lies past (0 when none, or when the search
// may no longer move). False when the correction call fails.
bool TownshipSearch::MeridianMove(int& move) const {
  move = 0;
  LongitudeCorrectionFields first;
  if (!PassLongitudeCorrections(label_, t_, 1, sectionPoint_, system_, first))
    return false;
  if (passes_ >= kPassLimit) return true;
  const double base = meridian_ + first.lineR;
  const double far = nextMeridian_ + first.nextMeridian;
  if (label_.letter == 'E') {
    if (lon_ >= base) move = 1;
    else if (lon_ < far) move = -1;
  } else if (label_.number == 1) {
    if (lon_ < base) move = -1;
    else if (lon_ > far) move = 1;
  } else {
    if (lon_ <= base) move = -1;
    else if (lon_ > far) move = 1;
  }
  return true;
}

// Section rows from the uncorrected south boundary.
RowPick TownshipSearch::PickRows() const {
  RowPick p;
  const TownshipMarch::Rows& rows = march_.RowsOf(t_);
  p.south = rows.south[0];
  for (int k = 1; k <= 6; ++k) {
    const double y = rows.south[k - 1];
    const double h = rows.height[k - 1];
    const bool pick =
        forcedRow_ != 0 ? k == forcedRow_ : (p.row == 0 && (y + h >= lat_ || k == 6));
    if (pick) {
      p.row = k;
      p.rowSouth = y;
      p.rowFeet = rows.feet[k - 1];
      p.rowHeight = h;
      p.rowIndex = RowHeightIndexOfRow(system_, k);
    }
  }
  p.north = rows.south[6];
  return p;
}

// The row's road allowances, the LSD row and the reference latitude of the
// reference area.
double TownshipSearch::LayOutRows(const RowPick& rows, int& lsdRow) {
  const bool allowances = HasRoadAllowances(system_);
  const double ra0 =
      allowances ? (kSectionExtent[rows.rowIndex] - kSectionProper) / rows.rowFeet : 0.0;
  clip_.rowAllowance = ra0;
  clip_.otherRowAllowance =
      system_ == 3
          ? (kSectionExtent[OtherRowHeightIndex(system_, rows.rowIndex)] - kSectionProper) /
                rows.rowFeet
          : ra0;

  ReferencePoint sectionRef;
  FindReferencePoint(sectionPoint_, sectionRef);
  const double rowSouth = rows.rowSouth;
  double sectionRefLat = rowSouth + ra0;
  if (sectionRef.row == 2) sectionRefLat = rowSouth + ra0 + (rows.rowHeight - ra0) / 2.0;
  if (sectionRef.row == 3) sectionRefLat = rowSouth + ra0 + (rows.rowHeight - ra0);
  if (clip_.area == 'R' && sectionRef.row == 1) sectionRefLat = rowSouth;

  const double lsdHeight = LsdHeightFeet(system_) / rows.rowFeet;
  lsdRow = 0;
  for (int k = 1; k <= 4; ++k) {
    const double lsdSouth = rowSouth + ra0 + (k - 1) * lsdHeight;
    const bool pick = forcedLsdRow_ != 0
                          ? k == forcedLsdRow_
                          : (lsdRow == 0 && (lsdSouth + lsdHeight >= lat_ || k == 4));
    if (pick) lsdRow = k;
  }
  const double lsdSouth = rowSouth + ra0 + (lsdRow - 1) * lsdHeight;
  const double lsdRefLat = lsdSouth + lsdHeight * (latticeRow_ - 1) / 4.0;
  return clip_.area == 'L' ? lsdRefLat : sectionRefLat;
}

// Range estimate and one adjustment, with the range's corrections. False
// when a correction call fails or the estimate is out of reach.
bool TownshipSearch::PickRange(double w6, RangePick& pick) const {
  const double estimate = std::fabs(lon_ - meridian_) / w6;
  if (!(estimate < 1000.0)) return false;
  const int r0 = static_cast<int>(estimate) + 1;
  LongitudeCorrectionFields estimateLine;
  if (!PassLongitudeCorrections(label_, t_, r0, sectionPoint_, system_, estimateLine))
    return false;
  int range = r0;
  if (label_.letter != 'E') {
    const double edgeEast = meridian_ + (r0 - 1) * w6 + estimateLine.lineR;
    const double edgeWest = edgeEast + w6 + (estimateLine.lineR1 - estimateLine.lineR);
    if (lon_ <= edgeEast) range = r0 > 1 ? r0 - 1 : 1;
    else if (lon_ > edgeWest) range = r0 + 1;
  } else {
    const double edgeWest = meridian_ - (r0 - 1) * w6 + estimateLine.lineR;
    const double edgeEast = edgeWest - w6 + (estimateLine.lineR1 - estimateLine.lineR);
    if (lon_ >= edgeWest) range = r0 > 1 ? r0 - 1 : 1;
    else if (lon_ < edgeEast) range = r0 + 1;
  }
  pick.range = range;
  return PassCorrections(label_, t_, range, sectionPoint_, system_, pick.own, pick.other,
                         pick.line);
}

// Section column and LSD column of the point, written with the rows into the
// working state the clipping trims.
void TownshipSearch::LayOutColumns(const RowPick& rows, int lsdRow, const RangeEdges& edges,
                                   double w1, double scale, double refLat, int& column) {
  const double kappa = edges.kappa;
  const bool allowances = HasRoadAllowances(system_);
  const double extent = kSectionExtent[ColumnWidthIndex(system_)];
  const double ra = allowances ? (extent - kSectionProper) * kappa / scale : 0.0;
  column = 6;
  for (int k = 1; k <= 5; ++k) {
    if (lon_ <= edges.east + k * w1 * kappa) {
      column = k;
      break;
    }
  }
  ReferencePoint sectionRef;
  FindReferencePoint(sectionPoint_, sectionRef);
  const double columnEast = edges.east + (column - 1) * w1 * kappa;
  double columnWest = columnEast + w1 * kappa;
  if (system_ == 1 && column == 6) columnWest = edges.west;
  double sectionRefLon = columnEast;
  if (sectionRef.column == 2) sectionRefLon = columnEast + (w1 * kappa - ra) / 2.0;
  if (sectionRef.column == 3) sectionRefLon = clip_.area == 'R' ? columnWest : columnWest - ra;
  const double lsdWidth = LsdWidthFeet(system_) * kappa / scale;
  int lsdColumn = 4;
  for (int k = 1; k <= 3; ++k) {
    if (columnEast + k * lsdWidth >= lon_) {
      lsdColumn = k;
      break;
    }
  }
  const double lsdEast = columnEast + (lsdColumn - 1) * lsdWidth;

  ClipState& s = clip_;
  const double ra0 = s.rowAllowance;
  const double lsdHeight = LsdHeightFeet(system_) / rows.rowFeet;
  s.rowSouth = rows.rowSouth;
  s.rowNorth = rows.rowSouth + rows.rowHeight;
  s.rowAllowance99 = kRoadAllowance99 / rows.rowFeet;
  s.columnEast = columnEast;
  s.columnWest = columnWest;
  s.columnAllowance = ra;
  s.columnAllowance99 = kRoadAllowance99 / scale;
  s.lsdSouth = rows.rowSouth + ra0 + (lsdRow - 1) * lsdHeight;
  s.lsdNorth = s.lsdSouth + lsdHeight;
  s.lsdEast = lsdEast;
  s.lsdWest = lsdEast + lsdWidth;
  s.lsdRow = lsdRow;
  s.lsdColumn = lsdColumn;
  s.pointRow = sectionRef.row;
  s.pointColumn = sectionRef.column;
  s.latticeRow = latticeRow_;
  s.latticeColumn = latticeColumn_;
  s.referenceLatitude = refLat;
  s.referenceLongitude =
      s.area == 'L' ? lsdEast + lsdWidth * (latticeColumn_ - 1) / 4.0 : sectionRefLon;
  s.cornerLatitude = cornerLat_;
  s.cornerLongitude = cornerLon_;
}

PassResult TownshipSearch::Pass() {
  const AdjacentBaseLine adjacent = AdjacentBaseLineAt(march_, t_, AdjacentBaseRule::kSearch);
  const double ownBase = march_.BaseLine(BaseLineOf(t_));
  ++passes_;
  // Flags and kinds start afresh with every pass.
  clip_.sectionFlag = 0;
  clip_.lsdFlag = 0;
  clip_.sectionKind = kind_;
  clip_.lsdKind = kind_;
  int move = 0;
  if (!MeridianMove(move)) return PassResult::kFail;
  if (move != 0) {
    j_ += move;
    return PassResult::kMoveMeridian;
  }

  const RowPick rows = PickRows();
  int lsdRow = 0;
  const double refLat = LayOutRows(rows, lsdRow);

  // Scales at the base lines and, last, at the reference latitude.
  const double ownBaseFeet = BaseLineScales(ownBase).fLon;
  const double adjacentBaseFeet = BaseLineScales(adjacent.latitude).fLon;
  const Scales ref = ScalesAt(refLat);

  // The range, its edges and its scale.
  const double extent = kSectionExtent[ColumnWidthIndex(system_)];
  const double w6 = 6.0 * (extent / ownBaseFeet);
  RangePick range;
  if (!PickRange(w6, range)) return PassResult::kFail;
  range_ = range.range;
  RangeEdges edges = LayOutRange(label_.letter, meridian_, range.range, w6, range.line.lineR,
                                 range.line.lineR1, EastRangeEdge::kFromLineR1);
  const double scale = system_ == 1 ? ref.fLon : ownBaseFeet;
  int column = 6;
  LayOutColumns(rows, lsdRow, edges, extent / scale, scale, refLat, column);
  ClipState& s = clip_;
  const double ra = s.columnAllowance;

  if (system_ == 1 && column == 6) {
    if (!ClipSixthColumn(s)) return PassResult::kFail;
    if (s.area == 'R' && s.pointColumn == 3) s.referenceLongitude = s.columnWest;
  }
  const double meridianLine = nextMeridian_ + range.line.nextMeridian;
  if (!ClipRangeAtMeridian(label_.letter, meridianLine, ra, edges.east, edges.west))
    return PassResult::kFail;
  if (!ClipAtMeridian(s, label_.letter, meridianLine)) return PassResult::kFail;

  // Township boundary corrections at the point's longitude, with the bow.
  const RangeFrame frame = MakeRangeFrame(label_.letter, range.range, t_, adjacent.side, edges,
                                          w6, 6.0 * extent / adjacentBaseFeet, meridianLine, ra);
  BoundaryCorrections bc = BoundaryCorrectionsAt(frame, lon_, range.own, range.other);
  const double bow = Bow(edges, lon_, ref);
  bc.own += bow;
  bc.other += bow;
  double townshipSouth = rows.south;
  double townshipNorth = rows.north;
  if (!ApplyBoundaryCorrections(s, rows.row, adjacent.side, true, bc, townshipSouth,
                                townshipNorth))
    return PassResult::kFail;

  // Re-search when a corrected boundary passed the point.
  if (passes_ < kPassLimit) {
    const int step = lat_ <= townshipSouth && t_ > 1                  ? -1
                     : lat_ > townshipNorth && t_ < kMaxTownship      ? 1
                                                                      : 0;
    if (step != 0) {
      t_ += step;
      forcedRow_ = 0;
      forcedLsdRow_ = 0;
      return PassResult::kMoveTownship;
    }
  }
  if (const auto next = SettleKind(range.range)) return *next;
  if (const auto next = RecheckRows(rows.row, lsdRow)) return *next;

  if (kind_ > 0 && !ClipSpecialTownship(s)) return PassResult::kFail;
  const std::string point = MoveToNearestCorner();
  return Finish(rows.row, column, point, ref, edges.kappa);
}

// The system and the special townships of the cell, settled once: a code
// the normalisation rejects sends an automatic search back with system 3; a
// special township fixes its kind, its reference point and the corner of
// its irregular line, and the search starts again. Nothing: go on.
std::optional<PassResult> TownshipSearch::SettleKind(int range) {
  if (kindKnown_) return std::nullopt;
  // The usual cell, neither special nor refused, is told from the numbers
  // of the probe code; the others read the code itself.
  if (sectionPoint_.size() == 2 && t_ >= 0 && t_ <= 999 && range >= 0 && range <= 99 &&
      system_ >= 0 && system_ <= 9 && (label_.letter == 'E' || label_.letter == 'W') &&
      NormalizeTownshipNumbers(label_.letter, MeridianChar(label_.number), t_, range,
                               static_cast<char>('0' + system_))
              .status == 0)
    return std::nullopt;
  std::string normalized;
  int normalStatus = 0;
  NormalizeTownshipCode(Probe(label_, t_, range, sectionPoint_, system_), normalized,
                        normalStatus);
  if (normalStatus >= kFailure) {
    if (digit_ != 0 || system_ >= 3) return PassResult::kFail;
    automatic_ = false;
    if (passes_ >= kPassLimit) return PassResult::kFail;
    return PassResult::kRestart;
  }
  if (!((normalStatus >= 1 && normalStatus <= 12) || (normalStatus >= 51 && normalStatus <= 62)))
    return std::nullopt;
  kindKnown_ = true;
  aType_ = normalStatus > 50;
  kind_ = aType_ ? normalStatus - 50 : normalStatus;
  clip_.sectionKind = kind_;
  clip_.lsdKind = kind_;
  if (nearest_ || clip_.area == 'L') {
    sectionPoint_ = std::string(SpecialTownshipReference(kind_, label_.letter));
    if (nearest_ && clip_.area == 'L') {
      ReferencePoint corner;
      FindReferencePoint(sectionPoint_, corner);
      lsdPoint_ = sectionPoint_;
      latticeRow_ = corner.latticeRow;
      latticeColumn_ = corner.latticeColumn;
    }
  }
  if (passes_ >= kPassLimit) return PassResult::kFail;
  int cornerTownship = 0;
  int cornerRange = 0;
  if (normalized.size() != 16 || !TryReadWhole(Cut(normalized, 4, 3), cornerTownship) ||
      !TryReadWhole(Cut(normalized, 7, 2), cornerRange))
    return PassResult::kFail;
  MeridianPair pair;
  pair.meridian = meridian_;
  pair.next = nextMeridian_;
  pair.hasNext = true;
  if (!SpecialTownshipCornerPass(label_, pair, cornerTownship, cornerRange,
                                 Cut(normalized, 13, 2), cornerLat_, cornerLon_))
    return PassResult::kFail;
  return PassResult::kRestart;
}

// Rows against their corrected edges: a row or LSD row the point lies
// outside is forced on the next pass. Nothing: go on.
std::optional<PassResult> TownshipSearch::RecheckRows(int row, int lsdRow) {
  if (passes_ >= kPassLimit) return std::nullopt;
  const ClipState& s = clip_;
  int newRow = row;
  if (lat_ <= s.rowSouth) newRow = row > 1 ? row - 1 : 1;
  else if (lat_ > s.rowNorth) newRow = row < 6 ? row + 1 : 6;
  int newLsdRow = lsdRow;
  if (lat_ <= s.lsdSouth) newLsdRow = lsdRow > 1 ? lsdRow - 1 : 1;
  else if (lat_ > s.lsdNorth) newLsdRow = lsdRow < 4 ? lsdRow + 1 : 4;
  if (newRow != row) {
    forcedRow_ = newRow;
    forcedLsdRow_ = 0;
    return PassResult::kForceRow;
  }
  if (newLsdRow != lsdRow) {
    forcedRow_ = row;
    forcedLsdRow_ = newLsdRow;
    return PassResult::kForceRow;
  }
  return std::nullopt;
}

// The reference point's two letters; for a blank reference point, the
// nearest corner of the reference area, the reference moved onto it.
std::string TownshipSearch::MoveToNearestCorner() {
  ClipState& s = clip_;
  if (!nearest_) return s.area == 'L' ? lsdPoint_ : sectionPoint_;
  const bool lattice = s.area == 'L';
  const int largest = lattice ? 5 : 3;
  int& pr = lattice ? s.latticeRow : s.pointRow;
  int& pc = lattice ? s.latticeColumn : s.pointColumn;
  double h, w;
  if (lattice) {
    h = s.lsdNorth - s.lsdSouth;
    w = s.lsdWest - s.lsdEast;
  } else if (s.area == 'S') {
    h = (s.rowNorth - s.rowSouth) - s.rowAllowance;
    w = (s.columnWest - s.columnEast) - s.columnAllowance;
  } else {
    h = s.rowNorth - s.rowSouth;
    w = s.columnWest - s.columnEast;
  }
  double& rl = s.referenceLatitude;
  double& rn = s.referenceLongitude;
  if (pr == 1 && std::fabs(lat_ - (rl + h)) < std::fabs(lat_ - rl)) {
    rl = rl + h;
    pr = largest;
  } else if (pr == largest && std::fabs(lat_ - (rl - h)) < std::fabs(lat_ - rl)) {
    rl = rl - h;
    pr = 1;
  }
  if (pc == 1 && std::fabs(lon_ - (rn + w)) < std::fabs(lon_ - rn)) {
    rn = rn + w;
    pc = largest;
  } else if (pc == largest && std::fabs(lon_ - (rn - w)) < std::fabs(lon_ - rn)) {
    rn = rn - w;
    pc = 1;
  }
  const std::string point =
      lattice ? ReferencePointCode((pr + 1) / 2, (pc + 1) / 2) : ReferencePointCode(pr, pc);
  MoveToNotchCorner(s);
  return point;
}

// Offsets from the reference point and the completed code.
PassResult TownshipSearch::Finish(int row, int column, const std::string& point,
                                  const Scales& ref, double kappa) {
  const ClipState& s = clip_;
  const double northFeet = (lat_ - s.referenceLatitude) * ref.fLat;
  const double eastFeet = -(lon_ - s.referenceLongitude) * ref.fLon / kappa;
  north_ = northFeet / kFeetPerMetre;
  east_ = eastFeet / kFeetPerMetre;
  if (!std::isfinite(north_) || !std::isfinite(east_)) return PassResult::kFail;
  const int digitOut = digit_ != 0 ? digit_ : system_;
  // Put together in place, made a text once.
  char code[5 * (kMaxPutDigits + 2) + 8];
  char* p = code;
  *p++ = '1';
  *p++ = label_.letter;
  *p++ = MeridianChar(label_.number);
  p = PutZeroPadded(p, t_, 3);
  p = PutZeroPadded(p, range_, 2);
  p = PutZeroPadded(p, SectionNumber(row, column), 2);
  p = PutZeroPadded(p, LsdNumber(s.lsdRow, s.lsdColumn), 2);
  code_.reserve(static_cast<std::size_t>(p - code) + point.size() + 2);
  code_.assign(code, static_cast<std::size_t>(p - code));
  code_ += point;
  code_ += static_cast<char>('0' + digitOut);
  code_ += s.area;
  status_ = SuccessStatus(s, aType_, lat_, lon_);
  return PassResult::kDone;
}

}  // namespace

void GeographicToTownship(const std::string& options, const std::string& templateCode,
                          const std::string& latitude, const std::string& longitude,
                          std::string& resultCode, std::string& northOffset,
                          std::string& eastOffset, int& status) {
  township::SearchTrace trace;
  township::GeographicToTownshipTraced(options, templateCode, latitude, longitude, resultCode,
                                       northOffset, eastOffset, status, trace);
}

namespace {

// The template as the search reads it, upper-cased and padded to 16
// characters, without a text of its own: the result code is written from
// it only when the search fails.
struct SearchTemplate {
  std::string_view text;
  char Upper(std::size_t i) const { return i < text.size() ? UpperLetter(text[i]) : ' '; }
  // The result code of a failed search: the template as read, with the
  // rewrites the search made of its reference point and area.
  void WriteTo(std::string& code, std::string_view point, char area) const {
    code.resize(std::max<std::size_t>(text.size(), 16));
    for (std::size_t i = 0; i < code.size(); ++i) code[i] = Upper(i);
    if (area) code[15] = area;
    if (!point.empty()) code.replace(12, 2, point);
  }
};

// The search of a point (degrees, latitude north and longitude west
// positive) once the options and the template have passed their first
// checks.
void SearchFrom(const SearchTemplate& tpl, double lat, double lon, std::string& resultCode,
                double& north, double& east, int& status, township::SearchTrace& trace) {
  const char digitChar = tpl.Upper(14);
  if (tpl.Upper(0) != '1' || digitChar < '0' || digitChar > '5') {
    tpl.WriteTo(resultCode, {}, 0);
    status = kFailure;
    return;
  }
  char area = tpl.Upper(15);
  const char givenArea = area;
  if (area != 'R' && area != 'S' && area != 'L') area = 'L';
  const char rewrittenArea = area != givenArea ? area : 0;

  TownshipSearch search(lat, lon, digitChar - '0', area);
  const char raw[2] = {tpl.Upper(12), tpl.Upper(13)};
  const std::string_view rawPoint(raw, 2);
  std::string writtenBack;  // the lattice point as the code gives it back
  ReferencePoint nine;
  if (rawPoint == "  ") {
    search.SetReference("SE", "SE", 1, 1, true);
  } else if (FindReferencePoint(rawPoint, nine)) {
    const std::string point(rawPoint);
    search.SetReference(area == 'L' ? "SE" : point, point, nine.latticeRow, nine.latticeColumn,
                        false);
  } else if (area != 'L') {
    tpl.WriteTo(resultCode, {}, rewrittenArea);
    status = kFailure;
    return;
  } else {
    const LatticePoint point = ResolveLatticePoint(rawPoint);
    writtenBack = point.writtenBack;
    search.SetReference("SE", point.writtenBack, point.row, point.column, false);
  }

  const bool found = search.Run();
  trace.passes = search.Passes();
  trace.windowShifts = search.WindowShifts();
  if (!found) {
    tpl.WriteTo(resultCode, writtenBack, rewrittenArea);
    status = search.Status();
    return;
  }
  resultCode = search.TakeCode();
  north = search.North();
  east = search.East();
  status = search.Status();
}

// The first checks of both entries: false with the result set when the
// options, the template or the point are missing or the options wrong.
bool StartSearch(const std::string& options, const std::string& templateCode, bool point,
                 std::string& resultCode, double& north, double& east, int& status,
                 township::SearchTrace& trace, AngleSense& sense) {
  trace = township::SearchTrace{};
  status = 0;
  north = 0.0;
  east = 0.0;
  resultCode.clear();
  if (options.size() < 3 || templateCode.empty() || !point) {
    status = kFailure;
    return false;
  }
  if (!CheckSurveyOptions(options, sense)) {
    SearchTemplate{templateCode}.WriteTo(resultCode, {}, 0);
    status = kFailure;
    return false;
  }
  return true;
}

}  // namespace

void township::GeographicToTownshipMetres(const std::string& options,
                                          const std::string& templateCode,
                                          const std::string& latitude,
                                          const std::string& longitude, std::string& resultCode,
                                          double& north, double& east, int& status,
                                          SearchTrace& trace) {
  AngleSense sense;
  if (!StartSearch(options, templateCode, !latitude.empty() && !longitude.empty(), resultCode,
                   north, east, status, trace, sense))
    return;
  const double lat = ReadAngle(latitude, sense.latSign, sense.packedDms);
  const double lon = -ReadAngle(longitude, sense.lonSign, sense.packedDms);  // west positive
  SearchFrom(SearchTemplate{templateCode}, lat, lon, resultCode, north, east, status, trace);
}

void township::GeographicToTownshipMetres(const std::string& options,
                                          const std::string& templateCode, double latitude,
                                          double longitude, std::string& resultCode,
                                          double& north, double& east, int& status,
                                          SearchTrace& trace) {
  AngleSense sense;
  if (!StartSearch(options, templateCode, true, resultCode, north, east, status, trace, sense))
    return;
  if (sense.packedDms) {
    latitude = ReadAngle(WriteDegrees(latitude), 1.0, true);
    longitude = ReadAngle(WriteDegrees(longitude), 1.0, true);
  }
  SearchFrom(SearchTemplate{templateCode}, latitude * sense.latSign,
             -(longitude * sense.lonSign), resultCode, north, east, status, trace);
}

void township::GeographicToTownshipTraced(const std::string& options,
                                          const std::string& templateCode,
                                          const std::string& latitude,
                                          const std::string& longitude, std::string& resultCode,
                                          std::string& northOffset, std::string& eastOffset,
                                          int& status, SearchTrace& trace) {
  northOffset = kInitialDistanceText;
  eastOffset = kInitialDistanceText;
  double north = 0.0;
  double east = 0.0;
  GeographicToTownshipMetres(options, templateCode, latitude, longitude, resultCode, north, east,
                             status, trace);
  if (status < kFailure) {
    northOffset = WriteDistance(north);
    eastOffset = WriteDistance(east);
  }
}

}  // namespace ostrel
