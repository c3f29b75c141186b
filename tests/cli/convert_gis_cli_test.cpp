// ostrel convert with a GIS output: N rows in, N features out, every input
// and result column a field, the point or the cell's outline as geometry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "cli/tool_run.h"
#include "scratch_dir.h"

namespace ostrel::cli {
namespace {

namespace fs = std::filesystem;

// Each test gets its own directory under this prefix; File() names paths inside it, and Dir() is
// listed to check what a run left behind.
struct Scratch : testing::ScratchDir {
  Scratch() : ScratchDir("ostrel_convert_gis_") {}
};

// One feature read back: each field as text, in the layer's field order, and an owned copy of its
// geometry, or null when it has none.
struct Feature {
  std::vector<std::string> fields;
  std::unique_ptr<OGRGeometry> geometry;
};

// Field names, features and the authority code of the layer's CRS; epsg stays 0 when the file
// cannot be opened or the layer has no spatial reference or code.
struct Layer {
  std::vector<std::string> names;
  std::vector<Feature> features;
  int epsg = 0;
};

// Reads only the first layer of a vector dataset. A path GDAL cannot open gives an empty Layer,
// which is why callers ASSERT on the feature count before indexing.
Layer Read(const std::string& path) {
  // Drivers must be registered before Open can recognise the GeoPackage, GeoJSON or shapefile the
  // tool wrote.
  GDALAllRegister();
  Layer l;
  GDALDatasetUniquePtr ds(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR));
  if (!ds) return l;
  OGRLayer* layer = ds->GetLayer(0);
  OGRFeatureDefn* defn = layer->GetLayerDefn();
  for (int i = 0; i < defn->GetFieldCount(); ++i) l.names.push_back(defn->GetFieldDefn(i)->GetNameRef());
  if (const OGRSpatialReference* srs = layer->GetSpatialRef()) {
    // With a null key GDAL gives the code of the CRS's root, for example "4269", which stoi turns
    // into the number the tests compare.
    const char* code = srs->GetAuthorityCode(nullptr);
    if (code != nullptr) l.epsg = std::stoi(code);
  }
  for (auto& f : *layer) {
    Feature out;
    // One string per field definition, null fields included, so tests can pick a column by its
    // position.
    for (int i = 0; i < defn->GetFieldCount(); ++i) out.fields.push_back(f->GetFieldAsString(i));
    // The geometry belongs to the feature, which the range loop releases, so a clone is kept.
    if (f->GetGeometryRef() != nullptr) out.geometry.reset(f->GetGeometryRef()->clone());
    l.features.push_back(std::move(out));
  }
  return l;
}

// Four rows in order: three township locations and 'bad well', which cannot be parsed. Runs over
// it expect 3 converted, 1 failed and exit code 1, with the failed row still written as the third
// feature.
const char* const kWells =
    "uwi,operator\n"
    "100/06-12-050-09W5/00,Acme\n"
    "100/16-36-050-09W5/00,Beta\n"
    "bad well,Gamma\n"
    "NE-11-033-29W1,Delta\n";

TEST(ConvertGis, WellsBecomeLsdPolygonsWithEveryColumn) {
  Scratch s;
  const std::string in = s.File("wells.csv");
  std::ofstream(in) << kWells;
  const std::string out = s.File("wells.gpkg");
  const ToolRun run = RunTool({"convert", "--from", "dls", "--to", "latlon", "--input", in.c_str(),
                               "--output", out.c_str(), "--geometry", "polygon"});
  EXPECT_EQ(run.code, 1);  // one row failed
  EXPECT_EQ(run.err, "ostrel: 3 rows converted, 1 failed\n");
  const Layer l = Read(out);
  // The input columns come first and keep their order, then the result columns.
  EXPECT_EQ(l.names, (std::vector<std::string>{"uwi", "operator", "latitude", "longitude", "note",
                                               "error"}));
  // 4269 is geographic NAD83. No datum option is given here, while --datum NAD27 gives 4267 in the
  // next test.
  EXPECT_EQ(l.epsg, 4269);
  ASSERT_EQ(l.features.size(), 4u);
  EXPECT_EQ(l.features[0].fields[0], "100/06-12-050-09W5/00");
  EXPECT_EQ(l.features[0].fields[1], "Acme");
  EXPECT_EQ(l.features[2].fields[1], "Gamma");
  // A failed row stays a feature with its fields but carries no geometry.
  EXPECT_EQ(l.features[2].geometry, nullptr);
  // Field 5 is the error column, by the names checked above.
  EXPECT_NE(l.features[2].fields[5].find("not a township location"), std::string::npos);
  for (std::size_t i : {0u, 1u, 3u}) {
    const Feature& f = l.features[i];
    ASSERT_NE(f.geometry, nullptr) << i;
    EXPECT_TRUE(f.geometry->IsValid());
    // The converted point lies inside its cell.
    const OGRPoint point(std::stod(f.fields[3]), std::stod(f.fields[2]));
    EXPECT_TRUE(f.geometry->Contains(&point)) << i;
  }
  // A quarter section is four LSDs: about 64.7 ha, 0.0117 degrees wide.
  OGREnvelope e;
  l.features[3].geometry->getEnvelope(&e);
  // Row 3 is the quarter NE-11-033-29W1. At its latitude a degree of longitude is shorter than one
  // of latitude, so the roughly square cell spans more degrees east to west (0.01166) than north
  // to south (0.00723).
  EXPECT_NEAR(e.MaxX - e.MinX, 0.01166, 0.0002);
  EXPECT_NEAR(e.MaxY - e.MinY, 0.00723, 0.0002);
}

TEST(ConvertGis, PointsOnNad27AndTheDestinationCell) {
  Scratch s;
  const std::string points = s.File("p.geojson");
  // Two values on the command line and no --geometry: each becomes a point feature.
  const ToolRun run = RunTool({"convert", "--from", "dls", "--to", "latlon", "--datum", "NAD27",
                               "06-12-050-09W5", "16-36-050-09W5", "--output", points.c_str()});
  EXPECT_EQ(run.code, 0) << run.err;
  const Layer p = Read(points);
  EXPECT_EQ(p.epsg, 4267);
  ASSERT_EQ(p.features.size(), 2u);
  // Values from the command line have no header, so their column is named column_1.
  EXPECT_EQ(p.names[0], "column_1");
  ASSERT_NE(p.features[0].geometry, nullptr);
  // wkbFlatten drops any Z or M flag, so a 2.5D point still compares equal to wkbPoint.
  EXPECT_EQ(wkbFlatten(p.features[0].geometry->getGeometryType()), wkbPoint);

  // To the township grid at section level: the section holding the point.
  const std::string sections = s.File("s.shp");
  // The reverse direction: a latitude and longitude to the section holding it, written as a
  // shapefile of outlines.
  const ToolRun to = RunTool({"convert", "--from", "latlon", "--to", "dls", "--area", "section",
                              "53.3 -115.19", "--output", sections.c_str(), "--geometry",
                              "polygon"});
  EXPECT_EQ(to.code, 0) << to.err;
  const Layer l = Read(sections);
  ASSERT_EQ(l.features.size(), 1u);
  // Field 0 holds the input text and field 1 the section description.
  EXPECT_EQ(l.features[0].fields[1], "12-050-09W5");
  const OGRPoint point(-115.19, 53.3);
  ASSERT_NE(l.features[0].geometry, nullptr);
  EXPECT_TRUE(l.features[0].geometry->Contains(&point));
  // A shapefile's DBF field names hold at most 10 characters, so each longer column name must
  // arrive shortened.
  for (const std::string& name : l.names) EXPECT_LE(name.size(), 10u) << name;
}

// A half section is two quarters; an NTS block or map sheet read as a whole
// is the whole block or sheet, on whole minutes.
TEST(ConvertGis, HalvesAndWholeSheetsHaveTheirOutline) {
  Scratch s;
  const std::string out = s.File("areas.geojson");
  // --from auto reads each value by its own form. The first three are township descriptions (north
  // half, west half, whole section 22) and the last three are NTS (a map sheet, a whole block,
  // block C of the sheet); features 0 to 5 follow that order.
  const ToolRun run =
      RunTool({"convert", "--from", "auto", "--to", "latlon", "N 22-50-9W5", "W1/2-22-050-09W5",
               "22-050-09W5", "094-B-16", "094B", "C/094-B-16", "--output", out.c_str(),
               "--geometry", "polygon"});
  EXPECT_EQ(run.code, 0) << run.err;
  const Layer l = Read(out);
  ASSERT_EQ(l.features.size(), 6u);
  for (const Feature& f : l.features) {
    ASSERT_NE(f.geometry, nullptr) << f.fields[0];
    EXPECT_TRUE(f.geometry->IsValid()) << f.fields[0];
    // Field 1 is latitude and field 2 longitude, after the input text in field 0.
    const OGRPoint point(std::stod(f.fields[2]), std::stod(f.fields[1]));
    // Intersects also accepts a point lying on the outline, where Contains would not.
    EXPECT_TRUE(f.geometry->Intersects(&point)) << f.fields[0];
  }
  // Areas are in square degrees; only their ratios are compared, so the unit cancels.
  const double section = l.features[2].geometry->toPolygon()->get_Area();
  EXPECT_NEAR(l.features[0].geometry->toPolygon()->get_Area() / section, 0.5, 1e-6);
  EXPECT_NEAR(l.features[1].geometry->toPolygon()->get_Area() / section, 0.5, 1e-6);
  // The north half reaches from the middle of the section to its north
  // side; the west half from its west side to the middle.
  OGREnvelope whole, north, west;
  l.features[2].geometry->getEnvelope(&whole);
  l.features[0].geometry->getEnvelope(&north);
  l.features[1].geometry->getEnvelope(&west);
  // The shared side must match almost exactly (1e-9), and the middle line within 1e-5 degrees.
  EXPECT_NEAR(north.MaxY, whole.MaxY, 1e-9);
  EXPECT_NEAR(north.MinY, (whole.MinY + whole.MaxY) / 2, 1e-5);
  EXPECT_NEAR(west.MinX, whole.MinX, 1e-9);
  EXPECT_NEAR(west.MaxX, (whole.MinX + whole.MaxX) / 2, 1e-5);
  // Expected envelopes in degrees. The sheet is 0.5 wide by 0.25 tall and the whole 094B is 2 by
  // 1. Block C is 0.125 (7.5 minutes) wide by 5 minutes tall and shares the sheet's south edge.
  const struct {
    double west, south, east, north;
  } sheets[] = {{-122.5, 56.75, -122.0, 57.0},                  // 094-B-16
                {-124.0, 56.0, -122.0, 57.0},                   // 094B
                {-122.375, 56.75, -122.25, 56.75 + 5.0 / 60}};  // block C
  for (int i = 0; i < 3; ++i) {
    OGREnvelope e;
    l.features[3 + i].geometry->getEnvelope(&e);
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the corners must land on
    // whole minutes without drift.
    EXPECT_DOUBLE_EQ(e.MinX, sheets[i].west) << i;
    EXPECT_DOUBLE_EQ(e.MinY, sheets[i].south) << i;
    EXPECT_DOUBLE_EQ(e.MaxX, sheets[i].east) << i;
    EXPECT_DOUBLE_EQ(e.MaxY, sheets[i].north) << i;
  }
}

// Across a datum shift the CRS is that of the side the shapes come from.
TEST(ConvertGis, TheCrsIsTheDatumOfTheShapesSide) {
  Scratch s;
  const std::string cells = s.File("cells.gpkg");
  const std::string points = s.File("points.gpkg");
  // With a datum shift, outlines from the NAD27 side are written on NAD27 (4267).
  const ToolRun polygon = RunTool({"convert", "--from", "dls", "--to", "latlon", "--from-datum",
                                   "NAD27", "--to-datum", "NAD83", "06-12-050-09W5", "--output",
                                   cells.c_str(), "--geometry", "polygon"});
  EXPECT_EQ(polygon.code, 0) << polygon.err;
  EXPECT_EQ(Read(cells).epsg, 4267);
  // The same shift written as points takes the destination's datum, NAD83 (4269).
  const ToolRun point = RunTool({"convert", "--from", "dls", "--to", "latlon", "--from-datum",
                                 "NAD27", "--to-datum", "NAD83", "06-12-050-09W5", "--output",
                                 points.c_str()});
  EXPECT_EQ(point.code, 0) << point.err;
  const Layer l = Read(points);
  EXPECT_EQ(l.epsg, 4269);
  ASSERT_EQ(l.features.size(), 1u);
  // The point is the shifted one the result columns give.
  const OGRPoint* p = l.features[0].geometry->toPoint();
  // Field 1 is the latitude and field 2 the longitude, after the input text.
  EXPECT_NEAR(p->getY(), std::stod(l.features[0].fields[1]), 1e-6);
  EXPECT_NEAR(p->getX(), std::stod(l.features[0].fields[2]), 1e-6);
}

// Named in any case, a survey source gives its outlines on its own datum;
// read with auto, outlines across a shift would lie on two datums: refused.
TEST(ConvertGis, ShiftedOutlinesFromAutoAreRefused) {
  Scratch s;
  const std::string upper = s.File("upper.gpkg");
  // The source system spelled in capitals still counts as a named system.
  const ToolRun named = RunTool({"convert", "--from", "DLS", "--to", "latlon", "--from-datum",
                                 "NAD27", "--to-datum", "NAD83", "06-12-034-05W5", "--output",
                                 upper.c_str(), "--geometry", "polygon"});
  EXPECT_EQ(named.code, 0) << named.err;
  EXPECT_EQ(Read(upper).epsg, 4267);

  const std::string cells = s.File("auto.gpkg");
  const ToolRun refused = RunTool({"convert", "--from", "auto", "--to", "latlon", "--from-datum",
                                   "NAD27", "--to-datum", "NAD83", "06-12-034-05W5", "--output",
                                   cells.c_str(), "--geometry", "polygon"});
  EXPECT_EQ(refused.code, 2);
  // rfind(prefix, 0) == 0 holds only when err starts with the prefix.
  EXPECT_EQ(refused.err.rfind("ostrel convert: --geometry polygon with --from auto across a "
                              "datum shift",
                              0),
            0u)
      << refused.err;
  // The refused run leaves no file, so the same path is free for the single-datum run below.
  EXPECT_FALSE(fs::exists(cells));
  // Points lie on the destination's datum, outlines without a shift on the
  // one datum: both fine from auto.
  const std::string points = s.File("points.gpkg");
  const ToolRun point = RunTool({"convert", "--from", "auto", "--to", "latlon", "--from-datum",
                                 "NAD27", "--to-datum", "NAD83", "06-12-034-05W5", "--output",
                                 points.c_str()});
  EXPECT_EQ(point.code, 0) << point.err;
  EXPECT_EQ(Read(points).epsg, 4269);
  // --datum names one datum for both sides, so there is no shift and auto may give outlines.
  const ToolRun nad27 = RunTool({"convert", "--from", "auto", "--to", "latlon", "--datum",
                                 "NAD27", "06-12-034-05W5", "--output", cells.c_str(),
                                 "--geometry", "polygon"});
  EXPECT_EQ(nad27.code, 0) << nad27.err;
  EXPECT_EQ(Read(cells).epsg, 4267);
}

// A converted row's error field is NULL, as the QGIS plugin writes it (in
// GeoJSON the property is left out); a failed row's holds the reason.
TEST(ConvertGis, NoErrorIsNull) {
  Scratch s;
  const std::string in = s.File("wells.csv");
  std::ofstream(in) << kWells;
  // The same check runs over two formats: a GeoPackage stores a null and GeoJSON omits the
  // property, and IsFieldSetAndNotNull is false for both.
  for (const char* name : {"wells.gpkg", "wells.geojson"}) {
    const std::string out = s.File(name);
    const ToolRun run = RunTool({"convert", "--from", "dls", "--to", "latlon", "--input",
                                 in.c_str(), "--output", out.c_str()});
    EXPECT_EQ(run.code, 1) << run.err;
    GDALAllRegister();
    GDALDatasetUniquePtr ds(GDALDataset::Open(out.c_str(), GDAL_OF_VECTOR));
    ASSERT_TRUE(ds) << name;
    OGRLayer* layer = ds->GetLayer(0);
    // GetFieldIndex gives -1 for a missing field, which the ASSERT below catches.
    const int error = layer->GetLayerDefn()->GetFieldIndex("error");
    const int note = layer->GetLayerDefn()->GetFieldIndex("note");
    ASSERT_GE(error, 0);
    std::vector<bool> nullErrors;
    for (auto& f : *layer) {
      nullErrors.push_back(!f->IsFieldSetAndNotNull(error));
      // Only failed rows carry an error text.
      if (f->IsFieldSetAndNotNull(error)) {
        EXPECT_NE(std::string(f->GetFieldAsString(error)).find("not a township location"),
                  std::string::npos);
      } else {
        EXPECT_TRUE(f->IsFieldSetAndNotNull(note)) << name;  // an empty note stays a text
      }
    }
    // Only the third row, 'bad well', fails.
    EXPECT_EQ(nullErrors, (std::vector<bool>{true, true, false, true})) << name;
  }
}

// The cell of a section with its road allowances is the same outline from
// convert --area section-road and from grid --area section-road; grid's
// road is the strip alone, the difference of the two.
TEST(ConvertGis, SectionRoadOutlineIsTheGrids) {
  Scratch s;
  const std::string converted = s.File("c.gpkg"), sections = s.File("sr.gpkg"),
                    sectionsAlone = s.File("s.gpkg"), roads = s.File("r.gpkg");
  // The converted cell of section 22 with its road allowances.
  const ToolRun run = RunTool({"convert", "--from", "dls", "--to", "latlon", "--area",
                               "section-road", "22-050-09W5", "--output", converted.c_str(),
                               "--geometry", "polygon"});
  EXPECT_EQ(run.code, 0) << run.err;
  // Three grid runs over township 050-09W5, one per area, each to its own GeoPackage.
  for (const auto& [area, out] : {std::pair{"section-road", sections},
                                  std::pair{"section", sectionsAlone}, std::pair{"road", roads}}) {
    const ToolRun grid = RunTool({"grid", "--system", "dls", "--area", area, "--within",
                                  "050-09W5", "--output", out.c_str()});
    EXPECT_EQ(grid.code, 0) << grid.err;
  }
  // Finds section 22 by its first field and returns null when it is absent. The pointer is
  // borrowed from the Layer, so each Layer must outlive it.
  const auto section22 = [](const Layer& l) -> const OGRGeometry* {
    for (const Feature& f : l.features)
      if (f.fields[0] == "22-050-09W5") return f.geometry.get();
    return nullptr;
  };
  // All four layers stay alive to the end, since section22 returns pointers into them.
  const Layer c = Read(converted), sr = Read(sections), alone = Read(sectionsAlone),
              r = Read(roads);
  ASSERT_EQ(c.features.size(), 1u);
  const OGRGeometry* withRoad = c.features[0].geometry.get();
  ASSERT_NE(withRoad, nullptr);
  ASSERT_NE(section22(sr), nullptr);
  ASSERT_NE(section22(alone), nullptr);
  ASSERT_NE(section22(r), nullptr);
  const double area = withRoad->toPolygon()->get_Area();
  // Within 1e-9, the two outlines cover the same area.
  EXPECT_NEAR(section22(sr)->toPolygon()->get_Area() / area, 1.0, 1e-9);
  // The section alone plus its road strip adds up to the section with roads.
  EXPECT_NEAR((section22(alone)->toPolygon()->get_Area() + section22(r)->toPolygon()->get_Area()) /
                  area,
              1.0, 1e-6);
  // 260.95 ha and 3.22 ha on the ground: the strip is about 1.2 % of it.
  EXPECT_NEAR(section22(r)->toPolygon()->get_Area() / area, 3.22 / 260.95, 0.001);
}

TEST(ConvertGis, BadOutputsExitWithTwoAndLeaveNoFile) {
  Scratch s;
  const std::string in = s.File("wells.csv");
  std::ofstream(in) << kWells;
  struct Case {
    std::vector<const char*> args;
    const char* err;
  };
  const std::string dxf = s.File("w.dxf");
  // Each case's arguments follow the common ones, which always include --input. None of these runs
  // creates the .dxf path.
  const Case cases[] = {
      {{"--output", "/nonexistent/dir/w.gpkg"}, "ostrel: cannot write '/nonexistent/dir/w.gpkg'"},
      {{"--output", dxf.c_str(), "--geometry", "polygon"},
       "ostrel convert: cannot tell the GIS format of"},
      {{"--output", dxf.c_str(), "--geometry", "circle"},
       "ostrel convert: --geometry is point or polygon, not 'circle'"},
      {{"--geometry", "point"}, "ostrel convert: --geometry needs a GIS --output file"},
      {{"--output", dxf.c_str(), "--output-format", "DXF"}, "ostrel convert: unknown --output-format"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> args{"convert", "--from", "dls", "--to", "latlon", "--input", in.c_str()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = RunTool(args);
    // Every case is a usage error, code 2.
    EXPECT_EQ(run.code, 2) << c.err;
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
  }
  std::vector<std::string> left;
  // Only the input file may remain, with no partial output from any refused run.
  for (const auto& e : fs::directory_iterator(s.Dir())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, (std::vector<std::string>{"wells.csv"}));
}

TEST(ConvertGis, CsvWithAWktGeometryColumn) {
  Scratch s;
  const std::string out = s.File("cells.csv");
  // An NTS cell to latitude and longitude, written as CSV with an outline.
  const ToolRun run = RunTool({"convert", "--from", "nts", "--to", "latlon", "a-12-B/92-P-3",
                               "--output", out.c_str(), "--geometry", "polygon"});
  EXPECT_EQ(run.code, 0) << run.err;
  std::ifstream file(out);
  std::string header, row;
  std::getline(file, header);
  std::getline(file, row);
  // In a CSV output the outline comes first, as a WKT text column named geometry.
  EXPECT_EQ(header, "geometry,column_1,latitude,longitude,note,error");
  // Quarter unit a of unit 12, block B of 092-P-03: 22.5 by 15 seconds.
  EXPECT_EQ(row.rfind("\"POLYGON ((-121.1", 0), 0u) << row;
  // An empty note and error end the row as ",,".
  EXPECT_NE(row.find("a-12-B/92-P-3,51.010417,-121.140625,,"), std::string::npos) << row;
}

}  // namespace
}  // namespace ostrel::cli
