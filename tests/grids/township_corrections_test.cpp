/*
 * Tests the township correction routines from outside. Two entry points take an option text and a
 * 16-character code, and write fixed-width lines of correction fields plus a status. Other tests
 * cover the tables behind those routines and the readers that produce the same fields as numbers,
 * without any text. The wrappers seed each output with "untouched" and -1, so a test can see which
 * outputs a call wrote. The tests run from worked examples and rejections, through table rows and
 * data shape, to random input, and end with exhaustive checks that reading from numbers matches
 * reading the probe code bit for bit, whatever call came before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "geodesy/conventions.h"
#include "grids/township_correction_data.h"
#include "grids/township_layout.h"
#include "grids/township_model.h"

namespace ostrel {
namespace {

// Collects what TownshipLatitudeCorrections writes: the own and other lines, four fields each, and
// the status. The status starts at -1 so a call that never sets it shows.
struct Latitude {
  std::string own, other;
  int status = -1;
};

// Seeds both lines with "untouched" and the status with -1 before the call. The Rejections and
// AnyInput tests can then tell a length rejection, which leaves the lines as they were, from a
// later rejection, which writes zero fields.
Latitude LatitudeCorrections(const std::string& options, const std::string& code) {
  Latitude l{"untouched", "untouched", -1};
  TownshipLatitudeCorrections(options, code, l.own, l.other, l.status);
  return l;
}

// Holds the single line of three east-west fields and the status written by
// TownshipLongitudeCorrections.
struct Longitude {
  std::string line;
  int status = -1;
};

// Uses the same seeding as LatitudeCorrections, so a line the routine never writes still reads
// "untouched".
Longitude LongitudeCorrections(const std::string& options, const std::string& code) {
  Longitude l{"untouched", -1};
  TownshipLongitudeCorrections(options, code, l.line, l.status);
  return l;
}

// Builds an expected line by left-padding each field with PadLeft and joining the results. A line
// compared this way must match in width as well as in digits; by the sizes AnyInput checks, each
// field takes 12 characters.
std::string Fields(const std::vector<const char*>& fields) {
  std::string text;
  for (const char* f : fields) text += PadLeft(f);
  return text;
}

// The first option letter sets the sign of the latitude fields (SWD flips NWD), and the second
// sets the sign of the longitude fields (NED flips them). The third sets the unit: each NWS figure
// is the NWD one times 3600 at two decimals, e.g. -0.002000 × 3600 = -7.20 and -0.001972 × 3600 ≈
// -7.10. Lowercase options and codes give the same results as uppercase. In the code, characters
// 1-2 are the meridian label, 3-5 the township, 6-7 the range and 14 the system digit.
TEST(TownshipCorrections, WorkedExamples) {
  struct Case {
    const char* options;
    const char* code;
    std::vector<const char*> own, other, longitude;
  };
  // Zero results in the six-decimal form: four fields for each latitude line and three for the
  // longitude line.
  const std::vector<const char*> zero4 = {"0.000000", "0.000000", "0.000000", "0.000000"};
  const std::vector<const char*> zero3 = {"0.000000", "0.000000", "0.000000"};
  // The first three cases differ only in township. Township 50 is in slot 5 with a north
  // neighbour, so its other line is filled; 49 and 48 are in slots 4 and 3 with no neighbour, so
  // they get zeros. The two W2 township 1 range 10 cases show the system digit changing the own
  // line: digit 1 gives -0.000750 and digit 3 gives -0.000667.
  for (const Case& c : std::vector<Case>{
           {"NWD",
            "1W4050101200SE3L",
            {"0.000000", "-0.002000", "-0.001972", "0.000000"},
            {"-0.000167", "-0.000167", "-0.000167", "0.000000"},
            {"-0.000694", "-0.000750", "-0.001167"}},
           {"NWD",
            "1W4049101200SE3L",
            {"0.000000", "-0.002000", "-0.001972", "0.000000"},
            zero4,
            {"-0.000694", "-0.000750", "-0.001167"}},
           {"NWD",
            "1W4048101200SE3L",
            {"0.000000", "-0.002000", "-0.001972", "0.000000"},
            zero4,
            {"-0.000694", "-0.000750", "-0.001167"}},
           {"NWS",
            "1W4050101200SE3L",
            {"0.00", "-7.20", "-7.10", "0.00"},
            {"-0.60", "-0.60", "-0.60", "0.00"},
            {"-2.50", "-2.70", "-4.20"}},
           {"SWD",
            "1W4050101200SE3L",
            {"0.000000", "0.002000", "0.001972", "0.000000"},
            {"0.000167", "0.000167", "0.000167", "0.000000"},
            {"-0.000694", "-0.000750", "-0.001167"}},
           {"NED",
            "1W4050101200SE3L",
            {"0.000000", "-0.002000", "-0.001972", "0.000000"},
            {"-0.000167", "-0.000167", "-0.000167", "0.000000"},
            {"0.000694", "0.000750", "0.001167"}},
           {"nwd",
            "1w4050101200se3l",
            {"0.000000", "-0.002000", "-0.001972", "0.000000"},
            {"-0.000167", "-0.000167", "-0.000167", "0.000000"},
            {"-0.000694", "-0.000750", "-0.001167"}},
           {"NWDNAD27",
            "1W5001011200SE3L",
            {"0.000000", "-0.002194", "-0.002194", "0.000000"},
            {"0.000000", "-0.001139", "-0.001139", "-0.001139"},
            zero3},
           {"NWD ",
            "1W5000011200SE3L",
            {"0.000000", "-0.002194", "-0.002194", "0.000000"},
            {"0.000000", "-0.001139", "-0.001139", "-0.001139"},
            zero3},
           {"NWD",
            "1W2001101200SE1L",
            {"0.000000", "-0.000750", "-0.000750", "0.000000"},
            zero4,
            {"0.000000", "0.000000", "0.003528"}},
           {"NWD",
            "1W2001101200SE3L",
            {"0.000000", "-0.000667", "-0.000667", "0.000000"},
            zero4,
            {"0.000000", "0.000000", "0.003528"}},
           // Digit 4 with W6, label W7, label E1 (no latitude entries).
           {"NWD", "1W6050101200SE4L", zero4, zero4, zero3},
           {"NWD", "1W7050101200SE3L", zero4, zero4, zero3},
           {"NWD", "1E1002011200SE0L", zero4, zero4, {"0.000167", "0.000000", "0.000000"}},
           // Digit 5 with W1 and E1.
           {"NWD", "1W1001011200SE5L", zero4, zero4, zero3},
           {"NWD", "1E1001011200SE5L", zero4, zero4, zero3},
       }) {
    // Every case here passes all checks, so both routines must report status 0 as well as the
    // exact texts. The options and code are streamed on failure to name the case.
    const Latitude lat = LatitudeCorrections(c.options, c.code);
    EXPECT_EQ(lat.own, Fields(c.own)) << c.options << " " << c.code;
    EXPECT_EQ(lat.other, Fields(c.other)) << c.options << " " << c.code;
    EXPECT_EQ(lat.status, 0) << c.options << " " << c.code;
    const Longitude lon = LongitudeCorrections(c.options, c.code);
    EXPECT_EQ(lon.line, Fields(c.longitude)) << c.options << " " << c.code;
    EXPECT_EQ(lon.status, 0) << c.options << " " << c.code;
  }
}

// The refused cases fall into groups. In the options: a letter other than N/S first, W/E second or
// D/S third. In the code: a first character other than '1', or an unknown label letter. System
// digits are refused by meridian: digit 4 under W4 and E6 (WorkedExamples accepts it under W6),
// digit 5 under W2 (accepted under W1 and E1), and digit 6 or a letter anywhere. Township 245,
// range 00 or 35, and a non-digit range are refused too.
TEST(TownshipCorrections, Rejections) {
  const std::string zero4(48, ' ');
  // Zero fields and 9000: a bad letter, a bad code after the length checks.
  for (const auto& [options, code] : std::vector<std::pair<std::string, std::string>>{
           {"NWX", "1W4050101200SE3L"},
           {"XWD", "1W4050101200SE3L"},
           {"NND", "1W4050101200SE3L"},
           {"NWD", "1W4050101200SE4L"},
           {"NWD", "1E6050101200SE4L"},
           {"NWD", "1W\x01" "050101200SE4L"},
           {"NWD", "1W2050101200SE5L"},
           {"NWD", "1W4050101200SE6L"},
           {"NWD", "1W4050101200SEXL"},
           {"NWD", "2W4050101200SE3L"},
           {"NWD", "1X4050101200SE3L"},
           {"NWD", "1W4245101200SE3L"},
           {"NWD", "1W4050001200SE3L"},
           {"NWD", "1W4050351200SE3L"},
           {"NWD", "1W40501A1200SE3L"},
       }) {
    const Latitude lat = LatitudeCorrections(options, code);
    EXPECT_EQ(lat.status, kFailure) << options << " " << code;
    // A refusal after the length checks still writes both latitude lines as four zero fields each,
    // and the longitude line as three.
    EXPECT_EQ(lat.own, Fields({"0.000000", "0.000000", "0.000000", "0.000000"})) << code;
    EXPECT_EQ(lat.other, lat.own) << code;
    const Longitude lon = LongitudeCorrections(options, code);
    EXPECT_EQ(lon.status, kFailure) << options << " " << code;
    EXPECT_EQ(lon.line, Fields({"0.000000", "0.000000", "0.000000"})) << code;
  }
  // Too short an option text or a code of another length: outputs untouched.
  for (const auto& [options, code] : std::vector<std::pair<std::string, std::string>>{
           {"NW", "1W4050101200SE3L"},
           {"", "1W4050101200SE3L"},
           {"NWD", "1W4050101200SE3"},
           {"NWD", "1W4050101200SE3LL"},
           {"NWD", ""},
       }) {
    // When the options are shorter than three characters or the code is not exactly 16 characters,
    // neither routine writes its lines; only the status turns to kFailure.
    const Latitude lat = LatitudeCorrections(options, code);
    EXPECT_EQ(lat.status, kFailure);
    EXPECT_EQ(lat.own, "untouched");
    EXPECT_EQ(lat.other, "untouched");
    const Longitude lon = LongitudeCorrections(options, code);
    EXPECT_EQ(lon.status, kFailure);
    EXPECT_EQ(lon.line, "untouched");
  }
}

// The slots of the other line follow the township's place next to the
// correction lines: north (lines r-1..r+1) for slot 5, south (lines
// r..r+2) for slot 2 and townships 0 and 1, none otherwise.
TEST(TownshipCorrections, OtherLineSlots) {
  // W1 base line 1 is 0 up to line 30 and falls to -39 at 35; W1 base
  // line 2 is 42 to line 33, then -25, -63. Range 33 reads lines 32..35.
  // Township 2 (slot 5, base line 1) reads base line 2 north: lines 32..34.
  EXPECT_EQ(LatitudeCorrections("NWS", "1W1002330000SE1R").other,
            Fields({"4.20", "4.20", "-2.50", "0.00"}));
  // Township 3 (slot 2, base line 2) reads base line 1 south: lines 33..35.
  EXPECT_EQ(LatitudeCorrections("NWS", "1W1003330000SE1R").other,
            Fields({"0.00", "-3.00", "-3.60", "-3.90"}));
  EXPECT_EQ(LatitudeCorrections("NWS", "1W1003330000SE1R").own,
            Fields({"0.00", "4.20", "-2.50", "0.00"}));
  // Townships 4 and 5 have none.
  EXPECT_EQ(LatitudeCorrections("NWS", "1W1004330000SE1R").other,
            Fields({"0.00", "0.00", "0.00", "0.00"}));
  EXPECT_EQ(LatitudeCorrections("NWS", "1W1005330000SE1R").other,
            Fields({"0.00", "0.00", "0.00", "0.00"}));
  // Range 34, south: lines 35 and 36 of the adjacent base line.
  EXPECT_EQ(LatitudeCorrections("NWS", "1W1003340000SE1R").other,
            Fields({"0.00", "-3.60", "-3.90", "-3.90"}));
  // Range 1, north: line 0 of the adjacent base line.
  EXPECT_EQ(LatitudeCorrections("NWS", "1W1002010000SE1R").other,
            Fields({"4.20", "4.20", "4.20", "0.00"}));
}

// The telling rows of the survey, read back through the tables.
TEST(TownshipCorrectionTables, TellingRows) {
  using township::LatitudeTableEntry;
  using township::LongitudeTableEntry;
  using township::MeridianLabel;
  using township::SurveyClass;
  // Only the rows listed in DataShape's class sets may differ between these two classes; every
  // other row reads the same in both.
  const auto third = SurveyClass::kThird;
  const auto first = SurveyClass::kFirstSecond;
  // Parses a label text for the table lookups. The parse result is ignored, so only texts that
  // parse should be passed.
  auto label = [](const char* text) {
    MeridianLabel l;
    township::ParseMeridianLabel(text, l);
    return l;
  };
  auto latitudeRow = [&](const char* l, int j, SurveyClass cls) {
    std::vector<int> row;
    for (int k = 1; k <= 35; ++k) row.push_back(LatitudeTableEntry(label(l), j, k, cls));
    return row;
  };
  auto longitudeRow = [&](const char* l, int j, SurveyClass cls) {
    std::vector<int> row;
    for (int k = 1; k <= 35; ++k) row.push_back(LongitudeTableEntry(label(l), j, k, cls));
    return row;
  };
  // Expands (count, value) pairs into a row, e.g. {{3, -11}, {1, -5}} gives -11, -11, -11, -5.
  auto runs = [](std::vector<std::pair<int, int>> counted) {  // (count, value)
    std::vector<int> row;
    for (auto [count, value] : counted) row.insert(row.end(), count, value);
    return row;
  };

  EXPECT_EQ(latitudeRow("W5", 0, third), runs({{35, -41}}));
  EXPECT_EQ(latitudeRow("W5", 1, third), runs({{35, -79}}));
  EXPECT_EQ(latitudeRow("W5", 2, third), runs({{35, -20}}));
  EXPECT_EQ(latitudeRow("W5", 3, third), runs({{3, -11}, {1, -5}, {31, -2}}));
  EXPECT_EQ(latitudeRow("W4", 0, third),
            (std::vector<int>{-20, -13, -20, -29, -38, -47, -56, -65, -78, -91, -96, -107,
                              -93, -79, -65, -54, -43, -41, -41, -41, -41, -41, -41, -41,
                              -41, -41, -41, -41, -41, -41, -41, -41, -41, -41, -41}));
  for (int j : {0, 1})
    EXPECT_EQ(latitudeRow("W1", j, third),
              runs({{30, 0}, {1, -18}, {1, -24}, {1, -30}, {1, -36}, {1, -39}}));
  EXPECT_EQ(latitudeRow("W1", 2, third), runs({{33, 42}, {1, -25}, {1, -63}}));
  EXPECT_EQ(latitudeRow("W1", 6, third),
            runs({{30, 91}, {1, 92}, {1, 48}, {1, 4}, {1, -56}, {1, -56}}));
  EXPECT_EQ(latitudeRow("W6", 14, third), runs({{35, -9}}));
  EXPECT_EQ(latitudeRow("W2", 2, third),
            runs({{3, -48}, {1, -49}, {1, -50}, {1, -51}, {1, -52}, {1, -53}, {21, -54},
                  {1, -51}, {5, -9}}));
  std::vector<int> w2first = {-85, -81, -75, -78, -81, -81};
  for (int k = 7; k <= 35; ++k) w2first.push_back(-93 - 2 * (k - 7));
  EXPECT_EQ(latitudeRow("W2", 2, first), w2first);
  EXPECT_EQ(w2first.back(), -149);

  // Rows where the class does not matter read the same in both.
  EXPECT_EQ(latitudeRow("W4", 0, first), latitudeRow("W4", 0, third));
  EXPECT_EQ(latitudeRow("W5", 3, first), latitudeRow("W5", 3, third));

  std::vector<int> w1 = longitudeRow("W1", 1, third);
  EXPECT_EQ(std::vector<int>(w1.begin(), w1.begin() + 6),
            (std::vector<int>{6, 12, 19, 25, 31, 38}));
  EXPECT_EQ(w1[28], 183);
  for (int k = 2; k <= 29; ++k) {
    const int step = w1[k - 1] - w1[k - 2];
    EXPECT_TRUE(step == 6 || step == 7) << "line " << k << " step " << step;
  }
  EXPECT_EQ(std::vector<int>(w1.begin() + 29, w1.end()),
            (std::vector<int>{192, 195, 191, 187, 192, 182}));
  EXPECT_EQ(longitudeRow("W4", 1, third),
            (std::vector<int>{-25, 15, 16, 17, 8, -1, -2, -3, -4, 8, -1, -5, -9, -21, -12,
                              -16, -16, -16, -27, -30, -33, -36, -39, -42, -172, -184, -180,
                              -176, -172, -144, -116, -88, -60, -32, -4}));
  EXPECT_EQ(longitudeRow("W6", 14, third), runs({{35, -36}}));
  std::vector<int> w3first;
  for (int k = 1; k <= 35; ++k) w3first.push_back(30 - 10 * (k - 1));
  EXPECT_EQ(longitudeRow("W3", 12, first), w3first);
  EXPECT_EQ(w3first.back(), -310);
  EXPECT_EQ(longitudeRow("W3", 12, third),
            (std::vector<int>{30, 50, 50, 50, 50, 50, 50, 50, 50, 50, 41, 42, 43, 44, 45, 48,
                              51, 54, 57, 60, 64, 68, 74, 78, 82, 68, 72, 76, 80, 84, 88, 92,
                              96, 100, 104}));
  // E1: the principal meridian only.
  const std::vector<int> e1 = {6, 9, 6, 6, 6, 8};
  for (int j = 1; j <= 6; ++j) {
    EXPECT_EQ(LongitudeTableEntry(label("E1"), j, 1, third), e1[j - 1]) << j;
    EXPECT_EQ(LongitudeTableEntry(label("E1"), j, 2, third), 0) << j;
  }
  EXPECT_EQ(LongitudeTableEntry(label("E1"), 7, 1, third), 0);
}

TEST(TownshipCorrectionTables, NextMeridianInFull) {
  using township::NextMeridianTableEntry;
  // By base line 1..32; 0 elsewhere.
  const std::map<std::string, std::vector<int>> mu = {
      {"W1", {53, 53, 53, 49, 48, 42}},
      {"W2", {127, 127, 23, 61, 50, 45, 40, 36, 33, 33, 33, 30, 33, 33, 33, 22, 28}},
      {"W3", {-25, -25, -25, -28, -26, -26, -24, -24, -27, -27, -26, -5, 1, -6, -6, -7,
              -4, -5, -5, -4, -3, -2, -1, 1, 3, 4, 4, 5, 5, 5, 5, 5}},
      {"W4", {-95, -70, -70, -57, -49, -47, -47, -47, -46, -46, -46, -46, -42, -42, -42, -39,
              -37, -36, -40, -40, -43, -43, -43, -40, -43, -49, -51, -51, -51, -52, -51, -49}},
      {"W5", {0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   -36, -35, -31,
              -31, -34, -32, -32, -32, -26, -24, -24, -24, -25, -25, -24, -23, -23, -24, -24}},
  };
  // The label must parse, so the table is only ever asked about valid labels.
  for (const char* text : {"E1", "E2", "W1", "W2", "W3", "W4", "W5", "W6", "W7", "WC"}) {
    township::MeridianLabel label;
    ASSERT_TRUE(township::ParseMeridianLabel(text, label));
    const auto found = mu.find(text);
    for (int j = 0; j <= township::kMaxBaseLine; ++j) {
      int expected = 0;
      if (found != mu.end() && j >= 1 && j <= static_cast<int>(found->second.size()))
        expected = found->second[j - 1];
      EXPECT_EQ(NextMeridianTableEntry(label, j), expected) << text << " " << j;
    }
  }
}

// Every run of the data lies where the tables may hold entries, within the
// value bounds, class-dependent only in the rows that are, and no entry is
// given twice.
TEST(TownshipCorrectionTables, DataShape) {
  using township::ClassSet;
  using township::CorrectionRun;
  // The inclusive span of base lines that a label's runs may use.
  struct Zone {
    int firstBaseLine, lastBaseLine;
  };
  const std::map<std::string, Zone> latitudeZones = {
      {"W1", {0, 6}}, {"W2", {0, 6}}, {"W3", {0, 17}},
      {"W4", {0, 31}}, {"W5", {0, 32}}, {"W6", {14, 32}}};
  const std::map<std::string, Zone> longitudeZones = {
      {"E1", {1, 6}},  {"W1", {1, 6}},  {"W2", {1, 6}}, {"W3", {1, 17}},
      {"W4", {1, 32}}, {"W5", {1, 32}}, {"W6", {14, 32}}};
  // Label and base line pairs whose runs may be limited to one class; a run outside these pairs
  // must be kBoth.
  const std::set<std::pair<std::string, int>> latitudeByClass = {
      {"W2", 0}, {"W2", 1}, {"W2", 2}, {"W2", 5}, {"W2", 6}, {"W3", 11}, {"W3", 12}, {"W3", 13}};
  const std::set<std::pair<std::string, int>> longitudeByClass = {
      {"W2", 1}, {"W2", 6}, {"W3", 11}, {"W3", 12}, {"W3", 13}};

  // Walks every run of one table. Each run must have a known label, a base line inside its zone,
  // lines in order within firstLine..lastLine, and every interpolated value within low..high. A
  // class-limited run must sit on a listed pair. No line may be given twice for the same class.
  auto check = [](std::span<const CorrectionRun> runs, const std::map<std::string, Zone>& zones,
                  const std::set<std::pair<std::string, int>>& byClass, int firstLine,
                  int lastLine, int low, int high, const char* table) {
    // Keyed by class as well: a kBoth run and a class-limited run covering the same line collide,
    // while one run for each class may share a line.
    std::set<std::tuple<std::string, int, int, int>> seen;  // label, j, line, class
    for (const CorrectionRun& run : runs) {
      const std::string label{run.letter, township::MeridianChar(run.number)};
      const std::string where = std::string(table) + " " + label + " j=" +
                                std::to_string(run.baseLine) + " lines " +
                                std::to_string(run.firstLine) + "-" + std::to_string(run.lastLine);
      const auto zone = zones.find(label);
      ASSERT_NE(zone, zones.end()) << where;
      EXPECT_GE(run.baseLine, zone->second.firstBaseLine) << where;
      EXPECT_LE(run.baseLine, zone->second.lastBaseLine) << where;
      EXPECT_LE(run.firstLine, run.lastLine) << where;
      EXPECT_GE(run.firstLine, firstLine) << where;
      EXPECT_LE(run.lastLine, lastLine) << where;
      if (run.classes != ClassSet::kBoth) {
        EXPECT_TRUE(byClass.count({label, run.baseLine})) << where;
      }
      for (int k = run.firstLine; k <= run.lastLine; ++k) {
        const int value = township::RunValue(run, k);
        EXPECT_GE(value, low) << where;
        EXPECT_LE(value, high) << where;
        // The skips show that cls 0 stands for first/second and cls 1 for third; a kBoth run
        // claims both slots.
        for (int cls : {0, 1}) {
          if (cls == 0 && run.classes == ClassSet::kThirdOnly) continue;
          if (cls == 1 && run.classes == ClassSet::kFirstSecondOnly) continue;
          EXPECT_TRUE(seen.insert({label, run.baseLine, k, cls}).second)
              << where << ": line " << k << " given twice";
        }
      }
    }
  };
  check(township::LatitudeRuns(), latitudeZones, latitudeByClass, 0, 36, -151, 92, "Lambda");
  check(township::LongitudeRuns(), longitudeZones, longitudeByClass, 1, 35, -310, 314, "Gamma");

  // Next-meridian runs cover spans of base lines; each label and base line may fall in only one
  // run.
  std::set<std::pair<std::string, int>> seen;
  for (const township::MeridianRun& run : township::NextMeridianRuns()) {
    const std::string label{run.letter, township::MeridianChar(run.number)};
    for (int j = run.firstBaseLine; j <= run.lastBaseLine; ++j)
      EXPECT_TRUE(seen.insert({label, j}).second) << label << " " << j;
  }
}

TEST(TownshipCorrectionTables, RunsRoundTheStraightLine) {
  const township::CorrectionRun run{'W', 1, 1, township::ClassSet::kBoth, 6, 29, 38, 183};
  EXPECT_EQ(township::RunValue(run, 6), 38);
  EXPECT_EQ(township::RunValue(run, 7), 44);    // 44.30
  EXPECT_EQ(township::RunValue(run, 17), 107);  // 107.35
  EXPECT_EQ(township::RunValue(run, 29), 183);
  const township::CorrectionRun down{'W', 1, 1, township::ClassSet::kBoth, 0, 2, -1, -4};
  EXPECT_EQ(township::RunValue(down, 1), -3);  // -2.5 rounds away from zero
}

// Any options and code of any length: status 0 or 9000, untouched outputs
// for the length failures, fields that read as numbers otherwise.
TEST(TownshipCorrections, AnyInput) {
  // The fixed seed makes a failure repeat with the same inputs.
  std::mt19937 random(777);
  // The alphabet mixes digits, label and option letters, reference and lattice characters, a space
  // and a byte outside ASCII. The extra 1s make a leading '1' and valid digits likelier.
  const std::string alphabet = "0123456789EWNSDewnsdLRC@ 111\xff";
  auto text = [&](int length) {
    std::string s;
    for (int k = 0; k < length; ++k) s += alphabet[random() % alphabet.size()];
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string options = text(static_cast<int>(random() % 10));
    // Even iterations use 16-character codes, so many pass the length check; the others take
    // lengths 0..29.
    std::string code = text(i % 2 == 0 ? 16 : static_cast<int>(random() % 30));
    // Among 16-character codes, every third iteration forces the leading '1', so those inputs
    // reach the checks that follow it.
    if (i % 3 == 0 && code.size() == 16) code[0] = '1';
    const Latitude lat = LatitudeCorrections(options, code);
    const Longitude lon = LongitudeCorrections(options, code);
    // The only statuses are 0 and kFailure, and the two routines must agree on every input.
    ASSERT_TRUE(lat.status == 0 || lat.status == kFailure);
    ASSERT_EQ(lat.status, lon.status) << options << "|" << code;
    if (options.size() < 3 || code.size() != 16) {
      ASSERT_EQ(lat.own, "untouched");
      ASSERT_EQ(lon.line, "untouched");
      continue;
    }
    // Past the length checks the lines always have full width, whether refused or not: 4 × 12 and
    // 3 × 12 characters.
    ASSERT_EQ(lat.own.size(), 48u);
    ASSERT_EQ(lat.other.size(), 48u);
    ASSERT_EQ(lon.line.size(), 36u);
    for (const std::string* line : {&lat.own, &lat.other, &lon.line}) {
      for (std::size_t at = 0; at < line->size(); at += 12) {
        double value = 0.0;
        ASSERT_TRUE(TryReadReal(line->substr(at, 12), value)) << *line;
        // Fields are right-aligned, so a two-decimal negative zero inside the line is followed by
        // the next field's padding space.
        ASSERT_EQ(line->find("-0.00 "), std::string::npos) << *line;
      }
      ASSERT_EQ(line->find("-0.000000"), std::string::npos) << *line;
      // The last field has no space after it, so its end is searched on its own, starting five
      // characters before the line ends.
      ASSERT_EQ(line->find("-0.00", line->size() - 5), std::string::npos) << *line;
    }
  }
}

}  // namespace
}  // namespace ostrel

namespace ostrel {
namespace {

// The conversions read the correction fields as numbers without writing
// them; what they read must be exactly what the written texts read back.
TEST(TownshipCorrections, FieldsReadAsNumbersAreTheWrittenTexts) {
  // Counts codes that both routines accept, so the closing check shows the loops really compared
  // fields.
  int compared = 0;
  for (const char* meridian : {"E1", "W1", "W2", "W3", "W4", "W5", "W6", "W7"}) {
    for (int twp = 1; twp <= 130; ++twp) {
      for (int rge = 1; rge <= 34; ++rge) {
        // These system digits mix codes the routines accept and codes they refuse, e.g. digit 4
        // under W4. The readers must refuse exactly where the routines do.
        for (char system : {'0', '1', '3', '4', '5'}) {
          const std::string code = std::string("1") + meridian + WriteZeroPadded(twp, 3) +
                                   WriteZeroPadded(rge, 2) + "0101CC" + system + "L";
          double own[5], other[5];
          std::string ownLine, otherLine;
          int status = -1;
          TownshipLatitudeCorrections("NWD ", code, ownLine, otherLine, status);
          // The reader's result must match the routine's status: true exactly when the routine
          // gave 0.
          ASSERT_EQ(township::ReadLatitudeCorrectionFields(code, own, other), status == 0) << code;
          township::LongitudeCorrectionFields lon;
          std::string line;
          int lonStatus = -1;
          TownshipLongitudeCorrections("NWD ", code, line, lonStatus);
          ASSERT_EQ(township::ReadLongitudeCorrectionFields(code, lon), lonStatus == 0) << code;
          if (status != 0 || lonStatus != 0) continue;
          // Array slot 0 is not compared here; fields 1..4 line up with the four text fields. Cut
          // takes a 1-based start, so field k begins at 12(k − 1) + 1: 1, 13, 25, 37.
          for (std::size_t k = 1; k <= 4; ++k) {
            ASSERT_EQ(own[k], ReadReal(Cut(ownLine, 12 * (k - 1) + 1, 12))) << code;
            ASSERT_EQ(other[k], ReadReal(Cut(otherLine, 12 * (k - 1) + 1, 12))) << code;
          }
          // The three longitude fields map in order to lineR, lineR1 and nextMeridian.
          ASSERT_EQ(lon.lineR, ReadReal(Cut(line, 1, 12))) << code;
          ASSERT_EQ(lon.lineR1, ReadReal(Cut(line, 13, 12))) << code;
          ASSERT_EQ(lon.nextMeridian, ReadReal(Cut(line, 25, 12))) << code;
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 20000);
}

// The fields read from the label, township, range and system give what
// the code a pass writes gives, field for field, and fail where it fails:
// out-of-range numbers, systems the routines refuse, labels without entries.
TEST(TownshipCorrections, FieldsFromNumbersAreThoseOfTheProbeCode) {
  // read counts accepted cases with a nonzero own or longitude field; refused counts cases the
  // probe code fails.
  int read = 0, refused = 0;
  for (const township::MeridianLabel label :
       {township::MeridianLabel{'E', 1}, township::MeridianLabel{'E', 2},
        township::MeridianLabel{'W', 1}, township::MeridianLabel{'W', 4},
        township::MeridianLabel{'W', 6}, township::MeridianLabel{'W', 12},
        township::MeridianLabel{'W', 13}, township::MeridianLabel{'X', 3}}) {
    // Townships and ranges straddle the bounds shown in Rejections (township 245 and ranges 0 and
    // 35 are refused) and go far past them.
    for (int twp : {0, 1, 2, 5, 6, 7, 48, 130, 246, 247, 999, 1000}) {
      for (int rge : {-1, 0, 1, 2, 17, 33, 34, 35, 99, 100}) {
        for (int system : {0, 1, 2, 3, 4, 5, 6, 9, 10}) {
          // CorrectionProbe writes the 16-character code for these numbers; reading that code back
          // gives the expected answers.
          const std::string probe =
              township::CorrectionProbe(label, twp, rge, "0000SE", system, 'R');
          double own[5] = {9, 9, 9, 9, 9}, other[5] = {9, 9, 9, 9, 9};
          double probeOwn[5] = {9, 9, 9, 9, 9}, probeOther[5] = {9, 9, 9, 9, 9};
          township::LongitudeCorrectionFields line{9, 9, 9}, probeLine{9, 9, 9};
          township::LongitudeCorrectionFields alone{9, 9, 9};
          // The combined expectation needs both readers to accept the probe; expectedAlone depends
          // only on the longitude reader.
          const bool expected = township::ReadLatitudeCorrectionFields(probe, probeOwn, probeOther) &&
                                township::ReadLongitudeCorrectionFields(probe, probeLine);
          const bool expectedAlone = township::ReadLongitudeCorrectionFields(probe, probeLine);
          ASSERT_EQ(township::ReadCorrectionFields(label, twp, rge, system, own, other, line),
                    expected)
              << probe;
          ASSERT_EQ(township::ReadLongitudeCorrectionFields(label, twp, rge, system, alone),
                    expectedAlone)
              << probe;
          // Read again at once (the thread's last township): the same answer.
          double again[5] = {7, 7, 7, 7, 7}, againOther[5] = {7, 7, 7, 7, 7};
          township::LongitudeCorrectionFields againLine{7, 7, 7};
          ASSERT_EQ(
              township::ReadCorrectionFields(label, twp, rge, system, again, againOther, againLine),
              expected)
              << probe;
          // The repeat read must give the probe's fields again, not merely the same success.
          if (expected) {
            for (int k = 0; k < 5; ++k) {
              ASSERT_EQ(again[k], probeOwn[k]) << probe;
              ASSERT_EQ(againOther[k], probeOther[k]) << probe;
            }
            ASSERT_EQ(againLine.lineR1, probeLine.lineR1) << probe;
          }
          township::LongitudeCorrectionFields aloneAgain{7, 7, 7};
          ASSERT_EQ(township::ReadLongitudeCorrectionFields(label, twp, rge, system, aloneAgain),
                    expectedAlone)
              << probe;
          if (expectedAlone) {
            ASSERT_EQ(aloneAgain.nextMeridian, probeLine.nextMeridian) << probe;
          }
          if (!expected) {
            ++refused;
            continue;
          }
          for (int k = 0; k < 5; ++k) {
            ASSERT_EQ(own[k], probeOwn[k]) << probe << " own " << k;
            ASSERT_EQ(other[k], probeOther[k]) << probe << " other " << k;
          }
          ASSERT_EQ(line.lineR, probeLine.lineR) << probe;
          ASSERT_EQ(line.lineR1, probeLine.lineR1) << probe;
          ASSERT_EQ(line.nextMeridian, probeLine.nextMeridian) << probe;
          ASSERT_EQ(alone.lineR, probeLine.lineR) << probe;
          ASSERT_EQ(alone.nextMeridian, probeLine.nextMeridian) << probe;
          // Counts only cases where a compared field is nonzero, so zeros alone cannot satisfy the
          // closing check.
          if (line.lineR != 0 || own[1] != 0) ++read;
        }
      }
    }
  }
  EXPECT_GT(read, 100);     // fields that are not all zero were compared
  EXPECT_GT(refused, 1000);
}


// The bits of a field: +0.0 and -0.0 differ here, as they do once written.
std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// One set of numbers to read: label, township, range and system as integers, not yet written as a
// code.
struct ProbeCase {
  township::MeridianLabel label;
  int township, range, system;
};

// What the code a pass writes for a case reads back as; read false when
// the correction routines refuse it.
struct ProbeFields {
  // The defaults of 5 differ from the 7 that ExpectFieldsOfProbe seeds its arrays with. A field
  // that a successful read leaves unwritten therefore cannot match by chance.
  bool read = false, lineRead = false;
  double own[5] = {5, 5, 5, 5, 5}, other[5] = {5, 5, 5, 5, 5};
  township::LongitudeCorrectionFields line{5, 5, 5};
};

// Writes the probe code for a case and reads it back. The latitude reader runs every time; the
// longitude result is kept alone in lineRead, and read needs both.
ProbeFields FieldsOfProbe(const ProbeCase& c) {
  const std::string probe =
      township::CorrectionProbe(c.label, c.township, c.range, "0000SE", c.system, 'R');
  ProbeFields f;
  f.lineRead = township::ReadLongitudeCorrectionFields(probe, f.line);
  f.read = township::ReadLatitudeCorrectionFields(probe, f.own, f.other) && f.lineRead;
  return f;
}

// Compares the fields read from a case's numbers with those of its code,
// bit for bit, both kinds together and the east-west ones alone.
void ExpectFieldsOfProbe(const ProbeCase& c, const ProbeFields& expected, const char* when) {
  // Names the case by its probe code plus the pass label, for failure messages.
  const std::string what = township::CorrectionProbe(c.label, c.township, c.range, "0000SE",
                                                     c.system, 'R') + " " + when;
  double own[5] = {7, 7, 7, 7, 7}, other[5] = {7, 7, 7, 7, 7};
  township::LongitudeCorrectionFields line{7, 7, 7}, alone{7, 7, 7};
  ASSERT_EQ(township::ReadCorrectionFields(c.label, c.township, c.range, c.system, own, other,
                                           line),
            expected.read)
      << what;
  ASSERT_EQ(township::ReadLongitudeCorrectionFields(c.label, c.township, c.range, c.system,
                                                    alone),
            expected.lineRead)
      << what;
  // The longitude fields are compared whenever the longitude reader alone succeeds, even if the
  // combined read was refused.
  if (expected.lineRead) {
    ASSERT_EQ(Bits(alone.lineR), Bits(expected.line.lineR)) << what;
    ASSERT_EQ(Bits(alone.lineR1), Bits(expected.line.lineR1)) << what;
    ASSERT_EQ(Bits(alone.nextMeridian), Bits(expected.line.nextMeridian)) << what;
  }
  // After a refused combined read the outputs carry no meaning, so they are not compared.
  if (!expected.read) return;
  for (int k = 0; k < 5; ++k) {
    ASSERT_EQ(Bits(own[k]), Bits(expected.own[k])) << what << " own " << k;
    ASSERT_EQ(Bits(other[k]), Bits(expected.other[k])) << what << " other " << k;
  }
  ASSERT_EQ(Bits(line.lineR), Bits(expected.line.lineR)) << what;
  ASSERT_EQ(Bits(line.lineR1), Bits(expected.line.lineR1)) << what;
  ASSERT_EQ(Bits(line.nextMeridian), Bits(expected.line.nextMeridian)) << what;
}

// The reads from numbers, whichever way they go (straight to the tables for
// the labels with entries and numbers every check passes, through the checks
// or the written code otherwise) and whatever was read just before, answer
// bit for bit what the code gives: across the townships at both ends of the
// grid and of each kind of correction line, the ranges at both ends, every
// system, labels in either case and labels without entries.
TEST(TownshipCorrections, FieldsFromNumbersAreTheProbeCodesBitForBit) {
  // The lists cover townships around slot changes and both grid ends, and ranges and systems at
  // and past both ends.
  constexpr int kTownshipList[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 26, 27, 49, 50, 242, 243, 244, 245};
  constexpr int kRangeList[] = {0, 1, 2, 9, 10, 30, 33, 34, 35};
  constexpr int kSystemList[] = {-1, 0, 1, 2, 3, 4, 5};
  constexpr std::size_t kTownships = std::size(kTownshipList);
  constexpr std::size_t kRanges = std::size(kRangeList);
  constexpr std::size_t kSystems = std::size(kSystemList);
  // Cases run label first, then township, range, and system innermost: 13 × 17 × 9 × 7 = 13,923
  // cases. A step of 1 changes the system, kSystems × kRanges = 63 changes the township, and ×
  // kTownships = 1071 changes the label.
  std::vector<ProbeCase> cases;
  for (const township::MeridianLabel label :
       {township::MeridianLabel{'E', 1}, township::MeridianLabel{'e', 1},
        township::MeridianLabel{'E', 2}, township::MeridianLabel{'W', 1},
        township::MeridianLabel{'W', 2}, township::MeridianLabel{'w', 2},
        township::MeridianLabel{'W', 3}, township::MeridianLabel{'W', 4},
        township::MeridianLabel{'W', 5}, township::MeridianLabel{'W', 6},
        township::MeridianLabel{'W', 7}, township::MeridianLabel{'W', 0},
        township::MeridianLabel{'X', 4}}) {
    for (int twp : kTownshipList) {
      for (int rge : kRangeList) {
        for (int system : kSystemList) cases.push_back({label, twp, rge, system});
      }
    }
  }
  // All expected fields come from the probe codes before any read from numbers, so the
  // expectations cannot depend on what those reads leave behind.
  std::vector<ProbeFields> expected;
  for (const ProbeCase& c : cases) expected.push_back(FieldsOfProbe(c));

  int read = 0, nonZero = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ExpectFieldsOfProbe(cases[i], expected[i], "first");
    ExpectFieldsOfProbe(cases[i], expected[i], "again");
    // Another read between two reads of the same numbers: the case before,
    // and those with the same numbers but the township or the label before.
    for (const std::size_t back : {std::size_t{1}, kSystems * kRanges,
                                   kSystems * kRanges * kTownships}) {
      // The first cases have no earlier case at that distance.
      if (i < back) continue;
      ExpectFieldsOfProbe(cases[i - back], expected[i - back], "between");
      ExpectFieldsOfProbe(cases[i], expected[i], "after another");
    }
    if (!expected[i].read) continue;
    ++read;
    // Counts fields 1..4 holding a nonzero entry; slot 0 is left out.
    for (int k = 1; k < 5; ++k)
      if (expected[i].own[k] != 0 || expected[i].other[k] != 0) ++nonZero;
  }
  EXPECT_GT(read, 2000);
  EXPECT_GT(nonZero, 500);  // entries of the tables, not only zeros, were compared
}

}  // namespace
}  // namespace ostrel
