/*
 * Runs NormalizeTownshipCode and the two township correction routines through call and batch,
 * comparing the exact printed text. A call prints each returned value on its own line, the
 * corrections as fixed-width rows, with the status last. Batch prints the code and status of each
 * input line tab-separated, and a blank input line gives an empty code and 9000.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

#include "tool_run.h"

namespace ostrel::cli {
namespace {

// Only standard output is kept; messages on standard error are dropped.
std::string Tool(std::vector<const char*> args, const std::string& input = "") {
  return RunTool(std::move(args), input).out;
}

TEST(TownshipModelTool, Call) {
  EXPECT_EQ(Tool({"call", "NormalizeTownshipCode", "1W2046231200NW3S"}), "1W2045221200NW3S\n7\n");
  EXPECT_EQ(Tool({"call", "TownshipLatitudeCorrections", "NWS", "1W4050101200SE3L"}),
            "        0.00       -7.20       -7.10        0.00\n"
            "       -0.60       -0.60       -0.60        0.00\n"
            "0\n");
  EXPECT_EQ(Tool({"call", "TownshipLongitudeCorrections", "NWD", "1W4050101200SE3L"}),
            "   -0.000694   -0.000750   -0.001167\n0\n");
  // Too short a code: the outputs stay as the tool started them (empty).
  EXPECT_EQ(Tool({"call", "TownshipLongitudeCorrections", "NWD", "1W4"}), "\n9000\n");
}

TEST(TownshipModelTool, Batch) {
  EXPECT_EQ(Tool({"batch", "NormalizeTownshipCode"},
                "1w4050101200nw0s\n1W2020131200NW1L\n\n1E1011121200NW0S\n"),
            "1W4050101200NW3S\t0\n"
            "1W2020131200NW1L\t9000\n"
            "\t9000\n"
            "1E1010121200NE3S\t1\n");
}

}  // namespace
}  // namespace ostrel::cli
