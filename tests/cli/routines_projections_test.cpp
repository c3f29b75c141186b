/*
 * Checks that the tool's call and batch commands reach the projection routines and print exactly
 * what the library functions return. Most expected text comes from calling the same library
 * routine directly first, so formatting and argument passing are tested rather than the projection
 * maths. Call runs the tool in-process with RunTool and joins standard output and standard error.
 * Call output has one value per line with the status last. Batch reads tab-separated rows from
 * standard input and writes one tab-separated line per row.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "routines/routine_table.h"
#include "geodesy/lambert.h"
#include "geodesy/polyconic.h"
#include "geodesy/transverse_mercator.h"
#include "geodesy/utm.h"

#include "tool_run.h"

namespace ostrel::cli {
namespace {

using routines::FindRoutine;

// Standard output comes first, then standard error, so one string holds both values and messages;
// the exit status is stored only when a pointer is given.
std::string Call(std::vector<const char*> args, int* code = nullptr,
                 const std::string& input = "") {
  const ToolRun run = RunTool(std::move(args), input);
  if (code) *code = run.code;
  return run.out + run.err;
}

// Zone and parameter strings in the fixed-width text form the routines take; each one goes to the
// tool as a single argument, embedded spaces included.
const char* kTmZone = "00   -117.000000";
const char* kTmParams = "   49.000000    0.000000      0.9996    0.000000    500000.0";
const char* kLccParams = "  -95.000000   49.000000   77.000000   49.000000    0.000000    0.000000";
const char* kPolyParams = " -100.000000   49.000000    0.000000    0.000000";

// A missing name fails with that name in the message, so each routine is reported on its own.
TEST(ProjectionRoutines, EveryRoutineIsListed) {
  for (const char* name :
       {"TransverseMercatorSetup", "GeographicToTransverseMercator",
        "TransverseMercatorToGeographic", "UtmZoneFromGeographic", "GeographicToUtm",
        "UtmToGeographic", "LambertSetup", "GeographicToLambert", "LambertToGeographic",
        "PolyconicSetup", "PolyconicArcFromBase", "PolyconicFootpointLatitude",
        "GeographicToPolyconic", "PolyconicToGeographic"})
    EXPECT_NE(FindRoutine(name), nullptr) << name;
}

// Each forward call's zone, northing and easting strings feed the inverse call, so the tool is
// also checked on a round trip.
TEST(ProjectionRoutines, CallsPrintWhatTheLibraryReturns) {
  std::string zone, north, east, lat, lon;
  int status = -1;
  GeographicToUtm("NEDNAD27", "", "50", "-117.5", zone, north, east, status);
  EXPECT_EQ(Call({"call", "GeographicToUtm", "NEDNAD27", "", "50", "-117.5"}),
            zone + "\n" + north + "\n" + east + "\n0\n");
  // The inverse gets zone 11 and the forward result's strings, and its outputs overwrite zone, lat
  // and lon for the next expectation.
  UtmToGeographic("NEDNAD27", "11", north.c_str(), east.c_str(), zone, lat, lon, status);
  EXPECT_EQ(Call({"call", "UtmToGeographic", "NEDNAD27", "11", north.c_str(), east.c_str()}),
            zone + "\n" + lat + "\n" + lon + "\n0\n");
  // Unlike the other routines, this one prints the status first, then the zone string with its
  // trailing space.
  EXPECT_EQ(Call({"call", "UtmZoneFromGeographic", "NED", "50", "-117.5"}), "0\n11U \n");
  GeographicToTransverseMercator("NEDNAD83", kTmZone, kTmParams, "50", "-116", zone, north, east,
                                 status);
  EXPECT_EQ(Call({"call", "GeographicToTransverseMercator", "NEDNAD83", kTmZone, kTmParams, "50",
                  "-116"}),
            zone + "\n" + north + "\n" + east + "\n0\n");
  TransverseMercatorToGeographic("NEDNAD83", kTmZone, kTmParams, north, east, zone, lat, lon,
                                 status);
  EXPECT_EQ(Call({"call", "TransverseMercatorToGeographic", "NEDNAD83", kTmZone, kTmParams,
                  north.c_str(), east.c_str()}),
            zone + "\n" + lat + "\n" + lon + "\n0\n");
  GeographicToLambert("NEDNAD27", kLccParams, "60", "-100", north, east, status);
  EXPECT_EQ(Call({"call", "GeographicToLambert", "NEDNAD27", kLccParams, "60", "-100"}),
            north + "\n" + east + "\n0\n");
  // The inverse's expected output is the starting point written to six decimals in a 12-wide
  // field, so the round trip must round back to exactly 60 and -100.
  EXPECT_EQ(Call({"call", "LambertToGeographic", "NEDNAD27", kLccParams, north.c_str(),
                  east.c_str()}),
            "   60.000000\n -100.000000\n0\n");
  GeographicToPolyconic("NEDNAD27", kPolyParams, "60", "-110", north, east, status);
  EXPECT_EQ(Call({"call", "GeographicToPolyconic", "NEDNAD27", kPolyParams, "60", "-110"}),
            north + "\n" + east + "\n0\n");
  EXPECT_EQ(Call({"call", "PolyconicToGeographic", "NEDNAD27", kPolyParams, north.c_str(),
                  east.c_str()}),
            "   60.000000\n -110.000000\n0\n");
}

// stod of a printed constant must equal the library's double exactly, so the tool has to print
// enough digits for each value to parse back unchanged.
TEST(ProjectionRoutines, SetupsPrintTheirConstants) {
  std::string zone;
  TransverseMercatorConstants tm;
  int status = -1;
  TransverseMercatorSetup("NEDNAD27", kTmZone, kTmParams, zone, tm, status);
  std::istringstream lines(
      Call({"call", "TransverseMercatorSetup", "NEDNAD27", kTmZone, kTmParams}));
  std::vector<std::string> out;
  for (std::string line; std::getline(lines, line);) out.push_back(line);
  // 23 lines: the zone string filled in as "11" where the input had "00", then the constants, with
  // the status on the last line.
  ASSERT_EQ(out.size(), 23u);
  EXPECT_EQ(out[0], "11   -117.000000");
  EXPECT_EQ(std::stod(out[2]), tm.centralMeridian);
  EXPECT_EQ(std::stod(out[5]), tm.baseArc);
  EXPECT_EQ(out[8], "0");
  EXPECT_EQ(out[9], "500000");
  EXPECT_EQ(std::stod(out[10]), tm.K0);
  EXPECT_EQ(std::stod(out[17]), tm.J3);
  EXPECT_EQ(out[22], "0");

  LambertConstants lcc;
  LambertSetup("NEDNAD83", kLccParams, lcc, status);
  std::istringstream lambert(Call({"call", "LambertSetup", "NEDNAD83", kLccParams}));
  out.clear();
  for (std::string line; std::getline(lambert, line);) out.push_back(line);
  // 14 lines, with the status last.
  ASSERT_EQ(out.size(), 14u);
  EXPECT_EQ(std::stod(out[2]), lcc.n);
  EXPECT_EQ(std::stod(out[3]), lcc.aF);
  EXPECT_EQ(std::stod(out[11]), lcc.L3);
  EXPECT_EQ(out[12], "1");
  EXPECT_EQ(out[13], "0");
  // Equal parallels: no cone, no constants.
  EXPECT_EQ(Call({"call", "LambertSetup", "NEDNAD27",
                  "  -95.000000   49.000000   49.000000   49.000000    0.000000    0.000000"}),
            std::string(13, '\n') + "9004\n");

  // The arc for 0.9 from the direct call is the expected value; the literal given to
  // PolyconicFootpointLatitude below must stay close to that arc for the 1e-12 check to hold.
  PolyconicConstants poly;
  PolyconicSetup("NEDNAD27", kPolyParams, poly, status);
  const double arc = PolyconicArcFromBase(poly, 0.9);
  EXPECT_EQ(std::stod(Call({"call", "PolyconicArcFromBase", "NEDNAD27", kPolyParams, "0.9"})),
            arc);
  const std::string foot = Call({"call", "PolyconicFootpointLatitude", "NEDNAD27", kPolyParams,
                                 "285450.75547540374"});
  EXPECT_NEAR(std::stod(foot), 0.9, 1e-12);
  // Only the tail is compared, so the check does not depend on how the latitude is formatted.
  EXPECT_EQ(foot.substr(foot.size() - 2), "0\n");
  // An arc as large as 1e300 gives an empty value line and status 9000.
  EXPECT_EQ(Call({"call", "PolyconicFootpointLatitude", "NEDNAD27", kPolyParams, "1e300"}),
            "\n9000\n");
  // Under NEDWGS84 the same arc call gives an empty value and status 9004.
  EXPECT_EQ(Call({"call", "PolyconicArcFromBase", "NEDWGS84", kPolyParams, "0.9"}), "\n9004\n");
}

// A number that fails to parse ends a call with exit 1 and only the message. Batch carries on: the
// bad row prints error and the message, the XED row prints status 9002 and zone "00  ", and the
// run exits 0.
TEST(ProjectionRoutines, BatchAndParseErrors) {
  int code = -1;
  EXPECT_EQ(Call({"call", "GeographicToLambert", "NEDNAD27", kLccParams, "6O", "-100"}, &code),
            "'6O' is not a valid floating point value\n");
  EXPECT_EQ(code, 1);
  const std::string out = Call({"batch", "UtmZoneFromGeographic"}, &code,
                               "NED\t50\t-117.5\nNED\tx\t3\nXED\t50\t3\n");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, "0\t11U \nerror\t'x' is not a valid floating point value\n9002\t00  \n");
}

}  // namespace
}  // namespace ostrel::cli
