// The cells of the BC/NTS grid: positions in whole hundredths of a second of
// arc from the primary quadrangle's south-east corner, so that neighbours
// meet exactly.
#include <cstdint>
#include <utility>
#include <vector>

#include "grids/cell_outline.h"
#include "grids/cell_outline_ring.h"

namespace ostrel {

namespace {

using outline::RectangleDegrees;

// Positions are integers of this unit, 3600 seconds times 100, so a cell's edges and its
// neighbours' edges come from the same sums and match exactly.
constexpr std::int64_t kHundredthsPerDegree = 360000;

// Sets the corner's south latitude, its east longitude in degrees west, and the width factor k.
// Any other number returns false and leaves the outputs unchanged. Example: 92 gives south 40 + 4
// × 2 = 48 and east 48 + 8 × 9 = 120.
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
  // k widens every cell in longitude: 1 below 68, 2 below 80, 4 at 80.
  k = south < 68 ? 1 : (south < 80 ? 2 : 4);
  return true;
}

// Even rows count columns up and odd rows count back down. Example, 4 columns: index 5 is row 1,
// column 1, giving 4 − 1 − 1 = 2.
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
  // From 68 north the lettered sheets are 2 across, not 4, so the letters run A–H instead of A–P.
  const int letteredColumns = southDeg >= 68 ? 2 : 4;
  const int letteredCount = letteredColumns * 4;
  const int li = cell.lettered - 'A';
  if (li < 0 || li >= letteredCount) return false;
  std::int64_t lat = (li / letteredColumns) * kHundredthsPerDegree;
  // Each level adds its index times its own size, then narrows height and width for the next
  // level. Example: li 5 with 4 columns and k 1 lies 1 degree north and 4 degrees west.
  std::int64_t lon = AlternatingColumn(li, letteredColumns) * 2 * k * kHundredthsPerDegree;
  std::int64_t height = kHundredthsPerDegree;
  std::int64_t width = 2 * k * kHundredthsPerDegree;
  if (area != NtsArea::kSheet250k) {
    if (cell.sixteenth < 1 || cell.sixteenth > 16) return false;
    const int si = cell.sixteenth - 1;
    // 6000 hundredths make a minute, so sixteenths are 15 by 30·k minutes.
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
        // Units run 10 by 10 without alternating: unit 23 lies 2 rows north and 2 columns west.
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

// Expands the parent level by level down to area, numbering the children from 1 or A, and keeps
// those whose outline succeeds. It needs area finer than parentArea (a lower enum value) and a
// valid parent, and a false return leaves cells empty.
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

}  // namespace ostrel
