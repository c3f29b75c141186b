// GeographicToTownship over the whole grid from E1 to W6, townships 1 to
// 126: every point is found, the code is well formed, the search stays
// within its pass limits, and a point moved across a section or LSD line
// lands in the neighbouring cell. Then any text at all: a status or the
// exact parse error.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <string_view>

#include "geodesy/conventions.h"
#include "grids/geographic_to_township.h"
#include "grids/township_model.h"

namespace ostrel {
namespace {

using township::SearchTrace;

struct Found {
  std::string code, north, east;
  int status = -1;
  SearchTrace trace;
};

// Latitude north, longitude west, both in degrees.
Found Find(const std::string& templ, double lat, double lonWest) {
  Found f;
  township::GeographicToTownshipTraced("NEDNAD27", templ, WriteDegrees(lat), WriteDegrees(-lonWest),
                                       f.code, f.north, f.east, f.status, f.trace);
  return f;
}

bool Digits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}

int Field(const std::string& code, std::size_t first, std::size_t count) {
  return ReadWhole(code.substr(first - 1, count));
}

// The layout of a type-1 code as this routine returns it.
void ExpectWellFormed(const std::string& code, char area) {
  ASSERT_EQ(code.size(), 16u);
  EXPECT_EQ(code[0], '1');
  EXPECT_TRUE(code[1] == 'E' || code[1] == 'W');
  EXPECT_TRUE(code[1] == 'W' ? (code[2] >= '1' && code[2] <= '6') : code[2] == '1') << code;
  ASSERT_TRUE(Digits(code.substr(3, 9))) << code;
  const int t = Field(code, 4, 3), r = Field(code, 7, 2), s = Field(code, 9, 2), l = Field(code, 11, 2);
  EXPECT_TRUE(t >= 1 && t <= 127) << code;
  EXPECT_TRUE(r >= 1 && r <= 34) << code;
  EXPECT_TRUE(s >= 1 && s <= 36) << code;
  EXPECT_TRUE(l >= 1 && l <= 16) << code;
  township::ReferencePoint point;
  const std::string ref = code.substr(12, 2);
  EXPECT_TRUE(township::FindReferencePoint(ref, point) || ref[0] == '@') << code;
  EXPECT_TRUE(code[14] >= '1' && code[14] <= '3') << code;
  EXPECT_EQ(code[15], area);
}

// Points spread over E1 to W6 and townships 1 to 126, clear of the gaps the
// meridian lines leave.
template <typename Visit>
void ForGridPoints(int count, Visit visit) {
  std::mt19937 random(20261215);
  std::uniform_real_distribution<double> latitude(49.005, 59.9);
  std::uniform_real_distribution<double> longitude(94.1, 121.9);
  const double meridians[] = {94.0,     97.4578888888889, 102.0045833333333, 106.0028055555556,
                              110.005,  114.0021388888889, 118.0,            122.0};
  int visited = 0;
  while (visited < count) {
    const double lat = latitude(random);
    const double lon = longitude(random);
    bool nearMeridian = false;
    for (double m : meridians) nearMeridian = nearMeridian || std::fabs(lon - m) < 0.03;
    if (nearMeridian) continue;
    visit(visited, lat, lon);
    ++visited;
  }
}

TEST(GeographicToTownshipGridTest, EveryPointIsFoundWithinThePassLimits) {
  const char* templates[] = {"1             0L", "1             0S", "1             0R",
                             "1           SE0L", "1           SW0L", "1           NE0R",
                             "1           NW0S", "1           @C0L"};
  ForGridPoints(4000, [&](int i, double lat, double lon) {
    const std::string templ = templates[i % 8];
    const Found f = Find(templ, lat, lon);
    SCOPED_TRACE(templ + " " + WriteDegrees(lat) + " " + WriteDegrees(-lon));
    // @C lies in the LSD's north-west quarter: it may lie beyond a
    // correction line or a special township's line, which fails by design.
    if (templ[13] != 'C') {
      ASSERT_LT(f.status, kFailure);
    }
    EXPECT_LE(f.trace.passes, 10);
    EXPECT_LE(f.trace.windowShifts, 60);
    if (f.status < kFailure) ExpectWellFormed(f.code, templ[15]);
  });
}

// Metres per degree at a latitude, on the grid's own figure.
double MetresPerDegreeLat(double lat) { return township::FLat(lat) / township::kFeetPerMetre; }
double MetresPerDegreeLon(double lat) { return township::FLon(lat) / township::kFeetPerMetre; }

TEST(GeographicToTownshipGridTest, CrossingALineMovesToTheNeighbour) {
  constexpr double kStep = 3.0;  // metres past the line; road allowances are 10 m and more
  int rowChecks = 0;
  int columnChecks = 0;
  ForGridPoints(1500, [&](int, double lat, double lon) {
    // Section level: the reference is the south-east corner of the section
    // with its road allowances, i.e. the south edge of the row and the east
    // edge of the column.
    for (const char* templ : {"1           SE0R", "1           SE0L"}) {
      const bool lsd = templ[15] == 'L';
      const Found f = Find(templ, lat, lon);
      if (f.status != 0) continue;
      const double north = ReadReal(f.north);
      const double east = ReadReal(f.east);
      // The offsets change linearly inside the cell (the east one scaled by
      // the range's width ratio): two nearby points give the slopes.
      const double probe = 1e-4;
      const Found fn = Find(templ, lat + probe, lon);
      const Found fw = Find(templ, lat, lon + probe);
      if (fn.code != f.code || fw.code != f.code) continue;
      const double northSlope = (ReadReal(fn.north) - north) / probe;  // metres per degree
      const double eastSlope = (ReadReal(fw.east) - east) / probe;
      const double refLat = lat - north / northSlope;
      const double refLon = lon - east / eastSlope;
      const int section = Field(f.code, 9, 2);
      const int lsd0 = Field(f.code, 11, 2);
      const int row = lsd ? township::LsdRow(lsd0) : township::SectionRow(section);
      const int column = lsd ? township::LsdColumn(lsd0) : township::SectionColumn(section);
      const std::string cell = f.code.substr(0, 8) + (lsd ? f.code.substr(8, 2) : "");
      auto number = [&](const Found& g) {
        return lsd ? Field(g.code, 11, 2) : Field(g.code, 9, 2);
      };
      auto expectNeighbour = [&](const Found& g, int wantRow, int wantColumn) {
        ASSERT_LT(g.status, kFailure);
        EXPECT_EQ(g.code.substr(0, cell.size()), cell) << f.code << " -> " << g.code;
        const int want = lsd ? township::LsdNumber(wantRow, wantColumn)
                             : township::SectionNumber(wantRow, wantColumn);
        EXPECT_EQ(number(g), want) << f.code << " -> " << g.code;
      };
      if (row > 1 && std::fabs(east) > 2 * kStep) {
        const double dLat = kStep / MetresPerDegreeLat(lat);
        SCOPED_TRACE("row line of " + f.code + " at " + WriteDegrees(lat) + " " + WriteDegrees(-lon));
        expectNeighbour(Find(templ, refLat + dLat, lon), row, column);
        expectNeighbour(Find(templ, refLat - dLat, lon), row - 1, column);
        ++rowChecks;
      }
      if (column > 1 && north > 2 * kStep) {
        const double dLon = kStep / MetresPerDegreeLon(lat);
        SCOPED_TRACE("column line of " + f.code + " at " + WriteDegrees(lat) + " " + WriteDegrees(-lon));
        expectNeighbour(Find(templ, lat, refLon + dLon), row, column);
        expectNeighbour(Find(templ, lat, refLon - dLon), row, column - 1);
        ++columnChecks;
      }
    }
  });
  EXPECT_GT(rowChecks, 1000);
  EXPECT_GT(columnChecks, 1000);
}

// Any bytes in every text: a status or the exact parse error, never a crash
// and never a number text that is not finite.
TEST(GeographicToTownshipGridTest, AnyTextGivesAStatusOrTheParseError) {
  std::mt19937 random(99);
  const std::string pieces[] = {"1",     " ",     "NED",    "NWS",   "SE",     "@A",  "0",
                                "3",     "5",     "L",      "R",     "S",      "-",   ".",
                                "49.5",  "-110.2", "1e308", "-1e308", "nan",   "inf", "70.2",
                                std::string(1, '\0'), "\xff",  "W4",     "0000",  "9999999", "E",  "  ",
                                "1W4050101200SE3L", "1           SE0S", "5313515.12"};
  auto text = [&](int maxPieces) {
    std::string t;
    const int n = static_cast<int>(random() % (maxPieces + 1));
    for (int k = 0; k < n; ++k) t += pieces[random() % std::size(pieces)];
    return t;
  };
  for (int i = 0; i < 3000; ++i) {
    const std::string options = i % 3 == 0 ? std::string("NEDNAD27") : text(3);
    const std::string templ = i % 2 == 0 ? text(3) : "1           " + text(2).substr(0, 4);
    const std::string lat = i % 4 == 0 ? WriteDegrees(49.0 + (random() % 2130) / 100.0) : text(2);
    const std::string lon = i % 4 == 0 ? WriteDegrees(-(90.0 + (random() % 5000) / 100.0)) : text(2);
    Found f;
    try {
      township::GeographicToTownshipTraced(options, templ, lat, lon, f.code, f.north, f.east,
                                           f.status, f.trace);
    } catch (const ParseError& e) {
      // what() ends at a NUL byte of the offending text. A packed DMS text
      // whose degrees do not fit their field raises the range error.
      auto message = [](const std::string& t) {
        return std::string(("'" + t + "' is not a valid floating point value").c_str());
      };
      const std::string what = e.what();
      EXPECT_TRUE(what == message(lat) || what == message(lon) || what == "Range check error")
          << what << " lat[" << lat << "] lon[" << lon << "] options[" << options << "]";
      continue;
    }
    EXPECT_GE(f.status, 0);
    EXPECT_LE(f.trace.passes, 10);
    for (const std::string* out : {&f.north, &f.east}) {
      EXPECT_EQ(out->find("nan"), std::string::npos);
      EXPECT_EQ(out->find("inf"), std::string::npos);
    }
    if (f.status >= kFailure) {
      EXPECT_EQ(f.north, "       0.000");
      EXPECT_EQ(f.east, "       0.000");
    } else {
      EXPECT_EQ(f.code.size(), 16u);
    }
  }
}

}  // namespace
}  // namespace ostrel
