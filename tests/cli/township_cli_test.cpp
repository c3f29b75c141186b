/*
 * Runs TownshipToGeographic through the tool's call and batch commands and compares the exact
 * text. A call prints the code as the routine returns it, then latitude, longitude and status, one
 * per line; an unparsable number gives exit 1 and a message. Batch prints the same fields
 * tab-separated and writes error with the message for a bad row, then goes on.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tool_run.h"

namespace ostrel::cli {
namespace {

TEST(TownshipToGeographicTool, Call) {
  const ToolRun run =
      RunTool({"call", "TownshipToGeographic", "NWDNAD27", "1W4050101200SE0S", "100", "-50"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "1W4050101200SE3S\n   53.293032\n  111.321440\n0\n");
  // Empty offsets give zero coordinates and status 9002.
  EXPECT_EQ(RunTool({"call", "TownshipToGeographic", "NWD", "1W2019051200CC3S", "", ""}).out,
            "1W2019051200CC3S\n    0.000000\n    0.000000\n9002\n");
  const ToolRun bad = RunTool({"call", "TownshipToGeographic", "NWD", "1W4050101200SE0S", "x", ""});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find("'x' is not a valid floating point value"), std::string::npos);
}

TEST(TownshipToGeographicTool, Batch) {
  EXPECT_EQ(RunTool({"batch", "TownshipToGeographic"},
                 "NEDNAD27\t1W5024011600SE0S\t\t\n"
                 "NWD\t1W4050101200SE0S\tnorth\t0\n"
                 "NWD\t1W4024300100SE0S\t0\t0\n")
                .out,
            "1W5024011600SE3S\t   51.037898\t -114.070597\t0\n"
            "error\t'north' is not a valid floating point value\n"
            "1W4024300100SE0S\t    0.000000\t    0.000000\t9000\n");
}

}  // namespace
}  // namespace ostrel::cli
