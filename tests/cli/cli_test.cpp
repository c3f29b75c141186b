/*
 * Tests the ostrel tool through RunTool, which takes arguments and optional standard input and
 * returns the exit code, output and error text. call runs one routine on one value. batch runs it
 * on each line of standard input or of a named file. help, version and list answer without a
 * routine. Exit code 1 marks a value that failed to parse or range check, and 2 a usage error or a
 * file that cannot be read.
 */
#include "tool_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "routines/routine_table.h"

namespace ostrel::cli {
namespace {

using routines::AllRoutines;

TEST(Call, PrintsOutputsExactly) {
  // Results are padded to twelve characters. 49.999999 degrees has 59.9964 seconds, which rounds
  // to 60.00 and carries up to 500000.00.
  EXPECT_EQ(RunTool({"call", "DegreesToDms", "49.999999"}).out, "   500000.00\n");
  EXPECT_EQ(RunTool({"call", "DmsToDegrees", "-493015.5"}).out, "  -49.504306\n");
  // An empty value prints an empty line rather than an error.
  EXPECT_EQ(RunTool({"call", "DmsToDegrees", ""}).out, "\n");
}

TEST(Call, ParseErrorsAndUsageErrors) {
  ToolRun r = RunTool({"call", "DegreesToDms", "49,5"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "'49,5' is not a valid floating point value\n");
  r = RunTool({"call", "DegreesToDms", "3e9"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "Range check error\n");
  EXPECT_EQ(RunTool({"call", "DegreesToDms"}).code, 2);
  EXPECT_EQ(RunTool({"call", "DegreesToDms", "1", "2"}).code, 2);
  EXPECT_EQ(RunTool({"call", "NoSuchRoutine"}).code, 2);
  EXPECT_EQ(RunTool({"frobnicate"}).code, 2);
  EXPECT_EQ(RunTool({}).code, 2);
}

TEST(Batch, KeepsEveryLineInOrder) {
  // A bad line becomes a row of "error", a TAB and the message, and the batch still exits 0. A
  // blank line stays blank, a trailing CR is dropped, and a TAB splits a line into two inputs.
  const ToolRun r = RunTool({"batch", "DegreesToDms"}, "114.5\n49,5\n\n0.5\r\n1\t2\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out,
            "  1143000.00\n"
            "error\t'49,5' is not a valid floating point value\n"
            "\n"
            "     3000.00\n"
            "error\tDegreesToDms takes 1 input(s), got 2\n");
}

TEST(Batch, ReadsAFileAndReportsAMissingOne) {
  const std::string path = ::testing::TempDir() + "ostrel_batch_input.txt";
  {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("1143000\n9999", f);
    std::fclose(f);
  }
  // The last line needs no newline. Minutes and seconds above 59 are not refused: 9999 gives 99/60
  // + 99/3600 = 1.6775.
  EXPECT_EQ(RunTool({"batch", "DmsToDegrees", path.c_str()}).out, "  114.500000\n    1.677500\n");
  std::remove(path.c_str());
  // Once the file is removed, the same call exits 2.
  EXPECT_EQ(RunTool({"batch", "DmsToDegrees", path.c_str()}).code, 2);
}

TEST(Tool, HelpVersionAndList) {
  EXPECT_EQ(RunTool({"--help"}).code, 0);
  EXPECT_NE(RunTool({"--help"}).out.find("ostrel call ROUTINE"), std::string::npos);
  EXPECT_EQ(RunTool({"--version"}).out.rfind("ostrel ", 0), 0u);
  EXPECT_NE(RunTool({"list"}).out.find("DmsToDegrees dms -> degrees"), std::string::npos);
}

TEST(Tool, TheInstalledProgramAnswers) {
  // Runs the built executable through popen, which must print exactly what RunTool returns for the
  // same call.
  std::FILE* p = popen(OSTREL_EXE " call DegreesToDms 49.999999", "r");
  ASSERT_NE(p, nullptr);
  char buffer[64] = {};
  const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, p);
  EXPECT_EQ(pclose(p), 0);
  EXPECT_EQ(std::string(buffer, n), "   500000.00\n");
}

TEST(RoutineTable, EveryNameIsUnique) {
  const auto& all = AllRoutines();
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j) EXPECT_NE(all[i].name, all[j].name);
}

}  // namespace
}  // namespace ostrel::cli
