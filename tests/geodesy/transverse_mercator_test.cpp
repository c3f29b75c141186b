/*
 * Checks the transverse Mercator routines through their text interface, where options, zone,
 * parameters and coordinates go in as fixed-width strings and results come back as strings and a
 * status code. Params builds the parameter block, and Project and Unproject wrap the forward and
 * inverse calls so each test reads one struct. TransverseMercatorSetup is also called directly to
 * inspect its constants and the normalised zone text. Failure statuses, zero outputs, parse errors
 * and agreement with a PROJ oracle are pinned as well.
 */
#include "geodesy/transverse_mercator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geodesy/conventions.h"
#include "proj_oracle.h"

namespace ostrel {
namespace {

// Base latitude, oblique angle, scale factor, false northing, false easting.
std::string Params(double base, double oblique, double scale, double fn, double fe) {
  // The fields are joined with no separator, so the writers' fixed widths place them; later tests
  // cut and splice this block in 12-character steps, and 59 characters is one short of the whole.
  return WriteDegrees(base) + WriteDegrees(oblique) + WriteFixed(scale, 6) + WriteDistance(fn) +
         WriteDistance(fe);
}

// Status starts at -1 so a call that never writes it cannot look like success (0).
struct Forward {
  std::string zone, northing, easting;
  int status = -1;
};
Forward Project(const std::string& options, const std::string& zone, const std::string& params,
                const std::string& lat, const std::string& lon) {
  Forward f;
  // A marker: ShortInputsAndSetupFailures checks whether it survives, to learn if the routine
  // wrote the zone output at all.
  f.zone = "untouched";
  GeographicToTransverseMercator(options, zone, params, lat, lon, f.zone, f.northing, f.easting,
                                 f.status);
  return f;
}

struct Inverse {
  std::string zone, latitude, longitude;
  int status = -1;
};
Inverse Unproject(const std::string& options, const std::string& zone, const std::string& params,
                  const std::string& north, const std::string& east) {
  Inverse r;
  r.zone = "untouched";
  TransverseMercatorToGeographic(options, zone, params, north, east, r.zone, r.latitude,
                                 r.longitude, r.status);
  return r;
}

// Zone number 00 names no zone, so the central meridian -114 is read from the text that follows;
// the whole string is the 16-character zone field.
const std::string kMeridian114 = "00  " + WriteDegrees(-114.0);

TEST(TransverseMercator, OriginGivesTheFalseOriginWithOrWithoutRotation) {
  // The point is the origin itself (base latitude 49 on meridian -114), so any rotation about it
  // must leave it exactly at the false northing and easting, and the inverse must return it.
  for (double oblique : {0.0, 30.0, -12.5}) {
    const std::string params = Params(49.0, oblique, 0.9996, 100000.0, 500000.0);
    const Forward f = Project("NEDNAD27", kMeridian114, params, "49", "-114");
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.northing, "  100000.000") << oblique;
    EXPECT_EQ(f.easting, "  500000.000") << oblique;
    const Inverse r = Unproject("NEDNAD83", kMeridian114, params, "100000", "500000");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.latitude, "   49.000000") << oblique;
    EXPECT_EQ(r.longitude, " -114.000000") << oblique;
  }
}

TEST(TransverseMercator, ObliqueGridIsTheRotatedPlainGrid) {
  const double theta = 25.0 * kDegToRad;
  const Forward plain = Project("NEDNAD27", kMeridian114, Params(0, 0, 0.9996, 0, 0), "55.5",
                                "-111.25");
  const Forward rotated = Project("NEDNAD27", kMeridian114,
                                  Params(0, 25.0, 0.9996, 1000.0, 2000.0), "55.5", "-111.25");
  const double x = ReadReal(plain.easting), y = ReadReal(plain.northing);
  // The rotated grid is the plain one turned by theta and shifted by the false easting 2000 and
  // northing 1000; 0.0011 covers x and y already being rounded to millimetres.
  EXPECT_NEAR(ReadReal(rotated.easting), 2000.0 + x * std::cos(theta) + y * std::sin(theta),
              0.0011);
  EXPECT_NEAR(ReadReal(rotated.northing), 1000.0 - x * std::sin(theta) + y * std::cos(theta),
              0.0011);
  const Inverse back = Unproject("NEDNAD27", kMeridian114, Params(0, 25.0, 0.9996, 1000.0, 2000.0),
                                 rotated.northing, rotated.easting);
  EXPECT_EQ(back.latitude, "   55.500000");
  EXPECT_EQ(back.longitude, " -111.250000");
}

TEST(TransverseMercator, ObliqueAngleBelowHalfAMicrodegreeIsNoRotation) {
  const Forward plain = Project("NEDNAD27", kMeridian114, Params(0, 0, 1, 0, 0), "60", "-100");
  const Forward tiny = Project("NEDNAD27", kMeridian114, Params(0, 0.0000004, 1, 0, 0), "60", "-100");
  const Forward small = Project("NEDNAD27", kMeridian114, Params(0, 0.000001, 1, 0, 0), "60", "-100");
  EXPECT_EQ(tiny.northing, plain.northing);
  EXPECT_EQ(tiny.easting, plain.easting);
  EXPECT_NE(small.northing, plain.northing);
  // Read directly, the constants show why: below the threshold the flag stays 0 and sin and cos
  // are exactly 0 and 1, so output is identical to no rotation, while 0.000001 degrees sets the
  // flag.
  TransverseMercatorConstants c;
  std::string zone;
  int status = -1;
  TransverseMercatorSetup("NEDNAD27", kMeridian114, Params(0, 0.0000004, 1, 0, 0), zone, c, status);
  EXPECT_EQ(c.oblique, 0);
  EXPECT_EQ(c.sinOblique, 0.0);
  EXPECT_EQ(c.cosOblique, 1.0);
  TransverseMercatorSetup("NEDNAD27", kMeridian114, Params(0, 0.000001, 1, 0, 0), zone, c, status);
  EXPECT_EQ(c.oblique, 1);
}

TEST(TransverseMercator, SetupNormalisesTheZoneText) {
  const struct {
    const char* options;
    std::string zone;
    std::string expected;
  } cases[] = {
      // A zone number sets the central meridian and its text.
      {"NEDNAD27", "11U     0.000000", "11U  -117.000000"},
      {"NEDNAD27", "9U      5.000000", "09U  -129.000000"},
      {"NEDNAD27", "11      7.000000", "11   -117.000000"},
      {"NWDNAD27", "11      7.000000", "11    117.000000"},
      {"SWDNAD27", "60      7.000000", "60   -177.000000"},
      {"nedNAD83", "11u     0.000000", "11U  -117.000000"},
      {"NESNAD27", "11      0.000000", "11   -1170000.00"},
      {"NESNAD27", "1       0.000000", "01   -1770000.00"},
      // A central meridian of a zone names the zone.
      {"NEDNAD27", "00   -117.000000", "11   -117.000000"},
      {"NEDNAD27", "00   -123.000000", "10   -123.000000"},
      {"NEDNAD27", "00      3.000000", "31      3.000000"},
      {"NEDNAD27", "00     -3.000000", "30     -3.000000"},
      {"NEDNAD27", "00    177.000000", "60    177.000000"},
      {"NEDNAD27", "00   -177.000000", "01   -177.000000"},
      {"NEDNAD27", "00   -117.0000004", "11   -117.000000"},
      {"NWDNAD27", "00    117.000000", "11    117.000000"},
      {"NESNAD27", "00   -1170000.00", "11   -1170000.00"},
      // Not the meridian of a zone.
      {"NEDNAD27", "00   -120.000000", "00   -120.000000"},
      {"NEDNAD27", "00   -116.500000", "00   -116.500000"},
      {"NEDNAD27", "00   -117.000001", "00   -117.000001"},
      {"NEDNAD27", "00      0.000000", "00      0.000000"},
  };
  // A zone number replaces the meridian text with its centre, -180 + 6 × 11 - 3 = -117 for zone
  // 11, sign flipped under W and packed under notation S. With zone 00, a meridian within a
  // fraction of a microdegree of a zone centre names that zone (-117.0000004 does, -117.000001
  // does not); any other meridian is kept.
  for (const auto& c : cases) {
    std::string zone;
    TransverseMercatorConstants constants;
    int status = -1;
    TransverseMercatorSetup(c.options, c.zone, Params(0, 0, 0.9996, 0, 500000), zone, constants,
                            status);
    EXPECT_EQ(status, 0) << c.zone;
    EXPECT_EQ(zone, c.expected) << c.options << " [" << c.zone << "]";
  }
}

TEST(TransverseMercator, ZoneNumberDecidesTheCentralMeridian) {
  // Zone 11 with any meridian text projects about -117.
  const std::string params = Params(0, 0, 0.9996, 0, 500000);
  // Zone 11 overrides the meridian text 5.0, so a point on -117 lands on the false easting, and
  // the forward call adds band U, which setup alone does not.
  const Forward byNumber = Project("NEDNAD27", "11      5.000000", params, "50", "-117");
  EXPECT_EQ(byNumber.easting, "  500000.000");
  EXPECT_EQ(byNumber.zone, "11U  -117.000000");
  const Forward byMeridian = Project("NEDNAD27", "00   -117.000000", params, "50", "-115");
  EXPECT_EQ(byMeridian.zone, "11U  -117.000000");
  const Forward noZone = Project("NEDNAD27", "00   -116.500000", params, "50", "-115");
  EXPECT_EQ(noZone.zone, "00   -116.500000");
  EXPECT_EQ(noZone.status, 0);
}

TEST(TransverseMercator, BandLetterBoundariesBelongToTheNorthernBand) {
  const struct {
    double latitude;
    char letter;
  } cases[] = {{8.0, 'P'},   {0.0, 'N'},   {-80.0, 'C'},  {84.5, 'X'},   {-0.000001, 'M'},
               {-8.0, 'M'},  {-8.000001, 'L'}, {-40.0, 'H'}, {-80.5, 'C'}, {72.0, 'X'},
               {71.999999, 'W'}, {15.999999, 'P'}, {16.0, 'Q'}, {-72.0, 'D'}, {56.0, 'V'}, {48.0, 'U'}};
  for (const auto& c : cases) {
    EXPECT_EQ(TransverseMercatorBandLetter(c.latitude), c.letter) << c.latitude;
    // The same letter through the forward and the inverse routine.
    const std::string params = Params(0, 0, 0.9996, 0, 500000);
    const Forward f = Project("NEDNAD27", "11      0.000000", params, WriteDegrees(c.latitude),
                              "-117");
    if (std::fabs(c.latitude) < 90.0) {
      EXPECT_EQ(f.zone[2], c.letter) << c.latitude;
    }
  }
  const std::string params = Params(0, 0, 0.9996, 0, 500000);
  // The inverse fills in the band from the latitude it computes, here band P.
  const Inverse r = Unproject("NEDNAD27", "11      0.000000", params, "885000", "500000");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.zone, "11P  -117.000000");
}

TEST(TransverseMercator, HemisphereAndNotationLetters) {
  const std::string params = Params(0, 0, 0.9996, 0, 500000);
  // S and W negate latitude and longitude, and notation S reads packed degrees and minutes
  // (493000.00 is 49 degrees 30 minutes), so all three calls name one point; -49.5 falls in band
  // F, (-49.5 + 80) / 8 = 3.8.
  const Forward ned = Project("NEDNAD27", "00   -117.000000", params, "-49.5", "-114.5");
  const Forward swd = Project("SWDNAD27", "00    117.000000", params, "49.5", "114.5");
  const Forward sws = Project("SWSNAD27", "00    1170000.00", params, "493000.00", "1143000.00");
  EXPECT_EQ(ned.status, 0);
  EXPECT_EQ(swd.northing, ned.northing);
  EXPECT_EQ(swd.easting, ned.easting);
  EXPECT_EQ(sws.northing, ned.northing);
  EXPECT_EQ(sws.easting, ned.easting);
  EXPECT_EQ(ned.zone, "11F  -117.000000");
  const Inverse back = Unproject("SWSNAD27", "00    1170000.00", params, ned.northing, ned.easting);
  EXPECT_EQ(back.latitude, "   493000.00");
  EXPECT_EQ(back.longitude, "  1143000.00");
  EXPECT_EQ(back.zone, "11F   1170000.00");
  // The base latitude follows the hemisphere letter too.
  const Forward southBase = Project("SEDNAD27", "00   -117.000000", Params(10, 0, 1, 0, 0), "10", "-117");
  EXPECT_EQ(southBase.northing, "       0.000");
}

TEST(TransverseMercator, PoleAndBeyondHaveNoResult) {
  const std::string params = Params(0, 0, 0.9996, 0, 500000);
  // A latitude of 90 or beyond has no projection; the outputs are still written, as zero texts in
  // their usual widths.
  for (const char* lat : {"90", "-90", "270"}) {
    const Forward f = Project("NEDNAD27", kMeridian114, params, lat, "-110");
    EXPECT_EQ(f.status, kNoProjection) << lat;
    EXPECT_EQ(f.northing, "       0.000");
    EXPECT_EQ(f.easting, "       0.000");
  }
  for (const char* north : {"20000000", "10001966", "-10002000", "1e300"}) {
    const Inverse r = Unproject("NEDNAD27", kMeridian114, params, north, "500000");
    EXPECT_EQ(r.status, kNoProjection) << north;
    EXPECT_EQ(r.latitude, "    0.000000");
    EXPECT_EQ(r.longitude, "    0.000000");
    EXPECT_EQ(r.zone, "00   -114.000000");
  }
  // Far off the meridian the longitude leaves -180..180.
  const Inverse far = Unproject("NEDNAD27", kMeridian114, params, "5000000", "90000000");
  EXPECT_EQ(far.status, kNoProjection);
  EXPECT_EQ(far.longitude, "    0.000000");
}

TEST(TransverseMercator, ConstantsWithNoNumberHaveNoResult) {
  // A scale factor of 0: the inverse divides by zero.
  const Inverse r = Unproject("NEDNAD27", kMeridian114, Params(0, 0, 0, 0, 0), "1000", "1000");
  EXPECT_EQ(r.status, kNoProjection);
  EXPECT_EQ(r.latitude, "    0.000000");
  // A scale factor whose base arc overflows.
  const std::string huge = WriteDegrees(45) + WriteDegrees(0) + "      1e306 " + WriteDistance(0) +
                           WriteDistance(0);
  const Forward f = Project("NEDNAD27", kMeridian114, huge, "50", "-114");
  EXPECT_EQ(f.status, kNoProjection);
  EXPECT_EQ(f.northing, "       0.000");
  TransverseMercatorConstants c;
  std::string zone;
  int status = -1;
  // Setup alone reports the overflowing constants as kProjectionSetupFailure, while through
  // Project the same case surfaces as kNoProjection.
  TransverseMercatorSetup("NEDNAD27", kMeridian114, huge, zone, c, status);
  EXPECT_EQ(status, kProjectionSetupFailure);
  // Results that overflow.
  const Forward big = Project("NEDNAD27", kMeridian114, Params(0, 0, 1, 0, 0), "50", "1e308");
  EXPECT_EQ(big.status, kNoProjection);
  EXPECT_EQ(big.easting, "       0.000");
}

TEST(TransverseMercator, ShortInputsAndSetupFailures) {
  const std::string params = Params(0, 0, 0.9996, 0, 500000);
  const struct {
    const char* options;
    std::string zone, params, first, second;
    int status;
    bool zoneWritten;
  } cases[] = {
      {"NEDNAD2", kMeridian114, params, "50", "-114", kNoProjection, false},
      {"NEDNAD27", kMeridian114.substr(0, 15), params, "50", "-114", kNoProjection, false},
      {"NEDNAD27", kMeridian114, params.substr(0, 59), "50", "-114", kNoProjection, false},
      {"NEDNAD27", kMeridian114, params, "", "-114", kNoProjection, false},
      {"NEDNAD27", kMeridian114, params, "50", "", kNoProjection, false},
      {"XEDNAD27", kMeridian114, params, "50", "-114", kProjectionSetupFailure, true},
      {"NXDNAD27", kMeridian114, params, "50", "-114", kProjectionSetupFailure, true},
      {"NEXNAD27", kMeridian114, params, "50", "-114", kProjectionSetupFailure, true},
      {"NEDWGS84", kMeridian114, params, "50", "-114", kProjectionSetupFailure, true},
      {"NEDNAD27X", kMeridian114, params, "50", "-114", 0, true},
      {"nednad83", kMeridian114, params, "50", "-114", 0, true},
  };
  // The first five rows are too short or empty and fail before the zone output is touched; bad
  // option letters and the datum WGS84 fail in setup after it is written, while extra option text
  // and lower case are accepted.
  for (const auto& c : cases) {
    const Forward f = Project(c.options, c.zone, c.params, c.first, c.second);
    EXPECT_EQ(f.status, c.status) << c.options;
    EXPECT_EQ(f.zone != "untouched", c.zoneWritten) << c.options;
    const Inverse r = Unproject(c.options, c.zone, c.params, c.first, c.second);
    EXPECT_EQ(r.status, c.status) << c.options;
    if (c.status != 0) {
      EXPECT_EQ(f.northing, "       0.000");
      EXPECT_EQ(f.easting, "       0.000");
      EXPECT_EQ(r.latitude, "    0.000000");
      EXPECT_EQ(r.longitude, "    0.000000");
    }
  }
  // A failed setup leaves the zone text upper-cased and the constants as they were.
  TransverseMercatorConstants c;
  c.scaleFactor = 7.0;
  std::string zone;
  int status = -1;
  TransverseMercatorSetup("NEDWGS84", "11u     0.000000", params, zone, c, status);
  EXPECT_EQ(status, kProjectionSetupFailure);
  EXPECT_EQ(zone, "11U     0.000000");
  EXPECT_EQ(c.scaleFactor, 7.0);
}

TEST(TransverseMercator, NumbersThatAreNotNumbersRaiseTheParseError) {
  const std::string params = Params(0, 0, 0.9996, 0, 500000);
  const struct {
    std::string zone, params, first, second, message;
  } cases[] = {
      {kMeridian114, params, "5O", "-114", "'5O' is not a valid floating point value"},
      {kMeridian114, params, "50", "-114,5", "'-114,5' is not a valid floating point value"},
      {"00  -1x4.000000 ", params, "50", "-114", "'-1x4.000000 ' is not a valid floating point value"},
      {kMeridian114, "            " + params.substr(12), "50", "-114",
       "'            ' is not a valid floating point value"},
      {kMeridian114, params.substr(0, 24) + "   0.99 96  " + params.substr(36), "50", "-114",
       "'   0.99 96  ' is not a valid floating point value"},
      {"1#      0.000000", params, "50", "-114", "'1#' is not a valid integer value"},
  };
  // Malformed numbers throw ParseError rather than set a status, and the message quotes the whole
  // field read, blanks included: the zone number spans the first two characters and the meridian
  // starts at the fifth.
  for (const auto& c : cases) {
    try {
      Project("NEDNAD27", c.zone, c.params, c.first, c.second);
      ADD_FAILURE() << "no parse error for " << c.message;
    } catch (const ParseError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(TransverseMercator, AgreesWithProjAtTheZoneEdge) {
  // Scale factor 1, base latitude 45, 4 degrees off the meridian.
  testing::ProjOracle proj("+proj=tmerc +lat_0=45 +lon_0=-114 +k_0=1 +x_0=0 +y_0=0" +
                           testing::ProjEllipsoid(false));
  // PROJ gets the same base latitude, meridian, unit scale and zero false origin, and
  // ProjEllipsoid(false) is the form paired with NAD27; 0.0006 allows for millimetre rounding.
  double north = 0, east = 0;
  proj.Forward(52.0, -110.0, north, east);
  const Forward f = Project("NEDNAD27", kMeridian114, Params(45, 0, 1, 0, 0), "52", "-110");
  EXPECT_NEAR(ReadReal(f.northing), north, 0.0006);
  EXPECT_NEAR(ReadReal(f.easting), east, 0.0006);
}

}  // namespace
}  // namespace ostrel
