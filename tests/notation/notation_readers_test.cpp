// The notations of every system: what is read, how it is written back, and
// the texts that are not locations with the reason given.
#include <gtest/gtest.h>

#include <string>

#include "notation/angle_notation.h"
#include "notation/frontier_notation.h"
#include "geodesy/conventions.h"
#include "notation/grid_notation.h"
#include "notation/nts_notation.h"
#include "notation/projection_parameters.h"
#include "notation/system.h"
#include "notation/township_notation.h"

namespace ostrel {
namespace {

TEST(TownshipNotation, SpellingsReadToTheCanonicalForm) {
  struct Case {
    const char* text;
    const char* canonical;
  };
  const Case cases[] = {
      {"06-12-034-05W5", "06-12-034-05W5"},
      {"6-12-34-5-W5", "06-12-034-05W5"},
      {"06-12-034-05-W5M", "06-12-034-05W5"},
      {"06-12-034-05 W5M", "06-12-034-05W5"},
      {" 6 12 34 5 w5 ", "06-12-034-05W5"},
      {"12-034-05W5", "12-034-05W5"},
      {"NE-11-033-29W1", "NE-11-033-29W1"},
      {"NE 11-33-29 W1M", "NE-11-033-29W1"},
      {"ne-11-33-29-w1", "NE-11-033-29W1"},
      {"100/06-12-034-05W5/00", "100/06-12-034-05W5/00"},
      {"102/16-36-120-26W4/02", "102/16-36-120-26W4/02"},
      {"1-1-1-1E1", "01-01-001-01E1"},
      {"SW-36-244-34W6", "SW-36-244-34W6"},
      // An A-type township.
      {"09-24-028A-29W1", "09-24-028A-29W1"},
      {"9-24-28a-29-W1M", "09-24-028A-29W1"},
      {"NE-24-28A-29W1", "NE-24-028A-29W1"},
      {"24 28A 29 W1", "24-028A-29W1"},
      // A whole A-type township, and the mark after a named township.
      {"028A-29W1", "028A-29W1"},
      {"28a-29-W1M", "028A-29W1"},
      {"Twp 28A Rge 29 W1M", "028A-29W1"},
      {"Sec 24 Twp 28A Rge 29 W1", "24-028A-29W1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TownshipLocation l;
    std::string error;
    ASSERT_TRUE(ReadTownship(c.text, l, error)) << error;
    EXPECT_EQ(WriteTownship(l), c.canonical);
    // Round trip: the canonical form reads back to itself.
    TownshipLocation again;
    ASSERT_TRUE(ReadTownship(WriteTownship(l), again, error));
    EXPECT_EQ(WriteTownship(again), c.canonical);
  }
}

// The quick reader of canonical labels reads what the full reader reads,
// and declines every other spelling and every value out of range.
TEST(TownshipNotation, CanonicalLabelsReadQuickly) {
  for (const char* label : {"06-12-034-05W5", "NE-11-033-29W1", "SW-36-244-34W6", "12-034-05W5",
                            "050-09W5", "028A-29W1", "09-24-028A-29W1", "01-01-001-01E1",
                            "16-36-120-26W4", "01-01-001-01W7"}) {
    SCOPED_TRACE(label);
    TownshipLocation quick, full;
    std::string error;
    ASSERT_TRUE(ReadCanonicalTownship(label, quick));
    ASSERT_TRUE(ReadTownship(label, full, error)) << error;
    EXPECT_EQ(WriteTownship(quick), label);
    EXPECT_EQ(quick.lsd, full.lsd);
    EXPECT_EQ(quick.quarter, full.quarter);
    EXPECT_EQ(quick.section, full.section);
    EXPECT_EQ(quick.township, full.township);
    EXPECT_EQ(quick.range, full.range);
    EXPECT_EQ(quick.meridianSide, full.meridianSide);
    EXPECT_EQ(quick.meridian, full.meridian);
    EXPECT_EQ(quick.aType, full.aType);
  }
  for (const char* text :
       {"", "6-12-034-05W5", "06-12-34-05W5", "06-12-034-5W5", "06-12-034-05W05", "06-12-034-05w5",
        "ne-11-033-29W1", "NE-06-12-034-05W5", "17-12-034-05W5", "00-12-034-05W5", "06-37-034-05W5",
        "06-00-034-05W5", "000-05W5", "245-05W5", "034-35W5", "034-00W5", "034-05W8", "034-05E2",
        "034-05W", "034-05W5M", "034A-05W5-", "034B-05W5", "W5", "034", "100/06-12-034-05W5/00",
        "06 12 034 05W5", "N1/2-12-034-05W5"}) {
    TownshipLocation l;
    EXPECT_FALSE(ReadCanonicalTownship(text, l)) << text;
  }
}

TEST(TownshipNotation, PartsOfAWellIdentifierAndAQuarter) {
  TownshipLocation l;
  std::string error;
  ASSERT_TRUE(ReadTownship("100/06-12-034-05W5/00", l, error));
  EXPECT_EQ(l.wellPrefix, "100");
  EXPECT_EQ(l.wellEvent, "00");
  EXPECT_EQ(l.lsd, 6);
  EXPECT_EQ(l.section, 12);
  EXPECT_EQ(l.township, 34);
  EXPECT_EQ(l.range, 5);
  EXPECT_EQ(MeridianLabelOf(l), "W5");
  ASSERT_TRUE(ReadTownship("NW-1-10-2E1", l, error));
  EXPECT_EQ(l.quarter, "NW");
  EXPECT_EQ(l.lsd, 0);
  EXPECT_EQ(MeridianLabelOf(l), "E1");
}

TEST(TownshipNotation, RejectsSayWhy) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "not a township location: '' (expected LSD-SEC-TWP-RGE-W<m>, SEC-TWP-RGE-W<m> or "
           "QQ-SEC-TWP-RGE-W<m>)"},
      {"17-12-034-05W5", "not a township location: '17-12-034-05W5' (LSD 17 is not 1 to 16)"},
      {"06-37-034-05W5", "not a township location: '06-37-034-05W5' (section 37 is not 1 to 36)"},
      {"06-12-000-05W5", "not a township location: '06-12-000-05W5' (township 0 is not 1 to 244)"},
      {"06-12-034-35W5", "not a township location: '06-12-034-35W5' (range 35 is not 1 to 34)"},
      {"06-12-034-05X5", "not a township location: '06-12-034-05X5' ('05X5' is not a meridian such as W5 or E1)"},
      {"06-12-034-05W13", "not a township location: '06-12-034-05W13' ('W13' is not a meridian such as W5 or E1)"},
      {"06-1A-034-05W5", "not a township location: '06-1A-034-05W5' ('1A' is not a number)"},
      // Only the township carries the A-type mark, after a number.
      {"06-12-034-05AW5", "not a township location: '06-12-034-05AW5' ('05AW5' is not a meridian such as W5 or E1)"},
      {"06-12-A-05W5", "not a township location: '06-12-A-05W5' ('A' is not a number)"},
      {"06-12-34AA-05W5", "not a township location: '06-12-34AA-05W5' ('34A' is not a number)"},
      {"028-29A W1", "not a township location: '028-29A W1' (expected LSD-SEC-TWP-RGE-W<m>, "
                     "SEC-TWP-RGE-W<m> or QQ-SEC-TWP-RGE-W<m>)"},
      {"12A-028-29W1", "not a township location: '12A-028-29W1' ('12A' is not a number)"},
      {"Twp 28 A Rge 29 W1", "not a township location: 'Twp 28 A Rge 29 W1' (expected "
                             "LSD-SEC-TWP-RGE-W<m>, SEC-TWP-RGE-W<m> or QQ-SEC-TWP-RGE-W<m>)"},
      {"100/06-12-034-05W5", "not a township location: '100/06-12-034-05W5' (a well identifier is XXX/location/NN)"},
      {"NE-06-12-034-05W5", "not a township location: 'NE-06-12-034-05W5' (a quarter is a part "
                            "of a section, not of an LSD)"},
  };
  for (const Case& c : cases) {
    TownshipLocation l;
    std::string error;
    EXPECT_FALSE(ReadTownship(c.text, l, error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

TEST(NtsNotation, SpellingsReadToTheCanonicalForm) {
  struct Case {
    const char* text;
    const char* canonical;
  };
  const Case cases[] = {
      {"A-012-B/092-P-03", "a-012-B/092-P-03"},
      {"a-12-B/92-P-3", "a-012-B/092-P-03"},
      {"d-096-H/093-P-09", "d-096-H/093-P-09"},
      {"D 96 H / 93 P 9", "d-096-H/093-P-09"},
      {"012-B/092-P-03", "012-B/092-P-03"},
      {"100-l/120-a-16", "100-L/120-A-16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    NtsLocation l;
    std::string error;
    ASSERT_TRUE(ReadNts(c.text, l, error)) << error;
    EXPECT_EQ(WriteNts(l), c.canonical);
    NtsLocation again;
    ASSERT_TRUE(ReadNts(WriteNts(l), again, error));
    EXPECT_EQ(WriteNts(again), c.canonical);
  }
}

TEST(NtsNotation, RejectsSayWhy) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"a-012-B", "not a BC/NTS location: 'a-012-B' (expected Q-UNIT-BLOCK/PQ-LQ-SIX, as in a-012-B/092-P-03)"},
      {"e-012-B/092-P-03", "not a BC/NTS location: 'e-012-B/092-P-03' (quarter unit 'E' is not a to d)"},
      {"a-101-B/092-P-03", "not a BC/NTS location: 'a-101-B/092-P-03' (unit '101' is not 1 to 100)"},
      {"a-012-M/092-P-03", "not a BC/NTS location: 'a-012-M/092-P-03' (block 'M' is not A to L)"},
      {"a-012-B/092-Q-03", "not a BC/NTS location: 'a-012-B/092-Q-03' (map sheet letter 'Q' is not A to P)"},
      {"a-012-B/092-P-17", "not a BC/NTS location: 'a-012-B/092-P-17' (map sheet sixteenth '17' is not 1 to 16)"},
      {"a-012-B/092-P", "not a BC/NTS location: 'a-012-B/092-P' (the part after / is a map sheet such as 092-P-03)"},
  };
  for (const Case& c : cases) {
    NtsLocation l;
    std::string error;
    EXPECT_FALSE(ReadNts(c.text, l, error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

TEST(FrontierNotation, SpellingsReadToTheCanonicalForm) {
  struct Case {
    const char* text;
    const char* canonical;
  };
  const Case cases[] = {
      {"A-05 60-10-120-15", "A-05 60-10-120-15"},
      {"a-5 60-10 120-15", "A-05 60-10-120-15"},
      {"A05/60-10/120-15", "A-05 60-10-120-15"},
      {"05 60-10-120-15", "05 60-10-120-15"},
      {"P-100 62-00-115-30", "P-100 62-00-115-30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FrontierLocation l;
    std::string error;
    ASSERT_TRUE(ReadFrontier(c.text, l, error)) << error;
    EXPECT_EQ(WriteFrontier(l), c.canonical);
    FrontierLocation again;
    ASSERT_TRUE(ReadFrontier(WriteFrontier(l), again, error));
    EXPECT_EQ(WriteFrontier(again), c.canonical);
  }
  FrontierLocation l;
  std::string error;
  EXPECT_FALSE(ReadFrontier("Q-05 60-10-120-15", l, error));
  EXPECT_EQ(error, "not a Frontier location: 'Q-05 60-10-120-15' (unit 'Q' is not A to P; "
                   "expected UNIT-SECTION LAT-MIN-LON-MIN, as in A-05 60-10-120-15)");
  EXPECT_FALSE(ReadFrontier("A-101 60-10-120-15", l, error));
  EXPECT_NE(error.find("section 101 is not 1 to 100"), std::string::npos) << error;
  EXPECT_FALSE(ReadFrontier("A-05 60-10-120", l, error));
  EXPECT_NE(error.find("wrong number of parts"), std::string::npos) << error;
  EXPECT_FALSE(ReadFrontier("A-05 60-10-120-15 17", l, error));
  EXPECT_NE(error.find("'17' after the grid area's corner is not part of one"), std::string::npos)
      << error;
}

TEST(AngleNotation, EveryFormOfTheSamePlace) {
  // 51 02'16.4" N, 114 04'14.1" W in each notation.
  const double lat = 51.0 + 2.0 / 60 + 16.4 / 3600;
  const double lon = -(114.0 + 4.0 / 60 + 14.1 / 3600);
  const char* texts[] = {
      "51.037889 -114.070583",
      "51.037889, -114.070583",
      "51.037889N 114.070583W",
      "N51.037889 W114.070583",
      "51\xC2\xB0" "02'16.4\"N 114\xC2\xB0" "04'14.1\"W",
      "51\xC2\xB0" "02'16.4\" N, 114\xC2\xB0" "04'14.1\" W",
      "51d02m16.4N 114d04m14.1W",
      "51 02 16.4 N 114 04 14.1 W",
      "51 02 16.4 -114 04 14.1",
      "510216.40 -1140414.10",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    double a = 0, b = 0;
    std::string error;
    ASSERT_TRUE(ReadLatLon(text, a, b, error)) << error;
    EXPECT_NEAR(a, lat, 1e-6);
    EXPECT_NEAR(b, lon, 1e-6);
  }
}

TEST(AngleNotation, WrittenDecimalAndDms) {
  EXPECT_EQ(WriteDecimalDegrees(51.0378981), "51.037898");
  EXPECT_EQ(WriteDecimalDegrees(-114.5), "-114.500000");
  EXPECT_EQ(WriteDecimalDegrees(-0.0000001), "0.000000");
  EXPECT_EQ(WriteDms(51.037898, AngleKind::Latitude), "51\xC2\xB0" "02'16.43\"N");
  EXPECT_EQ(WriteDms(-114.070597, AngleKind::Longitude), "114\xC2\xB0" "04'14.15\"W");
  // 59.999 seconds rounds into the next minute, not to 60.00.
  EXPECT_EQ(WriteDms(10.0 + 59.0 / 60 + 59.999 / 3600, AngleKind::Latitude),
            "11\xC2\xB0" "00'00.00\"N");
  EXPECT_EQ(WriteDms(-33.5, AngleKind::Latitude), "33\xC2\xB0" "30'00.00\"S");
  // Written DMS reads back.
  double a = 0, b = 0;
  std::string error;
  ASSERT_TRUE(ReadLatLon(WriteDms(51.037898, AngleKind::Latitude) + " " +
                             WriteDms(-114.070597, AngleKind::Longitude),
                         a, b, error));
  EXPECT_NEAR(a, 51.037898, 3e-6);
  EXPECT_NEAR(b, -114.070597, 3e-6);
}

TEST(AngleNotation, RejectsSayWhy) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"91 10", "latitude 91 is outside -90 to 90"},
      {"45 -181", "longitude -181 is outside -180 to 180"},
      {"51.0E 114W", "not a latitude: '51.0E' (hemisphere letter of the other coordinate)"},
      {"abc def", "not a latitude: 'ABC'"},
      {"51", "not a latitude and longitude: '51' (expected two angles such as 51.037898 -114.070597 "
             "or 51.0379N 114.0706W)"},
      {"51 70 00 N 114 W", "not a latitude: '51 70 00 N' (minutes and seconds are 0 to 59.99)"},
      {"-51N 114W", "not a latitude: '-51N' (both a sign and a hemisphere letter)"},
      {"516000 -1140000", "not a latitude: '516000' (packed DDDMMSS.SS with minutes or seconds of 60 or more)"},
      {"nan 1", "not a latitude and longitude: 'nan 1' (expected two angles such as 51.037898 "
                "-114.070597 or 51.0379N 114.0706W)"},
      {"1e999 1", "not a latitude: '1E999'"},
  };
  for (const Case& c : cases) {
    double a = 0, b = 0;
    std::string error;
    EXPECT_FALSE(ReadLatLon(c.text, a, b, error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

// A band letter must hold the northing's latitude, within half a degree of
// its edges (a point far from the central meridian lies a little south of
// the central meridian's latitude at its northing).
TEST(GridNotation, UtmBandHoldsTheNorthing) {
  struct Case {
    const char* text;
    bool reads;
    const char* error;
  };
  const Case cases[] = {
      {"12U 500000 5320000", true, ""},  // 48.03 N
      {"12U 800000 5320000", true, ""},  // 47.96 N at the zone's edge, within the margin
      {"12T 500000 5320000", true, ""},
      {"12N 500000 5", true, ""},
      {"12M 500000 9999000", true, ""},  // 0.01 S
      {"12X 500000 9300000", true, ""},  // 83.7 N: band X reaches 84 N
      {"12 500000 5", true, ""},          // no band: nothing to check
      {"12U 500000 5", false,
       "UTM band U holds latitudes 48.0 N to 56.0 N, but northing 5.000 lies at about 0.0 N "
       "(band N)"},
      {"12V 500000 5320000", false,
       "UTM band V holds latitudes 56.0 N to 64.0 N, but northing 5320000.000 lies at about "
       "48.0 N (band U)"},
      {"12U 500000 6300000", false,
       "UTM band U holds latitudes 48.0 N to 56.0 N, but northing 6300000.000 lies at about "
       "56.8 N (band V)"},
      {"12M 500000 5", false,
       "UTM band M holds latitudes 8.0 S to 0.0 N, but northing 5.000 lies beyond the pole in "
       "that hemisphere"},
  };
  for (const Case& c : cases) {
    UtmPosition p;
    std::string error;
    EXPECT_EQ(ReadUtm(c.text, p, error), c.reads) << c.text << ": " << error;
    if (!c.reads) {
      EXPECT_EQ(error, c.error) << c.text;
    }
  }
}

TEST(GridNotation, UtmMilitaryAndPairs) {
  UtmPosition p;
  std::string error;
  ASSERT_TRUE(ReadUtm("11U 590662.444 6183612.264", p, error)) << error;
  EXPECT_EQ(p.zone, 11);
  EXPECT_EQ(p.band, 'U');
  EXPECT_DOUBLE_EQ(p.easting, 590662.444);
  EXPECT_DOUBLE_EQ(p.northing, 6183612.264);
  EXPECT_EQ(UtmZoneText(p.zone, p.band), "11U ");
  ASSERT_TRUE(ReadUtm("9, 500000, 0", p, error)) << error;
  EXPECT_EQ(UtmZoneText(p.zone, p.band), "09  ");
  EXPECT_FALSE(ReadUtm("61U 1 2", p, error));
  EXPECT_EQ(error, "not a UTM zone: '61U' (expected 1 to 60, with or without a band letter C to X)");
  EXPECT_FALSE(ReadUtm("11I 1 2", p, error));
  EXPECT_FALSE(ReadUtm("11U 590662.444", p, error));
  EXPECT_EQ(error, "not a UTM position: '11U 590662.444' (expected zone, easting and northing, as in "
                   "11U 590662.444 6183612.264)");
  EXPECT_FALSE(ReadUtm("11U x 1", p, error));
  EXPECT_EQ(error, "easting 'x' is not a number");
  // A token after a whole position is named, never dropped.
  EXPECT_FALSE(ReadUtm("11U 590662 6183612 99", p, error));
  EXPECT_EQ(error, "not a UTM position: '11U 590662 6183612 99': '99' after the northing is not "
                   "part of one (expected zone, easting and northing, as in 11U 590662.444 "
                   "6183612.264)");
  double latitude = 0, longitude = 0;
  for (const char* text : {"51.0379 -114.0706 17", "51 02 16.4 114 04 14.1 300"}) {
    EXPECT_FALSE(ReadLatLon(text, latitude, longitude, error)) << text;
    EXPECT_NE(error.find("after the longitude is not part of one"), std::string::npos) << error;
  }

  std::string reference;
  ASSERT_TRUE(ReadMilitary("11u nf 12345 67890", reference, error));
  EXPECT_EQ(reference, "11UNF1234567890");
  EXPECT_FALSE(ReadMilitary("11UNF-12", reference, error));
  EXPECT_EQ(error, "not a military grid reference: '11UNF-12'");

  double e = 0, n = 0;
  ASSERT_TRUE(ReadEastingNorthing("500000, 5600000.5", e, n, error));
  EXPECT_DOUBLE_EQ(e, 500000.0);
  EXPECT_DOUBLE_EQ(n, 5600000.5);
  EXPECT_EQ(WriteMetres(-0.0004), "0.000");
  EXPECT_EQ(WriteMetres(590662.4444), "590662.444");
  // Every value the quick writer takes, and those it leaves to the general
  // one, as the general one writes them.
  for (double metres : {-0.0005, -0.0006, 0.0, -0.0, 12.3455, -98765.4321, 1e12, -4.5e12, 1e300,
                        -1e300})
    EXPECT_EQ(WriteMetres(metres), WriteFixed(metres, 3, 1) == "-0.000" ? "0.000"
                                                                         : WriteFixed(metres, 3, 1))
        << metres;
}

TEST(ProjectionParameters, FixedFieldTexts) {
  ProjectionParameters p;
  std::string zone, text, error;
  EXPECT_FALSE(TransverseMercatorTexts(p, zone, text, error));
  EXPECT_EQ(error, "tm needs --lon_0");
  p.lon_0 = -115;
  p.k = 0.9992;
  p.x_0 = 500000;
  ASSERT_TRUE(TransverseMercatorTexts(p, zone, text, error)) << error;
  EXPECT_EQ(zone, "00  -115.0000000");
  EXPECT_EQ(text, " 0.000000000 0.000000000 0.999200000 0.000000000500000.00000");
  EXPECT_EQ(text.size(), 60u);
  EXPECT_FALSE(LambertText(p, text, error));
  EXPECT_EQ(error, "lambert needs --lat_1");
  p.lat_1 = 49;
  p.lat_2 = 77;
  ASSERT_TRUE(LambertText(p, text, error));
  EXPECT_EQ(text.size(), 72u);
  ASSERT_TRUE(PolyconicText(p, text, error));
  EXPECT_EQ(text, "-115.0000000 0.000000000 0.000000000500000.00000");
  p.y_0 = 1e15;
  EXPECT_FALSE(PolyconicText(p, text, error));
  EXPECT_EQ(error, "y_0 is too large");
}

TEST(Systems, NamesAndAliases) {
  struct Case {
    const char* name;
    System system;
  };
  const Case cases[] = {{"dls", System::Township},      {"ATS", System::Township},
                        {"nts", System::BcNts},         {"frontier", System::Frontier},
                        {"latlon", System::LatLon},     {"ll", System::LatLon},
                        {"utm", System::Utm},           {"tm", System::TransverseMercator},
                        {"lambert", System::Lambert},   {"lcc", System::Lambert},
                        {"polyconic", System::Polyconic}, {"mgrs", System::Military}};
  for (const Case& c : cases) {
    System s;
    ASSERT_TRUE(SystemByName(c.name, s)) << c.name;
    EXPECT_EQ(s, c.system) << c.name;
  }
  System s;
  EXPECT_FALSE(SystemByName("wgs84", s));
  EXPECT_STREQ(SystemName(System::Military), "mgrs");
  EXPECT_STREQ(SystemName(System::Township), "dls");
}

}  // namespace
}  // namespace ostrel

namespace ostrel {
namespace {

TEST(Notation, LongAndBrokenTextsAreQuotedShortInMessages) {
  const std::string longText = std::string(5000, '7') + "\xFF\xFE";
  TownshipLocation t;
  NtsLocation n;
  double a = 0, b = 0;
  std::string error;
  EXPECT_FALSE(ReadTownship(longText, t, error));
  EXPECT_LT(error.size(), 200u);
  EXPECT_FALSE(ReadNts(longText + "/1-A-1", n, error));
  EXPECT_LT(error.size(), 200u);
  EXPECT_FALSE(ReadLatLon(longText, a, b, error));
  EXPECT_EQ(error, "not a latitude and longitude: '" + std::string(57, '7') +
                       "...' (expected two angles such as 51.037898 -114.070597 or 51.0379N 114.0706W)");
  // The cut falls before a character of several bytes, never inside it.
  const std::string degrees = std::string(56, '1') + "\xC2\xB0" + std::string(10, '2');
  EXPECT_FALSE(ReadLatLon(degrees, a, b, error));
  EXPECT_EQ(error, "not a latitude and longitude: '" + std::string(56, '1') +
                       "...' (expected two angles such as 51.037898 -114.070597 or 51.0379N 114.0706W)");
  // A range check quotes the angle as it was written.
  EXPECT_FALSE(ReadLatLon("90.0000001 0", a, b, error));
  EXPECT_EQ(error, "latitude 90.0000001 is outside -90 to 90");
  EXPECT_FALSE(ReadLatLon("45N 180.00000001W", a, b, error));
  EXPECT_EQ(error, "longitude 180.00000001W is outside -180 to 180");
}

TEST(AngleNotation, AZeroAngleHasNoSouthernOrWesternHemisphere) {
  EXPECT_EQ(WriteDms(-0.000001, AngleKind::Latitude), "0\xC2\xB0" "00'00.00\"N");
  EXPECT_EQ(WriteDms(-0.000001, AngleKind::Longitude), "0\xC2\xB0" "00'00.00\"E");
  EXPECT_EQ(WriteDms(-0.000003, AngleKind::Latitude), "0\xC2\xB0" "00'00.01\"S");
  EXPECT_EQ(WriteDms(-0.000003, AngleKind::Longitude), "0\xC2\xB0" "00'00.01\"W");
}

}  // namespace
}  // namespace ostrel
