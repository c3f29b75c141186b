/*
 * Checks the page-code builders and the parameter-text rebuilders against literal results. Codes
 * are built from the fields as typed, with no normalising, and any required field left empty gives
 * "". Projection parameters are rebuilt into fixed 12-character cells, and a field marked south or
 * west is written negated with six decimals. The rebuild throws on a lone sign, leaving text
 * holding the cells written before the throw.
 */
#include "app/page_texts.h"

#include <gtest/gtest.h>

#include "geodesy/conventions.h"

namespace quorvel {
namespace {

TEST(TownshipCode, BuiltFromTheFieldsAsTheyStand) {
  TownshipFields f{.section = "16", .township = "024", .range = "01", .meridian = "W5"};
  EXPECT_EQ(TownshipCode(f), "");  // "LSD" chosen and no LSD
  // Area 1 needs no LSD, and the empty LSD is written as "00". The last character follows the
  // area, with S for 1, R for 2 and L for 0.
  f.area = 1;
  EXPECT_EQ(TownshipCode(f), "1W5024011600CC0S");
  f = {.lsd = "09", .section = "16", .township = "024", .range = "01", .meridian = "W5",
       .area = 2, .point = "NE", .aType = true};
  EXPECT_EQ(TownshipCode(f), "1W5024011609NE3R");
  f.area = 0;
  EXPECT_EQ(TownshipCode(f), "1W5024011609NE3L");
  f.meridian.clear();
  EXPECT_EQ(TownshipCode(f), "");
  // An entry not yet normalised gives a code of another length.
  f = {.lsd = "09", .section = "16", .township = "24", .range = "01", .meridian = "W5"};
  EXPECT_EQ(TownshipCode(f), "1W524011609CC0L");
}

TEST(BcNtsCode, BuiltFromTheFieldsAsTheyStand) {
  // Without a quarter, area 0 has nothing to build on, and the quarter position is written as a
  // blank when area 1 is used.
  BcNtsFields f{.unit = "004", .zone = "A", .primary = "093", .lettered = "P", .sixteenth = "09"};
  EXPECT_EQ(BcNtsCode(f), "");
  f.area = 1;
  EXPECT_EQ(BcNtsCode(f), "2093P09A004 CC0U");
  f.quarter = "D";
  f.area = 0;
  f.point = "SW";
  EXPECT_EQ(BcNtsCode(f), "2093P09A004DSW0Q");
  f.sixteenth.clear();
  EXPECT_EQ(BcNtsCode(f), "");
}

TEST(FrontierCode, BuiltFromTheFieldsAsTheyStand) {
  FrontierFields f{.section = "00", .latitude = "60", .latitudeMinutes = "10",
                   .longitude = "110", .longitudeMinutes = "15"};
  // Area 0 needs the unit, so it gives "" until one is typed.
  EXPECT_EQ(FrontierCode(f), "");
  f.area = 1;
  EXPECT_EQ(FrontierCode(f), "360101101500 CCS");
  f.unit = "P";
  f.area = 0;
  EXPECT_EQ(FrontierCode(f), "360101101500PCCU");
}

TEST(Templates, EndRewrittenFromTheGroups) {
  // Only the end of a template is rewritten, with the point group, the aType digit and the area
  // letter. Leading characters stay as given.
  EXPECT_EQ(TownshipTemplate("1           CC0L", "CC", true, 1), "1           CC3S");
  EXPECT_EQ(TownshipTemplate("1           CC3S", "SW", false, 2), "1           SW0R");
  EXPECT_EQ(BcNtsTemplate("2           CC0Q", "NW", 1), "2           NW0U");
  EXPECT_EQ(FrontierTemplate("3            CCU", "NE", 0), "3            NEU");
  EXPECT_EQ(FrontierTemplate("3            NEU", "CC", 1), "3            CCS");
}

TEST(ProjectionParams, MercatorFieldsInPlace) {
  MercatorFields f{.base = "0.0", .oblique = "0.0", .scale = "0.9996", .northOrigin = "0.0",
                   .eastOrigin = "500000.0", .centralMeridian = "114"};
  std::string text = "old";
  RebuildMercatorParams(text, f);
  // Five cells of 12 characters make 60. The unsigned base is right-aligned while the other fields
  // are left-aligned as typed, and the earlier content of text is discarded.
  EXPECT_EQ(text, "         0.0"
                  "0.0         "
                  "0.9996      "
                  "0.0         "
                  "500000.0    ");
  // With south set, base "10" is negated and written as "  -10.000000", right-aligned in its cell.
  f.south = true;
  f.base = "10";
  RebuildMercatorParams(text, f);
  EXPECT_EQ(text.substr(0, 12), "  -10.000000");
  // The source page waits for its easting and northing.
  RebuildSourceMercatorParams(text, f, "500000", "");
  EXPECT_EQ(text, "");
  RebuildSourceMercatorParams(text, f, "500000", "5500000");
  EXPECT_EQ(text.size(), 60u);
  // An empty central meridian empties the whole text, as a missing easting or northing does on the
  // source page.
  f.centralMeridian.clear();
  RebuildMercatorParams(text, f);
  EXPECT_EQ(text, "");
}

TEST(ProjectionParams, LambertAndPolyconicSignedFields) {
  LambertFields l{.centralMeridian = "95", .base = "0.0", .northLatitude = "77.0",
                  .southLatitude = "49.0", .northOrigin = "0.0", .eastOrigin = "0.0"};
  std::string text;
  RebuildLambertParams(text, l);
  // The central meridian is west by default, so "95" becomes "-95.000000". The other four fields
  // stay as typed.
  EXPECT_EQ(text, "  -95.000000"
                  "0.0         "
                  "77.0        "
                  "49.0        "
                  "0.0         "
                  "0.0         ");
  // Turning west off leaves "95" as typed. southSouth negates the southern parallel, the fourth
  // cell at offset 36.
  l.west = false;
  l.southSouth = true;
  RebuildLambertParams(text, l);
  EXPECT_EQ(text.substr(0, 12), "95          ");
  EXPECT_EQ(text.substr(36, 12), "  -49.000000");
  RebuildSourceLambertParams(text, l, "", "1");
  EXPECT_EQ(text, "");

  PolyconicFields p{.centralMeridian = "120", .base = "45", .northOrigin = "0.0",
                    .eastOrigin = "1000", .south = true};
  // Both the meridian and the base are negated here, the base because south is set, so only the
  // origins keep their typed text, in four cells totalling 48.
  RebuildPolyconicParams(text, p);
  EXPECT_EQ(text, " -120.000000"
                  "  -45.000000"
                  "0.0         "
                  "1000        ");
  RebuildSourcePolyconicParams(text, p, "1", "2");
  EXPECT_EQ(text.size(), 48u);
}

TEST(ProjectionParams, ALoneSignStopsTheRebuildAfterTheFieldsBeforeIt) {
  LambertFields l{.centralMeridian = "95", .base = "-", .northLatitude = "77.0",
                  .southLatitude = "49.0", .northOrigin = "0.0", .eastOrigin = "0.0",
                  .south = true};
  std::string text = "stale";
  // The meridian cell is already written when base "-" fails to parse, so text holds just that one
  // cell instead of "stale".
  EXPECT_THROW(RebuildLambertParams(text, l), ostrel::ParseError);
  EXPECT_EQ(text, "  -95.000000");
  // With "E" and "N" chosen nothing is read, and the sign is kept as typed.
  l.west = false;
  l.south = false;
  l.centralMeridian = "-";
  RebuildLambertParams(text, l);
  EXPECT_EQ(text.substr(0, 24), "-           -           ");
}

}  // namespace
}  // namespace quorvel
