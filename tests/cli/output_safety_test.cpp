// Every output written whole or not at all: an output that is the input
// refused, an old output left as it was after an error, a stopped run or a
// full disk, and no temporary file left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "cli/tool_run.h"
#include "scratch_dir.h"

namespace ostrel::cli {
namespace {

namespace fs = std::filesystem;

// Fixes the folder prefix for every test here; `File`, `Dir` and `Names` come from `ScratchDir`.
struct Scratch : testing::ScratchDir {
  Scratch() : ScratchDir("ostrel_output_safety_") {}
};

std::string ReadFile(const std::string& path) {
  // Read in binary, so the bytes compare exactly, line ends included.
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  // Binary, so line ends are written as given; an existing file is replaced.
  std::ofstream(path, std::ios::binary) << text;
}

// The names in the folder that hold ".tmp-": temporary files left behind.
std::vector<std::string> Leftovers(const Scratch& s) {
  // The tool's temporaries carry ".tmp-" in their names (see the stopped-conversion test), so any
  // such name still present was left behind.
  std::vector<std::string> left;
  for (const std::string& name : s.Names())
    if (name.find(".tmp-") != std::string::npos) left.push_back(name);
  return left;
}

// Runs a shell command; its exit status and what it printed (both streams).
struct Shell {
  int code = -1;
  std::string output;
};
Shell RunShell(const std::string& command) {
  Shell r;
  // Standard error is merged into the pipe, so `output` holds both streams in the order they
  // arrive.
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) r.output += buffer;
  const int status = pclose(pipe);
  // A command killed by a signal, or a pipe that could not be opened, leaves `code` at -1.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Three rows: a location that converts, one that does not, and an operator name holding XML's
// special characters `&`, `<` and `>`.
const char* const kWells =
    "dls,op\n"
    "06-12-034-05W5,Acme\n"
    "bad well,Beta\n"
    "NE-11-033-29W1,Gamma & <Sons>\n";

TEST(OutputSafety, AnOutputThatIsTheInputIsRefusedWhateverItsSpelling) {
  Scratch s;
  const std::string in = s.File("in.csv");
  WriteFile(in, kWells);
  fs::create_directories(s.Dir() / "sub");
  fs::create_symlink(in, s.Dir() / "link.csv");
  fs::create_hard_link(in, s.Dir() / "hard.csv");
  // The same file named five ways; the symbolic and hard links have other names, so a check that
  // compared the strings alone would let them through.
  const std::vector<std::string> spellings = {
      in, s.File("./in.csv"), s.File("sub/../in.csv"), s.File("link.csv"), s.File("hard.csv")};
  // Every output format, each through every spelling of the same file.
  const std::vector<std::vector<const char*>> formats = {
      {}, {"--geometry", "point"}, {"--output-format", "GPKG"}, {"--output-format", "KML"},
      {"--output-format", "GeoJSON"}, {"--output-format", "ESRI Shapefile"}};
  for (const std::string& out : spellings) {
    for (const std::vector<const char*>& format : formats) {
      std::vector<const char*> args = {"convert", "--from", "dls", "--to", "latlon",
                                       "--input", in.c_str(), "--output", out.c_str()};
      args.insert(args.end(), format.begin(), format.end());
      const ToolRun r = RunTool(args);
      // A refused run exits 2, and the input is left untouched in every format.
      EXPECT_EQ(r.code, 2) << out;
      EXPECT_NE(r.err.find("is the input"), std::string::npos) << r.err;
      EXPECT_EQ(ReadFile(in), kWells) << out;
    }
  }
  EXPECT_TRUE(Leftovers(s).empty());
}

TEST(OutputSafety, SurveyImportRefusesToWriteOverItsInput) {
  Scratch s;
  const std::string layer = s.File("cells.gpkg");
  WriteFile(layer, "not read");
  for (const std::string& out : {layer, s.File("./cells.gpkg")}) {
    // The layer file holds plain text, not a layer, so getting "is the input" shows the refusal
    // comes before the layer is read.
    const ToolRun r = RunTool({"survey", "import", layer.c_str(), "--output", out.c_str()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("is the input"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(layer), "not read");
  }
}

TEST(OutputSafety, AnOldOutputIsLeftAsItWasWhenTheRunFails) {
  Scratch s;
  WriteFile(s.File("in.csv"), kWells);
  const std::string in = s.File("in.csv"), missing = s.File("missing.csv");
  struct Case {
    const char* why;
    std::vector<const char*> args;
  };
  // Two failures found at different stages: a column not in the header, and an input that does not
  // exist.
  const std::vector<Case> cases = {
      {"bad column", {"--input", in.c_str(), "--column", "nope"}},
      {"missing input", {"--input", missing.c_str()}},
  };
  // Each extension selects a different writer, and each must leave the old "old" file as it was.
  for (const char* ext : {"csv", "tsv", "gpkg", "geojson", "kml", "shp"}) {
    const std::string out = s.File(std::string("out.") + ext);
    WriteFile(out, "old");
    for (const Case& c : cases) {
      std::vector<const char*> args = {"convert", "--from", "dls", "--to", "latlon",
                                       "--output", out.c_str()};
      args.insert(args.end(), c.args.begin(), c.args.end());
      const ToolRun r = RunTool(args);
      EXPECT_EQ(r.code, 2) << ext << " " << c.why;
      EXPECT_EQ(ReadFile(out), "old") << ext << " " << c.why;
    }
  }
  EXPECT_TRUE(Leftovers(s).empty());
}

TEST(OutputSafety, AMissingFolderIsNamed) {
  Scratch s;
  WriteFile(s.File("in.csv"), kWells);
  const std::string in = s.File("in.csv");
  for (const char* name : {"no/out.csv", "no/out.kml", "no/out.gpkg"}) {
    const std::string out = s.File(name);
    // The parent folder "no" does not exist; the error must name that folder rather than fail
    // vaguely.
    const ToolRun r = RunTool(
        {"convert", "--from", "dls", "--to", "latlon", "--input", in.c_str(), "--output", out.c_str()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("no such folder"), std::string::npos) << r.err;
  }
  const std::string grid = s.File("no/g.kml");
  // The grid command writes through the same output path and must name the missing folder the same
  // way.
  const ToolRun r = RunTool({"grid", "--system", "dls", "--area", "section", "--within", "050-09W5",
                             "--output", grid.c_str()});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("no such folder"), std::string::npos) << r.err;
}

TEST(OutputSafety, CallAndBatchPrintTheirUsage) {
  for (const char* command : {"call", "batch"}) {
    // `--help` exits 0 and prints the usage to standard output.
    const ToolRun r = RunTool({command, "--help"});
    EXPECT_EQ(r.code, 0) << command;
    EXPECT_NE(r.out.find(std::string("ostrel ") + command + " ROUTINE"), std::string::npos);
  }
}

// The name of the first field, the placemark names and every feature's
// fields, as OGR reads the KML back.
TEST(OutputSafety, KmlNamesEachPlacemarkAndKeepsEveryValueInItsField) {
  Scratch s;
  WriteFile(s.File("in.csv"), kWells);
  const std::string in = s.File("in.csv"), out = s.File("w.kml");
  const ToolRun r = RunTool(
      {"convert", "--from", "dls", "--to", "latlon", "--input", in.c_str(), "--output", out.c_str()});
  // Exit code 1: one of the three rows failed, yet the file is still written, unlike the refusals
  // above, which exit 2 and write nothing.
  ASSERT_EQ(r.code, 1) << r.err;
  GDALAllRegister();
  GDALDatasetUniquePtr ds(GDALDataset::Open(out.c_str(), GDAL_OF_VECTOR));
  ASSERT_TRUE(ds);
  OGRLayer* layer = ds->GetLayer(0);
  std::vector<std::vector<std::string>> rows;
  for (auto& f : *layer) {
    std::vector<std::string> row;
    // A field that OGR does not find reads as "<missing>", so the comparison shows which field is
    // absent.
    for (const char* field : {"Name", "dls", "op", "latitude", "longitude", "error"}) {
      const int i = f->GetFieldIndex(field);
      row.push_back(i < 0 ? "<missing>" : f->GetFieldAsString(i));
    }
    rows.push_back(row);
  }
  ASSERT_EQ(rows.size(), 3u);
  // The placemark name is the value of the first input field, here the dls column.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"06-12-034-05W5", "06-12-034-05W5", "Acme",
                                               "51.902534", "-114.583525", ""}));
  EXPECT_EQ(rows[1][0], "bad well");
  EXPECT_EQ(rows[1][2], "Beta");
  EXPECT_EQ(rows[1][3], "");
  EXPECT_NE(rows[1][5].find("not a township location"), std::string::npos);
  // The `&` and `<>` come back unchanged after escaping in the KML.
  EXPECT_EQ(rows[2][2], "Gamma & <Sons>");

  const std::string grid = s.File("g.kml");
  // Grid cells are named by their label, and the label's parts are kept as fields of their own.
  ASSERT_EQ(RunTool({"grid", "--system", "dls", "--area", "section", "--within", "050-09W5",
                     "--output", grid.c_str()})
                .code,
            0);
  GDALDatasetUniquePtr cells(GDALDataset::Open(grid.c_str(), GDAL_OF_VECTOR));
  ASSERT_TRUE(cells);
  OGRFeatureUniquePtr first(cells->GetLayer(0)->GetNextFeature());
  ASSERT_TRUE(first);
  EXPECT_STREQ(first->GetFieldAsString("Name"), "01-050-09W5");
  EXPECT_STREQ(first->GetFieldAsString("label"), "01-050-09W5");
  EXPECT_STREQ(first->GetFieldAsString("meridian"), "W5");
  EXPECT_STREQ(first->GetFieldAsString("range"), "9");
  EXPECT_STREQ(first->GetFieldAsString("township"), "50");
}

// Input columns named as the columns an output adds keep their names; the
// added ones take _2, in every output.
TEST(OutputSafety, InputColumnsKeepTheirNamesAndTheAddedOnesTakeTwo) {
  Scratch s;
  const std::string in = s.File("in.csv");
  // Besides the clashes, `fid`, `geometry` and `geom` are names that OGR drivers such as
  // GeoPackage give their own key and geometry columns.
  WriteFile(in, "fid,geometry,geom,Note,error,latitude,dls\n7,g,h,n,e,l,06-12-034-05W5\n");
  // The added note column becomes note_2 although the input spells it "Note", so names clash
  // without regard to case.
  const std::vector<std::string> names = {"fid", "geometry", "geom", "Note", "error", "latitude",
                                          "dls", "latitude_2", "longitude", "note_2", "error_2"};
  const std::string text = s.File("out.csv");
  ASSERT_EQ(RunTool({"convert", "--from", "dls", "--to", "latlon", "--column", "dls", "--input",
                     in.c_str(), "--output", text.c_str()})
                .code,
            0);
  // In the CSV output the added values follow the input's: latitude_2 and longitude, then empty
  // note_2 and error_2 because the row converts.
  EXPECT_EQ(ReadFile(text),
            "fid,geometry,geom,Note,error,latitude,dls,latitude_2,longitude,note_2,error_2\n"
            "7,g,h,n,e,l,06-12-034-05W5,51.902534,-114.583525,,\n");
  GDALAllRegister();
  for (const char* ext : {"gpkg", "geojson", "kml", "csv"}) {
    const std::string out = s.File(std::string("layer.") + ext);
    const ToolRun r = RunTool({"convert", "--from", "dls", "--to", "latlon", "--column", "dls",
                               "--geometry", "point", "--input", in.c_str(), "--output",
                               out.c_str()});
    ASSERT_EQ(r.code, 0) << ext << ": " << r.err;
    GDALDatasetUniquePtr ds(GDALDataset::Open(out.c_str(), GDAL_OF_VECTOR));
    ASSERT_TRUE(ds) << ext;
    OGRLayer* layer = ds->GetLayer(0);
    OGRFeatureUniquePtr f(layer->GetNextFeature());
    ASSERT_TRUE(f) << ext;
    // Every input and added name must survive in each format, including those the driver might
    // claim for itself.
    for (std::size_t i = 0; i < names.size(); ++i) {
      const int index = f->GetFieldIndex(names[i].c_str());
      ASSERT_GE(index, 0) << ext << " " << names[i];
    }
    EXPECT_STREQ(f->GetFieldAsString("fid"), "7") << ext;
    EXPECT_STREQ(f->GetFieldAsString("geometry"), "g") << ext;
    EXPECT_STREQ(f->GetFieldAsString("latitude"), "l") << ext;
    EXPECT_STREQ(f->GetFieldAsString("latitude_2"), "51.902534") << ext;
    EXPECT_STREQ(f->GetFieldAsString("Note"), "n") << ext;
  }
}

TEST(OutputSafety, ShapefileTextIsUtf8AndSaysSo) {
  Scratch s;
  const std::string in = s.File("in.csv"), out = s.File("u.shp");
  // Two- and three-byte UTF-8 sequences, which a single-byte code page cannot hold.
  const std::string op = "\xC5\x8Ckanagan \xE7\x9F\xB3\xE6\xB2\xB9 \xC3\x87a";  // Ō, 石油, Ç
  WriteFile(in, "dls,op\n06-12-034-05W5," + op + "\n");
  ASSERT_EQ(RunTool({"convert", "--from", "dls", "--to", "latlon", "--input", in.c_str(),
                     "--output", out.c_str()})
                .code,
            0);
  // The .cpg file beside the shapefile names its encoding, and reading back through OGR must give
  // the same bytes.
  EXPECT_EQ(ReadFile(s.File("u.cpg")), "UTF-8");
  GDALAllRegister();
  GDALDatasetUniquePtr ds(GDALDataset::Open(out.c_str(), GDAL_OF_VECTOR));
  ASSERT_TRUE(ds);
  OGRFeatureUniquePtr f(ds->GetLayer(0)->GetNextFeature());
  ASSERT_TRUE(f);
  EXPECT_EQ(std::string(f->GetFieldAsString("op")), op);
}

// A table of wells long enough that a conversion is still running when it
// is stopped.
void WriteLongTable(const std::string& path, int rows) {
  std::ofstream f(path, std::ios::binary);
  f << "dls,name\n";
  char line[64];
  for (int i = 0; i < rows; ++i) {
    // Each field cycles within its range (1–16, 1–36, 1–100, 1–29); for example, i = 0 gives
    // "01-01-001-01W5,w0".
    std::snprintf(line, sizeof line, "%02d-%02d-%03d-%02dW5,w%d\n", i % 16 + 1, i % 36 + 1,
                  i % 100 + 1, i % 29 + 1, i);
    f << line;
  }
}

TEST(OutputSafety, AStoppedConversionLeavesTheOldFileAndNoTemporary) {
  Scratch s;
  const std::string in = s.File("long.csv");
  // 300000 rows keep the conversion running long enough to be stopped while it writes.
  WriteLongTable(in, 300000);
  for (const char* ext : {"csv", "gpkg", "kml", "shp"}) {
    for (const int sig : {SIGINT, SIGTERM}) {
      const std::string out = s.File(std::string("out.") + ext);
      WriteFile(out, "old");
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // One thread, so a single writer owns the temporary that the parent waits for.
        execl(OSTREL_EXE, "ostrel", "convert", "--from", "dls", "--to", "latlon", "--threads", "1",
              "--input", in.c_str(), "--output", out.c_str(), static_cast<char*>(nullptr));
        // Reached only if `execl` fails; `_exit` skips the test framework's exit handlers in the
        // child.
        _exit(127);
      }
      // Stopped once its temporary file is there: the run is then writing.
      const std::string temporary =
          s.File("out.tmp-" + std::to_string(child) + "." + ext);
      int status = 0;
      bool ended = false;
      while (!fs::exists(temporary) && !ended) ended = waitpid(child, &status, WNOHANG) == child;
      if (ended) GTEST_SKIP() << "the conversion ended before it could be stopped";
      kill(child, sig);
      ASSERT_EQ(waitpid(child, &status, 0), child);
      // The tool catches the signal and exits on its own, so the status is an exit code, not a
      // death by the signal.
      ASSERT_TRUE(WIFEXITED(status)) << ext;
      // 128 plus the signal number: for example 130 for SIGINT (2) and 143 for SIGTERM (15).
      EXPECT_EQ(WEXITSTATUS(status), 128 + sig) << ext;
      EXPECT_EQ(ReadFile(out), "old") << ext;
      EXPECT_EQ(Leftovers(s), std::vector<std::string>{}) << ext;
    }
  }
}

TEST(OutputSafety, AFullStandardOutputIsAnError) {
  // Every write to /dev/full fails with "No space left on device"; the tool must report it and
  // exit 2 rather than 0.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
  const std::string tool = OSTREL_EXE;
  for (const std::string& command :
       {tool + " list", tool + " call DegreesToDms 51.5",
        tool + " convert --from dls --to latlon 06-12-034-05W5 NE-11-033-29W1",
        "printf '51.5\\n52.5\\n' | " + tool + " batch DegreesToDms"}) {
    // The parentheses make a subshell, so the redirection covers the whole command, including its
    // pipe.
    const Shell r = RunShell("(" + command + " > /dev/full)");
    EXPECT_EQ(r.code, 2) << command;
    EXPECT_NE(r.output.find("No space left on device"), std::string::npos) << r.output;
  }
}

// A small file system of its own, where the machine lets a user mount one
// (a user and mount namespace); the outputs fill it.
TEST(OutputSafety, AFullDiskLeavesTheOldFileAndNoTemporary) {
  // A probe: if a user and mount namespace cannot be made and a tmpfs mounted in it, the test is
  // skipped.
  if (RunShell("unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs /mnt'").code != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here (unshare -rm is refused)";
  Scratch s;
  const std::string in = s.File("long.csv");
  WriteLongTable(in, 5000);
  const std::string small = s.File("small");
  fs::create_directories(small);
  for (const char* ext : {"csv", "gpkg", "geojson", "kml", "shp"}) {
    const std::string out = small + "/out." + ext;
    // Mounts a 64 KiB tmpfs over the folder, writes "old" to the output, runs the conversion, then
    // prints its exit code, the output's contents and the folder's listing.
    const std::string script =
        "mount -t tmpfs -o size=64k tmpfs " + small + " && printf old > " + out + " && " +
        OSTREL_EXE + " convert --from dls --to latlon --input " + in + " --output " + out +
        "; echo \"rc=$?\"; cat " + out + "; echo; ls " + small;
    const Shell r = RunShell("unshare -rm sh -c '" + script + "'");
    // In order: exit 2, the old contents, and a listing holding only the output file.
    EXPECT_NE(r.output.find("rc=2\nold\nout." + std::string(ext) + "\n"), std::string::npos)
        << ext << ": " << r.output;
    EXPECT_EQ(r.output.find(".tmp-"), std::string::npos) << ext << ": " << r.output;
    // The reason is named (SQLite, under a GeoPackage, has words of its own).
    if (std::string(ext) != "gpkg")
      EXPECT_NE(r.output.find("No space left on device"), std::string::npos)
          << ext << ": " << r.output;
  }
  const std::string grid = small + "/g.geojson";
  // A grid of legal subdivisions for a whole township must also overflow the small file system and
  // be reported.
  const Shell r = RunShell("unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs " + small + " && " +
                           OSTREL_EXE + " grid --system dls --area lsd --within 050-09W5 --output " +
                           grid + "; echo \"rc=$?\"; ls " + small + "'");
  EXPECT_NE(r.output.find("No space left on device"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("rc=2\n"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find(".tmp-"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace ostrel::cli
