#include "notation/surveyed_cells.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "geodesy/conventions.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ostrel {

namespace {

constexpr const char* kAreaNames[kSurveyedAreaCount] = {"lsd", "quarter", "section", "township"};
constexpr const char* kKindNames[3] = {"outline", "centre", "corners"};

// Eight bytes at a time, each word multiplied in, then mixed: labels are
// short and differ in a few digits only.
std::uint64_t LabelHash(std::string_view label) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ label.size();
  std::size_t at = 0;
  for (; at + 8 <= label.size(); at += 8) {
    std::uint64_t w;
    std::memcpy(&w, label.data() + at, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDULL;
    h ^= h >> 32;
  }
  if (at < label.size()) {
    std::uint64_t w = 0;
    std::memcpy(&w, label.data() + at, label.size() - at);
    h = (h ^ w) * 0xFF51AFD7ED558CCDULL;
    h ^= h >> 32;
  }
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ULL;
  h ^= h >> 32;
  return h;
}

// A box edge as a float no further in than the double.
float Below(double v) {
  const float f = static_cast<float>(v);
  return f <= v ? f : std::nextafter(f, -INFINITY);
}
float Above(double v) {
  const float f = static_cast<float>(v);
  return f >= v ? f : std::nextafter(f, INFINITY);
}

// Asks for large pages behind a big array not yet written: a table of a
// million cells otherwise takes a page fault every 4 KiB as it fills, which
// costs as much as filling it. Only the whole large pages inside the array
// are asked for; elsewhere, or where the kernel says no, nothing changes.
void LargePages(const void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kPage = std::uintptr_t{2} << 20;
  const auto at = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = (at + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t end = (at + bytes) & ~(kPage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}
template <typename T>
void LargePages(const std::vector<T>& v) {
  LargePages(v.data(), v.capacity() * sizeof(T));
}

// The box of a ring.
struct Box {
  double south, north, west, east;
};
Box BoxOf(GeoRingView ring) {
  Box b{ring[0].latitude, ring[0].latitude, ring[0].longitude, ring[0].longitude};
  for (const GeoVertex& v : ring) {
    b.south = std::min(b.south, v.latitude);
    b.north = std::max(b.north, v.latitude);
    b.west = std::min(b.west, v.longitude);
    b.east = std::max(b.east, v.longitude);
  }
  return b;
}

bool Finite(const GeoVertex& v) { return std::isfinite(v.latitude) && std::isfinite(v.longitude); }

}  // namespace

void RingCornerIndices(GeoRingView ring, std::array<std::uint32_t, 4>& at) {
  const double k = std::cos(ring[0].latitude * kDegToRad);
  static constexpr double kSense[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};  // SW SE NE NW
  for (int c = 0; c < 4; ++c) {
    double best = -1e300;
    for (std::uint32_t i = 0; i < ring.size(); ++i) {
      const GeoVertex& v = ring[i];
      const double score = kSense[c][0] * v.longitude * k + kSense[c][1] * v.latitude;
      if (score > best) {
        best = score;
        at[c] = i;
      }
    }
  }
}

void RingCorners(GeoRingView ring, std::array<GeoVertex, 4>& corner) {
  std::array<std::uint32_t, 4> at{};
  RingCornerIndices(ring, at);
  for (int c = 0; c < 4; ++c) corner[c] = ring[at[c]];
}

namespace {

// The centroid of a ring's area, in degrees (planar), measured from its
// first vertex to keep the digits; the mean of the vertices when the ring
// has no area.
GeoVertex Centroid(GeoRingView ring) {
  const GeoVertex& o = ring[0];
  double area2 = 0, cx = 0, cy = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const GeoVertex& a = ring[i];
    const GeoVertex& b = ring[(i + 1) % ring.size()];
    const double ax = a.longitude - o.longitude, ay = a.latitude - o.latitude;
    const double bx = b.longitude - o.longitude, by = b.latitude - o.latitude;
    const double cross = ax * by - bx * ay;
    area2 += cross;
    cx += (ax + bx) * cross;
    cy += (ay + by) * cross;
  }
  if (std::fabs(area2) < 1e-18) {
    GeoVertex mean;
    for (const GeoVertex& v : ring) {
      mean.latitude += v.latitude / ring.size();
      mean.longitude += v.longitude / ring.size();
    }
    return mean;
  }
  return {o.latitude + cy / (3 * area2), o.longitude + cx / (3 * area2)};
}

}  // namespace

const char* SurveyedAreaName(SurveyedArea area) { return kAreaNames[static_cast<int>(area)]; }
const char* SurveyedKindName(SurveyedKind kind) { return kKindNames[static_cast<int>(kind)]; }

bool ReadSurveyedArea(std::string_view text, SurveyedArea& area) {
  for (int i = 0; i < kSurveyedAreaCount; ++i)
    if (text == kAreaNames[i]) {
      area = static_cast<SurveyedArea>(i);
      return true;
    }
  return false;
}

bool ReadSurveyedKind(std::string_view text, SurveyedKind& kind) {
  for (int i = 0; i < 3; ++i)
    if (text == kKindNames[i]) {
      kind = static_cast<SurveyedKind>(i);
      return true;
    }
  return false;
}

GeoVertex BilinearPoint(const std::array<GeoVertex, 4>& c, double u, double v) {
  auto blend = [&](double GeoVertex::*m) {
    return (1 - v) * ((1 - u) * c[0].*m + u * c[1].*m) + v * ((1 - u) * c[3].*m + u * c[2].*m);
  };
  return {blend(&GeoVertex::latitude), blend(&GeoVertex::longitude)};
}

bool BilinearFractions(const std::array<GeoVertex, 4>& c, const GeoVertex& p, double& u,
                       double& v) {
  // Newton's method on the two equations, in degrees from the south-west
  // corner (a degree of longitude counted at its length on the ground).
  const double k = std::cos(c[0].latitude * kDegToRad);
  auto x = [&](const GeoVertex& g) { return (g.longitude - c[0].longitude) * k; };
  auto y = [&](const GeoVertex& g) { return g.latitude - c[0].latitude; };
  const double x1 = x(c[1]), y1 = y(c[1]), x2 = x(c[2]), y2 = y(c[2]), x3 = x(c[3]),
               y3 = y(c[3]);
  const double px = x(p), py = y(p);
  u = 0.5;
  v = 0.5;
  for (int i = 0; i < 20; ++i) {
    // f(u, v) = (1-u)(1-v) c0 + u(1-v) c1 + uv c2 + (1-u)v c3 - p, with c0 at the origin.
    const double fx = u * (1 - v) * x1 + u * v * x2 + (1 - u) * v * x3 - px;
    const double fy = u * (1 - v) * y1 + u * v * y2 + (1 - u) * v * y3 - py;
    const double dxu = (1 - v) * x1 + v * x2 - v * x3, dyu = (1 - v) * y1 + v * y2 - v * y3;
    const double dxv = -u * x1 + u * x2 + (1 - u) * x3, dyv = -u * y1 + u * y2 + (1 - u) * y3;
    const double det = dxu * dyv - dxv * dyu;
    if (!(std::fabs(det) > 1e-30)) return false;
    const double du = (fx * dyv - fy * dxv) / det;
    const double dv = (fy * dxu - fx * dyu) / det;
    u -= du;
    v -= dv;
    if (std::fabs(du) < 1e-13 && std::fabs(dv) < 1e-13) return std::isfinite(u) && std::isfinite(v);
  }
  return false;
}

// Room for `count` vertices that will not move.
GeoVertex* SurveyedCellTable::Store(std::size_t count) {
  constexpr std::size_t kBlock = std::size_t{1} << 18;  // 4 MiB of vertices
  if (vertices_.empty() || vertices_.back().capacity() - vertices_.back().size() < count) {
    vertices_.emplace_back();
    vertices_.back().reserve(std::max(kBlock, count));
    LargePages(vertices_.back());
  }
  std::vector<GeoVertex>& block = vertices_.back();
  const std::size_t at = block.size();
  block.resize(at + count);
  return block.data() + at;
}

bool SurveyedCellTable::Add(std::string_view label, SurveyedArea area, SurveyedKind kind,
                            GeoRingView ring, GeoVertex centre, std::string& why) {
  SurveyedCell cell;
  cell.area = area;
  cell.kind = kind;
  if (kind == SurveyedKind::kCentre) {
    if (!Finite(centre)) {
      why = "the centre is not a finite position";
      return false;
    }
    cell.centre = centre;
  } else {
    if (!ring.empty() && ring.front().latitude == ring.back().latitude &&
        ring.front().longitude == ring.back().longitude)
      ring = ring.first(ring.size() - 1);
    for (const GeoVertex& v : ring)
      if (!Finite(v)) {
        why = "a vertex is not a finite position";
        return false;
      }
    if (kind == SurveyedKind::kCorners && ring.size() != 4) {
      why = "corners need exactly four vertices, got " + std::to_string(ring.size());
      return false;
    }
    if (kind == SurveyedKind::kOutline && ring.size() < 3) {
      why = "an outline needs at least three vertices";
      return false;
    }
  }
  if (2 * (cells_.size() + 1) > slots_.size()) Grow();
  const std::uint64_t hash = LabelHash(label);
  const std::size_t slot = Slot(label, hash);
  if (slots_[slot] != 0) {
    why = "the cell " + std::string(label) + " is given twice";
    return false;
  }
  cell.label = label;
  if (kind != SurveyedKind::kCentre) {
    // Up to four vertices (the corners of most cells) stay in the cell, the
    // rest go to the table's storage.
    const bool apart = ring.size() > SurveyedCell::kShort;
    GeoVertex* stored = apart ? Store(ring.size()) : cell.ring_.quad.data();
    if (kind == SurveyedKind::kOutline && RingSignedArea(ring) < 0)
      std::reverse_copy(ring.begin(), ring.end(), stored);
    else
      std::copy(ring.begin(), ring.end(), stored);
    cell.count_ = static_cast<std::uint32_t>(ring.size());
    std::array<std::uint32_t, 4> at = {0, 1, 2, 3};
    const GeoRingView r(stored, ring.size());
    if (kind == SurveyedKind::kCorners) {
      cell.centre = {(r[0].latitude + r[1].latitude + r[2].latitude + r[3].latitude) / 4,
                     (r[0].longitude + r[1].longitude + r[2].longitude + r[3].longitude) / 4};
    } else {
      RingCornerIndices(r, at);
      cell.centre = Centroid(r);
    }
    if (apart)
      cell.ring_.apart = SurveyedCell::Apart{stored, at};
    else
      cell.shortCornerAt_ = static_cast<std::uint8_t>(at[0] | at[1] << 2 | at[2] << 4 | at[3] << 6);
  }
  if (kind != SurveyedKind::kCentre) {
    Spread& spread = spread_[static_cast<int>(area)];
    const Box box = BoxOf(cell.ring());
    // Room for every cell the table has room for: only what is written is
    // ever touched.
    if (spread.members.capacity() == 0) spread.members.reserve(cells_.capacity());
    spread.members.push_back(Item{Below(box.south), Above(box.north), Below(box.west),
                                  Above(box.east), static_cast<std::uint32_t>(cells_.size())});
    spread.south = std::min(spread.south, box.south);
    spread.north = std::max(spread.north, box.north);
    spread.west = std::min(spread.west, box.west);
    spread.east = std::max(spread.east, box.east);
    spread.extent += std::min(box.north - box.south, box.east - box.west);
  }
  cells_.push_back(std::move(cell));
  slots_[slot] = (hash & 0xFFFFFFFF00000000ULL) | cells_.size();
  return true;
}

void SurveyedCellTable::Prefetch(std::string_view label) const {
  if (slots_.empty()) return;
#if defined(__GNUC__)
  __builtin_prefetch(&slots_[static_cast<std::size_t>(LabelHash(label)) & (slots_.size() - 1)]);
#else
  (void)label;
#endif
}

void SurveyedCellTable::Reserve(std::size_t count) {
  if (count > cells_.capacity()) {
    cells_.reserve(count);
    LargePages(cells_);
  }
  while (2 * count > slots_.size()) Grow();
}

// The slot of a label: where it is, or the empty slot where it would go.
std::size_t SurveyedCellTable::Slot(std::string_view label, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
    const std::uint64_t s = slots_[at];
    if (s == 0) return at;
    if ((s >> 32) == (hash >> 32) && cells_[(s & 0xFFFFFFFF) - 1].label == label) return at;
  }
}

void SurveyedCellTable::Grow() {
  std::vector<std::uint64_t> old = std::move(slots_);
  const std::size_t size = std::max<std::size_t>(64, old.size() * 2);
  slots_.reserve(size);
  LargePages(slots_);
  slots_.assign(size, 0);
  const std::size_t mask = slots_.size() - 1;
  for (std::uint64_t s : old) {
    if (s == 0) continue;
    std::size_t at = static_cast<std::size_t>(LabelHash(cells_[(s & 0xFFFFFFFF) - 1].label)) & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = s;
  }
}

void SurveyedCellTable::Index() {
  for (int a = 0; a < kSurveyedAreaCount; ++a) {
    Buckets& b = buckets_[a];
    b = Buckets{};
    // The cells with a ring of this area and their extent, gathered as they
    // were added.
    const Spread& spread = spread_[a];
    const std::vector<Item>& members = spread.members;
    const double south = spread.south, north = spread.north, west = spread.west,
                 east = spread.east, extent = spread.extent;
    if (members.empty()) continue;
    // Buckets about four times a cell's shorter side, no more of them than a
    // quarter of the cells: a cell then falls in one or two buckets, the
    // offsets of the buckets stay few enough to be mostly in cache, and a
    // bucket's boxes are read in a few cache lines in a row.
    double size = std::max(4 * extent / members.size(), 1e-6);
    const double limit = 0.25 * members.size() + 16;
    while (std::ceil((north - south) / size + 1e-9) * std::ceil((east - west) / size + 1e-9) > limit)
      size *= 1.5;
    b.south = south;
    b.west = west;
    b.size = size;
    b.rows = std::max(1, static_cast<int>(std::ceil((north - south) / size + 1e-9)));
    b.columns = std::max(1, static_cast<int>(std::ceil((east - west) / size + 1e-9)));
    const auto rowOf = [&b](double lat) {
      return std::clamp(static_cast<int>((lat - b.south) / b.size), 0, b.rows - 1);
    };
    const auto columnOf = [&b](double lon) {
      return std::clamp(static_cast<int>((lon - b.west) / b.size), 0, b.columns - 1);
    };
    const std::size_t count = static_cast<std::size_t>(b.rows) * b.columns;
    b.start.reserve(count + 1);
    LargePages(b.start);
    b.start.assign(count + 1, 0);
    std::vector<std::uint32_t> fill;
    // Counts the cells of each bucket of rows [first, last) (pass 0), or
    // places them there, in the cells' order (pass 1). The buckets of
    // different rows are apart in both arrays, so two bands of rows can be
    // done at once.
    const auto band = [&](int pass, int first, int last) {
      for (const Item& c : members) {
        const int top = std::min(rowOf(c.north), last - 1);
        for (int r = std::max(rowOf(c.south), first); r <= top; ++r)
          for (int col = columnOf(c.west); col <= columnOf(c.east); ++col) {
            const std::size_t k = static_cast<std::size_t>(r) * b.columns + col;
            if (pass == 0)
              ++b.start[k + 1];
            else
              b.items[fill[k]++] = c;
          }
      }
    };
    // A big table is indexed by this thread and one more: each counts half
    // the rows, then places the cells of the rows that hold half of them.
    const bool twoBands = members.size() >= (std::size_t{1} << 16) && b.rows > 1;
    int middle = b.rows / 2;
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1) {
        for (std::size_t k = 0; k < count; ++k) b.start[k + 1] += b.start[k];
        b.itemCount = b.start[count];
        // Left unwritten here: each band's thread touches its own pages first.
        b.items.reset(new Item[b.itemCount]);
        LargePages(b.items.get(), b.itemCount * sizeof(Item));
        fill.assign(b.start.begin(), b.start.end() - 1);
        middle = static_cast<int>(
            (std::upper_bound(b.start.begin(), b.start.end(), b.itemCount / 2) - b.start.begin()) /
            b.columns);
        middle = std::clamp(middle, 1, b.rows - 1);
      }
      if (!twoBands) {
        band(pass, 0, b.rows);
        continue;
      }
      std::thread other(band, pass, middle, b.rows);
      band(pass, 0, middle);
      other.join();
    }
  }
}

std::array<std::size_t, kSurveyedAreaCount> SurveyedCellTable::CountByArea() const {
  std::array<std::size_t, kSurveyedAreaCount> counts{};
  for (const SurveyedCell& c : cells_) ++counts[static_cast<int>(c.area)];
  return counts;
}

const SurveyedCell* SurveyedCellTable::Find(std::string_view label) const {
  if (slots_.empty()) return nullptr;
  const std::uint64_t s = slots_[Slot(label, LabelHash(label))];
  return s == 0 ? nullptr : &cells_[(s & 0xFFFFFFFF) - 1];
}

SurveyedHits SurveyedCellTable::Containing(double latitude, double longitude) const {
  SurveyedHits found{};
  const float lat = static_cast<float>(latitude), lon = static_cast<float>(longitude);
  for (int a = 0; a < kSurveyedAreaCount; ++a) {
    const Buckets& b = buckets_[a];
    if (b.itemCount == 0) continue;
    const double r = (latitude - b.south) / b.size, c = (longitude - b.west) / b.size;
    if (!(r >= 0 && r < b.rows + 1e-9 && c >= 0 && c < b.columns + 1e-9)) continue;
    const std::size_t k = static_cast<std::size_t>(std::min(static_cast<int>(r), b.rows - 1)) *
                              b.columns +
                          std::min(static_cast<int>(c), b.columns - 1);
    for (std::uint32_t at = b.start[k]; at < b.start[k + 1]; ++at) {
      const Item& item = b.items[at];
      if (lat < item.south || lat > item.north || lon < item.west || lon > item.east) continue;
      const SurveyedCell& cell = cells_[item.cell];
      if (RingContains(cell.ring(), latitude, longitude)) {
        found[a] = &cell;
        break;
      }
    }
  }
  return found;
}

}  // namespace ostrel
