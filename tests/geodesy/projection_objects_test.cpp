// The projection objects against the text routines built on them: the same
// points, the same printed results, the same failures.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "geodesy/conventions.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/lambert.h"
#include "geodesy/polyconic.h"
#include "geodesy/transverse_mercator.h"
#include "geodesy/utm.h"

namespace ostrel {
namespace {

// Writes a number with six decimals, the form every parameter field in these tests takes.
std::string Field(double value) { return WriteFixed(value, 6); }

// Points over a wide box, some outside where the formulas have a result.
struct Point {
  double lat, lon;
};
// The seed is fixed, so each run sees the same 3000 uniform points. A pole and an equator point
// are added at the end, for 3002 points in all.
std::vector<Point> Points(unsigned seed, double lat0, double lat1, double lon0, double lon1) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> lat(lat0, lat1), lon(lon0, lon1);
  std::vector<Point> out;
  for (int i = 0; i < 3000; ++i) out.push_back({lat(random), lon(random)});
  out.push_back({90.0, lon0});   // a pole
  out.push_back({0.0, lon1});    // the equator
  return out;
}

// The forward and inverse of an object, printed, beside a text routine's.
template <typename Projection, typename ForwardText, typename InverseText>
void ExpectSameAsText(const Projection& p, const std::vector<Point>& points, ForwardText forward,
                      InverseText inverse) {
  int compared = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    // The object is given the numbers read back from the same degree texts the routine receives,
    // so both sides start from identical rounded values.
    const std::string lat = WriteDegrees(points[i].lat), lon = WriteDegrees(points[i].lon);
    std::string north, east;
    int status = -1;
    forward(lat, lon, north, east, status);
    double n = 0, e = 0;
    const bool ok = p.Forward(ReadReal(lat), ReadReal(lon), n, e);
    // The object's success flag must match the routine's status of 0. When both fail, the point is
    // skipped.
    ASSERT_EQ(ok, status == 0);
    if (!ok) continue;
    // The printed forms must match character for character, not just within a tolerance.
    EXPECT_EQ(WriteDistance(n), north);
    EXPECT_EQ(WriteDistance(e), east);
    std::string latBack, lonBack;
    inverse(north, east, latBack, lonBack, status);
    double la = 0, lo = 0;
    // The inverse starts from the routine's printed northing and easting, so the object reads the
    // same rounded metres.
    const bool back = p.Reverse(ReadReal(north), ReadReal(east), la, lo);
    ASSERT_EQ(back, status == 0);
    if (!back) continue;
    EXPECT_EQ(WriteDegrees(la), latBack);
    EXPECT_EQ(WriteDegrees(lo), lonBack);
    ++compared;
  }
  // More than half of the points, at least 1502 of 3002, must reach a full round trip, so the
  // comparison cannot pass with nothing compared.
  EXPECT_GT(compared, static_cast<int>(points.size()) / 2);
}

TEST(ProjectionObjects, TransverseMercatorPrintsAsItsTextRoutines) {
  // The zone text is "00", two spaces, then the central meridian field.
  const std::string zone = "00  " + Field(-117.0);
  const std::string params = Field(49.0) + Field(12.5) + Field(0.9996) + Field(1000.0) +
                             Field(500000.0);
  TransverseMercatorFields fields{49.0, 12.5, 0.9996, 1000.0, 500000.0};
  const auto tm = TransverseMercator::Make(EllipsoidOf(kNad83), -117.0, fields);
  ASSERT_TRUE(tm);
  std::string zoneOut;
  ExpectSameAsText(
      *tm, Points(1, -89.0, 89.0, -127.0, -107.0),
      [&](auto& lat, auto& lon, auto& n, auto& e, int& s) {
        // zoneOut is written on every call but never checked.
        GeographicToTransverseMercator("NEDNAD83", zone, params, lat, lon, zoneOut, n, e, s);
      },
      [&](auto& n, auto& e, auto& lat, auto& lon, int& s) {
        TransverseMercatorToGeographic("NEDNAD83", zone, params, n, e, zoneOut, lat, lon, s);
      });
}

TEST(ProjectionObjects, UtmIsTheTransverseMercatorOfItsZone) {
  // Zone 11 north: meridian -117, scale 0.9996, false easting 500 km.
  TransverseMercatorFields fields{0.0, 0.0, 0.9996, 0.0, 500000.0};
  const auto tm = TransverseMercator::Make(EllipsoidOf(kNad27), -117.0, fields);
  ASSERT_TRUE(tm);
  std::string zoneOut;
  ExpectSameAsText(
      *tm, Points(2, 0.5, 84.0, -120.0, -114.0),
      [&](auto& lat, auto& lon, auto& n, auto& e, int& s) {
        GeographicToUtm("NEDNAD27", "11", lat, lon, zoneOut, n, e, s);
      },
      [&](auto& n, auto& e, auto& lat, auto& lon, int& s) {
        // The inverse is given the zone text "11U", while the forward is given "11".
        UtmToGeographic("NEDNAD27", "11U", n, e, zoneOut, lat, lon, s);
      });
}

TEST(ProjectionObjects, LambertPrintsAsItsTextRoutines) {
  const std::string params =
      Field(-95.0) + Field(49.0) + Field(77.0) + Field(49.0) + Field(0.0) + Field(0.0);
  // The object takes its six numbers in the same order as the parameter text: meridian, base, the
  // two parallels, then the false northing and easting.
  const auto lcc = Lambert::Make(EllipsoidOf(kNad27), {-95.0, 49.0, 77.0, 49.0, 0.0, 0.0});
  ASSERT_TRUE(lcc);
  ExpectSameAsText(
      *lcc, Points(3, -30.0, 90.0, -160.0, -30.0),
      [&](auto& lat, auto& lon, auto& n, auto& e, int& s) {
        GeographicToLambert("NEDNAD27", params, lat, lon, n, e, s);
      },
      [&](auto& n, auto& e, auto& lat, auto& lon, int& s) {
        LambertToGeographic("NEDNAD27", params, n, e, lat, lon, s);
      });
}

TEST(ProjectionObjects, PolyconicPrintsAsItsTextRoutines) {
  // The polyconic text has four fields: meridian, base, false northing and false easting.
  const std::string params = Field(-100.0) + Field(49.0) + Field(0.0) + Field(0.0);
  const auto poly = Polyconic::Make(EllipsoidOf(kNad83), {-100.0, 49.0, 0.0, 0.0});
  ASSERT_TRUE(poly);
  ExpectSameAsText(
      *poly, Points(4, -10.0, 85.0, -140.0, -60.0),
      [&](auto& lat, auto& lon, auto& n, auto& e, int& s) {
        GeographicToPolyconic("NEDNAD83", params, lat, lon, n, e, s);
      },
      [&](auto& n, auto& e, auto& lat, auto& lon, int& s) {
        PolyconicToGeographic("NEDNAD83", params, n, e, lat, lon, s);
      });
}

// The text routines keep the projection of the last texts: every call still
// follows its own texts, whatever came before (another projection, a setup
// that failed, a text that is not a number).
TEST(ProjectionObjects, TextRoutinesFollowTheirTextsFromCallToCall) {
  // Two Lambert parameter sets that differ in every field. A result left over from the other set
  // would therefore show up as a mismatch.
  const std::string a = Field(-95.0) + Field(49.0) + Field(77.0) + Field(49.0) + Field(0.0) +
                        Field(0.0);
  const std::string b = Field(-68.5) + Field(44.0) + Field(60.0) + Field(46.0) + Field(1e5) +
                        Field(2e5);
  const auto lccA = Lambert::Make(EllipsoidOf(kNad27), {-95.0, 49.0, 77.0, 49.0, 0.0, 0.0});
  const auto lccB = Lambert::Make(EllipsoidOf(kNad27), {-68.5, 44.0, 60.0, 46.0, 1e5, 2e5});
  const auto polyA = Polyconic::Make(EllipsoidOf(kNad27), {-95.0, 49.0, 77.0, 49.0});
  ASSERT_TRUE(lccA && lccB && polyA);
  // These are the first four fields of a. The polyconic reads them as meridian -95, base 49, false
  // northing 77 and false easting 49, which are the values polyA is built with.
  const std::string polyParams = a.substr(0, 48);
  // Each letter is one step: A and B convert with set a or set b, x is a setup that fails, and q
  // is a parameter text that cannot be read.
  const char* order = "AABABBxAqBA";  // x: a failing setup, q: a parse error
  for (int i = 0; order[i] != 0; ++i) {
    SCOPED_TRACE(i);
    std::string n, e;
    int status = -1;
    const char which = order[i];
    if (which == 'x') {
      GeographicToLambert("NEDWGS84", a, "50", "-90", n, e, status);
      EXPECT_EQ(status, kProjectionSetupFailure);
      continue;
    }
    if (which == 'q') {
      // The first four characters of a are replaced, which spoils the meridian field so that
      // reading it throws.
      EXPECT_THROW(GeographicToLambert("NEDNAD27", "junk" + a.substr(4), "50", "-90", n, e, status),
                   ParseError);
      continue;
    }
    // Each step uses its own point, for example 47 and -82 at i 2, so a result kept from an
    // earlier step cannot pass by chance.
    const double lat = 45.0 + i, lon = -80.0 - i;
    GeographicToLambert("NEDNAD27", which == 'A' ? a : b, WriteDegrees(lat), WriteDegrees(lon), n,
                        e, status);
    ASSERT_EQ(status, 0);
    double north = 0, east = 0;
    ASSERT_TRUE((which == 'A' ? *lccA : *lccB).Forward(lat, lon, north, east));
    EXPECT_EQ(n, WriteDistance(north));
    EXPECT_EQ(e, WriteDistance(east));
    // The other family in between keeps its own.
    GeographicToPolyconic("NEDNAD27", polyParams, WriteDegrees(lat), WriteDegrees(lon), n, e,
                          status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(polyA->Forward(lat, lon, north, east));
    EXPECT_EQ(n, WriteDistance(north));
  }
}

// Numbers that give no projection build none, as the setups fail on them.
TEST(ProjectionObjects, NoObjectWithoutAProjection) {
  const double inf = INFINITY;
  const Ellipsoid& el = EllipsoidOf(kNad27);
  EXPECT_FALSE(TransverseMercator::Make(el, inf, {}));
  EXPECT_FALSE(TransverseMercator::Make(el, 0.0, {0.0, 0.0, inf, 0.0, 0.0}));
  EXPECT_FALSE(TransverseMercator::Make(el, 0.0, {0.0, NAN, 1.0, 0.0, 0.0}));
  EXPECT_FALSE(Lambert::Make(el, {-95.0, 49.0, 50.0, 50.0, 0.0, 0.0}));  // equal parallels
  EXPECT_FALSE(Lambert::Make(el, {NAN, 49.0, 77.0, 49.0, 0.0, 0.0}));
  // An infinite base latitude builds no polyconic.
  EXPECT_FALSE(Polyconic::Make(el, {-100.0, inf, 0.0, 0.0}));
  // A base on the equator is still valid; only points on the equator fail.
  EXPECT_TRUE(Polyconic::Make(el, {-100.0, 0.0, 0.0, 0.0}));
}

}  // namespace
}  // namespace ostrel
