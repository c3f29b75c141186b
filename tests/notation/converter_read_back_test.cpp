// Answers that read back to where they came from: a conversion's answer,
// converted back to latitude and longitude with the same options, lands on
// the value's own place; values whose answer could not do so are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "notation/angle_notation.h"
#include "notation/converter.h"

namespace ostrel {
namespace {

ConvertOptions Options(System from, System to, char area = 0, const char* zone = "") {
  ConvertOptions o;
  o.from = from;
  o.to = to;
  o.area = area;
  o.zone = zone;
  return o;
}

Converter Make(const ConvertOptions& o) {
  Converter c;
  std::string error;
  EXPECT_TRUE(Converter::Make(o, c, error)) << error;
  return c;
}

std::vector<std::string_view> Fields(const std::vector<std::string>& values) {
  std::vector<std::string_view> f(values.begin(), values.end());
  if (!f.empty()) f.pop_back();  // the note
  return f;
}

std::string Joined(const std::vector<std::string>& values) {
  std::string text;
  for (const std::string& v : values) text += (text.empty() ? "" : " | ") + v;
  return text;
}

// Metres between two nearby points.
double MetresApart(double lat1, double lon1, double lat2, double lon2) {
  const double across = (lon1 - lon2) * std::cos((lat1 + lat2) / 2 * 0.017453292519943295);
  return 111320.0 * std::hypot(lat1 - lat2, across);
}

// The place a value or answer stands for, in decimal degrees.
void PlaceOf(ConvertOptions o, const std::vector<std::string_view>& value, double& lat,
             double& lon) {
  o.to = System::LatLon;
  o.dms = false;
  const ConvertResult r = Make(o).Convert(value);
  ASSERT_TRUE(r.ok()) << r.error;
  std::string error;
  ASSERT_TRUE(ReadLatLon(r.values[0], r.values[1], lat, lon, error)) << error;
}

TEST(ConverterReadBack, AnswersAreTheseAndReadBackToTheirPlace) {
  struct Case {
    ConvertOptions options;
    std::vector<std::string_view> value;
    const char* answer;  // the columns and the note, joined by " | "
    double tolerance;    // metres
  };
  const Case cases[] = {
      // An A-type township is written with an A after its number, so the
      // description reads back to it and not to the regular township of
      // the same number beside it.
      {Options(System::LatLon, System::Township), {"51.41 -101.4"},
       "09-24-028A-29W1 | CC | -142.779 | -132.693 | A-type township", 0.5},
      {Options(System::LatLon, System::Township), {"51.41 -101.425"},
       "08-12-028-29W1 | CC | 199.323 | 1.781 | ", 0.5},
      {Options(System::LatLon, System::Township), {"51.35 -101.41"},
       "06-36-027A-29W1 | CC | 61.160 | -23.240 | A-type township", 0.5},
      {Options(System::LatLon, System::Township, 'S'), {"51.41 -101.4"},
       "24-028A-29W1 | CC | 58.389 | 471.285 | A-type township", 0.5},
      {Options(System::LatLon, System::Township, 'Q'), {"51.41 -101.4"},
       "NE-24-028A-29W1 | CC | -343.899 | 68.603 | A-type township", 0.5},
      // A quarter cut by the second meridian: offsets as the reading side
      // applies them.
      {Options(System::LatLon, System::Township, 'Q'), {"50.8412 -102.0"},
       "SE-33-021-33W1 | CC | -417.399 | -329.074 | on the south road allowance", 0.5},
      // The same point with one more digit names a square that reads back.
      [] {
        Case c{Options(System::LatLon, System::Military), {"-63.984257 -179.322538"},
               "01ECV80 | ", 1.5e4 + 0.2};
        c.options.precision = 1;
        c.options.mgrsLettering = "old";
        return c;
      }(),
      // The same in the standard lettering, NAD83's: the row letter ten on.
      [] {
        Case c{Options(System::LatLon, System::Military), {"-63.984257 -179.322538"},
               "01ECK80 | ", 1.5e4 + 0.2};
        c.options.precision = 1;
        return c;
      }(),
      // A zone asked for next to the point's own.
      {Options(System::LatLon, System::Utm, 0, "11"), {"51 -108"},
       "11U | 1130978.933 | 5688480.873 | ", 0.2},
      // A longitude past the antimeridian comes back into -180 to 180.
      [] {
        Case c{Options(System::Lambert, System::LatLon), {"500000 0"},
               "-0.063303 | -177.172221 | ", 0.2};
        c.options.projection.lon_0 = 180;
        c.options.projection.lat_1 = 49;
        c.options.projection.lat_2 = 77;
        return c;
      }(),
      // A zero angle has no southern or western hemisphere.
      [] {
        Case c{Options(System::LatLon, System::LatLon), {"-0.000001 -0.000001"},
               "0°00'00.00\"N | 0°00'00.00\"E | ", 0.5};
        c.options.dms = true;
        return c;
      }(),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(std::vector<std::string>(c.value.begin(), c.value.end())));
    const ConvertResult r = Make(c.options).Convert(c.value);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(Joined(r.values), c.answer);
    double lat = 0, lon = 0, backLat = 0, backLon = 0;
    PlaceOf(c.options, c.value, lat, lon);
    ConvertOptions back = c.options;
    back.from = c.options.to;
    PlaceOf(back, Fields(r.values), backLat, backLon);
    EXPECT_LE(MetresApart(lat, lon, backLat, backLon), c.tolerance)
        << backLat << " " << backLon << " for " << lat << " " << lon;
  }
}

TEST(ConverterReadBack, DescriptionsOfATypeTownshipsReadBackToTheirPlace) {
  // The regular township and the A-type township of the same number lie
  // kilometres apart.
  const Converter toLatLon = Make(Options(System::Township, System::LatLon));
  const ConvertResult aType =
      toLatLon.Convert(std::vector<std::string_view>{"09-24-028A-29W1", "CC", "-142.779", "-132.693"});
  ASSERT_TRUE(aType.ok()) << aType.error;
  EXPECT_EQ(Joined(aType.values), "51.410000 | -101.400000 | A-type township");
  const ConvertResult regular =
      toLatLon.Convert(std::vector<std::string_view>{"09-24-028-29W1", "CC", "-142.779", "-132.693"});
  ASSERT_TRUE(regular.ok()) << regular.error;
  EXPECT_EQ(Joined(regular.values), "51.440015 | -101.426936 | ");
  // A township with no A-type township beside it.
  const ConvertResult none = toLatLon.Convert("01-01-010A-01W1");
  EXPECT_EQ(none.error, "township 010 range 01 W1 has no A-type township");
}

TEST(ConverterReadBack, ValuesWithNoAnswerThatReadsBackAreRefused) {
  struct Case {
    ConvertOptions options;
    std::vector<std::string_view> value;
    const char* error;
  };
  const Case cases[] = {
      // Offsets that carry the point beyond a pole.
      {Options(System::Township, System::LatLon), {"06-12-034-05W5", "CC", "1e7", "0"},
       "no such place: the value gives latitude 141.77606, beyond the pole"},
      {Options(System::BcNts, System::LatLon), {"d-096-H/093-P-09", "CC", "1e9", "1e9"},
       "no such place: the value gives latitude 9037.508143, beyond the pole"},
      // A zone far from the point.
      {Options(System::LatLon, System::Utm, 0, "11"), {"4.0 0.0"},
       "zone 11 is too far from the point: its central meridian -117 is 117 degrees away (at "
       "most 9); the point's own zone is 31N"},
      {Options(System::LatLon, System::Utm, 0, "11"), {"51 -107.9"},
       "zone 11 is too far from the point: its central meridian -117 is 9.1 degrees away (at "
       "most 9); the point's own zone is 13U"},
      {Options(System::LatLon, System::Military, 0, "11"), {"51 -107.9"},
       "zone 11 is too far from the point: its central meridian -117 is 9.1 degrees away (at "
       "most 9); the point's own zone is 13U"},
      // On the antimeridian, an answer whose printed easting reads back just
      // past 180 degrees.
      {Options(System::LatLon, System::Utm), {"-76.639970 -180.000000"},
       "the point is too far from the projection's centre: utm coordinates would not convert "
       "back to it"},
      // A projection's series far from its centre, and a grid square whose
      // corner lies beyond its zone at the antimeridian.
      [] {
        Case c{Options(System::LatLon, System::TransverseMercator), {"51 14"},
               "the point is too far from the projection's centre: tm coordinates would not "
               "convert back to it"};
        c.options.projection.lon_0 = -114;
        return c;
      }(),
      [] {
        Case c{Options(System::LatLon, System::Military), {"-63.984257 -179.322538"},
               "the grid square of 01ECV has its corner beyond the zone's edge, where the "
               "reference does not convert back; more digits (--precision) name a square that "
               "does"};
        c.options.precision = 0;
        c.options.mgrsLettering = "old";
        return c;
      }(),
      [] {
        Case c{Options(System::LatLon, System::Military), {"-63.984257 -179.322538"},
               "the grid square of 01ECK has its corner beyond the zone's edge, where the "
               "reference does not convert back; more digits (--precision) name a square that "
               "does"};
        c.options.precision = 0;
        return c;
      }(),
      // Past the surveyed meridians the grid runs on, but no description
      // names the meridian there (an NTS sheet far east, to the township grid).
      {Options(System::BcNts, System::Township), {"a-001-A/003-D-01"},
       "outside the surveyed township grid: the point lies east of meridian E11, which no "
       "township description names (W1 to W7, E1)"},
      // The value as it was written, not as it rounds.
      {Options(System::LatLon, System::Utm), {"90.0000001 0"},
       "latitude 90.0000001 is outside -90 to 90"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(std::vector<std::string>(c.value.begin(), c.value.end())));
    const ConvertResult r = Make(c.options).Convert(c.value);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, c.error);
  }
}

TEST(ConverterReadBack, ProjectionAnglesAreCheckedAsOptions) {
  struct Case {
    System projection;
    double lon_0, lat_1, lat_2;
    const char* error;
  };
  const Case cases[] = {
      {System::Lambert, 360, 49, 77, "--lon_0 360 is outside -180 to 180"},
      {System::Lambert, 999999999.999, 49, 77, "--lon_0 999999999.999 is outside -180 to 180"},
      {System::Lambert, -100, 120, 130, "--lat_1 120 is outside -90 to 90"},
      {System::Lambert, -100, 90, 60,
       "lambert needs standard parallels --lat_1 and --lat_2 between the poles"},
      {System::Lambert, -100, 50, -50,
       "lambert needs standard parallels --lat_1 and --lat_2 that are not symmetric about the "
       "equator"},
      {System::TransverseMercator, 360, 0, 0, "--lon_0 360 is outside -180 to 180"},
      {System::Polyconic, -181, 0, 0, "--lon_0 -181 is outside -180 to 180"},
  };
  for (const Case& c : cases) {
    for (bool from : {false, true}) {
      SCOPED_TRACE(std::to_string(c.lon_0) + (from ? " from" : " to"));
      ConvertOptions o = from ? Options(c.projection, System::LatLon)
                              : Options(System::LatLon, c.projection);
      o.projection.lon_0 = c.lon_0;
      o.projection.lat_1 = c.lat_1;
      o.projection.lat_2 = c.lat_2;
      Converter converter;
      std::string error;
      EXPECT_FALSE(Converter::Make(o, converter, error));
      EXPECT_EQ(error, c.error);
    }
  }
}

}  // namespace
}  // namespace ostrel
