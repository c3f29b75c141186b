/*
 * Tests RunConversion with the BC/NTS, Frontier and Twp/Rge survey pages as source or destination,
 * and FillSurveyPage, which splits a result code and its offsets into page fields. Each test fills
 * a ConversionState with a code or template and a WindowValues with pages and offsets, then checks
 * the RunOutcome's fields, status line, point radio group and tick, together with the Result
 * values left in the state. Failures are expected to abort with one message, give no fields and
 * leave ResultStatus at 9000 or more. Unreadable offsets throw ParseError out of the run before
 * the outcome is touched.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/conversion_state.h"
#include "app/run_conversion.h"
#include "geodesy/conventions.h"

namespace quorvel {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The state is passed by reference, so tests can read the ResultCode, ResultStatus and ResultNorth
// that the run leaves in it.
RunOutcome Find(ConversionState& state, const WindowValues& values) {
  RunOutcome outcome;
  RunConversion(state, values, outcome);
  return outcome;
}

TEST(SurveySource, BcNtsAndFrontierToLatLong) {
  struct Case {
    Page page;
    const char* code;
    const char* north;
    const char* east;
    const char* latitude;
    const char* longitude;
  };
  // The second and fourth rows have empty offset texts, and the runs still succeed.
  const Case cases[] = {
      {Page::BcNts, "2092B05A037BSE0Q", "0.0", "0.0", "48.275000", "123.581250"},
      {Page::BcNts, "2092B05A037BSE0U", "", "", "48.275000", "123.575000"},
      {Page::Frontier, "360101201501 SES", "0.0", "0.0", "60.000000", "120.250000"},
      {Page::Frontier, "360101201511 CCS", "0", "", "60.008333", "120.296875"},
  };
  for (const Case& c : cases) {
    ConversionState s;
    WindowValues v;
    v.sourcePage = c.page;
    v.destPage = Page::LatLong;
    if (c.page == Page::BcNts) {
      s.SourceBcNtsCode = c.code;
      v.EditYOffBC = c.north;
      v.EditXOffBC = c.east;
    } else {
      s.SourceFrontierCode = c.code;
      v.EditYOffCL = c.north;
      v.EditXOffCL = c.east;
    }
    const RunOutcome o = Find(s, v);
    EXPECT_EQ(o.statusLine, kStatusOk) << c.code;
    EXPECT_EQ(o.message, "");
    // The outcome holds exactly these two fields, in this order.
    EXPECT_EQ(o.fields, (Fields{{"EditALatD2", c.latitude}, {"EditALonD2", c.longitude}}))
        << c.code;
    // A survey source leaves its own code in ResultCode and a zero status on success.
    EXPECT_EQ(s.ResultCode, c.code);
    EXPECT_EQ(s.ResultStatus, 0);
  }
}

TEST(SurveySource, OffsetsComeFromTheirPage) {
  // The north offset is EditYOffBC, the east offset EditXOffBC.
  ConversionState s;
  s.SourceBcNtsCode = "2092B05A037BSE0Q";
  WindowValues v;
  v.sourcePage = Page::BcNts;
  v.destPage = Page::LatLong;
  v.EditYOffBC = "1000";
  v.EditXOffBC = "1000";
  v.EditYOffCL = "junk";  // another page's field is not read
  // Worked numbers: 1000 m north raises the latitude from 48.275000 to 48.283993, and 1000 m east
  // lowers the west longitude from 123.581250 to 123.567778.
  const RunOutcome o = Find(s, v);
  EXPECT_EQ(*o.Field("EditALatD2"), "48.283993");
  EXPECT_EQ(*o.Field("EditALonD2"), "123.567778");
}

TEST(SurveySource, IncompleteFailedAndUnreadable) {
  WindowValues v;
  v.destPage = Page::LatLong;
  // A default state has no code for any page, so each run stops with kStatusNoSource and no
  // message.
  for (Page page : {Page::TwpRge, Page::BcNts, Page::Frontier}) {
    ConversionState s;
    v.sourcePage = page;
    const RunOutcome o = Find(s, v);
    EXPECT_EQ(o.statusLine, kStatusNoSource);
    EXPECT_EQ(o.message, "");
    EXPECT_TRUE(o.fields.empty());
  }
  // A code the grid rejects: one message, the run aborted.
  struct Case {
    Page page;
    const char* code;
  };
  const Case failures[] = {{Page::BcNts, "2092B05A037BXX0U"},
                           {Page::Frontier, "360101201500 SES"},
                           {Page::TwpRge, "1W5024011600CC0"}};  // 15 characters
  for (const Case& c : failures) {
    ConversionState s;
    // All three codes are set, so whichever page is the source reads the failing code.
    s.SourceTownshipCode = s.SourceBcNtsCode = s.SourceFrontierCode = c.code;
    v.sourcePage = c.page;
    const RunOutcome o = Find(s, v);
    EXPECT_EQ(o.message, kSourceError) << c.code;
    EXPECT_EQ(o.statusLine, kStatusAborted);
    EXPECT_TRUE(o.fields.empty());
    EXPECT_GE(s.ResultStatus, 9000);
  }
  // An offset that is not a number stops the run with the parse error.
  ConversionState s;
  s.SourceFrontierCode = "360101201501 SES";
  v.sourcePage = Page::Frontier;
  v.EditYOffCL = "1,5";
  RunOutcome o;
  try {
    RunConversion(s, v, o);
    // This is reached only if the run returns without throwing.
    FAIL() << "no parse error";
  } catch (const ostrel::ParseError& e) {
    EXPECT_STREQ(e.what(), "'1,5' is not a valid floating point value");
  }
  EXPECT_FALSE(o.statusLine.has_value());
  EXPECT_TRUE(o.fields.empty());
}

// Destination tests put the point into the state's latitude and longitude texts; this only selects
// the pages.
WindowValues FromLatLong(Page dest) {
  WindowValues v;
  v.sourcePage = Page::LatLong;
  v.destPage = dest;
  return v;
}

TEST(SurveyDestination, BcNtsFieldsAndPoint) {
  ConversionState s;
  s.SourceLatitudeText = "   49.000000";
  s.SourceLongitudeText = " -123.000000";
  s.DestBcNtsTemplate = "2           NW0U";
  // The template's point "NW" comes back both as the radio group's choice and inside ResultCode; a
  // BC/NTS destination sets no tick.
  const RunOutcome o = Find(s, FromLatLong(Page::BcNts));
  EXPECT_EQ(o.statusLine, kStatusOk);
  EXPECT_EQ(o.fields, (Fields{{"EditPQ2", "092"},
                              {"EditLQ2", "B"},
                              {"EditSix2", "15"},
                              {"EditBC2", "L"},
                              {"EditUnit2", "100"},
                              {"EditQtr2", "C"},
                              {"EditXOffBC2", "0.000"},
                              {"EditYOffBC2", "0.000"}}));
  EXPECT_EQ(o.pointChoice, std::make_pair(std::string("RadioGroupBCPt2"), std::string("NW")));
  EXPECT_FALSE(o.aTypeTick.has_value());
  EXPECT_EQ(s.ResultCode, "2092B15L100CNW0U");
  // ResultNorth stays in its padded 12-wide form, while the field gets the trimmed text.
  EXPECT_EQ(s.ResultNorth, "       0.000");
}

TEST(SurveyDestination, FrontierFieldsAndNearestCorner) {
  ConversionState s;
  s.SourceLatitudeText = "   50.002000";
  s.SourceLongitudeText = " -120.255000";
  s.DestFrontierTemplate = "3            NWU";
  // Offsets are measured from the NW point that the template asks for, so both are nonzero here.
  RunOutcome o = Find(s, FromLatLong(Page::Frontier));
  EXPECT_EQ(o.statusLine, kStatusOk);
  EXPECT_EQ(o.fields, (Fields{{"EditGLat2", "50"},
                              {"EditGLatM2", "10"},
                              {"EditGLon2", "120"},
                              {"EditGLonM2", "15"},
                              {"EditSc2", "01"},
                              {"EditUnt2", "A"},
                              {"EditXOffCL2", "89.612"},
                              {"EditYOffCL2", "-240.996"}}));
  EXPECT_EQ(o.pointChoice, std::make_pair(std::string("RadioGroupCLPt2"), std::string("NW")));
  // Two blanks ask for the nearest corner, which the group then shows.
  s.DestFrontierTemplate = "3              U";
  o = Find(s, FromLatLong(Page::Frontier));
  // 50.002 N is nearer the south edge (50 N) than the north (50 00 15),
  // 120.255 W nearer the west edge (120 15 22.5) than the east (120 15).
  EXPECT_EQ(s.ResultCode, "350101201501ASWU");
  EXPECT_EQ(o.pointChoice, std::make_pair(std::string("RadioGroupCLPt2"), std::string("SW")));
}

TEST(SurveyDestination, RoundTripThroughTheWindow) {
  // BC/NTS source to BC/NTS destination with the same point and area.
  ConversionState s;
  s.SourceBcNtsCode = "2092B05A037BCC0Q";
  s.DestBcNtsTemplate = "2           CC0Q";
  WindowValues v;
  v.sourcePage = Page::BcNts;
  v.destPage = Page::BcNts;
  v.EditXOffBC = "12.5";
  v.EditYOffBC = "-20";
  // Source and destination use the same point, so the offsets should come back after passing
  // through the latitude and longitude texts.
  const RunOutcome o = Find(s, v);
  EXPECT_EQ(o.statusLine, kStatusOk);
  EXPECT_EQ(s.ResultCode, "2092B05A037BCC0Q");
  // Within the six-decimal rounding of the latitude and longitude texts.
  EXPECT_NEAR(ostrel::ReadReal(*o.Field("EditXOffBC2")), 12.5, 0.1);
  EXPECT_NEAR(ostrel::ReadReal(*o.Field("EditYOffBC2")), -20.0, 0.1);
}

TEST(SurveyDestination, FailureLeavesThePageAlone) {
  struct Case {
    Page page;
    const char* latitude;
  };
  // 30 N lies outside both grids; the township template with survey system 9
  // is rejected whatever the point.
  const Case cases[] = {{Page::BcNts, "30.0"}, {Page::Frontier, "30.0"}, {Page::TwpRge, "51.0"}};
  for (const Case& c : cases) {
    ConversionState s;
    s.SourceLatitudeText = c.latitude;
    s.SourceLongitudeText = "-114.0";
    s.DestTownshipTemplate = "1           CC9L";
    // A stale value is left in the state to show that a failed destination adds nothing to the
    // page.
    s.ResultCode = "earlier";
    const RunOutcome o = Find(s, FromLatLong(c.page));
    EXPECT_EQ(o.message, kDestinationError);
    EXPECT_EQ(o.statusLine, kStatusAborted);
    EXPECT_TRUE(o.fields.empty());
    EXPECT_FALSE(o.pointChoice.has_value());
    EXPECT_FALSE(o.aTypeTick.has_value());
    EXPECT_GE(s.ResultStatus, 9000);
  }
}

// FillSurveyPage is called directly on a result, with no run. The expected fields show how the
// code is split: W5, 024, 01, 12, 05.
TEST(FillSurveyPage, TownshipFieldsTickAndGroup) {
  struct Case {
    const char* code;
    int status;
    bool tick;
    const char* point;  // empty: the group keeps its choice
  };
  const Case cases[] = {
      {"1W5024011205NE3L", 0, false, "NE"},
      {"1W5024011205SW3S", 51, true, "SW"},
      {"1W5024011205CC3S", 951, true, "CC"},
      {"1W5024011205CC3S", 1049, false, "CC"},
      {"1W5024011205@A3L", 50, true, ""},  // a lattice point is no item
  };
  for (const Case& c : cases) {
    ConversionState s;
    s.ResultCode = c.code;
    s.ResultStatus = c.status;
    s.ResultNorth = "     -52.617";
    // ResultEast feeds EditXOff2 and ResultNorth feeds EditYOff2, both trimmed.
    s.ResultEast = "     -66.055";
    RunOutcome o;
    FillSurveyPage(Page::TwpRge, s, o);
    EXPECT_EQ(o.fields, (Fields{{"EditMer2", "W5"},
                                {"EditTwp2", "024"},
                                {"EditRge2", "01"},
                                {"EditSec2", "12"},
                                {"EditLSD2", "05"},
                                {"EditXOff2", "-66.055"},
                                {"EditYOff2", "-52.617"}}));
    // The tick follows ResultStatus as the rows give it: 51, 951 and 50 tick; 0 and 1049 do not.
    EXPECT_EQ(o.aTypeTick, c.tick) << c.status;
    // An empty point text means the row expects the group to be left unset.
    if (*c.point)
      EXPECT_EQ(o.pointChoice, std::make_pair(std::string("RadioGroupPt2"), std::string(c.point)));
    else
      EXPECT_FALSE(o.pointChoice.has_value());
  }
}

TEST(FillSurveyPage, FieldsAsTheyStand) {
  // Blanks and leading zeros are kept; the quarter may be blank.
  ConversionState s;
  s.ResultCode = "2092B05A037 xx0U";
  s.ResultNorth = "       0.000";
  s.ResultEast = "      -0.000";
  RunOutcome o;
  FillSurveyPage(Page::BcNts, s, o);
  EXPECT_EQ(*o.Field("EditPQ2"), "092");
  // The blank quarter comes through as a single space, not trimmed to empty.
  EXPECT_EQ(*o.Field("EditQtr2"), " ");
  EXPECT_EQ(*o.Field("EditXOffBC2"), "-0.000");
  // "xx" is not a point the group knows, so no choice is made.
  EXPECT_FALSE(o.pointChoice.has_value());
}

}  // namespace
}  // namespace quorvel
