// ostrel convert: values on the command line, tables in and out, exit
// statuses and the summary line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "cli/tool_run.h"

namespace ostrel::cli {
namespace {

TEST(ConvertTool, ValuesOnTheCommandLineGiveOneLineEach) {
  // Each positional value is its own output row. A failing value gives an error row and an exit
  // code of 1 while the other values still convert. A cell cut by a line gets a note in a third
  // column.
  const ToolRun run = RunTool({"convert", "--from", "dls", "--to", "latlon", "NE-11-33-29-W1",
                               "06-12-034-05W5", "no such place", "04-33-023-29W4"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out,
            "51.820639\t-101.454993\n"
            "51.902534\t-114.583525\n"
            "error\tnot a township location: 'no such place' (expected LSD-SEC-TWP-RGE-W<m>, "
            "SEC-TWP-RGE-W<m> or QQ-SEC-TWP-RGE-W<m>)\n"
            "50.995927\t-113.999266\tcell cut by a line: CC of the part that exists, from its "
            "corners; cut by a meridian\n");
  EXPECT_EQ(run.err, "");
}

TEST(ConvertTool, WorkedExamplesBetweenSystems) {
  struct Case {
    std::vector<const char*> args;
    const char* out;
  };
  // Coordinates may be separated by a comma or by spaces, and options may be written as "--opt
  // value" or "--opt=value". A DLS result is the location, the reference point and two offsets.
  const Case cases[] = {
      {{"convert", "--from", "latlon", "--to", "dls", "51.902534, -114.583525"},
       "06-12-034-05W5\tCC\t-0.047\t0.020\n"},
      {{"convert", "--from", "ll", "--to", "dls", "--area", "quarter", "51.820639 -101.454993"},
       "NE-11-033-29W1\tCC\t0.000\t0.000\n"},
      {{"convert", "--from", "dls", "--to", "utm", "06-12-034-05W5"},
       "11U\t666240.635\t5752957.384\n"},
      {{"convert", "--from", "dls", "--to", "mgrs", "--precision", "2", "--mgrs-lettering",
        "old", "06-12-034-05W5"},
       "11UPH6652\n"},
      // NAD83 takes the standard row lettering by default, NAD27 the old.
      {{"convert", "--from", "dls", "--to", "mgrs", "--precision", "2", "06-12-034-05W5"},
       "11UPT6652\n"},
      {{"convert", "--from", "latlon", "--to", "mgrs", "--datum", "NAD27",
        "51.037898 -114.070597"},
       "11UQG0537557904\n"},
      {{"convert", "--from", "latlon", "--to", "latlon", "--dms", "51.037898 -114.070597"},
       "51\xC2\xB0" "02'16.43\"N\t114\xC2\xB0" "04'14.15\"W\n"},
      {{"convert", "--from", "utm", "--to", "latlon", "--datum", "NAD83", "11U 666240.635 5752957.384"},
       "51.902534\t-114.583525\n"},
      {{"convert", "--from=latlon", "--to=tm", "--lon_0=-115", "--k=0.9992", "--x_0=500000", "51 -114"},
       "570140.783\t5648039.762\n"},
  };
  for (const Case& c : cases) {
    // The last argument is the value, so a failure names its case along with the error text.
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.code, 0) << c.args.back() << run.err;
    EXPECT_EQ(run.out, c.out) << c.args.back();
  }
}

TEST(ConvertTool, DatumChangesTheProjectionsNotTheGrid) {
  // The UTM result moves with the datum, but DLS to lat/long under NAD27 gives the same figures as
  // the NAD83 default.
  const ToolRun nad83 = RunTool({"convert", "--from", "dls", "--to", "utm", "06-12-034-05W5"});
  const ToolRun nad27 =
      RunTool({"convert", "--from", "dls", "--to", "utm", "--datum", "nad27", "06-12-034-05W5"});
  EXPECT_EQ(nad27.code, 0);
  EXPECT_NE(nad83.out, nad27.out);
  const ToolRun grid27 =
      RunTool({"convert", "--from", "dls", "--to", "latlon", "--datum", "NAD27", "06-12-034-05W5"});
  EXPECT_EQ(grid27.out, "51.902534\t-114.583525\n");
}

TEST(ConvertTool, TableWithHeaderPassesEveryColumnThroughAndFlagsTheBadRow) {
  const std::string input =
      "name,well,depth\r\n"
      "A,100/06-12-034-05W5/00,10\r\n"
      "B,garbage,11\r\n"
      "C,NE-11-33-29-W1,12\r\n";
  // --column picks the location column by its header name. Every input column passes through,
  // followed by latitude, longitude, note and error. A failing row leaves the result cells empty,
  // and its message is quoted because it holds commas.
  const ToolRun run = RunTool({"convert", "--from", "dls", "--to", "latlon", "--column", "well"}, input);
  EXPECT_EQ(run.code, 1);
  // Windows line ends stay Windows line ends.
  EXPECT_EQ(run.out,
            "name,well,depth,latitude,longitude,note,error\r\n"
            "A,100/06-12-034-05W5/00,10,51.902534,-114.583525,,\r\n"
            "B,garbage,11,,,,\"not a township location: 'garbage' (expected LSD-SEC-TWP-RGE-W<m>, "
            "SEC-TWP-RGE-W<m> or QQ-SEC-TWP-RGE-W<m>)\"\r\n"
            "C,NE-11-33-29-W1,12,51.820639,-101.454993,,\r\n");
  // The summary goes to the error stream, so the table on standard output stays clean.
  EXPECT_EQ(run.err, "ostrel: 2 rows converted, 1 failed\n");
}

TEST(ConvertTool, TsvWithoutHeaderLatLonSpanningTwoColumns) {
  const std::string input = "x\t51.902534\t-114.583525\nb\tnorth\t-114\ny\t51.820639\t-101.454993";
  // --column 2,3 takes latitude and longitude from two 1-based columns. --no-header makes the
  // first line a row. The TAB separator is kept in the output, and the last line converts even
  // without a newline.
  const ToolRun run = RunTool(
      {"convert", "--from", "latlon", "--to", "dls", "--column", "2,3", "--no-header"}, input);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out,
            "x\t51.902534\t-114.583525\t06-12-034-05W5\tCC\t-0.047\t0.020\t\t\n"
            "b\tnorth\t-114\t\t\t\t\t\tnot a latitude: 'north'\n"
            "y\t51.820639\t-101.454993\t16-11-033-29W1\tCC\t-201.166\t-201.025\t\t\n");
  EXPECT_EQ(run.err, "ostrel: 2 rows converted, 1 failed\n");
}

TEST(ConvertTool, ManyRowsOnSeveralWorkersKeepTheirOrder) {
  std::string input = "lat,lon\n";
  std::string expected = "lat,lon,utm_zone,easting,northing,note,error\n";
  // Latitudes cycle through 1000 values 0.01 apart. Rows 0, 97, and so on up to 4947 are bad,
  // which makes 52 failures and 4948 conversions.
  for (int i = 0; i < 5000; ++i) {
    const std::string lat = std::to_string(49 + (i % 1000) * 0.01);
    // Every 97th row is bad.
    const std::string lon = i % 97 == 0 ? "west" : "-114.5";
    input += lat + "," + lon + "\n";
  }
  const ToolRun run = RunTool({"convert", "--from", "latlon", "--to", "utm", "--threads", "4"}, input);
  EXPECT_EQ(run.code, 1);
  // N rows in, N rows out, each with its own input in front, in order.
  std::size_t lines = 0, at = 0, failed = 0;
  int i = -1;
  while (at < run.out.size()) {
    const std::size_t end = run.out.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = run.out.substr(at, end - at);
    if (i >= 0) {
      const std::string lat = std::to_string(49 + (i % 1000) * 0.01);
      EXPECT_EQ(line.rfind(lat + ",", 0), 0u) << line;
      if (i % 97 == 0) {
        ++failed;
        EXPECT_NE(line.find("not a longitude"), std::string::npos) << line;
      } else {
        // A good row keeps its longitude, followed by a zone starting with 11.
        EXPECT_NE(line.find(",-114.5,11"), std::string::npos) << line;
      }
    }
    ++i;
    ++lines;
    at = end + 1;
  }
  EXPECT_EQ(lines, 5001u);
  EXPECT_EQ(failed, 52u);
  EXPECT_EQ(run.err, "ostrel: 4948 rows converted, 52 failed\n");
}

TEST(ConvertTool, FilesInAndOut) {
  const std::string in = ::testing::TempDir() + "convert_in.csv";
  const std::string out = ::testing::TempDir() + "convert_out.csv";
  // The single line has no header and no --no-header flag, yet it is converted as a row. It is
  // written with empty note and error cells.
  std::ofstream(in) << "a-12-B/92-P-3\n";
  const ToolRun run = RunTool({"convert", "--from", "nts", "--to", "latlon", "--input", in.c_str(),
                               "--output", out.c_str()});
  EXPECT_EQ(run.code, 0) << run.err;
  // With --output set, nothing goes to standard output.
  EXPECT_EQ(run.out, "");
  std::ifstream result(out);
  std::string line;
  std::getline(result, line);
  EXPECT_EQ(line, "a-12-B/92-P-3,51.010417,-121.140625,,");
  std::remove(in.c_str());
  std::remove(out.c_str());
}

// A file named where a value belongs: the value still fails as a value, and
// the message points at --input; a value that names no file gets no hint.
TEST(ConvertTool, AFileGivenAsAValueIsPointedToInput) {
  const std::string wells = ::testing::TempDir() + "wells.csv";
  std::ofstream(wells) << "well\n100/06-12-034-05W5/00\n";
  // The path fails to parse as a location, but because the file exists, the message suggests
  // --input with that path.
  const ToolRun run = RunTool({"convert", "--from", "dls", "--to", "latlon", wells.c_str()});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.out.find("error\t"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("; did you mean --input " + wells + "?\n"), std::string::npos) << run.out;
  std::remove(wells.c_str());
  // After the file is removed the value still fails, but with no hint. The hint depends on the
  // file existing when the tool runs.
  const ToolRun gone = RunTool({"convert", "--from", "dls", "--to", "latlon", wells.c_str()});
  EXPECT_EQ(gone.code, 1);
  EXPECT_EQ(gone.out.find("did you mean"), std::string::npos) << gone.out;
}

TEST(ConvertTool, BadOptionsAndUnreadableFilesExitWithTwo) {
  struct Case {
    std::vector<const char*> args;
    const char* err;
  };
  // Each case gives the start of the expected error text.
  const Case cases[] = {
      {{"convert", "--to", "latlon", "x"}, "ostrel convert: convert needs --from and --to\n"},
      {{"convert", "--from", "wgs", "--to", "latlon"},
       "ostrel convert: unknown system 'wgs' (dls, nts, frontier, latlon, utm, tm, lambert, "
       "polyconic, mgrs)\n"},
      {{"convert", "--from", "dls", "--to", "latlon", "--frob", "1"},
       "ostrel convert: unknown option '--frob'\n"},
      {{"convert", "--from", "dls", "--to", "latlon", "--datum", "WGS84", "x"},
       "ostrel convert: datum 'WGS84' is neither NAD27 nor NAD83\n"},
      {{"convert", "--from", "latlon", "--to", "lambert", "--lon_0", "-96", "1 2"},
       "ostrel convert: lambert needs --lat_1\n"},
      {{"convert", "--from", "latlon", "--to", "tm", "--lon_0", "west", "1 2"},
       "ostrel convert: --lon_0 needs a number, got 'west'\n"},
      {{"convert", "--from", "dls", "--to", "latlon", "--input", "/nonexistent/wells.csv"},
       "ostrel convert: cannot open '/nonexistent/wells.csv'\n"},
      {{"convert", "--from", "dls", "--to", "latlon", "--precision"},
       "ostrel convert: option --precision needs a value\n"},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.code, 2) << c.err;
    // An option error also points to the help; a file error does not need to.
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// One vocabulary with ostrel grid: section-road is a section with its road
// allowances; road, the road allowance alone, is no cell a result is given
// in, and the message names section-road.
TEST(ConvertTool, SectionRoadIsTheSectionWithItsRoadAllowancesAndRoadIsRefused) {
  const ToolRun withRoad = RunTool({"convert", "--from", "latlon", "--to", "dls", "--area",
                                    "section-road", "--point", "SW", "53.3 -115.19"});
  EXPECT_EQ(withRoad.code, 0) << withRoad.err;
  // The letter R names the same area as section-road, so both outputs must match.
  const ToolRun letter = RunTool({"convert", "--from", "latlon", "--to", "dls", "--area", "R",
                                  "--point", "SW", "53.3 -115.19"});
  EXPECT_EQ(withRoad.out, letter.out);
  // The south-west corner of the section with its road allowances lies
  // a road allowance (about 20 m) west of the section's own.
  const ToolRun section = RunTool({"convert", "--from", "latlon", "--to", "dls", "--area",
                                   "section", "--point", "SW", "53.3 -115.19"});
  EXPECT_EQ(section.out, "12-050-09W5\tSW\t651.870\t422.371\n");
  // Only the last offset differs, by 20.069, between the two south-west corners.
  EXPECT_EQ(withRoad.out, "12-050-09W5\tSW\t651.870\t442.440\n");

  const ToolRun road =
      RunTool({"convert", "--from", "latlon", "--to", "dls", "--area", "road", "53.3 -115.19"});
  // road is refused as a usage error: exit 2 and nothing on standard output.
  EXPECT_EQ(road.code, 2);
  EXPECT_EQ(road.err.rfind("ostrel convert: area 'road' is a road allowance alone, no cell a "
                           "result is given in: section-road is a section with its road "
                           "allowances",
                           0),
            0u)
      << road.err;
  EXPECT_EQ(road.out, "");
  const ToolRun help = RunTool({"convert", "--help"});
  EXPECT_NE(help.out.find("section-road"), std::string::npos);
}

TEST(ConvertTool, Nad27ToNad83AndBack) {
  struct Case {
    std::vector<const char*> args;
    const char* out;
  };
  // --from-datum and --to-datum shift points through the grid and add a note. Shifting 51.000058
  // -114.000987 back to NAD27 returns exactly 51.000000 -114.000000. --datum on its own names both
  // sides, so there is no shift and no note.
  const Case cases[] = {
      {{"convert", "--from", "latlon", "--to", "dls", "--from-datum", "NAD27", "--to-datum",
        "NAD83", "51.0 -114.0"},
       "08-36-023-01W5\tCC\t57.331\t190.765\tshifted NAD27 -> NAD83 (NTv1 grid)\n"},
      {{"convert", "--from", "latlon", "--to", "latlon", "--from-datum=nad27", "--to-datum=nad83",
        "51.0 -114.0", "60 -100"},
       "51.000058\t-114.000987\tshifted NAD27 -> NAD83 (NTv1 grid)\n"
       "60.000213\t-100.000396\tshifted NAD27 -> NAD83 (NTv1 grid)\n"},
      {{"convert", "--from", "latlon", "--to", "latlon", "--from-datum", "NAD83", "--to-datum",
        "NAD27", "51.000058 -114.000987"},
       "51.000000\t-114.000000\tshifted NAD83 -> NAD27 (NTv1 grid)\n"},
      // --datum still names both sides; one named side overrides it.
      {{"convert", "--from", "latlon", "--to", "latlon", "--datum", "NAD27", "--to-datum", "NAD83",
        "51.0 -114.0"},
       "51.000058\t-114.000987\tshifted NAD27 -> NAD83 (NTv1 grid)\n"},
      {{"convert", "--from", "latlon", "--to", "latlon", "--datum", "NAD27", "51.0 -114.0"},
       "51.000000\t-114.000000\n"},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
  }
  // A point the grid does not cover is an error row, and the run says so.
  const ToolRun outside = RunTool({"convert", "--from", "latlon", "--to", "utm", "--from-datum",
                                   "NAD27", "--to-datum", "NAD83", "30 -100", "51 -114"});
  // 30 -100 lies outside the grid. It becomes the first line, an error row, and the exit is 1,
  // while 51 -114 still converts.
  EXPECT_EQ(outside.code, 1);
  EXPECT_EQ(outside.out.substr(0, outside.out.find('\n') + 1),
            "error\toutside the NAD27/NAD83 shift grid\n");
}

TEST(ConvertTool, ShiftedTableOnSeveralWorkers) {
  std::string input = "lat,lon\n";
  // 3000 points step by 0.013 in latitude and -0.027 in longitude from 42, -60, ending near
  // 80.987, -140.973. Then 20,-100 is appended.
  for (int i = 0; i < 3000; ++i)
    input += std::to_string(42 + i * 0.013) + "," + std::to_string(-60 - i * 0.027) + "\n";
  input += "20,-100\n";
  const std::vector<const char*> args = {"convert", "--from", "latlon", "--to", "latlon",
                                         "--from-datum", "NAD27", "--to-datum", "NAD83"};
  std::vector<const char*> threaded = args;
  threaded.insert(threaded.end(), {"--threads", "4"});
  std::vector<const char*> single = args;
  single.insert(single.end(), {"--threads", "1"});
  const ToolRun four = RunTool(threaded, input), one = RunTool(single, input);
  EXPECT_EQ(four.code, 1);
  // The shifted output must be identical with four workers and with one.
  EXPECT_EQ(four.out, one.out);
  // The count shows that only the appended point falls outside the grid.
  EXPECT_EQ(four.err, "ostrel: 3000 rows converted, 1 failed\n");
  EXPECT_NE(four.out.find("20,-100,,,,outside the NAD27/NAD83 shift grid\n"), std::string::npos);
}

TEST(ConvertTool, MissingGridIsABadRunNamingWhereItWasLookedFor) {
  // The variable sends the grid lookup to a missing folder. It is unset again before any check can
  // fail, so later tests use the default lookup.
  setenv("OSTREL_DATA_DIR", "/nonexistent/quorvel-data", 1);
  const ToolRun run = RunTool({"convert", "--from", "latlon", "--to", "dls", "--from-datum",
                               "NAD27", "--to-datum", "NAD83", "51 -114"});
  // Without a shift the grid is not needed.
  const ToolRun plain = RunTool({"convert", "--from", "latlon", "--to", "dls", "51 -114"});
  unsetenv("OSTREL_DATA_DIR");
  // A missing grid exits 2 with nothing on standard output and a message naming the folder,
  // followed by a help pointer. The plain run without a shift still exits 0.
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "ostrel convert: the NAD27/NAD83 shift grid ca_nrc_ntv1_can.tif was not found; looked "
            "in /nonexistent/quorvel-data (OSTREL_DATA_DIR names another folder)\n"
            "(see 'ostrel convert --help')\n");
  EXPECT_EQ(plain.code, 0);
}

TEST(ConvertTool, HelpNamesTheNotationsTheDatumAndTheAccuracy) {
  const ToolRun run = RunTool({"convert", "--help"});
  EXPECT_EQ(run.code, 0);
  // Each phrase must appear somewhere in the help text.
  for (const char* words : {"100/06-12-034-05W5/00", "d-096-H/093-P-09", "A-05 60-10-120-15",
                            "default NAD83", "740 m", "not a surveyed one", "11UNF1234567890",
                            "--lat_0", "Exit status", "--from-datum", "--to-datum",
                            "NTv1", "1312", "stated accuracy 2 m", "provinces' own NTv2 grids",
                            "outside the NAD27/NAD83 shift grid", "OSTREL_DATA_DIR"})
    EXPECT_NE(run.out.find(words), std::string::npos) << words;
}

}  // namespace
}  // namespace ostrel::cli

namespace ostrel::cli {
namespace {

// Random bytes, quotes, TABs, carriage returns, long lines and lines that
// almost read: every line of the input gives one line of output, none of
// them with a value that is not a number.
TEST(ConvertTool, AnyBytesGiveOneRowPerRecordAndNoNanOrInf) {
  // The pieces mix valid locations of each notation with quotes, separators, CR, numbers at or
  // past the double range, negative zero and raw non-ASCII bytes.
  const char* pieces[] = {"06-12-034-05W5", "NE-11-33-29-W1", "51.0 -114.0", "11U 590662 6183612",
                          "11UNF1234567890", "d-096-H/093-P-09", "A-05 60-10-120-15", "\"", ",",
                          "\t", "\r", "1e308", "-1e308", "1e999", "-0", "\xFF\xFE", "\xC2\xB0",
                          "W5", "/", " ", "99999999999", ""};
  // A fixed-seed linear congruential generator makes the same input on every run. Each call
  // returns 15 bits.
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  std::string input;
  const int lines = 3000;
  for (int i = 0; i < lines; ++i) {
    // Zero to five pieces are joined per line, so some lines are empty.
    const int parts = static_cast<int>(next() % 6);
    for (int p = 0; p < parts; ++p) input += pieces[next() % (sizeof pieces / sizeof *pieces)];
    // i%500 == 7 holds for 7, 507 and so on up to 2507. These six lines get 20000 extra
    // characters, always the digit 7, because each such i ends in 7.
    if (i % 500 == 7) input += std::string(20000, static_cast<char>('0' + i % 10));
    input += "\n";
  }
  // Seven source systems times three targets make 21 runs over the same input. --csv and
  // --no-header make every line a comma-separated data row.
  for (const char* from : {"dls", "nts", "frontier", "latlon", "utm", "mgrs", "tm"}) {
    for (const char* to : {"dls", "latlon", "mgrs"}) {
      SCOPED_TRACE(std::string(from) + " to " + to);
      const ToolRun run = RunTool(
          {"convert", "--from", from, "--to", to, "--lon_0", "-115", "--no-header", "--csv"}, input);
      // Bad data may fail rows but must never end the run as a usage error.
      EXPECT_TRUE(run.code == 0 || run.code == 1) << run.err;
      // One row out for every record in (a quote opens a field that may hold
      // line ends; blank lines are no rows).
      EXPECT_EQ(CsvRecords(run.out, ','), CsvRecords(input, ','));
      // The input holds neither word, so any would be a result.
      EXPECT_EQ(run.out.find("nan"), std::string::npos);
      // The input contains neither "nan" nor "inf", so either word in the output can only come
      // from a result.
      EXPECT_EQ(run.out.find("inf"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace ostrel::cli
