// The cells the grid draws are the cells convert reads: every cell the grid
// writes converts to a point, and that point converts back to the cell.
// OSTREL_GRID_WALK names other areas to walk by hand, as "quarter
// 001-01W1..130-34W1;lsd 040-01W2..060-30W2".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "gis/grid_layer.h"
#include "notation/converter.h"

namespace ostrel::gis {
namespace {

// Whether the point lies on the ring's boundary, to the millionth of a
// degree the point is written to.
bool OnBoundary(const GeoRing& ring, double latitude, double longitude) {
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    const GeoVertex& a = ring[i];
    const GeoVertex& b = ring[i + 1];
    const double dx = b.longitude - a.longitude, dy = b.latitude - a.latitude;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((longitude - a.longitude) * dx + (latitude - a.latitude) * dy) /
                                 length2
                           : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.longitude + t * dx - longitude, ey = a.latitude + t * dy - latitude;
    if (std::hypot(ex, ey) < 1e-6) return true;
  }
  return false;
}

struct Walk {
  long cells = 0;
  std::vector<std::string> failures;  // the first few
  long failed = 0;
  long onEdge = 0;  // points on the cell's own edge that read back as a neighbour
  // Points in a strip beside a meridian that both meridians' ranges cover
  // (the last range of one runs past the line into the first of the next):
  // read back as the cell of the next meridian.
  long otherMeridian = 0;
};

std::string MeridianOf(const std::string& label) {
  return label.size() >= 2 ? label.substr(label.size() - 2) : label;
}

// Converts every cell of the area at the grid area (quarter or lsd) to
// latitude and longitude, and that point back.
Walk WalkCells(const std::string& area, const std::string& within) {
  Walk w;
  GridRequest request;
  request.area = area;
  request.within = within;
  GridPlan plan;
  std::string error;
  if (!PlanGrid(request, plan, error)) {
    w.failures.push_back(error);
    w.failed = 1;
    return w;
  }
  ConvertOptions toPoint;
  toPoint.from = System::Township;
  toPoint.to = System::LatLon;
  ConvertOptions toCell;
  toCell.from = System::LatLon;
  toCell.to = System::Township;
  toCell.area = area == "lsd" ? 'L' : 'Q';
  Converter forth, back;
  if (!Converter::Make(toPoint, forth, error) || !Converter::Make(toCell, back, error)) {
    w.failures.push_back(error);
    w.failed = 1;
    return w;
  }
  EmitGrid(plan, [&](GridCell& cell) {
    ++w.cells;
    const std::string& label = cell.values[0];
    const ConvertResult point = forth.Convert(label);
    std::string why;
    if (!point.ok()) {
      why = point.error;
    } else {
      const ConvertResult again = back.Convert(
          std::vector<std::string_view>{point.values[0], point.values[1]});
      if (!again.ok())
        why = point.values[0] + " " + point.values[1] + ": " + again.error;
      else if (again.values[0] != label && OnBoundary(cell.ring, point.latitude,
                                                      point.longitude))
        ++w.onEdge;
      else if (MeridianOf(again.values[0]) != MeridianOf(label))
        ++w.otherMeridian;
      else if (again.values[0] != label)
        why = point.values[0] + " " + point.values[1] + " reads back as " + again.values[0];
    }
    if (why.empty()) return;
    ++w.failed;
    if (w.failures.size() < 5) w.failures.push_back(label + ": " + why);
  });
  return w;
}

void ExpectAgree(const std::string& area, const std::string& within) {
  const Walk w = WalkCells(area, within);
  std::string shown;
  for (const std::string& f : w.failures) shown += "\n  " + f;
  EXPECT_EQ(w.failed, 0) << area << " " << within << ": " << w.failed << " of " << w.cells
                         << shown;
  EXPECT_GT(w.cells, 0) << area << " " << within;
  std::printf("%s %s: %ld cells, %ld failed; read back as a neighbour: %ld points on the cell's "
              "edge, %ld as the next meridian's\n",
              area.c_str(), within.c_str(), w.cells, w.failed, w.onEdge, w.otherMeridian);
}

TEST(GridConvertAgree, EveryQuarterOfTheSecondMeridianReadsBothWays) {
  // Quarters cut by the irregular township line south of 046-22W2 and the
  // like: drawn by the grid, read by convert.
  ExpectAgree("quarter", "001-01W2..130-34W2");
}

TEST(GridConvertAgree, EveryLsdOfAStripAcrossCutTownshipsReadsBothWays) {
  ExpectAgree("lsd", "044-20W2..048-24W2");
  ExpectAgree("quarter", "025-01W1..029-04W1");
}

TEST(GridConvertAgree, EveryQuarterEastOfTheFirstMeridianReadsBothWays) {
  // The last range, cut at 94 degrees west, laid out from the range as a
  // whole (its sections where the routines put them, not moved against the
  // line).
  ExpectAgree("quarter", "001-01E1..130-34E1");
  ExpectAgree("lsd", "001-24E1..040-26E1");
}

TEST(GridConvertAgree, NoSliverWhereTheNextMeridianCrossesALsd) {
  // 13-20-002-34W1: a few centimetres of an LSD left west of the second
  // meridian, which convert finds no room in, is no cell.
  ExpectAgree("lsd", "001-30W1..012-34W1");
}

TEST(GridConvertAgree, AreasNamedByHand) {
  const char* named = std::getenv("OSTREL_GRID_WALK");
  if (!named) GTEST_SKIP() << "OSTREL_GRID_WALK not set";
  std::stringstream list(named);
  std::string item;
  while (std::getline(list, item, ';')) {
    const std::size_t blank = item.find(' ');
    ASSERT_NE(blank, std::string::npos) << item;
    ExpectAgree(item.substr(0, blank), item.substr(blank + 1));
  }
}

}  // namespace
}  // namespace ostrel::gis
