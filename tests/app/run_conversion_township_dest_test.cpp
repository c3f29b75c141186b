// Find with the Twp/Rge destination page: the fields cut from the result
// code, the reference point group, the offsets and the A-type tick.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/conversion_state.h"
#include "app/run_conversion.h"

namespace quorvel {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

RunOutcome FindFromLatLong(ConversionState& s, const char* lat, const char* lon,
                           const std::string& templ) {
  WindowValues v;
  v.sourcePage = Page::LatLong;
  v.destPage = Page::TwpRge;
  s.SourceLatitudeText = lat;
  s.SourceLongitudeText = lon;
  s.DestTownshipTemplate = templ;
  RunOutcome o;
  RunConversion(s, v, o);
  return o;
}

TEST(TownshipDestination, FieldsPointAndOffsets) {
  struct Case {
    const char* lat;
    const char* lon;
    const char* templ;
    Fields fields;
    const char* point;  // chosen item of RadioGroupPt2, or null when none fits
    bool aType;
    const char* code;
  };
  const Case cases[] = {
      {" 51.030473", "-114.018059", "1           SE0L",
       {{"EditMer2", "W5"}, {"EditTwp2", "024"}, {"EditRge2", "01"}, {"EditSec2", "12"},
        {"EditLSD2", "12"}, {"EditXOff2", "-0.021"}, {"EditYOff2", "0.051"}},
       "SE", false, "1W5024011212SE3L"},
      {" 51.030000", "-114.019000", "1             0S",
       {{"EditMer2", "W5"}, {"EditTwp2", "024"}, {"EditRge2", "01"}, {"EditSec2", "12"},
        {"EditLSD2", "05"}, {"EditXOff2", "336.906"}, {"EditYOff2", "752.055"}},
       "SW", false, "1W5024011205SW3S"},
      // A lattice point is no item of the group: the group keeps its choice.
      {" 51.030000", "-114.019000", "1           @A0L",
       {{"EditMer2", "W5"}, {"EditTwp2", "024"}, {"EditRge2", "01"}, {"EditSec2", "12"},
        {"EditLSD2", "05"}, {"EditXOff2", "34.678"}, {"EditYOff2", "249.135"}},
       nullptr, false, "1W5024011205@A3L"},
      // An A-type township (kind 2) with the tick: status 52.
      {" 52.713850", "-106.328683", "1             3S",
       {{"EditMer2", "W3"}, {"EditTwp2", "043"}, {"EditRge2", "03"}, {"EditSec2", "23"},
        {"EditLSD2", "02"}, {"EditXOff2", "-684.621"}, {"EditYOff2", "-4.003"}},
       "NE", true, "1W3043032302NE3S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ConversionState s;
    const RunOutcome o = FindFromLatLong(s, c.lat, c.lon, c.templ);
    EXPECT_EQ(o.statusLine, kStatusOk);
    EXPECT_EQ(o.message, "");
    EXPECT_EQ(s.ResultCode, c.code);
    EXPECT_EQ(o.fields, c.fields);
    if (c.point) {
      ASSERT_TRUE(o.pointChoice.has_value());
      EXPECT_EQ(*o.pointChoice, std::make_pair(std::string("RadioGroupPt2"), std::string(c.point)));
    } else {
      EXPECT_FALSE(o.pointChoice.has_value());
    }
    ASSERT_TRUE(o.aTypeTick.has_value());
    EXPECT_EQ(*o.aTypeTick, c.aType);
  }
}

TEST(TownshipDestination, TickFollowsEachSuccessAndFailureLeavesEverything) {
  ConversionState s;
  RunOutcome o = FindFromLatLong(s, " 52.713850", "-106.328683", "1             3S");
  EXPECT_EQ(s.ResultStatus, 52);
  EXPECT_EQ(o.aTypeTick, std::optional<bool>(true));
  // A status with 900 for the meridian and no A-type township unticks it.
  o = FindFromLatLong(s, " 53.000000", "-106.001000", "1           SE0S");
  EXPECT_EQ(s.ResultStatus, 900);
  EXPECT_EQ(o.aTypeTick, std::optional<bool>(false));
  EXPECT_EQ(o.statusLine, kStatusOk);
  // A failure: the message, no field, no tick, no group choice.
  o = FindFromLatLong(s, " 48.980000", "-100.000000", "1           SE0S");
  EXPECT_EQ(s.ResultStatus, 9000);
  EXPECT_EQ(o.message, kDestinationError);
  EXPECT_EQ(o.statusLine, kStatusAborted);
  EXPECT_TRUE(o.fields.empty());
  EXPECT_FALSE(o.aTypeTick.has_value());
  EXPECT_FALSE(o.pointChoice.has_value());
}

}  // namespace
}  // namespace quorvel
