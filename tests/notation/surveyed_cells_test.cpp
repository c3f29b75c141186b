// The in-memory table of surveyed cells: what a cell's geometry gives (its
// corners and centre), lookups by label and by position, and the bilinear
// division of a quadrilateral.
#include <gtest/gtest.h>

#include <cmath>

#include "notation/surveyed_cells.h"

namespace ostrel {
namespace {

SurveyedCellData Cell(const std::string& label, SurveyedArea area, SurveyedKind kind, GeoRing ring,
                      GeoVertex centre = {}) {
  SurveyedCellData c;
  c.label = label;
  c.area = area;
  c.kind = kind;
  c.ring = std::move(ring);
  c.centre = centre;
  return c;
}

// A box from south-west to north-east, counter-clockwise.
GeoRing Box(double south, double west, double north, double east) {
  return {{south, west}, {south, east}, {north, east}, {north, west}};
}

TEST(SurveyedCells, BilinearDivisionRoundTrips) {
  // A skewed quadrilateral: the north side shorter and shifted east.
  const std::array<GeoVertex, 4> corner = {
      GeoVertex{53.0, -115.0}, GeoVertex{53.001, -114.99}, GeoVertex{53.0145, -114.992},
      GeoVertex{53.015, -115.003}};
  const struct {
    double u, v;
  } cases[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 0.5}, {0.25, 0.75}, {0.9, 0.1}};
  for (const auto& c : cases) {
    const GeoVertex p = BilinearPoint(corner, c.u, c.v);
    double u = -1, v = -1;
    ASSERT_TRUE(BilinearFractions(corner, p, u, v));
    EXPECT_NEAR(u, c.u, 1e-10);
    EXPECT_NEAR(v, c.v, 1e-10);
  }
  // The corners themselves.
  EXPECT_DOUBLE_EQ(BilinearPoint(corner, 1, 1).latitude, 53.0145);
  EXPECT_DOUBLE_EQ(BilinearPoint(corner, 0, 1).longitude, -115.003);
}

// Rings of three to six vertices, closed or not, either way round: the
// table gives each back counter-clockwise and unclosed, vertex for vertex,
// however many cells were added after it (short rings are held in the cell,
// longer ones apart).
TEST(SurveyedCells, RingsReadBackWhateverTheirLength) {
  SurveyedCellTable table;
  std::string why;
  const GeoRing shapes[] = {
      {{53.0, -115.0}, {53.0, -114.99}, {53.01, -115.0}},                            // triangle
      {{53.0, -115.0}, {53.01, -115.0}, {53.01, -114.99}, {53.0, -114.99}},          // clockwise box
      {{53.0, -115.0}, {53.0, -114.99}, {53.01, -114.99}, {53.01, -115.0}, {53.0, -115.0}},  // closed
      {{53.0, -115.0}, {53.0, -114.99}, {53.005, -114.985}, {53.01, -114.99}, {53.01, -115.0},
       {53.005, -115.005}},  // hexagon
  };
  const GeoRing expected[] = {
      {{53.0, -115.0}, {53.0, -114.99}, {53.01, -115.0}},
      {{53.0, -114.99}, {53.01, -114.99}, {53.01, -115.0}, {53.0, -115.0}},
      {{53.0, -115.0}, {53.0, -114.99}, {53.01, -114.99}, {53.01, -115.0}},
      shapes[3],
  };
  constexpr int kCopies = 5000;  // past any first room, so the cells move
  for (int i = 0; i < kCopies; ++i)
    for (int s = 0; s < 4; ++s) {
      GeoRing ring = shapes[s];
      for (GeoVertex& v : ring) v.longitude += i * 0.02;
      ASSERT_TRUE(table.Add(Cell(std::to_string(i) + "/" + std::to_string(s), SurveyedArea::kLsd,
                                 SurveyedKind::kOutline, ring),
                            why))
          << why;
    }
  table.Index();
  for (int i : {0, 1, kCopies - 1})
    for (int s = 0; s < 4; ++s) {
      const SurveyedCell* c = table.Find(std::to_string(i) + "/" + std::to_string(s));
      ASSERT_NE(c, nullptr);
      const GeoRingView ring = c->ring();
      ASSERT_EQ(ring.size(), expected[s].size()) << s;
      for (std::size_t k = 0; k < ring.size(); ++k) {
        EXPECT_EQ(ring[k].latitude, expected[s][k].latitude) << s << " " << k;
        EXPECT_EQ(ring[k].longitude, expected[s][k].longitude + i * 0.02) << s << " " << k;
      }
      // South-west and north-east corners.
      EXPECT_EQ(c->corners()[0].latitude, 53.0) << s;
      EXPECT_EQ(c->corners()[0].longitude, -115.0 + i * 0.02) << s;
    }
  // By position, the first cell added that holds the point: the triangle;
  // beyond its long side, the box; in the hexagon's bulges, the hexagon.
  const double base = (kCopies - 1) * 0.02;
  const std::string last = std::to_string(kCopies - 1);
  const struct {
    double latitude, longitude;
    const char* shape;
  } points[] = {{53.001, base - 114.999, "/0"},
                {53.009, base - 114.991, "/1"},
                {53.005, base - 114.987, "/3"},
                {53.002, base - 115.001, "/3"}};
  for (const auto& p : points) {
    const SurveyedCell* c = table.Containing(p.latitude, p.longitude)[0];
    ASSERT_NE(c, nullptr) << p.shape;
    EXPECT_EQ(c->label, last + p.shape);
  }
  EXPECT_EQ(table.Containing(53.0099, base - 115.004)[0], nullptr);
}

TEST(SurveyedCells, OutlineCornersAndCentroid) {
  SurveyedCellTable table("t");
  std::string why;
  // A clockwise pentagon: a box with an extra vertex on its north side.
  GeoRing ring = {{53.0, -115.0}, {53.01, -115.0}, {53.01, -114.995}, {53.01, -114.99},
                  {53.0, -114.99}};
  ASSERT_TRUE(table.Add(Cell("22-050-09W5", SurveyedArea::kSection, SurveyedKind::kOutline, ring), why))
      << why;
  const SurveyedCell* c = table.Find("22-050-09W5");
  ASSERT_NE(c, nullptr);
  EXPECT_GT(RingSignedArea(c->ring()), 0);  // made counter-clockwise
  EXPECT_NEAR(c->centre.latitude, 53.005, 1e-12);
  EXPECT_NEAR(c->centre.longitude, -114.995, 1e-12);
  EXPECT_DOUBLE_EQ(c->corners()[0].latitude, 53.0);   // SW
  EXPECT_DOUBLE_EQ(c->corners()[0].longitude, -115.0);
  EXPECT_DOUBLE_EQ(c->corners()[2].latitude, 53.01);  // NE
  EXPECT_DOUBLE_EQ(c->corners()[2].longitude, -114.99);
  // Corners: the centre is their mean; a centre point is itself.
  ASSERT_TRUE(table.Add(Cell("SW-22-050-09W5", SurveyedArea::kQuarter, SurveyedKind::kCorners,
                             Box(53.0, -115.0, 53.004, -114.994)),
                        why));
  EXPECT_NEAR(table.Find("SW-22-050-09W5")->centre.latitude, 53.002, 1e-12);
  ASSERT_TRUE(table.Add(Cell("01-22-050-09W5", SurveyedArea::kLsd, SurveyedKind::kCentre, {},
                             {53.001, -114.99}),
                        why));
  EXPECT_EQ(table.Find("01-22-050-09W5")->centre.longitude, -114.99);
  EXPECT_EQ(table.size(), 3u);
  EXPECT_EQ(table.CountByArea(), (std::array<std::size_t, 4>{1, 1, 1, 0}));
}

TEST(SurveyedCells, BadCellsAreRefused) {
  SurveyedCellTable table;
  std::string why;
  const struct {
    SurveyedCellData cell;
    const char* why;
  } cases[] = {
      {Cell("a", SurveyedArea::kLsd, SurveyedKind::kOutline, {{53, -115}, {53.1, -115}}),
       "an outline needs at least three vertices"},
      {Cell("b", SurveyedArea::kLsd, SurveyedKind::kCorners, {{53, -115}, {53.1, -115}, {53.1, -114.9}}),
       "corners need exactly four vertices, got 3"},
      {Cell("c", SurveyedArea::kLsd, SurveyedKind::kCentre, {}, {NAN, -115}),
       "the centre is not a finite position"},
      {Cell("d", SurveyedArea::kLsd, SurveyedKind::kOutline,
            {{53, -115}, {53.1, INFINITY}, {53.1, -114.9}}),
       "a vertex is not a finite position"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(table.Add(c.cell, why));
    EXPECT_EQ(why, c.why);
  }
  ASSERT_TRUE(table.Add(Cell("e", SurveyedArea::kLsd, SurveyedKind::kCorners, Box(53, -115, 53.1, -114.9)), why));
  EXPECT_FALSE(table.Add(Cell("e", SurveyedArea::kLsd, SurveyedKind::kCorners, Box(54, -115, 54.1, -114.9)), why));
  EXPECT_EQ(why, "the cell e is given twice");
  EXPECT_EQ(table.Find("e")->corners()[0].latitude, 53);  // the first kept
}

// A 4 x 4 block of LSD-sized boxes under one section, plus a centre point:
// a position finds its LSD then its section; the centre is never found.
TEST(SurveyedCells, ContainingGivesTheFinestFirst) {
  SurveyedCellTable table;
  std::string why;
  const double size = 0.004;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      ASSERT_TRUE(table.Add(Cell("lsd" + std::to_string(r * 4 + c), SurveyedArea::kLsd,
                                 SurveyedKind::kOutline,
                                 Box(53 + r * size, -115 + c * size, 53 + (r + 1) * size,
                                     -115 + (c + 1) * size)),
                            why));
  ASSERT_TRUE(table.Add(Cell("section", SurveyedArea::kSection, SurveyedKind::kOutline,
                             Box(53, -115, 53 + 4 * size, -115 + 4 * size)),
                        why));
  ASSERT_TRUE(table.Add(Cell("point", SurveyedArea::kQuarter, SurveyedKind::kCentre, {},
                             {53.001, -114.999}),
                        why));
  table.Index();
  const struct {
    double latitude, longitude;
    std::vector<std::string> labels;
  } cases[] = {
      {53.001, -114.999, {"lsd0", "section"}},
      {53.0141, -114.9869, {"lsd15", "section"}},
      {53.0061, -114.9911, {"lsd6", "section"}},
      {53.0161, -114.999, {}},   // north of everything
      {52.9, -114.999, {}},
      {53.001, -120, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> labels;
    for (const SurveyedCell* cell : table.Containing(c.latitude, c.longitude))
      if (cell) labels.push_back(cell->label);
    EXPECT_EQ(labels, c.labels) << c.latitude << " " << c.longitude;
  }
}

}  // namespace
}  // namespace ostrel
