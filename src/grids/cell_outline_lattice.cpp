// The lattice of a township's vertices, worked out when first asked for and
// shared with the townships across its north and range lines and across a
// correction line, and the rings run along its lines.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "grids/cell_outline_fabric.h"

namespace ostrel::outline {

namespace {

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

}  // namespace

void Lattice::FillVertex(int i, int j, int k) const {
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

const std::vector<std::unique_ptr<Lattice>>& Lattice::Across() const {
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

bool Lattice::LineAt(double lon, double& lat) const {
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

void Lattice::FillBetween() const {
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

bool Lattice::Shared(Side side, int i, int j, Point& q, bool anyCorrectionCut) const {
  const Lattice* n = Neighbour(side);
  if (n == nullptr || n->MeridianCut(i, j) || (n->CorrectionCut(i, j) && !anyCorrectionCut))
    return false;
  q = n->at(i, j);
  return true;
}

const Lattice* Lattice::Neighbour(Side side) const {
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

Ring RectangleRing(const Lattice& l, int iEast, int iWest, int jSouth, int jNorth,
                   int skipEast) {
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

}  // namespace ostrel::outline
