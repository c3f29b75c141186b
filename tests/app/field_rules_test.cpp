/*
 * Checks the field normalisers and the reference precision reader against tables of typed text and
 * the text each gives back, where an empty result means the entry is refused. Each test walks its
 * table and reports the failing input with its arguments.
 */
#include "app/field_rules.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// From the rows, digits are zero-padded on the left up to count, so "5" gives "05". A longer entry
// keeps count digits starting at position first: "1234" with 2,2 gives "23", and "100" with 2,2
// gives "00". Blanks, signs and letters anywhere give "".
TEST(DigitRule, Table) {
  const struct {
    const char* in;
    int first, count;
    const char* out;
  } cases[] = {
      {"5", 1, 2, "05"},    {"5", 1, 3, "005"},  {"123", 1, 2, "12"},  {"1234", 1, 3, "123"},
      {"24", 1, 3, "024"},  {"16", 1, 2, "16"},  {"5", 2, 2, "05"},    {"12", 2, 2, "12"},
      {"100", 2, 2, "00"},  {"1234", 2, 2, "23"}, {"", 1, 2, ""},      {"1 2", 1, 2, ""},
      {" 5", 1, 2, ""},     {"5a", 1, 3, ""},    {"-5", 1, 2, ""},     {"007", 1, 3, "007"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DigitRule(c.in, c.first, c.count), c.out)
        << "'" << c.in << "' " << c.first << "," << c.count;
}

// A lower-case letter is raised ("p" gives "P"), and extra letters after a good one are dropped
// ("bc" gives "B"). "q", "Q" and "zA" are refused, as are digits and a leading blank.
TEST(LetterRule, Table) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"a", "A"}, {"P", "P"}, {"p", "P"}, {"q", ""},  {"Q", ""},
               {"bc", "B"}, {"", ""}, {"1", ""},  {" a", ""}, {"zA", ""}};
  for (const auto& c : cases) EXPECT_EQ(LetterRule(c.in), c.out) << "'" << c.in << "'";
}

// A bare number gets "W", and "W12" keeps only its first digit. A lone letter, a letter after the
// number, or a letter other than E or W are refused, but "Wx" passes as "WX".
TEST(MeridianRule, Table) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"5", "W5"}, {"e1", "E1"}, {"W12", "W1"}, {"X5", ""}, {"w", ""},
               {"x", ""},   {"", ""},     {"E", ""},    {"5W", ""}, {"Wx", "WX"}};
  for (const auto& c : cases) EXPECT_EQ(MeridianRule(c.in), c.out) << "'" << c.in << "'";
}

// Outer blanks are trimmed and one digit is padded to two. An upper-case band letter is kept, and
// a lower-case band, three digits, two letters or a leading letter are refused.
TEST(ZoneRule, Table) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"9T", "09T"}, {"11", "11"}, {"11U", "11U"}, {"123", ""}, {"T9", ""},
               {" 9 ", "09"}, {"", ""},     {"   ", ""},    {"9", "09"}, {"T", ""},
               {"11u", ""},   {"1A", "01A"}, {"9TT", ""},   {"99Z", "99Z"}};
  for (const auto& c : cases) EXPECT_EQ(ZoneRule(c.in), c.out) << "'" << c.in << "'";
}

// The result is half the digit count after the letters, with -1 for an odd count. "NA12" gives 1
// without any zone prefix. A zone of 61, band "B", square letter "I" or a third square letter each
// give -1.
TEST(MilitaryPrecision, DigitsPerCoordinateOrRejected) {
  const struct {
    const char* in;
    int precision;
  } cases[] = {
      {"11UNA1234567890", 5}, {"11UNA12345678", 4}, {"11una1234", 2}, {"11UNA", 0},
      {"NA12", 1},            {"11UNA123", -1},     {"11UIA12", -1},  {"X1UNA12", -1},
      {"61UNA12", -1},        {"11BNA12", -1},      {"11UNAB12", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(MilitaryPrecision(c.in), c.precision) << c.in;
}

}  // namespace
}  // namespace quorvel
