// ostrel convert --survey: a method column on every row, surveyed outlines
// as the polygons of a GIS output, and clear errors for a bad layer.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli/tool_run.h"
#include "gis/survey_fixture.h"
#include "gis/survey_layer.h"
#include "scratch_dir.h"

namespace ostrel::cli {
namespace {


// The fixture layer is written in the constructor, so layer.gpkg exists before any test body runs;
// cells_ keeps the same cells for comparing outlines.
class SurveyScratch : public testing::ScratchDir {
 public:
  SurveyScratch() : ScratchDir("ostrel_convert_survey_") {
    // The quarters of 050-09W5, 100 m north and 50 m east of the grid's.
    cells_ = testing::MovedTownship("W5", 50, 9, TownshipArea::kQuarter,
                                    testing::MoveInDegrees(53.3, 100, 50), "outline");
    testing::WriteSurveyLayer(File("layer.gpkg"), cells_);
  }
  const std::vector<testing::FixtureCell>& cells() const { return cells_; }

 private:
  std::vector<testing::FixtureCell> cells_;
};

// Splits on '\n' without keeping a trailing empty line: "a\nb\n" gives {"a", "b"}, "a\n\nb" gives
// {"a", "", "b"}, and "" gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TEST(ConvertSurvey, EveryValueSaysItsMethod) {
  SurveyScratch s;
  const std::string layer = s.File("layer.gpkg");
  // The grid's answer for a well outside the surveyed township, used as the baseline for the
  // fallback row.
  const ToolRun grid = RunTool({"convert", "--from", "dls", "--to", "latlon", "07-22-050-10W5"});
  const ToolRun run = RunTool({"convert", "--from", "dls", "--to", "latlon", "--survey",
                               layer.c_str(), "SW-22-050-09W5", "07-22-050-10W5"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  // The surveyed quarter's centroid, written as the tool writes degrees.
  const auto table = gis::LoadSurveyLayer(layer);
  const SurveyedCell* quarter = table->Find("SW-22-050-09W5");
  ASSERT_NE(quarter, nullptr);
  // Six decimals, tab-separated, as the tool prints degrees.
  char expected[80];
  std::snprintf(expected, sizeof expected, "%.6f\t%.6f\tsurvey", quarter->centre.latitude,
                quarter->centre.longitude);
  EXPECT_EQ(lines[0], expected);
  // A cell the layer lacks gets the grid's position unchanged, marked grid, with a note naming the
  // layer.
  EXPECT_EQ(lines[1], Lines(grid.out)[0] + "\tgrid\tno surveyed cell in layer.gpkg: the grid's position");
  // 144 is 36 sections times 4 quarters, one township of quarters.
  EXPECT_NE(run.err.find("survey layer " + layer + ": 144 cells loaded in "), std::string::npos)
      << run.err;
}

TEST(ConvertSurvey, TablesAndLayersCarryTheMethod) {
  SurveyScratch s;
  const std::string layer = s.File("layer.gpkg");
  // The second argument is standard input: a header 'well' and three values, the last of which is
  // not a location.
  const ToolRun run = RunTool({"convert", "--from", "dls", "--to", "latlon", "--survey",
                               layer.c_str(), "--csv"},
                              "well\nSW-22-050-09W5\n07-22-050-10W5\nnot a well\n");
  // Exit 1 because 'not a well' fails.
  EXPECT_EQ(run.code, 1);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "well,latitude,longitude,method,note,error");
  // Method survey, then an empty note and the start of the error field.
  EXPECT_NE(lines[1].find(",survey,,"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(",grid,"), std::string::npos) << lines[2];

  // The polygon of a surveyed row is the surveyed outline.
  const std::string out = s.File("cells.gpkg");
  const ToolRun gis = RunTool({"convert", "--from", "dls", "--to", "latlon", "--survey",
                               layer.c_str(), "--geometry", "polygon", "--output", out.c_str(),
                               "SW-22-050-09W5", "07-22-050-10W5"});
  ASSERT_EQ(gis.code, 0) << gis.err;
  GDALDatasetUniquePtr ds(GDALDataset::Open(out.c_str(), GDAL_OF_VECTOR));
  ASSERT_TRUE(ds);
  OGRLayer* l = ds->GetLayer(0);
  const int method = l->GetLayerDefn()->GetFieldIndex("method");
  ASSERT_GE(method, 0);
  std::vector<std::string> methods;
  const testing::FixtureCell* quarter = nullptr;
  for (const auto& c : s.cells())
    if (c.label == "SW-22-050-09W5") quarter = &c;
  ASSERT_NE(quarter, nullptr);
  for (auto& f : *l) {
    methods.push_back(f->GetFieldAsString(method));
    // Only the first feature, the surveyed quarter, has its outline checked.
    if (methods.size() != 1) continue;
    const OGRPolygon* p = f->GetGeometryRef()->toPolygon();
    const OGRLinearRing* ring = p->getExteriorRing();
    // A closed ring repeats its first vertex, so it has one point more than the fixture's
    // vertices.
    ASSERT_EQ(ring->getNumPoints(), static_cast<int>(quarter->ring.size()) + 1);
    // Same vertices, whatever the first.
    bool found = false;
    // The ring may start at any vertex, so its first point is looked for among all of the
    // fixture's vertices.
    for (const GeoVertex& v : quarter->ring)
      found = found || (std::fabs(ring->getX(0) - v.longitude) < 1e-9 &&
                        std::fabs(ring->getY(0) - v.latitude) < 1e-9);
    EXPECT_TRUE(found);
  }
  EXPECT_EQ(methods, (std::vector<std::string>{"survey", "grid"}));
}

TEST(ConvertSurvey, BadLayersExitWithTwo) {
  SurveyScratch s;
  // 5000 repeated bytes that GDAL cannot open as a layer.
  std::ofstream(s.File("junk.gpkg"), std::ios::binary) << std::string(5000, '\x7f');
  // A GeoPackage of the same cells, which the test expects to be refused for lacking a survey_info
  // table.
  testing::WriteSurveyLayer(s.File("plain.gpkg"), s.cells(), "");
  struct Case {
    std::string file;
    std::string message;
  };
  // none.gpkg is never written, so the third case names a missing file.
  const Case cases[] = {
      {s.File("junk.gpkg"), "ostrel convert: cannot open survey layer '" + s.File("junk.gpkg")},
      {s.File("plain.gpkg"), "ostrel convert: '" + s.File("plain.gpkg") +
                                 "' is not a surveyed layer made by 'ostrel survey import' (it "
                                 "has no survey_info table)\n"},
      {s.File("none.gpkg"), "ostrel convert: survey layer '" + s.File("none.gpkg") +
                                "' is not a file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const ToolRun run = RunTool({"convert", "--from", "dls", "--to", "latlon", "--survey",
                                 c.file.c_str(), "SW-22-050-09W5"});
    EXPECT_EQ(run.code, 2);
    // A refused layer prints no rows.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
  }
}

}  // namespace
}  // namespace ostrel::cli
