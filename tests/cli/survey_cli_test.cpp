// ostrel survey import: layers written by `ostrel grid` imported back by
// their part fields and by their label field; bad options and inputs exit
// with 2 and leave no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cli/tool_run.h"
#include "grids/cell_outline.h"
#include "scratch_dir.h"

namespace ostrel::cli {
namespace {


// Each test gets its own directory under one prefix. Names() returns the files in it in name
// order, and the tests use it to check what the tool left behind.
struct Scratch : testing::ScratchDir {
  Scratch() : ScratchDir("ostrel_survey_cli_") {}
};

// Both layers come from grid for township 050-09W5, so the counts below follow: 36 sections and
// 144 quarters.
TEST(SurveyTool, ImportsLayersByPartsAndByLabel) {
  Scratch s;
  const std::string sections = s.File("sections.gpkg"), quarters = s.File("quarters.geojson");
  const std::string out = s.File("survey.gpkg");
  ASSERT_EQ(RunTool({"grid", "--area", "section", "--within", "050-09W5", "--output", sections.c_str()}).code, 0);
  ASSERT_EQ(RunTool({"grid", "--area", "quarter", "--within", "050-09W5", "--output", quarters.c_str()}).code, 0);

  // Each pair maps a role to a field of the layer; here every role is mapped to the grid's field
  // of the same name.
  const ToolRun parts = RunTool({"survey", "import", sections.c_str(), "--output", out.c_str(), "--fields",
                                 "meridian=meridian,range=range,township=township,section=section,"
                                 "quarter=quarter,lsd=lsd"});
  EXPECT_EQ(parts.code, 0) << parts.err;
  // The summary goes to standard error and standard output stays empty. All 36 features become
  // section cells, none skipped.
  EXPECT_EQ(parts.err, "ostrel survey import: 36 cells imported to " + out +
                           " (0 lsd, 0 quarter, 36 section, 0 township); 36 features read, 0 "
                           "skipped, 0 duplicates\n");
  EXPECT_EQ(parts.out, "");

  // The preset knows the grid's own field names too.
  const ToolRun preset = RunTool({"survey", "import", sections.c_str(), "--output", out.c_str()});
  EXPECT_EQ(preset.code, 0) << preset.err;
  // With no field options, the import must find the same fields and write the same summary word
  // for word.
  EXPECT_EQ(preset.err, parts.err);

  // By the label field, twice over: the second file's cells are duplicates.
  const ToolRun label = RunTool({"survey", "import", quarters.c_str(), quarters.c_str(), "--output",
                                 out.c_str(), "--label-field=label"});
  // Giving the same file twice yields 288 features read. The second copy's 144 are counted only as
  // duplicates, so 144 cells are imported.
  EXPECT_EQ(label.code, 0) << label.err;
  EXPECT_EQ(label.err, "ostrel survey import: 144 cells imported to " + out +
                           " (0 lsd, 144 quarter, 0 section, 0 township); 288 features read, 0 "
                           "skipped, 144 duplicates\n");
  // survey.gpkg was written three times under one name, and nothing else was added.
  EXPECT_EQ(s.Names(), (std::vector<std::string>{"quarters.geojson", "sections.gpkg", "survey.gpkg"}));
}

// Each skipped row is listed with the file name and its data-row number, counted from 1 after the
// header. The 'x' row is the second data row, so it appears as centres.csv:2.
TEST(SurveyTool, SkipsAreListed) {
  Scratch s;
  const std::string csv = s.File("centres.csv"), out = s.File("survey.gpkg");
  std::ofstream(csv) << "MER,RGE,TWP,SEC,LON,LAT\n"
                        "W5,9,50,22,-115.2,53.3\n"
                        "W5,9,50,x,-115.2,53.3\n"
                        "W5,34,1,1,-115.2,53.3\n"
                        "W5,9,50,23,,\n";
  // The header uses the preset's names, so no field option is needed; --crs EPSG:4269 is given for
  // the CSV's LON and LAT columns.
  const ToolRun run = RunTool({"survey", "import", csv.c_str(), "--output", out.c_str(), "--crs", "EPSG:4269"});
  EXPECT_EQ(run.code, 0) << run.err;
  // The row with RGE 34, TWP 1 and SEC 1 is labelled 01-001-34W5 and refused as no cell of the
  // grid. The row with empty LON and LAT fails on empty geometry.
  EXPECT_EQ(run.err, "ostrel survey import: 1 cells imported to " + out +
                         " (0 lsd, 0 quarter, 1 section, 0 township); 4 features read, 3 skipped, 0 "
                         "duplicates\n"
                         "  skipped centres.csv:2: section 'x' is not a number\n"
                         "  skipped centres.csv:3: 01-001-34W5 is not a cell of the grid\n"
                         "  skipped centres.csv:4: 23-050-09W5: empty geometry\n");
}

TEST(SurveyTool, BadOptionsAndInputsExitWithTwo) {
  Scratch s;
  const std::string layer = s.File("sections.gpkg"), out = s.File("survey.gpkg");
  ASSERT_EQ(RunTool({"grid", "--area", "section", "--within", "050-09W5", "--output", layer.c_str()}).code, 0);
  const std::string junk = s.File("junk.shp"), other = s.File("other.csv");
  // junk.shp has a shapefile name but text content, for the open failure; other.csv has none of
  // the preset's fields.
  std::ofstream(junk) << "not a shapefile";
  std::ofstream(other) << "A,B,X,Y\n1,2,3,4\n";
  const std::string l = layer, o = out;
  const struct {
    std::vector<const char*> args;
    const char* message;  // a part of standard error
  } cases[] = {
      {{"survey"}, "Usage: ostrel survey import"},
      {{"survey", "export"}, "ostrel survey: unknown command 'export'"},
      {{"survey", "import", "--output", o.c_str()}, "give the files to import"},
      {{"survey", "import", l.c_str()}, "import needs --output LAYER.gpkg"},
      {{"survey", "import", l.c_str(), "--output", "x.shp"}, "the output is a GeoPackage"},
      {{"survey", "import", l.c_str(), "--output", o.c_str(), "--preset", "sk"}, "--preset is ats, not 'sk'"},
      {{"survey", "import", l.c_str(), "--output", o.c_str(), "--fields", "range=R"},
       "--fields needs at least meridian=, range= and township="},
      {{"survey", "import", l.c_str(), "--output", o.c_str(), "--fields", "meridian=a,range=b,township=c",
        "--label-field", "label"},
       "give one of --preset, --fields and --label-field"},
      {{"survey", "import", l.c_str(), "--output", o.c_str(), "--corners", "a,b,c"},
       "--corners takes eight field names"},
      {{"survey", "import", l.c_str(), "--output", o.c_str(), "--corner-crs", "EPSG:26914"},
       "--corner-crs goes with --corners"},
      {{"survey", "import", l.c_str(), "--output", o.c_str(), "--color", "red"}, "unknown option '--color'"},
      {{"survey", "import", l.c_str(), "--output"}, "--output needs a value"},
      {{"survey", "import", junk.c_str(), "--output", o.c_str()}, "cannot open '"},
      {{"survey", "import", other.c_str(), "--output", o.c_str(), "--crs", "EPSG:4269"},
       "has no meridian field of the ATS preset (MER, RGE, TWP, SEC, QS, LS) (it has: A, B); name "
       "the fields with --fields or give --label-field"},
      {{"survey", "import", l.c_str(), "--output", o.c_str(), "--fields", "meridian=M,range=R,township=T"},
       "has no field 'M' for the meridian (it has: label, meridian, range, township, section, "
       "quarter, lsd, note)"},
      {{"survey", "import", l.c_str(), "--output", o.c_str(), "--label-field", "note"},
       "no cell imported, nothing written; 36 features read, 36 skipped"},
  };
  // The directory check runs after each case, so a case that wrote a file is named in the failure.
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.code, 2) << c.message << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(s.Names(), (std::vector<std::string>{"junk.shp", "other.csv", "sections.gpkg"}))
        << c.message;
  }
}

// A corner table imported here answers convert --survey: the surveyed
// quarter's centre is the mean of its four corners, moved with them; a
// place the layer lacks is the grid's.
TEST(SurveyTool, ImportedCornersAnswerConvert) {
  Scratch s;
  TownshipCell quarter;
  // TownshipCellOutline fills quarter.ring with the grid outline of SW-22-050-09W5, the quarter
  // imported below.
  ASSERT_TRUE(TownshipCellOutline("W5", 50, 9, 22, 0, "SW", false, quarter));
  // A weight of (1,1) picks the north-east vertex, and (1,-1) picks the north-west one, because
  // west longitudes are negative. The four picks are the true corners only while the quarter is
  // close to a rectangle aligned with latitude and longitude.
  auto pick = [&quarter](double a, double b) {  // the vertex furthest along a*lat + b*lon
    return *std::max_element(quarter.ring.begin(), quarter.ring.end(),
                             [&](const GeoVertex& u, const GeoVertex& v) {
                               return a * u.latitude + b * u.longitude < a * v.latitude + b * v.longitude;
                             });
  };
  const GeoVertex corners[4] = {pick(1, 1), pick(1, -1), pick(-1, -1), pick(-1, 1)};  // NE NW SW SE
  // The row gives meridian 5, then RGE 9, TWP 50, SEC 22 and QS SW, in the order of the header
  // written below.
  std::string row = "5,9,50,22,SW";
  double latitude = 0, longitude = 0;
  for (const GeoVertex& c : corners) {
    char pair[64];
    // Each corner is moved 0.002 degrees east and 0.001 north and written longitude first, to nine
    // decimals. The expected centre adds a quarter of each moved value, so it ends up as their
    // mean.
    std::snprintf(pair, sizeof pair, ",%.9f,%.9f", c.longitude + 0.002, c.latitude + 0.001);
    row += pair;
    latitude += (c.latitude + 0.001) / 4;
    longitude += (c.longitude + 0.002) / 4;
  }
  const std::string csv = s.File("corners.csv"), layer = s.File("survey.gpkg");
  std::ofstream(csv) << "MER,RGE,TWP,SEC,QS,NE_E,NE_N,NW_E,NW_N,SW_E,SW_N,SE_E,SE_N\n" << row << "\n";
  // --corners names the eight columns in NE, NW, SW, SE order, each east then north, matching how
  // the row was built.
  const ToolRun import = RunTool({"survey", "import", csv.c_str(), "--output", layer.c_str(), "--corners",
                                  "NE_E,NE_N,NW_E,NW_N,SW_E,SW_N,SE_E,SE_N", "--corner-crs", "EPSG:4269"});
  ASSERT_EQ(import.code, 0) << import.err;

  // 07-22-050-10W5 lies in range 10, outside the layer, so this run without --survey gives the
  // reference line for the fallback.
  const ToolRun grid = RunTool({"convert", "--from", "dls", "--to", "latlon", "07-22-050-10W5"});
  const ToolRun run = RunTool({"convert", "--from", "dls", "--to", "latlon", "--survey", layer.c_str(),
                               "SW-22-050-09W5", "07-22-050-10W5"});
  ASSERT_EQ(run.code, 0) << run.err;
  char expected[96];
  // The surveyed quarter's line must hold the mean of the moved corners, to six decimals, followed
  // by survey.
  std::snprintf(expected, sizeof expected, "%.6f\t%.6f\tsurvey\n", latitude, longitude);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), expected);
  // The second line is the grid's line without its newline, extended by the grid method and the
  // reason naming the layer file.
  EXPECT_EQ(run.out.substr(run.out.find('\n') + 1),
            grid.out.substr(0, grid.out.size() - 1) + "\tgrid\tno surveyed cell in survey.gpkg: the grid's position\n");
}

// A layer of the quarters of 22-050-09W5 and the township: the grid's own
// outlines, one moved 300 m (a surveyed cell a little off the grid), one
// under a label ten townships north and the township under its northern
// neighbour's (mislabelled: skipped, unless --no-check).
TEST(SurveyTool, MislabelledCellsAreSkipped) {
  Scratch s;
  // The loop runs to ring.size() and wraps with the modulo, so the first vertex is repeated to
  // close the polygon. Every longitude is shifted by east, and the text is quoted because it
  // contains commas.
  auto wkt = [](const GeoRing& ring, double east) {
    std::string text = "\"POLYGON ((";
    char point[64];
    for (std::size_t i = 0; i <= ring.size(); ++i) {
      const GeoVertex& v = ring[i % ring.size()];
      std::snprintf(point, sizeof point, "%s%.9f %.9f", i ? "," : "", v.longitude + east, v.latitude);
      text += point;
    }
    return text + "))\"";
  };
  // outline(0, "") is the whole township 050-09W5; it is written below under the label 051-09W5.
  auto outline = [](int section, const char* quarter) {
    TownshipCell cell;
    EXPECT_TRUE(TownshipCellOutline("W5", 50, 9, section, 0, quarter, false, cell));
    return cell.ring;
  };
  // Degrees of longitude in 300 m near latitude 53.33: 0.3 km divided by 111.195 km per degree
  // times cos 53.33 (about 66.43 km) gives about 0.0045 degrees.
  const double east300m = 0.3 / (111.195 * std::cos(53.33 * 3.14159265358979 / 180));
  const std::string csv = s.File("cells.csv");
  // SW and NW are exact, SE is moved 300 m east, NE carries a township-60 label, and the township
  // carries its northern neighbour's label.
  std::ofstream(csv) << "label,WKT\n"
                     << "SW-22-050-09W5," << wkt(outline(22, "SW"), 0) << "\n"
                     << "SE-22-050-09W5," << wkt(outline(22, "SE"), east300m) << "\n"
                     << "NE-22-060-09W5," << wkt(outline(22, "NE"), 0) << "\n"
                     << "NW-22-050-09W5," << wkt(outline(22, "NW"), 0) << "\n"
                     << "051-09W5," << wkt(outline(0, ""), 0) << "\n";
  const std::string checked = s.File("checked.gpkg"), kept = s.File("kept.gpkg");
  const ToolRun check = RunTool({"survey", "import", csv.c_str(), "--output", checked.c_str(), "--crs",
                                 "EPSG:4269", "--label-field", "label"});
  EXPECT_EQ(check.code, 0) << check.err;
  // The SE quarter, 300 m off, is within 3 km of its labelled cell and is kept. The NE quarter (97
  // km away) and the township (5 km away) are skipped as mislabelled. They are reported on their
  // own line, apart from the "0 skipped" count.
  EXPECT_EQ(check.err, "ostrel survey import: 3 cells imported to " + checked +
                           " (0 lsd, 3 quarter, 0 section, 0 township); 5 features read, 0 skipped, 0 "
                           "duplicates\n"
                           "  2 cells skipped as mislabelled (more than 3 km from the grid's cell of their "
                           "label; --no-check keeps them), first: NE-22-060-09W5 (cells.csv:3, 97 km away), "
                           "051-09W5 (cells.csv:5, 5 km away)\n");
  const ToolRun keep = RunTool({"survey", "import", csv.c_str(), "--output", kept.c_str(), "--crs",
                                "EPSG:4269", "--label-field", "label", "--no-check"});
  EXPECT_EQ(keep.code, 0) << keep.err;
  // --no-check keeps all five, so the layer now holds a township cell and four quarters.
  EXPECT_EQ(keep.err, "ostrel survey import: 5 cells imported to " + kept +
                          " (0 lsd, 4 quarter, 0 section, 1 township); 5 features read, 0 skipped, 0 "
                          "duplicates\n");

  // The mislabelled quarter is the grid's from the checked layer, the
  // outline it was given from the other; the slightly moved one is surveyed.
  const ToolRun grid = RunTool({"convert", "--from", "dls", "--to", "latlon", "NE-22-060-09W5"});
  // The grid's line for the mislabelled quarter without its newline, which the checked layer must
  // reproduce below.
  ASSERT_EQ(grid.code, 0) << grid.err;
  const std::string gridPlace = grid.out.substr(0, grid.out.size() - 1);
  // checked.gpkg lacks NE-22-060-09W5 and falls back to the grid. kept.gpkg holds it with the
  // wrong outline and answers survey. The township falls back too, with an added note.
  const struct {
    const std::string& layer;
    const char* cell;
    std::string method;  // the end of the line from the method on
  } cases[] = {
      {checked, "NE-22-060-09W5", "grid\tno surveyed cell in checked.gpkg: the grid's position"},
      {kept, "NE-22-060-09W5", "survey"},
      {checked, "SE-22-050-09W5", "survey"},
      {checked, "051-09W5", "grid\tcentre of the township; no surveyed cell in checked.gpkg: the grid's position"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool({"convert", "--from", "dls", "--to", "latlon", "--survey", c.layer.c_str(), c.cell});
    ASSERT_EQ(run.code, 0) << run.err;
    // Keeps the text after the second tab, that is, from the method column to the end of the line.
    EXPECT_EQ(run.out.substr(run.out.find('\t', run.out.find('\t') + 1) + 1), c.method + "\n") << c.cell;
  }
  const ToolRun moved = RunTool({"convert", "--from", "dls", "--to", "latlon", "--survey", checked.c_str(),
                                 "NE-22-060-09W5"});
  // The checked layer's position for the mislabelled quarter must begin with exactly the grid's
  // own line.
  EXPECT_EQ(moved.out.substr(0, gridPlace.size()), gridPlace);
}

// Help exits 0 and writes to standard output. One fragment includes a wrapped line with its
// indentation, so any reflow of the help text fails the test. The top-level help must also mention
// survey import.
TEST(SurveyTool, Help) {
  const ToolRun help = RunTool({"survey", "import", "--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* part : {"Usage: ostrel survey import FILE... --output LAYER.gpkg", "--preset ats",
                           "MER, RGE,\n                        TWP, SEC, QS, LS", "--corners NE_E,NE_N",
                           "--label-field FIELD", "--no-check", "more than 3 km from the grid's cell", "Exit status:"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  EXPECT_NE(RunTool({"--help"}).out.find("ostrel survey import FILE..."), std::string::npos);
}

}  // namespace
}  // namespace ostrel::cli
