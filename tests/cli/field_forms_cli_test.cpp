// The tool on what the field writes: a mixed column read row by row, a
// coordinate pair found whole in one column, well identifiers written.
#include <gtest/gtest.h>

#include "tool_run.h"

namespace ostrel::cli {
namespace {

// Under --from auto each row of the where column is tried on its own, so one column may mix well
// identifiers, legal descriptions, NTS, lat/lon and UTM texts. Rows 1 and 2 name the same place in
// two spellings and must give the same point.
TEST(FieldFormsTool, MixedColumnUnderDetection) {
  const std::string input =
      "id,where\n"
      "1,100/07-22-050-09W5/00\n"
      "2,\"LSD 7 Sec 22 Twp 50 Rge 9 W5M\"\n"
      "3,200B045C094B1600\n"
      "4,52.1 -110.2\n"
      "5,11U 590662 6183612\n"
      "6,12N 34 56\n"
      "7,not a place\n";
  const ToolRun run =
      RunTool({"convert", "--from", "auto", "--to", "latlon", "--column", "where"}, input);
  // One failed row makes the exit status 1. The converted rows are still written, and each failure
  // fills the error column instead of stopping the run.
  EXPECT_EQ(run.code, 1);
  // Row 6 reads under two systems, so the tool names both and asks for --from rather than
  // choosing. Row 7 lists every system tried, in that order, and is quoted because its message
  // holds commas.
  EXPECT_EQ(run.out,
            "id,where,latitude,longitude,note,error\n"
            "1,100/07-22-050-09W5/00,53.328678,-115.230042,from dls,\n"
            "2,\"LSD 7 Sec 22 Twp 50 Rge 9 W5M\",53.328678,-115.230042,from dls,\n"
            "3,200B045C094B1600,56.785417,-122.309375,from nts,\n"
            "4,52.1 -110.2,52.100000,-110.200000,from latlon,\n"
            "5,11U 590662 6183612,55.789626,-115.554121,from utm,\n"
            "6,12N 34 56,,,,'12N 34 56' reads as latlon and utm: give --from\n"
            "7,not a place,,,,\"no system reads 'not a place' (tried dls, nts, frontier, latlon, "
            "utm, mgrs)\"\n");
  // The summary goes to standard error and counts the 7 rows as 5 converted and 2 failed.
  EXPECT_EQ(run.err, "ostrel: 5 rows converted, 2 failed\n");
}

// Without --column, a blank-separated line is split into columns and the pair is read from them.
// The whole input line is kept as the first output field.
TEST(FieldFormsTool, BlankSeparatedFilesNeedNoColumn) {
  struct Case {
    const char* from;
    const char* input;
    const char* output;
  };
  const Case cases[] = {
      {"latlon", "52.1 -110.2\n", "52.1 -110.2,16-15-036-02W4,CC,103.557,-113.143,,\n"},
      {"utm", "11U 590662 6183612\n", "11U 590662 6183612,55.789626,-115.554121,,\n"},
      // Parts that are not as many as the columns: the one text.
      {"latlon", "51 02 16.4N  114 04 14.1W\n",
       "51 02 16.4N  114 04 14.1W,04-15-024-01W5,CC,-202.173,-220.542,on the south and west road "
       "allowances,\n"},
      // A lone number is no pair: the missing column is still said.
      {"latlon", "52.1\n", "52.1,,,,,,\"the line has 1 column, column 2 is missing\"\n"},
  };
  for (const Case& c : cases) {
    // Only the latlon cases convert to DLS. The utm case converts to latlon, so its expected row
    // has fewer fields.
    const bool toDls = std::string(c.from) == "latlon";
    const ToolRun run =
        RunTool({"convert", "--from", c.from, "--to", toDls ? "dls" : "latlon"}, c.input);
    EXPECT_EQ(run.out, c.output) << c.input;
  }
}

// Each identifier given as an argument prints one tab-separated line. The first keeps the 1S0
// prefix and the /02 suffix it was written with. The written-out legal description carries neither
// and prints with 100 and /00.
TEST(FieldFormsTool, WellIdentifiersOnTheCommandLine) {
  const ToolRun run = RunTool({"convert", "--from", "dls", "--to", "dls", "--notation", "uwi",
                               "1S0/07-22-050-09W5/02", "Lsd. 7, Sec. 22, Tp. 50, R. 9, W.5M."});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out,
            "1S0/07-22-050-09W5/02\tCC\t-0.042\t0.004\n"
            "100/07-22-050-09W5/00\tCC\t-0.042\t0.004\n");
  // uwi16 reads the short NTS form "b-45-C,94-B-16" and writes it as a sixteen-character
  // identifier.
  const ToolRun compact = RunTool(
      {"convert", "--from", "nts", "--to", "nts", "--notation", "uwi16", "b-45-C,94-B-16"});
  EXPECT_EQ(compact.out, "200B045C094B1600\tCC\t0.037\t0.000\n");
  const ToolRun bad = RunTool({"convert", "--from", "dls", "--to", "latlon", "--notation", "x"});
  EXPECT_EQ(bad.code, 2);
  // rfind(text, 0) == 0 checks that the message starts with this text. An unknown notation is a
  // usage error, status 2, and the message lists the notations accepted.
  EXPECT_EQ(bad.err.rfind("ostrel convert: unknown notation 'x' (uwi, uwi16, plain)\n", 0), 0u);
}

}  // namespace
}  // namespace ostrel::cli

namespace ostrel::cli {
namespace {

// Each spelling the reader accepts must appear in the help text. One entry includes a line break
// and its indent, so a change to the help layout can fail this check.
TEST(FieldFormsTool, HelpListsTheFormsReadAndWritten) {
  const ToolRun run = RunTool({"convert", "--help"});
  for (const char* words :
       {"100061203405W500", "100.06-12-034-05W1.00", "1S0/", "AA/", "W.5M", "WPM", "EPM", "O5",
        "LSD 7 Sec 22 Twp 50 Rge 9 W5M", "T050R09W5", "West of the Fifth Meridian",
        "Legal\n             Subdivision 7", "NW1/4", "N1/2", "050-09W5", "(SOUTH BATTERY)",
        "200/b-045-C/094-B-16/00", "200B045C094B1600", "b-45-C,94-B-16", "C/094-B-16", "94B/16",
        "094B.", "--from auto", "--notation uwi|uwi16", "blank-separated files"})
    EXPECT_NE(run.out.find(words), std::string::npos) << words;
}

}  // namespace
}  // namespace ostrel::cli
