// Hostile inputs through `ostrel convert`: the files people have and the
// mistakes people make (compressed, archives, binary, UTF-16 or CR-only files, rows of
// the wrong width, blank lines, quoted fields holding line ends, pipes,
// FIFOs and directories), each a few lines, with the rows in, the rows out,
// each row's place and the exit status asserted.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/tool_run.h"
#include "scratch_dir.h"

namespace ostrel::cli {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The records of a CSV text as fields, as a CSV reader reads them: a quoted
// field runs to the next lone quote, delimiters and line ends included.
Rows ReadCsv(const std::string& s) {
  Rows rows;
  std::vector<std::string> fields(1);
  bool quoted = false, start = true;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quoted) {
      if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
      continue;
    }
    if (c == '\n') {
      rows.push_back(fields);
      fields.assign(1, "");
      start = true;
      continue;
    }
    if (c == '"' && start) {
      quoted = true;
      start = false;
      continue;
    }
    if (c == ',') {
      fields.emplace_back();
      start = true;
      continue;
    }
    fields.back() += c;
    start = false;
  }
  return rows;
}

const std::vector<std::string> kHead = {"lat", "lon", "name", "dls", "ref_point", "north_m",
                                        "east_m", "note", "error"};
const std::vector<std::string> kFirst = {"52", "-113", "a", "04-18-035-21W4", "CC", "-98.095",
                                         "50.439", "", ""};

// text as UTF-16 bytes.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  for (char16_t u : text) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// The row with a byte order mark before its first field, or another name.
std::vector<std::string> WithMark(std::vector<std::string> row) {
  row[0] = "\xEF\xBB\xBF" + row[0];
  return row;
}
std::vector<std::string> Named(std::vector<std::string> row, const std::string& name) {
  row[2] = name;
  return row;
}

struct Case {
  const char* what;
  std::string input;
  std::vector<const char*> extra;  // options beside --from latlon --to dls --input FILE
  int code;
  std::string errHas;  // a piece of the error stream
  Rows rows;           // the output read back (none for a refused input)
};

const Case kCases[] = {
    // A gzip header on a damaged stream (a whole one is read: see below).
    {"damaged gzip", std::string("\x1F\x8B\x08\0\0\0\0\0", 8) + "junk", {}, 2, "the gzip stream", {}},
    {"zip or workbook", std::string("PK\x03\x04\x14\0\x06\0", 8), {}, 2, "zip archive", {}},
    {"binary", std::string("lat,lon\n\0\x01\x02", 11), {}, 2, "NUL bytes", {}},
    // UTF-16 read as UTF-8: a byte order mark goes back as UTF-8's.
    {"UTF-16 little-endian with a mark", Utf16(u"\uFEFFlat,lon,name\n52,-113,a\n", false), {}, 0,
     "1 row converted", {WithMark(kHead), kFirst}},
    {"UTF-16 big-endian without one, beyond Latin-1",
     Utf16(u"lat,lon,name\n52,-113,\u00E9\U0001F6E2\n", true), {}, 0, "1 row converted",
     {kHead, Named(kFirst, "\xC3\xA9\xF0\x9F\x9B\xA2")}},
    {"CR-only lines", "lat,lon,name\r52,-113,a\r", {}, 2, "carriage return alone", {}},
    {"empty", "", {}, 0, "0 rows converted, 0 failed", {}},
    {"blank lines, a trailing one too",
     "\n  \nlat,lon,name\n\n52,-113,a\n \t\r\n\n", {}, 0, "1 row converted, 0 failed",
     {kHead, kFirst}},
    {"a wide row and a short row, in place",
     "lat,lon,name\n52,-113,a\n52,-113,b,EXTRA\n53,-112\n52,-113,a\n", {}, 1,
     "2 rows converted, 2 failed",
     {kHead, kFirst,
      {"52", "-113", "b,EXTRA", "", "", "", "", "", "4 fields where the header has 3"},
      {"53", "-112", "", "", "", "", "", "", "2 fields where the header has 3"}, kFirst}},
    {"quoted fields holding delimiters, quotes and line ends",
     "lat,lon,name\n52,-113,\"well, \"\"deep\"\"\r\nsecond line\"\n52,-113,a\n", {}, 0,
     "2 rows converted, 0 failed",
     {kHead,
      {"52", "-113", "well, \"deep\"\r\nsecond line", "04-18-035-21W4", "CC", "-98.095",
       "50.439", "", ""},
      kFirst}},
    {"a quote never closed", "lat,lon,name\n52,-113,a\n52,-113,\"open\n53,-112,c\n", {}, 1,
     "1 row converted, 1 failed",
     {kHead, kFirst,
      {"52", "-113", "open\n53,-112,c", "", "", "", "", "",
       "a quote opened in this row is never closed"}}},
    {"a column past the last", "lat,lon\n52,-113\n", {"--column", "3"}, 2,
     "column 3 is past the last column: the first line has 2", {}},
    {"a column chosen twice", "lat,lon\n52,-113\n", {"--column", "lat,lon,lat"}, 2,
     "column 'lat' is chosen twice", {}},
    {"options that do not apply", "lat,lon,name\n52,-113,a\n",
     {"--dms", "--zone", "11", "--precision", "3"}, 0, "--dms is ignored: it applies to --to latlon",
     {kHead, kFirst}},
};

TEST(HostileInput, EachFileGivesItsRowsInPlaceOrIsRefused) {
  const testing::ScratchDir dir("ostrel_hostile_");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("in.csv");
    std::ofstream(path, std::ios::binary) << c.input;
    std::vector<const char*> args = {"convert", "--from", "latlon", "--to", "dls",
                                     "--input", path.c_str()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
    EXPECT_EQ(ReadCsv(run.out), c.rows) << run.out;
    if (c.code == 2) {
      EXPECT_EQ(run.out, "");
    }
  }
}

TEST(HostileInput, ADirectoryIsRefused) {
  const testing::ScratchDir dir("ostrel_hostile_dir_");
  const std::string path = dir.Dir().string();
  const ToolRun run =
      RunTool({"convert", "--from", "latlon", "--to", "dls", "--input", path.c_str()});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("is a directory"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(HostileInput, PipesFifosStandardInputAndGzipAreReadLikeFiles) {
  // The tool itself, through the shell: what is read must not be sought.
  const testing::ScratchDir dir("ostrel_hostile_pipe_");
  const std::string in = dir.File("w.csv"), out = dir.File("out.csv"), fifo = dir.File("fifo");
  std::ofstream(in, std::ios::binary) << "lat,lon,name\n52,-113,a\n52,-113,a\n";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string tool = std::string(OSTREL_EXE) + " convert --from latlon --to dls ";
  const std::string commands[] = {
      "cat '" + in + "' | " + tool + "--input - > '" + out + "'",
      "cat '" + in + "' | " + tool + "--input /dev/stdin > '" + out + "'",
      "cat '" + in + "' | " + tool + "> '" + out + "'",
      "(cat '" + in + "' > '" + fifo + "' &) ; " + tool + "--input '" + fifo + "' > '" + out + "'",
      // A process substitution is a pipe named /dev/fd/N.
      "exec 3< '" + in + "'; cat <&3 | " + tool + "--input /dev/fd/0 > '" + out + "'",
      // Compressed, from a pipe and from a file.
      "gzip -c '" + in + "' | " + tool + "--input - > '" + out + "'",
      "gzip -c '" + in + "' > '" + in + ".gz' && " + tool + "--input '" + in + ".gz' > '" + out + "'",
  };
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    std::remove(out.c_str());
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadCsv(ReadFile(out)), (Rows{kHead, kFirst, kFirst}));
  }
}

}  // namespace
}  // namespace ostrel::cli
