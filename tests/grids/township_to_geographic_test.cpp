#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "geodesy/conventions.h"
#include "grids/location_codes.h"
#include "grids/township_status.h"
#include "grids/township_to_geographic.h"

namespace ostrel {
namespace {

struct Located {
  std::string code = "untouched";
  std::string latitude = "untouched";
  std::string longitude = "untouched";
  int status = -1;
};

Located Locate(const std::string& options, const std::string& code, const std::string& north = "",
               const std::string& east = "") {
  Located out;
  TownshipToGeographic(options, code, north, east, out.code, out.latitude, out.longitude,
                       out.status);
  return out;
}

// The worked examples: every printed value to the digit.
TEST(TownshipToGeographic, WorkedExamples) {
  struct Case {
    const char* options;
    const char* code;
    const char* north;
    const char* east;
    const char* resultCode;
    const char* latitude;
    const char* longitude;
    int status;
  };
  for (const Case& c : std::vector<Case>{
           // Section 16 of township 24, range 1, west of the fifth meridian.
           {"NEDNAD27", "1W5024011600SE0S", "0", "0", "1W5024011600SE3S", "51.037898", "-114.070597", 0},
           {"NEDNAD27", "1W5024011612CC0L", "0", "0", "1W5024011612CC3L", "51.046938", "-114.090694", 0},
           // Township 50, range 10, section 12, west of the fourth meridian.
           {"NWDNAD27", "1W4050101200SE0S", "", "", "1W4050101200SE3S", "53.292133", "111.320690", 0},
           {"NWDNAD27", "1W4050101200NW0S", "", "", "1W4050101200NW3S", "53.306610", "111.344758", 0},
           {"NWDNAD27", "1W4050101200NW0R", "", "", "1W4050101200NW3R", "53.306611", "111.345059", township::kWestRoad},
           {"NWDNAD27", "1W4050101200SW0R", "", "", "1W4050101200SW3R", "53.292150", "111.345059", township::kWestRoad},
           {"NWDNAD27", "1W4050101200SE0S", "100", "-50", "1W4050101200SE3S", "53.293032", "111.321440", 0},
           {"NWSNAD27", "1W4050101200SE0S", "", "", "1W4050101200SE3S", "531731.68", "1111914.48", 0},
           {"SEDNAD27", "1W4050101200SE0S", "", "", "1W4050101200SE3S", "-53.292133", "-111.320690", 0},
           {"nwdnad27", "1w4050101200se0s", "", "", "1W4050101200SE3S", "53.292133", "111.320690", 0},
           {"NWD", "1W4050101205@A0L", "", "", "1W4050101205@A3L", "53.296666", "111.340245", 0},
           // Survey regions: the system digit written back.
           {"NWDNAD27", "1W1010101200SE0S", "", "", "1W1010101200SE1S", "49.812909", "98.686829", 0},
           {"NWDNAD27", "1W2020051200SE0S", "", "", "1W2020051200SE2S", "50.694678", "102.563515", 0},
           {"NWDNAD27", "1E1010051200SE0S", "", "", "1E1010051200SE1S", "49.811048", "96.776024", 0},
           // Systems 4 and 5, asked for by their letters.
           {"NWDNAD27", "1W6050101200SERS", "", "", "1W6050101200SE4S", "53.294043", "119.316384", 0},
           {"NWDNAD27", "1W1050101200SECS", "", "", "1W1050101200SE5S", "53.267382", "124.229568", 0},
           // Townships on either side of a correction line.
           {"NWDNAD27", "1W4006101200SE0S", "", "", "1W4006101200SE3S", "49.450342", "111.215949", 0},
           {"NWDNAD27", "1W4007101200SE0S", "", "", "1W4007101200SE3S", "49.538454", "111.222999", 0},
           // A section cut by the fifth meridian's line.
           {"NWDNAD27", "1W4024290907SE0S", "", "", "1W4024290907SE3S", "51.023237", "113.980764", township::kMeridianCut},
           // Special townships.
           {"NWDNAD27", "1E1011121200NW0S", "", "", "1E1011121200NW3S", "49.902756", "95.842435", 0},
           {"NWDNAD27", "1W2031161811SE0S", "", "", "1W2031161811SE3S", "51.653293", "104.269867", 7},
           {"NWDNAD27", "1W2019051200CC0S", "", "", "1W2019051200CC2S", "50.613525", "102.574921", 0},
       }) {
    const Located got = Locate(c.options, c.code, c.north, c.east);
    EXPECT_EQ(got.code, c.resultCode) << c.code;
    EXPECT_EQ(got.latitude, PadLeft(c.latitude)) << c.code;
    EXPECT_EQ(got.longitude, PadLeft(c.longitude)) << c.code;
    EXPECT_EQ(got.status, c.status) << c.code;
  }
}

// The point against its reference area, and empty offsets read as zero.
TEST(TownshipToGeographic, OffsetsGradeThePoint) {
  struct Case {
    const char* north;
    const char* east;
    int status;
  };
  for (const Case& c : std::vector<Case>{
           {"0", "0", 0}, {"100", "-50", 0}, {"-10", "0", 4000}, {"0", "30", 4000}, {"", "", 0}}) {
    EXPECT_EQ(Locate("NWDNAD27", "1W4050101200SE0S", c.north, c.east).status, c.status)
        << c.north << " " << c.east;
  }
  EXPECT_EQ(Locate("NWDNAD27", "1W4050101200SE0S", "", "").latitude,
            Locate("NWDNAD27", "1W4050101200SE0S", "0", "0").latitude);
  EXPECT_EQ(Locate("NWDNAD27", "1W4050101200SE0S", " 0.0 ", "0E3").longitude,
            Locate("NWDNAD27", "1W4050101200SE0S", "", "").longitude);
}

// Failures: zero angles, the status, and the code as far as it was rewritten.
TEST(TownshipToGeographic, Failures) {
  struct Case {
    const char* options;
    const char* code;
    const char* resultCode;
    int status;
  };
  for (const Case& c : std::vector<Case>{
           // Length of the options and of the code: nothing written back.
           {"NW", "1W4050101200SE0S", "", kFailure},
           {"NWDNAD27", "1W4050101200SE0", "", kFailure},
           {"NWDNAD27", "1W4050101200SE0SS", "", kFailure},
           {"NWDNAD27", "", "", kFailure},
           // Option letters.
           {"NXDNAD27", "1w4050101200se0s", "1W4050101200SE0S", kFailure},
           {"XWD", "1W4050101200SE0S", "1W4050101200SE0S", kFailure},
           {"NWX", "1W4050101200SE0S", "1W4050101200SE0S", kFailure},
           // Type digit and digit fields.
           {"NWD", "2W4050101200SE0S", "2W4050101200SE0S", kFailure},
           {"NWD", "1W405010A200SE0S", "1W405010A200SE0S", kFailure},
           {"NWD", "1W4 50101200SE0S", "1W4 50101200SE0S", kFailure},
           // System letters are written back before their checks.
           {"NWD", "1W4050101200SERS", "1W4050101200SE4S", kFailure},
           {"NWD", "1W2050101200SECS", "1W2050101200SE5S", kFailure},
           {"NWD", "1E6050101200SE4S", "1E6050101200SE4S", kFailure},
           {"NWD", "1W4050101200SE6S", "1W4050101200SE6S", kFailure},
           {"NWD", "1W4050101200SEXS", "1W4050101200SEXS", kFailure},
           // Area L needs an LSD; another area letter is written back.
           {"NWD", "1W4050101200SE0L", "1W4050101200SE0L", kFailure},
           {"NWD", "1W4050101200XX0S", "1W4050101200XX0S", kFailure},
           {"NWD", "1W4000101205SE0X", "1W4000101205SE0L", kFailure},
           // Township, range and meridian label.
           {"NWD", "1W4245101200SE0S", "1W4245101200SE0S", kFailure},
           {"NWD", "1W4050001200SE0S", "1W4050001200SE0S", kFailure},
           {"NWD", "1W4050351200SE0S", "1W4050351200SE0S", kFailure},
           {"NWD", "1X4050101200SE0S", "1X4050101200SE0S", kFailure},
           {"NWD", "1W0050101200SE0S", "1W0050101200SE0S", kFailure},
           {"NWD", "1ED050101200SE0S", "1ED050101200SE0S", kFailure},
           {"NWD", "1W?050101200SE0S", "1W?050101200SE0S", kFailure},
           // System digits that do not suit the label.
           {"NWD", "1E2050101200SE1S", "1E2050101200SE1S", kFailure},
           {"NWD", "1E1050101200SE2S", "1E1050101200SE2S", kFailure},
           {"NWD", "1W4050101200SE1S", "1W4050101200SE1S", kFailure},
           {"NWD", "1W1050101200SE2S", "1W1050101200SE2S", kFailure},
           // Section and LSD.
           {"NWD", "1W4050100000SE0S", "1W4050100000SE0S", kFailure},
           {"NWD", "1W4050103700SE0S", "1W4050103700SE0S", kFailure},
           {"NWD", "1W4050101217SE0L", "1W4050101217SE0L", kFailure},
           // Rejected by the normalisation; the lattice point is already written back.
           {"NWD", "1W2010011205@S1L", "1W2010011205SC1L", kFailure},
           // Past the next meridian; the last meridian has no ranges.
           {"NWDNAD27", "1W4024300100SE0S", "1W4024300100SE0S", kFailure},
           {"NWDNAD27", "1WC024010100SE0S", "1WC024010100SE0S", kFailure},
           {"NWDNAD27", "1WC024010100SE4S", "1WC024010100SE4S", kFailure},
           // An A-type township whose centre lies past its moved north line.
           {"NWDNAD27", "1W2019051200CC3S", "1W2019051200CC3S", 9002},
       }) {
    const Located got = Locate(c.options, c.code, "", "");
    EXPECT_EQ(got.code, c.resultCode) << c.options << " " << c.code;
    EXPECT_EQ(got.latitude, kInitialAngleText) << c.code;
    EXPECT_EQ(got.longitude, kInitialAngleText) << c.code;
    EXPECT_EQ(got.status, c.status) << c.options << " " << c.code;
  }
}

// Township 0 lies south of the first base line and is not laid out: it is
// rejected, while township 1 is laid out from 49.0 (its south road moved by
// the correction of base line 0).
TEST(TownshipToGeographic, TownshipZeroIsRejected) {
  const Located zero = Locate("NWD", "1W4000101200SE0S");
  EXPECT_EQ(zero.status, kFailure);
  EXPECT_EQ(zero.latitude, kInitialAngleText);
  const Located one = Locate("NWD", "1W4001100100SE0S");
  EXPECT_EQ(one.status, 0);
  EXPECT_GT(ReadReal(one.latitude), 48.99);
  EXPECT_LT(ReadReal(one.latitude), 49.01);
}

// The reference area letter and the point texts that are written back.
TEST(TownshipToGeographic, WrittenBackPointAndArea) {
  struct Case {
    const char* code;
    const char* resultCode;
  };
  for (const Case& c : std::vector<Case>{
           {"1W4050101200SE0X", "1W4050101200SE3S"},
           {"1W4050101205SE0X", "1W4050101205SE3L"},
           {"1W4050101205@S0L", "1W4050101205SC3L"},
           {"1W4050101205@W0L", "1W4050101205WC3L"},
           {"1W4050101205@H0L", "1W4050101205NE3L"},
           {"1W4050101205@N0L", "1W4050101205NC3L"},
           {"1W4050101205@G0L", "1W4050101205NW3L"},
           {"1W4050101205@B0L", "1W4050101205@B3L"},
           {"1W4050101205@E0L", "1W4050101205CC3L"},
           {"1W4050101205XX0L", "1W4050101205CC3L"},
           {"1W4050101205  0L", "1W4050101205CC3L"},
           {"1W4050101205@a0l", "1W4050101205@A3L"},
           // A digit other than 0 stays as given.
           {"1W4050101205SE3L", "1W4050101205SE3L"},
       }) {
    const Located got = Locate("NWD", c.code);
    EXPECT_LT(got.status, kFailure) << c.code;
    EXPECT_EQ(got.code, c.resultCode) << c.code;
  }
  // The area letter X takes the LSD's place: the same point as area L.
  EXPECT_EQ(Locate("NWD", "1W4050101205CC0X").latitude, Locate("NWD", "1W4050101205CC0L").latitude);
  EXPECT_EQ(Locate("NWD", "1W4050101200CC0X").latitude, Locate("NWD", "1W4050101200CC0S").latitude);
  // The centre of the LSD is its lattice point (3, 3) whatever names it.
  EXPECT_EQ(Locate("NWD", "1W4050101205@M0L").longitude, Locate("NWD", "1W4050101205CC0L").longitude);
}

// An LSD lies inside its section; the reference points of a section keep
// their order on the ground.
TEST(TownshipToGeographic, PointsOfOneSection) {
  const double south = ReadReal(Locate("NWD", "1W4050101200SE0S").latitude);
  const double north = ReadReal(Locate("NWD", "1W4050101200NE0S").latitude);
  const double east = ReadReal(Locate("NWD", "1W4050101200SE0S").longitude);
  const double west = ReadReal(Locate("NWD", "1W4050101200SW0S").longitude);
  EXPECT_LT(south, north);
  EXPECT_LT(east, west);
  for (int lsd = 1; lsd <= 16; ++lsd) {
    const std::string code = "1W40501012" + WriteZeroPadded(lsd, 2) + "CC0L";
    const Located got = Locate("NWD", code);
    ASSERT_EQ(got.status, 0) << code;
    EXPECT_GT(ReadReal(got.latitude), south) << code;
    EXPECT_LT(ReadReal(got.latitude), north) << code;
    EXPECT_GT(ReadReal(got.longitude), east) << code;
    EXPECT_LT(ReadReal(got.longitude), west) << code;
  }
}

TEST(TownshipToGeographic, OffsetThatIsNotANumber) {
  std::string code;
  std::string latitude;
  std::string longitude;
  int status = -1;
  try {
    TownshipToGeographic("NWD", "1W4050101200SE0S", "12 5", "0", code, latitude, longitude,
                         status);
    FAIL() << "no parse error";
  } catch (const ParseError& e) {
    EXPECT_STREQ(e.what(), "'12 5' is not a valid floating point value");
  }
  EXPECT_EQ(latitude, kInitialAngleText);
  EXPECT_THROW(Locate("NWD", "1W4050101200SE0S", "0", "1,5"), ParseError);
  // Offsets are read only after the code has passed its checks.
  EXPECT_EQ(Locate("NWD", "1W4050101200SE6S", "x", "y").status, kFailure);
}

// Huge offsets give a point far away or a failure, never a text that is not
// a number.
TEST(TownshipToGeographic, HugeOffsets) {
  for (const char* offset : {"1e300", "-1e300", "1.7e308", "-1.7e308", "1e-300"}) {
    for (const char* options : {"NWD", "NWS"}) {
      const Located got = Locate(options, "1W4050101200SE0S", offset, offset);
      for (const std::string& text : {got.latitude, got.longitude}) {
        EXPECT_EQ(text.find("nan"), std::string::npos) << offset;
        EXPECT_EQ(text.find("inf"), std::string::npos) << offset;
      }
      if (got.status >= kFailure) {
        EXPECT_EQ(got.latitude, kInitialAngleText);
      }
    }
  }
}

// Codes of any length and content, offsets of any text: a status or the
// parse error, and outputs that are numbers.
TEST(TownshipToGeographic, AnyInput) {
  std::mt19937 random(20261215);
  const std::string alphabet = "0123456789EWRSLC@ABNXwe -.+\x01\xff";
  const std::vector<std::string> bases = {"1W4050101200SE0S", "1E1011121200NW0S", "1W2031161811SE0S",
                                          "1W4024290907SE0S", "1W2019051200CC3S", "1W5024011612CC0L",
                                          "1W1050101200SECS", "1W6050101200SERS"};
  auto check = [](const std::string& options, const std::string& code, const std::string& north,
                  const std::string& east) {
    Located got;
    try {
      TownshipToGeographic(options, code, north, east, got.code, got.latitude, got.longitude,
                           got.status);
    } catch (const ParseError&) {
      return;
    }
    ASSERT_GE(got.status, 0) << code;
    for (const std::string& text : {got.latitude, got.longitude}) {
      double value = 0.0;
      ASSERT_TRUE(TryReadReal(text, value)) << code << " -> " << text;
    }
    if (got.status >= kFailure) {
      EXPECT_EQ(got.latitude, kInitialAngleText) << code;
      EXPECT_EQ(got.longitude, kInitialAngleText) << code;
    }
    if (code.size() != 16 || options.size() < 3) {
      EXPECT_EQ(got.code, "");
    }
  };
  // Every byte in every position of a few valid codes.
  for (const std::string& base : bases) {
    for (std::size_t i = 0; i < base.size(); ++i) {
      for (int b = 0; b < 256; ++b) {
        std::string code = base;
        code[i] = static_cast<char>(b);
        check("NWD", code, "", "");
      }
    }
  }
  // Random codes of random length, random options and offsets.
  std::uniform_int_distribution<int> length(0, 20);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> which(0, static_cast<int>(bases.size()) - 1);
  const std::vector<std::string> offsets = {"", "0", "-25000", "1e5", "abc", " 12.5 ", "1e308"};
  const std::vector<std::string> options = {"NWD", "SES", "nws", "NW", "", "NEDNAD83", "XWD"};
  for (int n = 0; n < 4000; ++n) {
    std::string code = n % 2 == 0 ? bases[which(random)] : std::string();
    if (code.empty()) {
      const int len = length(random);
      for (int k = 0; k < len; ++k) code += alphabet[pick(random)];
    } else {
      for (int k = 0; k < 3; ++k) code[pick(random) % code.size()] = alphabet[pick(random)];
    }
    check(options[n % options.size()], code, offsets[(n / 7) % offsets.size()],
          offsets[(n / 3) % offsets.size()]);
  }
}

// Range 33 of township 24 is the last west of the first meridian: the second
// meridian's line (102.0045833333333, no correction on base line 7) cuts its
// third section column and leaves the columns west of it wholly past.
TEST(TownshipToGeographic, MeridianLine) {
  struct Case {
    const char* code;
    int status;
  };
  for (const Case& c : std::vector<Case>{
           {"1W1024330300SE0S", township::kMeridianCut},   // cut, the point east of the line
           {"1W1024330300NW0S", township::kMeridianCut},   // cut, the point moved to the line
           {"1W1024330400NW0S", 7900},  // wholly past, the point on the line
           {"1W1024330400NW0R", 7900},
           {"1W1024330400SE0S", 9900},  // wholly past, the point beyond the line
           {"1W1024330600CC0R", 9900},
           {"1W1024330601CC0L", 9900},  // an LSD of a section wholly past
           {"1W1024340100SE0S", kFailure},  // the range lies past the line
       }) {
    EXPECT_EQ(Locate("NEDNAD27", c.code).status, c.status) << c.code;
  }
  // Area R goes onto the line, area S onto the line less the road allowance.
  const std::string line = WriteDegrees(-102.0045833333333);
  EXPECT_EQ(Locate("NEDNAD27", "1W1024330400NW0R").longitude, line);
  const double sectionWest = ReadReal(Locate("NEDNAD27", "1W1024330400NW0S").longitude);
  EXPECT_EQ(Locate("NEDNAD27", "1W1024330300NW0S").longitude, WriteDegrees(sectionWest));
  EXPECT_GT(sectionWest, -102.0045833333333);
  EXPECT_LT(sectionWest, -102.0045833333333 + 0.0005);
}

// The survey dispatcher sends a type-1 code here, with all its outputs.
TEST(TownshipToGeographic, ReachedThroughTheSurveyDispatcher) {
  for (const char* code : {"1W5024011600SE0S", "1w2019051200cc3s", "1W4050101200SE0"}) {
    const Located direct = Locate("NEDNAD27", code, "100", "-50");
    Located routed;
    SurveyToGeographic("NEDNAD27", code, "100", "-50", routed.code, routed.latitude,
                       routed.longitude, routed.status);
    EXPECT_EQ(routed.code, direct.code) << code;
    EXPECT_EQ(routed.latitude, direct.latitude) << code;
    EXPECT_EQ(routed.longitude, direct.longitude) << code;
    EXPECT_EQ(routed.status, direct.status) << code;
  }
}

// A code laid out once gives, for any offsets, the numbers and the status
// the text routine writes, in any order of offsets and however often; a
// layout used for one code after another gives what a fresh one does.
TEST(TownshipPointLayout, SameAsTheTextRoutine) {
  const std::vector<const char*> codes = {
      "1W5024011600SE0S", "1W5024011612CC0L", "1W4050101200NW0R", "1W4050101205@A0L",
      "1W1010101200SE0S", "1E1010051200SE0S", "1W6050101200SERS", "1W1050101200SECS",
      "1W4006101200SE0S", "1W4024290907SE0S", "1E1011121200NW0S", "1W2031161811SE0S",
      "1W2019051200CC0S", "1w4050101200se0s",
      // Refused by the checks or the layout.
      "1W4050101200XX0S", "1W0050101200SE0S", "1W4000101200SE0S", "1W4050103700SE0S",
      "1W405010120", "2W4050101200SE0S"};
  const double offsets[][2] = {{0, 0}, {100, -50}, {-0.0004, 0.0}, {-1234.567, 2500.25},
                               {0, -0.0}, {30000, 30000}, {100, -50}};
  int found = 0, failed = 0;
  TownshipPointLayout reused;
  for (const char* options : {"NEDNAD27", "NWDNAD83", "SEDNAD27", "NWSNAD27", "NE", "XEDNAD27"}) {
    for (const char* code : codes) {
      TownshipPointLayout layout;
      const int prepared = layout.Prepare(options, code);
      EXPECT_EQ(reused.Prepare(options, code), prepared) << options << " " << code;
      EXPECT_EQ(reused.PackedDms(), layout.PackedDms()) << options << " " << code;
      for (const auto& o : offsets) {
        const std::string north = WriteDistance(o[0]), east = WriteDistance(o[1]);
        const Located text = Locate(options, code, north, east);
        double latitude = 0, longitude = 0;
        const int status = layout.Locate(ReadReal(north), ReadReal(east), latitude, longitude);
        double reusedLatitude = 0, reusedLongitude = 0;
        EXPECT_EQ(reused.Locate(ReadReal(north), ReadReal(east), reusedLatitude, reusedLongitude),
                  status)
            << options << " " << code;
        if (status < kFailure) {
          EXPECT_EQ(reusedLatitude, latitude) << options << " " << code;
          EXPECT_EQ(reusedLongitude, longitude) << options << " " << code;
        }
        ASSERT_EQ(status, text.status) << options << " " << code << " " << north << " " << east;
        if (status >= kFailure) {
          ++failed;
          continue;
        }
        EXPECT_EQ(prepared, 0) << code;
        EXPECT_EQ(WriteAngle(latitude, 1.0, layout.PackedDms()), text.latitude)
            << options << " " << code << " " << north << " " << east;
        EXPECT_EQ(WriteAngle(longitude, 1.0, layout.PackedDms()), text.longitude)
            << options << " " << code << " " << north << " " << east;
        ++found;
      }
    }
  }
  EXPECT_GT(found, 200);
  EXPECT_GT(failed, 100);
}

// The worked example moved by 100 m north and 50 m west, to the digit.
TEST(TownshipPointLayout, WorkedExample) {
  TownshipPointLayout layout;
  ASSERT_EQ(layout.Prepare("NWDNAD27", "1W4050101200SE0S"), 0);
  double latitude = 0, longitude = 0;
  ASSERT_EQ(layout.Locate(100, -50, latitude, longitude), 0);
  EXPECT_EQ(WriteAngle(latitude, 1.0, false), PadLeft("53.293032"));
  EXPECT_EQ(WriteAngle(longitude, 1.0, false), PadLeft("111.321440"));
  ASSERT_EQ(layout.Locate(0, 0, latitude, longitude), 0);
  EXPECT_EQ(WriteAngle(latitude, 1.0, false), PadLeft("53.292133"));
  EXPECT_EQ(WriteAngle(longitude, 1.0, false), PadLeft("111.320690"));
  EXPECT_FALSE(layout.PackedDms());
  // A code the checks refuse fails every offset.
  EXPECT_GE(layout.Prepare("NWDNAD27", "1W4050101200ZZ0S"), kFailure);
  EXPECT_GE(layout.Locate(0, 0, latitude, longitude), kFailure);
}

}  // namespace
}  // namespace ostrel
