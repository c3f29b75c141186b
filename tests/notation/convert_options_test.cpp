// Options by name, as the tool and the Python module read them.
#include <gtest/gtest.h>

#include <string>

#include "notation/convert_options.h"

namespace ostrel {
namespace {

TEST(ConvertOptions, ReadsEveryValuedOptionByName) {
  ConvertOptions o;
  std::string error;
  struct Case {
    const char* name;
    const char* value;
  };
  const Case cases[] = {{"from", "ats"},  {"to", "MGRS"},   {"datum", "NAD27"}, {"point", "nearest"},
                        {"area", "quarter"}, {"zone", "11U"}, {"precision", "3"}, {"lat_0", "49"},
                        {"lon_0", "-115"}, {"lat_1", "50.5"}, {"lat_2", "55"},   {"k_0", "0.9996"},
                        {"x_0", "500000"}, {"y_0", "-1e3"},  {"alpha", "12"},
                        {"from_datum", "nad27"}, {"to_datum", "NAD83"}};
  // Each option is expected to be accepted, and the error text is printed with the name so that a
  // failing case shows its reason.
  for (const Case& c : cases)
    EXPECT_EQ(ReadConvertOption(c.name, c.value, "--", o, error), OptionRead::kSet) << c.name << error;
  // The system names are matched without regard to case: "ats" gives the township system and
  // "MGRS" the military grid.
  EXPECT_EQ(o.from, System::Township);
  EXPECT_EQ(o.to, System::Military);
  EXPECT_EQ(o.datum, "NAD27");
  // The datum values keep the case they were given in, so "nad27" is not upper-cased.
  EXPECT_EQ(o.fromDatum, "nad27");
  EXPECT_EQ(o.toDatum, "NAD83");
  // The point name "nearest" is stored as two spaces rather than as its word.
  EXPECT_EQ(o.point, "  ");
  // Area names are reduced to one letter, and "quarter" becomes 'Q'.
  EXPECT_EQ(o.area, 'Q');
  EXPECT_EQ(o.zone, "11U");
  EXPECT_EQ(o.precision, 3);
  EXPECT_EQ(o.projection.lat_0, 49.0);
  EXPECT_EQ(o.projection.lon_0, -115.0);
  EXPECT_EQ(o.projection.lat_1, 50.5);
  EXPECT_EQ(o.projection.lat_2, 55.0);
  // The name k_0 fills projection.k; the bad-values test shows that plain "k" is read too.
  EXPECT_EQ(o.projection.k, 0.9996);
  EXPECT_EQ(o.projection.x_0, 500000.0);
  EXPECT_EQ(o.projection.alpha, 12.0);
}

TEST(ConvertOptions, SectionRoadIsASectionWithItsRoadAllowances) {
  // These spellings ignore case, accept '+' or '-' between the words, and include the bare letter
  // R.
  for (const char* value : {"section-road", "Section-Road", "section+road", "R"}) {
    ConvertOptions o;
    std::string error;
    EXPECT_EQ(ReadConvertOption("area", value, "--", o, error), OptionRead::kSet) << value;
    EXPECT_EQ(o.area, 'R') << value;
  }
}

TEST(ConvertOptions, BadValuesNameTheOptionAsTheFrontEndWritesIt) {
  struct Case {
    const char* name;
    const char* value;
    const char* prefix;
    const char* message;
  };
  // The prefix is written before the option name in each message, as "--precision" or "precision".
  // "nan" is refused as a number, and "road" in any case gets its own message pointing to
  // section-road.
  const Case cases[] = {
      {"precision", "five", "--", "--precision needs a whole number, got 'five'"},
      {"precision", "five", "", "precision needs a whole number, got 'five'"},
      {"lat_1", "north", "", "lat_1 needs a number, got 'north'"},
      {"k", "nan", "--", "--k needs a number, got 'nan'"},
      {"to", "gps", "", "unknown system 'gps' (dls, nts, frontier, latlon, utm, tm, lambert, polyconic, mgrs)"},
      {"area", "acre", "--", "unknown area 'acre' (lsd, quarter, section, section-road, unit)"},
      {"area", "road", "--",
       "area 'road' is a road allowance alone, no cell a result is given in: section-road is a "
       "section with its road allowances (a grid draws road allowances alone)"},
      {"area", "Road", "", "area 'road' is a road allowance alone, no cell a result is given in: "
       "section-road is a section with its road allowances (a grid draws road allowances alone)"},
  };
  for (const Case& c : cases) {
    ConvertOptions o;
    std::string error;
    EXPECT_EQ(ReadConvertOption(c.name, c.value, c.prefix, o, error), OptionRead::kBad);
    EXPECT_EQ(error, c.message);
  }
  ConvertOptions o;
  std::string error;
  // An unknown name gives kUnknown and leaves the error empty, unlike a bad value, which gives
  // kBad and a message.
  EXPECT_EQ(ReadConvertOption("colour", "red", "--", o, error), OptionRead::kUnknown);
  EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace ostrel
