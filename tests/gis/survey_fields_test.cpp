// Naming surveyed cells from the field values of provincial layers, and
// the field options of the import.
#include "gis/survey_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "grids/cell_outline.h"

namespace ostrel::gis::survey {
namespace {

// One row of PartsNameTheirCell: the six field values, then either the expected label and area
// name, or an empty label and the reason text, which the loop compares whole.
struct PartsCase {
  CellParts parts;
  const char* label;  // empty: no cell
  const char* area;   // or the start of the reason
};

// The rows show how fields are read. Blanks around a number are trimmed, "1.0" and "1.000" count
// as whole numbers but "7.5" does not, and an LSD or section of "0" counts as absent. The meridian
// may be written 5, W5, W5M or e1, quarters lose their dots, and township letters are upper-cased.
// A quarter given with an LSD must contain it (SE holds LSD 7, NW does not), and the label then
// names only the LSD.
TEST(SurveyFields, PartsNameTheirCell) {
  const PartsCase cases[] = {
      {{"5", "9", "50", "22", "", "7"}, "07-22-050-09W5", "lsd"},
      {{"W5", "09", "050", "22", "sw", ""}, "SW-22-050-09W5", "quarter"},
      {{"W5M", "9", "50", "22", "N.E.", "0"}, "NE-22-050-09W5", "quarter"},
      {{" 4 ", "1.0", "1.000", "1", "", ""}, "01-001-01W4", "section"},
      {{"6", "3", "80", "0", "", ""}, "080-03W6", "township"},
      {{"6", "3", "80", "", "", ""}, "080-03W6", "township"},
      {{"e1", "2", "7", "36", "NW", "13"}, "13-36-007-02E1", "lsd"},
      {{"1", "29", "28A", "9", "", "9"}, "09-09-028A-29W1", "lsd"},
      {{"1", "29", "28a", "", "", ""}, "028A-29W1", "township"},
      {{"5", "9", "50", "22", "SE", "7"}, "07-22-050-09W5", "lsd"},  // quarter agrees
      // Not cells.
      {{"5", "9", "50", "22", "NW", "7"}, "", "LSD 7 is not in the NW quarter"},
      {{"5", "x", "50", "22", "", ""}, "", "range 'x' is not a number"},
      {{"5", "9", "50", "22", "", "7.5"}, "", "LSD '7.5' is not a number"},
      {{"5", "9", "50", "37", "", ""}, "", "section 37 is not 1 to 36"},
      {{"5", "9", "50", "22", "", "17"}, "", "LSD 17 is not 1 to 16"},
      {{"5", "9", "50", "22", "Q", ""}, "", "quarter 'Q' is not NE, NW, SE or SW"},
      {{"5", "35", "50", "", "", ""}, "", "range 35 is not 1 to 34"},
      {{"5", "9", "0", "", "", ""}, "", "township 0 is not 1 to 244"},
      {{"9", "9", "50", "", "", ""}, "", "meridian W9 is not a meridian of the grid"},
      {{"X5", "9", "50", "", "", ""}, "", "meridian 'X5' is not a meridian"},
      {{"", "9", "50", "1", "", ""}, "", "no meridian, range or township"},
      {{"5", "9", "50", "", "", "7"}, "", "an LSD needs a section"},
      {{"5", "9", "50", "", "NE", ""}, "", "a quarter needs a section"},
  };
  for (const PartsCase& c : cases) {
    SurveyCell cell;
    std::string reason;
    const bool ok = CellFromParts(c.parts, cell, reason);
    // Joins the six parts with bars so a failure names its row, e.g. "5|9|50|22||7".
    const std::string what = c.parts.meridian + "|" + c.parts.range + "|" + c.parts.township + "|" +
                             c.parts.section + "|" + c.parts.quarter + "|" + c.parts.lsd;
    // An empty expected label marks a row that must fail, and c.area then holds the reason.
    if (*c.label != '\0') {
      ASSERT_TRUE(ok) << what << ": " << reason;
      EXPECT_EQ(cell.label, c.label) << what;
      EXPECT_STREQ(AreaName(cell.area), c.area) << what;
    } else {
      // The label is streamed to show what a wrongly accepted row produced.
      EXPECT_FALSE(ok) << what << " gave " << cell.label;
      EXPECT_EQ(reason, c.area) << what;
    }
  }
}

// Accepted: a bare label, a spelled-out form with LSD/Sec/Twp/Rge words, a label wrapped in a
// prefix and suffix, and section-township-range with unpadded numbers. A half section, a label of
// another system and empty text give no cell.
TEST(SurveyFields, DescriptionsNameTheirCell) {
  const struct {
    const char* text;
    const char* label;  // empty: no cell
  } cases[] = {
      {"NW-22-050-09W5", "NW-22-050-09W5"},
      {"LSD 7 Sec 22 Twp 50 Rge 9 W5M", "07-22-050-09W5"},
      {"100/07-22-050-09W5/00", "07-22-050-09W5"},
      {"22-50-9 W5", "22-050-09W5"},
      {"050-09W5", "050-09W5"},
      {"N1/2-22-050-09W5", ""},
      {"094-B-16", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SurveyCell cell;
    std::string reason;
    const bool ok = CellFromText(c.text, cell, reason);
    // A success must produce exactly the non-empty expected label, and every failure must come
    // with a reason.
    EXPECT_EQ(ok, *c.label != '\0') << c.text << ": " << reason;
    if (ok) EXPECT_EQ(cell.label, c.label) << c.text;
    else EXPECT_FALSE(reason.empty()) << c.text;
  }
}

// Tries 3×3×3×3×3 = 243 combinations at range 2 and skips those CellFromParts refuses, such as an
// LSD or quarter without a section or an LSD outside its quarter. Equal counts of distinct keys
// and distinct labels are what the test holds to, since a key shared by two labels would lower the
// key count. More than 90 labels keeps the check from passing on a handful.
TEST(SurveyFields, KeysAreOnePerLabel) {
  std::set<std::uint64_t> keys;
  std::set<std::string> labels;
  for (const char* lsd : {"", "1", "16"})
    for (const char* quarter : {"", "NE", "SW"})
      for (const char* section : {"", "1", "36"})
        for (const char* township : {"1", "1A", "126"})
          for (const char* meridian : {"W1", "E1", "W6"}) {
            SurveyCell cell;
            std::string reason;
            if (!CellFromParts({meridian, "2", township, section, quarter, lsd}, cell, reason))
              continue;
            keys.insert(cell.key);
            labels.insert(cell.label);
          }
  EXPECT_GT(labels.size(), 90u);
  EXPECT_EQ(keys.size(), labels.size());
}

TEST(SurveyFields, FieldOptions) {
  FieldNames names;
  std::string error;
  ASSERT_TRUE(ParseFieldNames("meridian=M,range=RGE,township=TWP,section=SEC,quarter=QS,lsd=LS",
                              names, error))
      << error;
  EXPECT_EQ(names.meridian, "M");
  EXPECT_EQ(names.quarter, "QS");
  EXPECT_EQ(names.lsd, "LS");
  // Spaces around a pair are dropped (" range=R " reads as range R) and the order is free. Section
  // comes back empty even though the call before set SEC, so each parse starts from empty names.
  ASSERT_TRUE(ParseFieldNames("township=T, range=R ,meridian=M", names, error)) << error;
  EXPECT_EQ(names.range, "R");
  EXPECT_TRUE(names.section.empty());
  // Meridian, range and township are the required three. An unknown part, a part named twice and a
  // part without '=' each fail with their own message, and empty text reads as missing all three.
  const struct {
    const char* text;
    const char* error;
  } bad[] = {
      {"meridian=M,range=R", "--fields needs at least meridian=, range= and township="},
      {"meridian=M,range=R,township=T,sector=S",
       "--fields: 'sector' is no part (meridian, range, township, section, quarter, lsd)"},
      {"meridian=M,range=R,township=T,range=Q", "--fields names the range twice"},
      {"meridian=M,range,township=T", "--fields takes PART=FIELD pairs, not 'range'"},
      {"", "--fields needs at least meridian=, range= and township="},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(ParseFieldNames(c.text, names, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }

  // Corner fields must be exactly eight names, NE easting first and SE northing last. Three names,
  // nine names, nine with an empty one, and empty text all fail.
  CornerFields corners;
  ASSERT_TRUE(ParseCornerFields("NE_E,NE_N,NW_E,NW_N,SW_E,SW_N,SE_E,SE_N", corners, error));
  EXPECT_EQ(corners[0], "NE_E");
  EXPECT_EQ(corners[7], "SE_N");
  for (const char* text : {"A,B,C", "A,B,C,D,E,F,G,H,I", "A,B,,D,E,F,G,H,I", ""})
    EXPECT_FALSE(ParseCornerFields(text, corners, error)) << text;
}

// ReadCoordinate trims blanks and takes a plain decimal. It refuses empty text, a comma as decimal
// mark, nan, inf, and 1e999, which overflows a double.
TEST(SurveyFields, CoordinatesAreFiniteNumbers) {
  double v = 0;
  EXPECT_TRUE(ReadCoordinate(" 612345.25 ", v));
  EXPECT_EQ(v, 612345.25);
  EXPECT_TRUE(ReadCoordinate("-114.5", v));
  EXPECT_EQ(v, -114.5);
  for (const char* text : {"", "abc", "1,5", "nan", "inf", "1e999"})
    EXPECT_FALSE(ReadCoordinate(text, v)) << text;
}

// Each cell is asked twice, so whatever the check keeps from the first call must give the same
// answer on the second. Every row parses; the false rows are well-formed cells that the grid
// lacks.
TEST(SurveyFields, GridCheck) {
  GridCheck grid;
  const struct {
    CellParts parts;
    bool exists;
  } cases[] = {
      {{"5", "9", "50", "22", "", "7"}, true},
      {{"5", "9", "50", "", "", ""}, true},
      {{"5", "34", "1", "", "", ""}, false},  // past the sixth meridian
      {{"5", "34", "1", "1", "", ""}, false},
      {{"4", "31", "1", "1", "SE", "1"}, false},
  };
  for (const auto& c : cases) {
    SurveyCell cell;
    std::string reason;
    ASSERT_TRUE(CellFromParts(c.parts, cell, reason)) << reason;
    EXPECT_EQ(grid.Exists(cell), c.exists) << cell.label;
    EXPECT_EQ(grid.Exists(cell), c.exists) << cell.label << " (kept)";
  }
}

// The distance in km from a point to a cell's outline (zero inside), side
// by side on the plane about the point, as GridCheck measures degrees.
double OutlineKm(const GeoRing& ring, double latitude, double longitude) {
  // A point inside the ring is at zero, so only outside points need the edge scan.
  if (RingContains(ring, latitude, longitude)) return 0;
  // ky is km per degree of latitude on a sphere of 6371.0088 km radius, about 111.195. kx shrinks
  // it by the cosine of the point's latitude, to about 66.9 km per degree of longitude at 53°N.
  const double ky = 6371.0088 * std::numbers::pi / 180, kx = ky * std::cos(latitude * std::numbers::pi / 180);
  // best starts far above any real distance, so an empty ring gives 1e9.
  double best = 1e9;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const GeoVertex& a = ring[i];
    // The modulo closes the ring by pairing the last vertex with the first.
    const GeoVertex& b = ring[(i + 1) % ring.size()];
    // Coordinates are taken relative to the point, so the point is the origin and the distance is
    // the length of the nearest point on the edge.
    const double ax = (a.longitude - longitude) * kx, ay = (a.latitude - latitude) * ky;
    const double dx = (b.longitude - a.longitude) * kx, dy = (b.latitude - a.latitude) * ky;
    // t is where the edge a + t·d comes nearest the origin, clamped to the segment. For example,
    // an edge from (3, -1) to (3, 1) km gives t = 0.5 and a distance of 3.
    const double t = std::clamp(-(ax * dx + ay * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    best = std::min(best, std::hypot(ax + t * dx, ay + t * dy));
  }
  return best;
}

// The distance to the grid's cell, from points about a cell and far from
// it, against the distance to the cell's outline: within a few metres.
TEST(SurveyFields, DistanceToTheGridsCell) {
  GridCheck grid;
  const struct {
    CellParts parts;
    int section, lsd;
    const char* quarter;
  } cells[] = {
      {{"5", "9", "50", "22", "", "7"}, 22, 7, ""},    {{"5", "9", "50", "22", "", "14"}, 22, 14, ""},
      {{"5", "9", "50", "22", "NW", ""}, 22, 0, "NW"}, {{"5", "9", "50", "22", "SE", ""}, 22, 0, "SE"},
      {{"5", "9", "50", "22", "", ""}, 22, 0, ""},     {{"5", "9", "50", "", "", ""}, 0, 0, ""},
      {{"4", "28", "50", "2", "", ""}, 2, 0, ""},  // cut by the fifth meridian
  };
  // Degrees of latitude per km, about 0.008993 (1 / 111.195).
  const double kmNorth = 1 / (6371.0088 * std::numbers::pi / 180);
  for (const auto& c : cells) {
    SurveyCell cell;
    std::string reason;
    ASSERT_TRUE(CellFromParts(c.parts, cell, reason)) << reason;
    ASSERT_TRUE(grid.Exists(cell)) << cell.label;
    TownshipCell outline;
    ASSERT_TRUE(TownshipCellOutline(MeridianLabelOf(cell.location), cell.location.township,
                                    cell.location.range, c.section, c.lsd, c.quarter, false, outline));
    // The outline's vertex mean stands as the cell's middle; the zero distance asserted below
    // requires it to fall inside each of these cells.
    double latitude = 0, longitude = 0;
    for (const GeoVertex& v : outline.ring) {
      latitude += v.latitude / outline.ring.size();
      longitude += v.longitude / outline.ring.size();
    }
    // Degrees of longitude per km at that latitude, larger than kmNorth by 1/cos(latitude).
    const double kmEast = kmNorth / std::cos(latitude * std::numbers::pi / 180);
    EXPECT_EQ(grid.DistanceKm(cell, latitude, longitude), 0) << cell.label;
    // Uses 11 northward by 7 eastward offsets, 77 points per cell, from 100 km south to 10 km
    // north and from 10 km west to 3 km east. Each distance must agree with OutlineKm within 5 m,
    // both inside (zero) and outside.
    for (double north : {-100.0, -3.0, -1.0, -0.3, -0.1, 0.0, 0.1, 0.3, 1.0, 3.0, 10.0})
      for (double east : {-10.0, -1.0, -0.2, 0.0, 0.2, 1.0, 3.0}) {
        const double lat = latitude + north * kmNorth, lon = longitude + east * kmEast;
        const double d = grid.DistanceKm(cell, lat, lon), o = OutlineKm(outline.ring, lat, lon);
        EXPECT_NEAR(d, o, 0.005) << cell.label << " " << north << " " << east;
      }
  }
  // A quarter or LSD of a cut section is measured to the whole section: the
  // south-east corner of 02-050-28W4 is no further from its north-west
  // quarter or LSD 13 than from the section.
  SurveyCell cut;
  std::string reason;
  for (const char* lsd : {"", "13"}) {
    // With lsd empty the quarter is NW; with "13" the quarter is left empty so the LSD alone names
    // the cell.
    ASSERT_TRUE(CellFromParts({"4", "28", "50", "2", *lsd ? "" : "NW", lsd}, cut, reason)) << reason;
    EXPECT_EQ(grid.DistanceKm(cut, 53.2797, -113.9786), 0) << cut.label;
  }
  // Far off: a degree north of the township's north side is about 111 km.
  SurveyCell township;
  ASSERT_TRUE(CellFromParts({"5", "9", "50", "", "", ""}, township, reason)) << reason;
  TownshipCell whole;
  ASSERT_TRUE(TownshipCellOutline("W5", 50, 9, 0, 0, "", false, whole));
  double top = -90;
  for (const GeoVertex& v : whole.ring) top = std::max(top, v.latitude);
  // top + 1 is one degree of latitude north of the outline's highest vertex, which at 111.195 km
  // per degree is 111.2 km within 0.2.
  EXPECT_NEAR(grid.DistanceKm(township, top + 1, whole.ring[0].longitude), 111.2, 0.2);
}

}  // namespace
}  // namespace ostrel::gis::survey
