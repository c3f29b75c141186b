/*
 * Checks the two dispatchers that choose a grid routine from the first character of a code or
 * template. An empty text or an unknown leading character gives kFailure and leaves all three
 * outputs as they were. For digits 2, 3 and 4, the dispatcher's outputs and status must equal
 * those of the BcNts, Frontier or ThousandthGrid routine called directly with the same arguments.
 */
#include "grids/location_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "geodesy/conventions.h"
#include "grids/bc_nts.h"
#include "grids/frontier.h"
#include "grids/thousandth_grid.h"

namespace ostrel {
namespace {

TEST(SurveyToGeographic, FailsAloneOnEmptyOrUnknownType) {
  // "5..." is an unknown digit. "x2092..." and " 2" have a valid digit only after the first
  // character, so a leading letter or blank is not skipped.
  for (const std::string code : {"", "5092B05A037BSE0Q", "A", "x2092B05A037BSE0", " 2"}) {
    std::string result = "keep", lat = "keep lat", lon = "keep lon";
    // Status starts at 0 rather than kFailure, so the check proves the dispatcher wrote it.
    int status = 0;
    SurveyToGeographic("NED", code, "1", "2", result, lat, lon, status);
    EXPECT_EQ(status, kFailure) << code;
    EXPECT_EQ(result, "keep");
    EXPECT_EQ(lat, "keep lat");
    EXPECT_EQ(lon, "keep lon");
  }
}

TEST(GeographicToSurvey, FailsAloneOnEmptyOrUnknownType) {
  for (const std::string templ : {"", "0           CC0Q", "b", "9"}) {
    std::string result = "keep", north = "keep north", east = "keep east";
    int status = 0;
    GeographicToSurvey("NED", templ, "49", "-123", result, north, east, status);
    EXPECT_EQ(status, kFailure) << templ;
    EXPECT_EQ(result, "keep");
    EXPECT_EQ(north, "keep north");
    EXPECT_EQ(east, "keep east");
  }
}

// Each grid digit reaches its own routine with all parameters unchanged.
TEST(SurveyToGeographic, RoutesByGridType) {
  using Routine = void (*)(const std::string&, const std::string&, const std::string&,
                           const std::string&, std::string&, std::string&, std::string&, int&);
  struct Case {
    const char* options;
    const char* code;
    const char* north;
    const char* east;
    Routine direct;
  };
  // Several cases are ones the direct routine itself rejects (15 characters, a bad label, a bare
  // "4"). The routing must then reproduce the failure too, not only a success.
  const Case cases[] = {
      {"NED", "2092B05A037BSE0Q", "10", "-20", BcNtsToGeographic},
      {"nwd", "2092b05a037bse0", "", "", BcNtsToGeographic},  // 15 characters: rejected there
      {"NED", "360101201501 SES", "5", "5", FrontierToGeographic},
      {"NED", "360101201501 XXS", "", "", FrontierToGeographic},
      {"NES", "449123117045CC  ", "55.606", "-51.094", ThousandthGridToGeographic},
      {"NED", "4", "", "", ThousandthGridToGeographic},
  };
  for (const Case& c : cases) {
    // The two output sets start from different values. Any output left untouched by both calls
    // would therefore differ, so every case also requires all outputs to be written.
    std::string r1 = "x", la1 = "x", lo1 = "x", r2 = "y", la2 = "y", lo2 = "y";
    int s1 = -1, s2 = -2;
    SurveyToGeographic(c.options, c.code, c.north, c.east, r1, la1, lo1, s1);
    c.direct(c.options, c.code, c.north, c.east, r2, la2, lo2, s2);
    EXPECT_EQ(r1, r2) << c.code;
    EXPECT_EQ(la1, la2) << c.code;
    EXPECT_EQ(lo1, lo2) << c.code;
    EXPECT_EQ(s1, s2) << c.code;
  }
}

TEST(GeographicToSurvey, RoutesByGridType) {
  using Routine = void (*)(const std::string&, const std::string&, const std::string&,
                           const std::string&, std::string&, std::string&, std::string&, int&);
  struct Case {
    const char* templ;
    const char* latitude;
    const char* longitude;
    Routine direct;
  };
  // The second, fourth and sixth cases (latitude 30, a three-character template, and a positive
  // longitude) probe failing inputs.
  const Case cases[] = {
      {"2           CC0Q", "49.1", "-123.2", GeographicToBcNts},
      {"2           CC0Q", "30", "-123.2", GeographicToBcNts},
      {"3            CCU", "60.1", "-120.3", GeographicToFrontier},
      {"3  ", "60.1", "-120.3", GeographicToFrontier},
      {"4", "49.1235", "-117.0457", GeographicToThousandthGrid},
      {"4", "49.1235", "117.0457", GeographicToThousandthGrid},
  };
  for (const Case& c : cases) {
    std::string r1 = "x", n1 = "x", e1 = "x", r2 = "y", n2 = "y", e2 = "y";
    int s1 = -1, s2 = -2;
    GeographicToSurvey("NED", c.templ, c.latitude, c.longitude, r1, n1, e1, s1);
    c.direct("NED", c.templ, c.latitude, c.longitude, r2, n2, e2, s2);
    EXPECT_EQ(r1, r2) << c.templ;
    EXPECT_EQ(n1, n2) << c.templ;
    EXPECT_EQ(e1, e2) << c.templ;
    EXPECT_EQ(s1, s2) << c.templ;
  }
}

}  // namespace
}  // namespace ostrel
