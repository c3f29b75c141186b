// The GIS module is loaded only by the commands that write or import GIS
// files. The tool is run as its own process with the loader's trace of
// every library it opens (LD_DEBUG=files): this test program links GDAL
// itself, so its own maps would prove nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/tool_run.h"
#include "gis/gis_module.h"

namespace ostrel::cli {
namespace {

namespace fs = std::filesystem;

struct Process {
  int code = -1;
  std::string output;  // standard output and error together
};

Process RunProcess(const std::string& command) {
  Process p;
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return p;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) p.output.append(buffer, n);
  const int status = pclose(pipe);
  p.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return p;
}

fs::path Scratch() {
  const fs::path dir =
      fs::temp_directory_path() / ("ostrel_gis_module_cli_" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

bool LoadsGdal(const std::string& trace) {
  return trace.find("file=libgdal.so") != std::string::npos;
}

struct Case {
  const char* what;
  std::string arguments;  // after the program
  bool gdal;              // whether GDAL is loaded
  int code = 0;
  std::string message = "";  // in the output
};

TEST(GisModule, LoadedOnlyWhenAGisFileIsWrittenOrImported) {
  const fs::path dir = Scratch();
  const std::string csv = (dir / "points.csv").string();
  const std::string gpkg = (dir / "points.gpkg").string();
  const std::string grid = (dir / "grid.geojson").string();
  const std::string unwritable = (dir / "missing" / "grid.gpkg").string();
  const std::string angles = (dir / "angles.txt").string();
  std::ofstream(angles) << "49.5\n-12.25\n";
  const Case cases[] = {
      {"--version", "--version", false, 0, "ostrel "},
      {"one value", "convert --from latlon --to dls '51.0 -114.0'", false, 0, "05-33-023-29W4\t"},
      {"plain CSV output", "convert --from latlon --to dls --output " + csv + " '51.0 -114.0'",
       false},
      {"batch", "batch DegreesToDms " + angles, false, 0, "   493000.00\n  -121500.00\n"},
      {"call", "call DegreesToDms 49.5", false, 0, "   493000.00\n"},
      {"GeoPackage output", "convert --from latlon --to dls --output " + gpkg + " '51.0 -114.0'",
       true, 0, "1 row converted, 0 failed"},
      {"grid", "grid --system dls --area section --within 050-09W5 --output " + grid, true, 0,
       "ostrel grid: 36 cells written to " + grid + "\n"},
      // What the module throws reaches the tool's message and status.
      {"unwritable", "grid --system dls --area section --within 050-09W5 --output " + unwritable,
       true, 2, "ostrel grid: cannot write '" + unwritable + "': "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Process p = RunProcess("LD_DEBUG=files " OSTREL_EXE " " + c.arguments);
    EXPECT_EQ(p.code, c.code) << p.output;
    EXPECT_EQ(LoadsGdal(p.output), c.gdal);
    EXPECT_NE(p.output.find(c.message), std::string::npos) << p.output;
  }
  std::string table;
  std::getline(std::ifstream(csv), table);
  EXPECT_EQ(table.substr(0, 18), "05-33-023-29W4\tNW\t");
  EXPECT_TRUE(fs::exists(gpkg));
  EXPECT_TRUE(fs::exists(grid));
  fs::remove_all(dir);
}

// A tool without its module says where it looked and stops with 2; what
// needs no module still works. A broken module is an error too.
TEST(GisModule, MissingModuleIsAnErrorNamingThePathsTried) {
  for (const std::string& installed : gis::GisModuleCandidates())
    if (installed.rfind(fs::path(OSTREL_EXE).parent_path().string(), 0) != 0 &&
        fs::exists(installed))
      GTEST_SKIP() << "an installed module would be found: " << installed;
  const fs::path dir = Scratch() / "alone";
  fs::create_directories(dir);
  const fs::path tool = dir / "ostrel";
  fs::copy_file(OSTREL_EXE, tool, fs::copy_options::overwrite_existing);
  const std::string output = (dir / "grid.gpkg").string();

  Process p = RunProcess(tool.string() + " grid --system dls --area section --within 050-09W5 --output " + output);
  EXPECT_EQ(p.code, 2);
  EXPECT_NE(p.output.find("ostrel grid: the GIS module (ostrel_gis_module.so) is missing; looked for " +
                          (dir / "ostrel_gis_module.so").string() + ", "),
            std::string::npos)
      << p.output;
  EXPECT_FALSE(fs::exists(output));

  p = RunProcess(tool.string() + " convert --from latlon --to dls --output " + output + " '51.0 -114.0'");
  EXPECT_EQ(p.code, 2);
  EXPECT_NE(p.output.find("ostrel convert: the GIS module"), std::string::npos) << p.output;

  p = RunProcess(tool.string() + " survey import " + output + " --output " + output);
  EXPECT_EQ(p.code, 2);
  EXPECT_NE(p.output.find("ostrel survey import: the GIS module"), std::string::npos) << p.output;

  p = RunProcess(tool.string() + " convert --from latlon --to dls '51.0 -114.0'");
  EXPECT_EQ(p.code, 0) << p.output;
  EXPECT_NE(p.output.find("05-33-023-29W4"), std::string::npos) << p.output;

  // A file of that name that is no module: the loader's reason, status 2.
  const fs::path bogus = dir / "ostrel_gis_module.so";
  { std::ofstream(bogus) << "not a shared object\n"; }
  p = RunProcess(tool.string() + " grid --system dls --area section --within 050-09W5 --output " + output);
  EXPECT_EQ(p.code, 2);
  EXPECT_NE(p.output.find("ostrel grid: cannot load the GIS module " + bogus.string() + ": "),
            std::string::npos)
      << p.output;
  EXPECT_FALSE(fs::exists(output));
  fs::remove_all(dir.parent_path());
}

// A program started by its name alone, found on PATH, finds the module
// beside it too.
TEST(GisModule, FoundBesideAProgramStartedFromPath) {
  const fs::path dir = Scratch() / "path";
  fs::create_directories(dir);
  const std::string bin = fs::path(OSTREL_EXE).parent_path().string();
  const Process p = RunProcess("cd '" + dir.string() + "' && PATH='" + bin +
                               "':\"$PATH\" ostrel grid --system dls --area township --within "
                               "050-09W5 --output t.kml");
  EXPECT_EQ(p.code, 0) << p.output;
  EXPECT_EQ(p.output, "ostrel grid: 1 cells written to t.kml\n");
  EXPECT_TRUE(fs::exists(dir / "t.kml"));
  fs::remove_all(dir);
}

// In a build tree the module is first looked for beside the program, then
// in ../<libdir>/quorvel and the installed folder.
TEST(GisModule, LookedForBesideTheProgramFirst) {
  const std::vector<std::string> paths = gis::GisModuleCandidates();
  ASSERT_EQ(paths.size(), 3u);
  const fs::path here = fs::canonical("/proc/self/exe").parent_path();
  EXPECT_EQ(paths[0], (here / "ostrel_gis_module.so").string());
  EXPECT_EQ(fs::path(paths[1]).filename(), "ostrel_gis_module.so");
  EXPECT_EQ(fs::path(paths[1]).parent_path().filename(), "quorvel");
  EXPECT_EQ(paths[1].rfind((here.parent_path() / "").string(), 0), 0u) << paths[1];
  EXPECT_EQ(fs::path(paths[2]).filename(), "ostrel_gis_module.so");
  EXPECT_TRUE(fs::path(paths[2]).is_absolute());

  // Run in-process, a GIS output loads it from there.
  const std::string out = (Scratch() / "in_process.kml").string();
  const ToolRun r = RunTool({"grid", "--system", "dls", "--area", "township", "--within",
                             "050-09W5", "--output", out.c_str()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "ostrel grid: 1 cells written to " + out + "\n");
  EXPECT_TRUE(gis::GisModuleLoaded());
  fs::remove_all(fs::path(out).parent_path());
}

}  // namespace
}  // namespace ostrel::cli
