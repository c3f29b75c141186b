/*
 * Tests the shared text conventions: reading reals and integers with their exact error messages,
 * writing fixed-width numbers and zero-padded digits, slicing, padding and raising text, checking
 * the option letters and datum, and reading and writing angles by sense and notation.
 */
#include "geodesy/conventions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace ostrel {
namespace {

// Spaces may surround the number, either side of the point may be empty, and an underflowing
// exponent such as 1e-400 reads as 0.
TEST(ReadReal, AcceptsTheNumberForms) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"49.5", 49.5},         {"  49.5  ", 49.5},   {"-114.5", -114.5},
      {"   -114.5", -114.5},  {"+3", 3.0},          {"49.", 49.0},
      {".5", 0.5},            {"5E3", 5000.0},      {"5e-3", 0.005},
      {"-.5e+1", -5.0},       {"0.9996", 0.9996},   {"500000.0", 500000.0},
      {"1e-400", 0.0},        {"007", 7.0},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadReal(c.text), c.value) << c.text;
}

// A leading tab is refused though spaces are not, and 1e999 fails as overflow rather than becoming
// infinity.
TEST(ReadReal, RejectsWithTheExactMessage) {
  for (const char* text : {"", " ", "-", "+", ".", "1,5", "12 5", "1.2.3", "e5", "5e", "5e+",
                           "nan", "inf", "0x10", "1e999", "--1", "5 e3", "\t5"}) {
    try {
      ReadReal(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const ParseError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid floating point value");
    }
  }
}

TEST(ReadReal, IgnoresTheLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // The text setlocale returns may be overwritten by the next call, so it is copied before the
  // locale changes.
  const std::string saved = old ? old : "C";
  // Checks only where one of these comma-decimal locales is installed; otherwise the test passes
  // without checking.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
    EXPECT_EQ(ReadReal("49.5"), 49.5);
    EXPECT_EQ(WriteDegrees(-114.5), " -114.500000");
    EXPECT_THROW(ReadReal("49,5"), ParseError);
  }
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(ReadWhole, AcceptsAndRejects) {
  EXPECT_EQ(ReadWhole("5"), 5);
  EXPECT_EQ(ReadWhole("  -12"), -12);
  EXPECT_EQ(ReadWhole("+7"), 7);
  EXPECT_EQ(ReadWhole("2147483647"), 2147483647);
  // Written as a subtraction because the literal 2147483648 does not fit an int.
  EXPECT_EQ(ReadWhole("-2147483648"), -2147483647 - 1);
  // Leading spaces are accepted but a trailing one is not, and values outside 32 bits fail with
  // the same message.
  for (const char* text : {"", " ", "-", "5 ", "5.0", "1e3", "a", "2147483648", "99999999999999999999"}) {
    try {
      ReadWhole(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const ParseError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

TEST(WriteNumbers, FixedFormsAndLongTexts) {
  EXPECT_EQ(WriteDegrees(-114.5), " -114.500000");
  EXPECT_EQ(WriteDegrees(0.0), kInitialAngleText);
  EXPECT_EQ(WriteDistance(0.0), kInitialDistanceText);
  EXPECT_EQ(WriteDistance(10000000.0), "10000000.000");
  EXPECT_EQ(WriteDistance(123456789.5), "123456789.500");
  EXPECT_EQ(WritePackedDms(1143000.0), "  1143000.00");
  // Values wider than the 12-character field are written in full: 1e20 gives 21 digits, a point
  // and 6 decimals, 28 characters.
  EXPECT_EQ(WriteDegrees(1e20).size(), 28u);
  EXPECT_EQ(WriteZeroPadded(5, 2), "05");
  EXPECT_EQ(WriteZeroPadded(5, 3), "005");
  EXPECT_EQ(WriteZeroPadded(1234, 2), "1234");
  EXPECT_EQ(WriteZeroPadded(7, 1), "7");
}

// At least the count of digits (zero is one digit), the sign ahead of them,
// no padding for a count at or under the number's, any count, the extremes;
// written alone or appended.
TEST(TextHelpers, ZeroPaddedDigits) {
  struct Case {
    long long value;
    int digits;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, "0"},
      {0, 3, "000"},
      {-7, 3, "-007"},
      {-123, 2, "-123"},
      {42, -1, "42"},
      {9223372036854775807LL, 1, "9223372036854775807"},
      {-9223372036854775807LL - 1, 2, "-9223372036854775808"},
      {-12, 30, "-000000000000000000000000000012"},
      {12, 32, "00000000000000000000000000000012"},
      {-12, 33, "-000000000000000000000000000000012"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteZeroPadded(c.value, c.digits), c.text) << c.value << " " << c.digits;
    std::string appended = "x";
    AppendZeroPadded(appended, c.value, c.digits);
    EXPECT_EQ(appended, std::string("x") + c.text) << c.value << " " << c.digits;
    // PutZeroPadded writes into a caller's buffer of kMaxPutDigits plus 2 characters and returns
    // the length, so it is only tried for counts that fit.
    if (c.digits <= kMaxPutDigits) {
      char put[kMaxPutDigits + 2];
      EXPECT_EQ(std::string(put, PutZeroPadded(put, c.value, c.digits)), c.text) << c.value;
    }
  }
  // Around the quick path of the usual fields (0 to 999, up to 3 digits).
  for (long long value = -1100; value <= 1100; ++value)
    for (int digits = -1; digits <= 5; ++digits) {
      // Builds the expected text independently: the magnitude padded with zeros up to the count,
      // then the sign; a count of zero or below adds no padding.
      std::string magnitude = std::to_string(value < 0 ? -value : value);
      if (static_cast<int>(magnitude.size()) < digits)
        magnitude.insert(0, static_cast<std::size_t>(digits) - magnitude.size(), '0');
      const std::string expected = (value < 0 ? "-" : "") + magnitude;
      char put[kMaxPutDigits + 2];
      ASSERT_EQ(std::string(put, PutZeroPadded(put, value, digits)), expected)
          << value << " " << digits;
    }
}

TEST(TextHelpers, TrimPadCutUpper) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(PadLeft("49.5"), "        49.5");
  EXPECT_EQ(PadRight("49.5"), "49.5        ");
  EXPECT_EQ(PadLeft("1234567890123"), "1234567890123");
  // Cut takes a 1-based start and a length, is clipped at the end of the text, and gives empty
  // text for a start past it.
  EXPECT_EQ(Cut("1W5024011600CC0S", 2, 2), "W5");
  EXPECT_EQ(Cut("abc", 3, 5), "c");
  EXPECT_EQ(Cut("abc", 4, 1), "");
  // Only ASCII letters are raised; the byte 0xE9 passes unchanged.
  EXPECT_EQ(UpperCase("nednad83\xe9"), "NEDNAD83\xe9");
}

TEST(Options, FamiliesAndLetters) {
  AngleSense sense;
  const Datum* datum = nullptr;
  // Projection options need three valid letters and a NAD27 or NAD83 datum, in either case, with
  // anything after ignored; survey options accept any datum text but still need three valid
  // letters.
  EXPECT_TRUE(CheckProjectionOptions("nednad83", sense, datum));
  EXPECT_EQ(datum, &kNad83);
  EXPECT_TRUE(CheckProjectionOptions("NEDNAD27X", sense, datum));
  EXPECT_EQ(datum, &kNad27);
  EXPECT_FALSE(CheckProjectionOptions("NEDWGS84", sense, datum));
  EXPECT_FALSE(CheckProjectionOptions("NEDNAD2", sense, datum));
  EXPECT_FALSE(CheckProjectionOptions("NXDNAD27", sense, datum));
  EXPECT_TRUE(CheckSurveyOptions("NEDWGS84", sense));
  // Third letter S selects packed DMS; first letter S and second letter W give negative senses.
  EXPECT_TRUE(CheckSurveyOptions("swS", sense));
  EXPECT_EQ(sense.latSign, -1.0);
  EXPECT_EQ(sense.lonSign, -1.0);
  EXPECT_TRUE(sense.packedDms);
  EXPECT_FALSE(CheckSurveyOptions("NE", sense));
  EXPECT_FALSE(CheckSurveyOptions("NXD", sense));
  EXPECT_FALSE(CheckSurveyOptions("NEX", sense));
  EXPECT_NEAR(kNad27.f, 1 / 294.9786982, 1e-18);
  EXPECT_NEAR(kNad83.f, 1 / 298.257222101, 1e-18);
  // The flattenings are the doubles the conversions were built on, and
  // Clarke 1866's semi-minor axis follows within 2e-6 m.
  EXPECT_EQ(kNad27.f, 0.0033900753040885176);
  EXPECT_EQ(kNad83.f, 0.003352810681182319);
  EXPECT_NEAR(kNad27.a * (1.0 - kNad27.f), 6356583.8, 2e-6);
  EXPECT_EQ(kDegToRad, 0.017453292519943295);
}

TEST(Angles, SenseAndNotation) {
  // S, W, D: 49.5 means 49.5 south, 114.5 means 114.5 west.
  EXPECT_EQ(ReadAngle("49.5", -1, false), -49.5);
  EXPECT_EQ(ReadAngle("114.5", -1, false), -114.5);
  // Packed 493015.5 is 49 + 30/60 + 15.5/3600 = 49.5043055...
  EXPECT_NEAR(ReadAngle("493015.5", 1, true), 49.504306, 1e-12);
  EXPECT_EQ(WriteAngle(-114.5, 1, false), " -114.500000");
  // Sense -1 flips -114.5 to 114.5 before it is packed as 1143000.00.
  EXPECT_EQ(WriteAngle(-114.5, -1, true), "  1143000.00");
}

}  // namespace
}  // namespace ostrel
