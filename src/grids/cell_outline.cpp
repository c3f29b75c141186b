#include "grids/cell_outline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "geodesy/conventions.h"
#include "grids/special_township.h"
#include "grids/township_clipping.h"
#include "grids/township_layout.h"
#include "grids/township_march.h"
#include "grids/township_model.h"

namespace ostrel {

double RingSignedArea(std::span<const GeoVertex> ring) {
  double twice = 0.0;
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    const GeoVertex& a = ring[i];
    const GeoVertex& b = ring[(i + 1) % n];
    twice += a.longitude * b.latitude - b.longitude * a.latitude;
  }
  return twice / 2.0;
}

bool RingContains(std::span<const GeoVertex> ring, double latitude, double longitude) {
  bool inside = false;
  const std::size_t n = ring.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const GeoVertex& a = ring[i];
    const GeoVertex& b = ring[j];
    // On an edge counts as inside.
    const double cross = (b.longitude - a.longitude) * (latitude - a.latitude) -
                         (b.latitude - a.latitude) * (longitude - a.longitude);
    if (std::abs(cross) < 1e-15 && longitude >= std::min(a.longitude, b.longitude) &&
        longitude <= std::max(a.longitude, b.longitude) &&
        latitude >= std::min(a.latitude, b.latitude) && latitude <= std::max(a.latitude, b.latitude))
      return true;
    if ((a.latitude > latitude) != (b.latitude > latitude) &&
        longitude < (b.longitude - a.longitude) * (latitude - a.latitude) /
                            (b.latitude - a.latitude) +
                        a.longitude)
      inside = !inside;
  }
  return inside;
}

namespace {

using township::Side;

// ---------------------------------------------------------------------------
// Township fabric
// ---------------------------------------------------------------------------

// Lattice lines of a township. Columns, east to west: for section column c
// (0-based) the lines 5c + k, k = 0 its east edge, 1..3 the LSD lines, 4 the
// west edge of the section proper (the east side of its road allowance);
// line 30 the range's west edge. Rows, south to north: for section row r
// (0-based) 5r + k, k = 0 the south side of its road allowance, 1 the south
// edge of the section proper, 2..4 the LSD lines; line 30 the township's
// north boundary.
constexpr int kLines = 31;

// A latitude line of the lattice and the way the boundary corrections move
// it: the township's south or north boundary on a correction line takes the
// adjacent base line's correction; the lines of row 1 above a correction
// line stop at the corrected boundary plus the row's road allowance, those
// of row 6 below one at the corrected boundary.
struct Fabric {
  std::string label;     // the meridian label, the township, range and
  int township = 0;      // system digit it was laid out for
  int range = 0;
  char digit = '0';
  char letter = 'W';
  int system = 3;
  int kind = 0;
  township::RangeEdges edges;
  township::RangeFrame frame;
  township::AdjacentBaseLine adjacent;
  double own[5] = {0, 0, 0, 0, 0};
  double other[5] = {0, 0, 0, 0, 0};
  double ownScale = 0.0;       // F_lon on the township's base line
  double extent = 0.0;         // a section column's extent in feet
  double meridianLine = 0.0;   // the next meridian line, degrees west
  double meridianQ = 0.0;      // where the sections proper end against it
  double roadAllowance = 0.0;  // ra, degrees of longitude
  std::array<double, kLines> y{};     // latitude lines before corrections
  std::array<double, kLines> rowRoad{};  // RA of the row of each line
  double cornerLatitude = 0.0;
  double cornerLongitude = 0.0;
  double ra99 = 0.0;
  double rowRa99 = 0.0;
  bool roads = true;
  bool ownCorrectionLine = false;  // keep this township's own line

  // Longitude (degrees west, before the meridian cut) of column line i at
  // the uncorrected latitude phi: the first system measures its sections at
  // the latitude of the point, the others on the base line.
  double Lambda(int i, double phi) const {
    if (i == kLines - 1) return edges.west;
    const int c = i / 5;
    int k = i % 5;
    const double scale = system == 1 ? township::FLon(phi) : ownScale;
    const double w1 = extent / scale;
    if (!roads && k == 4) return c == 5 ? edges.west : edges.east + (c + 1) * w1 * edges.kappa;
    const double east = edges.east + c * w1 * edges.kappa;
    if (k == 0) return east;
    const double lsdWidth = township::LsdWidthFeet(system) * edges.kappa / scale;
    double lambda = east + k * lsdWidth;
    if (system == 1 && c == 5 && k == 4) lambda = edges.west - roadAllowance;
    return lambda;
  }

  // The meridian cut: the sections proper end at Q, their road allowances
  // at the line itself.
  double CutAtMeridian(int i, double lambda, bool& cut) const {
    if (letter == 'W') {
      const double limit = (i % 5 == 0 || i == kLines - 1) ? meridianLine : meridianQ;
      if (lambda > limit) {
        cut = true;
        return limit;
      }
    } else if (lambda < meridianLine) {
      cut = true;
      return meridianLine;
    }
    return lambda;
  }

  // The township's south boundary at longitude lon when it lies on a
  // correction line: the line as this township's base lays it out.
  double SouthLineAt(double lon) const {
    const township::Scales at = township::ScalesAt(y[0]);
    township::BoundaryCorrections bc = township::BoundaryCorrectionsAt(frame, lon, own, other);
    bc.other += township::Bow(edges, lon, at);
    return y[0] + bc.other;
  }

  // Vertex (i, j): degrees north and degrees west, with the flags of the cut.
  void Vertex(int i, int j, double& lat, double& lon, bool& meridianCut, bool& correctionCut) const {
    const double phi = y[j];
    lon = CutAtMeridian(i, Lambda(i, phi), meridianCut);
    const township::Scales at = township::ScalesAt(phi);
    township::BoundaryCorrections bc = township::BoundaryCorrectionsAt(frame, lon, own, other);
    const double bow = township::Bow(edges, lon, at);
    bc.own += bow;
    bc.other += bow;
    lat = phi + bc.own;
    const bool firstRow = j >= 1 && j <= 4;
    const bool lastRow = j >= 25;
    if (adjacent.side == township::AdjacentSide::kSouth && (j == 0 || firstRow)) {
      const double boundary = y[0] + bc.other;
      if (j == 0) {
        lat = SouthLineAt(lon);
      } else if (lat <= boundary + rowRoad[j]) {
        lat = boundary + rowRoad[j];
        correctionCut = true;
      }
    }
    if (adjacent.side == township::AdjacentSide::kNorth && (j == kLines - 1 || lastRow)) {
      const double boundary = y[kLines - 1] + bc.other;
      if (j == kLines - 1) {
        lat = boundary;
      } else if (lat >= boundary) {
        lat = boundary;
        correctionCut = true;
      }
    }
  }
};

// Lays out the fabric of one township. False when it names no place.
bool LayOutFabric(const std::string& labelText, int townshipNumber, int range, char digit,
                  Fabric& f, TownshipFabricInfo& info) {
  township::MeridianLabel label;
  if (labelText.size() != 2 || !township::ParseMeridianLabel(labelText, label)) return false;
  if (townshipNumber < 1 || townshipNumber > township::kMaxTownship) return false;
  if (range < 1 || range > township::kMaxRange) return false;
  if (digit < '0' || digit > '5') return false;
  // A probe code through the normaliser gives the system and the special kind.
  std::string code = "1" + labelText + WriteZeroPadded(townshipNumber, 3) +
                     WriteZeroPadded(range, 2) + "0101SE" + digit + "L";
  int system = digit - '0';
  int kind = 0;
  bool aType = false;
  std::string normalized;
  if (system == 4 && !(label.letter == 'W' && label.number > 4)) return false;
  if (system == 5 && label.number != 1) return false;
  if (system <= 3) {
    int status = 9000;
    NormalizeTownshipCode(code, normalized, status);
    if (status >= 9000) return false;
    aType = status >= 50;
    kind = aType ? status - 50 : status;
    system = normalized[14] - '0';
  }
  const township::MeridianPair meridians = township::MeridiansOf(label, digit - '0');
  if (kind > 0) {
    const int cornerTownship = std::stoi(normalized.substr(3, 3));
    const int cornerRange = std::stoi(normalized.substr(6, 2));
    if (!township::SpecialTownshipCornerPass(label, meridians, cornerTownship, cornerRange,
                                             normalized.substr(12, 2), f.cornerLatitude,
                                             f.cornerLongitude))
      return false;
    system = 3;
  }
  f.label = labelText;
  f.township = townshipNumber;
  f.range = range;
  f.digit = digit;
  f.letter = label.letter;
  f.system = system;
  f.kind = kind;
  f.roads = township::HasRoadAllowances(system);
  info.system = system;
  info.specialKind = kind;
  info.aType = aType;

  const std::string probe =
      township::CorrectionProbe(label, townshipNumber, range, "0101SE", system, 'L');
  township::LongitudeCorrectionFields line;
  if (!township::ReadLatitudeCorrectionFields(probe, f.own, f.other) ||
      !township::ReadLongitudeCorrectionFields(probe, line))
    return false;

  const township::TownshipMarch march(system);
  f.adjacent = township::AdjacentBaseLineAt(march, townshipNumber, township::AdjacentBaseRule::kLayout);
  const double ownBase = march.BaseLine(township::BaseLineOf(townshipNumber));
  f.ownScale = township::FLon(ownBase);
  f.extent = township::kSectionExtent[township::ColumnWidthIndex(system)];
  const double w6 = 6.0 * (f.extent / f.ownScale);
  f.edges = township::LayOutRange(label.letter, meridians.meridian, range, w6, line.lineR,
                                  line.lineR1);
  f.roadAllowance =
      f.roads ? (f.extent - township::kSectionProper) * f.edges.kappa / f.ownScale : 0.0;
  if (!meridians.hasNext) return false;
  f.meridianLine = meridians.next + line.nextMeridian;
  f.meridianQ = township::MeridianTestLine(label.letter, f.meridianLine, f.roadAllowance);
  if (label.letter != 'W') f.meridianQ = f.meridianLine;
  if (!township::ClipRangeAtMeridian(label.letter, f.meridianLine, f.roadAllowance, f.edges.east,
                                     f.edges.west))
    return false;
  f.frame = township::MakeRangeFrame(label.letter, range, townshipNumber, f.adjacent.side, f.edges,
                                     w6, 6.0 * f.extent / township::FLon(f.adjacent.latitude),
                                     f.meridianLine, f.roadAllowance);

  // The latitude lines, row by row as the conversions march them.
  double yRow = march.South(townshipNumber);
  for (int row = 1; row <= 6; ++row) {
    double fRow = 0.0;
    const double h = township::TownshipMarch::RowHeight(system, row, yRow, fRow);
    const int rowIndex = township::RowHeightIndexOfRow(system, row);
    const double ra =
        f.roads ? (township::kSectionExtent[rowIndex] - township::kSectionProper) / fRow : 0.0;
    const double lsdHeight = township::LsdHeightFeet(system) / fRow;
    const int base = 5 * (row - 1);
    f.y[base] = yRow;
    for (int k = 1; k <= 4; ++k) f.y[base + k] = f.roads ? yRow + ra + (k - 1) * lsdHeight
                                                         : (k == 1 ? yRow : yRow + (k - 1) * lsdHeight);
    for (int k = 0; k <= 4; ++k) f.rowRoad[base + k] = ra;
    if (row == 1) f.rowRa99 = township::kRoadAllowance99 / fRow;
    yRow = yRow + h;
  }
  f.y[kLines - 1] = yRow;
  f.ra99 = township::kRoadAllowance99 / f.ownScale;
  return true;
}

// Internal ring in degrees north and degrees WEST.
struct Point {
  double lat;
  double lon;
};
using Ring = std::vector<Point>;

// The vertices of a township's lattice, each worked out when first asked
// for (one cell needs a few dozen of the 961).
//
// A vertex on the township's north boundary, or on its boundary with the
// next range, belongs to the neighbouring township across that line: it is
// taken from the neighbour's lattice, so that both townships hold the very
// same vertex and their cells meet without slivers. Each such vertex is thus
// worked out once, by one township, whichever township asks. The boundary
// stays the township's own where the neighbour is laid out differently
// (another survey system, no neighbour) and at a vertex moved by a cut.
//
// A correction line is one line for the townships on both sides of it: the
// line as the townships north of it lay it out from their base (their south
// boundary, bow included). The townships south of the line end on it: each
// vertex of their north boundary is moved onto it at its own longitude. As
// the ranges north and south of the line are offset from each other, the
// line runs through the column lines of both sides; each side's edge along
// it carries the other side's vertices too, so that both sides hold one
// polyline, vertex for vertex.
class Lattice {
 public:
  explicit Lattice(const Fabric& f) : f_(f) {}
  const Point& at(int i, int j) const {
    Fill(i, j);
    return p_[j * kLines + i];
  }
  bool MeridianCut(int i, int j) const {
    Fill(i, j);
    return meridianCut_[j * kLines + i];
  }
  bool CorrectionCut(int i, int j) const {
    Fill(i, j);
    return correctionCut_[j * kLines + i];
  }

  // The row of lattice lines on a correction line: the north boundary of a
  // township south of one, the south boundary of a township north of one;
  // -1 for none.
  int LineRow() const {
    if (f_.kind != 0 || f_.ownCorrectionLine) return -1;
    if (f_.adjacent.side == township::AdjacentSide::kNorth) return kLines - 1;
    if (f_.adjacent.side == township::AdjacentSide::kSouth) return 0;
    return -1;
  }

  // The vertices of the townships across the correction line that lie
  // strictly between column lines i and i + 1 of the line's row, in order
  // from line i to line i + 1.
  const std::vector<Point>& Between(int i) const {
    if (!betweenDone_) {
      betweenDone_ = true;
      FillBetween();
    }
    return between_[i];
  }

 private:
  enum Side { kNorthSide = 0, kRangeSide = 1 };

  // The column line of the boundary with the next range: the west edge
  // west of a meridian, the east edge east of one.
  int RangeSideLine() const { return f_.letter == 'W' ? kLines - 1 : 0; }

  void Fill(int i, int j) const {
    const int k = j * kLines + i;
    if (done_[k]) return;
    bool meridianCut = false;
    bool correctionCut = false;
    f_.Vertex(i, j, p_[k].lat, p_[k].lon, meridianCut, correctionCut);
    meridianCut_[k] = meridianCut;
    correctionCut_[k] = correctionCut;
    done_[k] = true;
    // A vertex stopped at a correction line on the range line is the same
    // stop in both ranges, whether or not the other range stopped there.
    if (!meridianCut && (correctionCut || j != kLines - 1 || !Shared(kNorthSide, i, 0, p_[k])))
      if (i == RangeSideLine()) Shared(kRangeSide, kLines - 1 - i, j, p_[k], true);
    // South of a correction line: onto the line as laid out north of it.
    if (j == kLines - 1 && LineRow() == kLines - 1) LineAt(p_[k].lon, p_[k].lat);
  }

  // The townships across the correction line (the ranges beside this one
  // too, as the line offsets them), laid out like this one.
  const std::vector<std::unique_ptr<Lattice>>& Across() const {
    if (acrossTried_) return across_;
    acrossTried_ = true;
    const int row = LineRow();
    if (row < 0) return across_;
    const bool north = row == kLines - 1;
    const int townshipNumber = f_.township + (north ? 1 : -1);
    if (townshipNumber < 1 || townshipNumber > township::kMaxTownship) return across_;
    for (int range = f_.range - 1; range <= f_.range + 1; ++range) {
      if (range < 1 || range > township::kMaxRange) continue;
      auto fabric = std::make_unique<Fabric>();
      TownshipFabricInfo info;
      if (!LayOutFabric(f_.label, townshipNumber, range, f_.digit, *fabric, info)) continue;
      if (fabric->system != f_.system || fabric->letter != f_.letter || fabric->kind != 0)
        continue;
      const auto facing = north ? township::AdjacentSide::kSouth : township::AdjacentSide::kNorth;
      if (fabric->adjacent.side != facing) continue;
      acrossFabric_.push_back(std::move(fabric));
      across_.push_back(std::make_unique<Lattice>(*acrossFabric_.back()));
    }
    return across_;
  }

  // The correction line's latitude at longitude lon (degrees west) as the
  // township north of it that spans lon lays it out: one of its own
  // vertices where lon is one of its column lines. False (lat untouched)
  // when no township north of the line spans lon.
  bool LineAt(double lon, double& lat) const {
    for (const auto& n : Across()) {
      const double a = n->at(0, 0).lon;
      const double b = n->at(kLines - 1, 0).lon;
      if (lon < std::min(a, b) || lon > std::max(a, b)) continue;
      for (int i = 0; i < kLines; ++i) {
        if (n->at(i, 0).lon == lon) {
          lat = n->at(i, 0).lat;
          return true;
        }
      }
      lat = n->f_.SouthLineAt(lon);
      return true;
    }
    return false;
  }

  void FillBetween() const {
    const int row = LineRow();
    if (row < 0) return;
    const int otherRow = row == 0 ? kLines - 1 : 0;
    std::vector<Point> theirs;
    for (const auto& n : Across())
      for (int i = 0; i < kLines; ++i) theirs.push_back(n->at(i, otherRow));
    for (int i = 0; i + 1 < kLines; ++i) {
      const Point& a = at(i, row);
      const Point& b = at(i + 1, row);
      const double lo = std::min(a.lon, b.lon);
      const double hi = std::max(a.lon, b.lon);
      std::vector<Point>& mine = between_[i];
      for (const Point& q : theirs)
        if (q.lon > lo && q.lon < hi) mine.push_back(q);
      std::sort(mine.begin(), mine.end(), [&a](const Point& p, const Point& q) {
        return std::abs(p.lon - a.lon) < std::abs(q.lon - a.lon);
      });
      mine.erase(std::unique(mine.begin(), mine.end(),
                             [](const Point& p, const Point& q) {
                               return p.lat == q.lat && p.lon == q.lon;
                             }),
                 mine.end());
    }
  }

  // The neighbour's vertex (i, j) when it shares it; false to keep our own.
  bool Shared(Side side, int i, int j, Point& q, bool anyCorrectionCut = false) const {
    const Lattice* n = Neighbour(side);
    if (n == nullptr || n->MeridianCut(i, j) || (n->CorrectionCut(i, j) && !anyCorrectionCut))
      return false;
    q = n->at(i, j);
    return true;
  }

  const Lattice* Neighbour(Side side) const {
    if (tried_[side]) return lattice_[side].get();
    tried_[side] = true;
    // A correction line between two townships offsets their boundaries.
    if (side == kNorthSide && f_.adjacent.side == township::AdjacentSide::kNorth) return nullptr;
    const int townshipNumber = f_.township + (side == kNorthSide ? 1 : 0);
    const int range = f_.range + (side == kRangeSide ? 1 : 0);
    if (townshipNumber > township::kMaxTownship || range > township::kMaxRange) return nullptr;
    auto fabric = std::make_unique<Fabric>();
    TownshipFabricInfo info;
    if (!LayOutFabric(f_.label, townshipNumber, range, f_.digit, *fabric, info)) return nullptr;
    if (fabric->system != f_.system || fabric->letter != f_.letter) return nullptr;
    if (side == kNorthSide && fabric->adjacent.side == township::AdjacentSide::kSouth)
      return nullptr;
    if (side == kRangeSide && fabric->adjacent.side != f_.adjacent.side) return nullptr;
    fabric->ownCorrectionLine = f_.ownCorrectionLine;
    fabric_[side] = std::move(fabric);
    lattice_[side] = std::make_unique<Lattice>(*fabric_[side]);
    return lattice_[side].get();
  }

  const Fabric& f_;
  mutable std::array<Point, kLines * kLines> p_{};
  mutable std::array<bool, kLines * kLines> meridianCut_{};
  mutable std::array<bool, kLines * kLines> correctionCut_{};
  mutable std::array<bool, kLines * kLines> done_{};
  mutable bool tried_[2] = {false, false};
  mutable std::unique_ptr<Fabric> fabric_[2];
  mutable std::unique_ptr<Lattice> lattice_[2];
  mutable bool acrossTried_ = false;
  mutable std::vector<std::unique_ptr<Fabric>> acrossFabric_;
  mutable std::vector<std::unique_ptr<Lattice>> across_;
  mutable bool betweenDone_ = false;
  mutable std::array<std::vector<Point>, kLines - 1> between_;
};

// The ring of the lattice rectangle from column line iEast to iWest and row
// line jSouth to jNorth, counter-clockwise seen with east to the right.
void Append(Ring& ring, const Point& q) {
  if (!ring.empty() && ring.back().lat == q.lat && ring.back().lon == q.lon) return;
  ring.push_back(q);
}

void Close(Ring& ring) {
  while (ring.size() > 1 && ring.front().lat == ring.back().lat &&
         ring.front().lon == ring.back().lon)
    ring.pop_back();
}

// The vertices of row line j from column line iFrom to iTo, with those a
// correction line adds between them.
// Lines strictly between skipEast and skipWest (column lines cut onto the
// meridian inside a road allowance that reaches up to it) are passed over.
void Run(Ring& ring, const Lattice& l, int iFrom, int iTo, int j, int skipEast = 0,
         int skipWest = 0) {
  const bool line = j == l.LineRow();
  const int step = iFrom <= iTo ? 1 : -1;
  for (int i = iFrom;; i += step) {
    const bool skipped = i > skipEast && i < skipWest;
    if (!skipped) Append(ring, l.at(i, j));
    if (i == iTo) break;
    if (!line || skipped || (i + step > skipEast && i + step < skipWest)) continue;
    const std::vector<Point>& between = l.Between(std::min(i, i + step));
    if (step > 0) {
      for (const Point& q : between) Append(ring, q);
    } else {
      for (auto q = between.rbegin(); q != between.rend(); ++q) Append(ring, *q);
    }
  }
}

Ring RectangleRing(const Lattice& l, int iEast, int iWest, int jSouth, int jNorth,
                   int skipEast = 0) {
  Ring ring;
  const int skipWest = skipEast > 0 ? iWest : 0;
  // South edge from the west corner eastward, up the east edge, west along
  // the north edge, down the west edge.
  Run(ring, l, iWest, iEast, jSouth, skipEast, skipWest);
  for (int j = jSouth + 1; j <= jNorth; ++j) Append(ring, l.at(iEast, j));
  Run(ring, l, iEast, iWest, jNorth, skipEast, skipWest);
  for (int j = jNorth - 1; j > jSouth; --j) Append(ring, l.at(iWest, j));
  Close(ring);
  return ring;
}

// Twice the signed area with east to the right (longitudes west negated).
double SignedArea(const Ring& ring) {
  double twice = 0.0;
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point& a = ring[i];
    const Point& b = ring[(i + 1) % n];
    twice += (-a.lon) * b.lat - (-b.lon) * a.lat;
  }
  return twice / 2.0;
}

// The column line a section's road allowance reaches west to: its own
// west line; or, when the sections of the next column lie wholly past the
// next meridian and their east line stops short of it, that column's west
// line on the meridian line, so that the strip up to the meridian is the
// road allowance of the last section before it.
int RoadWestLine(const Lattice& l, int c, int r) {
  const int iWest = 5 * c + 5;
  if (c >= 5) return iWest;
  const int jSouth = 5 * r;
  const int jNorth = 5 * r + 5;
  if (l.MeridianCut(iWest, jSouth) || l.MeridianCut(iWest, jNorth)) return iWest;
  if (!l.MeridianCut(iWest + 5, jSouth) || !l.MeridianCut(iWest + 5, jNorth)) return iWest;
  // The next column's section proper has no area left.
  if (SignedArea(RectangleRing(l, iWest, iWest + 4, jSouth + 1, jNorth)) > 1e-14) return iWest;
  return iWest + 5;
}

// The road allowance of a section: the strip along the south side of its
// row (to the west side of its own allowance) and the strip along the west
// side of the section proper.
Ring RoadRing(const Lattice& l, int c, int r, int iWest) {
  const int iEast = 5 * c;
  const int iProper = 5 * c + 4;
  const int jSouth = 5 * r;
  const int jProper = 5 * r + 1;
  const int jNorth = 5 * r + 5;
  // A road allowance reaching past its own west line up to the meridian.
  const int skipEast = iWest > 5 * c + 5 ? 5 * c + 5 : 0;
  const int skipWest = skipEast > 0 ? iWest : 0;
  Ring ring;
  Run(ring, l, iWest, iEast, jSouth, skipEast, skipWest);
  Run(ring, l, iEast, iProper, jProper);
  for (int j = jProper + 1; j <= jNorth; ++j) Append(ring, l.at(iProper, j));
  Run(ring, l, iProper, iWest, jNorth, skipEast, skipWest);
  for (int j = jNorth - 1; j > jSouth; --j) Append(ring, l.at(iWest, j));
  Close(ring);
  return ring;
}

// A half-plane of the special townships: the part kept lies on the inner
// side of the line.
struct HalfPlane {
  Side side;   // the side of the cut-away part
  double line;
  // Distance inside (positive) the kept part.
  double Inside(const Point& q) const {
    switch (side) {
      case Side::kSouth: return q.lat - line;
      case Side::kNorth: return line - q.lat;
      case Side::kEast: return q.lon - line;
      case Side::kWest: return line - q.lon;
    }
    return 0.0;
  }
};

Point Cross(const Point& a, const Point& b, double da, double db) {
  const double t = da / (da - db);
  return {a.lat + (b.lat - a.lat) * t, a.lon + (b.lon - a.lon) * t};
}

Ring ClipHalfPlane(const Ring& ring, const HalfPlane& h) {
  Ring out;
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point& a = ring[i];
    const Point& b = ring[(i + 1) % n];
    const double da = h.Inside(a);
    const double db = h.Inside(b);
    if (da >= 0) Append(out, a);
    if ((da >= 0) != (db >= 0) && da != 0 && db != 0) Append(out, Cross(a, b, da, db));
  }
  Close(out);
  return out;
}

// A ring less the quadrant beyond both lines (a notch): the run of vertices
// inside the quadrant is replaced by where the ring enters it, the notch's
// corner when it leaves across the other line, and where it leaves.
Ring ClipNotch(const Ring& ring, const HalfPlane& a, const HalfPlane& b, const Point& corner) {
  const std::size_t n = ring.size();
  auto excluded = [&](const Point& q) { return a.Inside(q) < 0 && b.Inside(q) < 0; };
  // The parameter where segment p->q crosses into (or out of) the quadrant's
  // boundary and which line it crosses.
  auto crossing = [&](const Point& p, const Point& q, bool entering, int& which) {
    double ta = entering ? 0.0 : 1.0;
    double tb = entering ? 0.0 : 1.0;
    const double pa = a.Inside(p), qa = a.Inside(q), pb = b.Inside(p), qb = b.Inside(q);
    if ((pa < 0) != (qa < 0)) ta = pa / (pa - qa);
    if ((pb < 0) != (qb < 0)) tb = pb / (pb - qb);
    double t;
    if (entering) {
      which = ta >= tb ? 0 : 1;
      t = std::max(ta, tb);
    } else {
      which = ta <= tb ? 0 : 1;
      t = std::min(ta, tb);
    }
    return Point{p.lat + (q.lat - p.lat) * t, p.lon + (q.lon - p.lon) * t};
  };
  Ring out;
  int entryLine = -1;
  bool any = false;
  for (std::size_t i = 0; i < n; ++i)
    if (!excluded(ring[i])) any = true;
  if (!any) return out;
  // Start at a vertex outside the quadrant.
  std::size_t start = 0;
  while (excluded(ring[start])) ++start;
  for (std::size_t s = 0; s < n; ++s) {
    const Point& p = ring[(start + s) % n];
    const Point& q = ring[(start + s + 1) % n];
    const bool pIn = excluded(p);
    const bool qIn = excluded(q);
    if (!pIn) Append(out, p);
    if (!pIn && qIn) {
      Append(out, crossing(p, q, true, entryLine));
    } else if (pIn && !qIn) {
      int exitLine = 0;
      const Point exit = crossing(p, q, false, exitLine);
      if (entryLine >= 0 && exitLine != entryLine) Append(out, corner);
      Append(out, exit);
      entryLine = -1;
    }
  }
  Close(out);
  return out;
}

// The lines of a special township of this kind, with the notch corner.
struct SpecialLines {
  HalfPlane lat;
  HalfPlane lon;
  bool hasLat = false;
  bool hasLon = false;
  bool notch = false;
};

// A cut line on the south or west side carries a road allowance of 99 feet:
// the sections proper end that far inside the line (atLine false), their
// road allowances at the line itself (atLine true).
SpecialLines LinesOfKind(const Fabric& f, bool atLine = false) {
  SpecialLines s;
  const double south = f.cornerLatitude + (atLine ? 0.0 : f.rowRa99);
  const double north = f.cornerLatitude;
  const double west = f.cornerLongitude - (atLine ? 0.0 : f.ra99);
  const double east = f.cornerLongitude;
  auto latLine = [&](Side side) {
    s.hasLat = true;
    s.lat = {side, side == Side::kSouth ? south : north};
  };
  auto lonLine = [&](Side side) {
    s.hasLon = true;
    s.lon = {side, side == Side::kWest ? west : east};
  };
  switch (f.kind) {
    case 1: latLine(Side::kSouth); break;
    case 2: latLine(Side::kNorth); break;
    case 3: lonLine(Side::kWest); break;
    case 4: lonLine(Side::kEast); break;
    case 5: case 12: latLine(Side::kNorth); lonLine(Side::kEast); break;
    case 6: case 11: latLine(Side::kNorth); lonLine(Side::kWest); break;
    case 7: case 10: latLine(Side::kSouth); lonLine(Side::kEast); break;
    case 8: case 9: latLine(Side::kSouth); lonLine(Side::kWest); break;
    default: break;
  }
  s.notch = f.kind >= 5 && f.kind <= 8;
  return s;
}

Ring ClipSpecial(const Ring& ring, const SpecialLines& s, bool& cut) {
  Ring out = ring;
  if (s.notch) {
    out = ClipNotch(ring, s.lat, s.lon, Point{s.lat.line, s.lon.line});
  } else {
    if (s.hasLat) out = ClipHalfPlane(out, s.lat);
    if (s.hasLon && out.size() >= 3) out = ClipHalfPlane(out, s.lon);
  }
  cut = out.size() != ring.size();
  if (!cut)
    for (std::size_t i = 0; i < out.size(); ++i)
      if (out[i].lat != ring[i].lat || out[i].lon != ring[i].lon) cut = true;
  return out;
}

// Drops the vertices where a ring doubles back on itself along one line
// (a spike of no area: the two edges within a hundredth of a degree of
// each other, the bow of a boundary over a few metres) and repeated
// vertices.
void DropSpikes(Ring& out) {
  for (bool removed = true; removed && out.size() >= 3;) {
    removed = false;
    for (std::size_t k = 0; k < out.size() && out.size() >= 3; ++k) {
      const Point& a = out[(k + out.size() - 1) % out.size()];
      const Point& b = out[k];
      const Point& c = out[(k + 1) % out.size()];
      const double ux = b.lon - a.lon, uy = b.lat - a.lat;
      const double vx = c.lon - b.lon, vy = c.lat - b.lat;
      const double cross = ux * vy - uy * vx;
      const double scale = std::hypot(ux, uy) * std::hypot(vx, vy);
      if ((ux == 0.0 && uy == 0.0) ||
          (std::abs(cross) <= 1e-4 * scale && ux * vx + uy * vy < 0.0)) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(k));
        removed = true;
        break;
      }
    }
  }
}

// A ring less a ring inside it that shares one run of its boundary with it
// (a section proper inside the section with its road allowances): the outer
// ring's own run forward, then the inner ring's own run backward. False when
// the two share no such run.
bool RingLess(const Ring& outer, const Ring& inner, Ring& out) {
  auto indexIn = [&inner](const Point& p) {
    for (std::size_t k = 0; k < inner.size(); ++k)
      if (inner[k].lat == p.lat && inner[k].lon == p.lon) return static_cast<int>(k);
    return -1;
  };
  const std::size_t n = outer.size();
  std::size_t start = n;
  for (std::size_t k = 0; k < n && start == n; ++k)
    if (indexIn(outer[k]) >= 0 && indexIn(outer[(k + 1) % n]) < 0) start = k;
  if (start == n || inner.size() < 3) return false;
  out.clear();
  Append(out, outer[start]);
  std::size_t k = (start + 1) % n;
  while (indexIn(outer[k]) < 0) {
    Append(out, outer[k]);
    k = (k + 1) % n;
  }
  const int m = static_cast<int>(inner.size());
  const int last = indexIn(outer[start]);
  for (int j = indexIn(outer[k]);; j = (j - 1 + m) % m) {
    Append(out, inner[j]);
    if (j == last) break;
  }
  Close(out);
  // Where the inner ring's own run starts or ends part way along an edge of
  // the outer one, the two runs double back over each other: drop the spike.
  DropSpikes(out);
  return out.size() >= 3;
}

// True when two edges of a ring that do not follow each other run along
// the same line over a stretch: the ring touches itself there.
bool RunsOverItself(const Ring& ring) {
  const std::size_t n = ring.size();
  for (std::size_t a = 0; a < n; ++a) {
    const Point& p = ring[a];
    const Point& q = ring[(a + 1) % n];
    const double ux = q.lon - p.lon, uy = q.lat - p.lat;
    const double length2 = ux * ux + uy * uy;
    if (length2 == 0.0) continue;
    for (std::size_t b = a + 2; b < n; ++b) {
      if ((b + 1) % n == a) continue;
      const Point& r = ring[b];
      const Point& t = ring[(b + 1) % n];
      auto off = [&](const Point& x) {
        return std::abs(ux * (x.lat - p.lat) - uy * (x.lon - p.lon)) / std::sqrt(length2);
      };
      if (off(r) > 1e-10 || off(t) > 1e-10) continue;
      // Both on the line: the stretches overlap when their projections do.
      double s0 = (ux * (r.lon - p.lon) + uy * (r.lat - p.lat)) / length2;
      double s1 = (ux * (t.lon - p.lon) + uy * (t.lat - p.lat)) / length2;
      if (s0 > s1) std::swap(s0, s1);
      if (std::min(s1, 1.0) - std::max(s0, 0.0) > 1e-9) return true;
    }
  }
  return false;
}

// A cell kept when it has area left; its ring in degrees east. Cells that
// take in a road allowance end at a special township's cut line itself.
bool Finish(const Ring& ring, const Fabric& f, TownshipCell& cell, bool atLine = false) {
  Ring r = ring;
  if (f.kind > 0) {
    bool cut = false;
    r = ClipSpecial(ring, LinesOfKind(f, atLine), cut);
    if (cut) cell.specialKind = f.kind;
  }
  if (r.size() < 3) return false;
  // A cell squeezed to nothing (wholly past a cut) has no area left; a
  // millionth of a square second is far below any real cell.
  if (SignedArea(r) <= 1e-14) return false;
  cell.ring.clear();
  cell.ring.reserve(r.size());
  for (const Point& q : r) cell.ring.push_back(GeoVertex{q.lat, -q.lon});
  return true;
}

// Whether a cut moved a vertex of the rectangle's corners.
bool AnyCut(const Lattice& l, bool meridian, int iEast, int iWest, int jSouth, int jNorth) {
  for (int j : {jSouth, jNorth})
    for (int i : {iEast, iWest})
      if (meridian ? l.MeridianCut(i, j) : l.CorrectionCut(i, j)) return true;
  return false;
}

struct QuarterName {
  const char* name;
  int lsdColumn;  // 0-based first LSD column from the east
  int lsdRow;     // 0-based first LSD row from the south
};
constexpr QuarterName kQuarters[4] = {{"SE", 0, 0}, {"SW", 2, 0}, {"NW", 2, 2}, {"NE", 0, 2}};

// The halves of a section: LSD columns and rows from the east and south.
struct HalfName {
  const char* name;
  int lsdColumn, lsdColumns;
  int lsdRow, lsdRows;
};
constexpr HalfName kHalves[4] = {
    {"N", 0, 4, 2, 2}, {"S", 0, 4, 0, 2}, {"E", 0, 2, 0, 4}, {"W", 2, 2, 0, 4}};

// Which cells to give: all (0 and empty) or one section, LSD or quarter.
struct CellFilter {
  int section = 0;
  int lsd = 0;
  std::string quarter;
};

// The cells of a laid-out township at the area, those the filter lets pass.
void CellsOfFabric(const Fabric& f, TownshipArea area, const CellFilter& only,
                   std::vector<TownshipCell>& cells) {
  const Lattice l(f);
  auto add = [&](TownshipCell cell, const Ring& ring, int iEast, int iWest, int jSouth,
                 int jNorth, bool atLine = false) {
    cell.meridianCut = AnyCut(l, true, iEast, iWest, jSouth, jNorth);
    cell.correctionCut = AnyCut(l, false, iEast, iWest, jSouth, jNorth);
    if (Finish(ring, f, cell, atLine)) cells.push_back(std::move(cell));
  };
  // Around a notch, the strip of 99 feet along the cut line between the
  // notch and a section whose road allowance ends where the section does:
  // a second piece of the section's road allowance.
  auto addNotchStrip = [&](const TownshipCell& cell, int c, int r) {
    if (!LinesOfKind(f).notch) return;
    const SpecialLines in = LinesOfKind(f);
    const SpecialLines at = LinesOfKind(f, true);
    auto beyond = [](const HalfPlane& h) {
      HalfPlane b = h;
      switch (h.side) {
        case Side::kSouth: b.side = Side::kNorth; break;
        case Side::kNorth: b.side = Side::kSouth; break;
        case Side::kEast: b.side = Side::kWest; break;
        case Side::kWest: b.side = Side::kEast; break;
      }
      return b;
    };
    // The notch widened by the allowance, less the notch itself: the band
    // along the latitude line, and the band along the longitude line below
    // it (empty where that line carries no allowance).
    Ring widened = RectangleRing(l, 5 * c, 5 * c + 5, 5 * r, 5 * r + 5);
    widened = ClipHalfPlane(widened, beyond(in.lat));
    if (widened.size() >= 3) widened = ClipHalfPlane(widened, beyond(in.lon));
    if (widened.size() < 3) return;
    Ring alongLon = ClipHalfPlane(widened, beyond(at.lat));
    if (alongLon.size() >= 3) alongLon = ClipHalfPlane(alongLon, at.lon);
    for (const Ring& strip : {ClipHalfPlane(widened, at.lat), alongLon}) {
      if (strip.size() < 3 || SignedArea(strip) <= 1e-14) continue;
      TownshipCell piece = cell;
      piece.specialKind = f.kind;
      piece.piece = 2;
      piece.ring.clear();
      for (const Point& q : strip) piece.ring.push_back(GeoVertex{q.lat, -q.lon});
      cells.push_back(std::move(piece));
    }
  };
  // The road allowance of a section of a special township: the section
  // with its road allowances cut at the line, less the section proper
  // (which ends 99 feet inside a south or west line), so that the road
  // allowance along the cut line is the gap between.
  auto addSpecialRoad = [&](TownshipCell cell, int c, int r) {
    cell.meridianCut = AnyCut(l, true, 5 * c, 5 * c + 5, 5 * r, 5 * r + 5);
    cell.correctionCut = AnyCut(l, false, 5 * c, 5 * c + 5, 5 * r, 5 * r + 5);
    bool outerCut = false;
    bool innerCut = false;
    const Ring outer = ClipSpecial(RectangleRing(l, 5 * c, 5 * c + 5, 5 * r, 5 * r + 5),
                                   LinesOfKind(f, true), outerCut);
    const Ring inner = ClipSpecial(RectangleRing(l, 5 * c, 5 * c + 4, 5 * r + 1, 5 * r + 5),
                                   LinesOfKind(f), innerCut);
    if (outer.size() < 3 || SignedArea(outer) <= 1e-14) return;
    Ring road;
    bool shaped = false;
    bool apart = false;
    if (inner.size() < 3 || SignedArea(inner) <= 1e-14) {
      road = outer;
      shaped = true;
    } else {
      // Around a notch the strip along the cut line can lie apart from the
      // section's own road allowance, which one ring cannot hold: the road
      // allowance then ends where the section does.
      bool cut = false;
      const Ring atSection =
          ClipSpecial(RectangleRing(l, 5 * c, 5 * c + 5, 5 * r, 5 * r + 5), LinesOfKind(f), cut);
      for (const Ring* o : {&outer, &atSection}) {
        Ring less;
        if (o->size() < 3 || !RingLess(*o, inner, less) || RunsOverItself(less)) continue;
        const double expected = SignedArea(*o) - SignedArea(inner);
        if (std::abs(SignedArea(less) - expected) > 1e-6 * SignedArea(*o)) continue;
        road = std::move(less);
        shaped = true;
        apart = o == &atSection;
        break;
      }
    }
    if (!shaped) {
      // Not the simple shape of a strip along the section: the road
      // allowance as the lattice has it, cut where the section ends.
      add(cell, RoadRing(l, c, r, 5 * c + 5), 5 * c, 5 * c + 5, 5 * r, 5 * r + 5);
      addNotchStrip(cell, c, r);
      return;
    }
    if (road.size() < 3 || SignedArea(road) <= 1e-14) return;
    if (outerCut || innerCut) cell.specialKind = f.kind;
    cell.ring.clear();
    for (const Point& q : road) cell.ring.push_back(GeoVertex{q.lat, -q.lon});
    cells.push_back(cell);
    if (apart) addNotchStrip(cell, c, r);
  };

  if (area == TownshipArea::kTownship) {
    TownshipCell cell;
    // Column lines cut onto the meridian double back along the boundary
    // (the meridian line, the end of the sections proper, the line again):
    // those spikes of no area are no part of the outline.
    Ring ring = RectangleRing(l, 0, kLines - 1, 0, kLines - 1);
    DropSpikes(ring);
    add(cell, ring, 0, kLines - 1, 0, kLines - 1, true);
    return;
  }
  for (int section = 1; section <= 36; ++section) {
    if (only.section != 0 && section != only.section) continue;
    const int c = township::SectionColumn(section) - 1;
    const int r = township::SectionRow(section) - 1;
    TownshipCell cell;
    cell.section = section;
    switch (area) {
      case TownshipArea::kSection:
        add(cell, RectangleRing(l, 5 * c, 5 * c + 4, 5 * r + 1, 5 * r + 5), 5 * c, 5 * c + 4,
            5 * r + 1, 5 * r + 5);
        break;
      case TownshipArea::kSectionWithRoad: {
        const int iWest = f.kind > 0 ? 5 * c + 5 : RoadWestLine(l, c, r);
        add(cell,
            RectangleRing(l, 5 * c, iWest, 5 * r, 5 * r + 5, iWest > 5 * c + 5 ? 5 * c + 5 : 0),
            5 * c, iWest, 5 * r, 5 * r + 5, true);
        break;
      }
      case TownshipArea::kRoad:
        if (!f.roads) break;
        cell.road = true;
        // A section wholly past the next meridian leaves no road allowance:
        // the strip up to the meridian line is the road allowance of the
        // last section before it.
        if (SignedArea(RectangleRing(l, 5 * c, 5 * c + 4, 5 * r + 1, 5 * r + 5)) <= 1e-14) break;
        if (f.kind > 0) {
          addSpecialRoad(cell, c, r);
          break;
        }
        // A row with no road allowance along its south side keeps only the
        // strip along the west side of the section.
        add(cell,
            f.rowRoad[5 * r] > 0.0 ? RoadRing(l, c, r, RoadWestLine(l, c, r))
                                   : RectangleRing(l, 5 * c + 4, RoadWestLine(l, c, r), 5 * r,
                                                   5 * r + 5,
                                                   RoadWestLine(l, c, r) > 5 * c + 5
                                                       ? 5 * c + 5
                                                       : 0),
            5 * c, 5 * c + 5, 5 * r, 5 * r + 5);
        break;
      case TownshipArea::kQuarter:
        for (const QuarterName& q : kQuarters) {
          if (!only.quarter.empty() && only.quarter != q.name) continue;
          TownshipCell qc = cell;
          qc.quarter = q.name;
          const int iEast = 5 * c + q.lsdColumn;
          const int jSouth = 5 * r + 1 + q.lsdRow;
          add(qc, RectangleRing(l, iEast, iEast + 2, jSouth, jSouth + 2), iEast, iEast + 2, jSouth,
              jSouth + 2);
        }
        break;
      case TownshipArea::kHalf:
        for (const HalfName& h : kHalves) {
          if (!only.quarter.empty() && only.quarter != h.name) continue;
          TownshipCell hc = cell;
          hc.quarter = h.name;
          const int iEast = 5 * c + h.lsdColumn;
          const int iWest = iEast + h.lsdColumns;
          const int jSouth = 5 * r + 1 + h.lsdRow;
          const int jNorth = jSouth + h.lsdRows;
          add(hc, RectangleRing(l, iEast, iWest, jSouth, jNorth), iEast, iWest, jSouth, jNorth);
        }
        break;
      case TownshipArea::kLsd:
        for (int lsd = 1; lsd <= 16; ++lsd) {
          if (only.lsd != 0 && lsd != only.lsd) continue;
          TownshipCell lc = cell;
          lc.lsd = lsd;
          const int iEast = 5 * c + township::LsdColumn(lsd) - 1;
          const int jSouth = 5 * r + township::LsdRow(lsd);
          add(lc, RectangleRing(l, iEast, iEast + 1, jSouth, jSouth + 1), iEast, iEast + 1, jSouth,
              jSouth + 1);
        }
        break;
      case TownshipArea::kTownship:
        break;
    }
  }
}

}  // namespace

bool TownshipCells(const std::string& label, int townshipNumber, int range, TownshipArea area,
                   std::vector<TownshipCell>& cells, TownshipFabricInfo* info, char systemDigit) {
  cells.clear();
  Fabric f;
  TownshipFabricInfo own;
  if (!LayOutFabric(label, townshipNumber, range, systemDigit, f, own)) return false;
  if (info != nullptr) *info = own;
  CellsOfFabric(f, area, CellFilter{}, cells);
  return true;
}

bool TownshipCellOutline(const std::string& label, int townshipNumber, int range, int section,
                         int lsd, const std::string& quarter, bool road, TownshipCell& cell,
                         char systemDigit, CorrectionLine line) {
  TownshipArea area = TownshipArea::kSection;
  if (section == 0) area = TownshipArea::kTownship;
  else if (road) area = TownshipArea::kRoad;
  else if (lsd > 0) area = TownshipArea::kLsd;
  else if (!quarter.empty()) area = TownshipArea::kQuarter;
  return TownshipCellOutline(label, townshipNumber, range, area, section, lsd, quarter, cell,
                             systemDigit, line);
}

bool TownshipCellOutline(const std::string& label, int townshipNumber, int range,
                         TownshipArea area, int section, int lsd, const std::string& quarter,
                         TownshipCell& cell, char systemDigit, CorrectionLine line) {
  if (area == TownshipArea::kTownship) {
    section = 0;
  } else if (section < 1 || section > 36) {
    return false;
  }
  if (area != TownshipArea::kLsd) lsd = 0;
  else if (lsd < 1 || lsd > 16) return false;
  const std::string noQuarter;
  const bool quartered = area == TownshipArea::kQuarter || area == TownshipArea::kHalf;
  const std::string& q = quartered ? quarter : noQuarter;
  if (area == TownshipArea::kQuarter && q != "NE" && q != "NW" && q != "SE" && q != "SW")
    return false;
  if (area == TownshipArea::kHalf && q != "N" && q != "S" && q != "E" && q != "W") return false;
  Fabric f;
  TownshipFabricInfo info;
  if (!LayOutFabric(label, townshipNumber, range, systemDigit, f, info)) return false;
  f.ownCorrectionLine = line == CorrectionLine::kOwn;
  std::vector<TownshipCell> cells;
  CellsOfFabric(f, area, CellFilter{section, lsd, q}, cells);
  // (A road allowance's second piece, along a notch, is not the cell.)
  if (cells.empty() || cells[0].piece != 1) return false;
  cell = std::move(cells[0]);
  return true;
}

// ---------------------------------------------------------------------------
// BC/NTS grid: positions in whole hundredths of a second of arc from the
// primary quadrangle's south-east corner, so that neighbours meet exactly.
// ---------------------------------------------------------------------------

namespace {

constexpr std::int64_t kHundredthsPerDegree = 360000;

GeoRing RectangleDegrees(double south, double north, double east, double west) {
  // East and west in degrees west positive; ring counter-clockwise.
  return {{south, -west}, {south, -east}, {north, -east}, {north, -west}};
}

bool PrimaryCorner(int primary, int& south, int& east, int& k) {
  if (primary >= 0 && primary < 120) {
    south = 40 + 4 * (primary % 10);
    east = 48 + 8 * (primary / 10);
  } else if (primary == 120 || primary == 340 || primary == 560 || primary == 780 ||
             primary == 910) {
    south = 80;
    east = 48 + 8 * (primary / 100);
  } else {
    return false;
  }
  k = south < 68 ? 1 : (south < 80 ? 2 : 4);
  return true;
}

int AlternatingColumn(int index, int columns) {
  const int row = index / columns;
  const int column = index % columns;
  return row % 2 == 1 ? columns - 1 - column : column;
}

}  // namespace

bool NtsCellOutline(NtsCell& cell, NtsArea area) {
  int southDeg = 0;
  int eastDeg = 0;
  int k = 1;
  if (!PrimaryCorner(cell.primary, southDeg, eastDeg, k)) return false;
  const int letteredColumns = southDeg >= 68 ? 2 : 4;
  const int letteredCount = letteredColumns * 4;
  const int li = cell.lettered - 'A';
  if (li < 0 || li >= letteredCount) return false;
  std::int64_t lat = (li / letteredColumns) * kHundredthsPerDegree;
  std::int64_t lon = AlternatingColumn(li, letteredColumns) * 2 * k * kHundredthsPerDegree;
  std::int64_t height = kHundredthsPerDegree;
  std::int64_t width = 2 * k * kHundredthsPerDegree;
  if (area != NtsArea::kSheet250k) {
    if (cell.sixteenth < 1 || cell.sixteenth > 16) return false;
    const int si = cell.sixteenth - 1;
    height = 15 * 6000;
    width = 30 * 6000 * k;
    lat += (si / 4) * height;
    lon += AlternatingColumn(si, 4) * width;
    if (area != NtsArea::kSheet50k) {
      const int bi = cell.block - 'A';
      if (bi < 0 || bi >= 12) return false;
      height = 5 * 6000;
      width = 450 * 100 * k;  // 7.5 minutes
      lat += (bi / 4) * height;
      lon += AlternatingColumn(bi, 4) * width;
      if (area != NtsArea::kBlock) {
        if (cell.unit < 1 || cell.unit > 100) return false;
        const int ui = cell.unit - 1;
        height = 3000;
        width = 4500 * k;
        lat += (ui / 10) * height;
        lon += (ui % 10) * width;
        if (area == NtsArea::kQuarterUnit) {
          const int qi = cell.quarter - 'A';
          if (qi < 0 || qi >= 4) return false;
          height = 1500;
          width = 2250 * k;
          // A south-east, B south-west, C north-west, D north-east.
          if (qi >= 2) lat += height;
          if (qi == 1 || qi == 2) lon += width;
        }
      }
    }
  }
  auto degrees = [](int whole, std::int64_t hundredths) {
    return whole + static_cast<double>(hundredths) / static_cast<double>(kHundredthsPerDegree);
  };
  cell.ring = RectangleDegrees(degrees(southDeg, lat), degrees(southDeg, lat + height),
                               degrees(eastDeg, lon), degrees(eastDeg, lon + width));
  return true;
}

bool NtsCellsWithin(const NtsCell& parent, NtsArea parentArea, NtsArea area,
                    std::vector<NtsCell>& cells) {
  cells.clear();
  if (static_cast<int>(area) >= static_cast<int>(parentArea)) return false;
  NtsCell probe = parent;
  if (!NtsCellOutline(probe, parentArea)) return false;
  // Walk the levels below the parent down to the area.
  std::vector<NtsCell> level{parent};
  for (int a = static_cast<int>(parentArea) - 1; a >= static_cast<int>(area); --a) {
    std::vector<NtsCell> next;
    const NtsArea child = static_cast<NtsArea>(a);
    for (const NtsCell& p : level) {
      int count = 0;
      switch (child) {
        case NtsArea::kSheet50k: count = 16; break;
        case NtsArea::kBlock: count = 12; break;
        case NtsArea::kUnit: count = 100; break;
        case NtsArea::kQuarterUnit: count = 4; break;
        case NtsArea::kSheet250k: count = 0; break;
      }
      for (int n = 1; n <= count; ++n) {
        NtsCell c = p;
        if (child == NtsArea::kSheet50k) c.sixteenth = n;
        if (child == NtsArea::kBlock) c.block = static_cast<char>('A' + n - 1);
        if (child == NtsArea::kUnit) c.unit = n;
        if (child == NtsArea::kQuarterUnit) c.quarter = static_cast<char>('A' + n - 1);
        next.push_back(c);
      }
    }
    level = std::move(next);
  }
  for (NtsCell& c : level)
    if (NtsCellOutline(c, area)) cells.push_back(std::move(c));
  return true;
}

// ---------------------------------------------------------------------------
// Frontier grid: positions in ten-thousandths of a second of arc.
// ---------------------------------------------------------------------------

namespace {

constexpr std::int64_t kTenThousandthsPerDegree = 36000000;
constexpr std::int64_t kPerMinute = 600000;

struct GridArea {
  std::int64_t south = 0;  // ten-thousandths of a second north
  std::int64_t east = 0;   // ten-thousandths of a second west
  int columns = 10;        // M
  std::int64_t sectionWidth = 0;
};

bool FindGridArea(int latitude, int latitudeMinutes, int longitude, int longitudeMinutes,
                  GridArea& g) {
  if (latitudeMinutes < 0 || latitudeMinutes > 50 || latitudeMinutes % 10 != 0) return false;
  if (longitudeMinutes < 0 || longitudeMinutes > 45 || longitudeMinutes % 15 != 0) return false;
  const std::int64_t north = latitude * kTenThousandthsPerDegree + latitudeMinutes * kPerMinute;
  const std::int64_t east = longitude * kTenThousandthsPerDegree + longitudeMinutes * kPerMinute;
  if (north < 40 * kTenThousandthsPerDegree + 10 * kPerMinute || north > 85 * kTenThousandthsPerDegree)
    return false;
  if (east < 48 * kTenThousandthsPerDegree || east > 143 * kTenThousandthsPerDegree + 45 * kPerMinute)
    return false;
  g.south = north - 10 * kPerMinute;
  const int d = static_cast<int>(g.south / kTenThousandthsPerDegree);
  const int perDegree = d >= 70 ? 2 : 4;
  if (perDegree == 2 && longitudeMinutes % 30 != 0) return false;
  if (d < 60) g.columns = 10;
  else if (d < 68) g.columns = 8;
  else if (d < 70) g.columns = 6;
  else if (d < 75) g.columns = 10;
  else if (d < 78) g.columns = 8;
  else g.columns = 6;
  g.east = east;
  g.sectionWidth = kTenThousandthsPerDegree / (g.columns * perDegree);
  return true;
}

double FrontierDegrees(std::int64_t v) {
  const std::int64_t whole = v / kTenThousandthsPerDegree;
  return static_cast<double>(whole) +
         static_cast<double>(v - whole * kTenThousandthsPerDegree) /
             static_cast<double>(kTenThousandthsPerDegree);
}

}  // namespace

bool FrontierCellOutline(FrontierCell& cell) {
  GridArea g;
  if (!FindGridArea(cell.latitude, cell.latitudeMinutes, cell.longitude, cell.longitudeMinutes, g))
    return false;
  if (cell.section < 1 || cell.section > 10 * g.columns) return false;
  const int si = cell.section - 1;
  std::int64_t south = g.south + (si % 10) * kPerMinute;
  std::int64_t east = g.east + (si / 10) * g.sectionWidth;
  std::int64_t height = kPerMinute;
  std::int64_t width = g.sectionWidth;
  if (cell.unit != 0) {
    const int j = cell.unit - 'A';
    if (j < 0 || j >= 16) return false;
    const int ur = j / 4;
    int uc = j % 4;
    if (ur % 2 == 1) uc = 3 - uc;
    height = kPerMinute / 4;
    width = g.sectionWidth / 4;
    south += ur * height;
    east += uc * width;
  }
  cell.ring = RectangleDegrees(FrontierDegrees(south), FrontierDegrees(south + height),
                               FrontierDegrees(east), FrontierDegrees(east + width));
  return true;
}

bool FrontierCellsOfGridArea(int latitude, int latitudeMinutes, int longitude,
                             int longitudeMinutes, FrontierArea area,
                             std::vector<FrontierCell>& cells) {
  cells.clear();
  GridArea g;
  if (!FindGridArea(latitude, latitudeMinutes, longitude, longitudeMinutes, g)) return false;
  for (int s = 1; s <= 10 * g.columns; ++s) {
    for (int u = 0; u <= (area == FrontierArea::kUnit ? 16 : 0); ++u) {
      if (area == FrontierArea::kUnit && u == 0) continue;
      FrontierCell c;
      c.latitude = latitude;
      c.latitudeMinutes = latitudeMinutes;
      c.longitude = longitude;
      c.longitudeMinutes = longitudeMinutes;
      c.section = s;
      c.unit = u == 0 ? 0 : static_cast<char>('A' + u - 1);
      if (FrontierCellOutline(c)) cells.push_back(std::move(c));
    }
  }
  return true;
}

}  // namespace ostrel
