// The Find operation on the UTM, Mercator, Lambert and PolyConic pages.
#include <gtest/gtest.h>

#include <string>

#include "app/run_conversion.h"
#include "geodesy/conventions.h"
#include "geodesy/lambert.h"
#include "geodesy/polyconic.h"
#include "geodesy/transverse_mercator.h"
#include "geodesy/utm.h"

namespace quorvel {
namespace {

// Parameter text in its fixed-width form; the same string goes into the state and into the direct
// ostrel call, so both sides compute with identical parameters and the test checks only the
// wiring.
const std::string kMercatorParams =
    "    0.000000    0.000000      0.9996    0.000000    500000.0";
const std::string kLambertParams =
    "  -95.000000   49.000000   77.000000   49.000000    0.000000    0.000000";
// Each page has its own parameter string in the state, so the Lambert and PolyConic runs below can
// both set theirs without affecting each other.
const std::string kPolyconicParams = " -100.000000   49.000000    0.000000    0.000000";

// Builds a state holding only the options and the source latitude and longitude texts, padded as
// the window stores them; every other field keeps its default.
ConversionState FromLatLong(const char* options, const char* lat, const char* lon) {
  ConversionState s;
  s.ConversionOptions = options;
  s.SourceLatitudeText = lat;
  s.SourceLongitudeText = lon;
  return s;
}

// Sets only the two pages, so every edit field is left empty; tests fill in just the fields that
// their source page reads.
WindowValues Pages(Page source, Page dest) {
  WindowValues v;
  v.sourcePage = source;
  v.destPage = dest;
  return v;
}

// With the flag, the number is parsed, negated and written with six decimals after "00"; without
// it, the trimmed text is left-aligned in a 12-wide field after "00  ". Longer text is kept whole,
// as in the 13-digit case. Only the flagged case is shown to throw on "11x".
TEST(RunConversionProjections, CentralMeridianText) {
  EXPECT_EQ(CentralMeridianZoneText("114", true), "00   -114.000000");
  EXPECT_EQ(CentralMeridianZoneText("114", false), "00  114         ");
  EXPECT_EQ(CentralMeridianZoneText("  -117.5 ", false), "00  -117.5      ");
  EXPECT_EQ(CentralMeridianZoneText("1234567890123", false), "00  1234567890123");
  EXPECT_THROW(CentralMeridianZoneText("11x", true), ostrel::ParseError);
}

// The expected northing and easting come from GeographicToUtm with the same inputs and an empty
// wanted zone, so the two datums check the plumbing rather than the arithmetic.
TEST(RunConversionProjections, LatLongToUtmAndBack) {
  for (const char* options : {"NEDNAD27", "NEDNAD83"}) {
    ConversionState s = FromLatLong(options, "   50.000000", " -117.500000");
    WindowValues v = Pages(Page::LatLong, Page::Utm);
    RunOutcome out;
    RunConversion(s, v, out);
    std::string zone, north, east;
    int status = -1;
    ostrel::GeographicToUtm(options, "", "   50.000000", " -117.500000", zone, north, east,
                            status);
    EXPECT_EQ(out.statusLine, kStatusOk);
    EXPECT_EQ(out.message, "");
    ASSERT_EQ(out.fields.size(), 3u);
    // The zone text is four characters, with a trailing blank after the band letter.
    EXPECT_EQ(*out.Field("EditUtm2"), "11U ");
    EXPECT_EQ(*out.Field("EditNorth2"), ostrel::Trim(north));
    EXPECT_EQ(*out.Field("EditEast2"), ostrel::Trim(east));
    EXPECT_EQ(s.ResultZone, "11U ");

    // Back: the source zone field gets the zone text cut to 4 characters.
    ConversionState back;
    back.ConversionOptions = options;
    WindowValues u = Pages(Page::Utm, Page::LatLong);
    // The source page gives only the zone number; the band letter reappears in the returned zone
    // text.
    u.EditUtm = "11";
    u.EditNorth = ostrel::Trim(north);
    u.EditEast = ostrel::Trim(east);
    // With the west flag set, the western longitude comes back unsigned, as 117.500000; the
    // Lambert case below clears the flag and gets -104.750000.
    u.RGEW2West = true;
    RunOutcome outBack;
    RunConversion(back, u, outBack);
    EXPECT_EQ(outBack.statusLine, kStatusOk);
    EXPECT_EQ(*outBack.Field("EditUtm"), "11U ");
    EXPECT_EQ(*outBack.Field("EditALatD2"), "50.000000");
    EXPECT_EQ(*outBack.Field("EditALonD2"), "117.500000");
    EXPECT_EQ(back.ResultZone, "11U ");
  }
}

// The point lies in zone 11, as the previous test shows, but the wanted zone 12 in EditUtm2 is
// kept and only the band letter is added.
TEST(RunConversionProjections, UtmDestinationKeepsTheWantedZone) {
  ConversionState s = FromLatLong("NEDNAD27", "   50.000000", " -117.500000");
  WindowValues v = Pages(Page::LatLong, Page::Utm);
  v.EditUtm2 = "12";
  RunOutcome out;
  RunConversion(s, v, out);
  EXPECT_EQ(*out.Field("EditUtm2"), "12U ");
}

TEST(RunConversionProjections, UtmFailuresAndIncompletePages) {
  // A zone outside 1..60 at the source: message, no field.
  ConversionState s;
  WindowValues v = Pages(Page::Utm, Page::LatLong);
  v.EditUtm = "61";
  v.EditNorth = "5538531.557";
  v.EditEast = "464165.367";
  RunOutcome out;
  RunConversion(s, v, out);
  EXPECT_EQ(out.message, kSourceError);
  EXPECT_EQ(out.statusLine, kStatusAborted);
  EXPECT_TRUE(out.fields.empty());
  // The library status is left in the state even when the run aborts.
  EXPECT_EQ(s.ResultStatus, 9005);
  // An empty field: nothing to convert.
  v.EditEast = "";
  // The state that failed above is reused; the empty east field is caught before any call, so no
  // message is set.
  RunOutcome none;
  RunConversion(s, v, none);
  EXPECT_EQ(none.statusLine, kStatusNoSource);
  EXPECT_EQ(none.message, "");
  // A latitude outside the bands at the destination.
  ConversionState north = FromLatLong("NEDNAD27", "   85.000000", " -117.500000");
  RunOutcome failed;
  RunConversion(north, Pages(Page::LatLong, Page::Utm), failed);
  EXPECT_EQ(failed.message, kDestinationError);
  EXPECT_EQ(failed.statusLine, kStatusAborted);
  EXPECT_TRUE(failed.fields.empty());
  // A northing that is not a number stops the run.
  v.EditUtm = "11";
  v.EditEast = "464165.367";
  v.EditNorth = "55385x";
  RunOutcome parse;
  EXPECT_THROW(RunConversion(s, v, parse), ostrel::ParseError);
  // The parse error leaves RunConversion before anything is written to the outcome, so the status
  // line stays unset and there are no fields.
  EXPECT_FALSE(parse.statusLine.has_value());
  EXPECT_TRUE(parse.fields.empty());
}

TEST(RunConversionProjections, MercatorBothWays) {
  ConversionState s = FromLatLong("NEDNAD83", "   52.000000", " -116.000000");
  s.DestMercatorParams = kMercatorParams;
  WindowValues v = Pages(Page::LatLong, Page::Mercator);
  // "117" with the west flag becomes "00   -117.000000", the text passed to the direct call below.
  v.EditCMer2 = "117";
  v.RGEWM2West = true;
  RunOutcome out;
  RunConversion(s, v, out);
  std::string zone, north, east;
  int status = -1;
  ostrel::GeographicToTransverseMercator("NEDNAD83", "00   -117.000000", kMercatorParams,
                                         "   52.000000", " -116.000000", zone, north, east,
                                         status);
  EXPECT_EQ(out.statusLine, kStatusOk);
  // Mercator yields only easting and northing; the zone goes to ResultZone, not to a field.
  ASSERT_EQ(out.fields.size(), 2u);
  EXPECT_EQ(*out.Field("EditMEast2"), ostrel::Trim(east));
  EXPECT_EQ(*out.Field("EditMNorth2"), ostrel::Trim(north));
  // -117 is the meridian of zone 11.
  EXPECT_EQ(s.ResultZone, "11U  -117.000000");

  ConversionState back;
  back.ConversionOptions = "NEDNAD83";
  back.SourceMercatorParams = kMercatorParams;
  WindowValues u = Pages(Page::Mercator, Page::LatLong);
  // A signed "-117" with the west flag cleared gives the unflagged text form, and a zone number is
  // filled in because -117 is a zone meridian.
  u.EditCMer1 = "-117";
  u.RGEWM1West = false;
  u.EditMNorth = ostrel::Trim(north);
  u.EditMEast = ostrel::Trim(east);
  RunOutcome outBack;
  RunConversion(back, u, outBack);
  EXPECT_EQ(outBack.statusLine, kStatusOk);
  EXPECT_EQ(*outBack.Field("EditALatD2"), "52.000000");
  EXPECT_EQ(*outBack.Field("EditALonD2"), "116.000000");
  EXPECT_EQ(back.ResultZone, "11U -117        ");
  // Between two zone meridians no zone number is set.
  u.EditCMer1 = "-114";
  RunOutcome between;
  // The same state is reused, so this ResultZone replaces the one above.
  RunConversion(back, u, between);
  EXPECT_EQ(back.ResultZone, "00  -114        ");
}

TEST(RunConversionProjections, LambertAndPolyconicBothWays) {
  // Maps each projection page to its destination field names, so one loop body checks both
  // projections.
  const struct {
    Page page;
    const char* eastField;
    const char* northField;
  } pages[] = {{Page::Lambert, "EditLamEast2", "EditLamNorth2"},
               {Page::PolyConic, "EditPolyEast2", "EditPolyNorth2"}};
  for (const auto& p : pages) {
    ConversionState s = FromLatLong("NEDNAD27", "   61.250000", " -104.750000");
    s.DestLambertParams = kLambertParams;
    s.DestPolyconicParams = kPolyconicParams;
    RunOutcome out;
    RunConversion(s, Pages(Page::LatLong, p.page), out);
    std::string north, east;
    int status = -1;
    if (p.page == Page::Lambert)
      ostrel::GeographicToLambert("NEDNAD27", kLambertParams, "   61.250000", " -104.750000",
                                  north, east, status);
    else
      ostrel::GeographicToPolyconic("NEDNAD27", kPolyconicParams, "   61.250000", " -104.750000",
                                    north, east, status);
    EXPECT_EQ(out.statusLine, kStatusOk);
    ASSERT_EQ(out.fields.size(), 2u);
    EXPECT_EQ(*out.Field(p.eastField), ostrel::Trim(east));
    EXPECT_EQ(*out.Field(p.northField), ostrel::Trim(north));

    ConversionState back;
    back.SourceLambertParams = kLambertParams;
    back.SourcePolyconicParams = kPolyconicParams;
    WindowValues u = Pages(p.page, Page::LatLong);
    // Both projections' source fields get the same values, so whichever page is the source finds
    // its values.
    u.EditLamNorth1 = u.EditPolyNorth1 = ostrel::Trim(north);
    u.EditLamEast1 = u.EditPolyEast1 = ostrel::Trim(east);
    u.RGEW2West = false;
    RunOutcome outBack;
    RunConversion(back, u, outBack);
    EXPECT_EQ(outBack.statusLine, kStatusOk);
    EXPECT_EQ(*outBack.Field("EditALatD2"), "61.250000");
    EXPECT_EQ(*outBack.Field("EditALonD2"), "-104.750000");
  }
}

// The empty state has no parameter text for any projection page.
TEST(RunConversionProjections, EmptyParameterTextsDoNothing) {
  for (Page page : {Page::Mercator, Page::Lambert, Page::PolyConic}) {
    // Destination: no call, no message, the status line as it was.
    ConversionState s = FromLatLong("NEDNAD27", "   61.250000", " -104.750000");
    RunOutcome out;
    RunConversion(s, Pages(Page::LatLong, page), out);
    // Unlike an empty source, which reports kStatusNoSource, an empty destination parameter leaves
    // the status line unset.
    EXPECT_FALSE(out.statusLine.has_value());
    EXPECT_EQ(out.message, "");
    EXPECT_TRUE(out.fields.empty());
    // Source: nothing to convert.
    ConversionState empty;
    RunOutcome none;
    RunConversion(empty, Pages(page, Page::LatLong), none);
    EXPECT_EQ(none.statusLine, kStatusNoSource);
  }
}

TEST(RunConversionProjections, ProjectionsWithNoResultAbort) {
  // The polyconic has no result on the equator.
  ConversionState s = FromLatLong("NEDNAD27", "    0.000000", " -104.750000");
  s.DestPolyconicParams = kPolyconicParams;
  RunOutcome out;
  RunConversion(s, Pages(Page::LatLong, Page::PolyConic), out);
  EXPECT_EQ(out.message, kDestinationError);
  EXPECT_EQ(out.statusLine, kStatusAborted);
  EXPECT_TRUE(out.fields.empty());
  // The projection's failure status is left in the state.
  EXPECT_EQ(s.ResultStatus, 9000);
  // The Lambert inverse of a cone with equal parallels.
  ConversionState lambert;
  lambert.SourceLambertParams =
      "  -95.000000   49.000000   49.000000   49.000000    0.000000    0.000000";
  WindowValues v = Pages(Page::Lambert, Page::LatLong);
  v.EditLamNorth1 = "1000";
  v.EditLamEast1 = "1000";
  RunOutcome source;
  RunConversion(lambert, v, source);
  EXPECT_EQ(source.message, kSourceError);
  EXPECT_TRUE(source.fields.empty());
  // A Mercator source whose datum is unknown.
  ConversionState mercator;
  mercator.ConversionOptions = "NEDWGS84";
  mercator.SourceMercatorParams = kMercatorParams;
  WindowValues m = Pages(Page::Mercator, Page::LatLong);
  // Meridian and coordinates are ordinary, so the options text alone makes the run fail.
  m.EditCMer1 = "117";
  m.EditMNorth = "5000000";
  m.EditMEast = "500000";
  RunOutcome bad;
  RunConversion(mercator, m, bad);
  EXPECT_EQ(bad.message, kSourceError);
  EXPECT_EQ(mercator.ResultStatus, 9004);
}

}  // namespace
}  // namespace quorvel
