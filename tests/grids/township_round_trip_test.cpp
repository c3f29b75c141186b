// The two township conversions together: a point found in the grid and laid
// out again from the code and offsets found comes back to itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "geodesy/conventions.h"
#include "grids/geographic_to_township.h"
#include "grids/township_to_geographic.h"

namespace ostrel {
namespace {

constexpr double kMetresPerDegree = 111320.0;

struct Found {
  std::string code;
  std::string north;
  std::string east;
  int status = -1;
};

Found Find(const std::string& templateCode, double latitude, double longitude) {
  Found f;
  GeographicToTownship("NEDNAD27", templateCode, WriteDegrees(latitude), WriteDegrees(longitude),
                       f.code, f.north, f.east, f.status);
  return f;
}

// The templates: every reference point in every area, the quarter centres
// and the blank point (nearest corner).
std::vector<std::string> Templates(char digit) {
  std::vector<std::string> out;
  const std::string blanks(11, ' ');
  for (const char* point : {"SE", "SC", "SW", "EC", "CC", "WC", "NE", "NC", "NW"})
    for (char area : {'S', 'R', 'L'}) out.push_back("1" + blanks + point + digit + area);
  for (const char* point : {"@A", "@B", "@C", "@D"}) out.push_back("1" + blanks + point + digit + "L");
  for (char area : {'S', 'R', 'L'}) out.push_back("1" + blanks + "  " + digit + area);
  return out;
}

// Part of the status that says where the point lies against its area:
// 0, 1000, 2000, 3000 or 4000 (none when the area is cut off, 7000 and up).
int AreaGrade(int status) { return status >= 7000 ? 0 : status / 1000 * 1000; }

// Whether the grade of the point laid out from a code changes within the
// given distance of it: the two directions may then grade it differently.
bool GradeChangesNearby(const std::string& code, const std::string& north, const std::string& east,
                        double metres) {
  auto statusAt = [&](double dn, double de) {
    std::string result, lat, lon;
    int status = -1;
    TownshipToGeographic("NEDNAD27", code, WriteDistance(ReadReal(north) + dn),
                         WriteDistance(ReadReal(east) + de), result, lat, lon, status);
    return status;
  };
  const int here = statusAt(0.0, 0.0);
  for (const auto& [dn, de] : {std::pair{metres, 0.0}, {-metres, 0.0}, {0.0, metres}, {0.0, -metres}})
    if (statusAt(dn, de) != here) return true;
  return false;
}

struct Tally {
  int calls = 0;
  int notFound = 0;
  double worstSection = 0.0;
  double worstLsd = 0.0;
  double worstFirstSystem = 0.0;
  double worstSpecial = 0.0;
  int sections = 0, lsds = 0, firstSystem = 0, specials = 0;
};

// One point through both directions.
void RoundTrip(const std::string& templateCode, double latitude, double longitude, Tally& tally) {
  ++tally.calls;
  // The point as its text reads.
  latitude = ReadReal(WriteDegrees(latitude));
  longitude = ReadReal(WriteDegrees(longitude));
  const Found f = Find(templateCode, latitude, longitude);
  if (f.status >= kFailure) {
    ++tally.notFound;
    return;
  }
  std::string code, lat, lon;
  int status = -1;
  TownshipToGeographic("NEDNAD27", f.code, f.north, f.east, code, lat, lon, status);
  const std::string where = templateCode + " at " + WriteDegrees(latitude) + WriteDegrees(longitude) +
                            " -> " + f.code + f.north + f.east + " " + std::to_string(f.status);
  ASSERT_LT(status, kFailure) << where;
  EXPECT_EQ(code, f.code) << where;

  // The statuses agree but for the area grade of a point that lies on the
  // edge of its grade (the directions differ there by the scale below).
  if (status != f.status) {
    EXPECT_EQ(status - AreaGrade(status), f.status - AreaGrade(f.status)) << where;
    EXPECT_TRUE(GradeChangesNearby(f.code, f.north, f.east, 3.0))
        << where << " returns status " << status;
  }

  // Distance from the point, less the rounding of the six printed decimals.
  const double cosLat = std::cos(latitude * kDegToRad);
  const double half = 0.5e-6;
  const double dn = std::max(0.0, std::fabs(ReadReal(lat) - latitude) - half) * kMetresPerDegree;
  const double de =
      std::max(0.0, std::fabs(ReadReal(lon) - longitude) - half) * kMetresPerDegree * cosLat;
  const double error = std::hypot(dn, de);

  // The direction from geographic takes the longitude scale at the
  // reference latitude, the direction to geographic at the point's, so the
  // east offset comes back changed in proportion to the north offset:
  // 1 m at most for a section, 5 cm for an LSD. In the first system the
  // section columns themselves are laid out with that scale (up to five
  // columns from the range line): 3 m and 1 m.
  const bool lsd = f.code[15] == 'L';
  const bool firstSystem = f.code[14] == '1';
  const bool special = f.status % 50 != 0;  // the special kind, whole or cut off
  if (!special) {
    const double bound = firstSystem ? (lsd ? 1.0 : 3.0) : (lsd ? 0.05 : 1.0);
    EXPECT_LE(error, bound) << where << " returns " << lat << lon;
    double& worst = firstSystem ? tally.worstFirstSystem : (lsd ? tally.worstLsd : tally.worstSection);
    ++(firstSystem ? tally.firstSystem : (lsd ? tally.lsds : tally.sections));
    worst = std::max(worst, error);
    return;
  }
  // In a special township the boundary correction and its bow are taken at
  // the reference point's longitude before the irregular line moves the
  // point, while the other direction takes them at the point: the latitude
  // comes back moved by the change of the correction over that distance
  // (most where an area cut off lies kilometres from its point). The
  // longitude keeps the scale difference alone.
  // (A blank reference point is chosen after the scale is taken, up to a
  // section's height away.)
  const bool nearestCorner = templateCode[12] == ' ';
  const double northReach = std::fabs(ReadReal(f.north)) + (nearestCorner ? 1650.0 : 0.0);
  const double scaleBound = std::fabs(ReadReal(f.east)) * std::tan(latitude * kDegToRad) *
                                northReach / 6.37e6 * 1.2 +
                            (firstSystem ? 3.0 : 0.01);
  EXPECT_LE(de, scaleBound) << where << " returns " << lat << lon;
  EXPECT_LE(dn, 25.0) << where << " returns " << lat << lon;
  tally.worstSpecial = std::max(tally.worstSpecial, error);
  ++tally.specials;
}

void Report(const char* name, const Tally& t) {
  std::printf("%s: %d points, %d outside the grid; largest return error: section %.3f m (%d), "
              "LSD %.3f m (%d), first system %.3f m (%d), special townships %.3f m (%d)\n",
              name, t.calls, t.notFound, t.worstSection, t.sections, t.worstLsd, t.lsds,
              t.worstFirstSystem, t.firstSystem, t.worstSpecial, t.specials);
}

// Points spread over E1 to W6 and townships 1 to 126, each with a few of the
// templates in turn, so that every template meets points all over the grid.
TEST(TownshipRoundTrip, OverTheGrid) {
  std::mt19937 random(49);
  std::uniform_real_distribution<double> latitude(49.0, 59.9);
  std::uniform_real_distribution<double> longitude(-121.95, -94.05);
  const std::vector<std::string> templates = Templates('0');
  Tally tally;
  std::size_t next = 0;
  for (int n = 0; n < 3000; ++n) {
    const double lat = latitude(random);
    const double lon = longitude(random);
    for (int k = 0; k < 4; ++k) RoundTrip(templates[next++ % templates.size()], lat, lon, tally);
  }
  Report("grid", tally);
  EXPECT_LT(tally.notFound, tally.calls / 50);
}

// Special townships, the first- and second-system regions and the other
// survey system digits, where random points over the whole grid seldom go.
TEST(TownshipRoundTrip, SpecialTownshipsAndSystems) {
  struct Box {
    double south, north, east, west;  // degrees, longitude negative west
    char digit;
  };
  const std::vector<Box> boxes = {
      {52.75, 53.30, -105.10, -106.00, '3'},  // W2 townships 44 to 49, ranges 21 to 28
      {52.75, 53.30, -105.10, -106.00, '0'},
      {52.65, 53.10, -106.00, -106.50, '3'},  // W3 townships 42 to 48, ranges 1 to 4
      {50.60, 51.70, -103.60, -104.40, '3'},  // W2 townships 19 to 31, ranges 12 to 17
      {49.20, 51.40, -95.10, -96.60, '3'},    // E1 townships 3 to 27, ranges 7 to 18
      {49.20, 51.40, -95.10, -96.60, '0'},
      {51.30, 51.75, -97.50, -102.00, '3'},   // W1 townships 27 to 31
      {49.00, 51.60, -97.50, -104.20, '0'},   // first- and second-system regions
      {52.00, 56.00, -114.10, -121.90, '4'},  // W5 and W6 without road allowances
      {49.50, 53.00, -118.40, -121.90, '5'},  // 34 ranges east of the fifth system's meridian
  };
  std::mt19937 random(97);
  Tally tally;
  std::size_t next = 0;
  for (const Box& box : boxes) {
    std::uniform_real_distribution<double> latitude(box.south, box.north);
    std::uniform_real_distribution<double> longitude(box.west, box.east);
    const std::vector<std::string> templates = Templates(box.digit);
    for (int n = 0; n < 150; ++n) {
      const double lat = latitude(random);
      const double lon = longitude(random);
      for (int k = 0; k < 3; ++k) RoundTrip(templates[next++ % templates.size()], lat, lon, tally);
    }
  }
  Report("special townships and systems", tally);
  // A system digit that contradicts the region is refused there.
  EXPECT_GT(tally.calls - tally.notFound, 3000);
}

}  // namespace
}  // namespace ostrel
