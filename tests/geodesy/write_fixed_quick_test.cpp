// The quick path of the fixed-point writer must write exactly what the
// general formatter writes.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "geodesy/conventions.h"

namespace ostrel {
namespace {

std::string General(double value, int decimals) {
  char buffer[400];
  const auto r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, r.ptr);
}

TEST(WriteFixedQuick, SameTextAsTheGeneralFormatter) {
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> exponent(-12, 17);
  for (int i = 0; i < 400000; ++i) {
    const int decimals = static_cast<int>(random() % 10);
    double value = unit(random) * std::pow(10.0, exponent(random));
    switch (random() % 4) {
      case 0:  // a value on or next to a decimal half-way point
        value = (std::floor(value * std::pow(10.0, decimals)) + 0.5) / std::pow(10.0, decimals);
        break;
      case 1:
        value = std::nextafter(value, 0.0);
        break;
      default:
        break;
    }
    if (random() % 2) value = -value;
    ASSERT_EQ(WriteFixed(value, decimals, 0), General(value, decimals))
        << std::hexfloat << value << " " << decimals;
  }
  for (double value : {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.0625, 0.125, 1e-320, -1e-320,
                       4503599627370495.5, 4503599627370496.0, 1e300, 123456789.5, 0.0005,
                       -0.0004, 59.995, 10000000.0, 123456789.5}) {
    for (int decimals : {0, 1, 2, 3, 6, 9}) {
      EXPECT_EQ(WriteFixed(value, decimals, 0), General(value, decimals)) << value;
    }
  }
  EXPECT_EQ(WriteDegrees(-114.5), " -114.500000");
  EXPECT_EQ(WriteDistance(10000000.0), "10000000.000");
  EXPECT_EQ(WriteDistance(123456789.5), "123456789.500");
  EXPECT_EQ(WriteDistance(-0.0001), "      -0.000");
}

TEST(WriteFixedQuick, WritesOverWhatTheTextHeld) {
  std::string text = "a text longer than any number written here";
  WriteFixedTo(text, 4294967295.0, 0, 12);  // the largest scaled value of 32 bits
  EXPECT_EQ(text, "  4294967295");
  WriteFixedTo(text, 4294967.296, 3, 12);  // the smallest beyond them
  EXPECT_EQ(text, " 4294967.296");
  WriteFixedTo(text, 5432123.125, 3, 12);  // decimals and whole part in 32 bits apart
  EXPECT_EQ(text, " 5432123.125");
  WriteFixedTo(text, 4294967296.5, 1, 12);  // a whole part beyond them
  EXPECT_EQ(text, "4294967296.5");
  WriteFixedTo(text, -98765432109.000244, 6, 12);
  EXPECT_EQ(text, "-98765432109.000244");
  WriteFixedTo(text, -1.5, 1, 0);
  EXPECT_EQ(text, "-1.5");
  WriteFixedTo(text, 1e300, 2, 12);  // the general formatter's path
  EXPECT_EQ(text, General(1e300, 2));
  WriteFixedTo(text, 2.25, 2, 32);  // padded where it is written
  EXPECT_EQ(text, std::string(28, ' ') + "2.25");
  WriteFixedTo(text, 2.25, 2, 33);  // padded apart
  EXPECT_EQ(text, std::string(29, ' ') + "2.25");
  WriteFixedTo(text, 2.25, 2, 600);  // padded beyond the writer's own buffer
  EXPECT_EQ(text, std::string(596, ' ') + "2.25");
  WriteAngleTo(text, 49.5, -1.0, false);
  EXPECT_EQ(text, "  -49.500000");
}

// A number rounded as its text reads back: the same double as reading the
// written text, for the worked cases and for random values of every size,
// including those past the quick writer and the quick reader.
TEST(RoundedAsWritten, SameNumberAsTheTextReadBack) {
  struct Case {
    double value;
    int decimals;
    double expected;
  };
  for (const Case& c : std::vector<Case>{
           {53.2921334, 6, 53.292133},
           {-111.3206906, 6, -111.320691},
           {-111.3206905, 6, -111.32069},  // the double lies just below the half
           {0.0004999, 3, 0.0},
           {0.0005001, 3, 0.001},
           {12.3455, 3, 12.345},  // the double lies just below the half
           {-0.0001, 3, -0.0},
           {1234567.8916, 3, 1234567.892},
           {0.125, 2, 0.12},  // a true half: to the even digit
       }) {
    const double got = RoundedAsWritten(c.value, c.decimals);
    EXPECT_EQ(got, c.expected) << c.value;
    EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << c.value;
  }
  EXPECT_TRUE(std::isnan(RoundedAsWritten(std::nan(""), 3)));

  std::mt19937_64 random(20261216);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> exponent(-8, 18);
  for (int i = 0; i < 200000; ++i) {
    const int decimals = static_cast<int>(random() % 10);
    double value = unit(random) * std::pow(10.0, exponent(random));
    if (random() % 3 == 0)
      value = (std::floor(value * std::pow(10.0, decimals)) + 0.5) / std::pow(10.0, decimals);
    if (random() % 2) value = -value;
    const double expected = ReadReal(WriteFixed(value, decimals));
    const double got = RoundedAsWritten(value, decimals);
    ASSERT_EQ(got, expected) << value << " to " << decimals;
    ASSERT_EQ(std::signbit(got), std::signbit(expected)) << value << " to " << decimals;
  }
}

}  // namespace
}  // namespace ostrel
