// The any-to-any path against the routines it is built on, and the cells
// cut by a line that still convert.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "datum/datum_shift.h"
#include "geodesy/conventions.h"
#include "geodesy/military.h"
#include "geodesy/transverse_mercator.h"
#include "geodesy/utm.h"
#include "grids/location_codes.h"
#include "notation/converter.h"

#include "grids/cell_outline.h"

namespace ostrel {
namespace {

Converter Make(System from, System to, ConvertOptions o = {}) {
  o.from = from;
  o.to = to;
  Converter c;
  std::string error;
  EXPECT_TRUE(Converter::Make(o, c, error)) << error;
  return c;
}

std::vector<std::string> Values(const Converter& c, std::string_view text) {
  const ConvertResult r = c.Convert(text);
  EXPECT_TRUE(r.ok()) << text << ": " << r.error;
  return r.values;
}

// A routine's angle text as the notation layer writes it.
std::string Degrees(const std::string& routineText) { return Trim(routineText); }

// What both sides say of a place is said once in the note.
TEST(Converter, NotesSayWhatBothSidesSayOnce) {
  ConvertOptions quarter;
  quarter.area = 'Q';
  const struct {
    const char* text;
    ConvertOptions options;
    const char* note;
  } cases[] = {
      {"09-24-028A-29W1", {}, "A-type township"},
      {"SW-19-046-22W2", quarter,
       "quarter cut by a line: CC of the part that exists, from its corners; irregular township "
       "(south boundary moved)"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> v = Values(Make(System::Township, System::Township, c.options),
                                              c.text);
    ASSERT_FALSE(v.empty()) << c.text;
    EXPECT_EQ(v.back(), c.note) << c.text;
  }
}

TEST(Converter, SurveyGridsToLatLonAreTheRoutinesResults) {
  struct Case {
    System from;
    const char* text;
    const char* code;  // the location code the text stands for
  };
  const Case cases[] = {
      {System::Township, "06-12-034-05W5", "1W5034051206CC0L"},
      {System::Township, "100/06-12-034-05W5/02", "1W5034051206CC0L"},
      {System::Township, "12-034-05W5", "1W5034051200CC0S"},
      // A quarter's centre is the shared corner of its four LSDs.
      {System::Township, "NE-11-033-29W1", "1W1033291109NW0L"},
      {System::Township, "SW-11-033-29W1", "1W1033291105SE0L"},
      {System::BcNts, "d-096-H/093-P-09", "2093P09H096DCC0Q"},
      {System::BcNts, "096-H/093-P-09", "2093P09H096 CC0U"},
      {System::Frontier, "A-05 60-10-120-15", "360101201505ACCU"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string code, lat, lon;
    int status = 0;
    SurveyToGeographic("NEDNAD83", c.code, "", "", code, lat, lon, status);
    ASSERT_LT(status, 9000);
    const std::vector<std::string> v = Values(Make(c.from, System::LatLon), c.text);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], Degrees(lat));
    EXPECT_EQ(v[1], Degrees(lon));
  }
}

TEST(Converter, LatLonToSurveyGridsAreTheRoutinesResults) {
  struct Case {
    System to;
    const char* templateCode;
    const char* expected;
  };
  const Case cases[] = {
      {System::Township, "1           CC0L", "06-12-034-05W5"},
      {System::BcNts, "2           CC0Q", "b-087-H/082-O-15"},
  };
  const double lat = 51.902534, lon = -114.583525;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::string code, north, east;
    int status = 0;
    GeographicToSurvey("NEDNAD83", c.templateCode, WriteDegrees(lat), WriteDegrees(lon), code,
                       north, east, status);
    ASSERT_LT(status, 9000);
    const std::vector<std::string> v = Values(Make(System::LatLon, c.to), "51.902534 -114.583525");
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0], c.expected);
    EXPECT_EQ(v[1], "CC");
    EXPECT_EQ(v[2], Trim(north));
    EXPECT_EQ(v[3], Trim(east));
    EXPECT_EQ(v[4], "");
  }
}

TEST(Converter, ProjectionsAreTheRoutinesResultsOnBothDatums) {
  for (const char* datum : {"NAD27", "NAD83"}) {
    SCOPED_TRACE(datum);
    const std::string options = std::string("NED") + datum;
    ConvertOptions o;
    o.datum = datum;
    std::string zone, north, east, lat, lon;
    int status = 0;
    GeographicToUtm(options, "", "   51.000000", " -114.000000", zone, north, east, status);
    ASSERT_EQ(status, 0);
    std::vector<std::string> v = Values(Make(System::LatLon, System::Utm, o), "51 -114");
    EXPECT_EQ(v, (std::vector<std::string>{"11U", Trim(east), Trim(north), ""}));
    // And back, from the three fields as a table gives them.
    status = 0;
    UtmToGeographic(options, "11U ", north, east, zone, lat, lon, status);
    ASSERT_EQ(status, 0);
    const Converter back = Make(System::Utm, System::LatLon, o);
    const ConvertResult r = back.Convert(std::vector<std::string_view>{"11U", Trim(east), Trim(north)});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.values[0], Trim(lat));
    EXPECT_EQ(r.values[1], Trim(lon));

    // Transverse Mercator with the parameter texts the layer builds.
    o.projection.lon_0 = -115;
    o.projection.k = 0.9992;
    o.projection.x_0 = 500000;
    GeographicToTransverseMercator(options, "00  -115.0000000",
                                   " 0.000000000 0.000000000 0.999200000 0.000000000500000.00000",
                                   "   51.000000", " -114.000000", zone, north, east, status);
    ASSERT_EQ(status, 0);
    v = Values(Make(System::LatLon, System::TransverseMercator, o), "51 -114");
    EXPECT_EQ(v, (std::vector<std::string>{Trim(east), Trim(north), ""}));
  }
}

TEST(Converter, MilitaryCarriesItsZone) {
  std::string zone, reference;
  int status = 0;
  GeographicToMilitary("NEDNAD83", "", "   51.902534", " -114.583525", 5, zone, reference, status);
  ASSERT_EQ(status, 0);
  // The routines' own row lettering is the old one.
  ConvertOptions o;
  o.mgrsLettering = "old";
  EXPECT_EQ(Values(Make(System::Township, System::Military, o), "06-12-034-05W5")[0],
            Trim(zone) + reference);
  o.precision = 2;
  EXPECT_EQ(Values(Make(System::Township, System::Military, o), "06-12-034-05W5")[0].size(), 9u);
  // The reference read back gives the south-west corner of its square.
  ConvertOptions old;
  old.mgrsLettering = "old";
  const std::vector<std::string> v =
      Values(Make(System::Military, System::LatLon, old), Trim(zone) + " " + reference);
  EXPECT_NEAR(std::stod(v[0]), 51.902534, 2e-5);
  EXPECT_NEAR(std::stod(v[1]), -114.583525, 2e-5);
}

// The standard 100 km row lettering (rows from A at the equator in odd
// zones, from F in even ones), NAD83's, and the old one (from L and R),
// NAD27's and the routines': the same column letter, the row ten letters
// apart. Worked by hand from the northings: Calgary in zone 11 lies 56
// rows of 100 km north, row S (56 mod 20 = 16) from A, G from L; 48.03 N
// on zone 12's central meridian lies 53 rows north, U (18) from F, J from
// R; 45 S 70 W lies 50 rows above the southern false origin, L (10) from
// A, A (20, a whole round) from L.
TEST(Converter, MilitaryRowLetteringByDatumOrAsAsked) {
  struct Case {
    const char* datum;
    const char* lettering;
    const char* point;
    const char* reference;
  };
  const Case cases[] = {
      {"NAD83", "", "51.037898 -114.070597", "11UQS0536858123"},
      {"NAD83", "standard", "51.037898 -114.070597", "11UQS0536858123"},
      {"NAD83", "old", "51.037898 -114.070597", "11UQG0536858123"},
      {"NAD27", "", "51.037898 -114.070597", "11UQG0537557904"},
      {"NAD27", "standard", "51.037898 -114.070597", "11UQS0537557904"},
      {"NAD83", "", "48.033287 -111", "12UWU0000019999"},
      {"NAD83", "old", "48.033287 -111", "12UWJ0000019999"},
      {"NAD83", "", "-45 -70", "19GDL2118416563"},
      {"NAD83", "old", "-45 -70", "19GDA2118416563"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.datum) + " " + c.lettering + " " + c.point);
    ConvertOptions o;
    o.datum = c.datum;
    o.mgrsLettering = c.lettering;
    EXPECT_EQ(Values(Make(System::LatLon, System::Military, o), c.point)[0], c.reference);
    // Read back in the same lettering: the square's south-west corner.
    const ConvertResult back = Make(System::Military, System::LatLon, o).Convert(c.reference);
    EXPECT_TRUE(back.ok()) << back.error;
  }
  ConvertOptions o;
  o.mgrsLettering = "old";
  // A reference that reads only in the other lettering says so.
  const ConvertResult standard =
      Make(System::Military, System::LatLon).Convert("11UQG0536858123");
  EXPECT_EQ(standard.error,
            "100 km square outside the latitude band (status 9006) in the standard 100 km row "
            "lettering; it reads in the old one (--mgrs-lettering old)");
  const ConvertResult oldRows = Make(System::Military, System::LatLon, o).Convert("11UQS0536858123");
  EXPECT_EQ(oldRows.error,
            "100 km square outside the latitude band (status 9006) in the old 100 km row "
            "lettering; it reads in the standard one (--mgrs-lettering standard)");
  ConvertOptions bad;
  bad.mgrsLettering = "AA";
  Converter converter;
  std::string error;
  EXPECT_FALSE(Converter::Make(bad, converter, error));
  EXPECT_EQ(error, "unknown MGRS lettering 'AA' (standard, old)");
}

TEST(Converter, RoundTripsThroughEverySystem) {
  ConvertOptions o;
  o.projection.lon_0 = -96;
  o.projection.lat_1 = 49;
  o.projection.lat_2 = 77;
  o.projection.lat_0 = 49;
  o.projection.x_0 = 1000000;
  // Near the central meridian, where the transverse Mercator series hold.
  const char* start = "52.123456 -97.654321";
  for (System s : {System::Utm, System::TransverseMercator, System::Lambert, System::Polyconic}) {
    SCOPED_TRACE(SystemName(s));
    const std::vector<std::string> there = Values(Make(System::LatLon, s, o), start);
    std::vector<std::string_view> fields(there.begin(), there.end() - 1);  // without the note
    const ConvertResult back = Make(s, System::LatLon, o).Convert(fields);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_NEAR(std::stod(back.values[0]), 52.123456, 2e-6);
    EXPECT_NEAR(std::stod(back.values[1]), -97.654321, 2e-6);
  }
  // A survey cell's reference point comes back to the same cell at offsets 0.
  for (const char* text : {"06-12-034-05W5", "NE-11-033-29W1", "12-034-05W5"}) {
    SCOPED_TRACE(text);
    ConvertOptions area;
    area.area = text[0] == 'N' ? 'Q' : (std::string(text).size() == 11 ? 'S' : 'L');
    const std::vector<std::string> ll = Values(Make(System::Township, System::LatLon), text);
    const std::vector<std::string> v =
        Values(Make(System::LatLon, System::Township, area), ll[0] + " " + ll[1]);
    EXPECT_EQ(v[0], text);
    EXPECT_LT(std::fabs(std::stod(v[2])), 0.2);
    EXPECT_LT(std::fabs(std::stod(v[3])), 0.2);
  }
}

TEST(Converter, SurveyToSurveyAtTheAreaAndPointAsked) {
  struct Case {
    System system;
    char area;
    const char* point;
    const char* text;
    std::vector<std::string> expected;  // location, point, north, east
  };
  const Case cases[] = {
      {System::BcNts, 0, "CC", "d-096-H/093-P-09", {"d-096-H/093-P-09", "CC", "-0.037", "0.000"}},
      {System::BcNts, 'U', "CC", "d-096-H/093-P-09", {"096-H/093-P-09", "CC", "231.912", "196.673"}},
      {System::Frontier, 0, "CC", "A-05 60-10-120-15", {"A-05 60-10-120-15", "CC", "0.000", "0.014"}},
      {System::Frontier, 'S', "CC", "A-05 60-10-120-15", {"05 60-10-120-15", "CC", "-696.335", "652.440"}},
      {System::Township, 'S', "CC", "100/06-12-034-05W5/02", {"100/12-034-05W5/02", "CC", "-201.215", "-200.662"}},
      // LSD 6 lies in the upper east part of the south-west quarter; the
      // offsets are those that read back onto its centre.
      {System::Township, 'Q', "NE", "06-12-034-05W5", {"SW-12-034-05W5", "NE", "-201.172", "-200.704"}},
      {System::Township, 'Q', "  ", "06-12-034-05W5", {"SW-12-034-05W5", "NE", "-201.172", "-200.704"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ConvertOptions o;
    o.area = c.area;
    o.point = c.point;
    std::vector<std::string> v = Values(Make(c.system, c.system, o), c.text);
    ASSERT_EQ(v.size(), 5u);
    v.pop_back();
    EXPECT_EQ(v, c.expected);
  }
}

TEST(Converter, SurveyResultsReadBackWithTheirPointAndOffsets) {
  // A survey result's four columns (location, point, north, east) lead back
  // to the point they came from, cut cells included.
  struct Case {
    System system;
    const char* point;
    const char* latlon;
  };
  const Case cases[] = {
      {System::Township, "CC", "51.903534 -114.581525"},
      {System::Township, "SW", "51.903534 -114.581525"},
      {System::Township, "CC", "51.0 -114.0"},      // measured from the nearest corner
      {System::BcNts, "NE", "55.664 -120.06"},
      {System::Frontier, "CC", "60.07 -120.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SystemName(c.system)) + " " + c.latlon);
    ConvertOptions o;
    o.point = c.point;
    const std::vector<std::string> v = Values(Make(System::LatLon, c.system, o), c.latlon);
    ASSERT_EQ(v.size(), 5u);
    const ConvertResult back = Make(c.system, System::LatLon)
                                   .Convert(std::vector<std::string_view>{v[0], v[1], v[2], v[3]});
    ASSERT_TRUE(back.ok()) << back.error;
    const std::string start = c.latlon;
    const double lat = std::stod(start.substr(0, start.find(' ')));
    const double lon = std::stod(start.substr(start.find(' ') + 1));
    // Within the 1 mm of the printed offsets and the 1e-6 degree of the printed point.
    EXPECT_NEAR(std::stod(back.values[0]), lat, 2e-6);
    EXPECT_NEAR(std::stod(back.values[1]), lon, 2e-6);
  }
  const ConvertResult bad = Make(System::Township, System::LatLon)
                                .Convert(std::vector<std::string_view>{"06-12-034-05W5", "XX", "1", "2"});
  EXPECT_EQ(bad.error, "reference point 'XX' is not one of NW NC NE WC CC EC SW SC SE");
}

TEST(Converter, ChainEqualsTheTwoHalves) {
  // dls -> utm is dls -> latlon followed by latlon -> utm.
  const std::vector<std::string> ll = Values(Make(System::Township, System::LatLon), "NE-11-33-29-W1");
  const std::vector<std::string> direct = Values(Make(System::Township, System::Utm), "NE-11-33-29-W1");
  const std::vector<std::string> halves =
      Values(Make(System::LatLon, System::Utm), ll[0] + " " + ll[1]);
  EXPECT_EQ(direct, halves);
}

// Calgary: 51.0 N 114.0 W lies in an LSD cut by the fifth meridian, whose
// centre lies beyond the cut; the routine fails there with 9900.
TEST(Converter, CutCellFromLatLonMeasuresFromTheNearestCornerThatExists) {
  std::string code, north, east;
  int status = 0;
  GeographicToSurvey("NEDNAD83", "1           CC0L", "   51.000000", " -114.000000", code, north,
                     east, status);
  ASSERT_EQ(status, 9900);
  GeographicToSurvey("NEDNAD83", "1             0L", "   51.000000", " -114.000000", code, north,
                     east, status);
  ASSERT_EQ(status, 900);
  const ConvertResult r = Make(System::LatLon, System::Township).Convert("51.0 -114.0");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.values, (std::vector<std::string>{
                          "05-33-023-29W4", "NW", Trim(north), Trim(east),
                          "reference point CC lies beyond the cut: offsets from the nearest corner "
                          "NW; cut by a meridian"}));
}

TEST(Converter, CutCellToLatLonIsTheCentreOfThePartThatExists) {
  std::string code, lat, lon;
  int status = 0;
  SurveyToGeographic("NEDNAD83", "1W4023293304CC0L", "", "", code, lat, lon, status);
  ASSERT_EQ(status, 9900);
  // The corners of the part that exists are those of the LSD's outline,
  // which the routine gives too (to its six decimals).
  TownshipCell cell;
  ASSERT_TRUE(TownshipCellOutline("W4", 23, 29, 33, 4, "", false, cell));
  EXPECT_TRUE(cell.meridianCut);
  ASSERT_EQ(cell.ring.size(), 4u);  // south-west, south-east, north-east, north-west
  const char* corners[4] = {"SW", "SE", "NE", "NW"};
  double sumLat = 0, sumLon = 0;
  for (int i = 0; i < 4; ++i) {
    SurveyToGeographic("NEDNAD83", std::string("1W4023293304") + corners[i] + "0L", "", "", code,
                       lat, lon, status);
    ASSERT_EQ(status, 900) << corners[i];
    EXPECT_NEAR(ReadReal(lat), cell.ring[i].latitude, 0.6e-6) << corners[i];
    EXPECT_NEAR(ReadReal(lon), cell.ring[i].longitude, 0.6e-6) << corners[i];
    sumLat += cell.ring[i].latitude;
    sumLon += cell.ring[i].longitude;
  }
  const ConvertResult r = Make(System::Township, System::LatLon).Convert("04-33-023-29W4");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.values[0], Trim(WriteDegrees(sumLat / 4)));
  EXPECT_EQ(r.values[1], Trim(WriteDegrees(sumLon / 4)));
  EXPECT_EQ(r.values[0], "50.995927");
  EXPECT_EQ(r.values[1], "-113.999266");
  EXPECT_EQ(r.note, "cell cut by a line: CC of the part that exists, from its corners; cut by a meridian");
  // And that point goes back to the same LSD.
  const std::vector<std::string> v =
      Values(Make(System::LatLon, System::Township), r.values[0] + " " + r.values[1]);
  EXPECT_EQ(v[0], "04-33-023-29W4");
}

TEST(Converter, EveryPointBesideTheMeridiansFindsItsCell) {
  // Points within about 170 m of the second to sixth meridians, 49 to 60 N.
  const double meridians[] = {102.0045833333333, 106.0028055555556, 110.005, 114.0021388888889,
                              118.0};
  const Converter c = Make(System::LatLon, System::Township);
  int count = 0;
  for (double m : meridians)
    for (double lat = 49.013; lat < 60.0; lat += 0.137)
      for (double d = -0.0025; d <= 0.0025; d += 0.00037) {
        const std::string text = WriteDegrees(lat) + " " + WriteDegrees(-(m + d));
        const ConvertResult r = c.Convert(text);
        EXPECT_TRUE(r.ok()) << text << ": " << r.error;
        ++count;
      }
  EXPECT_GT(count, 5000);
}

// The centre of 03-19-043-26W2 is a point where the search from latitude and
// longitude finds no cell (status 9000), though the point lies in that LSD.
TEST(Converter, PointWhereTheSearchFailsGetsTheCellOneMetreAway) {
  std::string code, north, east;
  int status = 0;
  GeographicToSurvey("NEDNAD83", "1           CC0L", "   52.713891", " -105.767637", code, north,
                     east, status);
  ASSERT_EQ(status, 9000);
  const ConvertResult r = Make(System::LatLon, System::Township).Convert("52.713891 -105.767637");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.values[0], "03-19-043-26W2");
  EXPECT_EQ(r.values[1], "CC");
  EXPECT_LT(std::fabs(std::stod(r.values[2])), 0.01);
  EXPECT_LT(std::fabs(std::stod(r.values[3])), 0.01);
  EXPECT_EQ(r.note, "the cell found 1 m from the point, where the search finds none; offsets from "
                    "its CC point");
}

TEST(Converter, FailuresSayWhyInWords) {
  struct Case {
    System from, to;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {System::Township, System::LatLon, "06-12-034-30W4",
       "no such place on the township grid: the location does not exist or its reference point "
       "lies beyond a cutting line (status 9000)"},
      {System::LatLon, System::Township, "45 -100", "outside the township grid (status 9000)"},
      // South of the grid's edge at 48.99 N: no cell, however near.
      {System::LatLon, System::Township, "48.9899 -100", "outside the township grid (status 9000)"},
      {System::LatLon, System::BcNts, "39 -120", "latitude outside the BC/NTS grid (40 to 84 N) (status 9001)"},
      {System::BcNts, System::LatLon, "a-012-B/121-P-03",
       "no such NTS map sheet number (0 to 120, 340, 560, 780, 910) (status 9012)"},
      {System::Frontier, System::LatLon, "A-05 60-15-120-15",
       "grid area latitude minutes not 00, 10, 20, 30, 40 or 50 (status 9017)"},
      {System::LatLon, System::Utm, "85 -114", "latitude outside the UTM range (80 S to 84 N) (status 9001)"},
      {System::Utm, System::LatLon, "11U", "not a UTM position: '11U' (expected zone, easting and "
                                           "northing, as in 11U 590662.444 6183612.264)"},
      {System::Township, System::LatLon, "", "empty input"},
  };
  for (const Case& c : cases) {
    const ConvertResult r = Make(c.from, c.to).Convert(c.text);
    EXPECT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
    EXPECT_TRUE(r.values.empty());
  }
}

// One result kept from value to value (as the tool's workers keep theirs)
// ends every conversion as a fresh one does: values, note, error, point,
// outline and method, whatever the value before it left.
TEST(Converter, AResultUsedAgainEndsAsAFreshOne) {
  ConvertOptions o;
  o.outline = true;
  const Converter toDls = Make(System::LatLon, System::Township, o);
  const Converter toLatLon = Make(System::Township, System::LatLon, o);
  struct Value {
    const Converter* converter;
    const char* text;
  };
  const Value values[] = {
      {&toDls, "53.5 -113.5"},     {&toDls, "45 -100"},          {&toLatLon, "050-09W5"},
      {&toLatLon, "06-12-034-30W4"}, {&toDls, "53.29 -111.32"}, {&toLatLon, ""},
      {&toLatLon, "NE-11-033-29W1"}, {&toDls, "49.5 -110.0"}};
  ConvertResult kept;
  for (int pass = 0; pass < 2; ++pass)
    for (const Value& v : values) {
      const ConvertResult fresh = v.converter->Convert(v.text);
      v.converter->Convert(std::vector<std::string_view>{v.text}, kept);
      EXPECT_EQ(kept.values, fresh.values) << v.text;
      EXPECT_EQ(kept.note, fresh.note) << v.text;
      EXPECT_EQ(kept.error, fresh.error) << v.text;
      EXPECT_EQ(kept.hasPoint, fresh.hasPoint) << v.text;
      EXPECT_EQ(kept.latitude, fresh.latitude) << v.text;
      EXPECT_EQ(kept.longitude, fresh.longitude) << v.text;
      EXPECT_EQ(kept.cell.size(), fresh.cell.size()) << v.text;
      EXPECT_EQ(kept.method, fresh.method) << v.text;
    }
}

TEST(Converter, BadOptionsAreRefused) {
  struct Case {
    ConvertOptions options;
    const char* error;
  };
  std::vector<Case> cases(8);
  cases[0].options.datum = "WGS84";
  cases[0].error = "datum 'WGS84' is neither NAD27 nor NAD83";
  cases[1].options.point = "XX";
  cases[1].options.to = System::Township;
  cases[1].error = "reference point 'XX' is not one of NW NC NE WC CC EC SW SC SE (or 'nearest')";
  cases[2].options.to = System::BcNts;
  cases[2].options.area = 'S';
  cases[2].error = "area for nts is quarter or unit";
  cases[3].options.precision = 6;
  cases[3].error = "precision 6 is not 0 to 5";
  cases[4].options.zone = "61";
  cases[4].error = "not a UTM zone: '61' (expected 1 to 60, with or without a band letter C to X)";
  cases[5].options.to = System::Lambert;
  cases[5].options.projection.lon_0 = -96;
  cases[5].error = "lambert needs --lat_1";
  cases[6].options.fromDatum = "NAD 27";
  cases[6].error = "datum 'NAD 27' is neither NAD27 nor NAD83";
  cases[7].options.datum = "NAD27";
  cases[7].options.toDatum = "WGS84";
  cases[7].error = "datum 'WGS84' is neither NAD27 nor NAD83";
  for (const Case& c : cases) {
    Converter converter;
    std::string error;
    EXPECT_FALSE(Converter::Make(c.options, converter, error));
    EXPECT_EQ(error, c.error);
  }
}

// ---------------------------------------------------------------------------
// From one datum to the other
// ---------------------------------------------------------------------------

ConvertOptions Datums(const char* from, const char* to) {
  ConvertOptions o;
  o.fromDatum = from;
  o.toDatum = to;
  return o;
}

DatumShift Shift(ShiftDirection direction) {
  DatumShift shift;
  std::string error;
  EXPECT_TRUE(DatumShift::Make(direction, shift, error)) << error;
  return shift;
}

TEST(ConverterDatums, Nad27PointToDlsOnEachDatum) {
  // The same NAD27 position: on the NAD27 grid it lies on the fifth
  // meridian; shifted to NAD83 it is 69 m west of it, in range 1 W5.
  ConvertOptions nad27;
  nad27.datum = "NAD27";
  EXPECT_EQ(Values(Make(System::LatLon, System::Township, nad27), "51.0 -114.0"),
            (std::vector<std::string>{"05-33-023-29W4", "NW", "-150.315", "38.336",
                                      "reference point CC lies beyond the cut: offsets from the "
                                      "nearest corner NW; cut by a meridian"}));
  EXPECT_EQ(Values(Make(System::LatLon, System::Township, Datums("NAD27", "NAD83")), "51.0 -114.0"),
            (std::vector<std::string>{"08-36-023-01W5", "CC", "57.331", "190.765",
                                      "shifted NAD27 -> NAD83 (NTv1 grid)"}));
  // Which is the NAD83 description of the shifted position.
  double lat = 51.0, lon = -114.0;
  ASSERT_TRUE(Shift(ShiftDirection::Nad27ToNad83).Shift(lat, lon));
  std::vector<std::string> plain = Values(Make(System::LatLon, System::Township),
                                          Trim(WriteDegrees(lat)) + " " + Trim(WriteDegrees(lon)));
  plain.back() = "shifted NAD27 -> NAD83 (NTv1 grid)";
  EXPECT_EQ(Values(Make(System::LatLon, System::Township, Datums("NAD27", "NAD83")), "51.0 -114.0"),
            plain);
}

TEST(ConverterDatums, EachSideOnItsOwnDatumAndTheShiftBetween) {
  struct Case {
    System from, to;
    const char* fromDatum;
    const char* toDatum;
    const char* text;
  };
  const Case cases[] = {
      {System::Township, System::LatLon, "NAD83", "NAD27", "06-12-034-05W5"},
      {System::Township, System::LatLon, "NAD27", "NAD83", "06-12-034-05W5"},
      {System::Utm, System::Utm, "NAD27", "NAD83", "11U 590662.444 6183612.264"},
      {System::LatLon, System::Military, "NAD83", "NAD27", "55.5 -98.25"},
      {System::BcNts, System::Township, "NAD27", "NAD83", "d-096-H/093-P-09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ShiftDirection direction = std::string(c.fromDatum) == "NAD27"
                                         ? ShiftDirection::Nad27ToNad83
                                         : ShiftDirection::Nad83ToNad27;
    // The source on its datum, to latitude and longitude.
    ConvertOptions source;
    source.datum = c.fromDatum;
    const std::vector<std::string> at = Values(Make(c.from, System::LatLon, source), c.text);
    double lat = 0, lon = 0;
    ASSERT_TRUE(ReadFiniteReal(at[0], lat) && ReadFiniteReal(at[1], lon));
    // Shifted, and on to the destination on its datum.
    const DatumShift shift = Shift(direction);
    ASSERT_TRUE(shift.Shift(lat, lon));
    ConvertOptions destination;
    destination.datum = c.toDatum;
    std::vector<std::string> want = Values(Make(System::LatLon, c.to, destination),
                                           Trim(WriteDegrees(lat)) + " " + Trim(WriteDegrees(lon)));
    std::string& note = want.back();
    note = at.back().empty() ? shift.note() : at.back() + "; " + shift.note();
    EXPECT_EQ(Values(Make(c.from, c.to, Datums(c.fromDatum, c.toDatum)), c.text), want);
  }
}

TEST(ConverterDatums, TheSameDatumOnBothSidesIsNoShift) {
  const std::vector<std::string> plain = Values(Make(System::LatLon, System::LatLon), "51 -114");
  EXPECT_EQ(plain, (std::vector<std::string>{"51.000000", "-114.000000", ""}));
  EXPECT_EQ(Values(Make(System::LatLon, System::LatLon, Datums("NAD83", "nad83")), "51 -114"), plain);
  ConvertOptions o = Datums("", "NAD83");
  o.datum = "NAD27";  // the source keeps --datum, the destination is named
  EXPECT_EQ(Values(Make(System::LatLon, System::LatLon, o), "51 -114"),
            (std::vector<std::string>{"51.000058", "-114.000987", "shifted NAD27 -> NAD83 (NTv1 grid)"}));
}

TEST(ConverterDatums, OutsideTheGridIsAnErrorRowNeverAnUnshiftedAnswer) {
  for (const char* text : {"30 -100", "84.5 -70", "51 114"}) {
    SCOPED_TRACE(text);
    const ConvertResult r = Make(System::LatLon, System::Township, Datums("NAD27", "NAD83")).Convert(text);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, "outside the NAD27/NAD83 shift grid");
    EXPECT_TRUE(r.values.empty());
  }
}

}  // namespace
}  // namespace ostrel
