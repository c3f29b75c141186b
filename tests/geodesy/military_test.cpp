/*
 * Tests the military grid reference code of the geodesy library against tables and against the
 * library's own UTM conversion. Parsing comes first: ParseMilitaryCode splits a reference into its
 * zone prefix, square letters and digit halves, and reports positions plus one status.
 * MilitaryZonePrefix, MilitaryZoneFromMapSheet and ResolveMilitaryZone then settle a zone from the
 * prefix, a zone field or a map sheet. The square letters turn into grid indices that are checked
 * against each band's ranges. The round-trip tests run GeographicToMilitary and
 * MilitaryToGeographic and compare them with GeographicToUtm and UtmToGeographic. Failures come
 * back as integer statuses; text that is not a number throws ParseError.
 */
#include "geodesy/military.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "geodesy/conventions.h"
#include "geodesy/utm.h"

namespace ostrel {
namespace {

// Gathers the five out-parameters of ParseMilitaryCode so one table row can state them all. The -1
// defaults show any field the parser leaves unwritten, and the defaulted == compares every field.
struct Parsed {
  int band = -1, square = -1, digit = -1, northing = -1, status = -1;
  bool operator==(const Parsed&) const = default;
};

// Turns the out-parameter call into a value, so a whole expectation is a single EXPECT_EQ.
Parsed ParseOf(const std::string& reference) {
  Parsed p;
  ParseMilitaryCode(reference, p.band, p.square, p.digit, p.northing, p.status);
  return p;
}

// Formats a Parsed for failure messages. Five ints of at most 11 characters each, plus braces and
// separators, stay well under 80 characters.
std::string Show(const Parsed& p) {
  char text[80];
  std::snprintf(text, sizeof text, "{%d, %d, %d, %d, %d}", p.band, p.square, p.digit,
                p.northing, p.status);
  return text;
}

TEST(MilitaryLetterIndex, SkipsIAndO) {
  const struct {
    char letter;
    int index;
  } cases[] = {{'A', 0}, {'H', 7}, {'I', 8}, {'J', 8}, {'N', 12},
               {'O', 13}, {'P', 13}, {'X', 21}, {'Z', 23}};
  for (const auto& c : cases) EXPECT_EQ(MilitaryLetterIndex(c.letter), c.index) << c.letter;
}

// The first field is the 1-based end of the zone prefix, or 0 without one. Then come the first
// square letter, the first digit and the start of the northing half, which is the first digit plus
// half the digit count. Example: "11UNU1234567890" has its prefix ending at U (3), N at 4 and
// digits from 6; ten digits give 6 + 5 = 11. Absent parts read 0, and digits with no letters
// ("11") are taken as easting and northing digits.
TEST(ParseMilitaryCode, Positions) {
  const struct {
    const char* reference;
    Parsed expected;
  } cases[] = {
      {"11UNU1234567890", {3, 4, 6, 11, 0}},
      {"11unu1234567890", {3, 4, 6, 11, 0}},
      {"11UNU", {3, 4, 0, 0, 0}},
      {"UNU12", {1, 2, 4, 5, 0}},
      {"NU1234", {0, 1, 3, 5, 0}},
      {"11NU12", {2, 3, 5, 6, 0}},
      {"9U", {2, 0, 0, 0, 0}},
      {"11", {0, 0, 1, 2, 0}},
      {"1234", {0, 0, 1, 3, 0}},
      {"", {0, 0, 0, 0, 0}},
      // More than ten digits still parse; the conversion rejects them.
      {"11UNU12345678901234", {3, 4, 6, 13, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseOf(c.reference), c.expected)
        << c.reference << " gave " << Show(ParseOf(c.reference));
}

// Each row pairs a reference with the positions still reported and the status. The mixed rows near
// the end show the order of checks: a bad row letter wins over a bad column, a bad band over a bad
// row, a zone outside 1 to 60 over a bad band, and a non-digit before the letters over all of
// them.
TEST(ParseMilitaryCode, FailuresAndTheirOrder) {
  const struct {
    const char* reference;
    Parsed expected;
  } cases[] = {
      {"11UNU123", {3, 4, 6, 7, kOddDigitCount}},     // odd number of digits
      {"1", {0, 0, 1, 1, kOddDigitCount}},
      {"ABCD12", {0, 0, 5, 6, kTooManyLetters}},       // four letters
      {"1UUNU12", {1, 0, 6, 7, kTooManyLetters}},
      {"11UIU12", {3, 4, 6, 7, kBadColumnLetter}},      // column I or O
      {"11UOU12", {3, 4, 6, 7, kBadColumnLetter}},
      {"11UNW12", {3, 4, 6, 7, kBadRowLetter}},      // row I, O, W to Z
      {"11UNI12", {3, 4, 6, 7, kBadRowLetter}},
      {"11UNO", {3, 4, 0, 0, kBadRowLetter}},
      {"11UNZ", {3, 4, 0, 0, kBadRowLetter}},
      {"61UNU", {3, 4, 0, 0, kZoneNumberOutside}},        // zone outside 1 to 60
      {"0UNU", {2, 3, 0, 0, kZoneNumberOutside}},
      {"99999999999999999999999UNU", {24, 25, 0, 0, kZoneNumberOutside}},
      {"11ANU", {3, 4, 0, 0, kBadBandLetter}},        // band A, B, I, O, Y, Z
      {"11ONU", {3, 4, 0, 0, kBadBandLetter}},
      {"YNU", {1, 2, 0, 0, kBadBandLetter}},
      {"1-UNU12", {3, 4, 6, 7, kNonDigitBeforeLetters}},      // not a digit before the letters
      {"11 UNU", {4, 5, 0, 0, kNonDigitBeforeLetters}},
      {"11UNU 12", {6, 0, 7, 8, kNonDigitBeforeLetters}},
      {"\xff", {1, 0, 0, 0, kNonDigitBeforeLetters}},
      {"11UNU12-", {8, 0, 0, 0, kNonDigitBeforeLetters}},
      // Every check runs; the last failing one decides.
      {"11AIW123", {3, 4, 6, 7, kBadBandLetter}},
      {"99AIW123", {3, 4, 6, 7, kZoneNumberOutside}},
      {"X9AIW123", {3, 4, 6, 7, kNonDigitBeforeLetters}},
      {"11UIW12", {3, 4, 6, 7, kBadRowLetter}},
  };
  // The reference is parsed a second time only to print the actual values when a row fails.
  for (const auto& c : cases)
    EXPECT_EQ(ParseOf(c.reference), c.expected)
        << c.reference << " gave " << Show(ParseOf(c.reference));
}

// The prefix comes back upper-cased and only as far as the prefix position, so "11NU12" gives "11"
// and a reference with no prefix gives "". A failed parse empties the output and passes the parse
// status on.
TEST(MilitaryZonePrefix, ZoneDesignationOfTheReference) {
  const struct {
    const char* reference;
    const char* prefix;
    int status;
  } cases[] = {
      {"11UNU12", "11U", 0}, {"11unu12", "11U", 0}, {"UNU12", "U", 0}, {"11NU12", "11", 0},
      {"NU12", "", 0},       {"", "", 0},           {"11UNU123", "", kOddDigitCount},
      {"61U", "", kZoneNumberOutside},
  };
  // The junk and -1 starting values show that both outputs are overwritten on every path,
  // including success with an empty prefix.
  for (const auto& c : cases) {
    int status = -1;
    std::string prefix = "junk";
    MilitaryZonePrefix(c.reference, status, prefix);
    EXPECT_EQ(prefix, c.prefix) << c.reference;
    EXPECT_EQ(status, c.status) << c.reference;
  }
}

// The sheet number gives the band letter, and the column letter picks among the sheet's candidate
// zones by column set. Zone 11 uses set J to R ((11 - 1) % 3 = 1) and zone 12 uses S to Z, so on
// sheet 82 the letters A to H match neither and give kNoZoneFound. Zones print with two digits
// ("07V"). On sheet 560 zones 13 and 16 share the set A to H and are split within it.
TEST(MilitaryZoneFromMapSheet, ZoneOfTheColumnSet) {
  const struct {
    const char* reference;
    const char* sheet;
    const char* zone;
    int status;
  } cases[] = {
      // Sheet 82 spans zones 11 and 12.
      {"NU", "82", "11U", 0},
      {"JU12", "82", "11U", 0},
      {"RU", "82", "11U", 0},
      {"SU", "82", "12U", 0},
      {"ZU", "82", "12U", 0},
      {"AU", "82", "", kNoZoneFound},
      {"HU", "82", "", kNoZoneFound},
      {"NU", "83", "11U", 0},
      {"NU", "84", "11V", 0},
      {"NU", "87", "11W", 0},
      {"NU", "89", "11X", 0},
      {"NU", "80", "11T", 0},
      {"NU", "31", "17T", 0},   // 72 to 80 W: zones 17 and 18
      {"SU", "31", "18T", 0},
      {"AU", "31", "", kNoZoneFound},
      {"SU", "1", "21T", 0},
      {"AU", "114", "07V", 0},
      // The 16 degree sheets beyond 80 N: three candidate zones.
      {"AU", "120", "19X", 0},
      {"JU", "120", "20X", 0},
      {"SU", "120", "21X", 0},
      {"AU", "560", "16X", 0},
      {"DU", "560", "16X", 0},
      {"EU", "560", "13X", 0},
      {"HU", "560", "13X", 0},
      {"JU", "560", "14X", 0},
      {"SU", "560", "15X", 0},
      {"AU", "910", "10X", 0},
      // No square letters or no sheet: nothing to say, no failure.
      {"11U", "82", "", 0},
      {"NU", "", "", 0},
      {"", "", "", 0},
      // A reference that does not parse.
      {"NU1", "82", "", kOddDigitCount},
      {"NI", "82", "", kBadRowLetter},
  };
  // Zone starts as junk and status as -1, so the empty results with status 0 prove the outputs
  // were written.
  for (const auto& c : cases) {
    int status = -1;
    std::string zone = "junk";
    MilitaryZoneFromMapSheet(c.reference, c.sheet, status, zone);
    EXPECT_EQ(zone, c.zone) << c.reference << " " << c.sheet;
    EXPECT_EQ(status, c.status) << c.reference << " " << c.sheet;
  }
}

// A sheet that is not a whole number throws ParseError with this exact message, and only when
// square letters make the sheet worth reading.
TEST(MilitaryZoneFromMapSheet, SheetIsAWholeNumber) {
  int status = 0;
  std::string zone;
  try {
    MilitaryZoneFromMapSheet("NU", "82a", status, zone);
    FAIL();
  } catch (const ParseError& e) {
    EXPECT_STREQ(e.what(), "'82a' is not a valid integer value");
  }
  // Without square letters the sheet is never read.
  MilitaryZoneFromMapSheet("11U", "82a", status, zone);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(zone, "");
}

// Options are read letter by letter and case does not matter. Fewer than three letters finds no
// zone. A bad letter in the first two positions gives kZoneBadSense and a bad third letter gives
// kZoneBadNotation, which is the one reported when both are bad. The result is always four
// characters, such as "11U " or "09U ", with "00  " on failure.
TEST(ResolveMilitaryZone, SourcesInOrder) {
  const struct {
    const char* options;
    const char* reference;
    const char* zoneText;
    const char* sheet;
    const char* zone;
    int status;
  } cases[] = {
      {"NEDNAD27", "11UNF12", "", "", "11U ", 0},
      {"NEDNAD27", "11unf12", "", "", "11U ", 0},
      {"nednad83", "NF12", "11U", "", "11U ", 0},
      {"NEDNAD27", "NF12", "  11u  ", "", "11U ", 0},
      {"NEDNAD27", "NF12", "9U", "", "09U ", 0},
      {"NEDNAD27", "11UNF12", "11U", "", "11U ", 0},
      {"NEDNAD27", "UNF12", "11U", "", "11U ", 0},    // band only: must agree
      {"NEDNAD27", "UNF12", "11", "", "11U ", 0},
      {"NEDNAD27", "11NF12", "U", "", "11U ", 0},
      {"NEDNAD27", "12UNF12", "11U", "", "00  ", kZoneNumbersDisagree},
      {"NEDNAD27", "TNF12", "11U", "", "00  ", kBandLettersDisagree},
      {"NEDNAD27", "12TNF12", "11U", "", "00  ", kBandLettersDisagree},
      {"NEDNAD27", "11UNF12", "011U", "", "00  ", kZoneNumbersDisagree},  // texts as they stand
      {"NEDNAD27", "NF12", "011U", "", "11U ", 0},
      {"NEDNAD27", "NF12", "11", "", "00  ", kNoZoneFound},      // no band
      {"NEDNAD27", "NF12", "U", "", "00  ", kNoZoneFound},       // no zone number
      {"NEDNAD27", "NF12", "", "", "00  ", kNoZoneFound},
      {"NEDNAD27", "", "", "", "00  ", kNoZoneFound},
      {"NEDNAD27", "NF12", "61U", "", "00  ", kResolvedZoneOutside},
      {"NEDNAD27", "NF12", "0U", "", "00  ", kResolvedZoneOutside},
      {"NEDNAD27", "NF12", "AU", "", "00  ", kResolvedZoneOutside},      // zone number not a number
      {"NEDNAD27", "NF12", "1 1U", "", "00  ", kResolvedZoneOutside},
      {"NEDNAD27", "NF12", "11Z", "", "00  ", kNoZoneFound},     // Z is no band letter
      // The map sheet.
      {"NEDNAD27", "NF12", "", "82", "11U ", 0},
      {"NEDNAD27", "SF12", "", "82", "12U ", 0},
      {"NEDNAD27", "AF12", "", "82", "00  ", kNoZoneFound},
      {"NEDNAD27", "NF12", "11", "82", "11U ", 0},
      {"NEDNAD27", "NF12", "12", "82", "00  ", kZoneNumbersDisagree},
      {"NEDNAD27", "NF12", "11T", "82", "00  ", kBandLettersDisagree},
      // The reference's own failures.
      {"NEDNAD27", "NF123", "11U", "", "00  ", kOddDigitCount},
      {"NEDNAD27", "61UNF", "", "", "00  ", kZoneNumberOutside},
      {"NEDNAD27", "11YNF", "", "", "00  ", kBadBandLetter},
      // The option letters.
      {"NE", "11UNF", "", "", "00  ", kNoZoneFound},
      {"", "11UNF", "", "", "00  ", kNoZoneFound},
      {"NED", "11UNF", "", "", "11U ", 0},
      {"NXDNAD27", "11UNF", "", "", "00  ", kZoneBadSense},
      {"XEDNAD27", "11UNF", "", "", "00  ", kZoneBadSense},
      {"NEXNAD27", "11UNF", "", "", "00  ", kZoneBadNotation},
      {"XEXNAD27", "11UNF", "", "", "00  ", kZoneBadNotation},
  };
  // The zone field is trimmed and upper-cased, but its zone number is compared with the prefix as
  // text: "011U" agrees with no prefix yet disagrees with prefix "11U". Parts found in only one
  // source are combined, so prefix "U" and field "11" give "11U ". When both the numbers and the
  // bands disagree, the band status is reported.
  for (const auto& c : cases) {
    int status = -1;
    std::string zone = "junk";
    ResolveMilitaryZone(c.options, c.reference, c.zoneText, c.sheet, status, zone);
    EXPECT_EQ(zone, c.zone) << c.options << " " << c.reference << " '" << c.zoneText << "' "
                            << c.sheet;
    EXPECT_EQ(status, c.status) << c.options << " " << c.reference << " '" << c.zoneText
                                << "' " << c.sheet;
  }
}

// The allowed 100 km squares of each band, C to X.
const struct BandRange {
  char letter;
  int lowestDigit, highestDigit, lowestIndex, highestIndex;
} kBands[] = {
    {'C', 3, 6, 11, 20}, {'D', 3, 6, 20, 29}, {'E', 3, 6, 28, 37}, {'F', 2, 7, 37, 46},
    {'G', 2, 7, 46, 55}, {'H', 2, 7, 55, 64}, {'J', 1, 8, 64, 73}, {'K', 1, 8, 73, 82},
    {'L', 1, 8, 82, 91}, {'M', 1, 8, 91, 100}, {'N', 1, 8, 0, 8},  {'P', 1, 8, 8, 17},
    {'Q', 1, 8, 17, 26}, {'R', 1, 8, 26, 35}, {'S', 2, 7, 35, 44}, {'T', 2, 7, 44, 53},
    {'U', 2, 7, 53, 62}, {'V', 3, 6, 62, 71}, {'W', 3, 6, 70, 79}, {'X', 3, 6, 79, 93},
};

// Inside a band the easting check leaves the status untouched (1234 stays 1234) and so does the
// northing check (0 stays 0). Outside it, each check sets its own status. Indices -1 and past the
// ends test both boundaries of every band.
TEST(CheckMilitaryIndices, BandRanges) {
  for (const BandRange& r : kBands) {
    const int band = MilitaryLetterIndex(r.letter);
    for (int digit = -1; digit <= 10; ++digit) {
      int status = 1234;
      CheckMilitaryEastingIndex(band, digit, status);
      const bool inside = digit >= r.lowestDigit && digit <= r.highestDigit;
      EXPECT_EQ(status, inside ? 1234 : kEastingNotInBand) << r.letter << " " << digit;
    }
    for (int index = -1; index <= 101; ++index) {
      int status = 0;
      CheckMilitaryNorthingIndex(band, index, status);
      const bool inside = index >= r.lowestIndex && index <= r.highestIndex;
      EXPECT_EQ(status, inside ? 0 : kNorthingNotInBand) << r.letter << " " << index;
    }
  }
  // No band outside C to X has any square.
  for (int band : {-2147483647 - 1, -1, 0, 1, 22, 23, 2147483647}) {
    int status = 0;
    CheckMilitaryEastingIndex(band, 4, status);
    EXPECT_EQ(status, kEastingNotInBand) << band;
    status = 0;
    CheckMilitaryNorthingIndex(band, 50, status);
    EXPECT_EQ(status, kNorthingNotInBand) << band;
  }
}

// The column letter's place in the zone's set, plus one, gives the easting digit. The row letter
// gives the northing index modulo 20: odd zones add 10 and even zones add 15, and the band's range
// then picks the one index that fits. Example: 11U with "F" at row place 5 gives 5 - 10 = -5,
// which is 15 mod 20, so candidates are 15, 35, 55 and so on; band U (53 to 62) gives 55.
TEST(MilitarySquareToGridIndices, Table) {
  const struct {
    const char* zone;
    const char* reference;
    int easting, northing, status;
  } cases[] = {
      {"11U ", "11UNF", 5, 55, 0},
      {"11U", "NF1234", 5, 55, 0},
      {"11u", "nf", 5, 55, 0},
      {"12U ", "TL", 2, 55, 0},        // even zone: rows shifted by five
      {"10U ", "CL", 3, 55, 0},
      {"11M ", "NF", 5, 95, 0},        // southern band M
      {"11M ", "NL", 5, 80, kNorthingNotInBand},     // the equator's row reads as index 80
      {"11C ", "NE", 5, 14, 0},
      {"11C ", "NQ", 5, 24, kNorthingNotInBand},
      {"11X ", "NQ", 5, 84, 0},
      {"11N ", "NL", 5, 0, 0},
      {"11U ", "BF", 2, 0, kColumnNotOfZone},      // column of another zone's set
      {"11U ", "AF", 1, 0, kEastingNotInBand},      // ... whose digit is also outside the band
      {"11U ", "JF", 1, 0, kEastingNotInBand},      // easting digit outside band U
      {"11U ", "NA", 5, 50, kNorthingNotInBand},     // northing index outside band U
      // Zone texts without zone number or band, references without square.
      {"U", "NF", 0, 0, kNoSquare},
      {"11", "NF", 0, 0, kNoSquare},
      {"61U", "NF", 0, 0, kNoSquare},
      {"0U", "NF", 0, 0, kNoSquare},
      {"11Z", "NF", 0, 0, kNoSquare},
      {"", "NF", 0, 0, kNoSquare},
      {"1xU", "NF", 0, 0, kNoSquare},
      {"11U", "11U", 0, 0, kNoSquare},
      {"11U", "NF1", 0, 0, kNoSquare},
      {"11U", "", 0, 0, kNoSquare},
  };
  // Any zone text without a usable zone number or band, and any reference without square letters
  // or with an odd digit count, gives kNoSquare with both indices 0.
  for (const auto& c : cases) {
    int easting = -1, northing = -1, status = -1;
    MilitarySquareToGridIndices(c.zone, c.reference, easting, northing, status);
    EXPECT_EQ(easting, c.easting) << c.zone << " " << c.reference;
    EXPECT_EQ(northing, c.northing) << c.zone << " " << c.reference;
    EXPECT_EQ(status, c.status) << c.zone << " " << c.reference;
  }
}

// The reverse of the square lookup, from UTM text to the two letters. Eastings and northings are
// cut down, not rounded, so 599999.999 stays in square NF. When both checks fail, the northing
// status is the one reported. Out-of-range values such as 1e300 or a small negative northing give
// a status and never a negative digit.
TEST(GridToMilitarySquare, Table) {
  const struct {
    const char* zone;
    const char* northing;
    const char* easting;
    const char* square;
    int status;
  } cases[] = {
      {"11U ", "5540000.0", "550000.0", "NF", 0},
      {"11U", " 5599999.999", "  599999.999", "NF", 0},
      {"12U ", "5540000", "250000", "TL", 0},
      {"10U ", "5540000", "300000", "CL", 0},
      {"10U ", "6000000", "300000", "CR", 0},
      {"11M ", "9550000", "550000", "NF", 0},
      {"11C ", "1400000", "550000", "NE", 0},
      {"11N ", "0", "500000", "NL", 0},
      {"11U ", "5540000", "50000", "", kEastingNotInBand},
      {"11U ", "5540000", "750000", "QF", 0},
      {"11U ", "5540000", "850000", "", kEastingNotInBand},
      {"11U ", "5000000", "550000", "", kNorthingNotInBand},
      {"11U ", "5000000", "50000", "", kNorthingNotInBand},   // both out: the northing is checked last
      // South of the equator in band N: no square, never a negative digit.
      {"11N ", "-0.5", "550000", "", kNorthingNotInBand},
      {"11N ", "-33000", "550000", "", kNorthingNotInBand},
      {"11N ", "1e300", "550000", "", kNorthingNotInBand},
      {"11U ", "5540000", "-1e300", "", kEastingNotInBand},
      {"11", "5540000", "550000", "", kNoBandLetter},
      {"11Z", "5540000", "550000", "", kNoBandLetter},
      {"", "5540000", "550000", "", kNoBandLetter},
      {"U", "5540000", "550000", "", kNoZoneNumber},
      {"61U", "5540000", "550000", "", kNoZoneNumber},
      {"-1U", "5540000", "550000", "", kNoZoneNumber},
      // A bad zone is found before the numbers are read.
      {"11", "x", "y", "", kNoBandLetter},
  };
  // A zone with no band letter gives kNoBandLetter even when the zone number is also missing (""),
  // and the zone is checked before the numbers are read, so "x" and "y" do not throw.
  for (const auto& c : cases) {
    std::string square = "junk";
    int status = -1;
    GridToMilitarySquare(c.zone, c.northing, c.easting, square, status);
    EXPECT_EQ(square, c.square) << c.zone << " " << c.northing << " " << c.easting;
    EXPECT_EQ(status, c.status) << c.zone << " " << c.northing << " " << c.easting;
  }
  std::string square;
  int status = 0;
  // A letter O in place of a zero makes the easting unreadable, and the call throws ParseError
  // rather than returning a status.
  try {
    GridToMilitarySquare("11U", "5540000", "55O000", square, status);
    FAIL();
  } catch (const ParseError& e) {
    EXPECT_STREQ(e.what(), "'55O000' is not a valid floating point value");
  }
}

// ---------------------------------------------------------------------------
// The conversions, checked against our own UTM results.

constexpr const char* kDatums[] = {"NEDNAD27", "NEDNAD83"};

// Writes degrees in the text form that the conversion functions read.
std::string Degrees(double value) { return WriteDegrees(value); }

// Holds GeographicToUtm's outputs; the -1 status shows whether the call wrote one.
struct Utm {
  std::string zone, northing, easting;
  int status = -1;
};

// An empty wanted zone lets the conversion pick the point's own zone, while a zone number here
// forces that zone.
Utm ToUtm(const std::string& options, const std::string& lat, const std::string& lon,
          const std::string& wanted = "") {
  Utm u;
  GeographicToUtm(options, wanted, lat, lon, u.zone, u.northing, u.easting, u.status);
  return u;
}

// The placeholder texts show whether a conversion wrote its outputs. The failure tests depend on
// them staying in place.
struct Geographic {
  std::string zone = "zone?", latitude = "lat?", longitude = "lon?";
  int status = -1;
};

Geographic FromMilitary(const std::string& options, const std::string& reference,
                        const std::string& zone = "", const std::string& sheet = "") {
  Geographic g;
  MilitaryToGeographic(options, reference, zone, sheet, g.zone, g.latitude, g.longitude,
                       g.status);
  return g;
}

Geographic FromUtm(const std::string& options, const std::string& zone,
                   const std::string& northing, const std::string& easting) {
  Geographic g;
  UtmToGeographic(options, zone, northing, easting, g.zone, g.latitude, g.longitude, g.status);
  return g;
}

// The status is both input and output: a value of 9000 or more passed in stops the conversion.
struct Military {
  std::string zone = "zone?", reference = "ref?";
  int status = 0;
};

// statusIn is loaded into the status before the call, so tests can check how an incoming status is
// handled.
Military ToMilitary(const std::string& options, const std::string& lat, const std::string& lon,
                    int precision, const std::string& wanted = "", int statusIn = 0) {
  Military m;
  m.status = statusIn;
  GeographicToMilitary(options, wanted, lat, lon, precision, m.zone, m.reference, m.status);
  return m;
}

// The letters as the grid defines them, written out: column letters by zone
// set, row letters A to V without I and O from the 100 km northing index.
// This lettering (row L at the equator in odd zones, R in even zones) serves
// both datums; the lettering usual with GRS80 elsewhere starts at A and F
// instead.
std::string ExpectedReference(int zone, double northing, double easting, int precision) {
  // The column set repeats every three zones and its letters stand for easting digits 1 to 8.
  // Example: zone 11 at easting 550000 uses "JKLMNPQR" with index 5 - 1 = 4, which is 'N'.
  static const char* const kColumns[3] = {"ABCDEFGH", "JKLMNPQR", "STUVWXYZ"};
  static const char* const kRows = "ABCDEFGHJKLMNPQRSTUV";
  // Floor before the cast so a fractional metre never rounds up into the next square or digit.
  const long long north = static_cast<long long>(std::floor(northing));
  const long long east = static_cast<long long>(std::floor(easting));
  std::string text;
  text += kColumns[(zone - 1) % 3][east / 100000 - 1];
  // Example: northing 5540000 in odd zone 11 gives (55 + 10) % 20 = 5, which is row 'F'; even
  // zones shift by 15 instead.
  text += kRows[(north / 100000 + (zone % 2 == 1 ? 10 : 15)) % 20];
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05lld", east % 100000);
  // The digits are the leading precision characters of the zero-padded remainder, so they are
  // truncated, not rounded: 40000 at precision 2 gives "40".
  text += std::string(digits, precision);
  std::snprintf(digits, sizeof digits, "%05lld", north % 100000);
  text += std::string(digits, precision);
  return text;
}

// Zones 1, 10, 11, 12, 31, 59 and 60 cover all three column sets, both row parities and both edges
// of the zone range. Bands 2 to 21 are C to X, each sampled at four heights and five offsets from
// the central meridian.
TEST(MilitaryConversions, EveryBandEveryColumnSetBothDatums) {
  int points = 0;
  int corners = 0;
  for (const char* options : kDatums) {
    for (int zone : {1, 10, 11, 12, 31, 59, 60}) {
      // Example: zone 11 gives 66 - 183 = -117 degrees, and band 2 (C) starts at 16 - 96 = -80
      // degrees; band X is 12 degrees tall instead of 8.
      const double meridian = 6.0 * zone - 183.0;
      for (int band = 2; band <= 21; ++band) {
        const double south = 8.0 * band - 96.0;
        const double height = band == 21 ? 12.0 : 8.0;
        for (double up : {0.01, 0.37, 0.5, 0.985}) {
          for (double across : {-2.999, -1.3, 0.0, 0.7, 2.999}) {
            const std::string lat = Degrees(south + up * height);
            const std::string lon = Degrees(meridian + across);
            const Utm utm = ToUtm(options, lat, lon);
            ASSERT_EQ(utm.status, 0) << lat << " " << lon;
            // The zone comes back padded to four characters; only the number and band letter are
            // put in front of the reference.
            const std::string designation = utm.zone.substr(0, 3);
            const double northing = ReadReal(utm.northing);
            const double easting = ReadReal(utm.easting);
            for (int precision = 0; precision <= 5; ++precision) {
              const Military m = ToMilitary(options, lat, lon, precision);
              ASSERT_EQ(m.status, 0) << options << " " << lat << " " << lon;
              EXPECT_EQ(m.zone, utm.zone);
              EXPECT_EQ(m.reference, ExpectedReference(zone, northing, easting, precision))
                  << options << " " << lat << " " << lon << " " << precision;

              // Back: the south-west corner of the square named.
              // Near 180 degrees the corner of a large square can lie beyond
              // it; the UTM conversion then fails for both alike.
              const Geographic g = FromMilitary(options, designation + m.reference);
              // Each square or digit cell has side 10^(5 - precision) metres; example: precision 2
              // gives 1000 m, so northing 5540123.4 has its corner at 5540000.
              const long long size = std::llround(std::pow(10.0, 5 - precision));
              const long long cornerNorth = static_cast<long long>(northing) / size * size;
              const long long cornerEast = static_cast<long long>(easting) / size * size;
              const Geographic corner = FromUtm(options, designation, std::to_string(cornerNorth),
                                                std::to_string(cornerEast));
              EXPECT_EQ(g.status, corner.status) << designation << m.reference;
              if (g.status == 0) ++corners;
              EXPECT_EQ(g.latitude, corner.latitude) << designation << m.reference;
              EXPECT_EQ(g.longitude, corner.longitude) << designation << m.reference;
              EXPECT_EQ(g.zone, utm.zone);
              // The same with the zone from the zone field.
              const Geographic field = FromMilitary(options, m.reference, designation);
              EXPECT_EQ(field.latitude, g.latitude);
              EXPECT_EQ(field.status, g.status);
            }
            ++points;
          }
        }
      }
    }
  }
  // 2 datums, 7 zones, 20 bands, 4 heights and 5 offsets give 5600 points.
  EXPECT_EQ(points, 2 * 7 * 20 * 4 * 5);
  // At least 95% of the corner round trips must succeed across all six precisions, so the
  // conversion may fail only near the edges noted above.
  EXPECT_GT(corners, points * 6 * 95 / 100);
}

// Each case must convert with its band's zone and come back within 2e-5 degrees of the input, so
// the extended rows are handled in both directions.
TEST(MilitaryConversions, BandEdgesNextTo72SAnd64) {
  // The top tenth of a degree of band C, and the zone-edge corners of bands E
  // and V next to 64 S and 64 N, lie one 100 km row beyond the classic band
  // table; they still have their square, and it leads back to the point.
  for (const char* options : kDatums) {
    const struct {
      const char* lat;
      const char* lon;
      const char* zone;
    } cases[] = {
        {"  -72.050000", " -117.000000", "11C "}, {"  -72.120000", " -117.000000", "11C "},
        {"   63.999000", " -114.001000", "11V "}, {"   63.999000", " -114.500000", "11V "},
        {"  -63.999000", " -114.001000", "11E "}, {"  -63.999000", " -114.500000", "11E "},
        {"   63.999000", " -117.000000", "11V "},
    };
    for (const auto& c : cases) {
      const Military m = ToMilitary(options, c.lat, c.lon, 5);
      ASSERT_EQ(m.status, 0) << options << c.lat << c.lon;
      EXPECT_EQ(m.zone, c.zone);
      const Geographic back = FromMilitary(options, m.reference, m.zone);
      ASSERT_EQ(back.status, 0) << m.reference;
      EXPECT_NEAR(ReadReal(back.latitude), ReadReal(c.lat), 2e-5) << m.reference;
      EXPECT_NEAR(ReadReal(back.longitude), ReadReal(c.lon), 2e-5) << m.reference;
    }
  }
}

// Example: in zone 11 the easting 312345.9 has column place 3 - 1 = 2, which is 'L', and the
// northing 5634567.8 has row (56 + 10) % 20 = 6, which is 'G'. Precision 3 keeps "123" and "345",
// dropping .9 and .8 without rounding.
TEST(MilitaryConversions, DigitsAreTruncated) {
  // A point at easting 312345.9 and northing 5634567.8 in zone 11.
  const Geographic p = FromUtm("NEDNAD27", "11U", "5634567.8", "312345.9");
  ASSERT_EQ(p.status, 0);
  const struct {
    int precision;
    const char* reference;
  } cases[] = {{0, "LG"},     {1, "LG13"},       {2, "LG1234"},
               {3, "LG123345"}, {4, "LG12343456"}, {5, "LG1234534567"}};
  for (const auto& c : cases) {
    const Military m = ToMilitary("NEDNAD27", p.latitude, p.longitude, c.precision);
    EXPECT_EQ(m.status, 0);
    EXPECT_EQ(m.zone, "11U ");
    EXPECT_EQ(m.reference, c.reference) << c.precision;
  }
}

// A reference with letters only must convert to exactly the UTM corner of its square, here easting
// 500000 and northing 5500000.
TEST(MilitaryConversions, SquareOnlyNamesItsSouthWestCorner) {
  for (const char* options : kDatums) {
    const Geographic g = FromMilitary(options, "11UNF");
    const Geographic corner = FromUtm(options, "11U", "5500000", "500000");
    ASSERT_EQ(g.status, 0);
    EXPECT_EQ(g.zone, "11U ");
    EXPECT_EQ(g.latitude, corner.latitude);
    EXPECT_EQ(g.longitude, corner.longitude);
    // A point inside the square at precision 0 gives the letters only.
    const Geographic inside = FromUtm(options, "11U", "5550500.5", "550500.5");
    EXPECT_EQ(ToMilitary(options, inside.latitude, inside.longitude, 0).reference, "NF");
    EXPECT_EQ(ToMilitary(options, inside.latitude, inside.longitude, 5).reference,
              "NF5050050500");
  }
}

// Options starting "SWS" take south latitudes and west longitudes as positive and use the packed
// notation. The test checks the signs, then a full round trip through the military code under
// those options.
TEST(MilitaryConversions, DegreesMinutesSecondsAndSenses) {
  // South and west positive, packed degrees, minutes and seconds.
  const Geographic inside = FromUtm("SWSNAD83", "11U", "5550500.5", "550500.5");
  ASSERT_EQ(inside.status, 0);
  EXPECT_LT(ReadReal(inside.latitude), 0.0);
  EXPECT_GT(ReadReal(inside.longitude), 0.0);
  const Military m = ToMilitary("SWSNAD83", inside.latitude, inside.longitude, 5);
  EXPECT_EQ(m.status, 0);
  EXPECT_EQ(m.reference, "NF5050050500");
  const Geographic g = FromMilitary("SWSNAD83", "11UNF5050050500");
  const Geographic corner = FromUtm("SWSNAD83", "11U", "5550500", "550500");
  EXPECT_EQ(g.status, 0);
  EXPECT_EQ(g.latitude, corner.latitude);
  EXPECT_EQ(g.longitude, corner.longitude);
}

// A prefix that disagrees with the zone field fails. One that agrees, whether with the band alone
// or with the whole designation, gives the same point as a full prefix with no field.
TEST(MilitaryConversions, ZoneFieldAndPrefixMustAgree) {
  const std::string options = "NEDNAD27";
  EXPECT_EQ(FromMilitary(options, "12UNF12", "11U").status, kZoneNumbersDisagree);
  EXPECT_EQ(FromMilitary(options, "TNF12", "11U").status, kBandLettersDisagree);
  const Geographic a = FromMilitary(options, "NF12", "11U");
  const Geographic b = FromMilitary(options, "UNF12", "11U");
  const Geographic c = FromMilitary(options, "11UNF12", "");
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(a.latitude, c.latitude);
  EXPECT_EQ(b.longitude, c.longitude);
}

// The sheet supplies the missing zone number and band, and the column letter chooses between zones
// 11 and 12; column C belongs to neither, so no zone is found.
TEST(MilitaryConversions, MapSheetSettlesTheZone) {
  const std::string options = "NEDNAD83";
  const Geographic viaSheet = FromMilitary(options, "NF12", "", "82");
  const Geographic direct = FromMilitary(options, "11UNF12");
  EXPECT_EQ(viaSheet.status, 0);
  EXPECT_EQ(viaSheet.zone, "11U ");
  EXPECT_EQ(viaSheet.latitude, direct.latitude);
  const Geographic east = FromMilitary(options, "TL12", "", "82");
  EXPECT_EQ(east.status, 0);
  EXPECT_EQ(east.zone, "12U ");
  EXPECT_EQ(FromMilitary(options, "CF12", "", "82").status, kNoZoneFound);
}

// Each failure found before the UTM step must leave all three outputs as they were, whatever the
// stage: parsing, zone resolution, square lookup or digit count.
TEST(MilitaryConversions, FailuresLeaveTheOutputsUntouched) {
  const struct {
    const char* options;
    const char* reference;
    const char* zone;
    int status;
  } cases[] = {
      {"NEDNAD27", "11UNF123", "", kOddDigitCount},           // odd digits, before any square
      {"NEDNAD27", "11MNL", "", kNorthingNotInBand},              // band M row of the equator
      {"NEDNAD27", "11UNU", "", kNorthingNotInBand},              // row U is nn 48 or 68 in zone 11
      {"NEDNAD27", "11UNA", "", kNorthingNotInBand},
      {"NEDNAD27", "11UJF", "", kEastingNotInBand},
      {"NEDNAD27", "11UBF", "", kColumnNotOfZone},
      {"NEDNAD27", "11U", "", kNoSquare},                // no square letters
      {"NEDNAD27", "NF12", "", kNoZoneFound},               // no zone anywhere
      {"NEDNAD27", "11UNF123456123456", "", kTooManyDigits},  // six digits per half
      {"NEDNAD27", "11UNF12345678901234567890", "", kTooManyDigits},
      {"NX", "11UNF", "", kNoZoneFound},
      {"NXDNAD27", "11UNF", "", kZoneBadSense},
  };
  for (const auto& c : cases) {
    const Geographic g = FromMilitary(c.options, c.reference, c.zone);
    EXPECT_EQ(g.status, c.status) << c.reference;
    EXPECT_EQ(g.zone, "zone?") << c.reference;
    EXPECT_EQ(g.latitude, "lat?") << c.reference;
    EXPECT_EQ(g.longitude, "lon?") << c.reference;
  }
  // Failures of the UTM conversion come through it.
  const Geographic shortOptions = FromMilitary("NEDNAD2", "11UNF");
  EXPECT_EQ(shortOptions.status, kUtmFailure);
  EXPECT_EQ(shortOptions.latitude, "    0.000000");
  EXPECT_EQ(FromMilitary("NEDWGS84", "11UNF").status, kUtmBadDatum);
  EXPECT_EQ(FromMilitary("NEDNAD27X", "11UNF").status, kUtmFailure);
}

// All of these start from one point in zone 11, band U, and vary the options, precision, wanted
// zone and incoming status.
TEST(MilitaryConversions, GeographicToMilitaryFailures) {
  const std::string lat = "   50.000000", lon = " -117.500000";
  // Precision outside 0 to 5: before any projection.
  for (int precision : {-1, 6, 2147483647}) {
    const Military m = ToMilitary("NEDNAD27", lat, lon, precision);
    EXPECT_EQ(m.status, kBadPrecision);
    EXPECT_EQ(m.zone, "zone?");
    EXPECT_EQ(m.reference, "");
  }
  // A status of 9000 or more passed in: nothing happens.
  Military m = ToMilitary("NEDNAD27", lat, lon, 3, "", 9051);
  EXPECT_EQ(m.status, 9051);
  EXPECT_EQ(m.zone, "zone?");
  EXPECT_EQ(m.reference, "");
  // A note below 9000 passed in does not stop the conversion.
  m = ToMilitary("NEDNAD27", lat, lon, 3, "", 51);
  EXPECT_EQ(m.status, 0);
  EXPECT_EQ(m.reference.size(), 8u);
  // Statuses of the UTM conversion.
  EXPECT_EQ(ToMilitary("NEDNAD27", "   84.000100", lon, 3).status, kOutsideBands);
  EXPECT_EQ(ToMilitary("NXDNAD27", lat, lon, 3).status, kUtmBadSense);
  EXPECT_EQ(ToMilitary("NEXNAD27", lat, lon, 3).status, kUtmBadNotation);
  EXPECT_EQ(ToMilitary("NEDWGS84", lat, lon, 3).status, kUtmBadDatum);
  EXPECT_EQ(ToMilitary("NEDNAD27", "", lon, 3).status, kUtmFailure);
  // A zone wanted outside 1 to 60 is projected, then has no squares.
  m = ToMilitary("NEDNAD27", lat, lon, 3, "75");
  EXPECT_EQ(m.status, kNoZoneNumber);
  EXPECT_EQ(m.reference, "");
  // A neighbouring zone wanted: projected there, lettered in its column set,
  // and without a square once the point lies beyond the band's columns.
  const std::string nearEdge = " -114.500000";
  // Longitude -114.5 lies in zone 11 but close enough to zone 12's meridian (-111) that its
  // easting there still falls within band U's column digits.
  const Utm inTwelve = ToUtm("NEDNAD27", lat, nearEdge, "12");
  ASSERT_EQ(inTwelve.status, 0);
  m = ToMilitary("NEDNAD27", lat, nearEdge, 4, "12");
  EXPECT_EQ(m.status, 0);
  EXPECT_EQ(m.zone, "12U ");
  EXPECT_EQ(m.reference,
            ExpectedReference(12, ReadReal(inTwelve.northing), ReadReal(inTwelve.easting), 4));
  EXPECT_EQ(m.reference.substr(0, 2), "TL");
  // At -117.5 the point is too far west of zone 12's meridian for any column of band U.
  EXPECT_EQ(ToMilitary("NEDNAD27", lat, lon, 3, "12").status, kEastingNotInBand);
  // A southern band wanted for a northern point: northing beyond band M.
  m = ToMilitary("NEDNAD27", lat, lon, 3, "11M");
  EXPECT_EQ(m.status, kNorthingNotInBand);
  EXPECT_EQ(m.reference, "");
  try {
    // A comma as decimal mark is not a number, so ParseError is thrown rather than a status
    // returned.
    ToMilitary("NEDNAD27", "49,5", lon, 3);
    FAIL();
  } catch (const ParseError& e) {
    EXPECT_STREQ(e.what(), "'49,5' is not a valid floating point value");
  }
}

// A fixed seed keeps the random texts the same on every run. Each call must end either with status
// 0 or a status in the listed range, or with a ParseError. No output may contain nan or inf.
TEST(MilitaryConversions, AnyTextEndsInAStatusOrAParseError) {
  std::mt19937 random(20261215);
  // The alphabet mixes digits, letters of both cases, signs, exponent letters, whitespace and a
  // non-ASCII byte, so every parsing branch gets exercised.
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabnuz -.+e\t\xff";
  const auto text = [&](std::size_t maxLength) {
    // The length is drawn from 0 to maxLength inclusive, so empty texts come up too.
    std::string t(random() % (maxLength + 1), ' ');
    for (char& c : t) c = alphabet[random() % alphabet.size()];
    return t;
  };
  const std::vector<std::string> options = {"NEDNAD27", "nedNAD83", "SWSNAD27", "NXDNAD27",
                                            "NED",      "",         "NEDNAD27X"};
  for (int i = 0; i < 20000; ++i) {
    const std::string& o = options[random() % options.size()];
    // A third of the references start with a valid zone and square, so the random tail reaches the
    // digit handling instead of failing on the letters.
    const std::string reference = i % 3 == 0 ? "11UNF" + text(12) : text(20);
    const std::string zone = i % 2 == 0 ? text(4) : "";
    const std::string sheet = i % 5 == 0 ? text(4) : "";
    try {
      const Geographic g = FromMilitary(o, reference, zone, sheet);
      EXPECT_TRUE(g.status == 0 || (g.status >= 9000 && g.status <= 9007)) << g.status;
      for (const std::string* out : {&g.zone, &g.latitude, &g.longitude}) {
        EXPECT_EQ(out->find("nan"), std::string::npos);
        EXPECT_EQ(out->find("inf"), std::string::npos);
      }
    } catch (const ParseError&) {
    }
    try {
      // Precision is drawn from -2 to 6, so invalid values on both sides come up.
      const int precision = static_cast<int>(random() % 9) - 2;
      // The ranges go past ±90 and ±180 degrees, so points outside the valid area get tried as
      // well.
      std::uniform_real_distribution<double> lat(-95.0, 95.0), lon(-200.0, 200.0);
      const std::string latText = i % 4 == 0 ? text(12) : WriteDegrees(lat(random));
      const std::string lonText = i % 4 == 1 ? text(12) : WriteDegrees(lon(random));
      const Military m = ToMilitary(o, latText, lonText, precision, zone);
      EXPECT_TRUE(m.status == 0 || (m.status >= 9000 && m.status <= 9006)) << m.status;
      // Any failing status must leave the reference empty.
      if (m.status >= 9000) {
        EXPECT_EQ(m.reference, "");
      }
    } catch (const ParseError&) {
    }
  }
}

}  // namespace
}  // namespace ostrel
