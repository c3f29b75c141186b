/*
 * Tests the thousandth-degree grid routines through two helpers that wrap each call and gather the
 * code, the two text outputs and the status into one Result. The forward routine turns a latitude
 * and longitude into a 16-character code: the digit 4, five digits of latitude and six of
 * longitude in thousandths of a degree, then a fixed label. It also gives north and east offsets
 * in metres from that south-east corner. The reverse routine turns a code and optional offsets
 * back into a point.
 */
#include "grids/thousandth_grid.h"
#include "grids/grid_common.h"

#include <gtest/gtest.h>

#include <string>

#include "geodesy/conventions.h"

namespace ostrel {
namespace {

// Status starts at -1, so a routine that never sets it cannot pass as success.
struct Result {
  std::string code, first, second;
  int status = -1;
};

// Empty offsets ask for the cell's corner itself.
Result ToGeographic(const std::string& options, const std::string& code,
                    const std::string& north = "", const std::string& east = "") {
  Result r;
  ThousandthGridToGeographic(options, code, north, east, r.code, r.first, r.second, r.status);
  return r;
}

// The template defaults to "4"; the worked example shows its content beyond that is not read.
Result FromGeographic(const std::string& options, const std::string& latitude,
                      const std::string& longitude, const std::string& templ = "4") {
  Result r;
  GeographicToThousandthGrid(options, templ, latitude, longitude, r.code, r.first, r.second,
                             r.status);
  return r;
}

TEST(GeographicToThousandthGrid, WorkedExample) {
  // 0.0005 degree north and 0.0007 degree west of the corner 49.123 N,
  // 117.045 W.
  const Result r = FromGeographic("NED", "49.1235", "-117.0457");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.code, "449123117045CC  ");
  // The offsets are right-aligned in 12 characters: about 55.6 m north for 0.0005 degree, and 51.1
  // m west for 0.0007 degree at 49 N.
  EXPECT_EQ(r.first, "      55.606");
  EXPECT_EQ(r.second, "     -51.094");
  // The same point west positive, and in packed DMS (49 07 24.6, 117 02 44.52).
  EXPECT_EQ(FromGeographic("NWD", "49.1235", "117.0457").code, "449123117045CC  ");
  EXPECT_EQ(FromGeographic("NES", "490724.60", "-1170244.52").code, "449123117045CC  ");
  // The template's content is not read.
  EXPECT_EQ(FromGeographic("NED", "49.1235", "-117.0457", "2xx").code, "449123117045CC  ");
}

TEST(GeographicToThousandthGrid, EdgesAndStatuses) {
  struct Case {
    const char* options;
    const char* latitude;
    const char* longitude;
    const char* templ;
    int status;
    const char* code;
  };
  // The bounds 40 to 85 N and 48 to 144 W are inclusive. Unusable options, template or coordinates
  // give an empty code, while a bad option letter or an out-of-range point gives the all-zero
  // code.
  const Case cases[] = {
      {"NED", "40", "-48", "4", 0, "440000048000CC  "},
      {"NED", "85", "-144", "4", 0, "485000144000CC  "},
      {"NE", "49", "-117", "4", kGridBadInput, ""},
      {"NED", "49", "-117", "", kGridBadInput, ""},
      {"NED", "", "-117", "4", kGridBadInput, ""},
      {"NED", "49", "", "4", kGridBadInput, ""},
      {"NXD", "49", "-117", "4", kGridBadInput, "400000000000CC  "},
      {"NED", "39.9999", "-117", "4", kLatitudeOutside, "400000000000CC  "},
      {"NED", "85.0001", "-117", "4", kLatitudeOutside, "400000000000CC  "},
      {"NED", "49", "-47.9999", "4", kLongitudeOutside, "400000000000CC  "},
      {"NED", "49", "117", "4", kLongitudeOutside, "400000000000CC  "},
  };
  for (const Case& c : cases) {
    const Result r = FromGeographic(c.options, c.latitude, c.longitude, c.templ);
    EXPECT_EQ(r.status, c.status) << c.latitude << " " << c.longitude;
    EXPECT_EQ(r.code, c.code) << c.latitude << " " << c.longitude;
    // On every failure both offsets keep the initial distance text, so no partial result leaks
    // out.
    if (c.status != 0) {
      EXPECT_EQ(r.first, kInitialDistanceText);
      EXPECT_EQ(r.second, kInitialDistanceText);
    }
  }
  // A malformed number raises ParseError instead of returning a status.
  EXPECT_THROW(FromGeographic("NED", "49.1.2", "-117"), ParseError);
}

TEST(ThousandthGridToGeographic, Corners) {
  struct Case {
    const char* options;
    const char* code;
    const char* north;
    const char* east;
    const char* resultCode;
    const char* latitude;
    const char* longitude;
  };
  // The reverse routine rewrites the code in canonical form; with "SES" the corner comes back in
  // signed packed DMS, 49 07 22.8 for 49.123.
  const Case cases[] = {
      {"NED", "449123117045CC  ", "", "", "449123117045CC  ", "   49.123000", " -117.045000"},
      // Positions 13-16 are a fixed label.
      {"NED", "449123117045nw x", "", "", "449123117045CC  ", "   49.123000", " -117.045000"},
      {"NWD", "449123117045CC  ", "", "", "449123117045CC  ", "   49.123000", "  117.045000"},
      {"SES", "449123117045CC  ", "", "", "449123117045CC  ", "  -490722.80", " -1170242.00"},
      // Any digits give a corner.
      {"NED", "499999000000CC  ", "", "", "499999000000CC  ", "   99.999000", "    0.000000"},
      // The offsets of the worked example return the point.
      {"NED", "449123117045CC  ", "55.606", "-51.094", "449123117045CC  ", "   49.123500",
       " -117.045700"},
  };
  for (const Case& c : cases) {
    const Result r = ToGeographic(c.options, c.code, c.north, c.east);
    EXPECT_EQ(r.status, 0) << c.code;
    EXPECT_EQ(r.code, c.resultCode) << c.code;
    EXPECT_EQ(r.first, c.latitude) << c.code;
    EXPECT_EQ(r.second, c.longitude) << c.code;
  }
}

TEST(ThousandthGridToGeographic, Statuses) {
  struct Case {
    const char* options;
    const char* code;
    const char* resultCode;
  };
  // Codes of 15 or 17 characters, empty codes and two-letter options give an empty code. A bad
  // option letter, a leading 5 or a non-digit echoes the code upper-cased.
  const Case cases[] = {
      {"NE", "449123117045CC  ", ""},
      {"NED", "449123117045CC ", ""},
      {"NED", "", ""},
      {"NED", "449123117045CC  x", ""},
      {"NXD", "449123117045CC  ", "449123117045CC  "},
      {"NED", "549123117045CC  ", "549123117045CC  "},
      {"NED", "44912311704xCC  ", "44912311704XCC  "},
      {"NED", "4 9123117045CC  ", "4 9123117045CC  "},
  };
  for (const Case& c : cases) {
    const Result r = ToGeographic(c.options, c.code);
    EXPECT_EQ(r.status, kGridBadInput) << c.code;
    EXPECT_EQ(r.code, c.resultCode) << c.code;
    // A failed reverse conversion leaves both angles at the initial angle text.
    EXPECT_EQ(r.first, kInitialAngleText);
    EXPECT_EQ(r.second, kInitialAngleText);
  }
  // A non-numeric offset throws rather than returning kGridBadInput.
  EXPECT_THROW(ToGeographic("NED", "449123117045CC  ", "", "x"), ParseError);
  // Offsets so large that no finite point remains fail instead of writing
  // "inf": at 90 N a degree of longitude is almost no metres.
  const Result r = ToGeographic("NED", "490000000000CC  ", "", "1e308");
  EXPECT_EQ(r.status, kGridBadInput);
  EXPECT_EQ(r.first, kInitialAngleText);
  EXPECT_EQ(r.second, kInitialAngleText);
}

}  // namespace
}  // namespace ostrel
