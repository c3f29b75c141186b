/*
 * Tests the conversions between decimal degree text and packed DDDMMSS.ss text: fixed
 * right-aligned widths, the carry when seconds round up to 60, the parse and range errors each
 * raises, and a round trip that stays within the printed precision.
 */
#include "geodesy/angle_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/conventions.h"

namespace ostrel {
namespace {

// 49.999999 is 0.0036 seconds short of 50 degrees and rounds up to a whole 50; 2147483647, too
// wide for the 12 characters, is written in full rather than cut.
TEST(DegreesToDms, WorkedExamples) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"114.5", "  1143000.00"},
      {"-114.5", " -1143000.00"},
      {"0.5", "     3000.00"},
      {"49.999999", "   500000.00"},
      {"49.9999986", "   495959.99"},
      {"49.504305555555556", "   493015.50"},
      {"-0.0", "        0.00"},
      {"", ""},
      {"2147483647", "21474836470000.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(DegreesToDms(std::string(c.in)), c.out) << c.in;
}

TEST(DegreesToDms, CarryThresholdIsTheDecimal59995) {
  EXPECT_EQ(DegreesToDms(std::string("0.999998333")), "     5959.99");  // 59.994 s: stays
  EXPECT_EQ(DegreesToDms(std::string("0.999998889")), "    10000.00");  // 59.996 s: carries twice
}

// 9999 reads as 0 degrees, 99 minutes, 99 seconds, 1.65 + 0.0275 = 1.6775, so minutes and seconds
// above 59 are taken as they stand.
TEST(DmsToDegrees, WorkedExamples) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"1143000", "  114.500000"},
      {"-1143000", " -114.500000"},
      {"-493015.5", "  -49.504306"},
      {"493015.5", "   49.504306"},
      {"9999", "    1.677500"},
      {"", ""},
      {"-0", "    0.000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(DmsToDegrees(std::string(c.in)), c.out) << c.in;
}

TEST(AngleText, ErrorsStopWithTheirMessages) {
  for (const char* text : {" ", "   ", "49,5", "abc"}) {
    try {
      DegreesToDms(std::string(text));
      ADD_FAILURE() << text;
    } catch (const ParseError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid floating point value");
    }
    EXPECT_THROW(DmsToDegrees(std::string(text)), ParseError);
  }
  // Degrees beyond the 32-bit range fail with their own message instead of the parse message.
  for (const char* text : {"2147483648", "-3e9", "1e300"}) {
    try {
      DegreesToDms(std::string(text));
      ADD_FAILURE() << text;
    } catch (const ParseError& e) {
      EXPECT_STREQ(e.what(), "Range check error");
    }
  }
  // DDDMM part must fit 32 bits: 214748364700 / 100 = 2147483647 fits, one more does not.
  EXPECT_NO_THROW(DmsToDegrees(std::string("214748364799")));
  for (const char* text : {"214748364800", "1e19", "-1e300"}) {
    try {
      DmsToDegrees(std::string(text));
      ADD_FAILURE() << text;
    } catch (const ParseError& e) {
      EXPECT_STREQ(e.what(), "Range check error");
    }
  }
}

TEST(AngleText, RoundTripWithinPrintedPrecision) {
  for (double a = -180.0; a <= 180.0; a += 0.0137) {
    const std::string text = WriteDegrees(a);
    const double back = ReadReal(DmsToDegrees(DegreesToDms(text)));
    // The allowance is half the last printed hundredth of a second, plus half the last printed
    // microdegree, plus a little for rounding.
    EXPECT_LE(std::fabs(back - ReadReal(text)), 0.005 / 3600 + 5e-7 + 1e-12) << text;
  }
}

}  // namespace
}  // namespace ostrel
