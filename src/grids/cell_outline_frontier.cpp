// The cells of the Frontier grid: positions in ten-thousandths of a second
// of arc.
#include <cstdint>
#include <utility>
#include <vector>

#include "grids/cell_outline.h"
#include "grids/cell_outline_ring.h"

namespace ostrel {

namespace {

using outline::RectangleDegrees;

// A degree is 3600 seconds of 10,000 units each, and a minute is 60 × 10,000.
constexpr std::int64_t kTenThousandthsPerDegree = 36000000;
constexpr std::int64_t kPerMinute = 600000;

// A grid area in ten-thousandths of a second: its south and east edges, its section columns and
// the width of one section column.
struct GridArea {
  std::int64_t south = 0;  // ten-thousandths of a second north
  std::int64_t east = 0;   // ten-thousandths of a second west
  int columns = 10;        // M
  std::int64_t sectionWidth = 0;
};

// The given latitude is the area's north edge, so the south edge is ten minutes lower. Areas are
// 15 minutes wide below 70° and 30 minutes wide at or above it, where the longitude minutes must
// be 0 or 30.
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
  // Example: a south edge at 55° gives 10 columns and 4 areas per degree, so the width is
  // 36,000,000 / 40 = 900,000, a minute and a half; ten such columns fill the 15-minute area.
  g.sectionWidth = kTenThousandthsPerDegree / (g.columns * perDegree);
  return true;
}

double FrontierDegrees(std::int64_t v) {
  // Whole degrees and the exact integer remainder are turned into a double separately.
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
  // Sections come in rows of ten, each one minute high, south to north; every ten sections start a
  // new column further west.
  if (cell.section < 1 || cell.section > 10 * g.columns) return false;
  const int si = cell.section - 1;
  // Example: section 23 gives si 22, so row 2 and column 2. It lies two minutes north of the south
  // edge and two section widths west of the east edge.
  std::int64_t south = g.south + (si % 10) * kPerMinute;
  std::int64_t east = g.east + (si / 10) * g.sectionWidth;
  std::int64_t height = kPerMinute;
  std::int64_t width = g.sectionWidth;
  // Units A to P split the section 4 by 4, rows south to north. Even rows run westward and odd
  // rows run back eastward. So F is j 5: row 1, column 3 − 1 = 2.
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
  // Longitudes grow westward, so east + width is the west edge.
  cell.ring = RectangleDegrees(FrontierDegrees(south), FrontierDegrees(south + height),
                               FrontierDegrees(east), FrontierDegrees(east + width));
  return true;
}

bool FrontierCellsOfGridArea(int latitude, int latitudeMinutes, int longitude,
                             int longitudeMinutes, FrontierArea area,
                             std::vector<FrontierCell>& cells) {
  // The list is cleared first, so a refused grid area leaves no cells.
  cells.clear();
  GridArea g;
  if (!FindGridArea(latitude, latitudeMinutes, longitude, longitudeMinutes, g)) return false;
  for (int s = 1; s <= 10 * g.columns; ++s) {
    // With kUnit, u runs 1 to 16 for units A to P and u 0 is skipped; otherwise only u 0 runs,
    // giving the whole section.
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
