/*
 * Tests the layer between window fields and the conversion. NumberRule filters typed text.
 * RebuildSourceLatLong turns the source fields into twelve-character, right-aligned latitude and
 * longitude texts on ConversionState. ApplyDatumChoice and ResetConversionState set that state's
 * options and templates. RunConversion reads the state together with WindowValues and fills a
 * RunOutcome. A ParseError is raised only when a text is read as a number, so a bad text can sit
 * in the state until a later step reads it.
 */
#include "app/run_conversion.h"

#include <gtest/gtest.h>

#include "app/field_rules.h"
#include "geodesy/conventions.h"

namespace quorvel {
namespace {

// Surrounding spaces are trimmed, and one leading sign and one decimal point pass. An exponent, a
// second point, a trailing or doubled sign, or an inner space empties the field. A lone sign or a
// lone point is kept as typed.
TEST(NumberRule, Table) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"  12.5  ", "12.5"}, {"-3", "-3"}, {"+.5", "+.5"}, {"1.2.3", ""}, {"1e5", ""},
      {"12-", ""},          {"5 0", ""},  {"-", "-"},     {"+", "+"},   {".", "."},
      {"", ""},             {"   ", ""},  {"0.9996", "0.9996"},        {"--1", ""},
  };
  // The streamed text names the failing case, quoted so that spaces in it show.
  for (const auto& c : cases) EXPECT_EQ(NumberRule(c.in), c.out) << "'" << c.in << "'";
}

TEST(SourceLatLong, RebuildsNorthEastPositiveTexts) {
  ConversionState s;
  // With no flags the longitude counts as west, so 114.5 is negated and written to six decimals as
  // -114.500000. The latitude keeps its typed text, padded to twelve characters.
  RebuildSourceLatLong(s, "49.5", "114.5", {});
  EXPECT_EQ(s.SourceLatitudeText, "        49.5");
  EXPECT_EQ(s.SourceLongitudeText, " -114.500000");

  // packedDms reads degrees, minutes and seconds run together. 493015.5 is 49 + 30/60 + 15.5/3600
  // = 49.5043056, written as 49.504306. 1143000 is 114 + 30/60 = 114.5.
  RebuildSourceLatLong(s, "493015.5", "1143000", {.packedDms = true});
  EXPECT_EQ(s.SourceLatitudeText, "   49.504306");
  EXPECT_EQ(s.SourceLongitudeText, " -114.500000");

  // South negates the latitude, which is then re-formatted to six decimals. An east longitude is
  // not negated, so it keeps its typed text, padded.
  RebuildSourceLatLong(s, "49.5", "10", {.south = true, .west = false});
  EXPECT_EQ(s.SourceLatitudeText, "  -49.500000");
  EXPECT_EQ(s.SourceLongitudeText, "          10");

  // An empty latitude empties both texts, even when a longitude is given.
  RebuildSourceLatLong(s, "", "114.5", {});
  EXPECT_EQ(s.SourceLatitudeText, "");
  EXPECT_EQ(s.SourceLongitudeText, "");
}

TEST(SourceLatLong, ALoneSignIsAParseErrorOnlyWhenRead) {
  ConversionState s;
  // A lone "-" kept as typed is only padded, never parsed, so no error is raised here.
  RebuildSourceLatLong(s, "-", "5", {.west = false});
  EXPECT_EQ(s.SourceLatitudeText, "           -");
  try {
    // The west longitude must be negated and so is parsed. The message quotes the text after
    // padding, not the "-" as typed.
    RebuildSourceLatLong(s, "49", "-", {});
    FAIL();
  } catch (const ostrel::ParseError& e) {
    EXPECT_STREQ(e.what(), "'           -' is not a valid floating point value");
  }
}

TEST(Datum, ChoiceSetsTheOptions) {
  ConversionState s;
  // Choice 1 gives the NAD83 options. Both 0 and -1 fall back to NAD27.
  ApplyDatumChoice(s, 1);
  EXPECT_EQ(s.ConversionOptions, "NEDNAD83");
  ApplyDatumChoice(s, 0);
  EXPECT_EQ(s.ConversionOptions, "NEDNAD27");
  ApplyDatumChoice(s, 1);
  ApplyDatumChoice(s, -1);
  EXPECT_EQ(s.ConversionOptions, "NEDNAD27");
}

TEST(ResetConversionState, RestoresStartValuesAndKeepsResults) {
  ConversionState s;
  s.ConversionOptions = "NEDNAD83";
  s.SourceTownshipCode = "1W5024011600CC0S";
  s.SourceLatitudeText = "x";
  s.DestTownshipTemplate = "1           NE3S";
  s.DestLambertParams = "p";
  s.ResultZone = "11U ";
  s.ResultCode = "code";
  s.ResultNorth = "n";
  s.ResultStatus = 51;
  // Reset puts back the start options and destination templates, and empties the source texts, the
  // Lambert parameters and the result zone. It leaves ResultCode, ResultNorth and ResultStatus
  // from the last run untouched.
  ResetConversionState(s);
  EXPECT_EQ(s.ConversionOptions, "NEDNAD27");
  EXPECT_EQ(s.SourceTownshipCode, "");
  EXPECT_EQ(s.SourceLatitudeText, "");
  EXPECT_EQ(s.DestTownshipTemplate, "1           CC0L");
  EXPECT_EQ(s.DestBcNtsTemplate, "2           CC0Q");
  EXPECT_EQ(s.DestFrontierTemplate, "3            CCU");
  EXPECT_EQ(s.DestLambertParams, "");
  EXPECT_EQ(s.ResultZone, "");
  EXPECT_EQ(s.ResultCode, "code");
  EXPECT_EQ(s.ResultNorth, "n");
  EXPECT_EQ(s.ResultStatus, 51);
}

struct LatLongRun {
  const char* lat;
  const char* lon;
  bool south, west, dms;
  const char* outLat;
  const char* outLon;
};

TEST(RunConversion, LatLongToLatLongInEveryNotationAndHemisphere) {
  // The destination flags alone decide the output sign and notation. West gives a positive
  // longitude and south a negative latitude. DMS packs the value back to two decimals of seconds,
  // so 49.504306 becomes 493015.50. A north, decimal latitude keeps the source text, here "49.5".
  const LatLongRun cases[] = {
      {"        49.5", " -114.500000", false, true, false, "49.5", "114.500000"},
      {"        49.5", " -114.500000", false, false, false, "49.5", "-114.500000"},
      {"        49.5", " -114.500000", true, true, false, "-49.500000", "114.500000"},
      {"   49.504306", " -114.500000", false, true, true, "493015.50", "1143000.00"},
      {"   49.504306", " -114.500000", true, false, true, "-493015.50", "-1143000.00"},
  };
  for (const auto& c : cases) {
    ConversionState s;
    s.SourceLatitudeText = c.lat;
    s.SourceLongitudeText = c.lon;
    WindowValues v;
    v.sourcePage = Page::LatLong;
    v.destPage = Page::LatLong;
    v.RGNS2South = c.south;
    v.RGEW2West = c.west;
    v.RadioDMS2 = c.dms;
    RunOutcome out;
    RunConversion(s, v, out);
    ASSERT_NE(out.Field("EditALatD2"), nullptr);
    EXPECT_EQ(*out.Field("EditALatD2"), c.outLat);
    EXPECT_EQ(*out.Field("EditALonD2"), c.outLon);
    EXPECT_EQ(out.statusLine, kStatusOk);
    EXPECT_EQ(out.message, "");
    // ResultLatitude takes the source latitude text unchanged, padding included.
    EXPECT_EQ(s.ResultLatitude, c.lat);
    EXPECT_EQ(s.ResultStatus, 0);
  }
}

TEST(RunConversion, EmptySourceSaysSoWithoutAMessage) {
  ConversionState s;
  s.ResultLatitude = "old";
  s.ResultStatus = 9000;
  WindowValues v;
  v.sourcePage = Page::LatLong;
  v.destPage = Page::LatLong;
  RunOutcome out;
  // With no source text the run reports kStatusNoSource, fills no field and shows no message. It
  // also clears the stale result latitude and status to empty and 0.
  RunConversion(s, v, out);
  EXPECT_EQ(out.statusLine, kStatusNoSource);
  EXPECT_EQ(out.message, "");
  EXPECT_TRUE(out.fields.empty());
  EXPECT_EQ(s.ResultLatitude, "");
  EXPECT_EQ(s.ResultStatus, 0);
}

TEST(RunConversion, ParseErrorStopsWithNothingFilled) {
  ConversionState s;
  s.SourceLatitudeText = "           -";
  s.SourceLongitudeText = "          10";
  WindowValues v;
  v.sourcePage = Page::LatLong;
  v.destPage = Page::LatLong;
  v.RGNS2South = true;
  RunOutcome out;
  try {
    // The ParseError escapes before any field, status line or message is set, so the outcome stays
    // as it was passed in.
    RunConversion(s, v, out);
    FAIL();
  } catch (const ostrel::ParseError& e) {
    EXPECT_STREQ(e.what(), "'           -' is not a valid floating point value");
  }
  EXPECT_TRUE(out.fields.empty());
  EXPECT_FALSE(out.statusLine.has_value());
  EXPECT_EQ(out.message, "");
}

TEST(CentralMeridian, ZoneTextFromFieldAndChoice) {
  // Both results are sixteen characters starting with "00". With true the field is read and
  // negated, so a lone sign throws. With false the field text is copied without being read.
  EXPECT_EQ(CentralMeridianZoneText("114", true), "00   -114.000000");
  EXPECT_EQ(CentralMeridianZoneText(" 114 ", false), "00  114         ");
  EXPECT_THROW(CentralMeridianZoneText("-", true), ostrel::ParseError);
}

}  // namespace
}  // namespace quorvel
