// ostrel convert on CSV as spreadsheet programs save it: a French or
// German locale's semicolons and decimal commas, Excel's "Unicode text"
// (UTF-16, TAB, CRLF), pipes, Windows-1252 text, gzip, and gzip written.
#include <gtest/gtest.h>

#include <cpl_vsi.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cli/tool_run.h"
#include "scratch_dir.h"

namespace ostrel::cli {
namespace {

// Each UTF-16 code unit is written low byte first, giving little-endian bytes; a leading U+FEFF in
// the text becomes the bytes FF FE.
std::string Utf16Le(std::u16string_view text) {
  std::string bytes;
  for (char16_t u : text) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  return bytes;
}

// The bytes of a file read through GDAL's gzip reader.
std::string Gunzip(const std::string& path) {
  // If the open through /vsigzip/ fails, the result is "(not gzip)", so the comparison fails with
  // readable text. Otherwise the file is read in 4096-byte blocks until a read returns 0.
  VSILFILE* f = VSIFOpenL(("/vsigzip/" + path).c_str(), "rb");
  if (f == nullptr) return "(not gzip)";
  std::string text;
  char block[4096];
  for (std::size_t n; (n = VSIFReadL(block, 1, sizeof block, f)) > 0;) text.append(block, n);
  VSIFCloseL(f);
  return text;
}

// One input shape: the file's raw bytes, any extra options, and the exact standard output and
// standard error expected.
struct Case {
  const char* what;
  std::string input;
  std::vector<const char*> extra;  // beside --from latlon --to dls --column lat,lon --input FILE
  std::string output;
  std::string err;
};

// The dls, ref_point, north_m and east_m values for the sample point, followed by empty note and
// error columns, in semicolon and decimal-comma form. The other cases write the same values with
// their own separator and decimal mark.
const char* const kDls = "06-12-034-05W5;CC;-0,047;0,020;;";

// Every case uses the same point, so only the separator, decimal mark, line ending, byte order
// mark and encoding change. Output keeps the input's separator and line ending. UTF-16 input comes
// out as UTF-8 with a UTF-8 byte order mark.
const Case kCases[] = {
    {"a French or German locale", "id;lat;lon\r\n1;51,902534;-114,583525\r\n", {},
     "id;lat;lon;dls;ref_point;north_m;east_m;note;error\r\n1;51,902534;-114,583525;" +
         std::string(kDls) + "\r\n",
     "ostrel: 1 row converted, 0 failed\n"},
    {"the same with a byte order mark", "\xEF\xBB\xBFid;lat;lon\n1;51,902534;-114,583525\n", {},
     "\xEF\xBB\xBFid;lat;lon;dls;ref_point;north_m;east_m;note;error\n1;51,902534;-114,583525;" +
         std::string(kDls) + "\n",
     "ostrel: 1 row converted, 0 failed\n"},
    {"decimal points kept", "id;lat;lon\n1;51.902534;-114.583525\n", {"--no-decimal-comma"},
     "id;lat;lon;dls;ref_point;north_m;east_m;note;error\n1;51.902534;-114.583525;"
     "06-12-034-05W5;CC;-0.047;0.020;;\n",
     "ostrel: 1 row converted, 0 failed\n"},
    {"Excel's Unicode text", Utf16Le(u"\uFEFFid\tlat\tlon\r\n1\t51.902534\t-114.583525\r\n"), {},
     "\xEF\xBB\xBFid\tlat\tlon\tdls\tref_point\tnorth_m\teast_m\tnote\terror\r\n"
     "1\t51.902534\t-114.583525\t06-12-034-05W5\tCC\t-0.047\t0.020\t\t\r\n",
     "ostrel: 1 row converted, 0 failed\n"},
    {"pipes", "id|lat|lon\n1|51.902534|-114.583525\n", {},
     "id|lat|lon|dls|ref_point|north_m|east_m|note|error\n1|51.902534|-114.583525|"
     "06-12-034-05W5|CC|-0.047|0.020||\n",
     "ostrel: 1 row converted, 0 failed\n"},
    {"Windows-1252", "nom;lat;lon\nPuits \xE0 Montr\xE9" "al;51,902534;-114,583525\n", {},
     "nom;lat;lon;dls;ref_point;north_m;east_m;note;error\nPuits \xC3\xA0 Montr\xC3\xA9" "al;"
     "51,902534;-114,583525;" + std::string(kDls) + "\n",
     "ostrel: the input is not UTF-8: read as Windows-1252 and written as UTF-8\n"
     "ostrel: 1 row converted, 0 failed\n"},
    {"a separator given", "lat|lon\n51.902534|-114.583525\n", {"--delimiter", "pipe"},
     "lat|lon|dls|ref_point|north_m|east_m|note|error\n51.902534|-114.583525|"
     "06-12-034-05W5|CC|-0.047|0.020||\n",
     "ostrel: 1 row converted, 0 failed\n"},
};

// Every case rewrites the same in.csv, so each run reads only its own input.
TEST(SpreadsheetCsv, EachShapeConvertsEveryRow) {
  const testing::ScratchDir dir("ostrel_spreadsheet_csv_");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("in.csv");
    // Binary mode keeps CR bytes and UTF-16's zero bytes exactly as given.
    std::ofstream(path, std::ios::binary) << c.input;
    std::vector<const char*> args = {"convert", "--from", "latlon", "--to", "dls",
                                     "--column", "lat,lon", "--input", path.c_str()};
    // Case options are appended after the fixed arguments.
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, c.output);
    EXPECT_EQ(run.err, c.err);
  }
}

// A gzipped table in, and one out: the same text as without gzip.
TEST(SpreadsheetCsv, GzipInAndOut) {
  const testing::ScratchDir dir("ostrel_spreadsheet_gz_");
  const std::string plain = dir.File("in.csv"), packed = dir.File("out.csv.gz");
  std::ofstream(plain, std::ios::binary) << kCases[0].input;
  // Needs a gzip command on the system. -k keeps in.csv, which is then truncated for the
  // empty-table run below.
  ASSERT_EQ(std::system(("gzip -k '" + plain + "'").c_str()), 0);
  const std::string gz = plain + ".gz";
  const ToolRun run = RunTool({"convert", "--from", "latlon", "--to", "dls", "--column", "lat,lon",
                               "--input", gz.c_str(), "--output", packed.c_str()});
  EXPECT_EQ(run.code, 0) << run.err;
  // Decompressed, the output must match the semicolon case's plain output byte for byte.
  EXPECT_EQ(Gunzip(packed), kCases[0].output);
  // Values given on the command line, and an empty table, as well.
  const ToolRun values = RunTool({"convert", "--from", "latlon", "--to", "dls", "51.902534 -114.583525",
                                  "--output", packed.c_str()});
  EXPECT_EQ(values.code, 0) << values.err;
  // Values given as an argument come out as tab-separated fields with no header line, still
  // gzipped.
  EXPECT_EQ(Gunzip(packed), "06-12-034-05W5\tCC\t-0.047\t0.020\n");
  // Truncating in.csv leaves an empty table. The output must still open as gzip and decompress to
  // nothing, since a failed open would give "(not gzip)".
  std::ofstream(plain, std::ios::trunc);
  RunTool({"convert", "--from", "latlon", "--to", "dls", "--input", plain.c_str(), "--output",
           packed.c_str()});
  EXPECT_EQ(Gunzip(packed), "");
}

TEST(SpreadsheetCsv, ASeparatorNotKnownIsRefused) {
  // ':' is none of the four names --delimiter accepts, so the run exits 2 and lists them.
  const ToolRun run = RunTool({"convert", "--from", "latlon", "--to", "dls", "--delimiter", ":"},
                              "lat:lon\n52:-113\n");
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("--delimiter is comma, semicolon, tab or pipe"), std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace ostrel::cli
