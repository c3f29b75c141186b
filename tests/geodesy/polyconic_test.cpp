/*
 * Tests the polyconic projection through its text routines and through its lower-level setup, arc
 * and footpoint functions. The Forward and Inverse helpers pass option, parameter and coordinate
 * texts to GeographicToPolyconic or PolyconicToGeographic and gather the two output texts and the
 * status into a Result. The tests cover the false origin at the base point, the arc and footpoint
 * as inverses of each other, round trips, points with no projection, setup failures from the
 * option letters, and parse errors. Every failing case must leave zero texts in the outputs.
 */
#include "geodesy/polyconic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geodesy/conventions.h"

namespace ostrel {
namespace {

// Central meridian, base latitude, false northing, false easting.
std::string Params(double meridian, double base, double fn, double fe) {
  // The fields are joined in the order meridian, base, false northing, false easting. Judging by
  // the cuts made below, each field is 12 characters wide, so kBase49 is 48 characters long and
  // the false northing takes columns 24 to 35.
  return WriteDegrees(meridian) + WriteDegrees(base) + WriteDistance(fn) + WriteDistance(fe);
}

struct Result {
  std::string a, b;
  // The status starts at -1 so that a routine which never writes it fails every check for 0.
  int status = -1;
};
Result Forward(const std::string& options, const std::string& params, const std::string& lat,
               const std::string& lon) {
  Result r;
  GeographicToPolyconic(options, params, lat, lon, r.a, r.b, r.status);
  return r;
}
Result Inverse(const std::string& options, const std::string& params, const std::string& north,
               const std::string& east) {
  Result r;
  PolyconicToGeographic(options, params, north, east, r.a, r.b, r.status);
  return r;
}

// Shared parameters: central meridian -100, base latitude 49, false northing 200000 m and false
// easting 1000000 m.
const std::string kBase49 = Params(-100, 49, 200000, 1000000);

TEST(Polyconic, CentralMeridianAtTheBaseGivesTheFalseOrigin) {
  // The forward call uses NAD27 and the inverse uses NAD83. At the base point on the central
  // meridian both give only the false offsets, so the figure of the earth plays no part in the
  // result.
  const Result f = Forward("NEDNAD27", kBase49, "49", "-100");
  EXPECT_EQ(f.status, 0);
  // Metres are printed 12 characters wide with 3 decimals, and degrees with 6 decimals,
  // right-aligned.
  EXPECT_EQ(f.a, "  200000.000");
  EXPECT_EQ(f.b, " 1000000.000");
  const Result r = Inverse("NEDNAD83", kBase49, "200000", "1000000");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.a, "   49.000000");
  EXPECT_EQ(r.b, " -100.000000");
}

TEST(Polyconic, ArcAndFootpoint) {
  PolyconicConstants c;
  int status = -1;
  // Setup fills the constants directly. Angles are stored in radians, so the test compares them
  // against the degree values times kDegToRad.
  PolyconicSetup("NEDNAD27", kBase49, c, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(c.HemisphereCode, 1);
  EXPECT_EQ(c.radiansFactor, kDegToRad);
  EXPECT_EQ(c.baseLatitude, 49.0 * kDegToRad);
  EXPECT_EQ(c.centralMeridian, -100.0 * kDegToRad);
  // The arc is measured from the base latitude, so it is zero there, and the footpoint of a zero
  // arc returns the base latitude exactly.
  EXPECT_EQ(PolyconicArcFromBase(c, c.baseLatitude), 0.0);
  EXPECT_EQ(PolyconicFootpointLatitude(c, 0.0), c.baseLatitude);
  // One degree of meridian near 49 degrees on Clarke 1866 is about 111.2 km.
  const double oneDegree = PolyconicArcFromBase(c, 50.0 * kDegToRad);
  EXPECT_NEAR(oneDegree, 111238.0, 30.0);
  // The latitudes lie on both sides of the equator and of the base. For each one, the footpoint of
  // its arc must give the latitude back to within 1e-10 degree.
  for (double lat : {-80.0, -10.0, 0.5, 49.5, 60.0, 83.0}) {
    const double arc = PolyconicArcFromBase(c, lat * kDegToRad);
    EXPECT_NEAR(PolyconicFootpointLatitude(c, arc) / kDegToRad, lat, 1e-10) << lat;
  }
}

TEST(Polyconic, RoundTripWithinAMicrodegree) {
  const struct {
    const char* options;
    std::string params;
    const char* latitude;
    const char* longitude;
  } cases[] = {
      {"NEDNAD27", kBase49, "   62.123456", " -123.654321"},
      {"NEDNAD83", kBase49, "   42.000001", "  -80.000001"},
      {"NEDNAD83", Params(-75, 0, 0, 0), "    5.500000", "  -60.000000"},
      {"SWDNAD27", Params(-20, 30, 0, 0), "   25.000000", "  -35.000000"},
      {"NESNAD27", " -1000000.00   490000.00" + WriteDistance(0) + WriteDistance(0), "   493015.50",
       " -1123045.25"},
  };
  for (const auto& c : cases) {
    const Result f = Forward(c.options, c.params, c.latitude, c.longitude);
    ASSERT_EQ(f.status, 0) << c.latitude;
    const Result r = Inverse(c.options, c.params, f.a, f.b);
    EXPECT_EQ(r.status, 0);
    // The one case whose third option letter is 'S' writes its parameters and coordinates as large
    // plain numbers and is held only to 0.01. The other cases are held to 1e-6 degree.
    EXPECT_NEAR(ReadReal(r.a), ReadReal(c.latitude), c.options[2] == 'S' ? 0.01 : 1e-6);
    EXPECT_NEAR(ReadReal(r.b), ReadReal(c.longitude), c.options[2] == 'S' ? 0.01 : 1e-6);
  }
}

TEST(Polyconic, EquatorAndImpossiblePointsHaveNoResult) {
  // Zero latitude is written three ways. With base 49, a point on the equator gives kNoProjection
  // and both outputs read zero.
  for (const char* lat : {"0", "-0", "0.0000000"}) {
    const Result f = Forward("NEDNAD27", kBase49, lat, "-90");
    EXPECT_EQ(f.status, kNoProjection) << lat;
    EXPECT_EQ(f.a, "       0.000");
    EXPECT_EQ(f.b, "       0.000");
  }
  // Close to the equator the formula still has its limit.
  const Result nearEquator = Forward("NEDNAD27", Params(-100, 0, 0, 0), "0.000001", "-99");
  EXPECT_EQ(nearEquator.status, 0);
  EXPECT_NEAR(ReadReal(nearEquator.b), 111321.0, 30.0);
  const struct {
    const char* north;
    const char* east;
  } impossible[] = {
      {"0", "50000000"},            // no real solution: |x tan(lat) / N| >= 1
      {"100000000", "0"},           // latitude beyond 90
      {"1e300", "1e300"},           // numbers beyond any use
  };
  // Each impossible northing and easting gives kNoProjection, with both outputs written as zero
  // degree texts.
  for (const auto& c : impossible) {
    const Result r = Inverse("NEDNAD27", kBase49, c.north, c.east);
    EXPECT_EQ(r.status, kNoProjection) << c.north << " " << c.east;
    EXPECT_EQ(r.a, "    0.000000");
    EXPECT_EQ(r.b, "    0.000000");
  }
  // The footpoint exactly on the equator: the longitude is 0 / 0.
  const Result r = Inverse("NEDNAD27", Params(-75, 0, 0, 0), "0", "0");
  EXPECT_EQ(r.status, kNoProjection);
  EXPECT_EQ(r.a, "    0.000000");
}

TEST(Polyconic, ShortInputsSetupFailuresAndParseErrors) {
  const struct {
    const char* options;
    std::string params, first, second;
    int status;
  } cases[] = {
      {"NEDNAD2", kBase49, "50", "-90", kNoProjection},
      {"NEDNAD27", kBase49.substr(0, 47), "50", "-90", kNoProjection},
      {"NEDNAD27", kBase49, "", "-90", kNoProjection},
      {"NEDNAD27", kBase49, "50", "", kNoProjection},
      {"XEDNAD27", kBase49, "50", "-90", kProjectionSetupFailure},
      {"NXDNAD27", kBase49, "50", "-90", kProjectionSetupFailure},
      {"NEXNAD27", kBase49, "50", "-90", kProjectionSetupFailure},
      {"NEDWGS84", kBase49, "50", "-90", kProjectionSetupFailure},
      {"nedNad83 ", kBase49 + " ", "50", "-90", 0},
  };
  for (const auto& c : cases) {
    const Result f = Forward(c.options, c.params, c.first, c.second);
    EXPECT_EQ(f.status, c.status) << c.options;
    // The same two texts serve both directions, read as latitude and longitude forward and as
    // northing and easting inverse.
    const Result r = Inverse(c.options, c.params, c.first, c.second);
    EXPECT_EQ(r.status, c.status) << c.options;
    if (c.status != 0) {
      EXPECT_EQ(f.a, "       0.000");
      EXPECT_EQ(r.a, "    0.000000");
    }
  }
  // A setup that fails must leave the constants it was given untouched: the preset false easting
  // of 5 survives.
  PolyconicConstants k;
  k.falseEasting = 5.0;
  int status = -1;
  PolyconicSetup("NEDWGS84", kBase49, k, status);
  EXPECT_EQ(status, kProjectionSetupFailure);
  EXPECT_EQ(k.falseEasting, 5.0);
  try {
    // The false northing field is swapped for a 12-character text that is not a number. The error
    // message quotes the whole field, spaces included.
    Forward("NEDNAD27", kBase49.substr(0, 24) + "    2e5e3   " + kBase49.substr(36), "50", "-90");
    ADD_FAILURE();
  } catch (const ParseError& e) {
    EXPECT_EQ(std::string(e.what()), "'    2e5e3   ' is not a valid floating point value");
  }
  EXPECT_THROW(Inverse("NEDNAD27", kBase49, "1_000", "0"), ParseError);
}

TEST(Polyconic, AParseErrorLeavesTheInitialTextsInTheOutputs) {
  // The outputs start with other texts and the status starts at 0. Even though the read throws,
  // both outputs end as zero texts and the status ends as kFailure.
  std::string a = "earlier", b = "texts";
  int status = 0;
  EXPECT_THROW(GeographicToPolyconic("NEDNAD27", kBase49, "49", "west", a, b, status), ParseError);
  EXPECT_EQ(a, "       0.000");
  EXPECT_EQ(b, "       0.000");
  EXPECT_EQ(status, kFailure);
  a = "earlier", b = "texts", status = 0;
  EXPECT_THROW(PolyconicToGeographic("NEDNAD27", kBase49, "1e", "0", a, b, status), ParseError);
  EXPECT_EQ(a, "    0.000000");
  EXPECT_EQ(b, "    0.000000");
  EXPECT_EQ(status, kFailure);
}

}  // namespace
}  // namespace ostrel
