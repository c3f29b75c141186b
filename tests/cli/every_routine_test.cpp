// Every routine of the tool, fed texts of every kind: each call ends in its
// outputs or the parse error, and no output ever reads nan or inf.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "routines/routine_table.h"
#include "geodesy/conventions.h"

namespace ostrel::cli {
namespace {

using routines::AllRoutines;
using routines::Routine;

// Texts that routines meet: plausible values, edges and rubbish.
const std::vector<std::string> kSeeds = {
    "",          " ",          "NEDNAD27",   "NEDNAD83",    "SWSNAD27",   "nednad83x",
    "NED",       "49.5",       "-114.5",     "  1143000.00", "0",         "-0",
    "90",        "-90",        "180",        "1e308",       "-1e308",     "1e-320",
    "5",         "60",         "11U",        "11UNF1234512345", "9T",     "00  ",
    "00   -114.000000",        "    0.000000    0.000000      0.9996    0.000000    500000.0",
    "  -114.000000    0.000000   77.000000   49.000000    0.000000    0.000000",
    "  -100.000000   45.000000    0.000000    0.000000",
    "1W5024011600CC0S", "1           CC0L", "2092B05A037BSE0Q", "2           CC0Q",
    "3601201300034CCU", "3            CCU", "4490001140000XXXL", "x",  "?",  "\xff\x01",
    "2147483647", "-2147483648", "99999999999", ".", "+", "-",
};

std::string RandomText(std::mt19937& rng) {
  std::uniform_int_distribution<int> pick(0, 11);
  const int kind = pick(rng);
  if (kind >= 10) return std::to_string(std::uniform_int_distribution<int>(-30, 120)(rng));
  if (kind < 5) return kSeeds[std::uniform_int_distribution<std::size_t>(0, kSeeds.size() - 1)(rng)];
  if (kind < 8) {
    // A number of any size and sign.
    std::uniform_real_distribution<double> exponent(-6, 9);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    return WriteFixed(mantissa(rng) * std::pow(10.0, exponent(rng)), 6, 12);
  }
  // A seed with a few characters changed.
  std::string s = kSeeds[std::uniform_int_distribution<std::size_t>(0, kSeeds.size() - 1)(rng)];
  for (int i = 0; i < 3 && !s.empty(); ++i)
    s[std::uniform_int_distribution<std::size_t>(0, s.size() - 1)(rng)] =
        static_cast<char>(std::uniform_int_distribution<int>(32, 126)(rng));
  return s;
}

TEST(EveryRoutine, AnyTextEndsInOutputsOrTheParseError) {
  std::mt19937 rng(20261215);
  for (const Routine& r : AllRoutines()) {
    int completed = 0;
    for (int call = 0; call < 3000; ++call) {
      std::vector<std::string> inputs;
      for (std::size_t i = 0; i < r.inputs.size(); ++i) inputs.push_back(RandomText(rng));
      std::vector<std::string> outputs;
      try {
        outputs = r.call(inputs);
      } catch (const ParseError& e) {
        EXPECT_NE(std::string(e.what()), "") << r.name;
        continue;
      }
      ++completed;
      ASSERT_EQ(outputs.size(), r.outputs.size()) << r.name;
      // An output may carry an input text through (a zone text, say); a
      // number the routine wrote never reads nan or inf.
      std::string echoed;
      for (const std::string& in : inputs) echoed += UpperCase(in) + "|";
      for (const std::string& out : outputs) {
        const std::string upper = UpperCase(out);
        for (const char* word : {"NAN", "INF"}) {
          if (echoed.find(word) == std::string::npos) {
            EXPECT_EQ(upper.find(word), std::string::npos) << r.name << ": " << out;
          }
        }
      }
    }
    EXPECT_GT(completed, 0) << r.name;
  }
}

}  // namespace
}  // namespace ostrel::cli
