#include "grids/bc_nts.h"
#include "grids/grid_common.h"

#include <gtest/gtest.h>

#include <string>

#include "geodesy/conventions.h"

namespace ostrel {
namespace {

struct Forward {
  std::string code, latitude, longitude;
  int status = -1;
};

Forward ToGeographic(const std::string& options, const std::string& code,
                     const std::string& north = "", const std::string& east = "") {
  Forward f;
  BcNtsToGeographic(options, code, north, east, f.code, f.latitude, f.longitude, f.status);
  return f;
}

struct Reverse {
  std::string code, north, east;
  int status = -1;
};

Reverse FromGeographic(const std::string& options, const std::string& templateCode,
                       const std::string& latitude, const std::string& longitude) {
  Reverse r;
  GeographicToBcNts(options, templateCode, latitude, longitude, r.code, r.north, r.east, r.status);
  return r;
}

TEST(BcNtsToGeographic, WorkedExamples) {
  struct Case {
    const char* options;
    const char* code;
    const char* latitude;
    const char* longitude;
  };
  const Case cases[] = {
      // Quarter B of unit 37: its south-east corner, west positive.
      {"NWD", "2092B05A037BSE0Q", "   48.275000", "  123.581250"},
      // Unit mode: the south-east corner of the whole unit, east positive.
      {"NED", "2092B05A037BSE0U", "   48.275000", " -123.575000"},
      // Longitude scale 2, two columns of lettered quadrangles.
      {"NED", "2087H06L100DSE0Q", "   71.495833", " -114.975000"},
      // Longitude scale 4 on a sheet at 80 N.
      {"NED", "2560D03B017ASE0Q", "   81.008333", "  -92.800000"},
      // Sheet 120 lies at 80 N with its east edge at 56 W.
      {"NED", "2120A01A001ASE0Q", "   80.000000", "  -56.000000"},
      // Lower-case code and options read as upper case.
      {"ned", "2092b05a037bse0q", "   48.275000", " -123.581250"},
      // South and packed-DMS notation: 48 16 30, 123 34 52.5.
      {"SES", "2092B05A037BSE0Q", "  -481630.00", " -1233452.50"},
  };
  for (const Case& c : cases) {
    const Forward f = ToGeographic(c.options, c.code);
    EXPECT_EQ(f.status, 0) << c.code;
    EXPECT_EQ(f.latitude, c.latitude) << c.code;
    EXPECT_EQ(f.longitude, c.longitude) << c.code;
    EXPECT_EQ(f.code, UpperCase(c.code));
  }
}

TEST(BcNtsToGeographic, StatusesInTheirOrder) {
  struct Case {
    const char* options;
    const char* code;
    int status;
  };
  const Case cases[] = {
      {"NE", "2092B05A037BSE0Q", kGridBadInput},            // options too short
      {"NXD", "2092B05A037BSE0Q", kGridBadInput},           // bad letter
      {"NEX", "2092B05A037BSE0Q", kGridBadInput},
      {"NED", "2092B05A037BSE0", kGridBadInput},            // 15 characters
      {"NED", "2092B05A037BSE0QQ", kGridBadInput},          // 17 characters
      {"NED", "3092B05A037BSE0Q", kGridBadInput},           // type digit
      {"NED", "209XB05A037BSE0Q", kGridBadInput},           // non-digit in the primary number
      {"NED", "2092B 5A037BSE0Q", kGridBadInput},           // blank in the sixteenth
      {"NED", "2092B05A03-BSE0Q", kGridBadInput},           // sign in the unit
      {"NED", "2092B05A037BXX0U", kBadReferencePoint},           // bad point, unit mode
      {"NED", "2092B05A037EXX0Q", kBadQuarter},           // checks after the point still run
      {"NED", "2092B05A037ESE0Q", kBadQuarter},           // quarter letter E
      {"NED", "2092B05A037 SE0Q", kBadQuarter},
      {"NED", "2092B05A000BSE0Q", kBadUnit},           // unit 0
      {"NED", "2092B05A101BSE0Q", kBadUnit},
      {"NED", "2092B05M037BSE0Q", kBadBlock},           // block M
      {"NED", "2121B05A037BSE0Q", kBadPrimary},           // primary 121
      {"NED", "2999B05A037BSE0Q", kBadPrimary},
      {"NED", "2092Q05A037BSE0Q", kBadLettered},           // lettered Q
      {"NED", "2092 05A037BSE0Q", kBadLettered},
      {"NED", "2092B00A037BSE0Q", kBadSixteenth},           // sixteenth 0
      {"NED", "2092B17A037BSE0Q", kBadSixteenth},
      {"NED", "2087K06L100DSE0Q", kLetteredBeyondH},           // K beyond H at 68 N
      {"NED", "2087K17L100DSE0Q", kBadSixteenth},           // kBadSixteenth comes before kLetteredBeyondH
      {"NED", "2000Z00Z000ZXX0Q", kBadQuarter},
      {"NED", "2000Z00Z000AXX0Q", kBadUnit},
  };
  for (const Case& c : cases) {
    const Forward f = ToGeographic(c.options, c.code);
    EXPECT_EQ(f.status, c.status) << c.options << " " << c.code;
    EXPECT_EQ(f.latitude, kInitialAngleText) << c.code;
    EXPECT_EQ(f.longitude, kInitialAngleText) << c.code;
  }
}

TEST(BcNtsToGeographic, ResultCodeRewrites) {
  // A bad point in quarter mode becomes CC: the centre of quarter B.
  Forward f = ToGeographic("NED", "2092B05A037BXX0Q");
  EXPECT_EQ(f.status, 0);
  EXPECT_EQ(f.code, "2092B05A037BCC0Q");
  EXPECT_EQ(f.latitude, "   48.277083");  // 48 16 37.5
  EXPECT_EQ(f.longitude, " -123.584375");  // 123 35 3.75
  // The area letter follows the quarter letter.
  f = ToGeographic("NED", "2092B05A037BSE0 ");
  EXPECT_EQ(f.code, "2092B05A037BSE0Q");
  EXPECT_EQ(f.longitude, " -123.581250");
  f = ToGeographic("NED", "2092B05A037 SE0x");
  EXPECT_EQ(f.code, "2092B05A037 SE0U");
  EXPECT_EQ(f.longitude, " -123.575000");
  // Position 15 is carried through.
  EXPECT_EQ(ToGeographic("NED", "2092B05A037BSE7Q").code, "2092B05A037BSE7Q");
  // The result code stays empty before the length check and holds the
  // upper-cased code after it.
  EXPECT_EQ(ToGeographic("NED", "2092b05").code, "");
  EXPECT_EQ(ToGeographic("NXD", "2092b05a037bse0q").code, "2092B05A037BSE0Q");
  f = ToGeographic("NED", "2092b05a037bxx0u");
  EXPECT_EQ(f.code, "2092B05A037BXX0U");
  EXPECT_EQ(f.status, kBadReferencePoint);
}

TEST(BcNtsToGeographic, Offsets) {
  // 1000 m north and east of the corner, on GRS80 at the corner's latitude
  // (111 195.669 m and 74 227.891 m per degree at 48.275).
  const Forward f = ToGeographic("NED", "2092B05A037BSE0Q", "1000", "1000");
  EXPECT_EQ(f.status, 0);
  EXPECT_EQ(f.latitude, "   48.283993");
  EXPECT_EQ(f.longitude, " -123.567778");
  // An offset that is not a number is a parse error, status still kGridBadInput.
  Forward bad;
  try {
    BcNtsToGeographic("NED", "2092B05A037BSE0Q", "1,5", "", bad.code, bad.latitude, bad.longitude,
                      bad.status);
    FAIL() << "no parse error";
  } catch (const ParseError& e) {
    EXPECT_STREQ(e.what(), "'1,5' is not a valid floating point value");
  }
  EXPECT_EQ(bad.status, kGridBadInput);
  EXPECT_EQ(bad.latitude, kInitialAngleText);
  EXPECT_THROW(ToGeographic("NED", "2092B05A037BSE0Q", "", " "), ParseError);
}

TEST(GeographicToBcNts, WorkedExamples) {
  struct Case {
    const char* options;
    const char* templ;
    const char* latitude;
    const char* longitude;
    const char* code;
    const char* north;
    const char* east;
  };
  const Case cases[] = {
      // A corner shared by four units belongs to the one whose north-west
      // corner it is.
      {"NED", "2           NW0U", "49.0", "-123.0", "2092B15L100CNW0U", "       0.000",
       "       0.000"},
      {"NWD", "2           NW0Q", "49", "123", "2092B15L100CNW0Q", "       0.000", "       0.000"},
      // 40 N lies on the south edge of the southern row, 48 W on the east
      // edge of the eastern column: sheet 000, quarter A of unit 001.
      {"NED", "2           SE0U", "40", "-48", "2000A01A001ASE0U", "       0.000", "       0.000"},
      // From the north edge the same point lies one unit height (30 seconds) south.
      {"NED", "2           NE0U", "40", "-48", "2000A01A001ANE0U", "    -925.290", "       0.000"},
      // 84 N on the north edge of the top row, 56 W on the east edge of 120.
      {"NED", "2           NE0U", "84", "-56", "2120H16I091DNE0U", "       0.000", "       0.000"},
      // The south-west corner of the grid.
      {"NED", "2           SW0U", "40", "-144", "2110D04D010BSW0U", "       0.000", "       0.000"},
      // At exactly 80 N the band 76 to 80 N is used, out to 144 W.
      {"NED", "2           NW0U", "80", "-144", "2119G13L100CNW0U", "       0.000", "       0.000"},
      // Packed-DMS input.
      {"NES", "2           NW0U", "490000.00", "-1230000.00", "2092B15L100CNW0U", "       0.000",
       "       0.000"},
      // A point on the south edge of unit 037 belongs to unit 027 below it.
      {"NED", "2           SE0Q", "48.275", "-123.58125", "2092B05A027DSE0Q", "     463.315",
       "    -463.962"},
  };
  for (const Case& c : cases) {
    const Reverse r = FromGeographic(c.options, c.templ, c.latitude, c.longitude);
    EXPECT_EQ(r.status, 0) << c.latitude << " " << c.longitude;
    EXPECT_EQ(r.code, c.code) << c.latitude << " " << c.longitude;
    EXPECT_EQ(r.north, c.north) << c.latitude << " " << c.longitude;
    EXPECT_EQ(r.east, c.east) << c.latitude << " " << c.longitude;
  }
}

TEST(GeographicToBcNts, Statuses) {
  struct Case {
    const char* options;
    const char* templ;
    const char* latitude;
    const char* longitude;
    int status;
    const char* code;
  };
  const Case cases[] = {
      {"NE", "2           CC0Q", "49", "-123", kGridBadInput, ""},
      {"NED", "", "49", "-123", kGridBadInput, ""},
      {"NED", "2           CC0Q", "", "-123", kGridBadInput, ""},
      {"NED", "2           CC0Q", "49", "", kGridBadInput, ""},
      {"NXD", "2", "49", "-123", kGridBadInput, "2               "},
      {"NED", "3           CC0Q", "49", "-123", kGridBadInput, "3           CC0Q"},
      {"NED", "2", "39.999999", "-123", kLatitudeOutside, "2              Q"},
      {"NED", "2           CC0U", "84.000001", "-123", kLatitudeOutside, "2           CC0U"},
      {"NED", "2           CC0U", "49", "-47.999999", kLongitudeOutside, "2           CC0U"},
      {"NED", "2           CC0U", "49", "-144.000001", kLongitudeOutside, "2           CC0U"},
      {"NED", "2           CC0U", "82", "-140", kOutsidePolarSheets, "2           CC0U"},
      {"NED", "2           CC0U", "80.000001", "-55", kOutsidePolarSheets, "2           CC0U"},
      {"NED", "2           XX0U", "49", "-123", kBadReferencePoint, "2           XX0U"},
  };
  for (const Case& c : cases) {
    const Reverse r = FromGeographic(c.options, c.templ, c.latitude, c.longitude);
    EXPECT_EQ(r.status, c.status) << c.templ << " " << c.latitude << " " << c.longitude;
    EXPECT_EQ(r.code, c.code) << c.templ << " " << c.latitude << " " << c.longitude;
    EXPECT_EQ(r.north, kInitialDistanceText);
    EXPECT_EQ(r.east, kInitialDistanceText);
  }
  // Latitude and longitude are read before the type digit is checked.
  EXPECT_THROW(FromGeographic("NED", "3", "4 9", "-123"), ParseError);
}

TEST(GeographicToBcNts, TemplateRewrites) {
  // A bad point in quarter mode becomes CC and the call succeeds; the point
  // lies in quarter B of unit 037.
  Reverse r = FromGeographic("NED", "2           xx0q", "48.2775", "-123.585");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.code, "2092B05A037BCC0Q");
  EXPECT_EQ(r.north, "      46.332");
  EXPECT_EQ(r.east, "     -46.391");
  // Another area letter becomes Q; the short template is padded.
  r = FromGeographic("NED", "2           CC0", "48.2775", "-123.585");
  EXPECT_EQ(r.code, "2092B05A037BCC0Q");
  // Unit mode still names the quarter; offsets are measured in the unit.
  r = FromGeographic("NED", "2           SE0U", "48.2775", "-123.585");
  EXPECT_EQ(r.code, "2092B05A037BSE0U");
  EXPECT_EQ(r.north, "     277.989");
  EXPECT_EQ(r.east, "    -742.279");
  // Position 15 and the case of the template.
  // An invalid point in unit mode stops before the description is filled.
  r = FromGeographic("NED", "2           ce7u", "48.2775", "-123.585");
  EXPECT_EQ(r.code, "2           CE7U");
  EXPECT_EQ(r.status, kBadReferencePoint);
}

TEST(GeographicToBcNts, NearestCorner) {
  struct Case {
    const char* latitude;
    const char* longitude;
    const char* corner;
  };
  // Unit 037 of 092B05A spans 48.275 to 48.283333 N and 123.575 to
  // 123.5875 W; its middle is 48.2791667, 123.58125.
  const Case cases[] = {
      {"48.276", "-123.576", "SE"},
      {"48.282", "-123.576", "NE"},
      {"48.276", "-123.586", "SW"},
      {"48.282", "-123.586", "NW"},
  };
  for (const Case& c : cases) {
    const Reverse r = FromGeographic("NED", "2             0U", c.latitude, c.longitude);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.code, std::string("2092B05A037") + r.code[11] + c.corner + "0U") << c.latitude;
    // No offset beyond half the cell: 15 seconds (463 m), 22.5 seconds (464 m).
    EXPECT_LE(std::abs(ReadReal(r.north)), 463.4) << c.latitude;
    EXPECT_LE(std::abs(ReadReal(r.east)), 464.5) << c.latitude;
  }
}

}  // namespace
}  // namespace ostrel
