// Properties over the whole of the BC/NTS, Frontier and thousandth-degree
// grids: the reverse routine followed by the forward routine returns the
// point, and points on cell boundaries belong to the cells the grids name.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geodesy/conventions.h"
#include "grids/location_codes.h"

namespace ostrel {
namespace {

struct Area {
  double south, north, east, west;  // degrees, longitudes positive west
};

const std::vector<std::string> kPoints = {"NW", "WC", "SW", "NC", "CC",
                                          "SC", "NE", "EC", "SE", "  "};

// Reverse then forward through the dispatchers with the returned code and
// offsets; the point must come back to 0.000001 degree.
void CheckRoundTrip(const std::string& templateHead, const std::string& templateTail,
                    const Area& area, int count, unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> latitudes(area.south, area.north);
  std::uniform_real_distribution<double> longitudes(area.east, area.west);
  for (int i = 0; i < count; ++i) {
    const std::string latText = WriteFixed(latitudes(random), 9);
    const std::string lonText = WriteFixed(-longitudes(random), 9);
    const double lat = ReadReal(latText);
    const double lon = ReadReal(lonText);
    for (const std::string& point : kPoints) {
      const std::string templ = templateHead + point + templateTail;
      std::string code, north, east;
      int status = -1;
      GeographicToSurvey("NED", templ, latText, lonText, code, north, east, status);
      ASSERT_EQ(status, 0) << templ << " " << latText << " " << lonText;
      ASSERT_EQ(code.size(), 16u);
      std::string used, latOut, lonOut;
      SurveyToGeographic("NED", code, north, east, used, latOut, lonOut, status);
      ASSERT_EQ(status, 0) << code;
      EXPECT_EQ(used, code);
      EXPECT_LE(std::abs(ReadReal(latOut) - lat), 1e-6) << templ << " " << latText << " " << code;
      EXPECT_LE(std::abs(ReadReal(lonOut) - lon), 1e-6) << templ << " " << lonText << " " << code;
    }
  }
}

// North of 80 N only the sheets from 56 W to 136 W exist.
TEST(GridRoundTrip, BcNts) {
  for (const char* areaLetter : {"0Q", "0U"}) {
    CheckRoundTrip("2           ", areaLetter, {40, 80, 48, 144}, 1500, 11);
    CheckRoundTrip("2           ", areaLetter, {80, 84, 56, 136}, 500, 12);
  }
}

TEST(GridRoundTrip, Frontier) {
  for (const char* areaLetter : {"U", "S"}) {
    CheckRoundTrip("3            ", areaLetter, {40, 85, 48, 144}, 1500, 21);
    CheckRoundTrip("3            ", areaLetter, {68, 85, 48, 144}, 500, 22);
  }
}

TEST(GridRoundTrip, ThousandthGrid) { CheckRoundTrip("4", "", {40, 85, 48, 144}, 2000, 31); }

// Offsets within half a metre of zero print as 0.000 with or without a sign.
bool IsZeroText(const std::string& text) {
  return Trim(text) == "0.000" || Trim(text) == "-0.000";
}

// BC/NTS: a point on a row boundary lies on the north edge of the cell south
// of it, on a column boundary on the west edge of the cell east of it; on the
// grid's outer edges it stays in the last cell. So with the reference point
// on the north-west corner (south edge at 40 N, east edge at 48 W, or 56 W
// north of 80 N) both offsets are zero, in units and in quarter units.
TEST(GridBoundaries, BcNtsBelongSouthAndEast) {
  int checked = 0;
  for (int i = 0; i <= 176; ++i) {  // every 15 minutes from 40 N to 84 N
    const double lat = 40.0 + 0.25 * i;
    const bool polar = lat > 80.0;
    const double east = polar ? 56.0 : 48.0;
    const double west = polar ? 136.0 : 144.0;
    const double step = polar ? 0.25 : 0.125;  // whole quarter units at every scale
    for (double lon = east; lon <= west; lon += step) {
      const std::string point{lat == 40.0 ? 'S' : 'N', lon == east ? 'E' : 'W'};
      for (const char* area : {"0U", "0Q"}) {
        std::string code, north, east2;
        int status = -1;
        GeographicToSurvey("NED", "2           " + point + area, WriteFixed(lat, 6),
                           WriteFixed(-lon, 6), code, north, east2, status);
        ASSERT_EQ(status, 0);
        EXPECT_TRUE(IsZeroText(north) && IsZeroText(east2))
            << lat << " " << lon << " " << code << " " << north << " " << east2;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 100000);
}

// Frontier: a point on a row or column boundary goes to the cell north or
// west of it, on its south-east corner; at 85 N and 144 W the last cells
// keep it on their north and west edges.
TEST(GridBoundaries, FrontierBelongNorthAndWest) {
  for (int lat = 40; lat <= 85; ++lat) {
    for (int q = 0; q <= 4 * 96; ++q) {  // every 15 minutes from 48 W to 144 W
      const double lon = 48.0 + 0.25 * q;
      const std::string point{lat == 85 ? 'N' : 'S', lon == 144.0 ? 'W' : 'E'};
      for (const char* area : {"U", "S"}) {
        std::string code, north, east;
        int status = -1;
        GeographicToSurvey("NED", "3            " + point + area, std::to_string(lat),
                           WriteFixed(-lon, 6), code, north, east, status);
        ASSERT_EQ(status, 0);
        EXPECT_TRUE(IsZeroText(north) && IsZeroText(east))
            << lat << " " << lon << " " << code << " " << north << " " << east;
      }
    }
  }
}

}  // namespace
}  // namespace ostrel
