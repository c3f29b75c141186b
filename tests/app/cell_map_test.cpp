// The cell map's geometry: the frame around a cell at every level, the cell
// and the place on the plane, the cell a run frames, and the scale bar.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "app/cell_map.h"
#include "app/field_rules.h"
#include "app/page_texts.h"

namespace quorvel {
namespace {

std::map<MapLine, int> LinesByLevel(const CellMapScene& s) {
  std::map<MapLine, int> count;
  for (const MapOutline& o : s.outlines) ++count[o.line];
  return count;
}

// Whether a point of the plane lies inside a ring (crossings of a ray east).
bool Inside(const MapRing& ring, const MapXY& p) {
  bool inside = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const MapXY& a = ring[i];
    const MapXY& b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

MapXY Centre(const MapRing& ring) {
  MapBox box;
  box.add(ring);
  return {(box.west + box.east) / 2, (box.south + box.north) / 2};
}

TEST(CellMap, FramesEachGridAroundItsCell) {
  struct Case {
    Page page;
    const char* code;
    const char* label;
    std::map<MapLine, int> lines;
    std::size_t labels;
    const char* top;
    const char* left;
    const char* bottom;
    bool roads;
  };
  const Case cases[] = {
      {Page::TwpRge, "1W5034051206CC0L", "06-12-034-05W5",
       {{MapLine::kCell, 576}, {MapLine::kQuarter, 144}, {MapLine::kMajor, 36},
        {MapLine::kBoundary, 1}},
       576 + 36, "West of the 5th Meridian", "Twp 034", "Rge 05", true},
      {Page::TwpRge, "1W5034051200CC0S", "12-034-05W5", {{MapLine::kMajor, 36}}, 612,
       "West of the 5th Meridian", "Twp 034", "Rge 05", true},
      {Page::TwpRge, "1W1028292409CC3L", "09-24-028A-29W1", {}, 0, "West of the 1st Meridian",
       "Twp 028A", "Rge 29", true},
      {Page::BcNts, "2094B16C045BCC0Q", "b-045-C/094-B-16",
       {{MapLine::kCell, 400}, {MapLine::kMajor, 100}, {MapLine::kBoundary, 1}}, 500,
       "Block C of 094-B-16", "", "", false},
      {Page::Frontier, "360101201505ACCU", "A-05 60-10-120-15",
       {{MapLine::kCell, 1280}, {MapLine::kMajor, 80}, {MapLine::kBoundary, 1}}, 1360,
       "Grid area 60\u00b010' N 120\u00b015' W", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CellMapScene s;
    std::string why;
    ASSERT_TRUE(BuildCellMap({MapCell{c.page, c.code}, std::nullopt, std::nullopt}, s, why))
        << why;
    EXPECT_EQ(s.cellLabel, c.label);
    const std::map<MapLine, int> lines = LinesByLevel(s);
    for (const auto& [line, count] : c.lines) EXPECT_EQ(lines.at(line), count);
    if (c.labels) {
      EXPECT_EQ(s.labels.size(), c.labels);
    }
    EXPECT_EQ(s.top, c.top);
    EXPECT_EQ(s.left, c.left);
    EXPECT_EQ(s.bottom, c.bottom);
    EXPECT_EQ(!s.roads.empty(), c.roads);
    // The cell lies inside its frame, which a fit shows whole.
    ASSERT_GE(s.cell.size(), 4u);
    const MapXY centre = Centre(s.cell);
    EXPECT_TRUE(centre.x > s.frame.west && centre.x < s.frame.east);
    EXPECT_TRUE(centre.y > s.frame.south && centre.y < s.frame.north);
    EXPECT_FALSE(s.point.has_value());
  }
}

// The township of the worked LSD: 06-12-034-05W5, its centre at 51.902534 N
// 114.583525 W.
TEST(CellMap, ThePlaceOnAPlaneInMetres) {
  CellMapScene s;
  std::string why;
  ASSERT_TRUE(BuildCellMap({MapCell{Page::TwpRge, "1W5034051206CC0L"}, std::nullopt,
                            Place{51.902534, -114.583525}},
                           s, why));
  ASSERT_TRUE(s.point.has_value());
  EXPECT_TRUE(Inside(s.cell, *s.point));
  // The plane's scales are the ellipsoid's: the series for a degree of
  // latitude and of longitude on GRS 80 at the origin.
  const double phi = s.originLatitude * M_PI / 180;
  EXPECT_NEAR(s.metresPerDegreeLatitude,
              111132.954 - 559.822 * std::cos(2 * phi) + 1.175 * std::cos(4 * phi), 0.5);
  EXPECT_NEAR(s.metresPerDegreeLongitude,
              111412.84 * std::cos(phi) - 93.5 * std::cos(3 * phi) + 0.118 * std::cos(5 * phi),
              0.5);
  // A township is six miles square, with its road allowances a little more.
  EXPECT_NEAR(s.frame.width(), 9700, 150);
  EXPECT_NEAR(s.frame.height(), 9700, 150);
  // An LSD is a quarter mile square (402 m), less its share of road
  // allowance.
  MapBox lsd;
  lsd.add(s.cell);
  EXPECT_NEAR(lsd.width(), 397, 8);
  EXPECT_NEAR(lsd.height(), 397, 8);
}

TEST(CellMap, TheCellARunFrames) {
  struct Case {
    Page source, destination;
    const char* lat;
    const char* lon;
    const char* cell;   // the label of the cell framed, empty for none
    const char* other;  // the other side's cell
  };
  const Case cases[] = {
      // A place with no survey page: the cell of the grid used where it
      // lies (every grid's routines answer far beyond it).
      {Page::LatLong, Page::Utm, "51.902534", "114.583525", "06-12-034-05W5", ""},
      {Page::LatLong, Page::LatLong, "56.785417", "122.309375", "b-045-C/094-B-16", ""},
      {Page::LatLong, Page::LatLong, "60.068750", "120.253906", "A-05 60-10-120-15", ""},
      {Page::LatLong, Page::LatLong, "49.2937", "123.1231", "b-060-A/092-G-06", ""},
      {Page::LatLong, Page::LatLong, "51.411282", "101.398093", "09-24-028A-29W1", ""},
      {Page::LatLong, Page::LatLong, "45.4", "75.7", "", ""},
      // A survey destination: its cell, the A-type township as the tick says.
      {Page::LatLong, Page::TwpRge, "51.902534", "114.583525", "06-12-034-05W5", ""},
      {Page::LatLong, Page::TwpRge, "51.411282", "101.398093", "09-24-028A-29W1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lat);
    ConversionState s;
    RebuildSourceLatLong(s, c.lat, c.lon, {});
    WindowValues v;
    v.sourcePage = c.source;
    v.destPage = c.destination;
    RunOutcome out;
    RunConversion(s, v, out);
    ASSERT_EQ(out.statusLine, kStatusOk);
    CellMapScene scene;
    std::string why;
    const bool built = BuildCellMap(MapOfRun(s, v, out), scene, why);
    EXPECT_EQ(built, c.cell[0] != 0) << why;
    EXPECT_EQ(scene.cellLabel, c.cell);
    EXPECT_EQ(scene.otherLabel, c.other);
    if (built) {
      ASSERT_TRUE(scene.point.has_value());
      EXPECT_TRUE(Inside(scene.cell, *scene.point));
    } else {
      EXPECT_EQ(why, "no survey grid cell holds the place");
      EXPECT_TRUE(scene.empty());
    }
  }
}

TEST(CellMap, ASurveySourceWithTheDestinationsCell) {
  ConversionState s;
  WindowValues v;
  v.sourcePage = Page::TwpRge;
  v.destPage = Page::Frontier;
  // A run that did not answer draws nothing.
  RunOutcome none;
  RunConversion(s, v, none);
  EXPECT_EQ(none.statusLine, kStatusNoSource);
  EXPECT_FALSE(MapOfRun(s, v, none).cell.has_value());

  s.SourceTownshipCode = TownshipCode({.lsd = "06", .section = "12", .township = "034",
                                       .range = "05", .meridian = "W5"});
  RunOutcome out;
  RunConversion(s, v, out);
  ASSERT_EQ(out.statusLine, kStatusOk);
  CellMapScene scene;
  std::string why;
  ASSERT_TRUE(BuildCellMap(MapOfRun(s, v, out), scene, why)) << why;
  EXPECT_EQ(scene.cellLabel, "06-12-034-05W5");
  EXPECT_EQ(scene.otherLabel, "B-35 52-00-114-30");
  ASSERT_TRUE(scene.point.has_value());
  EXPECT_TRUE(Inside(scene.cell, *scene.point));
  EXPECT_TRUE(Inside(scene.otherCell, *scene.point));
}

TEST(CellMap, CodesOfNoCell) {
  for (const MapCell& c : {MapCell{Page::TwpRge, "1W5034051217CC0L"},
                           MapCell{Page::TwpRge, "1W5"}, MapCell{Page::BcNts, "2094B16C145BCC0Q"},
                           MapCell{Page::Utm, "1W5034051206CC0L"}}) {
    CellMapScene s;
    std::string why;
    EXPECT_FALSE(BuildCellMap({c, std::nullopt, std::nullopt}, s, why)) << c.code;
    EXPECT_TRUE(s.empty());
    EXPECT_FALSE(why.empty());
  }
}

TEST(ScaleBar, TheLongestRoundLengthThatFits) {
  const struct {
    double metresPerPixel, maxPixels;
    double metres, pixels;
    const char* caption;
  } cases[] = {
      {1, 100, 100, 100, "100 m"},  {10, 150, 1000, 100, "1 km"}, {3.7, 120, 200, 200 / 3.7, "200 m"},
      {25, 100, 2000, 80, "2 km"}, {0.01, 100, 1, 100, "1 m"},    {50, 120, 5000, 100, "5 km"},
      {1, 0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    const ScaleBar bar = ScaleBarFor(c.metresPerPixel, c.maxPixels);
    EXPECT_DOUBLE_EQ(bar.metres, c.metres) << c.metresPerPixel << " " << c.maxPixels;
    EXPECT_NEAR(bar.pixels, c.pixels, 1e-9);
    EXPECT_EQ(bar.caption, c.caption);
  }
}

}  // namespace
}  // namespace quorvel
