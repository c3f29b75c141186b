// The readers of a township status's parts, on successes, failures and
// the negative numbers a caller may hand in: each is the digit arithmetic
// of the status as given.
#include <gtest/gtest.h>

#include "grids/township_status.h"

namespace ostrel::township {
namespace {

struct StatusParts {
  int status;
  bool aType;
  int kind;
  bool meridianCut;
  int grade;
};

constexpr StatusParts kStatuses[] = {
    {0, false, 0, false, kInsideArea},
    {7, false, 7, false, kInsideArea},
    {50, true, 0, false, kInsideArea},
    {62, true, 12, false, kInsideArea},
    {912, false, 12, true, kInsideArea},
    {962, true, 12, true, kInsideArea},
    {1000, false, 0, false, kSouthRoad},
    {2050, true, 0, false, kWestRoad},
    {3903, false, 3, true, kRoadCorner},
    {4000, false, 0, false, kOutside},
    {7957, true, 7, true, kCutOff},
    {9000, false, 0, false, 9000},
    {9912, false, 12, true, 9000},
    {19900, false, 0, true, 19000},
    {-1, false, -1, false, 0},
    {-950, false, -50, false, 0},
    {-7000, false, 0, false, -7000},
};

TEST(TownshipStatusReaders, ReadTheDigitsOfAnyStatus) {
  for (const StatusParts& s : kStatuses) {
    SCOPED_TRACE(s.status);
    EXPECT_EQ(NamesATypeTownship(s.status), s.aType);
    EXPECT_EQ(SpecialKindOf(s.status), s.kind);
    EXPECT_EQ(CutByMeridian(s.status), s.meridianCut);
    EXPECT_EQ(AreaGradeOf(s.status), s.grade);
    EXPECT_EQ(InsideArea(s.status), s.grade == kInsideArea);
    EXPECT_EQ(AreaCutOff(s.status), s.grade == kCutOff);
  }
}

TEST(TownshipStatusReaders, ReadWhatSuccessAndFailureAddUp) {
  // A success: meridian cut, A-type mark, area grade and kind.
  const int success = kMeridianCut + kATypeTownship + kWestRoad + 4;
  EXPECT_TRUE(CutByMeridian(success));
  EXPECT_TRUE(NamesATypeTownship(success));
  EXPECT_EQ(AreaGradeOf(success), kWestRoad);
  EXPECT_EQ(SpecialKindOf(success), 4);
  // A failure: kFailure, the meridian cut and the kind.
  const int failure = 9000 + kMeridianCut + 11;
  EXPECT_TRUE(CutByMeridian(failure));
  EXPECT_FALSE(NamesATypeTownship(failure));
  EXPECT_EQ(SpecialKindOf(failure - 9000), 11);
}

}  // namespace
}  // namespace ostrel::township
