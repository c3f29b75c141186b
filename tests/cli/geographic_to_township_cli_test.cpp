/*
 * Drives the GeographicToTownship routine through the tool's call and batch commands and checks
 * its four outputs. It also checks how a location given back unchanged with a nonzero last value
 * is printed, and how a latitude or longitude that is not a number is reported.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tool_run.h"

namespace ostrel::cli {
namespace {

TEST(GeographicToTownshipTool, Call) {
  const ToolRun run = RunTool({"call", "GeographicToTownship", "NEDNAD27", "1           CC0S",
                            "51.030473", "-114.018059"});
  EXPECT_EQ(run.code, 0);
  // Under call each output goes on its own line, with the two numbers right-aligned in twelve
  // characters to three decimals.
  EXPECT_EQ(run.out, "1W5024011212CC3S\n       0.051\n    -402.925\n0\n");
  // With a result of 9900 the location text comes back exactly as given and both numbers read
  // 0.000.
  EXPECT_EQ(RunTool({"call", "GeographicToTownship", "NEDNAD27", "1           CC0R", "51.03",
                  "-102.001"})
                .out,
            "1           CC0R\n       0.000\n       0.000\n9900\n");
  const ToolRun bad =
      RunTool({"call", "GeographicToTownship", "NEDNAD27", "1           SE0S", "51.03", "west"});
  // A coordinate that does not parse makes call exit with 1, and the message quotes the bad text.
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find("'west' is not a valid floating point value"), std::string::npos);
}

// batch takes one tab-separated call per line and writes one tab-separated result per line. A line
// that fails becomes "error" and its message, and the lines after it still run.
TEST(GeographicToTownshipTool, Batch) {
  EXPECT_EQ(RunTool({"batch", "GeographicToTownship"},
                 "NEDNAD27\t1           SE0S\t53.0\t-106.001\n"
                 "NEDNAD27\t1           SE0S\tnorth\t-106.001\n"
                 "NEDNAD27\t1           SE0S\t48.98\t-100.0\n")
                .out,
            "1W2046281008SE1S\t     659.324\t    -112.826\t900\n"
            "error\t'north' is not a valid floating point value\n"
            "1           SE0S\t       0.000\t       0.000\t9000\n");
}

}  // namespace
}  // namespace ostrel::cli
