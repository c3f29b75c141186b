/*
 * Tests the Lambert conic conversions through their text interface: each call sets up the cone
 * from an options text and a parameter text of six 12-character fields, converts one point and
 * reports a status, writing zero texts on failure. Results are checked against the false origin,
 * round trips, a PROJ reference, and the error statuses and parse messages.
 */
#include "geodesy/lambert.h"

#include <gtest/gtest.h>

#include <string>

#include "geodesy/conventions.h"
#include "proj_oracle.h"

namespace ostrel {
namespace {

// Central meridian, base latitude, two parallels, false northing, false easting.
std::string Params(double meridian, double base, double first, double second, double fn,
                   double fe) {
  // Each field is 12 characters wide for these values, so the six make the 72 characters the setup
  // needs; shorter text fails.
  return WriteDegrees(meridian) + WriteDegrees(base) + WriteDegrees(first) +
         WriteDegrees(second) + WriteDistance(fn) + WriteDistance(fe);
}

struct Result {
  std::string a, b;  // northing and easting, or latitude and longitude
  int status = -1;
};
Result Forward(const std::string& options, const std::string& params, const std::string& lat,
               const std::string& lon) {
  Result r;
  GeographicToLambert(options, params, lat, lon, r.a, r.b, r.status);
  return r;
}
Result Inverse(const std::string& options, const std::string& params, const std::string& north,
               const std::string& east) {
  Result r;
  LambertToGeographic(options, params, north, east, r.a, r.b, r.status);
  return r;
}

const std::string kCanada = Params(-95.0, 49.0, 77.0, 49.0, 100000.0, 500000.0);

// Swapping the parallels must give bit-identical constants; HemisphereCode is 1 for NED and 4 for
// a lower-case swd.
TEST(Lambert, ParallelsInEitherOrderGiveTheSameCone) {
  LambertConstants a, b;
  int sa = -1, sb = -1;
  LambertSetup("NEDNAD27", Params(-95, 0, 49, 77, 0, 0), a, sa);
  LambertSetup("NEDNAD27", Params(-95, 0, 77, 49, 0, 0), b, sb);
  EXPECT_EQ(sa, 0);
  EXPECT_EQ(sb, 0);
  EXPECT_EQ(a.n, b.n);
  EXPECT_EQ(a.aF, b.aF);
  EXPECT_EQ(a.rho0, b.rho0);
  EXPECT_EQ(a.L0, b.L0);
  EXPECT_EQ(a.L3, b.L3);
  EXPECT_EQ(a.e, b.e);
  EXPECT_EQ(a.radiansFactor, kDegToRad);
  EXPECT_EQ(a.HemisphereCode, 1);
  LambertSetup("swdnad83", Params(-95, 0, 49, 77, 0, 0), a, sa);
  EXPECT_EQ(a.HemisphereCode, 4);
}

// At the base latitude on the central meridian the point falls exactly on the false origin; the
// datum makes no difference there, so the inverse can use NAD83.
TEST(Lambert, OriginGivesTheFalseOrigin) {
  const Result f = Forward("NEDNAD27", kCanada, "49", "-95");
  EXPECT_EQ(f.status, 0);
  EXPECT_EQ(f.a, "  100000.000");
  EXPECT_EQ(f.b, "  500000.000");
  const Result r = Inverse("NEDNAD83", kCanada, "100000", "500000");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.a, "   49.000000");
  EXPECT_EQ(r.b, "  -95.000000");
}

// On the base parallel but off the meridian the northing rises above the false northing: there y =
// rho0(1 - cos theta), positive for any nonzero angle theta about the cone's apex.
TEST(Lambert, EastingAndNorthingAroundTheOrigin) {
  const Result east = Forward("NEDNAD27", kCanada, "60", "-90");
  const Result west = Forward("NEDNAD27", kCanada, "60", "-100");
  EXPECT_GT(ReadReal(east.b), 500000.0);
  EXPECT_LT(ReadReal(west.b), 500000.0);
  const Result offMeridian = Forward("NEDNAD27", kCanada, "49", "-80");
  EXPECT_GT(ReadReal(offMeridian.a), 100000.0);
}

TEST(Lambert, RoundTripWithinAMicrodegree) {
  const struct {
    const char* options;
    std::string params;
    const char* latitude;
    const char* longitude;
  } cases[] = {
      {"NEDNAD27", kCanada, "   62.123456", " -123.654321"},
      {"NEDNAD83", kCanada, "   44.000001", "  -60.000001"},
      {"NWDNAD83", Params(95, 49, 77, 49, 0, 0), "   80.500000", "  141.000000"},
      {"NESNAD27", "  -950000.00   490000.00   770000.00   490000.00" + WriteDistance(0) +
                       WriteDistance(0),
       "   493015.50", " -1123045.25"},
      {"nednad27", Params(-68.5, 44, 60, 46, 0, 0), "   46.812345", "  -71.208765"},
  };
  for (const auto& c : cases) {
    const Result f = Forward(c.options, c.params, c.latitude, c.longitude);
    ASSERT_EQ(f.status, 0) << c.latitude;
    const Result r = Inverse(c.options, c.params, f.a, f.b);
    EXPECT_EQ(r.status, 0);
    // With S as third letter the texts are packed DDDMMSS.ss, so 0.01 is a hundredth of a second;
    // otherwise the bound is 1e-6 degrees.
    EXPECT_NEAR(ReadReal(r.a), ReadReal(c.latitude), c.options[2] == 'S' ? 0.01 : 1e-6);
    EXPECT_NEAR(ReadReal(r.b), ReadReal(c.longitude), c.options[2] == 'S' ? 0.01 : 1e-6);
  }
}

// Equal parallels fail in setup, yet the conversions report kNoProjection and write zero texts of
// their own widths.
TEST(Lambert, EqualParallelsAndPolesHaveNoResult) {
  for (double parallel : {49.0, 0.0, -30.0}) {
    const std::string params = Params(-95, 49, parallel, parallel, 0, 0);
    LambertConstants c;
    int status = -1;
    LambertSetup("NEDNAD27", params, c, status);
    EXPECT_EQ(status, kProjectionSetupFailure);
    const Result f = Forward("NEDNAD27", params, "55", "-90");
    EXPECT_EQ(f.status, kNoProjection);
    EXPECT_EQ(f.a, "       0.000");
    EXPECT_EQ(f.b, "       0.000");
    const Result r = Inverse("NEDNAD27", params, "1000", "1000");
    EXPECT_EQ(r.status, kNoProjection);
    EXPECT_EQ(r.a, "    0.000000");
    EXPECT_EQ(r.b, "    0.000000");
  }
  // Parallels symmetric about the equator: a cone constant of 0.
  EXPECT_EQ(Forward("NEDNAD27", Params(-95, 0, 30, -30, 0, 0), "10", "-90").status, kNoProjection);
  // A parallel at the pole.
  EXPECT_EQ(Forward("NEDNAD27", Params(-95, 0, 90, 49, 0, 0), "60", "-90").status, kNoProjection);
  // Latitudes at a pole, or just short of it, have no forward result.
  for (const char* pole : {"90", "-90", "89.9999999"}) {
    const Result f = Forward("NEDNAD27", kCanada, pole, "-95");
    EXPECT_EQ(f.status, kNoProjection) << pole;
    EXPECT_EQ(f.a, "       0.000");
  }
  // The apex of the cone in the inverse: the origin at the pole.
  const Result apex = Inverse("NEDNAD27", Params(-95, 90, 77, 49, 0, 0), "0", "0");
  EXPECT_EQ(apex.status, kNoProjection);
  EXPECT_EQ(apex.a, "    0.000000");
}

// With both parallels south, forward values must match PROJ's lcc within 0.0006, while the inverse
// refuses every point with zero texts.
TEST(Lambert, NegativeConeProjectsForwardOnly) {
  // Both parallels south of the equator.
  const std::string params = Params(25, -20, -10, -30, 10000000, 500000);
  testing::ProjOracle proj("+proj=lcc +lat_1=-10 +lat_2=-30 +lat_0=-20 +lon_0=25 +x_0=500000 "
                           "+y_0=10000000" + testing::ProjEllipsoid(true));
  for (double lat : {-35.0, -20.0, -5.0}) {
    for (double lon : {10.0, 25.0, 40.0}) {
      const Result f = Forward("NEDNAD83", params, WriteDegrees(lat), WriteDegrees(lon));
      EXPECT_EQ(f.status, 0);
      double north = 0, east = 0;
      proj.Forward(lat, lon, north, east);
      EXPECT_NEAR(ReadReal(f.a), north, 0.0006) << lat << " " << lon;
      EXPECT_NEAR(ReadReal(f.b), east, 0.0006) << lat << " " << lon;
      const Result r = Inverse("NEDNAD83", params, f.a, f.b);
      EXPECT_EQ(r.status, kNoProjection);
      EXPECT_EQ(r.a, "    0.000000");
      EXPECT_EQ(r.b, "    0.000000");
    }
  }
  // The same cone through the south letter.
  const Result south = Forward("SEDNAD83", Params(25, 20, 10, 30, 10000000, 500000), "35", "10");
  const Result north = Forward("NEDNAD83", params, "-35", "10");
  EXPECT_EQ(south.a, north.a);
  EXPECT_EQ(south.b, north.b);
}

TEST(Lambert, ShortInputsSetupFailuresAndParseErrors) {
  const struct {
    const char* options;
    std::string params, first, second;
    int status;
  } cases[] = {
      {"NEDNAD2", kCanada, "50", "-90", kNoProjection},
      {"NEDNAD27", kCanada.substr(0, 71), "50", "-90", kNoProjection},
      {"NEDNAD27", kCanada, "", "-90", kNoProjection},
      {"NEDNAD27", kCanada, "50", "", kNoProjection},
      {"XEDNAD27", kCanada, "50", "-90", kProjectionSetupFailure},
      {"NXDNAD27", kCanada, "50", "-90", kProjectionSetupFailure},
      {"NEXNAD27", kCanada, "50", "-90", kProjectionSetupFailure},
      {"NEDWGS84", kCanada, "50", "-90", kProjectionSetupFailure},
      {"NEDNAD27+", kCanada + "extra", "50", "-90", 0},
  };
  // Options or parameters that are too short, or an empty coordinate, give kNoProjection; a bad
  // letter or datum gives kProjectionSetupFailure; extra characters after either are ignored.
  for (const auto& c : cases) {
    const Result f = Forward(c.options, c.params, c.first, c.second);
    EXPECT_EQ(f.status, c.status) << c.options;
    const Result r = Inverse(c.options, c.params, c.first, c.second);
    EXPECT_EQ(r.status, c.status) << c.options;
    if (c.status != 0) {
      EXPECT_EQ(f.a, "       0.000");
      EXPECT_EQ(r.a, "    0.000000");
    }
    LambertConstants k;
    int status = -1;
    // LambertSetup sees neither coordinate, so the empty-coordinate cases set up fine; it fails
    // for the bad letters and datum and for the short options and parameter text.
    LambertSetup(c.options, c.params, k, status);
    EXPECT_EQ(status, c.status == kProjectionSetupFailure || c.options == std::string("NEDNAD2") ||
                              c.params.size() < 72
                          ? kProjectionSetupFailure
                          : 0)
        << c.options;
  }
  // Parse errors are thrown rather than reported as a status, and quote the whole 12-character
  // field, spaces included; the last case spoils the sixth field, the false easting.
  const struct {
    std::string params, lat, message;
  } errors[] = {
      {kCanada, "4 9", "'4 9' is not a valid floating point value"},
      {"   -95.0x   " + kCanada.substr(12), "49", "'   -95.0x   ' is not a valid floating point value"},
      {kCanada.substr(0, 60) + "     abc    ", "49", "'     abc    ' is not a valid floating point value"},
  };
  for (const auto& e : errors) {
    try {
      Forward("NEDNAD27", e.params, e.lat, "-95");
      ADD_FAILURE() << e.message;
    } catch (const ParseError& error) {
      EXPECT_EQ(std::string(error.what()), e.message);
    }
  }
}

}  // namespace
}  // namespace ostrel
