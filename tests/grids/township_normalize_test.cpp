#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "geodesy/conventions.h"
#include "grids/township_model.h"

namespace ostrel {
namespace {

struct Normalized {
  std::string code;
  int status = -1;
};

Normalized Normalize(const std::string& code, const std::string& before = "untouched") {
  Normalized n{before, -1};
  NormalizeTownshipCode(code, n.code, n.status);
  return n;
}

TEST(NormalizeTownshipCode, WorkedExamples) {
  struct Case {
    const char* code;
    const char* normalized;
    int status;
  };
  for (const Case& c : std::vector<Case>{
           {"1w4050101200nw0s", "1W4050101200NW3S", 0},
           {"1W1001011200NW0S", "1W1001011200NW1S", 0},
           {"1W1001011200NW2S", "1W1001011200NW2S", kFailure},
           {"1W2019051200CC0S", "1W2019051200CC2S", 0},
           {"1W2019051200CC3S", "1W2019051200SE3S", 52},
           {"1E1011121200NW0S", "1E1010121200NE3S", 1},
           {"1W2020131200NW0L", "1W2020121200SW3L", 4},
           {"1W2020131200NW1L", "1W2020131200NW1L", kFailure},
           {"1W2046231200NW3S", "1W2045221200NW3S", 7},
           {"1W6050101200NW4L", "1W6050101200NW4L", 0},
           {"1W4050101200NW4L", "1W4050101200NW4L", kFailure},
           {"1W1050101200NW5L", "1W1050101200NW5L", 0},
           {"1E1050101200NW5L", "1E1050101200NW5L", 0},
           {"1W2050101200NW5L", "1W2050101200NW5L", kFailure},
           {"1W6050101200NW6L", "1W6050101200NW6L", kFailure},
           {"1W4245011200NW0L", "1W4245011200NW0L", kFailure},
           {"1W4050001200NW0L", "1W4050001200NW0L", kFailure},
           {"1W4050351200NW0L", "1W4050351200NW0L", kFailure},
           {"2W4050101200NW0L", "2W4050101200NW0L", kFailure},
           {"1W405A101200NW0L", "1W405A101200NW0L", kFailure},
           {"1W40501A1200NW0L", "1W40501A1200NW0L", kFailure},
           {"1X4050101200NW0L", "1X4050101200NW0L", kFailure},
           {"1W4000011200NW0L", "1W4000011200NW3L", 0},
           // Lower case is upper-cased whatever else happens.
           {"1w4050101200nw4l", "1W4050101200NW4L", kFailure},
           {"1w6050101200nw4l", "1W6050101200NW4L", 0},
           // A digit that agrees with the region keeps the code as it came.
           {"1W5024011600SE3S", "1W5024011600SE3S", 0},
           {"1W2020051200SE2S", "1W2020051200SE2S", 0},
           // Third system asked for in a first-system cell.
           {"1W1001011200NW3S", "1W1001011200NW3S", kFailure},
           // Positions 9-12 and 16 travel unchanged through a rebuild.
           {"1E1011121807NW0X", "1E1010121807NE3X", 1},
           // Digit 4 compares the label's second character as a byte.
           {"1WZ050101200NW4L", "1WZ050101200NW4L", 0},
           {"1W\xe9" "050101200NW4L", "1W\xe9" "050101200NW4L", 0},
           {"1W\x01" "050101200NW4L", "1W\x01" "050101200NW4L", kFailure},
           {"1E6050101200NW4L", "1E6050101200NW4L", kFailure},
           // Township 244, range 34: the last cell.
           {"1W4244341200NW0L", "1W4244341200NW3L", 0},
       }) {
    const Normalized n = Normalize(c.code);
    EXPECT_EQ(n.code, c.normalized) << c.code;
    EXPECT_EQ(n.status, c.status) << c.code;
  }
}

TEST(NormalizeTownshipCode, WrongLengthLeavesTheCallersText) {
  for (const char* code : {"", "1W405010120NW0L", "1W4050101200NW0LX", "1w4050101200nw0s "}) {
    const Normalized n = Normalize(code, "before");
    EXPECT_EQ(n.code, "before") << code;
    EXPECT_EQ(n.status, kFailure) << code;
  }
}

// One cell of each special kind, A-type and not, under each system digit:
// a non-A-type cell is honoured with 0 and 3 and fails with 1 and 2; an
// A-type cell is honoured only with 3, and with 0 (or its own region's
// digit) it is an ordinary cell of its region.
TEST(NormalizeTownshipCode, SpecialTownshipsUnderEverySystemDigit) {
  struct Cell {
    const char* labelTownshipRange;  // positions 2-8
    int region;                      // system of the region (3 outside)
    const char* cornerTownshipRange; // positions 2-8 written back
    const char* corner;
    int kind;
    bool aType;
  };
  const std::vector<Cell> cells = {
      {"E101112", 3, "E101012", "NE", 1, false},
      {"W103130", 3, "W103030", "NE", 1, false},
      {"W201905", 2, "W201905", "SE", 2, true},
      {"W204530", 1, "W204530", "SE", 2, true},
      {"E100518", 3, "E100517", "SE", 3, false},
      {"W102929", 1, "W102929", "SE", 3, true},
      {"W200109", 3, "W200108", "SW", 4, false},
      {"W304404", 3, "W304403", "SW", 4, false},
      {"W202313", 3, "W202312", "SW", 5, false},
      {"W304702", 3, "W304701", "SW", 5, false},
      {"E100718", 3, "E100717", "SE", 6, false},
      {"W204421", 1, "W204421", "SE", 6, true},
      {"W200308", 3, "W200208", "NW", 7, false},
      {"W204623", 3, "W204522", "NW", 7, false},
      {"E102011", 3, "E101910", "NE", 8, false},
      {"W204723", 3, "W204624", "NE", 8, false},
      {"E102008", 3, "E102007", "SE", 9, false},
      {"W204724", 1, "W204724", "SE", 9, true},
      {"W204828", 3, "W204728", "NE", 10, false},
      {"W304502", 3, "W304402", "NE", 10, false},
      {"E100317", 1, "E100217", "NE", 11, true},
      {"E102307", 1, "E102207", "NE", 11, true},
      {"W204626", 1, "W204526", "NE", 11, true},
      {"W202712", 2, "W202612", "NW", 12, true},
      {"W304301", 1, "W304201", "NW", 12, true},
      {"W204522", 1, "W204522", "SE", 12, true},
  };
  for (const Cell& cell : cells) {
    const std::string ltr = cell.labelTownshipRange;
    const std::string ctr = cell.cornerTownshipRange;
    for (char digit : {'0', '1', '2', '3'}) {
      const std::string code = "1" + ltr + "1805CC" + digit + "S";
      const Normalized n = Normalize(code);
      const bool honoured = cell.aType ? digit == '3' : (digit == '0' || digit == '3');
      if (honoured) {
        EXPECT_EQ(n.code, "1" + ctr + "1805" + cell.corner + "3S") << code;
        EXPECT_EQ(n.status, cell.aType ? 50 + cell.kind : cell.kind) << code;
      } else if (cell.aType && digit == '0') {
        EXPECT_EQ(n.code, "1" + ltr + "1805CC" + static_cast<char>('0' + cell.region) + "S")
            << code;
        EXPECT_EQ(n.status, 0) << code;
      } else if (cell.aType && digit - '0' == cell.region) {
        EXPECT_EQ(n.code, code) << code;
        EXPECT_EQ(n.status, 0) << code;
      } else {
        EXPECT_EQ(n.code, code) << code;
        EXPECT_EQ(n.status, kFailure) << code;
      }
    }
  }
}

// Any text of any length: a known status, the caller's text kept for a
// wrong length, a 16-character result otherwise.
TEST(NormalizeTownshipCode, AnyInput) {
  std::mt19937 random(12345);
  const std::string alphabet = "0123456789EWewSNCLR@ 1111ABCxyz\t\xff\x80";
  for (int i = 0; i < 20000; ++i) {
    const int length = i % 3 == 0 ? 16 : static_cast<int>(random() % 40);
    std::string code;
    for (int k = 0; k < length; ++k) {
      code += i % 7 == 0 ? static_cast<char>(random() % 256)
                         : alphabet[random() % alphabet.size()];
    }
    if (i % 5 == 0 && length == 16) {
      code[0] = '1';
      code[1] = "EW"[random() % 2];
    }
    const Normalized n = Normalize(code, "before");
    const int s = n.status;
    ASSERT_TRUE(s == 0 || (s >= 1 && s <= 12) || (s >= 51 && s <= 62) || s == kFailure) << code;
    if (code.size() != 16) {
      ASSERT_EQ(n.code, "before");
      ASSERT_EQ(s, kFailure);
      continue;
    }
    ASSERT_EQ(n.code.size(), 16u) << code;
    if (s == kFailure) {
      ASSERT_EQ(n.code, UpperCase(code));
    } else {
      ASSERT_GE(n.code[14], '1') << code;
      ASSERT_LE(n.code[14], '5') << code;
    }
  }
}

// The numbers alone give the code's status and, rebuilt from them, its
// normalized code: ordinary cells, special and A-type townships, refused
// systems and numbers, labels that name no meridian.
TEST(NormalizeTownshipNumbers, SameAnswerAsTheCode) {
  int special = 0, ordinary = 0, refused = 0;
  for (const char* label : {"W1", "W2", "W3", "W4", "W5", "W6", "W7", "E1", "E2", "WC", "W0", "E?"}) {
    for (int twp = 0; twp <= 130; twp += 1) {
      for (int rge : {0, 1, 2, 5, 11, 12, 16, 17, 18, 19, 25, 30, 34, 35, 99}) {
        for (char digit : {'0', '1', '2', '3', '4', '5', '6'}) {
          std::string code = std::string("1") + label;
          AppendZeroPadded(code, twp, 3);
          AppendZeroPadded(code, rge, 2);
          code += "1204NW";
          code += digit;
          code += 'L';
          const Normalized text = Normalize(code);
          const township::NormalizedTownship n =
              township::NormalizeTownshipNumbers(label[0], label[1], twp, rge, digit);
          ASSERT_EQ(n.status, text.status) << code;
          if (n.status >= kFailure) {
            ++refused;
            continue;
          }
          (n.status == 0 ? ordinary : special)++;
          std::string rebuilt = code;
          if (n.rewritten) {
            rebuilt = code.substr(0, 3);
            AppendZeroPadded(rebuilt, n.township, 3);
            AppendZeroPadded(rebuilt, n.range, 2);
            rebuilt += code.substr(8, 4);
            rebuilt += n.corner.empty() ? code.substr(12, 2) : std::string(n.corner);
            rebuilt += static_cast<char>('0' + n.digit);
            rebuilt += code[15];
          } else {
            EXPECT_EQ(n.digit, digit - '0') << code;
          }
          ASSERT_EQ(rebuilt, text.code) << code;
        }
      }
    }
  }
  EXPECT_GT(special, 20);
  EXPECT_GT(ordinary, 10000);
  EXPECT_GT(refused, 10000);
}

// The survey system read from the table of cells is the one the walk of
// the region rows finds, on every cell of every label and just outside.
TEST(SurveyRegionSystem, TableIsTheWalkOfTheRows) {
  int first = 0, second = 0;
  for (char letter : {'E', 'W', 'X'}) {
    for (int number = 0; number <= 13; ++number) {
      const township::MeridianLabel label{letter, number};
      for (int twp = -1; twp <= township::kMaxTownship + 1; ++twp) {
        for (int rge = -1; rge <= township::kMaxRange + 1; ++rge) {
          const int system = township::SurveyRegionSystem(label, twp, rge);
          ASSERT_EQ(system, township::SurveyRegionSystemOfRows(label, twp, rge))
              << letter << number << " " << twp << " " << rge;
          first += system == 1;
          second += system == 2;
        }
      }
    }
  }
  EXPECT_GT(first, 100);
  EXPECT_GT(second, 10);
}

}  // namespace
}  // namespace ostrel
