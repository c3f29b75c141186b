#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/conversion_state.h"
#include "app/run_conversion.h"
#include "geodesy/conventions.h"

namespace quorvel {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

RunOutcome Find(ConversionState& state, const WindowValues& values) {
  RunOutcome outcome;
  RunConversion(state, values, outcome);
  return outcome;
}

WindowValues TownshipToLatLong(const char* north, const char* east) {
  WindowValues v;
  v.sourcePage = Page::TwpRge;
  v.destPage = Page::LatLong;
  v.EditYoff = north;
  v.EditXoff = east;
  return v;
}

// The source Twp/Rge page through the Lat/Long destination page, with its
// default choices (N, W, decimal degrees) and the others.
TEST(TownshipSource, ToLatLong) {
  struct Case {
    const char* options;
    const char* code;
    const char* north;
    const char* east;
    bool south, west, dms;
    const char* resultCode;
    const char* latitude;
    const char* longitude;
  };
  const Case cases[] = {
      {"NEDNAD27", "1W5024011600SE0S", "0.0", "0.0", false, true, false, "1W5024011600SE3S",
       "51.037898", "114.070597"},
      {"NEDNAD27", "1W5024011600SE0S", "0.0", "0.0", false, false, false, "1W5024011600SE3S",
       "51.037898", "-114.070597"},
      // The grid reads neither the datum nor the length beyond the letters.
      {"NEDWGS84", "1W5024011600SE0S", "0.0", "0.0", false, true, false, "1W5024011600SE3S",
       "51.037898", "114.070597"},
      {"NEDNAD27X", "1W5024011600SE0S", "0.0", "0.0", false, true, false, "1W5024011600SE3S",
       "51.037898", "114.070597"},
      {"NEDNAD27", "1W4050101200SE0S", "100", "-50", false, true, false, "1W4050101200SE3S",
       "53.293032", "111.321440"},
      {"NEDNAD27", "1W4050101200SE0S", "", "", false, true, true, "1W4050101200SE3S",
       "531731.68", "1111914.48"},
      {"NEDNAD27", "1W4050101200SE0S", "0.0", "0.0", true, false, false, "1W4050101200SE3S",
       "-53.292133", "-111.320690"},
      // The grid keeps its own figure of the earth whatever the datum.
      {"NEDNAD83", "1W4050101205@A0L", "0.0", "0.0", false, true, false, "1W4050101205@A3L",
       "53.296666", "111.340245"},
      {"NEDNAD83", "1E1011121200NW0S", "0.0", "0.0", false, true, false, "1E1011121200NW3S",
       "49.902756", "95.842435"},
  };
  for (const Case& c : cases) {
    ConversionState s;
    s.ConversionOptions = c.options;
    s.SourceTownshipCode = c.code;
    WindowValues v = TownshipToLatLong(c.north, c.east);
    v.RGNS2South = c.south;
    v.RGEW2West = c.west;
    v.RadioDMS2 = c.dms;
    const RunOutcome o = Find(s, v);
    EXPECT_EQ(o.statusLine, kStatusOk) << c.code;
    EXPECT_EQ(o.message, "");
    EXPECT_EQ(o.fields, (Fields{{"EditALatD2", c.latitude}, {"EditALonD2", c.longitude}}))
        << c.code;
    EXPECT_EQ(s.ResultCode, c.resultCode);
    EXPECT_EQ(s.ResultStatus, 0);
  }
}

// A note below 9000 is a success; 9000 and above stop the run.
TEST(TownshipSource, StatusNotesAndFailures) {
  {
    ConversionState s;
    s.SourceTownshipCode = "1W4024290907SE0S";  // cut by the fifth meridian's line
    const RunOutcome o = Find(s, TownshipToLatLong("0.0", "0.0"));
    EXPECT_EQ(o.statusLine, kStatusOk);
    EXPECT_EQ(o.fields, (Fields{{"EditALatD2", "51.023237"}, {"EditALonD2", "113.980764"}}));
    EXPECT_EQ(s.ResultStatus, 900);
  }
  for (const char* code : {"1W4024300100SE0S", "1W2019051200CC3S", "1W0024010100SE0S",
                           "1W4000010100SE0S"}) {
    ConversionState s;
    s.SourceTownshipCode = code;
    const RunOutcome o = Find(s, TownshipToLatLong("0.0", "0.0"));
    EXPECT_EQ(o.message, kSourceError) << code;
    EXPECT_EQ(o.statusLine, kStatusAborted);
    EXPECT_TRUE(o.fields.empty());
    EXPECT_GE(s.ResultStatus, 9000);
    EXPECT_EQ(s.ResultCode, code);
  }
  // An offset that is not a number stops the run with the parse error.
  ConversionState s;
  s.SourceTownshipCode = "1W4050101200SE0S";
  RunOutcome o;
  try {
    RunConversion(s, TownshipToLatLong("0.0", "east"), o);
    FAIL() << "no parse error";
  } catch (const ostrel::ParseError& e) {
    EXPECT_STREQ(e.what(), "'east' is not a valid floating point value");
  }
  EXPECT_FALSE(o.statusLine.has_value());
  EXPECT_TRUE(o.fields.empty());
}

// From the source Twp/Rge page to the destination Twp/Rge page: the same
// LSD comes back, at its own reference point up to the six decimals of the
// latitude and longitude passed between the steps (half a unit is 5.6 cm).
TEST(TownshipSource, ToTownshipDestination) {
  ConversionState s;
  s.SourceTownshipCode = "1W5024011612CC0L";
  s.DestTownshipTemplate = "1           CC0L";
  WindowValues v = TownshipToLatLong("0.0", "0.0");
  v.destPage = Page::TwpRge;
  const RunOutcome o = Find(s, v);
  EXPECT_EQ(o.statusLine, kStatusOk);
  EXPECT_EQ(s.ResultCode, "1W5024011612CC3L");
  EXPECT_EQ(*o.Field("EditMer2"), "W5");
  EXPECT_EQ(*o.Field("EditTwp2"), "024");
  EXPECT_EQ(*o.Field("EditRge2"), "01");
  EXPECT_EQ(*o.Field("EditSec2"), "16");
  EXPECT_EQ(*o.Field("EditLSD2"), "12");
  EXPECT_LT(std::fabs(ostrel::ReadReal(*o.Field("EditXOff2"))), 0.06);
  EXPECT_LT(std::fabs(ostrel::ReadReal(*o.Field("EditYOff2"))), 0.06);
  EXPECT_EQ(o.aTypeTick, false);
}

}  // namespace
}  // namespace quorvel
