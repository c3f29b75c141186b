#include "grids/frontier.h"
#include "grids/grid_common.h"

#include <gtest/gtest.h>

#include <cmath>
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
  FrontierToGeographic(options, code, north, east, f.code, f.latitude, f.longitude, f.status);
  return f;
}

struct Reverse {
  std::string code, north, east;
  int status = -1;
};

Reverse FromGeographic(const std::string& options, const std::string& templateCode,
                       const std::string& latitude, const std::string& longitude) {
  Reverse r;
  GeographicToFrontier(options, templateCode, latitude, longitude, r.code, r.north, r.east,
                       r.status);
  return r;
}

TEST(FrontierToGeographic, WorkedExamples) {
  struct Case {
    const char* options;
    const char* code;
    const char* resultCode;
    const char* latitude;
    const char* longitude;
  };
  const Case cases[] = {
      // The south-east corner of section 1: 60 00 N, 120 15 W.
      {"NED", "360101201501 SES", "360101201501 SES", "   60.000000", " -120.250000"},
      {"NWD", "360101201501 SES", "360101201501 SES", "   60.000000", "  120.250000"},
      {"SED", "360101201501 SES", "360101201501 SES", "  -60.000000", " -120.250000"},
      // Unit A of section 1 at 50 N (ten columns of 1.5 minutes), its
      // north-west corner: 15 seconds north, 22.5 seconds west.
      {"NED", "350101201501ANWU", "350101201501ANWU", "   50.004167", " -120.256250"},
      // Section 100 ("00"), centre of its south edge: 50 09 N, nine and a
      // half columns west of 120 15 W.
      {"NED", "350101201500 SCS", "350101201500 SCS", "   50.150000", " -120.487500"},
      // Area letter derived from the unit letter; the blank point becomes CC
      // in unit mode.
      {"NED", "350101201501A  X", "350101201501ACCU", "   50.002083", " -120.253125"},
      {"NED", "360101201501 SE ", "360101201501 SES", "   60.000000", " -120.250000"},
      // Centre of section 11 (second column of 1.875 minutes).
      {"NED", "360101201511 CCS", "360101201511 CCS", "   60.008333", " -120.296875"},
      // Packed DMS: 60 00 30 N, 120 15 56.25 W.
      {"NES", "360101201501 CCS", "360101201501 CCS", "   600030.00", " -1201556.25"},
      // Two grid areas per degree from 70 N; 69 50 N still has four.
      {"NED", "370101203001 SES", "370101203001 SES", "   70.000000", " -120.500000"},
      {"NED", "370001201501 SES", "370001201501 SES", "   69.833333", " -120.250000"},
      {"NED", "370001204501 SES", "370001204501 SES", "   69.833333", " -120.750000"},
      // Lower case reads as upper case.
      {"ned", "360101201501 ses", "360101201501 SES", "   60.000000", " -120.250000"},
  };
  for (const Case& c : cases) {
    const Forward f = ToGeographic(c.options, c.code);
    EXPECT_EQ(f.code, c.resultCode) << c.code;
    EXPECT_EQ(f.latitude, c.latitude) << c.code;
    EXPECT_EQ(f.longitude, c.longitude) << c.code;
  }
}

TEST(FrontierToGeographic, StatusesInTheirOrder) {
  struct Case {
    const char* options;
    const char* code;
    int status;
  };
  const Case cases[] = {
      {"NE", "360101201501 SES", kGridBadInput},
      {"SXD", "360101201501 SES", kGridBadInput},
      {"NED", "360101201501 SE", kGridBadInput},
      {"NED", "260101201501 SES", kGridBadInput},
      {"NED", "36010120150A SES", kGridBadInput},  // position 12 not a digit
      {"NED", "3601012015-1 SES", kGridBadInput},
      {"NED", "360101201501 CNS", kBadReferencePoint},   // bad point, section mode
      {"NED", "340001201501 SES", kBadNorthEdge},   // north edge 4000
      {"NED", "385101201501 SES", kBadNorthEdge},   // above 8500
      {"NED", "360151201501 SES", kBadNorthMinutes},   // minutes 15
      {"NED", "360601201501 SES", kBadNorthMinutes},   // minutes 60
      {"NED", "385001201501 SES", kBadNorthernEastMinutes},   // 84 50 N with minutes 15
      {"NED", "360100479901 SES", kBadEastEdge},   // east edge 4799
      {"NED", "360101440001 SES", kBadEastEdge},   // east edge 14400
      {"NED", "360101201001 SES", kBadEastMinutes},   // minutes 10
      {"NED", "360101206001 SES", kBadEastMinutes},   // minutes 60
      {"NED", "360101201501 SEU", kBadFrontierUnit},   // unit mode without a unit letter
      {"NED", "360101201501QSEU", kBadFrontierUnit},
      {"NED", "370101201501 SES", kBadNorthernEastMinutes},   // minutes 15 at 70 N
      {"NED", "360101201500 SES", kSectionBeyond80},   // section 100 where M = 8
      {"NED", "360101201581 SES", kSectionBeyond80},
      {"NED", "369101201561 SES", kSectionBeyond60},   // 68 50 N: M = 6
      {"NED", "380101203061 SES", kSectionBeyond60},   // 80 00 N: M = 6
      {"NED", "360101201501 CNU", kBadFrontierUnit},   // CC used, then the unit check
  };
  for (const Case& c : cases) {
    const Forward f = ToGeographic(c.options, c.code);
    EXPECT_EQ(f.status, c.status) << c.code;
    EXPECT_EQ(f.latitude, kInitialAngleText) << c.code;
    EXPECT_EQ(f.longitude, kInitialAngleText) << c.code;
  }
}

TEST(GeographicToFrontier, CellsAndOffsets) {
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
      // 85 N falls into the top row, 84 50 to 85 00: latitude code 8500.
      {"NED", "3            NEU", "85", "-120", "385001200010PNEU", "       0.000", "       0.000"},
      // A grid area corner belongs to the area north and west of it.
      {"NED", "3            SES", "60", "-120.25", "360101201501ASES", "       0.000",
       "       0.000"},
      {"NWD", "3            SEU", "60", "120.25", "360101201501ASEU", "       0.000",
       "       0.000"},
      // The outer edges stay in the last cells: 40 N, 48 W and 144 W.
      {"NED", "3            SEU", "40", "-48", "340100480001ASEU", "       0.000", "       0.000"},
      {"NED", "3            SWU", "40", "-144", "340101434591DSWU", "       0.000",
       "       0.000"},
      // Packed-DMS input, 60 00 30 N 120 15 56.25 W: centre of section 1,
      // read as 60.008333 (six decimals), so just south of the centre, in
      // unit F; the unit letter is written in section mode too.
      {"NES", "3            CCS", "600030.00", "-1201556.25", "360101201501FCCS", "      -0.037",
       "       0.000"},
      // Template case and a missing area letter (U): unit A, offsets from
      // its north-west corner at 50 00 15 N, 120 15 22.5 W.
      {"NED", "3            nw", "50.002", "-120.255", "350101201501ANWU", "    -240.996",
       "      89.612"},
      // A blank point exactly in the middle of the unit or section keeps SE.
      {"NED", "3              U", "50.0020833333333333", "-120.253125", "350101201501ASEU",
       "     231.727", "    -224.049"},
      {"NED", "3              S", "50.0083333333333333", "-120.2625", "350101201501FSES",
       "     926.909", "    -896.197"},
  };
  for (const Case& c : cases) {
    const Reverse r = FromGeographic(c.options, c.templ, c.latitude, c.longitude);
    EXPECT_EQ(r.status, 0) << c.latitude << " " << c.longitude;
    EXPECT_EQ(r.code, c.code) << c.latitude << " " << c.longitude;
    EXPECT_EQ(r.north, c.north) << c.latitude << " " << c.longitude;
    EXPECT_EQ(r.east, c.east) << c.latitude << " " << c.longitude;
  }
}

TEST(GeographicToFrontier, Statuses) {
  struct Case {
    const char* options;
    const char* templ;
    const char* latitude;
    const char* longitude;
    int status;
    const char* code;
  };
  const Case cases[] = {
      {"NE", "3            CCU", "60", "-120", kGridBadInput, ""},
      {"NED", "", "60", "-120", kGridBadInput, ""},
      {"NED", "3            CCU", "", "-120", kGridBadInput, ""},
      {"NED", "3            CCU", "60", "", kGridBadInput, ""},
      {"NEX", "3", "60", "-120", kGridBadInput, "3               "},
      {"NED", "2            CCU", "60", "-120", kGridBadInput, "2            CCU"},
      {"NED", "3", "39.999999", "-120", kLatitudeOutside, "3              U"},
      {"NED", "3            CCS", "85.000001", "-120", kLatitudeOutside, "3            CCS"},
      {"NED", "3            CCS", "60", "-47.999999", kLongitudeOutside, "3            CCS"},
      {"NED", "3            CCS", "60", "-144.000001", kLongitudeOutside, "3            CCS"},
      {"NED", "3            CNS", "60", "-120", kBadReferencePoint, "3            CNS"},
  };
  for (const Case& c : cases) {
    const Reverse r = FromGeographic(c.options, c.templ, c.latitude, c.longitude);
    EXPECT_EQ(r.status, c.status) << c.templ << " " << c.latitude;
    EXPECT_EQ(r.code, c.code) << c.templ << " " << c.latitude;
    EXPECT_EQ(r.north, kInitialDistanceText);
    EXPECT_EQ(r.east, kInitialDistanceText);
  }
  // An invalid point in unit mode becomes CC and the call succeeds.
  const Reverse r = FromGeographic("NED", "3            CNU", "50.002083333333333", "-120.253125");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.code, "350101201501ACCU");
  EXPECT_EQ(r.north, "       0.000");
  EXPECT_EQ(r.east, "       0.000");
  EXPECT_THROW(FromGeographic("NED", "3", "60", "120W"), ParseError);
}

TEST(GeographicToFrontier, NearestCorner) {
  struct Case {
    const char* area;
    const char* latitude;
    const char* longitude;
    const char* corner;
  };
  // Unit A of section 1 at 50 N spans 50 00 00 to 50 00 15 N and 120 15 00
  // to 120 15 22.5 W; section 1 spans one minute by 1.5 minutes.
  const Case cases[] = {
      {"U", "50.0005", "-120.2505", "SE"}, {"U", "50.0037", "-120.2505", "NE"},
      {"U", "50.0005", "-120.2560", "SW"}, {"U", "50.0037", "-120.2560", "NW"},
      {"S", "50.0005", "-120.2505", "SE"}, {"S", "50.0160", "-120.2740", "NW"},
  };
  for (const Case& c : cases) {
    const Reverse r = FromGeographic("NED", std::string("3              ") + c.area, c.latitude,
                                     c.longitude);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.code.substr(0, 12), "350101201501") << c.latitude << " " << c.longitude;
    EXPECT_EQ(r.code.substr(13), std::string(c.corner) + c.area) << c.latitude;
    // Neither offset beyond half the cell.
    const double halfHeight = c.area[0] == 'U' ? 231.7 : 926.7;
    const double halfWidth = c.area[0] == 'U' ? 223.6 : 894.5;
    EXPECT_LE(std::abs(ReadReal(r.north)), halfHeight) << c.latitude;
    EXPECT_LE(std::abs(ReadReal(r.east)), halfWidth) << c.latitude;
  }
}

}  // namespace
}  // namespace ostrel
