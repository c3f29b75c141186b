/*
 * Exercises the UTM layer: UtmZoneFromGeographic picks a zone and band from a latitude and
 * longitude, GeographicToUtm projects into a zone given by the caller or taken from the longitude,
 * and UtmToGeographic inverts, taking north or south from the band letter. ToUtm and FromUtm
 * collect each call's outputs in a struct, so forward results can be fed straight back to the
 * inverse to check round trips at the written precision. PROJ oracles on the matching ellipsoid
 * give independent coordinates, and the failure tables pin each status, the zone text left behind
 * and whether coordinates were computed.
 */
#include "geodesy/utm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "geodesy/conventions.h"
#include "proj_oracle.h"

namespace ostrel {
namespace {

using testing::ProjEllipsoid;
using testing::ProjOracle;

// Longitudes past ±180 clamp to zones 1 and 60, and here an edge south of the equator or west of
// Greenwich goes to the lower band or western zone (-8 gives L, -40 gives G, -6 gives zone 29),
// whereas TransverseMercatorBandLetter puts -8 in M. An empty latitude leaves the band blank with
// success, options under three characters fail, a bad notation letter outranks a bad sense letter,
// and under swd the point 8, 3 becomes -8, -3, zone 30 band L.
TEST(UtmZoneFromGeographic, ZoneAndBand) {
  const struct {
    const char* options;
    const char* latitude;
    const char* longitude;
    int status;
    const char* zone;
  } cases[] = {
      {"NEDNAD27", "50", "-117.5", 0, "11U "},
      {"NED", "50", "0", 0, "31U "},
      {"NED", "50", "-0.5", 0, "30U "},
      {"NED", "50", "5.999999", 0, "31U "},
      {"NED", "50", "-5.999999", 0, "30U "},
      {"NED", "50", "-6", 0, "29U "},
      {"NED", "50", "-6.000001", 0, "29U "},
      {"NED", "50", "180", 0, "60U "},
      {"NED", "50", "-180", 0, "01U "},
      {"NED", "50", "1000", 0, "60U "},
      {"NED", "50", "-1e300", 0, "01U "},
      {"NED", "84", "3", 0, "31X "},
      {"NED", "72", "3", 0, "31X "},
      {"NED", "71.9", "3", 0, "31W "},
      {"NED", "0", "3", 0, "31N "},
      {"NED", "-0.1", "3", 0, "31M "},
      {"NED", "-8.0", "3", 0, "31L "},
      {"NED", "-7.99", "3", 0, "31M "},
      {"NED", "-40.0", "3", 0, "31G "},
      {"NED", "-80", "3", 0, "31C "},
      {"NED", "8", "3", 0, "31P "},
      {"NED", "84.0001", "3", kOutsideBands, "00  "},
      {"NED", "-80.0001", "3", kOutsideBands, "00  "},
      {"NED", "1e300", "3", kOutsideBands, "00  "},
      {"NED", "", "3", 0, "31  "},
      {"NED", "50", "", kUtmFailure, "00  "},
      {"NE", "50", "3", kUtmFailure, "00  "},
      {"", "50", "3", kUtmFailure, "00  "},
      {"XED", "50", "3", kUtmBadSense, "00  "},
      {"NXD", "50", "3", kUtmBadSense, "00  "},
      {"NEX", "50", "3", kUtmBadNotation, "00  "},
      {"XEX", "50", "3", kUtmBadNotation, "00  "},
      {"XED", "85", "3", kOutsideBands, "00  "},
      {"NWD", "50", "117.5", 0, "11U "},
      {"SED", "50", "3", 0, "31F "},
      {"swd", "8", "3", 0, "30L "},
      {"NES", "500000", "-1173000", 0, "11U "},
  };
  // Both outputs are compared on every row, so failing calls must still write "00" and blanks to
  // the zone.
  for (const auto& c : cases) {
    int status = -1;
    std::string zone;
    UtmZoneFromGeographic(c.options, c.latitude, c.longitude, status, zone);
    EXPECT_EQ(status, c.status) << c.options << " " << c.latitude << " " << c.longitude;
    EXPECT_EQ(zone, c.zone) << c.options << " " << c.latitude << " " << c.longitude;
  }
}

// Status starts at -1 so that a call leaving it unset cannot pass as success.
struct Projected {
  std::string zone, northing, easting;
  int status = -1;
};
Projected ToUtm(const std::string& options, const std::string& wanted, const std::string& lat,
                const std::string& lon) {
  Projected p;
  GeographicToUtm(options, wanted, lat, lon, p.zone, p.northing, p.easting, p.status);
  return p;
}

struct Geographic {
  std::string zone, latitude, longitude;
  int status = -1;
};
Geographic FromUtm(const std::string& options, const std::string& zone, const std::string& north,
                   const std::string& east) {
  Geographic g;
  UtmToGeographic(options, zone, north, east, g.zone, g.latitude, g.longitude, g.status);
  return g;
}

TEST(GeographicToUtm, ZoneChosenByTheCallerOrTheLongitude) {
  const struct {
    const char* options;
    const char* wanted;
    const char* latitude;
    const char* longitude;
    const char* zone;
    int projZone;
    bool south;        // false northing of the south
    bool nad83;
  } cases[] = {
      {"NEDNAD27", "", "50", "-117.5", "11U ", 11, false, false},
      {"NEDNAD27", "12", "50", "-117.5", "12U ", 12, false, false},
      {"NEDNAD83", "11", "50", "-117.5", "11U ", 11, false, true},
      {"NEDNAD83", "11u", "50", "-117.5", "11U ", 11, false, true},
      {"nednad83", "", "50", "-117.5", "11U ", 11, false, true},
      {"NEDNAD27", "11M", "50", "-117.5", "11M ", 11, true, false},
      {"NEDNAD27", "9", "49.1", "-129.2", "09U ", 9, false, false},
      {"NEDNAD27", "0", "49.1", "-129.2", "09U ", 9, false, false},
      {"NEDNAD27", "T", "49.1", "-129.2", "09T ", 9, false, false},
      {"NEDNAD27", "", "-33.9", "18.4", "34H ", 34, true, false},
      {"NEDNAD27", "34N", "-33.9", "18.4", "34N ", 34, false, false},
      {"SEDNAD83", "", "33.9", "18.4", "34H ", 34, true, true},
      {"NWSNAD27", "", "500000", "1173000", "11U ", 11, false, false},
      {"NEDNAD27", "10UX", "50", "-117.5", "10UX", 10, false, false},
  };
  // The wanted text may hold a zone number, a band, both or neither: a missing or 0 number comes
  // from the longitude and a missing band from the latitude, a band below N selects PROJ's
  // southern false northing even at latitude 50 (11M), and text after the band, as X in 10UX, is
  // kept.
  for (const auto& c : cases) {
    const Projected p = ToUtm(c.options, c.wanted, c.latitude, c.longitude);
    EXPECT_EQ(p.status, 0) << c.wanted;
    EXPECT_EQ(p.zone, c.zone) << c.wanted;
    const ProjOracle proj("+proj=utm +zone=" + std::to_string(c.projZone) +
                          (c.south ? " +south" : "") + ProjEllipsoid(c.nad83));
    // The oracle needs signed decimal degrees: the S-notation row's texts are packed degrees,
    // decoded by hand to 50 and 117.5 before the S and W letters flip the signs as the routine
    // does.
    double lat = ReadReal(c.latitude), lon = ReadReal(c.longitude);
    if (c.options[2] == 'S') {
      lat = 50.0;
      lon = 117.5;
    }
    if (c.options[0] == 'S') lat = -lat;
    if (c.options[1] == 'W') lon = -lon;
    double north = 0, east = 0;
    proj.Forward(lat, lon, north, east);
    // 0.0006 allows for the millimetre rounding of the written northing and easting.
    EXPECT_NEAR(ReadReal(p.northing), north, 0.0006) << c.wanted;
    EXPECT_NEAR(ReadReal(p.easting), east, 0.0006) << c.wanted;
  }
}

TEST(GeographicToUtm, ZoneNumbersOutsideTheRangeAreUsedAsGiven) {
  // Zone 61 is centred on 183 degrees east.
  const Projected p61 = ToUtm("NEDNAD27", "61", "50", "183");
  const Projected p1 = ToUtm("NEDNAD27", "1", "50", "-177");
  // Zone 61's meridian, 183, is the same line as zone 1's at -177, so the point lands on the false
  // easting with zone 1's northing; the forward routine does not reject the number.
  EXPECT_EQ(p61.status, 0);
  EXPECT_EQ(p61.zone, "61U ");
  EXPECT_EQ(p61.easting, "  500000.000");
  EXPECT_EQ(p61.northing, p1.northing);
}

TEST(GeographicToUtm, Failures) {
  const struct {
    const char* options;
    const char* wanted;
    const char* latitude;
    const char* longitude;
    int status;
    const char* zone;
    const char* distance;  // northing and easting left
  } cases[] = {
      {"NEDNAD27X", "", "50", "-117.5", kUtmFailure, "00  ", "    0.000000"},
      {"NEDNAD2", "11", "50", "-117.5", kUtmFailure, "00  ", "    0.000000"},
      {"NEDNAD27", "11", "", "-117.5", kUtmFailure, "00  ", "    0.000000"},
      {"NEDNAD27", "11", "50", "", kUtmFailure, "00  ", "    0.000000"},
      {"XEDNAD27", "", "50", "-117.5", kUtmBadSense, "00  ", "    0.000000"},
      {"XEDNAD27", "11", "50", "-117.5", kUtmBadSense, "11  ", "    0.000000"},
      {"NXDNAD27", "", "50", "-117.5", kUtmBadSense, "00  ", "    0.000000"},
      {"NEXNAD27", "", "50", "-117.5", kUtmBadNotation, "00  ", "    0.000000"},
      {"NEDNAD27", "", "85", "-117.5", kOutsideBands, "00  ", "    0.000000"},
      {"NEDNAD27", "11", "-81", "-117.5", kOutsideBands, "11  ", "    0.000000"},
      // The datum is checked by the projection, after the zone is known.
      {"NEDWGS84", "", "50", "-117.5", kUtmBadDatum, "11U ", "       0.000"},
      // The pole lies outside the bands.
      {"NEDNAD27", "11X", "90", "-117.5", kOutsideBands, "11X ", "    0.000000"},
  };
  // Failures found before the zone is fixed leave "00  " or the caller's number and the
  // six-decimal zero, while the datum is rejected after the band is known, leaving "11U " and the
  // three-decimal grid zero.
  for (const auto& c : cases) {
    const Projected p = ToUtm(c.options, c.wanted, c.latitude, c.longitude);
    EXPECT_EQ(p.status, c.status) << c.options << " " << c.wanted << " " << c.latitude;
    EXPECT_EQ(p.zone, c.zone) << c.options << " " << c.wanted << " " << c.latitude;
    EXPECT_EQ(p.northing, c.distance) << c.options << " " << c.wanted;
    EXPECT_EQ(p.easting, c.distance) << c.options << " " << c.wanted;
  }
}

TEST(UtmToGeographic, RoundTripsAndFillsTheBand) {
  const struct {
    const char* options;
    const char* latitude;
    const char* longitude;
  } cases[] = {
      {"NEDNAD27", "   50.000000", " -117.500000"}, {"NEDNAD83", "   83.500000", "  -70.250000"},
      {"NEDNAD27", "  -54.123456", "  -67.987654"}, {"NEDNAD83", "    0.000001", "   -0.000001"},
      {"SWDNAD83", "   33.900000", "  -18.400000"}, {"NESNAD27", "   493015.50", " -1123045.25"},
      {"nednad83", "   50.000000", " -117.500000"},
  };
  // Each forward result is inverted with its full zone text, and the six-decimal texts must come
  // back character for character, S notation and lower-case options included.
  for (const auto& c : cases) {
    const Projected p = ToUtm(c.options, "", c.latitude, c.longitude);
    ASSERT_EQ(p.status, 0) << c.latitude;
    const Geographic withBand = FromUtm(c.options, p.zone, p.northing, p.easting);
    EXPECT_EQ(withBand.status, 0) << c.latitude;
    EXPECT_EQ(withBand.zone, p.zone);
    EXPECT_EQ(withBand.latitude, c.latitude);
    EXPECT_EQ(withBand.longitude, c.longitude);
    // The zone number alone counts as north; the band comes from the latitude
    // found.
    if (p.zone[2] >= 'N') {
      const Geographic g = FromUtm(c.options, p.zone.substr(0, 2), p.northing, p.easting);
      EXPECT_EQ(g.status, 0) << c.latitude;
      EXPECT_EQ(g.zone, p.zone) << c.latitude;
      EXPECT_EQ(g.latitude, c.latitude);
      EXPECT_EQ(g.longitude, c.longitude);
    }
  }
}

TEST(UtmToGeographic, BandLetterDecidesTheFalseNorthing) {
  // Band C lies south of the equator, so the inverse must agree with PROJ's southern zone 19 to
  // the six written decimals.
  const ProjOracle south("+proj=utm +zone=19 +south" + ProjEllipsoid(false));
  double lat = 0, lon = 0;
  south.Inverse(4000000.0, 400000.0, lat, lon);
  const Geographic g = FromUtm("NEDNAD27", "19C", "4000000", "400000");
  EXPECT_EQ(g.status, 0);
  EXPECT_EQ(g.zone, "19C ");
  EXPECT_EQ(g.latitude, WriteDegrees(lat));
  EXPECT_EQ(g.longitude, WriteDegrees(lon));
  // A blank band counts as north; I (between C and M) as south.
  const Geographic north = FromUtm("NEDNAD27", "19", "4000000", "400000");
  EXPECT_EQ(north.zone, "19S ");
  const Geographic letterI = FromUtm("NEDNAD27", "19I", "4000000", "400000");
  EXPECT_EQ(letterI.latitude, g.latitude);
}

TEST(UtmToGeographic, BandOfTheLatitudeAsWritten) {
  // Latitudes within half a millionth of a degree of a band edge: the band
  // is the one of the six-decimal text, on the other side of the edge from
  // the unrounded latitude (checked with PROJ).
  const struct {
    const char* northing;
    const char* zone;
    const char* latitude;
    int status;
    double edge;
    bool beyond;  // the unrounded latitude lies above the edge
  } cases[] = {
      {"5316300.191", "11U ", "   48.000000", 0, 48.0, false},
      {"5316300.147", "11T ", "   47.999999", 0, 48.0, false},
      {"-0.033", "11N ", "   -0.000000", 0, 0.0, false},
      {"-0.077", "11M ", "   -0.000001", 0, 0.0, false},
      {"9328093.880", "11X ", "   84.000000", 0, 84.0, true},
      {"9328093.909", "11  ", "   84.000001", kOutsideBands, 84.0, true},
  };
  // ProjEllipsoid(true) pairs PROJ with the NAD83 options used here; the oracle only confirms on
  // which side of the edge the unrounded latitude lies, so each row really straddles it.
  const ProjOracle proj("+proj=utm +zone=11" + ProjEllipsoid(true));
  for (const auto& c : cases) {
    const Geographic g = FromUtm("NEDNAD83", "11", c.northing, "500000");
    EXPECT_EQ(g.status, c.status) << c.northing;
    // The text 84.000001 is past the last band, so the band is left blank with kOutsideBands
    // though the latitude is still returned.
    EXPECT_EQ(g.zone, c.zone) << c.northing;
    EXPECT_EQ(g.latitude, c.latitude) << c.northing;
    EXPECT_EQ(g.longitude, " -117.000000") << c.northing;
    double lat = 0, lon = 0;
    proj.Inverse(ReadReal(c.northing), 500000.0, lat, lon);
    EXPECT_EQ(lat > c.edge, c.beyond) << c.northing;
  }
}

TEST(Utm, SeriesHoldWithinTheirHalfWidth) {
  // Every band's latitudes, out to the half width from the meridian, in
  // either hemisphere's numbering: the texts written and read back by the
  // inverse land within 5 mm of the point (the millimetres written and the
  // six decimals read).
  for (const char* options : {"NEDNAD27", "NEDNAD83"}) {
    // The band of the point, south for every point, north for every point.
    for (const char* zone : {"11", "11M", "11X"}) {
      double worst = 0;
      // Latitudes from -80 to 84 in quarter degrees make 657 rows, each with 81 longitudes spread
      // evenly over the half width either side of -117, about 53 thousand round trips per option
      // and zone text.
      for (int i = 0; i <= 164 * 4; ++i) {
        const double lat = -80.0 + i * 0.25;
        for (int j = -40; j <= 40; ++j) {
          const double lon = -117.0 + kUtmSeriesHalfWidth * j / 40.0;
          const Projected p = ToUtm(options, zone, WriteDegrees(lat), WriteDegrees(lon));
          ASSERT_EQ(p.status, 0) << lat << " " << lon;
          const Geographic g = FromUtm(options, p.zone, p.northing, p.easting);
          ASSERT_EQ(g.status, 0) << lat << " " << lon;
          const double dLat = ReadReal(g.latitude) - lat;
          const double dLon = (ReadReal(g.longitude) - lon) * std::cos(lat * kDegToRad);
          // Degree differences become metres at 111320 per degree, the longitude difference first
          // shrunk by cos latitude; only the largest distance is kept.
          worst = std::max(worst, 111320.0 * std::hypot(dLat, dLon));
        }
      }
      EXPECT_LT(worst, 0.005) << options << " " << zone;
    }
  }
}

TEST(Utm, ThirdDigitOfANormalisedZoneJoinsTheNumber) {
  // "0005" has no number in positions 1-3; the longitude's zone 11 is put in
  // front of the 5 that follows, and the projection is the one of zone 115.
  const Projected joined = ToUtm("NEDNAD27", "0005", "50", "-117.5");
  const Projected given = ToUtm("NEDNAD27", "115", "50", "-117.5");
  EXPECT_EQ(joined.status, 0);
  EXPECT_EQ(joined.zone, "115 ");
  // The caller's 115 comes back as "115  " and the joined form as "115 ", but both project with
  // zone 115 and give identical grid values.
  EXPECT_EQ(given.zone, "115  ");
  EXPECT_EQ(joined.northing, "-21951353228.873");
  EXPECT_EQ(joined.easting, "291175696688.741");
  EXPECT_EQ(given.northing, joined.northing);
  EXPECT_EQ(given.easting, joined.easting);
  // "0123" passes the zone check as 12 and is projected as zone 123, which
  // has no result at this point.
  const Geographic g = FromUtm("NEDNAD27", "0123", "5538531.557", "464165.367");
  EXPECT_EQ(g.status, kUtmFailure);
  EXPECT_EQ(g.zone, "123 ");
  EXPECT_EQ(g.latitude, "    0.000000");
  // Zone 12 written plainly puts the same grid point at latitude 50, so the failure above comes
  // from reading the zone as 123.
  EXPECT_EQ(FromUtm("NEDNAD27", "12", "5538531.557", "464165.367").latitude, "   50.000000");
}

TEST(UtmToGeographic, Failures) {
  const struct {
    const char* options;
    const char* zone;
    const char* northing;
    const char* easting;
    int status;
    const char* zoneOut;
    bool computed;  // latitude and longitude hold a computed result
  } cases[] = {
      {"NEDNAD27", "61", "5538531.557", "464165.367", kUtmBadZone, "61  ", false},
      {"NEDNAD27", "0", "5538531.557", "464165.367", kUtmBadZone, "00  ", false},
      {"NEDNAD27", "u", "5538531.557", "464165.367", kUtmBadZone, "00U ", false},
      {"NEDNAD27", "", "5538531.557", "464165.367", kUtmFailure, "", false},
      {"NEDNAD27", "11u", "", "464165.367", kUtmFailure, "11u", false},
      {"NEDNAD27", "11u", "5538531.557", "", kUtmFailure, "11u", false},
      {"NEDNAD27X", "11u", "5538531.557", "464165.367", kUtmFailure, "11u", false},
      {"NEDWGS84", "11u", "5538531.557", "464165.367", kUtmBadDatum, "11U ", false},
      {"XEDNAD27", "11", "5538531.557", "464165.367", kUtmBadSense, "11  ", false},
      {"NXDNAD27", "11", "5538531.557", "464165.367", kUtmBadSense, "11  ", false},
      {"XEDNAD27", "9", "5538531.557", "464165.367", kUtmBadSense, "09  ", false},
      {"NEDNAD27", "T", "5538531.557", "464165.367", kUtmBadZone, "00T ", false},
      {"NEXNAD27", "11", "5538531.557", "464165.367", kUtmBadNotation, "11  ", false},
      {"XEDWGS84", "11", "5538531.557", "464165.367", kUtmBadDatum, "11  ", false},
      {"NEDNAD27", "61X", "5538531.557", "464165.367", kUtmBadZone, "61X ", false},
      // A latitude beyond 84 with no band given.
      {"NEDNAD27", "11", "9500000", "500000", kOutsideBands, "11  ", true},
      // With a band given the latitude is not checked.
      {"NEDNAD27", "11X", "9500000", "500000", 0, "11X ", true},
      // Beyond the pole.
      {"NEDNAD27", "11X", "20000000", "500000", kUtmFailure, "11X ", false},
  };
  // Zone numbers 0 and 61 and a band with no number give kUtmBadZone after the zone is padded and
  // upper-cased; empty inputs and nine-character options give kUtmFailure with the zone text
  // returned exactly as given, lower case included; a WGS84 datum outranks bad option letters.
  for (const auto& c : cases) {
    const Geographic g = FromUtm(c.options, c.zone, c.northing, c.easting);
    EXPECT_EQ(g.status, c.status) << c.options << " " << c.zone;
    EXPECT_EQ(g.zone, c.zoneOut) << c.options << " " << c.zone;
    // computed marks rows where a latitude was found, even when the band check then rejects it, so
    // the outputs differ from the six-decimal zero.
    EXPECT_EQ(g.latitude != "    0.000000", c.computed) << c.options << " " << c.zone;
    EXPECT_EQ(g.longitude != "    0.000000", c.computed) << c.options << " " << c.zone;
  }
}

TEST(Utm, ParseErrors) {
  // Runs the call and fails the test unless it throws ParseError with exactly the expected
  // message.
  const auto expectMessage = [](auto call, const std::string& message) {
    try {
      call();
      ADD_FAILURE() << "no parse error: " << message;
    } catch (const ParseError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  };
  // One set of outputs is shared by every call, since only the thrown message is checked.
  std::string a, b, c;
  int s = 0;
  expectMessage([&] { GeographicToUtm("NEDNAD27", "1#", "50", "-117", a, b, c, s); },
                "'1#' is not a valid integer value");
  expectMessage([&] { GeographicToUtm("NEDNAD27", "", "5o", "-117", a, b, c, s); },
                "'5o' is not a valid floating point value");
  expectMessage([&] { UtmToGeographic("NEDNAD27", "11", "55x", "464165", a, b, c, s); },
                "'55x' is not a valid floating point value");
  expectMessage([&] { UtmToGeographic("NEDNAD27", "+-1", "1", "1", a, b, c, s); },
                "'+-1' is not a valid integer value");
  expectMessage([&] { UtmZoneFromGeographic("NED", "50", "-11 7", s, a); },
                "'-11 7' is not a valid floating point value");
  // The status already set when the read fails.
  s = -1;
  EXPECT_THROW(UtmZoneFromGeographic("XED", "50", "x", s, a), ParseError);
  EXPECT_EQ(s, kUtmBadSense);
}

}  // namespace
}  // namespace ostrel
