/*
 * Runs the window's conversion between military grid references and latitude-longitude through
 * RunConversion, with expected positions worked out independently via the UTM routines. A source
 * reference gives its square's south-west corner, and a destination reference is cut to the chosen
 * precision in the chosen zone. Each test also checks how a failure surfaces: a status held in the
 * state, an aborted status line and message, no fields, and the earlier result zone left as it
 * was.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/run_conversion.h"
#include "geodesy/conventions.h"
#include "geodesy/utm.h"

namespace quorvel {
namespace {

// Latitude and longitude as the texts the UTM routines produce, compared verbatim against the
// conversion's results.
struct Point {
  std::string latitude, longitude;
};

// A position given in UTM, as the north- and east-positive texts of a source step.
Point FromUtm(const std::string& options, const std::string& zone, const std::string& northing,
              const std::string& easting) {
  std::string usedZone;
  Point p;
  // Starting at -1 means a call that never sets the status is reported as a failure.
  int status = -1;
  ostrel::UtmToGeographic(options, zone, northing, easting, usedZone, p.latitude, p.longitude,
                          status);
  EXPECT_EQ(status, 0);
  return p;
}

WindowValues MilitaryToLatLong(const std::string& zone, const std::string& code) {
  WindowValues v;
  v.sourcePage = Page::Military;
  v.destPage = Page::LatLong;
  // Longitudes come out east-positive, matching FromUtm's texts.
  v.RGEW2West = false;
  v.EditMilZn = zone;
  v.EditMilCode = code;
  return v;
}

WindowValues LatLongToMilitary(const std::string& precision, const std::string& zone) {
  WindowValues v;
  v.sourcePage = Page::LatLong;
  v.destPage = Page::Military;
  v.ComboBoxPrec2 = precision;
  v.EditMilZn2 = zone;
  return v;
}

WindowValues MilitaryToMilitary(const std::string& zone, const std::string& code,
                               const std::string& precision) {
  // Reuses the destination setup and replaces only the source side, so both military pages are
  // filled.
  WindowValues v = LatLongToMilitary(precision, "");
  v.sourcePage = Page::Military;
  v.EditMilZn = zone;
  v.EditMilCode = code;
  return v;
}

TEST(RunConversionMilitary, SourceGivesTheSouthWestCorner) {
  for (const char* options : {"NEDNAD27", "NEDNAD83"}) {
    const Point corner = FromUtm(options, "11U", "5550500", "550500");
    // A code without its zone, one with the full zone and square, and a shorter one with band and
    // square but no zone number must all resolve to the same corner.
    for (const char* code : {"NF5050050500", "11UNF5050050500", "UNF505505"}) {
      ConversionState s;
      s.ConversionOptions = options;
      RunOutcome out;
      RunConversion(s, MilitaryToLatLong("11U", code), out);
      EXPECT_EQ(out.statusLine, kStatusOk) << code;
      EXPECT_EQ(out.message, "");
      // The zone is padded with a trailing space, and the output fields are the result texts
      // trimmed.
      EXPECT_EQ(s.ResultZone, "11U ");
      EXPECT_EQ(s.ResultStatus, 0);
      EXPECT_EQ(s.ResultLatitude, corner.latitude);
      EXPECT_EQ(s.ResultLongitude, corner.longitude);
      ASSERT_NE(out.Field("EditALatD2"), nullptr);
      EXPECT_EQ(*out.Field("EditALatD2"), ostrel::Trim(corner.latitude));
      EXPECT_EQ(*out.Field("EditALonD2"), ostrel::Trim(corner.longitude));
    }
  }
}

TEST(RunConversionMilitary, SourceNeedsZoneFieldAndCode) {
  // An empty zone field or an empty code stops before conversion, so no message, no fields and an
  // unchanged state.
  for (const auto& [zone, code] : {std::pair{"", "11UNF12"}, std::pair{"11U", ""}}) {
    ConversionState s;
    s.ResultZone = "old";
    RunOutcome out;
    RunConversion(s, MilitaryToLatLong(zone, code), out);
    EXPECT_EQ(out.statusLine, kStatusNoSource);
    EXPECT_EQ(out.message, "");
    EXPECT_TRUE(out.fields.empty());
    EXPECT_EQ(s.ResultZone, "old");
  }
}

TEST(RunConversionMilitary, SourceFailureAbortsWithItsMessage) {
  const struct {
    const char* zone;
    const char* code;
    int status;
  } cases[] = {
      {"11U", "NF123", 9001},              // odd number of digits
      {"11U", "12UNF12", 9004},            // zone field and prefix disagree
      {"11U", "NA12", 9006},               // no such square in band U
      {"11U", "NF123456123456", 9007},     // more than five digits a half
  };
  for (const auto& c : cases) {
    ConversionState s;
    s.ResultZone = "old";
    RunOutcome out;
    RunConversion(s, MilitaryToLatLong(c.zone, c.code), out);
    EXPECT_EQ(out.message, kSourceError) << c.code;
    EXPECT_EQ(out.statusLine, kStatusAborted);
    EXPECT_TRUE(out.fields.empty());
    EXPECT_EQ(s.ResultStatus, c.status) << c.code;
    EXPECT_EQ(s.ResultZone, "old");
  }
}

TEST(RunConversionMilitary, DestinationAtEveryPrecision) {
  const char* expected[] = {"NF",       "NF55",       "NF5050",
                            "NF505505", "NF50505050", "NF5050050500"};
  for (const char* options : {"NEDNAD27", "NEDNAD83"}) {
    // Half a metre past a metre line keeps the point inside the same cell at every precision, so
    // each expected code is the five-digit halves truncated.
    const Point inside = FromUtm(options, "11U", "5550500.5", "550500.5");
    for (int precision = 0; precision <= 5; ++precision) {
      ConversionState s;
      s.ConversionOptions = options;
      s.SourceLatitudeText = inside.latitude;
      s.SourceLongitudeText = inside.longitude;
      RunOutcome out;
      RunConversion(s, LatLongToMilitary(std::to_string(precision), ""), out);
      EXPECT_EQ(out.statusLine, kStatusOk);
      ASSERT_NE(out.Field("EditMilCode2"), nullptr);
      EXPECT_EQ(*out.Field("EditMilCode2"), expected[precision]);
      EXPECT_EQ(*out.Field("EditMilZn2"), "11U ");
      EXPECT_EQ(s.ResultZone, "11U ");
      EXPECT_EQ(s.ResultStatus, 0);
    }
  }
}

TEST(RunConversionMilitary, DestinationInTheZoneWanted) {
  // Easting 750500.5 lies east of zone 11's usual span. Asking for zone 12 at precision 1 makes
  // the expected square come from converting the same point in zone 12.
  const Point p = FromUtm("NEDNAD27", "11U", "5550500.5", "750500.5");
  ConversionState s;
  s.SourceLatitudeText = p.latitude;
  s.SourceLongitudeText = p.longitude;
  RunOutcome out;
  RunConversion(s, LatLongToMilitary("1", "12"), out);
  EXPECT_EQ(out.statusLine, kStatusOk);
  EXPECT_EQ(*out.Field("EditMilZn2"), "12U ");
  // Zone 12 letters its columns S to Z and starts its rows five letters on.
  std::string zone, northing, easting;
  int status = -1;
  ostrel::GeographicToUtm("NEDNAD27", "12", p.latitude, p.longitude, zone, northing, easting,
                          status);
  ASSERT_EQ(status, 0);
  // Truncating to whole metres matches how a reference keeps only the leading digits of each half.
  const long long north = static_cast<long long>(ostrel::ReadReal(northing));
  const long long east = static_cast<long long>(ostrel::ReadReal(easting));
  std::string expected;
  // The 100 km column picks the letter; column 1 is "S".
  expected += "STUVWXYZ"[east / 100000 - 1];
  expected += "ABCDEFGHJKLMNPQRSTUV"[(north / 100000 + 15) % 20];
  // Precision 1 keeps one digit a half, the ten-kilometre digit of each.
  expected += std::to_string(east % 100000 / 10000);
  expected += std::to_string(north % 100000 / 10000);
  EXPECT_EQ(*out.Field("EditMilCode2"), expected);
}

TEST(RunConversionMilitary, MilitaryToMilitary) {
  ConversionState s;
  // Precision 3 cuts each five-digit half to three, so 50550 becomes 505.
  const WindowValues v = MilitaryToMilitary("11U", "NF5055050550", "3");
  RunOutcome out;
  RunConversion(s, v, out);
  EXPECT_EQ(out.statusLine, kStatusOk);
  EXPECT_EQ(*out.Field("EditMilZn2"), "11U ");
  EXPECT_EQ(*out.Field("EditMilCode2"), "NF505505");
}

TEST(RunConversionMilitary, DestinationFailures) {
  const Point p = FromUtm("NEDNAD27", "11U", "5550500.5", "550500.5");
  const struct {
    const char* precision;
    const char* zone;
    int status;
  } cases[] = {
      {"7", "", 9000},     // precision outside 0 to 5
      {"-1", "", 9000},
      {"3", "11M", 9006},  // a southern band wanted for a northern point
      {"3", "75", 9001},   // a zone without squares
  };
  for (const auto& c : cases) {
    ConversionState s;
    s.SourceLatitudeText = p.latitude;
    s.SourceLongitudeText = p.longitude;
    RunOutcome out;
    RunConversion(s, LatLongToMilitary(c.precision, c.zone), out);
    EXPECT_EQ(out.message, kDestinationError) << c.precision << " " << c.zone;
    EXPECT_EQ(out.statusLine, kStatusAborted);
    EXPECT_TRUE(out.fields.empty());
    EXPECT_EQ(s.ResultStatus, c.status) << c.precision << " " << c.zone;
  }
}

TEST(RunConversionMilitary, PrecisionIsAWholeNumber) {
  const Point p = FromUtm("NEDNAD27", "11U", "5550500.5", "550500.5");
  // A non-integer precision throws ParseError from RunConversion, before any status line, message
  // or field is set.
  for (const char* precision : {"x", "", "3.0"}) {
    ConversionState s;
    s.SourceLatitudeText = p.latitude;
    s.SourceLongitudeText = p.longitude;
    RunOutcome out;
    try {
      RunConversion(s, LatLongToMilitary(precision, ""), out);
      FAIL() << precision;
    } catch (const ostrel::ParseError& e) {
      std::string message = "'";
      message += precision;
      message += "' is not a valid integer value";
      EXPECT_EQ(e.what(), message);
    }
    EXPECT_TRUE(out.fields.empty());
    EXPECT_FALSE(out.statusLine.has_value());
    EXPECT_EQ(out.message, "");
  }
}

}  // namespace
}  // namespace quorvel
