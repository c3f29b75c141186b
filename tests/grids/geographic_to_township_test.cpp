// GeographicToTownship: the worked examples to the printed digit, the
// failures, the option senses, the far north and the dispatch.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "geodesy/angle_text.h"
#include "geodesy/conventions.h"
#include "grids/geographic_to_township.h"
#include "grids/location_codes.h"
#include "grids/township_status.h"

namespace ostrel {
namespace {

const std::string kBlank11 = "1           ";  // "1" and eleven blanks

struct Case {
  const char* options;
  std::string templ;
  const char* latitude;
  const char* longitude;
  const char* code;
  const char* north;
  const char* east;
  int status;
};

struct Result {
  std::string code, north, east;
  int status = -1;
};

Result Convert(const std::string& options, const std::string& templ, const std::string& lat,
               const std::string& lon) {
  Result r;
  GeographicToTownship(options, templ, lat, lon, r.code, r.north, r.east, r.status);
  return r;
}

TEST(GeographicToTownshipTest, WorkedExamples) {
  const Case cases[] = {
      // Range 1 west of the fifth meridian, base line 7.
      {"NEDNAD27", kBlank11 + "SE0L", "51.030473", "-114.018059", "1W5024011212SE3L",
       "       0.051", "      -0.021", 0},
      {"NEDNAD27", kBlank11 + "CC0S", "51.030473", "-114.018059", "1W5024011212CC3S",
       "       0.051", "    -402.925", 0},
      {"NEDNAD27", kBlank11 + "NW0L", "51.030473", "-114.018059", "1W5024011212NW3L",
       "    -402.286", "     402.851", 0},
      // Blank reference point: the nearest corner of the LSD or the section.
      {"NEDNAD27", kBlank11 + "  0L", "51.0300", "-114.0190", "1W5024011205NE3L",
       "     -52.617", "     -66.055", 0},
      {"NEDNAD27", kBlank11 + "  0S", "51.0300", "-114.0190", "1W5024011205SW3S",
       "     752.055", "     336.906", 0},
      {"NEDNAD27", kBlank11 + "@A0L", "51.0300", "-114.0190", "1W5024011205@A3L",
       "     249.135", "      34.678", 0},
      // System 1 from the second region; the section is cut by the third meridian's line.
      {"NEDNAD27", kBlank11 + "SE0S", "53.0", "-106.001", "1W2046281008SE1S", "     659.324",
       "    -112.826", township::kMeridianCut},
      // Special townships: a notch (kind 7), a kind-1 line with a meridian cut,
      // a section wholly past the kind-1 line.
      {"NEDNAD27", kBlank11 + "SE0S", "51.66", "-104.26", "1W2031161811SE3S", "     746.261",
       "     682.934", 7},
      {"NEDNAD27", kBlank11 + "SE0S", "51.66", "-102.0", "1W1031331310SE3S", "     746.261",
       "    -529.304", township::kMeridianCut + 1},
      {"NEDNAD27", kBlank11 + "SE3S", "51.64", "-103.0", "1W2031081208SE3S", "   -1478.988",
       "    -242.520", township::kCutOff + 1},
      // The fifth meridian's line cuts the last section of range 29 west of the fourth.
      {"NEDNAD27", kBlank11 + "SE0S", "51.03", "-113.99", "1W4024290907SE3S", "     752.691",
       "    -648.294", township::kMeridianCut},
      // South of township 1: outside its section.
      {"NEDNAD27", kBlank11 + "SE0S", "48.995", "-100.0", "1W1001190602SE1S", nullptr, nullptr,
       4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.latitude) + " " + c.longitude + " " + c.templ);
    const Result r = Convert(c.options, c.templ, c.latitude, c.longitude);
    EXPECT_EQ(r.code, c.code);
    if (c.north) {
      EXPECT_EQ(r.north, c.north);
    }
    if (c.east) {
      EXPECT_EQ(r.east, c.east);
    }
    EXPECT_EQ(r.status, c.status);
  }
}

TEST(GeographicToTownshipTest, ResultCodesOfTheExamples) {
  struct CodeCase {
    std::string templ;
    const char* latitude;
    const char* longitude;
    const char* code;
  };
  const CodeCase cases[] = {
      {kBlank11 + "@S0L", "51.0300", "-114.0190", "1W5024011205SC3L"},  // @S is written SC
      {kBlank11 + "SE0S", "51.03", "-94.5", "1E1024220805SE3S"},        // east of the principal meridian
      {kBlank11 + "SE0S", "60.0", "-140.99", "1WB127170604SE3S"},       // the eleventh meridian west
      {kBlank11 + "SE4S", "53.0", "-115.0", "1W5046073015SE4S"},        // system 4
      {kBlank11 + "SE5S", "50.0", "-123.0", "1W1012012101SE5S"},        // system 5, its own meridian
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.code);
    const Result r = Convert("NEDNAD27", c.templ, c.latitude, c.longitude);
    EXPECT_EQ(r.code, c.code);
    EXPECT_LT(r.status, kFailure);
  }
  EXPECT_EQ(Convert("NEDNAD27", kBlank11 + "SE4S", "53.0", "-115.0").status, 0);
}

TEST(GeographicToTownshipTest, Failures) {
  struct FailCase {
    const char* options;
    std::string templ;
    const char* latitude;
    const char* longitude;
    int status;
  };
  const FailCase cases[] = {
      {"NEDNAD27", kBlank11 + "SE0S", "48.98", "-100.0", kFailure},
      {"NEDNAD27", kBlank11 + "SE0S", "70.30", "-100.0", kFailure},
      {"NEDNAD27", kBlank11 + "SE0S", "53.0", "-141.5", kFailure},
      {"NEDNAD27", kBlank11 + "SE6S", "53.0", "-110.5", kFailure},
      {"NEDNAD27", kBlank11 + "SE1S", "53.0", "-115.0", kFailure},
      {"NEDNAD27", kBlank11 + "SE2S", "53.0", "-115.0", kFailure},
      {"NEDNAD27", kBlank11 + "XX0S", "53.0", "-110.5", kFailure},  // not a reference point of a section
      {"NEDNAD27", kBlank11 + "XX0R", "53.0", "-110.5", kFailure},
      {"NEDNAD27", "2" + kBlank11.substr(1) + "SE0S", "53.0", "-110.5", kFailure},
      {"NE", kBlank11 + "SE0S", "53.0", "-110.5", kFailure},
      {"NXDNAD27", kBlank11 + "SE0S", "53.0", "-110.5", kFailure},
      {"NEXNAD27", kBlank11 + "SE0S", "53.0", "-110.5", kFailure},
      {"NEDNAD27", "", "53.0", "-110.5", kFailure},
      {"NEDNAD27", kBlank11 + "SE0S", "", "-110.5", kFailure},
      {"NEDNAD27", kBlank11 + "SE0S", "53.0", "", kFailure},
      // The section is cut by the second meridian's line and its centre lies past it.
      {"NEDNAD27", kBlank11 + "CC0R", "51.03", "-102.001", 9900},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(std::string(c.options) + "|" + c.templ + "|" + c.latitude + "|" + c.longitude);
    Result r = Convert(c.options, c.templ, c.latitude, c.longitude);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.north, "       0.000");
    EXPECT_EQ(r.east, "       0.000");
  }
  // The result code holds the template as written into it before the failure.
  EXPECT_EQ(Convert("NEDNAD27", "1 ", "70.30", "-100.0").code, "1               ");
  EXPECT_EQ(Convert("NEDNAD27", "1", "", "-100.0").code, "");
}

TEST(GeographicToTownshipTest, TemplateRewrites) {
  // Any other area letter counts as L; a point text for area L resolves on the lattice.
  Result x = Convert("NEDNAD27", kBlank11 + "SE0X", "51.030473", "-114.018059");
  EXPECT_EQ(x.code, "1W5024011212SE3L");
  const Result l = Convert("NEDNAD27", kBlank11 + "SE0L", "51.030473", "-114.018059");
  EXPECT_EQ(x.north, l.north);
  const char* lattice[][2] = {{"@S", "SC"}, {"@W", "WC"}, {"@H", "NE"}, {"@N", "NC"},
                              {"@G", "NW"}, {"@B", "@B"}, {"@E", "CC"}, {"QQ", "CC"}};
  for (const auto& p : lattice) {
    const Result r = Convert("nednad27", kBlank11 + p[0] + "0l", "51.0300", "-114.0190");
    EXPECT_EQ(r.code.substr(12, 2), p[1]) << p[0];
    EXPECT_EQ(r.code.substr(15, 1), "L");
  }
  // A short template is padded with blanks: position 15 is then no digit.
  const Result shortTemplate = Convert("NEDNAD27", "1", "51.030473", "-114.018059");
  EXPECT_EQ(shortTemplate.status, kFailure);
  EXPECT_EQ(shortTemplate.code, "1               ");
}

TEST(GeographicToTownshipTest, OptionSensesAndNotation) {
  const Result ned = Convert("NEDNAD27", kBlank11 + "SE0L", "51.030473", "-114.018059");
  EXPECT_EQ(ned.code, "1W5024011212SE3L");
  const Result nwd = Convert("NWDNAD83", kBlank11 + "SE0L", "51.030473", "114.018059");
  const Result swd = Convert("SWD", kBlank11 + "SE0L", "-51.030473", "114.018059");
  for (const Result& r : {nwd, swd}) {
    EXPECT_EQ(r.code, ned.code);
    EXPECT_EQ(r.north, ned.north);
    EXPECT_EQ(r.east, ned.east);
    EXPECT_EQ(r.status, ned.status);
  }
  // DDDMMSS.SS input reads through DmsToDegrees: the same as its decimal form.
  const std::string lat = DegreesToDms(" 51.030000");
  const std::string lon = DegreesToDms("-114.019000");
  const Result dms = Convert("NES", kBlank11 + "  0S", lat, lon);
  const Result deg = Convert("NED", kBlank11 + "  0S", DmsToDegrees(lat), DmsToDegrees(lon));
  EXPECT_EQ(dms.code, "1W5024011205SW3S");
  EXPECT_EQ(dms.north, deg.north);
  EXPECT_EQ(dms.east, deg.east);
}

TEST(GeographicToTownshipTest, NumbersThatAreNotNumbers) {
  std::string code, north, east;
  int status = 0;
  try {
    GeographicToTownship("NEDNAD27", kBlank11 + "SE0S", "51,03", "-114.0", code, north, east,
                         status);
    FAIL() << "no parse error";
  } catch (const ParseError& e) {
    EXPECT_STREQ(e.what(), "'51,03' is not a valid floating point value");
  }
  try {
    GeographicToTownship("NEDNAD27", kBlank11 + "SE0S", "51.03", "abc", code, north, east,
                         status);
    FAIL() << "no parse error";
  } catch (const ParseError& e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
  }
  // The option letters are checked before any number is read.
  GeographicToTownship("NXD", kBlank11 + "SE0S", "51,03", "x", code, north, east, status);
  EXPECT_EQ(status, kFailure);
}

TEST(GeographicToTownshipTest, FarNorthReachesTownship244) {
  // Between the north boundary of township 242 and 70.29 N the search goes
  // on to townships 243 and 244 instead of failing.
  struct North {
    const char* latitude;
    const char* township;
    int status;
  };
  // 70.29 lies north of township 244: it stays there, outside its section.
  const North cases[] = {{"70.05", "242", 0}, {"70.12", "243", 0}, {"70.25", "244", 0},
                         {"70.29", "244", 4000}};
  for (const North& c : cases) {
    township::SearchTrace trace;
    Result r;
    township::GeographicToTownshipTraced("NEDNAD27", kBlank11 + "SE0S", c.latitude, "-110.5",
                                         r.code, r.north, r.east, r.status, trace);
    EXPECT_EQ(r.status, c.status) << c.latitude;
    EXPECT_EQ(r.code.substr(3, 3), c.township) << c.latitude;
    EXPECT_LE(trace.windowShifts, 60);
    EXPECT_LE(trace.passes, 10);
  }
}

TEST(GeographicToTownshipTest, DispatchOfTypeOne) {
  Result direct = Convert("NEDNAD27", kBlank11 + "CC0S", "51.030473", "-114.018059");
  Result via;
  GeographicToSurvey("NEDNAD27", kBlank11 + "CC0S", "51.030473", "-114.018059", via.code,
                     via.north, via.east, via.status);
  EXPECT_EQ(via.code, direct.code);
  EXPECT_EQ(via.north, direct.north);
  EXPECT_EQ(via.east, direct.east);
  EXPECT_EQ(via.status, direct.status);
}

// The offsets as numbers are what the texts are written from: the same
// code and status, and the texts written from the numbers, wherever the
// search lands or fails.
TEST(GeographicToTownshipMetres, TheNumbersTheTextsAreWrittenFrom) {
  int found = 0, failed = 0;
  for (const char* options : {"NEDNAD83", "NWDNAD27", "SEDNAD27", "NWSNAD27", "XEDNAD27"}) {
    const bool west = options[1] == 'W';
    const bool south = options[0] == 'S';
    for (const std::string& templ :
         {kBlank11 + "    0L", kBlank11 + "SE  0S", kBlank11 + "NW  0R", kBlank11 + "  3 L",
          std::string("1W5         CC0L"), std::string("2           ")}) {
      for (const auto& p : std::vector<std::pair<double, double>>{{53.5, -113.5},
                                                                  {49.0000001, -110.0000004},
                                                                  {52.1234565, -106.6543215},
                                                                  {60.0, -120.0},
                                                                  {50.12, -101.99999},
                                                                  {49.84, -95.1},
                                                                  {47.0, -100.0},
                                                                  {53.5, -60.0}}) {
        const double lat = south ? -p.first : p.first;
        const double lon = west ? -p.second : p.second;
        const std::string latitude =
            options[2] == 'S' ? DegreesToDms(WriteDegrees(lat)) : WriteDegrees(lat);
        const std::string longitude =
            options[2] == 'S' ? DegreesToDms(WriteDegrees(lon)) : WriteDegrees(lon);
        const Result text = Convert(options, templ, latitude, longitude);
        std::string code = "untouched";
        double north = -1, east = -1;
        int status = -1;
        township::SearchTrace trace;
        township::GeographicToTownshipMetres(options, templ, latitude, longitude, code, north,
                                             east, status, trace);
        ASSERT_EQ(status, text.status) << options << " " << templ << " " << latitude;
        ASSERT_EQ(code, text.code) << options << " " << templ << " " << latitude;
        if (status >= kFailure) {
          EXPECT_EQ(north, 0.0);
          EXPECT_EQ(east, 0.0);
          ++failed;
          continue;
        }
        EXPECT_EQ(WriteDistance(north), text.north) << options << " " << templ << " " << latitude;
        EXPECT_EQ(WriteDistance(east), text.east) << options << " " << templ << " " << latitude;
        ++found;
      }
    }
  }
  EXPECT_GT(found, 40);
  EXPECT_GT(failed, 40);
}

}  // namespace
}  // namespace ostrel
