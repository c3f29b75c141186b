#include "grids/cell_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "grids/township_to_geographic.h"

namespace ostrel {
namespace {

// Area in square metres on GRS80 of a small ring, from the plane area in
// degrees and the radii of curvature at its mean latitude.
double AreaSquareMetres(const GeoRing& ring) {
  const double a = 6378137.0;
  const double e2 = 0.0066943800229;
  double lat = 0.0;
  for (const GeoVertex& v : ring) lat += v.latitude;
  lat = lat / ring.size() * M_PI / 180.0;
  const double w = 1.0 - e2 * std::sin(lat) * std::sin(lat);
  const double meridian = a * (1.0 - e2) / (w * std::sqrt(w)) * M_PI / 180.0;
  const double parallel = a * std::cos(lat) / std::sqrt(w) * M_PI / 180.0;
  return RingSignedArea(ring) * meridian * parallel;
}

// Sum of the cells' plane areas in square degrees: tiling is exact there.
double SumOfAreas(const std::vector<TownshipCell>& cells) {
  double sum = 0.0;
  for (const TownshipCell& c : cells) sum += RingSignedArea(c.ring);
  return sum;
}

using Edge = std::pair<std::pair<double, double>, std::pair<double, double>>;

// Directed edges of the cells' rings.
std::map<Edge, int> Edges(const std::vector<TownshipCell>& cells) {
  std::map<Edge, int> edges;
  for (const TownshipCell& c : cells) {
    for (std::size_t i = 0; i < c.ring.size(); ++i) {
      const GeoVertex& p = c.ring[i];
      const GeoVertex& q = c.ring[(i + 1) % c.ring.size()];
      ++edges[{{p.latitude, p.longitude}, {q.latitude, q.longitude}}];
    }
  }
  return edges;
}

TEST(TownshipCellsTest, RegularTownshipHas576LsdsOfAbout16Hectares) {
  std::vector<TownshipCell> cells;
  TownshipFabricInfo info;
  ASSERT_TRUE(TownshipCells("W5", 50, 9, TownshipArea::kLsd, cells, &info));
  EXPECT_EQ(info.system, 3);
  EXPECT_EQ(info.specialKind, 0);
  ASSERT_EQ(cells.size(), 576u);
  EXPECT_EQ(cells.front().section, 1);
  EXPECT_EQ(cells.front().lsd, 1);
  EXPECT_EQ(cells.back().section, 36);
  EXPECT_EQ(cells.back().lsd, 16);
  for (const TownshipCell& c : cells) {
    EXPECT_GE(c.ring.size(), 4u);
    EXPECT_GT(RingSignedArea(c.ring), 0.0);  // counter-clockwise
    const double ha = AreaSquareMetres(c.ring) / 10000.0;
    EXPECT_NEAR(ha, 16.19, 0.3) << c.section << "-" << c.lsd;
    EXPECT_FALSE(c.meridianCut);
  }
}

TEST(TownshipCellsTest, SixteenLsdsTileTheirSectionWithSharedEdges) {
  std::vector<TownshipCell> lsds;
  std::vector<TownshipCell> sections;
  ASSERT_TRUE(TownshipCells("W5", 50, 9, TownshipArea::kLsd, lsds));
  ASSERT_TRUE(TownshipCells("W5", 50, 9, TownshipArea::kSection, sections));
  ASSERT_EQ(sections.size(), 36u);
  for (int section : {1, 6, 18, 36}) {
    std::vector<TownshipCell> mine;
    for (const TownshipCell& c : lsds)
      if (c.section == section) mine.push_back(c);
    ASSERT_EQ(mine.size(), 16u);
    const double sectionArea = RingSignedArea(sections[section - 1].ring);
    EXPECT_NEAR(SumOfAreas(mine) / sectionArea, 1.0, 1e-9) << section;
    // Every inner edge is run once each way: no slivers, no overlaps. The
    // edges left over lie on the section's outline.
    const std::map<Edge, int> edges = Edges(mine);
    const std::map<Edge, int> outline = Edges({sections[section - 1]});
    for (const auto& [edge, count] : edges) {
      EXPECT_EQ(count, 1);
      const Edge back{edge.second, edge.first};
      if (edges.count(back) == 0) {
        EXPECT_EQ(outline.count(edge), 1u) << section;
      }
    }
    // A vertex at every LSD line; section 36 lies on the correction line
    // north of township 50 and carries the vertices of the township north
    // of it along its north side too.
    EXPECT_EQ(outline.size(), section == 36 ? 21u : 16u) << section;
  }
}

TEST(TownshipCellsTest, SectionsAndRoadAllowancesMakeTheTownship) {
  std::vector<TownshipCell> sections;
  std::vector<TownshipCell> roads;
  std::vector<TownshipCell> township;
  ASSERT_TRUE(TownshipCells("W5", 50, 9, TownshipArea::kSection, sections));
  ASSERT_TRUE(TownshipCells("W5", 50, 9, TownshipArea::kRoad, roads));
  ASSERT_TRUE(TownshipCells("W5", 50, 9, TownshipArea::kTownship, township));
  ASSERT_EQ(sections.size(), 36u);
  ASSERT_EQ(roads.size(), 36u);
  ASSERT_EQ(township.size(), 1u);
  for (const TownshipCell& r : roads) EXPECT_TRUE(r.road);
  const double whole = RingSignedArea(township[0].ring);
  EXPECT_NEAR((SumOfAreas(sections) + SumOfAreas(roads)) / whole, 1.0, 1e-12);
  // Six miles square: about 93 km2.
  EXPECT_NEAR(AreaSquareMetres(township[0].ring) / 1e6, 93.5, 1.5);
  // A road allowance of a third-system section is 66 feet wide.
  EXPECT_NEAR(SumOfAreas(roads) / whole, 1.0 - 5280.0 * 5280.0 / (5346.0 * 5313.0), 2e-3);
}

// A half section is its two quarters: the same area and the same outline
// corners; a half is named N, S, E or W only.
TEST(TownshipCellsTest, HalvesAreTwoQuarters) {
  const struct {
    const char* half;
    const char* quarters[2];
  } halves[] = {{"N", {"NE", "NW"}}, {"S", {"SE", "SW"}}, {"E", {"NE", "SE"}}, {"W", {"NW", "SW"}}};
  for (const auto& h : halves) {
    TownshipCell half, a, b;
    ASSERT_TRUE(TownshipCellOutline("W5", 50, 9, TownshipArea::kHalf, 22, 0, h.half, half));
    ASSERT_TRUE(TownshipCellOutline("W5", 50, 9, TownshipArea::kQuarter, 22, 0, h.quarters[0], a));
    ASSERT_TRUE(TownshipCellOutline("W5", 50, 9, TownshipArea::kQuarter, 22, 0, h.quarters[1], b));
    EXPECT_EQ(half.quarter, h.half);
    EXPECT_NEAR(RingSignedArea(half.ring) / (RingSignedArea(a.ring) + RingSignedArea(b.ring)), 1.0,
                1e-12)
        << h.half;
    // Every vertex of the half is a vertex of one of its quarters.
    for (const GeoVertex& v : half.ring) {
      bool found = false;
      for (const GeoRing* q : {&a.ring, &b.ring})
        for (const GeoVertex& w : *q)
          if (w.latitude == v.latitude && w.longitude == v.longitude) found = true;
      EXPECT_TRUE(found) << h.half;
    }
  }
  TownshipCell cell;
  EXPECT_FALSE(TownshipCellOutline("W5", 50, 9, TownshipArea::kHalf, 22, 0, "NE", cell));
  EXPECT_FALSE(TownshipCellOutline("W5", 50, 9, TownshipArea::kHalf, 22, 0, "", cell));
}

TEST(TownshipCellsTest, QuartersAreFourLsds) {
  std::vector<TownshipCell> quarters;
  std::vector<TownshipCell> lsds;
  ASSERT_TRUE(TownshipCells("W4", 33, 20, TownshipArea::kQuarter, quarters));
  ASSERT_TRUE(TownshipCells("W4", 33, 20, TownshipArea::kLsd, lsds));
  ASSERT_EQ(quarters.size(), 144u);
  EXPECT_EQ(quarters[0].quarter, "SE");
  EXPECT_EQ(quarters[3].quarter, "NE");
  EXPECT_NEAR(SumOfAreas(quarters) / SumOfAreas(lsds), 1.0, 1e-9);
}

// The converted centre of an LSD lies inside the LSD's outline.
TEST(TownshipCellsTest, ConvertedCentreLiesInsideItsCell) {
  const struct {
    const char* label;
    int township, range;
  } places[] = {{"W5", 50, 9}, {"W4", 24, 29}, {"W2", 31, 16}, {"W1", 10, 5}, {"W6", 70, 3}};
  for (const auto& p : places) {
    std::vector<TownshipCell> cells;
    ASSERT_TRUE(TownshipCells(p.label, p.township, p.range, TownshipArea::kLsd, cells)) << p.label;
    for (const TownshipCell& c : cells) {
      char code[32];
      std::snprintf(code, sizeof code, "1%s%03d%02d%02d%02dCC0L", p.label, p.township, p.range,
                    c.section, c.lsd);
      std::string result, lat, lon;
      int status = 0;
      TownshipToGeographic("NEDNAD83", code, "", "", result, lat, lon, status);
      if (status >= 9000) continue;
      EXPECT_TRUE(RingContains(c.ring, std::stod(lat), std::stod(lon))) << code;
    }
  }
}

// The last range before the fifth meridian (114 degrees west): its cut cells
// end on one line, the corrected meridian line.
TEST(TownshipCellsTest, CellsCutByTheMeridianEndAtIt) {
  int found = 0;
  for (int range = 24; range <= 34 && found == 0; ++range) {
    std::vector<TownshipCell> cells;
    if (!TownshipCells("W4", 50, range, TownshipArea::kSection, cells)) break;
    double westmost = 0.0;
    for (const TownshipCell& c : cells) {
      if (!c.meridianCut) continue;
      ++found;
      double west = 0.0;
      for (const GeoVertex& v : c.ring) west = std::min(west, v.longitude);
      if (westmost == 0.0) westmost = west;
      EXPECT_EQ(west, westmost) << range << " " << c.section;
    }
    if (found > 0) {
      EXPECT_NEAR(westmost, -114.0, 0.01);
      EXPECT_LT(cells.size(), 36u + 1);
    }
  }
  EXPECT_GT(found, 0);
}

// A township of a special kind is cut at its irregular line: its cells
// do not reach past the line and some carry the kind.
TEST(TownshipCellsTest, SpecialTownshipsFollowTheirLine) {
  const struct {
    const char* label;
    int township, range, kind;
  } specials[] = {{"W2", 31, 5, 1}, {"W2", 20, 13, 4}, {"W2", 46, 23, 7}, {"E1", 11, 11, 9}};
  for (const auto& s : specials) {
    std::vector<TownshipCell> cells;
    TownshipFabricInfo info;
    ASSERT_TRUE(TownshipCells(s.label, s.township, s.range, TownshipArea::kLsd, cells, &info))
        << s.label << s.township;
    EXPECT_EQ(info.specialKind, s.kind);
    int cut = 0;
    for (const TownshipCell& c : cells) {
      EXPECT_GT(RingSignedArea(c.ring), 0.0);
      if (c.specialKind != 0) ++cut;
    }
    EXPECT_GT(cut, 0) << s.label << s.township;
    EXPECT_LE(cells.size(), 576u);
  }
}

TEST(TownshipCellsTest, BadTownshipsGiveNoCells) {
  std::vector<TownshipCell> cells;
  EXPECT_FALSE(TownshipCells("W0", 50, 9, TownshipArea::kLsd, cells));
  EXPECT_FALSE(TownshipCells("W5", 0, 9, TownshipArea::kLsd, cells));
  EXPECT_FALSE(TownshipCells("W5", 50, 35, TownshipArea::kLsd, cells));
  EXPECT_FALSE(TownshipCells("W5", 50, 9, TownshipArea::kLsd, cells, nullptr, '1'));
  EXPECT_TRUE(cells.empty());
  TownshipCell cell;
  EXPECT_TRUE(TownshipCellOutline("W5", 50, 9, 12, 6, "", false, cell));
  EXPECT_EQ(cell.lsd, 6);
  EXPECT_FALSE(TownshipCellOutline("W5", 50, 9, 37, 0, "", false, cell));
  EXPECT_FALSE(TownshipCellOutline("W5", 50, 9, TownshipArea::kQuarter, 12, 0, "EN", cell));
  EXPECT_FALSE(TownshipCellOutline("W5", 50, 9, TownshipArea::kLsd, 12, 17, "", cell));
}

// A section with its road allowances is the section and its road allowance
// together: the same area, and the section's outer corner to the south-west.
TEST(TownshipCellsTest, SectionWithItsRoadAllowances) {
  for (int section : {1, 6, 19, 36}) {
    TownshipCell proper, road, whole;
    ASSERT_TRUE(TownshipCellOutline("W5", 50, 9, TownshipArea::kSection, section, 0, "", proper));
    ASSERT_TRUE(TownshipCellOutline("W5", 50, 9, TownshipArea::kRoad, section, 0, "", road));
    ASSERT_TRUE(
        TownshipCellOutline("W5", 50, 9, TownshipArea::kSectionWithRoad, section, 0, "", whole));
    EXPECT_NEAR((RingSignedArea(proper.ring) + RingSignedArea(road.ring)) /
                    RingSignedArea(whole.ring),
                1.0, 1e-12)
        << section;
    EXPECT_EQ(whole.ring[0].latitude, road.ring[0].latitude);
    EXPECT_EQ(whole.ring[0].longitude, road.ring[0].longitude);
  }
}

// Four townships two by two, away from correction lines and meridians: the
// sections and road allowances of all four tile the block. Every edge inside
// the block is run once each way, across the township and range lines too,
// and the edges left over are those of the block's outline.
TEST(TownshipCellsTest, NeighbouringTownshipsShareTheirBoundaryVertices) {
  std::vector<TownshipCell> cells;
  std::vector<TownshipCell> townships;
  for (int township : {47, 48}) {
    for (int range : {10, 11}) {
      for (TownshipArea area : {TownshipArea::kSection, TownshipArea::kRoad}) {
        std::vector<TownshipCell> some;
        ASSERT_TRUE(TownshipCells("W5", township, range, area, some));
        ASSERT_EQ(some.size(), 36u);
        cells.insert(cells.end(), some.begin(), some.end());
      }
      std::vector<TownshipCell> whole;
      ASSERT_TRUE(TownshipCells("W5", township, range, TownshipArea::kTownship, whole));
      townships.push_back(whole.at(0));
    }
  }
  const std::map<Edge, int> edges = Edges(cells);
  const std::map<Edge, int> inner = Edges(townships);
  std::map<Edge, int> block;
  for (const auto& [edge, count] : inner)
    if (inner.count({edge.second, edge.first}) == 0) block[edge] = count;
  // The townships meet along four township sides, each run once each way:
  // two east-west sides of 30 lattice steps, two north-south sides of 27
  // (the three rows without a road allowance along their south side).
  EXPECT_EQ(inner.size() - block.size(), 2u * (2u * 30u + 2u * 27u));
  std::size_t outer = 0;
  for (const auto& [edge, count] : edges) {
    EXPECT_EQ(count, 1);
    if (edges.count({edge.second, edge.first}) == 0) {
      ++outer;
      EXPECT_EQ(block.count(edge), 1u) << edge.first.first << " " << edge.first.second;
    }
  }
  EXPECT_EQ(outer, block.size());
  EXPECT_NEAR(SumOfAreas(cells) / SumOfAreas(townships), 1.0, 1e-12);
}

double SouthMost(const GeoRing& ring) {
  double south = 90.0;
  for (const GeoVertex& v : ring) south = std::min(south, v.latitude);
  return south;
}

// A cut line on the south side of an irregular township (031-05W2, kind 1)
// carries a road allowance of 99 feet: the sections of row 3 end 99 feet
// north of the line, their road allowances reach down to the line, and a
// section with its road allowances is the two together.
TEST(TownshipCellsTest, RoadAllowanceOf99FeetAlongASpecialTownshipsCutLine) {
  int cut = 0;
  for (int section = 1; section <= 36; ++section) {
    TownshipCell proper, road, whole;
    const bool hasProper =
        TownshipCellOutline("W2", 31, 5, TownshipArea::kSection, section, 0, "", proper);
    ASSERT_EQ(TownshipCellOutline("W2", 31, 5, TownshipArea::kRoad, section, 0, "", road),
              hasProper)
        << section;
    if (!hasProper) continue;
    ASSERT_TRUE(
        TownshipCellOutline("W2", 31, 5, TownshipArea::kSectionWithRoad, section, 0, "", whole));
    EXPECT_NEAR((RingSignedArea(proper.ring) + RingSignedArea(road.ring)) /
                    RingSignedArea(whole.ring),
                1.0, 1e-9)
        << section;
    if (proper.specialKind == 0) continue;
    ++cut;
    EXPECT_EQ(SouthMost(road.ring), SouthMost(whole.ring)) << section;
    EXPECT_EQ(road.specialKind, 1);
    // 51.653021590 north, the line; the section 99 feet (30.175 m) north.
    EXPECT_NEAR(SouthMost(road.ring), 51.65302159, 5e-9) << section;
    const double lat = SouthMost(road.ring) * M_PI / 180.0;
    const double w = 1.0 - 0.0066943800229 * std::sin(lat) * std::sin(lat);
    const double metresPerDegree =
        6378137.0 * (1.0 - 0.0066943800229) / (w * std::sqrt(w)) * M_PI / 180.0;
    EXPECT_NEAR((SouthMost(proper.ring) - SouthMost(road.ring)) * metresPerDegree, 30.175, 0.05)
        << section;
  }
  EXPECT_EQ(cut, 6);  // sections 13 to 18
}

// Around a notch (046-23W2, kind 7: the south-east corner cut away) the
// 99 feet along the notch's south-facing line lie apart from section 24's
// own road allowance: a second piece of it, the band from the line to the
// section, east of the notch's west side.
TEST(TownshipCellsTest, RoadAllowanceAlongANotchIsASecondPiece) {
  std::vector<TownshipCell> roads;
  std::vector<TownshipCell> sections;
  ASSERT_TRUE(TownshipCells("W2", 46, 23, TownshipArea::kRoad, roads));
  ASSERT_TRUE(TownshipCells("W2", 46, 23, TownshipArea::kSection, sections));
  std::vector<const TownshipCell*> pieces;
  for (const TownshipCell& c : roads)
    if (c.piece == 2) pieces.push_back(&c);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0]->section, 24);
  EXPECT_TRUE(pieces[0]->road);
  EXPECT_EQ(pieces[0]->specialKind, 7);
  const TownshipCell* section = nullptr;
  for (const TownshipCell& c : sections)
    if (c.section == 24) section = &c;
  ASSERT_NE(section, nullptr);
  double south = 90, north = -90, west = 0, east = -180;
  for (const GeoVertex& v : pieces[0]->ring) {
    south = std::min(south, v.latitude);
    north = std::max(north, v.latitude);
    west = std::min(west, v.longitude);
    east = std::max(east, v.longitude);
  }
  // 99 feet (30.175 m) high, from the notch's west side to the range line.
  EXPECT_NEAR((north - south) * 111270.0, 30.175, 0.1);
  double sectionEast = -180;
  for (const GeoVertex& v : section->ring) sectionEast = std::max(sectionEast, v.longitude);
  EXPECT_EQ(east, sectionEast);
  // Above the notch the section proper ends on the band's north side.
  bool onBand = false;
  for (const GeoVertex& v : section->ring)
    if (v.latitude == north) onBand = true;
  EXPECT_TRUE(onBand);
  // The road allowance as one cell is its first piece.
  TownshipCell alone;
  ASSERT_TRUE(TownshipCellOutline("W2", 46, 23, TownshipArea::kRoad, 24, 0, "", alone));
  EXPECT_EQ(alone.piece, 1);
}

// One cell laid out alone is the same cell, to the bit, as in its township.
TEST(TownshipCellsTest, OneCellAloneIsTheCellOfItsTownship) {
  for (TownshipArea area : {TownshipArea::kLsd, TownshipArea::kQuarter, TownshipArea::kSection,
                            TownshipArea::kRoad, TownshipArea::kTownship}) {
    std::vector<TownshipCell> cells;
    ASSERT_TRUE(TownshipCells("W2", 46, 23, area, cells));
    for (const TownshipCell& c : cells) {
      if (c.piece != 1) continue;  // the strip along the notch, below
      TownshipCell alone;
      ASSERT_TRUE(TownshipCellOutline("W2", 46, 23, c.section, c.lsd, c.quarter, c.road, alone));
      ASSERT_EQ(alone.ring.size(), c.ring.size());
      for (std::size_t i = 0; i < c.ring.size(); ++i) {
        EXPECT_EQ(alone.ring[i].latitude, c.ring[i].latitude);
        EXPECT_EQ(alone.ring[i].longitude, c.ring[i].longitude);
      }
      EXPECT_EQ(alone.specialKind, c.specialKind);
    }
  }
}

TEST(NtsCellsTest, SheetsBlocksAndUnitsOnTheSecondsGrid) {
  NtsCell sheet;
  sheet.primary = 94;
  sheet.lettered = 'B';
  ASSERT_TRUE(NtsCellOutline(sheet, NtsArea::kSheet250k));
  // 094B: 56 to 57 north, 122 to 124 west.
  ASSERT_EQ(sheet.ring.size(), 4u);
  EXPECT_EQ(sheet.ring[0].latitude, 56.0);
  EXPECT_EQ(sheet.ring[0].longitude, -124.0);
  EXPECT_EQ(sheet.ring[2].latitude, 57.0);
  EXPECT_EQ(sheet.ring[2].longitude, -122.0);

  NtsCell unit = sheet;
  unit.sixteenth = 13;
  unit.block = 'L';
  unit.unit = 100;
  unit.quarter = 'C';
  ASSERT_TRUE(NtsCellOutline(unit, NtsArea::kQuarterUnit));
  // The north-west corner of the sheet: sixteenth 13 is in the north row at
  // the west end, block L, unit 100 and quarter C each at their north-west.
  EXPECT_EQ(unit.ring[2].latitude, 57.0);
  EXPECT_EQ(unit.ring[0].longitude, -124.0);
  EXPECT_NEAR(unit.ring[0].latitude, 57.0 - 15.0 / 3600.0, 1e-12);

  std::vector<NtsCell> cells;
  NtsCell s16 = sheet;
  s16.sixteenth = 16;
  ASSERT_TRUE(NtsCellsWithin(s16, NtsArea::kSheet50k, NtsArea::kUnit, cells));
  EXPECT_EQ(cells.size(), 1200u);
  double sum = 0.0;
  for (const NtsCell& c : cells) sum += RingSignedArea(c.ring);
  ASSERT_TRUE(NtsCellOutline(s16, NtsArea::kSheet50k));
  EXPECT_NEAR(sum / RingSignedArea(s16.ring), 1.0, 1e-12);
  EXPECT_FALSE(NtsCellsWithin(s16, NtsArea::kUnit, NtsArea::kBlock, cells));
  NtsCell bad = sheet;
  bad.primary = 121;
  EXPECT_FALSE(NtsCellOutline(bad, NtsArea::kSheet250k));
}

TEST(FrontierCellsTest, SectionsAndUnitsOfAGridArea) {
  std::vector<FrontierCell> cells;
  ASSERT_TRUE(FrontierCellsOfGridArea(60, 10, 110, 0, FrontierArea::kSection, cells));
  EXPECT_EQ(cells.size(), 80u);  // 60 to 67 degrees: 8 columns
  ASSERT_TRUE(FrontierCellsOfGridArea(59, 10, 110, 0, FrontierArea::kSection, cells));
  EXPECT_EQ(cells.size(), 100u);
  // Section 1 is the south-east section: 59 00 to 59 01 north, 110 00 to
  // 110 01.5 west.
  EXPECT_EQ(cells[0].ring[1].latitude, 59.0);
  EXPECT_EQ(cells[0].ring[1].longitude, -110.0);
  EXPECT_NEAR(cells[0].ring[0].longitude, -(110.0 + 1.5 / 60.0), 1e-12);
  ASSERT_TRUE(FrontierCellsOfGridArea(70, 10, 110, 30, FrontierArea::kUnit, cells));
  EXPECT_EQ(cells.size(), 1600u);
  EXPECT_FALSE(FrontierCellsOfGridArea(70, 10, 110, 15, FrontierArea::kUnit, cells));
  EXPECT_FALSE(FrontierCellsOfGridArea(39, 0, 110, 0, FrontierArea::kSection, cells));
}

}  // namespace
}  // namespace ostrel
