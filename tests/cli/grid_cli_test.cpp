// ostrel grid: the cells of an area as labelled polygons in GIS files, read
// back with OGR; bad areas and outputs exit with 2 and leave no file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogrsf_frmts.h>

#include "cli/tool_run.h"

namespace ostrel::cli {
namespace {

namespace fs = std::filesystem;

// Each test process writes into its own folder named by its pid, so parallel runs do not collide.
// Any name gives a path in that same folder, which is how the tests find the folder and remove it.
std::string Scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("ostrel_grid_cli_" + std::to_string(getpid()));
  fs::create_directories(dir);
  return (dir / name).string();
}

struct Layer {
  // Stays -1 when the file cannot be opened, so a missing output fails the count check instead of
  // reading as an empty layer.
  long long count = -1;
  std::set<std::string> labels;
  std::set<std::string> notes;
};

Layer Read(const std::string& path) {
  // Registering the drivers here, before each Open, means reading works whichever test runs first.
  GDALAllRegister();
  Layer l;
  GDALDatasetUniquePtr ds(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR));
  if (!ds) return l;
  OGRLayer* layer = ds->GetLayer(0);
  l.count = layer->GetFeatureCount();
  const int label = layer->GetLayerDefn()->GetFieldIndex("label");
  const int note = layer->GetLayerDefn()->GetFieldIndex("note");
  // Only the first layer is read. Labels and notes go into sets, so duplicates collapse and the
  // tests check membership, not order or repeats.
  for (auto& f : *layer) {
    l.labels.insert(f->GetFieldAsString(label));
    l.notes.insert(f->GetFieldAsString(note));
  }
  return l;
}

TEST(GridTool, LayersOfEachGridReadBack) {
  struct Case {
    std::vector<const char*> args;
    const char* file;
    long long count;
    const char* someLabel;
  };
  // The file extension alone picks the output format. Counts follow from the grid: 36 sections per
  // township, and 16 LSDs per section gives 576. Two by two townships give 4 townships and 4×36×4
  // = 576 quarters. 192 blocks over 16 sheets is 12 per sheet, and 1200 units in one sheet is 100
  // per block.
  const Case cases[] = {
      {{"--system", "dls", "--area", "lsd", "--within", "050-09W5"}, "lsd.gpkg", 576,
       "16-36-050-09W5"},
      {{"--system", "dls", "--area", "section", "--within", "050-09W5"}, "sec.shp", 36,
       "12-050-09W5"},
      {{"--system", "dls", "--area", "road", "--within", "050-09W5"}, "road.geojson", 36,
       "01-050-09W5"},
      {{"--system", "dls", "--area", "section-road", "--within", "050-09W5"}, "sr.gpkg", 36,
       "36-050-09W5"},
      {{"--system", "dls", "--area", "quarter", "--within", "046-09W5..047-10W5"}, "q.csv", 576,
       "NE-36-047-10W5"},
      {{"--system", "dls", "--area", "township", "--within", "46-9w5..47-10W5"}, "t.gpkg", 4,
       "047-10W5"},
      {{"--system", "nts", "--area", "unit", "--within", "094-B-16"}, "u.gpkg", 1200,
       "100-L/094-B-16"},
      {{"--system", "nts", "--area", "block", "--within", "094B"}, "b.gpkg", 192, "A/094-B-01"},
      {{"--system", "nts", "--area", "sheet", "--within", "94b"}, "s.gpkg", 16, "094-B-16"},
      {{"--system", "frontier", "--area", "section", "--bbox", "60,-120.25,60.1666,-120"},
       "f.gpkg", 80, "01 60-10-120-00"},
  };
  for (const Case& c : cases) {
    const std::string path = Scratch(c.file);
    std::vector<const char*> args{"grid"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("--output");
    args.push_back(path.c_str());
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.code, 0) << c.file << ": " << run.err;
    const Layer l = Read(path);
    EXPECT_EQ(l.count, c.count) << c.file;
    // On failure the first label in the set is printed to show how labels were actually written.
    EXPECT_EQ(l.labels.count(c.someLabel), 1u) << c.file << " " << *l.labels.begin();
  }
  // The road and section-road layers each hold a single note, shared by all 36 features.
  EXPECT_EQ(Read(Scratch("road.geojson")).notes, (std::set<std::string>{"road allowance"}));
  EXPECT_EQ(Read(Scratch("sr.gpkg")).notes, (std::set<std::string>{"with its road allowances"}));
  // Townships cut by an irregular township line say so once.
  const std::string cut = Scratch("cut.csv");
  // The range covers three townships, all carrying the same note, so the set holds one entry.
  EXPECT_EQ(RunTool({"grid", "--system", "dls", "--area", "township", "--within",
                     "027-01W1..027-03W1", "--output", cut.c_str()}).code, 0);
  EXPECT_EQ(Read(cut).notes, (std::set<std::string>{"cut by the irregular township line"}));
  // --within reads a township as convert does, in any of its spellings.
  for (const char* name : {"50-9-W5", "Twp 50 Rge 9 W5", "T050R09W5", "050-09W5M"}) {
    const std::string named = Scratch("named.csv");
    // No --system is given, so each spelling must read as a DLS township. The same file is written
    // again on every pass and checked each time.
    const ToolRun run = RunTool({"grid", "--area", "section", "--within", name, "--output",
                                 named.c_str()});
    EXPECT_EQ(run.code, 0) << name << ": " << run.err;
    const Layer l = Read(named);
    EXPECT_EQ(l.count, 36) << name;
    EXPECT_EQ(l.labels.count("12-050-09W5"), 1u) << name;
  }
  // Scratch("x") only builds a path; its parent is the per-process folder holding every file
  // written above.
  fs::remove_all(fs::path(Scratch("x")).parent_path());
}

TEST(GridTool, ABoxTakesTheCellsReachingIntoIt) {
  const std::string path = Scratch("box.gpkg");
  // The box spans 0.005 degrees of latitude and 0.01 of longitude, and exactly one section is
  // expected.
  const ToolRun run = RunTool({"grid", "--system", "dls", "--area", "section", "--bbox",
                               "53.300,-115.195,53.305,-115.185", "--output", path.c_str()});
  EXPECT_EQ(run.code, 0) << run.err;
  // A box inside one section gives that section.
  const Layer l = Read(path);
  EXPECT_EQ(l.count, 1);
  EXPECT_EQ(l.labels.count("12-050-09W5"), 1u);
  // A box over the township (53.2797 to 53.3668 north, 115.3182 to 115.1723
  // west) reaches the sections around it too.
  const ToolRun wide = RunTool({"grid", "--area", "section", "--bbox",
                                "53.28,-115.31,53.36,-115.18", "--output", path.c_str()});
  EXPECT_EQ(wide.code, 0) << wide.err;
  const Layer w = Read(path);
  EXPECT_EQ(w.count, 36);
  EXPECT_EQ(w.labels.count("36-050-09W5"), 1u);
  fs::remove_all(fs::path(path).parent_path());
}

TEST(GridTool, BadAreasAndOutputsExitWithTwoAndLeaveNoFile) {
  struct Case {
    std::vector<const char*> args;
    const char* err;
  };
  const std::string dir = fs::path(Scratch("x")).parent_path().string();
  const std::string gpkg = dir + "/bad.gpkg";
  const std::string dxf = dir + "/t.dxf";
  // 001-01W5..244-34W5 is 244 townships × 34 ranges × 36 sections × 16 LSDs = 4778496 cells. Past
  // the limit, the tool refuses unless --force is given.
  const Case cases[] = {
      {{"--within", "050-09W5", "--output", "/nonexistent/dir/t.gpkg"},
       "ostrel grid: cannot write '/nonexistent/dir/t.gpkg'"},
      {{"--within", "050-09W5", "--output", dxf.c_str()},
       "ostrel grid: cannot tell the format of"},
      {{"--within", "no township", "--output", gpkg.c_str()},
       "ostrel grid: --within names no township or townships: 'no township'"},
      {{"--system", "nts", "--within", "094-Q-16", "--output", gpkg.c_str()},
       "ostrel grid: --within names no NTS sheet: '094-Q-16'"},
      // The meridians the township reader refuses, refused here for its reason.
      {{"--within", "050-09W9", "--output", gpkg.c_str()},
       "ostrel grid: --within names no township or townships: '050-09W9': not a township "
       "location: '050-09W9' ('W9' is not a meridian"},
      {{"--within", "050-09W8", "--output", gpkg.c_str()},
       "ostrel grid: --within names no township or townships: '050-09W8'"},
      {{"--within", "050-09E2", "--output", gpkg.c_str()},
       "ostrel grid: --within names no township or townships: '050-09E2'"},
      {{"--within", "046-09W5..050-12W9", "--output", gpkg.c_str()},
       "ostrel grid: --within names no township or townships: '046-09W5..050-12W9'"},
      {{"--within", "12-050-09W5", "--output", gpkg.c_str()},
       "ostrel grid: --within names no township or townships: '12-050-09W5': '12-050-09W5' is "
       "a part of a township, not a whole one"},
      {{"--system", "nts", "--within", "C/094-B-16", "--output", gpkg.c_str()},
       "ostrel grid: --within names no NTS sheet: 'C/094-B-16': 'C/094-B-16' is a part of a "
       "map sheet"},
      {{"--bbox", "54,-115,53,-114", "--output", gpkg.c_str()},
       "ostrel grid: --bbox needs SOUTH,WEST,NORTH,EAST with south below north"},
      {{"--bbox", "54,-115,53", "--output", gpkg.c_str()}, "ostrel grid: --bbox needs four numbers"},
      {{"--within", "001-01W4..126-34W5", "--output", gpkg.c_str()},
       "ostrel grid: --within: both ends of"},
      {{"--within", "001-01W5..244-34W5", "--output", gpkg.c_str()},
       "ostrel grid: the area holds about 4778496 cells, more than a whole meridian of LSDs; "
       "give --force"},
      {{"--system", "dls", "--area", "unit", "--within", "050-09W5", "--output", gpkg.c_str()},
       "ostrel grid: dls --area is lsd, quarter, section, road, section-road or township, not "
       "'unit'"},
      {{"--within", "050-09W5"}, "ostrel grid: grid needs --output FILE"},
      {{"--within", "050-09W5", "--output", gpkg.c_str(), "--output-format", "DXF"},
       "ostrel grid: unknown --output-format 'DXF'"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> args{"grid"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.code, 2) << c.err;
    // Only the start of the message is fixed; the text after it may vary.
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    // Checked after every case, so a stray file is tied to the case that left it.
    EXPECT_FALSE(fs::exists(gpkg));
  }
  // An empty folder also proves that no .dxf or other file was left by any case. Scratch has
  // already created the folder.
  EXPECT_TRUE(fs::is_empty(dir));
  fs::remove_all(dir);
}

TEST(GridTool, OutputFormatOverridesTheExtension) {
  const std::string path = Scratch("cells.txt");
  // --output-format overrides the .txt extension. The file then reads back through GDAL as a
  // vector layer with 36 features.
  const ToolRun run = RunTool({"grid", "--within", "050-09W5", "--area", "section",
                               "--output-format", "GeoJSON", "--output", path.c_str()});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(Read(path).count, 36);
  // The count summary goes to standard error, not standard output.
  EXPECT_EQ(run.err, "ostrel grid: 36 cells written to " + path + "\n");
  fs::remove_all(fs::path(path).parent_path());
}

TEST(GridTool, HelpNamesTheAreasAndFormats) {
  const ToolRun run = RunTool({"grid", "--help"});
  EXPECT_EQ(run.code, 0);
  // Only the presence of each word in standard output is checked, not the layout.
  for (const char* word : {"--within", "--bbox", "--force", ".gpkg", "ESRI Shapefile", "road", "section-road"})
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace ostrel::cli
