/*
 * Checks the building blocks of the township model one by one, with each test feeding literal
 * inputs and comparing against literal or recomputed values. The blocks are: the spheroid
 * constants and the scales derived from them, section and LSD sizes for each survey system, and
 * meridian labels with the meridian pairs and search table they map to. Also checked: how township
 * numbers fall into base lines and slots, section and LSD numbering, the nine reference-point
 * codes, the lattice points, the survey system of each region and the table of special townships.
 * No test relies on state left by another.
 */
#include "grids/township_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geodesy/conventions.h"

namespace ostrel::township {
namespace {

// The flattening is f = 1/293.465, and kALon is the equatorial radius in feet times
// degrees-to-radians, about 365,232 feet per degree. The first three checks are loose; the next
// three are tight enough that a constant off by more than its last digit fails.
TEST(TownshipSpheroid, ConstantsAreClarke1880InFeet) {
  const double f = 1.0 / 293.465;
  EXPECT_NEAR(kE2, 2 * f - f * f, 1e-15);
  EXPECT_NEAR(kALon, 20926202.0 * kDegToRad, 1e-6);
  EXPECT_NEAR(kALat, kALon * (1.0 - kE2), 1e-6);
  // The survey's 15-digit values lie within a unit of their 15th digit of
  // the values they stand for.
  EXPECT_LT(std::fabs(kE2 - (2 * f - f * f)), 5e-17);
  EXPECT_LT(std::fabs(kALon - 20926202.0 * kDegToRad), 1e-9);
  EXPECT_LT(std::fabs(kALat - kALon * (1.0 - kE2)), 1e-9);
  // The international foot, 0.3048 m, cut at nine decimals.
  EXPECT_LT(std::fabs(kFeetPerMetre - 1.0 / 0.3048), 5e-10);
  // 1 / 0.3048 = 3.2808398950131…, cut rather than rounded to 3.280839895.
  EXPECT_EQ(kFeetPerMetre, std::trunc(1e9 / 0.3048) / 1e9);
}

TEST(TownshipSpheroid, ScalesFollowTheSpheroid) {
  // At the equator sin φ = 0 and W = 1, so both scales equal their constants. At 90 degrees cos φ
  // = 0, which gives FLat = kALat / (1 − e²)^1.5.
  EXPECT_DOUBLE_EQ(FLat(0.0), kALat);
  EXPECT_DOUBLE_EQ(FLon(0.0), kALon);
  EXPECT_NEAR(FLon(90.0), 0.0, 1e-9);
  EXPECT_DOUBLE_EQ(FLat(90.0), kALat / std::pow(1.0 - kE2, 1.5));
  // With W = sqrt(1 − e² sin² φ), FLat = kALat / W³ and FLon = cos φ · kALon / W. ScalesAt must
  // carry exactly the same values.
  for (double phi : {49.0, 53.292133, 60.0, 70.29}) {
    const double s = std::sin(phi * kDegToRad);
    const double w = std::sqrt(1.0 - kE2 * s * s);
    EXPECT_NEAR(FLat(phi), kALat / (w * w * w), 1e-8) << phi;
    EXPECT_NEAR(FLon(phi), std::cos(phi * kDegToRad) * kALon / w, 1e-8) << phi;
    const Scales scales = ScalesAt(phi);
    EXPECT_EQ(scales.fLat, FLat(phi));
    EXPECT_EQ(scales.fLon, FLon(phi));
    EXPECT_EQ(scales.sinPhi, s);
  }
  // A township of six 5379-foot rows north of 49 degrees spans about 0.0874 degrees.
  EXPECT_NEAR(6 * 5379.0 / FLat(49.0), 0.0883, 0.001);
}

TEST(TownshipSystems, SectionSizes) {
  // The section extents step by 33 feet, from 5280 at index 1 to 5379 at index 4.
  EXPECT_EQ(kSectionExtent[1], 5280.0);
  EXPECT_EQ(kSectionExtent[2], 5313.0);
  EXPECT_EQ(kSectionExtent[3], 5346.0);
  EXPECT_EQ(kSectionExtent[4], 5379.0);
  struct Case {
    int system, rowIndex, columnIndex;
    double lsdHeight, lsdWidth;
    bool roads;
  };
  // System 4's LSD sizes equal a quarter of the index-2 and index-3 extents (5313 / 4 = 1328.25,
  // 5346 / 4 = 1336.5). The other systems' LSDs are 1320 feet each way, even though their indices
  // differ.
  for (const Case& c : std::vector<Case>{{1, 4, 4, 1320, 1320, true},
                                         {2, 4, 4, 1320, 1320, true},
                                         {3, 3, 3, 1320, 1320, true},
                                         {4, 2, 3, 1328.25, 1336.5, false},
                                         {5, 1, 1, 1320, 1320, false}}) {
    EXPECT_EQ(RowHeightIndex(c.system), c.rowIndex) << c.system;
    EXPECT_EQ(ColumnWidthIndex(c.system), c.columnIndex) << c.system;
    EXPECT_EQ(LsdHeightFeet(c.system), c.lsdHeight) << c.system;
    EXPECT_EQ(LsdWidthFeet(c.system), c.lsdWidth) << c.system;
    EXPECT_EQ(HasRoadAllowances(c.system), c.roads) << c.system;
  }
  // System 3 alternates S3 and S1, starting every township with S3.
  const std::vector<int> third = {3, 1, 3, 1, 3, 1};
  // Rows 1..6 of one township: system 3 alternates row heights, while systems 1 and 4 keep one.
  for (int row = 1; row <= 6; ++row) {
    EXPECT_EQ(RowHeightIndexOfRow(3, row), third[row - 1]);
    EXPECT_EQ(RowHeightIndexOfRow(1, row), 4);
    EXPECT_EQ(RowHeightIndexOfRow(4, row), 2);
  }
  // In system 3 the other index swaps 3 and 1; in system 2 it stays at the row's own index.
  EXPECT_EQ(OtherRowHeightIndex(3, 3), 1);
  EXPECT_EQ(OtherRowHeightIndex(3, 1), 3);
  EXPECT_EQ(OtherRowHeightIndex(2, 4), 4);
}

TEST(TownshipMeridians, LabelsAndTable) {
  MeridianLabel label;
  ASSERT_TRUE(ParseMeridianLabel("W5", label));
  EXPECT_EQ(label.letter, 'W');
  EXPECT_EQ(label.number, 5);
  ASSERT_TRUE(ParseMeridianLabel("EC", label));
  EXPECT_EQ(label.number, 12);
  EXPECT_EQ(LabelText(label), "EC");
  // Refused here: number 0, a second character outside the label set, a wrong letter, lowercase, a
  // third character, a missing number and empty text.
  for (const char* bad : {"W0", "WD", "X1", "w5", "W", "W51", ""})
    EXPECT_FALSE(ParseMeridianLabel(bad, label)) << bad;

  struct Case {
    const char* label;
    int system;
    double meridian, next;
    bool hasNext;
  };
  // Each label gives its own meridian and the next one in its direction. W1's next, 102.0045…, is
  // W2's meridian, and E1's next, 94.0, is E2's. Under system 5, W1 and E1 map to other meridians.
  // WC has no next.
  for (const Case& c : std::vector<Case>{
           {"W1", 3, 97.4578888888889, 102.0045833333333, true},
           {"E1", 3, 97.4578888888889, 94.0, true},
           {"W2", 2, 102.0045833333333, 106.0028055555556, true},
           {"W3", 3, 106.0028055555556, 110.005, true},
           {"W4", 3, 110.005, 114.0021388888889, true},
           {"W5", 4, 114.0021388888889, 118.0, true},
           {"W6", 3, 118.0, 122.0, true},
           {"WA", 3, 134.0, 138.0, true},
           {"WB", 3, 138.0, 141.0, true},
           {"WC", 3, 141.0, 0.0, false},
           {"E2", 3, 94.0, 90.0, true},
           {"E3", 3, 90.0, 86.0, true},
           {"EB", 3, 58.0, 54.0, true},
           {"EC", 3, 54.0, 52.0, true},
           {"W1", 5, 122.9302222222222, 134.0, true},
           {"E1", 5, 122.9302222222222, 114.0021388888889, true},
       }) {
    ASSERT_TRUE(ParseMeridianLabel(c.label, label));
    const MeridianPair pair = MeridiansOf(label, c.system);
    EXPECT_EQ(pair.meridian, c.meridian) << c.label << c.system;
    EXPECT_EQ(pair.next, c.next) << c.label << c.system;
    EXPECT_EQ(pair.hasNext, c.hasNext) << c.label << c.system;
  }
}

TEST(TownshipMeridians, SearchTable) {
  // In system 3 the table holds 24 meridians, 1-based and ascending from 52.0 to 141.0.
  const SearchMeridians all = SearchMeridianTable(3);
  EXPECT_EQ(all.lo, 1);
  EXPECT_EQ(all.hi, 24);
  const std::vector<double> expected = {
      52.0,  54.0,  58.0,  62.0,  66.0,  70.0,  74.0,  78.0,  82.0,  86.0,  90.0, 94.0,
      97.4578888888889, 102.0045833333333, 106.0028055555556, 110.005, 114.0021388888889,
      118.0, 122.0, 126.0, 130.0, 134.0, 138.0, 141.0};
  for (int i = 1; i <= 24; ++i) EXPECT_EQ(all.m[i], expected[i - 1]) << i;
  // Every index agrees with the label table: the base meridian of label j.
  for (int j = 1; j <= 23; ++j) {
    const MeridianLabel label = LabelOfSearchIndex(j);
    const int b = j < 13 ? j + 1 : j;
    EXPECT_EQ(MeridiansOf(label, 3).meridian, all.m[b]) << j;
  }
  EXPECT_EQ(LabelText(LabelOfSearchIndex(12)), "E1");
  EXPECT_EQ(LabelText(LabelOfSearchIndex(13)), "W1");
  EXPECT_EQ(LabelText(LabelOfSearchIndex(1)), "EC");
  EXPECT_EQ(LabelText(LabelOfSearchIndex(23)), "WB");

  // Systems 4 and 5 narrow lo..hi. System 5 puts its own values in 12..14, while m[15], outside
  // that span, still holds the system-3 entry.
  const SearchMeridians fourth = SearchMeridianTable(4);
  EXPECT_EQ(fourth.lo, 16);
  EXPECT_EQ(fourth.hi, 24);
  EXPECT_EQ(fourth.m[16], 110.005);

  const SearchMeridians fifth = SearchMeridianTable(5);
  EXPECT_EQ(fifth.lo, 12);
  EXPECT_EQ(fifth.hi, 14);
  EXPECT_EQ(fifth.m[12], 114.0021388888889);
  EXPECT_EQ(fifth.m[13], 122.9302222222222);
  EXPECT_EQ(fifth.m[14], 134.0);
  EXPECT_EQ(fifth.m[15], 106.0028055555556);
}

TEST(TownshipNumbering, BaseLinesAndSlots) {
  struct Case {
    int township, baseLine, slot;
    AdjacentSide adjacent;
  };
  using enum AdjacentSide;
  // The cases fit base line (t + 1) / 4 + 1 and slot (t + 1) % 4 + 2 in integer arithmetic:
  // township 50 gives 51 / 4 + 1 = 13 and 51 % 4 + 2 = 5. Slot 5 looks north and slot 2 south;
  // townships 0 and 1 also look south, the rest none.
  for (const Case& c : std::vector<Case>{{0, 1, 3, kSouth},
                                         {1, 1, 4, kSouth},
                                         {2, 1, 5, kNorth},
                                         {3, 2, 2, kSouth},
                                         {4, 2, 3, kNone},
                                         {5, 2, 4, kNone},
                                         {6, 2, 5, kNorth},
                                         {7, 3, 2, kSouth},
                                         {48, 13, 3, kNone},
                                         {49, 13, 4, kNone},
                                         {50, 13, 5, kNorth},
                                         {243, 62, 2, kSouth},
                                         {244, 62, 3, kNone}}) {
    EXPECT_EQ(BaseLineOf(c.township), c.baseLine) << c.township;
    EXPECT_EQ(SlotOf(c.township), c.slot) << c.township;
    EXPECT_EQ(AdjacentBaseLineOf(c.township), c.adjacent) << c.township;
  }
}

TEST(TownshipNumbering, SectionsAndLsds) {
  struct Case {
    int number, row, column;
  };
  // Sections run back and forth in rows of six. Numbers 1..6 fill row 1 from column 1, then 7..12
  // return from column 6, so 12 sits in column 1. LSDs do the same in rows of four: 5 is in column
  // 4 and 8 in column 1.
  for (const Case& c : std::vector<Case>{
           {1, 1, 1}, {6, 1, 6}, {7, 2, 6}, {12, 2, 1}, {13, 3, 1}, {16, 3, 4}, {31, 6, 6},
           {36, 6, 1}}) {
    EXPECT_EQ(SectionRow(c.number), c.row) << c.number;
    EXPECT_EQ(SectionColumn(c.number), c.column) << c.number;
  }
  for (const Case& c : std::vector<Case>{
           {1, 1, 1}, {4, 1, 4}, {5, 2, 4}, {8, 2, 1}, {12, 3, 4}, {13, 4, 4}, {16, 4, 1}}) {
    EXPECT_EQ(LsdRow(c.number), c.row) << c.number;
    EXPECT_EQ(LsdColumn(c.number), c.column) << c.number;
  }
  // Numbering and splitting must round-trip for every section and LSD.
  for (int s = 1; s <= 36; ++s) EXPECT_EQ(SectionNumber(SectionRow(s), SectionColumn(s)), s);
  for (int l = 1; l <= 16; ++l) EXPECT_EQ(LsdNumber(LsdRow(l), LsdColumn(l)), l);
}

TEST(TownshipReferencePoints, NineCodes) {
  struct Case {
    const char* code;
    int row, column, latticeRow, latticeColumn;
  };
  // The lattice row and column are 2 × row − 1 and 2 × column − 1 on a 5 × 5 lattice, e.g. NW at
  // 3,3 → 5,5.
  for (const Case& c : std::vector<Case>{{"SE", 1, 1, 1, 1},
                                         {"SC", 1, 2, 1, 3},
                                         {"SW", 1, 3, 1, 5},
                                         {"EC", 2, 1, 3, 1},
                                         {"CC", 2, 2, 3, 3},
                                         {"WC", 2, 3, 3, 5},
                                         {"NE", 3, 1, 5, 1},
                                         {"NC", 3, 2, 5, 3},
                                         {"NW", 3, 3, 5, 5}}) {
    ReferencePoint p;
    ASSERT_TRUE(FindReferencePoint(c.code, p)) << c.code;
    EXPECT_EQ(p.row, c.row) << c.code;
    EXPECT_EQ(p.column, c.column) << c.code;
    EXPECT_EQ(p.latticeRow, c.latticeRow) << c.code;
    EXPECT_EQ(p.latticeColumn, c.latticeColumn) << c.code;
    EXPECT_EQ(ReferencePointCode(c.row, c.column), c.code);
  }
  ReferencePoint p;
  // Only the odd positions of the text count: "CS" and "CW" straddle two codes.
  for (const char* bad : {"CS", "CW", "EN", "XX", "se", "  ", "@A", "S", "SEE", ""})
    EXPECT_FALSE(FindReferencePoint(bad, p)) << bad;
  // Every other text of two bytes names none.
  int found = 0;
  // Tries all 65,536 two-byte texts. The expected answer is whether the text equals a pair at an
  // even offset of kReferencePointCodes, and exactly nine texts must match.
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) {
      const char text[2] = {static_cast<char>(a), static_cast<char>(b)};
      const std::string_view code(text, 2);
      bool nine = false;
      for (std::size_t k = 0; k < kReferencePointCodes.size(); k += 2)
        nine = nine || kReferencePointCodes.substr(k, 2) == code;
      EXPECT_EQ(FindReferencePoint(code, p), nine) << a << " " << b;
      found += nine;
    }
  EXPECT_EQ(found, 9);
}

TEST(TownshipReferencePoints, Lattice) {
  struct Case {
    const char* point;
    int row, column;
    const char* writtenBack;
  };
  // @A..@D name the inner points at rows and columns 2 or 4 and write back unchanged. Other known
  // letters land on points of the nine codes and write back as those codes. Everything else falls
  // back to the centre 3,3 written "CC": unknown letters, wrong lengths and texts without a
  // leading '@'. Lowercase is accepted.
  for (const Case& c : std::vector<Case>{
           {"@A", 2, 2, "@A"}, {"@B", 2, 4, "@B"}, {"@C", 4, 4, "@C"}, {"@D", 4, 2, "@D"},
           {"@S", 1, 3, "SC"}, {"@W", 3, 5, "WC"}, {"@H", 5, 1, "NE"}, {"@N", 5, 3, "NC"},
           {"@G", 5, 5, "NW"}, {"@E", 3, 3, "CC"}, {"@F", 3, 3, "CC"}, {"@M", 3, 3, "CC"},
           {"@ ", 3, 3, "CC"}, {"@X", 3, 3, "CC"}, {"@1", 3, 3, "CC"}, {"@@", 3, 3, "CC"},
           {"@a", 2, 2, "@A"}, {"XX", 3, 3, "CC"}, {"  ", 3, 3, "CC"}, {"A@", 3, 3, "CC"},
           {"@", 3, 3, "CC"}, {"", 3, 3, "CC"}, {"@AB", 3, 3, "CC"}, {"SE", 1, 1, "SE"},
           {"nw", 5, 5, "NW"}, {"WC", 3, 5, "WC"}}) {
    const LatticePoint p = ResolveLatticePoint(c.point);
    EXPECT_EQ(p.row, c.row) << c.point;
    EXPECT_EQ(p.column, c.column) << c.point;
    EXPECT_EQ(p.writtenBack, c.writtenBack) << c.point;
  }
  // Every point of the lattice letters has an even row + column.
  for (char letter : std::string(kLatticeLetters)) {
    const LatticePoint p = ResolveLatticePoint(std::string{'@', letter});
    EXPECT_EQ((p.row + p.column) % 2, 0) << letter;
  }
}

TEST(TownshipRegions, CornersOfEveryRegion) {
  struct Case {
    const char* label;
    int township, range, system;
  };
  // The cases sit on both sides of region boundaries. W1 township 27 reads system 3 at range 28
  // and 1 at range 29, and W2 township 45 switches 1, 3, 1 across ranges 22, 23..25, 26.
  for (const Case& c : std::vector<Case>{
           // E1
           {"E1", 0, 1, 1}, {"E1", 10, 17, 1}, {"E1", 10, 18, 3}, {"E1", 11, 1, 1},
           {"E1", 19, 10, 1}, {"E1", 11, 11, 3}, {"E1", 20, 1, 1}, {"E1", 26, 7, 1},
           {"E1", 20, 8, 3}, {"E1", 27, 1, 3},
           // W1
           {"W1", 0, 1, 1}, {"W1", 26, 34, 1}, {"W1", 27, 28, 3}, {"W1", 27, 29, 1},
           {"W1", 30, 34, 1}, {"W1", 31, 29, 3},
           // W2
           {"W2", 0, 1, 2}, {"W2", 2, 8, 2}, {"W2", 3, 1, 3}, {"W2", 2, 9, 3},
           {"W2", 18, 1, 3}, {"W2", 19, 1, 2}, {"W2", 26, 12, 2}, {"W2", 26, 13, 3},
           {"W2", 27, 1, 2}, {"W2", 30, 16, 2}, {"W2", 30, 17, 3}, {"W2", 31, 1, 3},
           {"W2", 44, 21, 1}, {"W2", 44, 20, 3}, {"W2", 44, 22, 3}, {"W2", 45, 21, 1},
           {"W2", 45, 22, 1}, {"W2", 45, 23, 3}, {"W2", 45, 25, 3}, {"W2", 45, 26, 1},
           {"W2", 45, 34, 1}, {"W2", 46, 23, 3}, {"W2", 46, 24, 1}, {"W2", 47, 34, 1},
           {"W2", 48, 24, 1}, {"W2", 48, 27, 1}, {"W2", 48, 28, 3}, {"W2", 49, 24, 3},
           {"W2", 43, 21, 3},
           // W3
           {"W3", 41, 1, 3}, {"W3", 42, 1, 1}, {"W3", 42, 2, 3}, {"W3", 43, 1, 1},
           {"W3", 44, 3, 1}, {"W3", 44, 4, 3}, {"W3", 45, 1, 1}, {"W3", 47, 1, 1},
           {"W3", 45, 2, 3}, {"W3", 48, 1, 3},
           // everywhere else
           {"W4", 10, 10, 3}, {"W4", 0, 1, 3}, {"E2", 5, 5, 3}, {"WC", 244, 34, 3}}) {
    MeridianLabel label;
    ASSERT_TRUE(ParseMeridianLabel(c.label, label));
    EXPECT_EQ(SurveyRegionSystem(label, c.township, c.range), c.system)
        << c.label << " " << c.township << " " << c.range;
  }
}

// The special cells agree with the regions: A-type cells lie inside the
// first- and second-system regions, the others are third-system cells; and
// none lies outside E1, W1, W2, W3 or north of township 49.
TEST(TownshipSpecials, AgreeWithTheRegions) {
  // Scans every township and range of each label, checking each special cell against the region
  // system at the same cell.
  int specials = 0;
  for (const char* text : {"E1", "E2", "EC", "W1", "W2", "W3", "W4", "W5", "W6", "W7", "WC"}) {
    MeridianLabel label;
    ASSERT_TRUE(ParseMeridianLabel(text, label));
    for (int t = 0; t <= kMaxTownship; ++t) {
      for (int r = 1; r <= kMaxRange; ++r) {
        SpecialTownship special;
        if (!FindSpecialTownship(label, t, r, special)) continue;
        ++specials;
        const std::string where = std::string(text) + " " + std::to_string(t) + " " + std::to_string(r);
        // Specials may only be found under E1 and W1..W3: a number of at most 3, with letter W
        // unless the number is 1.
        EXPECT_TRUE(label.number <= 3 && (label.letter == 'W' || label.number == 1)) << where;
        EXPECT_LE(t, 49) << where;
        EXPECT_GE(special.kind, 1) << where;
        EXPECT_LE(special.kind, 12) << where;
        // An A-type cell must read system 1 or 2, and any other special cell system 3.
        const int system = SurveyRegionSystem(label, t, r);
        if (special.aType)
          EXPECT_LE(system, 2) << where;
        else
          EXPECT_EQ(system, 3) << where;
        // The corner township is the cell itself or a neighbour.
        EXPECT_LE(std::abs(special.township - t), 1) << where;
        EXPECT_LE(std::abs(special.range - r), 1) << where;
      }
    }
  }
  // The table lists 194 cells (48 of E1, 39 of W1, 92 of W2, 15 of W3); a
  // cell listed twice would show as fewer.
  EXPECT_EQ(specials, 194);
}

}  // namespace
}  // namespace ostrel::township
