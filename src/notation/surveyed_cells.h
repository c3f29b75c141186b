// Surveyed cells of the township grid: the outlines, centres or corners a
// province's survey gives for its LSDs, quarter sections, sections and
// townships, held in memory and looked up by label or by position. The
// conversions answer from them where they have a cell for the place and
// from the grid elsewhere.
//
// SurveyedCells is what the conversion path reads; SurveyedCellTable is the
// in-memory store every source fills (the GIS layer reader, a test, the
// window). Once built, a table is only read, so any number of threads may
// look up in it at once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "grids/cell_outline.h"

namespace ostrel {

// The area of a surveyed cell, finest first.
enum class SurveyedArea : std::uint8_t { kLsd = 0, kQuarter = 1, kSection = 2, kTownship = 3 };
inline constexpr int kSurveyedAreaCount = 4;

// What the geometry of a surveyed cell stands for.
enum class SurveyedKind : std::uint8_t {
  kOutline,  // the cell's outline, a polygon
  kCentre,   // the cell's centre, a point
  kCorners,  // the four corners, south-west, south-east, north-east, north-west
};

// The words a layer writes for an area and a kind ("lsd", "quarter",
// "section", "township"; "outline", "centre", "corners"), and back.
const char* SurveyedAreaName(SurveyedArea area);
const char* SurveyedKindName(SurveyedKind kind);
bool ReadSurveyedArea(std::string_view text, SurveyedArea& area);
bool ReadSurveyedKind(std::string_view text, SurveyedKind& kind);

// A ring's vertices as a table holds them (or any GeoRing, seen as one).
using GeoRingView = std::span<const GeoVertex>;

// One surveyed cell as a table holds it. The corners are those of the
// outline (the vertices furthest south-west, south-east, north-east and
// north-west, a degree of longitude counted at its length on the ground) or
// the four given; the centre is the outline's centroid, the point given, or
// the mean of the four corners. A cell of kind centre has no ring and no
// corners (they read as zero).
struct alignas(64) SurveyedCell {
  std::string label;  // canonical: 07-22-050-09W5, SW-22-050-09W5, 22-050-09W5, 050-09W5
  SurveyedArea area = SurveyedArea::kLsd;
  SurveyedKind kind = SurveyedKind::kOutline;
  GeoVertex centre;

  // The outline or corners, counter-clockwise, not closed: held in the cell
  // itself up to four vertices, else in the table's own storage, for the
  // table's life.
  GeoRingView ring() const {
    return count_ <= kShort ? GeoRingView(ring_.quad.data(), count_)
                            : GeoRingView(ring_.apart.vertices, count_);
  }
  // South-west, south-east, north-east, north-west.
  std::array<GeoVertex, 4> corners() const {
    if (count_ == 0) return {};
    if (count_ <= kShort) {
      const auto& q = ring_.quad;
      return {q[shortCornerAt_ & 3], q[(shortCornerAt_ >> 2) & 3], q[(shortCornerAt_ >> 4) & 3],
              q[shortCornerAt_ >> 6]};
    }
    const auto& a = ring_.apart;
    return {a.vertices[a.cornerAt[0]], a.vertices[a.cornerAt[1]], a.vertices[a.cornerAt[2]],
            a.vertices[a.cornerAt[3]]};
  }

 private:
  friend class SurveyedCellTable;
  // A cell takes two cache lines: the label and centre in the first, a
  // ring of up to four vertices (most cells') in the second.
  static constexpr std::uint32_t kShort = 4;
  struct Apart {
    const GeoVertex* vertices;             // in the table's storage
    std::array<std::uint32_t, 4> cornerAt;  // where each corner is in the ring
  };
  union Ring {
    std::array<GeoVertex, kShort> quad;  // up to four vertices: count_ <= kShort
    Apart apart;                         // more: count_ > kShort
    Ring() : quad{} {}
  };
  std::uint32_t count_ = 0;          // vertices of the ring
  std::uint8_t shortCornerAt_ = 0;   // a short ring's corners: two bits each, SW lowest
  Ring ring_;
};

// A cell to add to a table: its label, area, kind and ring or centre.
struct SurveyedCellData {
  std::string label;
  SurveyedArea area = SurveyedArea::kLsd;
  SurveyedKind kind = SurveyedKind::kOutline;
  GeoRing ring;     // outline or corners (closed or not, either way round)
  GeoVertex centre; // for kind centre
};

using SurveyedHits = std::array<const SurveyedCell*, kSurveyedAreaCount>;

class SurveyedCells {
 public:
  virtual ~SurveyedCells() = default;
  // The cell of this canonical label, or null.
  virtual const SurveyedCell* Find(std::string_view label) const = 0;
  // The cell with an outline or corners of each area (by SurveyedArea) that
  // holds the point, or null: the finest first (an LSD, then its quarter,
  // ...).
  virtual SurveyedHits Containing(double latitude, double longitude) const = 0;
  // Where the cells came from, for messages ("alberta.gpkg").
  virtual std::string Name() const = 0;
};

// The cells of one surveyed layer in memory, with a hash index by label and
// a bucket index by position for each area.
class SurveyedCellTable : public SurveyedCells {
 public:
  explicit SurveyedCellTable(std::string name = {}) : name_(std::move(name)) {}
  // The cells' rings point into the table's own storage: moved, never copied.
  SurveyedCellTable(const SurveyedCellTable&) = delete;
  SurveyedCellTable& operator=(const SurveyedCellTable&) = delete;
  SurveyedCellTable(SurveyedCellTable&&) = default;
  SurveyedCellTable& operator=(SurveyedCellTable&&) = default;

  // Asks the processor early for where a label about to be added goes, so
  // that a run of Adds does not wait on memory one label at a time.
  void Prefetch(std::string_view label) const;
  // Adds a cell: its label, area, kind and ring (outline or corners) or
  // centre (kind centre; the ring is not read). The ring is copied into the
  // table (without a closing vertex, made counter-clockwise) and the
  // corners, centre and box are derived here. False, with the reason, when
  // the geometry does not fit its kind (too few vertices, not four corners,
  // a value that is not finite). A label given twice keeps the first.
  bool Add(std::string_view label, SurveyedArea area, SurveyedKind kind, GeoRingView ring,
           GeoVertex centre, std::string& why);
  bool Add(const SurveyedCellData& cell, std::string& why) {
    return Add(cell.label, cell.area, cell.kind, cell.ring, cell.centre, why);
  }
  // Room for this many cells, before adding them.
  void Reserve(std::size_t count);
  // Builds the position index; call once after the last Add.
  void Index();

  std::size_t size() const { return cells_.size(); }
  // How many cells of each area (by SurveyedArea) the table holds.
  std::array<std::size_t, kSurveyedAreaCount> CountByArea() const;

  const SurveyedCell* Find(std::string_view label) const override;
  SurveyedHits Containing(double latitude, double longitude) const override;
  std::string Name() const override { return name_; }

 private:
  // A cell in a bucket: its box (rounded outwards to floats) and index, so
  // that most cells are passed over without reading them.
  struct Item {
    float south, north, west, east;
    std::uint32_t cell;
  };
  struct Buckets {
    double south = 0, west = 0, size = 1;  // the grid's origin and bucket size in degrees
    int rows = 0, columns = 0;
    std::vector<std::uint32_t> start;      // rows * columns + 1 offsets into items
    std::unique_ptr<Item[]> items;
    std::size_t itemCount = 0;
  };
  std::string name_;
  std::vector<SurveyedCell> cells_;
  // The rings' vertices, in blocks that never move once made (a block is
  // reserved whole and only appended to), so that a cell's ring stays put.
  std::vector<std::vector<GeoVertex>> vertices_;
  GeoVertex* Store(std::size_t count);
  // Open addressing by label: each slot the label's hash in its high half
  // and the cell's index + 1 in its low half (0: empty).
  std::vector<std::uint64_t> slots_;
  std::size_t Slot(std::string_view label, std::uint64_t hash) const;
  void Grow();
  std::array<Buckets, kSurveyedAreaCount> buckets_;
  // The cells with a ring of each area with their boxes (a bucket holds a
  // copy of each cell's entry here), and the box and summed shorter sides of
  // all their boxes (for sizing the buckets), gathered by Add.
  struct Spread {
    std::vector<Item> members;
    double south = 90, north = -90, west = 180, east = -180, extent = 0;
  };
  std::array<Spread, kSurveyedAreaCount> spread_;
};

// The corners of an outline: its vertices furthest south-west, south-east,
// north-east and north-west (a degree of longitude counted at its length on
// the ground); and where they are in the ring.
void RingCorners(GeoRingView ring, std::array<GeoVertex, 4>& corner);
void RingCornerIndices(GeoRingView ring, std::array<std::uint32_t, 4>& at);

// A point of the quadrilateral of four corners (SW, SE, NE, NW) by
// bilinear division: u from 0 on the west side to 1 on the east side, v
// from 0 on the south side to 1 on the north side.
GeoVertex BilinearPoint(const std::array<GeoVertex, 4>& corner, double u, double v);
// The (u, v) of a point in the quadrilateral of four corners (the inverse
// of BilinearPoint); false when it does not settle.
bool BilinearFractions(const std::array<GeoVertex, 4>& corner, const GeoVertex& point, double& u,
                       double& v);

}  // namespace ostrel
