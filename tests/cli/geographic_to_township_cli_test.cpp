#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace ostrel::cli {
namespace {

struct ToolRun {
  int exit = -1;
  std::string out;
  std::string err;
};

ToolRun Tool(std::vector<const char*> args, const std::string& input = "") {
  args.insert(args.begin(), "ostrel");
  std::istringstream in(input);
  std::ostringstream out, err;
  ToolRun run;
  run.exit = RunCli(static_cast<int>(args.size()), args.data(), in, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(GeographicToTownshipTool, Call) {
  const ToolRun run = Tool({"call", "GeographicToTownship", "NEDNAD27", "1           CC0S",
                            "51.030473", "-114.018059"});
  EXPECT_EQ(run.exit, 0);
  EXPECT_EQ(run.out, "1W5024011212CC3S\n       0.051\n    -402.925\n0\n");
  EXPECT_EQ(Tool({"call", "GeographicToTownship", "NEDNAD27", "1           CC0R", "51.03",
                  "-102.001"})
                .out,
            "1           CC0R\n       0.000\n       0.000\n9900\n");
  const ToolRun bad =
      Tool({"call", "GeographicToTownship", "NEDNAD27", "1           SE0S", "51.03", "west"});
  EXPECT_EQ(bad.exit, 1);
  EXPECT_NE(bad.err.find("'west' is not a valid floating point value"), std::string::npos);
}

TEST(GeographicToTownshipTool, Batch) {
  EXPECT_EQ(Tool({"batch", "GeographicToTownship"},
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
