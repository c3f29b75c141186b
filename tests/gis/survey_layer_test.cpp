// Conversions answered from a surveyed layer: the grid's own cells of a
// township moved 100 m north and 50 m east, as outlines, corners and
// centres. The surveyed answers must be the grid's moved by as much.
#include <gtest/gtest.h>

#include <fstream>

#include "gis/layer_writer.h"
#include "gis/survey_fixture.h"
#include "gis/survey_layer.h"
#include "notation/converter.h"
#include "notation/grid_notation.h"
#include "scratch_dir.h"

namespace ostrel {
namespace {

using testing::FixtureCell;
using testing::GridCentre;
using testing::MovedTownship;
using testing::MoveInDegrees;
using testing::WriteSurveyLayer;

constexpr double kNorth = 100, kEast = 50;

struct Scratch : testing::ScratchDir {
  Scratch() : ScratchDir("ostrel_survey_") {}
};

const GeoVertex& Shift() {
  static const GeoVertex shift = MoveInDegrees(53.3, kNorth, kEast);
  return shift;
}

// A latitude or longitude as the conversions read it: to a millionth of a
// degree.
double Rounded(double degrees) { return std::round(degrees * 1e6) / 1e6; }
std::string Text(double degrees) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", degrees);
  return text;
}

// Metres north and east from a to b.
void Apart(const GeoVertex& a, double latitude, double longitude, double& north, double& east) {
  north = (latitude - a.latitude) * township::FLat(a.latitude) / township::kFeetPerMetre;
  east = (longitude - a.longitude) * township::FLon(a.latitude) / township::kFeetPerMetre;
}

Converter Make(System from, System to, std::shared_ptr<const SurveyedCells> survey,
               char area = 0) {
  ConvertOptions o;
  o.from = from;
  o.to = to;
  o.area = area;
  o.survey = std::move(survey);
  Converter c;
  std::string error;
  EXPECT_TRUE(Converter::Make(o, c, error)) << error;
  return c;
}

// Layers of township 050-09W5: quarters as outlines, sections as corners,
// LSDs as centres; each a file of its own.
struct Layers {
  Scratch scratch;
  std::shared_ptr<const SurveyedCellTable> outlines, corners, centres;
  Layers() {
    const std::pair<const char*, std::vector<FixtureCell>> made[] = {
        {"quarters.gpkg", MovedTownship("W5", 50, 9, TownshipArea::kQuarter, Shift(), "outline")},
        {"sections.gpkg", MovedTownship("W5", 50, 9, TownshipArea::kSection, Shift(), "corners")},
        {"lsds.gpkg", MovedTownship("W5", 50, 9, TownshipArea::kLsd, Shift(), "centre")}};
    for (const auto& [name, cells] : made) WriteSurveyLayer(scratch.File(name), cells);
    outlines = gis::LoadSurveyLayer(scratch.File("quarters.gpkg"));
    corners = gis::LoadSurveyLayer(scratch.File("sections.gpkg"));
    centres = gis::LoadSurveyLayer(scratch.File("lsds.gpkg"));
  }
};

Layers& SharedLayers() {
  static Layers layers;
  return layers;
}

TEST(SurveyLayer, LoadsEveryCellOfItsArea) {
  Layers& l = SharedLayers();
  EXPECT_EQ(l.outlines->size(), 144u);
  EXPECT_EQ(l.corners->size(), 36u);
  EXPECT_EQ(l.centres->size(), 576u);
  EXPECT_EQ(l.outlines->CountByArea()[static_cast<int>(SurveyedArea::kQuarter)], 144u);
  ASSERT_NE(l.outlines->Find("SW-22-050-09W5"), nullptr);
  EXPECT_EQ(l.outlines->Find("SW-22-050-09W5")->kind, SurveyedKind::kOutline);
  EXPECT_EQ(l.outlines->Find("07-22-050-09W5"), nullptr);
  EXPECT_EQ(l.outlines->Name(), "quarters.gpkg");
}

// dls to latitude and longitude: each cell, and a cell finer than the
// layer's, lands where the grid puts it moved by 100 m north and 50 m east.
TEST(SurveyLayer, CellsLandOnTheMovedGrid) {
  Layers& l = SharedLayers();
  struct Case {
    std::shared_ptr<const SurveyedCellTable> layer;
    const char* value;
    const char* note;  // expected part of the note
  };
  const Case cases[] = {
      {l.centres, "07-22-050-09W5", ""},
      {l.centres, "16-36-050-09W5", ""},
      {l.outlines, "07-22-050-09W5", "divided from the surveyed SE-22-050-09W5"},
      {l.outlines, "13-01-050-09W5", "divided from the surveyed NW-01-050-09W5"},
      {l.corners, "07-22-050-09W5", "divided from the surveyed 22-050-09W5"},
      {l.corners, "SW-22-050-09W5", "divided from the surveyed 22-050-09W5"},
      {l.centres, "SW-22-050-09W5", ""},  // a quarter inside its surveyed LSDs: the grid's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const Converter converter = Make(System::Township, System::LatLon, c.layer);
    const ConvertResult r = converter.Convert(c.value);
    ASSERT_TRUE(r.ok()) << r.error;
    const GeoVertex grid = GridCentre(c.value);
    double north = 0, east = 0;
    Apart(grid, r.latitude, r.longitude, north, east);
    if (c.layer == l.centres && std::string(c.value).rfind("SW", 0) == 0) {
      // The layer has only finer cells: the grid answers.
      EXPECT_EQ(r.method, "grid");
      EXPECT_NEAR(north, 0, 1e-6);
      EXPECT_NEAR(east, 0, 1e-6);
      continue;
    }
    EXPECT_EQ(r.method, "survey");
    // The shift is fixed in degrees: 100 m and 50 m at latitude 53.3.
    Apart({grid.latitude + Shift().latitude, grid.longitude + Shift().longitude}, r.latitude,
          r.longitude, north, east);
    EXPECT_NEAR(north, 0, 0.01);
    EXPECT_NEAR(east, 0, 0.01);
    EXPECT_NE(r.note.find(c.note), std::string::npos) << r.note;
    ASSERT_EQ(converter.ResultNames(),
              (std::vector<std::string>{"latitude", "longitude", "method", "note"}));
    EXPECT_EQ(r.values[2], "survey");
  }
}

// A surveyed cell's own centre: the outline's centroid, the mean of the
// corners; its corners are the surveyed vertices.
TEST(SurveyLayer, OwnCentreAndCorners) {
  Layers& l = SharedLayers();
  const SurveyedCell* quarter = l.outlines->Find("SW-22-050-09W5");
  const SurveyedCell* section = l.corners->Find("22-050-09W5");
  ASSERT_TRUE(quarter && section);
  struct Case {
    std::shared_ptr<const SurveyedCellTable> layer;
    const char* value;
    GeoVertex expected;
  };
  GeoVertex mean;
  for (const GeoVertex& v : section->ring()) {
    mean.latitude += v.latitude / 4;
    mean.longitude += v.longitude / 4;
  }
  const Case cases[] = {{l.outlines, "SW-22-050-09W5", quarter->centre},
                        {l.corners, "22-050-09W5", mean},
                        {l.outlines, "SW-22-050-09W5 NE", quarter->corners()[2]},
                        {l.corners, "22-050-09W5 SW", section->ring()[0]}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const Converter converter = Make(System::Township, System::LatLon, c.layer);
    std::string text = c.value;
    std::vector<std::string> parts = {text.substr(0, text.find(' '))};
    ConvertResult r;
    if (text.find(' ') != std::string::npos)
      r = converter.Convert({parts[0], text.substr(text.find(' ') + 1), "0", "0"});
    else
      r = converter.Convert(parts[0]);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.method, "survey");
    double north = 0, east = 0;
    Apart(c.expected, r.latitude, r.longitude, north, east);
    EXPECT_NEAR(north, 0, 0.001);
    EXPECT_NEAR(east, 0, 0.001);
  }
  // The centroid of the moved quarter is the grid quarter's centroid moved.
  const GeoVertex gridQuarter = GridCentre("SW-22-050-09W5");
  double north = 0, east = 0;
  Apart({gridQuarter.latitude + Shift().latitude, gridQuarter.longitude + Shift().longitude},
        quarter->centre.latitude, quarter->centre.longitude, north, east);
  EXPECT_NEAR(north, 0, 0.05);
  EXPECT_NEAR(east, 0, 0.05);
}

// Offsets move a surveyed point as they move the grid's, and read back.
TEST(SurveyLayer, OffsetsRoundTrip) {
  Layers& l = SharedLayers();
  for (const auto& layer : {l.outlines, l.corners, l.centres}) {
    const Converter to = Make(System::Township, System::LatLon, layer);
    const Converter back = Make(System::LatLon, System::Township, layer);
    const ConvertResult there = to.Convert({"07-22-050-09W5", "CC", "30", "-20"});
    ASSERT_TRUE(there.ok()) << there.error;
    const ConvertResult centre = to.Convert("07-22-050-09W5");
    double north = 0, east = 0;
    Apart({centre.latitude, centre.longitude}, there.latitude, there.longitude, north, east);
    EXPECT_NEAR(north, 30, 0.001);
    EXPECT_NEAR(east, -20, 0.001);
    const ConvertResult r = back.Convert({Text(there.latitude), Text(there.longitude)});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.values[0], "07-22-050-09W5");
    EXPECT_EQ(r.values[1], "CC");
    Apart({centre.latitude, centre.longitude}, Rounded(there.latitude), Rounded(there.longitude),
          north, east);
    EXPECT_NEAR(std::stod(r.values[2]), north, 0.0006);
    EXPECT_NEAR(std::stod(r.values[3]), east, 0.0006);
    EXPECT_NEAR(north, 30, 0.06);
    EXPECT_NEAR(east, -20, 0.06);
    EXPECT_EQ(r.values[4], "survey");
  }
}

// Points inside moved cells find those cells, at every area asked.
TEST(SurveyLayer, PointsFindTheMovedCells) {
  Layers& l = SharedLayers();
  // 150 m south of the grid's centre of LSD 8 of section 22: still in the
  // grid's LSD 8, but in the surveyed LSD 1 below it (the cells moved 100 m
  // north, and an LSD is 402 m tall).
  const GeoVertex lsd8 = GridCentre("08-22-050-09W5");
  const GeoVertex p{Rounded(lsd8.latitude + MoveInDegrees(lsd8.latitude, -150, 0).latitude),
                    Rounded(lsd8.longitude)};
  const Converter grid = Make(System::LatLon, System::Township, nullptr);
  const ConvertResult g = grid.Convert({Text(p.latitude), Text(p.longitude)});
  ASSERT_TRUE(g.ok());
  EXPECT_EQ(g.values[0], "08-22-050-09W5");
  struct Case {
    std::shared_ptr<const SurveyedCellTable> layer;
    char area;
    const char* cell;
  };
  const Case cases[] = {{l.outlines, 'L', "01-22-050-09W5"}, {l.outlines, 'Q', "SE-22-050-09W5"},
                        {l.corners, 'L', "01-22-050-09W5"},  {l.corners, 'S', "22-050-09W5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cell) + " " + c.area);
    const Converter converter = Make(System::LatLon, System::Township, c.layer, c.area);
    const ConvertResult r =
        converter.Convert({Text(p.latitude), Text(p.longitude)});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.values[0], c.cell);
    EXPECT_EQ(r.values[4], "survey");
    // Offsets from the surveyed centre: the grid's offsets less the move.
    const GeoVertex centre = GridCentre(c.cell);
    const GeoVertex moved{centre.latitude + Shift().latitude, centre.longitude + Shift().longitude};
    double north = 0, east = 0;
    Apart(moved, p.latitude, p.longitude, north, east);
    const double tolerance = c.area == 'L' ? 0.01 : 0.05;
    EXPECT_NEAR(std::stod(r.values[2]), north, tolerance);
    EXPECT_NEAR(std::stod(r.values[3]), east, tolerance);
  }
}

// A layer of whole townships: a point finds its LSD by dividing the
// surveyed township outline, as the grid divides its own.
TEST(SurveyLayer, PointsInASurveyedTownshipFindTheirDividedLsd) {
  Scratch scratch;
  WriteSurveyLayer(scratch.File("townships.gpkg"),
                   MovedTownship("W5", 50, 9, TownshipArea::kTownship, Shift(), "outline"));
  const auto townships = gis::LoadSurveyLayer(scratch.File("townships.gpkg"));
  ASSERT_EQ(townships->size(), 1u);
  // 150 m south of the grid's centre of LSD 8 of section 22: the moved LSD 1.
  const GeoVertex lsd8 = GridCentre("08-22-050-09W5");
  const GeoVertex p{Rounded(lsd8.latitude + MoveInDegrees(lsd8.latitude, -150, 0).latitude),
                    Rounded(lsd8.longitude)};
  const Converter converter = Make(System::LatLon, System::Township, townships, 'L');
  const ConvertResult r = converter.Convert({Text(p.latitude), Text(p.longitude)});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.values[0], "01-22-050-09W5");
  EXPECT_EQ(r.method, "survey");
  EXPECT_NE(r.note.find("divided from the surveyed 050-09W5"), std::string::npos) << r.note;
  // About the offsets from the moved grid's centre: a township is divided
  // by its four corners, not by the grid's survey of its sections.
  const GeoVertex centre = GridCentre("01-22-050-09W5");
  double north = 0, east = 0;
  Apart({centre.latitude + Shift().latitude, centre.longitude + Shift().longitude}, p.latitude,
        p.longitude, north, east);
  EXPECT_NEAR(std::stod(r.values[2]), north, 1.0);
  EXPECT_NEAR(std::stod(r.values[3]), east, 1.0);
}

// --point nearest: offsets from the nearest surveyed corner.
TEST(SurveyLayer, NearestCornerOfTheSurveyedCell) {
  Layers& l = SharedLayers();
  const SurveyedCell* section = l.corners->Find("22-050-09W5");
  ASSERT_NE(section, nullptr);
  // 120 m north and 90 m west of the surveyed south-east corner.
  const GeoVertex se = section->corners()[1];
  const GeoVertex move = MoveInDegrees(se.latitude, 120, -90);
  const GeoVertex p{Rounded(se.latitude + move.latitude), Rounded(se.longitude + move.longitude)};
  ConvertOptions o;
  o.from = System::LatLon;
  o.to = System::Township;
  o.area = 'S';
  o.point = "  ";
  o.survey = l.corners;
  Converter c;
  std::string error;
  ASSERT_TRUE(Converter::Make(o, c, error)) << error;
  const ConvertResult r = c.Convert({Text(p.latitude), Text(p.longitude)});
  ASSERT_TRUE(r.ok()) << r.error;
  double north = 0, east = 0;
  Apart(se, p.latitude, p.longitude, north, east);
  EXPECT_EQ(r.values[0], "22-050-09W5");
  EXPECT_EQ(r.values[1], "SE");
  EXPECT_EQ(r.values[2], WriteMetres(north));
  EXPECT_EQ(r.values[3], WriteMetres(east));
  EXPECT_NEAR(north, 120, 0.1);
  EXPECT_NEAR(east, -90, 0.1);
  EXPECT_EQ(r.method, "survey");
}

TEST(SurveyLayer, CellsMissingFromTheLayerFallBackToTheGrid) {
  Layers& l = SharedLayers();
  const Converter survey = Make(System::Township, System::LatLon, l.outlines);
  const Converter grid = Make(System::Township, System::LatLon, nullptr);
  const ConvertResult r = survey.Convert("07-22-050-10W5");
  const ConvertResult g = grid.Convert("07-22-050-10W5");
  ASSERT_TRUE(r.ok() && g.ok());
  EXPECT_EQ(r.method, "grid");
  EXPECT_EQ(r.values[0], g.values[0]);
  EXPECT_EQ(r.values[1], g.values[1]);
  EXPECT_EQ(r.values[2], "grid");
  EXPECT_EQ(r.note, "no surveyed cell in quarters.gpkg: the grid's position");
  EXPECT_TRUE(g.method.empty());
  EXPECT_EQ(grid.ResultNames().size(), 3u);
  // And from latitude and longitude, a point outside every surveyed cell.
  const Converter back = Make(System::LatLon, System::Township, l.outlines);
  const ConvertResult b = back.Convert({Text(g.latitude), Text(g.longitude)});
  ASSERT_TRUE(b.ok()) << b.error;
  EXPECT_EQ(b.values[0], "07-22-050-10W5");
  EXPECT_EQ(b.values[4], "grid");
}

// A section with its road allowances is no surveyed cell: the grid answers.
TEST(SurveyLayer, RoadAllowancesAreTheGrids) {
  Layers& l = SharedLayers();
  const Converter survey = Make(System::Township, System::LatLon, l.corners, 'R');
  const Converter grid = Make(System::Township, System::LatLon, nullptr, 'R');
  const ConvertResult r = survey.Convert("22-050-09W5");
  const ConvertResult g = grid.Convert("22-050-09W5");
  ASSERT_TRUE(r.ok() && g.ok());
  EXPECT_EQ(r.values[0], g.values[0]);
  EXPECT_EQ(r.values[1], g.values[1]);
  EXPECT_EQ(r.method, "grid");
  EXPECT_EQ(r.note, "road allowances are not surveyed cells: the grid's position");
  const Converter back = Make(System::LatLon, System::Township, l.corners, 'R');
  const ConvertResult b = back.Convert({Text(g.latitude), Text(g.longitude)});
  ASSERT_TRUE(b.ok()) << b.error;
  EXPECT_EQ(b.values[0], "22-050-09W5");
  EXPECT_EQ(b.values[4], "grid");
  EXPECT_EQ(b.note, "road allowances are not surveyed cells: the grid's position");
}

TEST(SurveyLayer, TheLayerIsOnNad83) {
  ConvertOptions o;
  o.from = System::Township;
  o.to = System::LatLon;
  o.datum = "NAD27";
  o.survey = SharedLayers().outlines;
  Converter c;
  std::string error;
  EXPECT_FALSE(Converter::Make(o, c, error));
  EXPECT_EQ(error, "a surveyed layer is on NAD83: its dls side must be on NAD83 too");
}

TEST(SurveyLayer, DamagedOrForeignFilesAreClearErrors) {
  Scratch scratch;
  const std::vector<FixtureCell> cells =
      MovedTownship("W5", 50, 9, TownshipArea::kSection, Shift(), "outline");
  WriteSurveyLayer(scratch.File("noinfo.gpkg"), cells, "");
  WriteSurveyLayer(scratch.File("other.gpkg"), cells, "someone-else-2");
  WriteSurveyLayer(scratch.File("good.gpkg"), cells);
  {
    // The same file cut short: its pages are gone.
    std::ifstream in(scratch.File("good.gpkg"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(scratch.File("cut.gpkg"), std::ios::binary) << bytes.substr(0, bytes.size() / 3);
    std::ofstream(scratch.File("text.gpkg"), std::ios::binary) << "label,area\n1,2\n";
  }
  struct Case {
    const char* file;
    const char* message;  // expected start of the message
  };
  const Case cases[] = {
      {"missing.gpkg", "survey layer '"},
      {"text.gpkg", "cannot open survey layer '"},
      {"noinfo.gpkg", "is not a surveyed layer made by 'ostrel survey import' (it has no survey_info table)"},
      {"other.gpkg", "(its format is 'someone-else-2', not quorvel-survey-1)"},
      {"cut.gpkg", "'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      gis::LoadSurveyLayer(scratch.File(c.file));
      ADD_FAILURE() << "no error";
    } catch (const gis::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(gis::LoadSurveyLayer(scratch.File("good.gpkg"))->size(), 36u);
}

// Rows that are no cell are counted and passed over, whatever is wrong
// with them; the first one's reason is kept.
TEST(SurveyLayer, RowsThatAreNoCellAreSkippedAndCounted) {
  Scratch scratch;
  const std::vector<FixtureCell> cells =
      MovedTownship("W5", 50, 9, TownshipArea::kSection, Shift(), "outline");
  const std::string path = scratch.File("spoilt.gpkg");
  WriteSurveyLayer(path, cells);
  {
    GDALDatasetUniquePtr ds(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE));
    ASSERT_TRUE(ds);
    for (const char* sql : {
             "UPDATE survey_cells SET area = 'acre' WHERE fid = 3",
             "UPDATE survey_cells SET geom = X'4750000100000000' WHERE fid = 5",  // header only
             "UPDATE survey_cells SET kind = 'centre' WHERE fid = 7",  // a polygon for a point
             "UPDATE survey_cells SET label = NULL WHERE fid = 9",
             "UPDATE survey_cells SET label = 'x' WHERE fid = 11",  // no geometry fits 'x'...
             "UPDATE survey_cells SET label = (SELECT label FROM survey_cells WHERE fid = 1) "
             "WHERE fid = 12",  // ... but a label given twice is passed over
         })
      ds->ExecuteSQL(sql, nullptr, nullptr);
  }
  gis::SurveyLayerSummary summary;
  const auto table = gis::LoadSurveyLayer(path, &summary);
  EXPECT_EQ(summary.cells, cells.size() - 5);
  EXPECT_EQ(table->size(), cells.size() - 5);
  EXPECT_EQ(summary.skipped, 5u);
  EXPECT_EQ(summary.firstSkip, "unknown area 'acre' of " + cells[2].label);
  EXPECT_EQ(table->Find(cells[2].label), nullptr);
  EXPECT_EQ(table->Find(cells[4].label), nullptr);
  EXPECT_EQ(table->Find(cells[6].label), nullptr);
  ASSERT_NE(table->Find("x"), nullptr);  // any text is a label to the table
  EXPECT_EQ(table->Find(cells[0].label)->ring().size(), cells[0].ring.size());
}

}  // namespace
}  // namespace ostrel
