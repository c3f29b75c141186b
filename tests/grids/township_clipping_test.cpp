// The clipping of a laid-out section at the lines that break the township
// fabric, on a plain section of one degree square (latitudes 0 to 1 north,
// longitudes 10 to 11 west) so that every trimmed value can be read off.
#include <gtest/gtest.h>

#include "geodesy/conventions.h"
#include "grids/special_township.h"
#include "grids/township_clipping.h"
#include "grids/township_status.h"

namespace ostrel::township {
namespace {

// Row 0 .. 1 with a 0.1 road allowance on its south side, column 10 .. 11
// west with a 0.1 allowance on its west side; the LSD in row `lsdRow` and
// column `lsdColumn` of the section proper; the reference at point (row,
// column) of the area, on the lattice for area L.
ClipState Section(char area, int row, int column, int lsdRow = 1, int lsdColumn = 1) {
  ClipState s;
  s.area = area;
  s.rowSouth = 0.0;
  s.rowNorth = 1.0;
  s.rowAllowance = 0.1;
  s.otherRowAllowance = 0.05;
  s.rowAllowance99 = 0.15;
  s.columnEast = 10.0;
  s.columnWest = 11.0;
  s.columnAllowance = 0.1;
  s.columnAllowance99 = 0.15;
  s.lsdRow = lsdRow;
  s.lsdColumn = lsdColumn;
  s.lsdSouth = 0.1 + (lsdRow - 1) * 0.225;
  s.lsdNorth = s.lsdSouth + 0.225;
  s.lsdEast = 10.0 + (lsdColumn - 1) * 0.225;
  s.lsdWest = s.lsdEast + 0.225;
  if (area == 'L') {
    s.latticeRow = row;
    s.latticeColumn = column;
    s.referenceLatitude = s.lsdSouth + 0.225 * (row - 1) / 4.0;
    s.referenceLongitude = s.lsdEast + 0.225 * (column - 1) / 4.0;
  } else {
    s.pointRow = row;
    s.pointColumn = column;
    const double south = area == 'R' && row == 1 ? 0.0 : 0.1;
    s.referenceLatitude = row == 1 ? south : (row == 2 ? 0.55 : 1.0);
    s.referenceLongitude = column == 1 ? 10.0 : (column == 2 ? 10.45 : (area == 'R' ? 11.0 : 10.9));
  }
  return s;
}

TEST(TownshipClippingTest, NextMeridianWest) {
  // Line at 10.95: the test line 10.85 cuts the section; flag 3.
  ClipState s = Section('S', 3, 3);
  ASSERT_TRUE(ClipAtMeridian(s, 'W', 10.95));
  EXPECT_EQ(s.sectionFlag, 3);
  EXPECT_DOUBLE_EQ(s.columnWest, 10.95);
  EXPECT_DOUBLE_EQ(s.referenceLongitude, 10.85);  // a west reference goes to the test line
  EXPECT_EQ(SuccessStatus(s, false, 0.5, 10.5), kMeridianCut);

  ClipState r = Section('R', 3, 3);
  ASSERT_TRUE(ClipAtMeridian(r, 'W', 10.95));
  EXPECT_DOUBLE_EQ(r.referenceLongitude, 10.95);  // area R: onto the line itself

  ClipState east = Section('S', 1, 1);
  ASSERT_TRUE(ClipAtMeridian(east, 'W', 10.95));
  EXPECT_DOUBLE_EQ(east.referenceLongitude, 10.0);  // not on the side, not beyond: stays

  // The centre lies past the line: the conversion fails with 9900.
  ClipState centre = Section('R', 2, 2);
  EXPECT_FALSE(ClipAtMeridian(centre, 'W', 10.5));
  EXPECT_EQ(FailureStatus(centre), kFailure + kMeridianCut);

  // Wholly past: -3, reported as 7900 (a reference off the line's side would fail).
  ClipState past = Section('S', 1, 3);
  ASSERT_TRUE(ClipAtMeridian(past, 'W', 9.9));
  EXPECT_EQ(past.sectionFlag, -3);
  EXPECT_EQ(SuccessStatus(past, false, 0.5, 10.5), kCutOff + kMeridianCut);

  // Short of the line: untouched.
  ClipState clear = Section('S', 2, 2);
  ASSERT_TRUE(ClipAtMeridian(clear, 'W', 11.5));
  EXPECT_EQ(clear.sectionFlag, 0);
  EXPECT_DOUBLE_EQ(clear.columnWest, 11.0);
}

TEST(TownshipClippingTest, NextMeridianEastAndTheRange) {
  ClipState s = Section('S', 1, 1);
  ASSERT_TRUE(ClipAtMeridian(s, 'E', 10.05));
  EXPECT_EQ(s.sectionFlag, 4);
  EXPECT_DOUBLE_EQ(s.columnEast, 10.05);
  EXPECT_DOUBLE_EQ(s.referenceLongitude, 10.05);

  double rangeEast = 10.0, rangeWest = 16.0;
  EXPECT_TRUE(ClipRangeAtMeridian('W', 15.95, 0.1, rangeEast, rangeWest));
  EXPECT_DOUBLE_EQ(rangeWest, 15.95);
  EXPECT_FALSE(ClipRangeAtMeridian('W', 9.95, 0.1, rangeEast, rangeWest));  // wholly past
  rangeEast = 10.0;
  rangeWest = 16.0;
  EXPECT_TRUE(ClipRangeAtMeridian('E', 10.05, 0.1, rangeEast, rangeWest));
  EXPECT_DOUBLE_EQ(rangeEast, 10.05);
  EXPECT_DOUBLE_EQ(MeridianLinePosition('W', 15.95, 0.1, 15.9), 15.95);
  EXPECT_DOUBLE_EQ(MeridianLinePosition('W', 15.95, 0.1, 15.8), 15.8);
}

TEST(TownshipClippingTest, MeridianOnTheLsd) {
  // The LSD of the west column reaches the test line: flag 3, edge and
  // lattice point on the side move to the test line.
  ClipState s = Section('L', 3, 5, 2, 4);
  ASSERT_TRUE(ClipAtMeridian(s, 'W', 10.95));
  EXPECT_EQ(s.lsdFlag, 3);
  EXPECT_DOUBLE_EQ(s.lsdWest, 10.85);
  EXPECT_DOUBLE_EQ(s.referenceLongitude, 10.85);
  // The LSD of the east column is not touched: no flag for area L.
  ClipState e = Section('L', 3, 5, 2, 1);
  ASSERT_TRUE(ClipAtMeridian(e, 'W', 10.95));
  EXPECT_EQ(e.sectionFlag, 3);
  EXPECT_EQ(e.lsdFlag, 0);
  EXPECT_EQ(SuccessStatus(e, false, 0.4, 10.1), kInsideArea);
}

TEST(TownshipClippingTest, CorrectionLines) {
  ClipState north = Section('S', 3, 1);
  ASSERT_TRUE(ClipCorrectionLine(north, Side::kNorth, 0.95));
  EXPECT_DOUBLE_EQ(north.referenceLatitude, 0.95);
  EXPECT_DOUBLE_EQ(north.rowNorth, 0.95);

  ClipState south = Section('R', 1, 1);
  ASSERT_TRUE(ClipCorrectionLine(south, Side::kSouth, 0.02));
  EXPECT_DOUBLE_EQ(south.referenceLatitude, 0.02);  // area R: onto the boundary
  EXPECT_DOUBLE_EQ(south.rowSouth, 0.02);
  ClipState southS = Section('S', 1, 1);
  ASSERT_TRUE(ClipCorrectionLine(southS, Side::kSouth, 0.02));
  EXPECT_DOUBLE_EQ(southS.referenceLatitude, 0.12);  // past the road allowance

  // Top LSD row: its north edge and a lattice point of row 5 go onto the line.
  ClipState lsd = Section('L', 5, 1, 4, 1);
  ASSERT_TRUE(ClipCorrectionLine(lsd, Side::kNorth, 0.95));
  EXPECT_DOUBLE_EQ(lsd.lsdNorth, 0.95);
  EXPECT_DOUBLE_EQ(lsd.referenceLatitude, 0.95);
  // An LSD wholly past the line fails; so does a reference beyond it off the side.
  ClipState past = Section('L', 1, 1, 4, 1);
  EXPECT_FALSE(ClipCorrectionLine(past, Side::kNorth, 0.6));
  ClipState beyond = Section('L', 4, 1, 4, 1);
  EXPECT_FALSE(ClipCorrectionLine(beyond, Side::kNorth, 0.8));
}

TEST(TownshipClippingTest, OneLineKinds) {
  // Kind 1 through 0.3: the row starts there with a 99-foot allowance.
  ClipState s = Section('S', 1, 1);
  s.sectionKind = s.lsdKind = 1;
  s.cornerLatitude = 0.3;
  s.cornerLongitude = 10.4;
  ASSERT_TRUE(ClipSpecialTownship(s));
  EXPECT_EQ(s.sectionKind, 1);
  EXPECT_DOUBLE_EQ(s.rowSouth, 0.3);
  EXPECT_DOUBLE_EQ(s.rowAllowance, 0.15);
  EXPECT_DOUBLE_EQ(s.referenceLatitude, 0.45);
  EXPECT_EQ(SuccessStatus(s, false, 0.5, 10.5), 1);
  EXPECT_EQ(SuccessStatus(s, true, 0.4, 10.5), kSouthRoad + kATypeTownship + 1);  // on the cut line's allowance

  ClipState centre = Section('S', 2, 2);
  centre.sectionKind = centre.lsdKind = 1;
  centre.cornerLatitude = 0.5;
  EXPECT_FALSE(ClipSpecialTownship(centre));  // 0.55 lies at or beyond 0.65
  EXPECT_EQ(FailureStatus(centre), kFailure + 1);

  ClipState past = Section('S', 1, 1);
  past.sectionKind = past.lsdKind = 1;
  past.cornerLatitude = 1.2;
  ASSERT_TRUE(ClipSpecialTownship(past));
  EXPECT_EQ(past.sectionKind, -1);
  EXPECT_EQ(SuccessStatus(past, false, 0.5, 10.5), kCutOff + 1);

  ClipState clear = Section('S', 1, 1);
  clear.sectionKind = clear.lsdKind = 3;
  clear.cornerLongitude = 11.5;
  ASSERT_TRUE(ClipSpecialTownship(clear));
  EXPECT_EQ(clear.sectionKind, 0);
  EXPECT_EQ(clear.lsdKind, 0);
}

TEST(TownshipClippingTest, Notches) {
  // Kind 7 (south-east notch) through (0.3, 10.4): the south-east reference
  // goes to the notch's inner corner.
  ClipState s = Section('S', 1, 1);
  s.sectionKind = s.lsdKind = 7;
  s.cornerLatitude = 0.3;
  s.cornerLongitude = 10.4;
  ASSERT_TRUE(ClipSpecialTownship(s));
  EXPECT_EQ(s.sectionKind, 7);
  EXPECT_DOUBLE_EQ(s.referenceLatitude, 0.45);
  EXPECT_DOUBLE_EQ(s.referenceLongitude, 10.4);
  EXPECT_DOUBLE_EQ(s.columnEast, 10.0);  // a notch keeps the edges
  EXPECT_EQ(AreaGrade(s, 0.2, 10.2), kOutside);  // in the notch
  EXPECT_EQ(AreaGrade(s, 0.4, 10.2), kSouthRoad);  // in the cut line's allowance north of it
  EXPECT_EQ(AreaGrade(s, 0.4, 10.6), kInsideArea);
  EXPECT_EQ(AreaGrade(s, 0.7, 10.6), kInsideArea);

  // A reference in the notch two steps from its corner fails.
  ClipState deep = Section('S', 2, 2);
  deep.sectionKind = deep.lsdKind = 7;
  deep.cornerLatitude = 0.8;
  deep.cornerLongitude = 10.8;
  EXPECT_FALSE(ClipSpecialTownship(deep));
  EXPECT_EQ(FailureStatus(deep), kFailure + 7);

  // Wholly past the latitude line only: the longitude line's kind (4) alone.
  ClipState one = Section('S', 2, 3);
  one.sectionKind = one.lsdKind = 7;
  one.cornerLatitude = 1.2;
  one.cornerLongitude = 10.4;
  ASSERT_TRUE(ClipSpecialTownship(one));
  EXPECT_EQ(one.sectionKind, 4);
  EXPECT_DOUBLE_EQ(one.columnEast, 10.4);

  // The nearest corner of a blank reference at the notch's corner moves
  // onto the saved corner (kind 8, south-west).
  ClipState corner = Section('S', 1, 3);
  corner.sectionKind = corner.lsdKind = 8;
  corner.cornerLatitude = 0.3;
  corner.cornerLongitude = 10.6;
  MoveToNotchCorner(corner);
  EXPECT_DOUBLE_EQ(corner.referenceLatitude, 0.45);
  EXPECT_DOUBLE_EQ(corner.referenceLongitude, 10.45);
}

TEST(TownshipClippingTest, InsideBothLines) {
  // Kind 9: the township lies north of the latitude and east of the
  // longitude; both near edges become the lines with 99-foot allowances.
  ClipState s = Section('R', 1, 3);
  s.sectionKind = s.lsdKind = 9;
  s.cornerLatitude = 0.3;
  s.cornerLongitude = 10.7;
  ASSERT_TRUE(ClipSpecialTownship(s));
  EXPECT_EQ(s.sectionKind, 9);
  EXPECT_DOUBLE_EQ(s.rowSouth, 0.3);
  EXPECT_DOUBLE_EQ(s.columnWest, 10.7);
  EXPECT_DOUBLE_EQ(s.rowAllowance, 0.15);
  EXPECT_DOUBLE_EQ(s.columnAllowance, 0.15);
  EXPECT_DOUBLE_EQ(s.referenceLatitude, 0.3);   // area R: the lines themselves
  EXPECT_DOUBLE_EQ(s.referenceLongitude, 10.7);
}

TEST(TownshipClippingTest, AreaGradesAndStatus) {
  const ClipState s = Section('S', 1, 1);
  EXPECT_EQ(AreaGrade(s, 0.5, 10.5), kInsideArea);
  EXPECT_EQ(AreaGrade(s, 0.05, 10.5), kSouthRoad);
  EXPECT_EQ(AreaGrade(s, 0.5, 10.95), kWestRoad);
  EXPECT_EQ(AreaGrade(s, 0.05, 10.95), kRoadCorner);
  EXPECT_EQ(AreaGrade(s, -0.01, 10.5), kOutside);
  EXPECT_EQ(AreaGrade(s, 0.5, 11.01), kOutside);
  // An LSD of the south row reaches down to the row's south edge.
  const ClipState lsd = Section('L', 1, 1, 1, 2);
  EXPECT_EQ(AreaGrade(lsd, 0.05, 10.3), kSouthRoad);
  EXPECT_EQ(AreaGrade(lsd, 0.05, 10.5), kOutside);
  EXPECT_EQ(SuccessStatus(s, true, 0.5, 10.5), kATypeTownship);
}

TEST(TownshipClippingTest, SpecialTownshipReferences) {
  const struct {
    int kind;
    char letter;
    const char* point;
  } cases[] = {{1, 'W', "NE"}, {1, 'E', "NW"}, {2, 'W', "SE"}, {2, 'E', "SW"}, {5, 'W', "SW"},
               {7, 'E', "NW"}, {9, 'W', "NE"}, {12, 'E', "SW"}};
  for (const auto& c : cases) EXPECT_EQ(SpecialTownshipReference(c.kind, c.letter), c.point);
}

}  // namespace
}  // namespace ostrel::township
