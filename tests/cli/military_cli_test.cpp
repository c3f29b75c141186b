/*
 * Checks that each military-grid routine is in the routine table, and that `call` prints its
 * outputs one per line with the status last. It then feeds the point one routine prints back
 * through `batch` into the inverse routine. It also checks that an argument the tool cannot parse
 * ends the run with exit code 1 and a one-line message on standard error.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tool_run.h"
#include "routines/routine_table.h"

namespace ostrel::cli {
namespace {

using routines::FindRoutine;

TEST(MilitaryTool, EveryRoutineIsListed) {
  for (const char* name :
       {"ParseMilitaryCode", "MilitaryZonePrefix", "MilitaryZoneFromMapSheet",
        "ResolveMilitaryZone", "CheckMilitaryEastingIndex", "CheckMilitaryNorthingIndex",
        "MilitarySquareToGridIndices", "GridToMilitarySquare", "MilitaryToGeographic",
        "GeographicToMilitary"})
    EXPECT_NE(FindRoutine(name), nullptr) << name;
}

TEST(MilitaryTool, Call) {
  EXPECT_EQ(RunTool({"call", "ParseMilitaryCode", "11UNU1234567890"}).out, "3\n4\n6\n11\n0\n");
  EXPECT_EQ(RunTool({"call", "MilitaryZonePrefix", "11unf12"}).out, "0\n11U\n");
  EXPECT_EQ(RunTool({"call", "MilitaryZoneFromMapSheet", "SU", "82"}).out, "0\n12U\n");
  // The zone comes back with a trailing space, as the routine fills it.
  EXPECT_EQ(RunTool({"call", "ResolveMilitaryZone", "NEDNAD27", "NF12", "11U", ""}).out,
            "0\n11U \n");
  EXPECT_EQ(RunTool({"call", "MilitarySquareToGridIndices", "11U", "NF"}).out, "5\n55\n0\n");
  EXPECT_EQ(RunTool({"call", "GridToMilitarySquare", "11U", "5540000", "550000"}).out, "NF\n0\n");
  // The band checks leave the status passed in alone when the square fits.
  EXPECT_EQ(RunTool({"call", "CheckMilitaryEastingIndex", "18", "5", "51"}).out, "51\n");
  // Here the index does not fit the band, so the 0 passed in is replaced by the routine's own
  // status.
  EXPECT_EQ(RunTool({"call", "CheckMilitaryEastingIndex", "18", "8", "0"}).out, "9005\n");
  EXPECT_EQ(RunTool({"call", "CheckMilitaryNorthingIndex", "18", "52", "0"}).out, "9006\n");
  // A failure leaves the outputs as the tool started them (empty).
  EXPECT_EQ(RunTool({"call", "MilitaryToGeographic", "NEDNAD27", "11UNF123", "", ""}).out,
            "\n\n\n9001\n");
  EXPECT_EQ(RunTool({"call", "GeographicToMilitary", "NEDNAD27", "", "50", "-117.5", "6", "0"}).out,
            "\n\n9000\n");
  EXPECT_EQ(
      RunTool({"call", "GeographicToMilitary", "NEDNAD27", "", "50", "-117.5", "3", "9000"}).out,
      "\n\n9000\n");
}

TEST(MilitaryTool, RoundTripInBatch) {
  const ToolRun there =
      RunTool({"call", "MilitaryToGeographic", "NEDNAD83", "11UNF5050050500", "", ""});
  // The four printed lines come in order: zone, latitude, longitude, status.
  std::istringstream lines(there.out);
  std::string zone, lat, lon, status;
  std::getline(lines, zone);
  std::getline(lines, lat);
  std::getline(lines, lon);
  std::getline(lines, status);
  EXPECT_EQ(zone, "11U ");
  EXPECT_EQ(status, "0");
  std::string point = lat;
  point += '\t';
  point += lon;
  // The first line leaves the zone field empty and the second names 11U but puts 'x' where an
  // integer is read. The printed latitude and longitude are reused as text, so the round trip also
  // exercises the printed precision.
  std::string input = "NEDNAD83\t\t";
  input += point;
  input += "\t0\t0\nNEDNAD83\t11U\t";
  input += point;
  input += "\tx\t0\n";
  const ToolRun back = RunTool({"batch", "GeographicToMilitary"}, input);
  // Only the first line is converted; the second becomes an error line naming the bad field, and
  // the batch goes on.
  EXPECT_EQ(back.out, "11U \tNF\t0\nerror\t'x' is not a valid integer value\n");
}

TEST(MilitaryTool, ParseErrors) {
  // A decimal comma in an argument is refused before the routine runs: exit code 1, and standard
  // error holds exactly the message.
  const ToolRun r = RunTool({"call", "GridToMilitarySquare", "11U", "55,4", "550000"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "'55,4' is not a valid floating point value\n");
}

}  // namespace
}  // namespace ostrel::cli
