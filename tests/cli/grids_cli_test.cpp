/*
 * Runs the grid routines through the tool's `call` and `batch` commands with `RunTool` and
 * compares the exact text each prints. `call` prints one output per line with the status on the
 * last line. `batch` reads tab-separated lines and writes one tab-separated line for each. A
 * routine's own nonzero status, or a batch line it cannot parse, still leaves the tool's exit code
 * at 0.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tool_run.h"

namespace ostrel::cli {
namespace {

TEST(GridRoutinesCall, EveryRoutineByName) {
  // The command, the routine name and then its inputs in the routine's order; `out` is all of
  // standard output.
  struct Case {
    std::vector<const char*> args;
    const char* out;
  };
  const Case cases[] = {
      {{"call", "SurveyToGeographic", "NWD", "2092B05A037BSE0Q", "", ""},
       "2092B05A037BSE0Q\n   48.275000\n  123.581250\n0\n"},
      {{"call", "BcNtsToGeographic", "NED", "2092B05A037BSE0U", "", ""},
       "2092B05A037BSE0U\n   48.275000\n -123.575000\n0\n"},
      {{"call", "GeographicToSurvey", "NED", "2           NW0U", "49.0", "-123.0"},
       "2092B15L100CNW0U\n       0.000\n       0.000\n0\n"},
      {{"call", "GeographicToBcNts", "NED", "2           NW0U", "49.0", "-123.0"},
       "2092B15L100CNW0U\n       0.000\n       0.000\n0\n"},
      {{"call", "FrontierToGeographic", "NED", "360101201501 SES", "", ""},
       "360101201501 SES\n   60.000000\n -120.250000\n0\n"},
      {{"call", "GeographicToFrontier", "NED", "3            SES", "60", "-120.25"},
       "360101201501ASES\n       0.000\n       0.000\n0\n"},
      {{"call", "ThousandthGridToGeographic", "NED", "449123117045CC  ", "", ""},
       "449123117045CC  \n   49.123000\n -117.045000\n0\n"},
      {{"call", "GeographicToThousandthGrid", "NED", "4", "49.1235", "-117.0457"},
       "449123117045CC  \n      55.606\n     -51.094\n0\n"},
      // The dispatcher's own failure leaves the other outputs empty.
      {{"call", "SurveyToGeographic", "NED", "", "", ""}, "\n\n\n9000\n"},
  };
  for (const Case& c : cases) {
    const ToolRun r = RunTool(c.args);
    // The routine name tags any failure, so the failing case is named.
    EXPECT_EQ(r.code, 0) << c.args[1];
    EXPECT_EQ(r.out, c.out) << c.args[1];
  }
}

TEST(GridRoutinesBatch, OneLinePerInput) {
  // The second line writes its latitude with a decimal comma and is refused as text, while the
  // third reaches the routine and gets its status in the last field.
  const ToolRun r = RunTool({"batch", "GeographicToThousandthGrid"},
                       "NED\t4\t49.1235\t-117.0457\nNED\t4\t49,1\t-117\nNED\t4\t30\t-117\n");
  // The batch still exits 0 although one line was refused.
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out,
            "449123117045CC  \t      55.606\t     -51.094\t0\n"
            "error\t'49,1' is not a valid floating point value\n"
            "400000000000CC  \t       0.000\t       0.000\t9001\n");
}

}  // namespace
}  // namespace ostrel::cli
