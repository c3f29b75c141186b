// Any text in any parameter of the projection routines either converts, ends
// in one of the routine's statuses, or raises the exact parse error; no
// output ever reads "nan" or "inf".
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "geodesy/conventions.h"
#include "geodesy/lambert.h"
#include "geodesy/polyconic.h"
#include "geodesy/transverse_mercator.h"
#include "geodesy/utm.h"

namespace ostrel {
namespace {

// One routine under test: its name, inputs for a valid call, the statuses it may return, and a
// runner that returns its text outputs.
struct Subject {
  const char* name;
  std::vector<std::string> inputs;  // a valid call
  // The allowed statuses differ by routine. The UTM routines may return more codes than the
  // others.
  std::set<int> statuses;
  // Runs the routine, returns its text outputs and sets the status.
  std::function<std::vector<std::string>(const std::vector<std::string>&, int&)> run;
};

// Folds case so that the checks for "nan" and "inf" also catch "NaN", "INF" and similar.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  // The size test comes first, so compare is never given a starting position before the start of
  // the text.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<Subject> Subjects() {
  // Zone and parameter texts are built from 12-character fields, which the field replacement below
  // relies on.
  const std::string tmZone = "00   -117.000000";
  const std::string tmParams = "   49.000000    0.000000      0.9996    0.000000    500000.0";
  const std::string lccParams =
      "  -95.000000   49.000000   77.000000   49.000000    0.000000    0.000000";
  const std::string polyParams = " -100.000000   49.000000    0.000000    0.000000";
  return {
      {"GeographicToTransverseMercator",
       {"NEDNAD27", tmZone, tmParams, "50", "-116"},
       {0, 9000, 9004},
       [](const std::vector<std::string>& in, int& status) {
         std::vector<std::string> out(3);
         GeographicToTransverseMercator(in[0], in[1], in[2], in[3], in[4], out[0], out[1], out[2],
                                        status);
         return out;
       }},
      {"TransverseMercatorToGeographic",
       {"NEDNAD27", tmZone, tmParams, "100000", "400000"},
       {0, 9000, 9004},
       [](const std::vector<std::string>& in, int& status) {
         std::vector<std::string> out(3);
         TransverseMercatorToGeographic(in[0], in[1], in[2], in[3], in[4], out[0], out[1], out[2],
                                        status);
         return out;
       }},
      {"UtmZoneFromGeographic",
       {"NEDNAD27", "50", "-116"},
       {0, 9000, 9001, 9002, 9003},
       [](const std::vector<std::string>& in, int& status) {
         std::vector<std::string> out(1);
         UtmZoneFromGeographic(in[0], in[1], in[2], status, out[0]);
         return out;
       }},
      {"GeographicToUtm",
       {"NEDNAD27", "11U", "50", "-116"},
       {0, 9000, 9001, 9002, 9003, 9004},
       [](const std::vector<std::string>& in, int& status) {
         std::vector<std::string> out(3);
         GeographicToUtm(in[0], in[1], in[2], in[3], out[0], out[1], out[2], status);
         return out;
       }},
      {"UtmToGeographic",
       {"NEDNAD27", "11U", "5538531.557", "464165.367"},
       {0, 9000, 9001, 9002, 9003, 9004, 9005},
       [](const std::vector<std::string>& in, int& status) {
         std::vector<std::string> out(3);
         UtmToGeographic(in[0], in[1], in[2], in[3], out[0], out[1], out[2], status);
         return out;
       }},
      {"GeographicToLambert",
       {"NEDNAD27", lccParams, "50", "-116"},
       {0, 9000, 9004},
       [](const std::vector<std::string>& in, int& status) {
         std::vector<std::string> out(2);
         GeographicToLambert(in[0], in[1], in[2], in[3], out[0], out[1], status);
         return out;
       }},
      {"LambertToGeographic",
       {"NEDNAD27", lccParams, "100000", "400000"},
       {0, 9000, 9004},
       [](const std::vector<std::string>& in, int& status) {
         std::vector<std::string> out(2);
         LambertToGeographic(in[0], in[1], in[2], in[3], out[0], out[1], status);
         return out;
       }},
      {"GeographicToPolyconic",
       {"NEDNAD27", polyParams, "50", "-116"},
       {0, 9000, 9004},
       [](const std::vector<std::string>& in, int& status) {
         std::vector<std::string> out(2);
         GeographicToPolyconic(in[0], in[1], in[2], in[3], out[0], out[1], status);
         return out;
       }},
      {"PolyconicToGeographic",
       {"NEDNAD27", polyParams, "100000", "400000"},
       {0, 9000, 9004},
       [](const std::vector<std::string>& in, int& status) {
         std::vector<std::string> out(2);
         PolyconicToGeographic(in[0], in[1], in[2], in[3], out[0], out[1], status);
         return out;
       }},
  };
}

// Texts that stress the readers and the formulas.
std::vector<std::string> NastyTexts(std::mt19937& random, std::size_t length) {
  // Fixed stress texts: bounds of double and int, non-numbers, option-like words, invalid bytes, a
  // NUL, and long runs the length of the valid input.
  std::vector<std::string> texts = {
      "", " ", "0", "-0", "90", "-90", "180", "-180", "270", "1e308", "-1e308", "1e-308",
      "4.9e-324", "1e300", "999999999", "-2147483648", "2147483648", "nan", "inf", "-inf",
      "0x1p3", "1e", ".", "NEDNAD27", "SWSNAD83", "nednad83", "XXXXXXXX", "61", "00", "T",
      "11X", "9999", "-99", "\xff\xfe", std::string(1, '\0'), "   49.000000-1e308",
      std::string(length, ' '), std::string(length, '9'), std::string(length, 'A')};
  std::uniform_int_distribution<int> byte(0, 255);
  // Random texts can be empty or up to eight characters longer than the valid input.
  std::uniform_int_distribution<std::size_t> size(0, length + 8);
  const std::string alphabet = " 0123456789.-+eENSWDnad";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  // 40 texts of random bytes and 40 built from a number-like alphabet, giving 80 random texts per
  // call.
  for (int i = 0; i < 40; ++i) {
    std::string any(size(random), ' ');
    for (char& c : any) c = static_cast<char>(byte(random));
    texts.push_back(any);
    std::string numberish(size(random), ' ');
    for (char& c : numberish) c = alphabet[pick(random)];
    texts.push_back(numberish);
  }
  // A valid number field replaced inside a parameter text.
  return texts;
}

TEST(ProjectionBadInput, EveryTextEndsInAResultAStatusOrTheParseError) {
  // The seed is fixed, so a failure reproduces with the same texts.
  std::mt19937 random(20261215);
  for (const Subject& subject : Subjects()) {
    for (std::size_t slot = 0; slot < subject.inputs.size(); ++slot) {
      // Stress lengths follow the valid text in this slot, so long runs match the width of a
      // parameter text.
      std::vector<std::string> texts = NastyTexts(random, subject.inputs[slot].size());
      // Fields of a parameter or zone text replaced one at a time.
      if (subject.inputs[slot].size() >= 16) {
        for (std::size_t first = 0; first + 12 <= subject.inputs[slot].size(); first += 12) {
          for (const char* field : {"           0", "       1e308", "      -1e308", "          90",
                                    "         -90", "       1e-30", "         abc", "            "}) {
            std::string text = subject.inputs[slot];
            text.replace(first, 12, field);
            texts.push_back(text);
          }
        }
      }
      for (const std::string& text : texts) {
        std::vector<std::string> inputs = subject.inputs;
        inputs[slot] = text;
        // The sentinel -12345 is in no allowed set, so a routine that returns without setting the
        // status fails.
        int status = -12345;
        std::vector<std::string> outputs;
        try {
          outputs = subject.run(inputs, status);
        } catch (const ParseError& e) {
          const std::string message = e.what();
          // what() is a C string: it ends at a NUL byte of the offending text.
          if (message.find('\0') == std::string::npos && text.find('\0') != std::string::npos &&
              message.rfind('\'', 0) == 0)
            continue;
          // Only these three messages are accepted from a ParseError.
          EXPECT_TRUE(EndsWith(message, "' is not a valid floating point value") ||
                      EndsWith(message, "' is not a valid integer value") ||
                      message == "Range check error")
              << subject.name << ": " << message;
          continue;
        }
        // A routine that did not throw must have set a status from its allowed set.
        EXPECT_TRUE(subject.statuses.count(status)) << subject.name << " status " << status;
        for (const std::string& out : outputs) {
          const std::string lower = Lower(out);
          // No output may print a non-finite number in any letter case.
          EXPECT_EQ(lower.find("nan"), std::string::npos) << subject.name << " [" << out << "]";
          EXPECT_EQ(lower.find("inf"), std::string::npos) << subject.name << " [" << out << "]";
        }
      }
    }
  }
}

}  // namespace
}  // namespace ostrel
