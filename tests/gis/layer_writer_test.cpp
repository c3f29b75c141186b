#include "gis/layer_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "gis/grid_layer.h"
#include "scratch_dir.h"

namespace ostrel::gis {
namespace {

namespace fs = std::filesystem;

struct TempDir : testing::ScratchDir {
  TempDir() : ScratchDir("ostrel_gis_test_") {}
};

// Opened by the driver that wrote it (LIBKML would claim a .kml too).
GDALDatasetUniquePtr Open(const std::string& path, const char* driver) {
  GDALAllRegister();
  const char* const drivers[] = {driver, nullptr};
  // A CSV reader is told which column holds the WKT.
  const char* const csvOptions[] = {"GEOM_POSSIBLE_NAMES=geometry", "KEEP_GEOM_COLUMNS=NO",
                                    nullptr};
  const bool csv = std::string(driver) == "CSV";
  return GDALDatasetUniquePtr(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY,
                                                drivers, csv ? csvOptions : nullptr, nullptr));
}

bool IsEpsg(const OGRSpatialReference* srs, int epsg) {
  if (srs == nullptr) return false;
  OGRSpatialReference want;
  want.importFromEPSG(epsg);
  const char* const options[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES", nullptr};
  return srs->IsSame(&want, options) != 0;
}

// Writes the LSDs of 050-09W5 and returns how many.
std::uint64_t WriteTownshipLayer(const std::string& path, const std::string& driver) {
  GridRequest request;
  request.area = "lsd";
  request.within = "050-09W5";
  GridPlan plan;
  std::string error;
  EXPECT_TRUE(PlanGrid(request, plan, error)) << error;
  LayerWriter writer(path, driver, Datum::kNad83, GeometryKind::kPolygon,
                     GridFieldNames(GridSystem::kDls), "label");
  EmitGrid(plan, [&](const GridCell& c) { writer.AddPolygon(c.values, c.ring); });
  writer.Finish();
  return writer.Count();
}

struct FormatCase {
  const char* file;
  const char* driver;
  int epsg;            // 0: the format keeps no CRS
  const char* reader;  // the driver that reads all fields back
};

class GridLayerFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(GridLayerFormats, TownshipLsdsReadBackWithOgr) {
  const FormatCase& f = GetParam();
  TempDir dir;
  const std::string path = dir.File(f.file);
  EXPECT_EQ(DriverForPath(path), f.driver);
  EXPECT_EQ(WriteTownshipLayer(path, f.driver), 576u);

  GDALDatasetUniquePtr ds = Open(path, f.reader);
  ASSERT_TRUE(ds) << path;
  ASSERT_EQ(ds->GetLayerCount(), 1);
  OGRLayer* layer = ds->GetLayer(0);
  EXPECT_EQ(layer->GetFeatureCount(), 576);
  OGRFeatureDefn* defn = layer->GetLayerDefn();
  // KML shows the label as the placemark's name.
  const bool kml = std::string(f.driver) == "KML";
  const char* labelField = kml ? "Name" : "label";
  for (const char* name : {labelField, "meridian", "range", "township", "section", "quarter",
                           "lsd", "note"})
    EXPECT_GE(defn->GetFieldIndex(name), 0) << name;
  EXPECT_EQ(defn->GetGeomFieldCount(), 1);
  if (f.epsg != 0) {
    EXPECT_TRUE(IsEpsg(layer->GetSpatialRef(), f.epsg)) << f.driver;
  }
  int valid = 0;
  bool sawSection12Lsd6 = false;
  const int labelIndex = defn->GetFieldIndex(labelField);
  for (auto& feature : *layer) {
    const OGRGeometry* g = feature->GetGeometryRef();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(wkbFlatten(g->getGeometryType()), wkbPolygon);
    if (g->IsValid()) ++valid;
    if (std::string(feature->GetFieldAsString(labelIndex)) == "06-12-050-09W5") {  // NOLINT
      sawSection12Lsd6 = true;
      // Close to 114.2 west, 53.3 north.
      OGRPoint centre;
      g->Centroid(&centre);
      EXPECT_NEAR(centre.getY(), 53.30, 0.05);
      EXPECT_NEAR(centre.getX(), -115.20, 0.1);
    }
  }
  EXPECT_EQ(valid, 576);
  EXPECT_TRUE(sawSection12Lsd6);
  // Nothing but the output (and a Shapefile's sidecars) is left.
  for (const std::string& name : dir.Names()) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, GridLayerFormats,
    // The KML driver reads back only names and descriptions; LIBKML reads
    // the fields too.
    ::testing::Values(FormatCase{"t.gpkg", "GPKG", 4269, "GPKG"},
                      FormatCase{"t.shp", "ESRI Shapefile", 4269, "ESRI Shapefile"},
                      FormatCase{"t.geojson", "GeoJSON", 4269, "GeoJSON"},
                      FormatCase{"t.kml", "KML", 4326, "LIBKML"},
                      FormatCase{"t.csv", "CSV", 0, "CSV"}));

// The first field of the first row of an SQL statement, as text.
std::string Scalar(GDALDataset& ds, const std::string& sql) {
  std::string value;
  OGRLayer* result = ds.ExecuteSQL(sql.c_str(), nullptr, nullptr);
  if (result != nullptr) {
    OGRFeatureUniquePtr row(result->GetNextFeature());
    if (row) value = row->GetFieldAsString(0);
    ds.ReleaseResultSet(result);
  }
  return value;
}

// Features whose box meets the window, found without the index.
std::int64_t ScanCount(OGRLayer& layer, const OGREnvelope& window) {
  layer.SetSpatialFilter(nullptr);
  std::int64_t n = 0;
  for (auto& f : layer) {
    const OGRGeometry* g = f->GetGeometryRef();
    if (g == nullptr || g->IsEmpty()) continue;
    OGREnvelope e;
    g->getEnvelope(&e);
    if (e.Intersects(window)) ++n;
  }
  return n;
}

TEST(LayerWriterTest, GeoPackageSpatialIndexAnswersAsAFullScan) {
  TempDir dir;
  const std::string path = dir.File("lsds.gpkg");
  ASSERT_EQ(WriteTownshipLayer(path, "GPKG"), 576u);
  GDALDatasetUniquePtr ds = Open(path, "GPKG");
  ASSERT_TRUE(ds);
  OGRLayer* layer = ds->GetLayer(0);
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->TestCapability(OLCFastSpatialFilter));
  EXPECT_EQ(Scalar(*ds, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(Scalar(*ds, "SELECT rtreecheck('rtree_lsds_geom')"), "ok");
  EXPECT_EQ(Scalar(*ds, "SELECT COUNT(*) FROM rtree_lsds_geom"), "576");
  // The insert trigger is back: GDAL keeps the index of a row added later.
  EXPECT_EQ(Scalar(*ds, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND "
                        "name = 'rtree_lsds_geom_insert'"),
            "1");

  OGREnvelope all;
  ASSERT_EQ(layer->GetExtent(&all), OGRERR_NONE);
  const double w = all.MaxX - all.MinX, h = all.MaxY - all.MinY;
  struct Window {
    double x0, y0, x1, y1;  // fractions of the layer's extent
    std::int64_t atLeast;
  };
  // The whole layer, a corner, the middle, a thin strip, a window outside.
  for (const Window& f : {Window{-0.1, -0.1, 1.1, 1.1, 576}, Window{0, 0, 0.2, 0.2, 4},
                          Window{0.4, 0.4, 0.6, 0.6, 4}, Window{0.30, -0.1, 0.35, 1.1, 24},
                          Window{2, 2, 3, 3, 0}}) {
    OGREnvelope window;
    window.MinX = all.MinX + f.x0 * w;
    window.MaxX = all.MinX + f.x1 * w;
    window.MinY = all.MinY + f.y0 * h;
    window.MaxY = all.MinY + f.y1 * h;
    const std::int64_t scanned = ScanCount(*layer, window);
    layer->SetSpatialFilterRect(window.MinX, window.MinY, window.MaxX, window.MaxY);
    EXPECT_EQ(layer->GetFeatureCount(), scanned) << f.x0 << " " << f.y0;
    EXPECT_GE(scanned, f.atLeast) << f.x0 << " " << f.y0;
    if (f.atLeast == 0) {
      EXPECT_EQ(scanned, 0);
    }
    layer->SetSpatialFilter(nullptr);
  }
}

// Every row of a query, its fields joined, one row a line.
std::string Rows(GDALDataset& ds, const std::string& sql) {
  std::string text;
  OGRLayer* result = ds.ExecuteSQL(sql.c_str(), nullptr, nullptr);
  EXPECT_NE(result, nullptr) << sql;
  if (result == nullptr) return text;
  for (auto& row : *result) {
    for (int i = 0; i < row->GetFieldCount(); ++i)
      text += (row->IsFieldNull(i) ? std::string("NULL") : row->GetFieldAsString(i)) + "|";
    text += "\n";
  }
  ds.ReleaseResultSet(result);
  return text;
}

// The same rows written by the layer writer and by GDAL itself, feature by
// feature with its own spatial index: the files hold the same bytes in
// every row, the same index, count, extent and triggers.
TEST(LayerWriterTest, GeoPackageRowsAreThoseGdalWrites) {
  struct Row {
    std::vector<std::string> values;
    bool polygon;
    GeoRing ring;  // a polygon's ring, or the point as one vertex; empty: none
  };
  const GeoRing lsd = {{53.5, -115.25}, {53.5, -115.0}, {53.625, -115.0}, {53.625, -115.25}};
  const std::vector<Row> rows = {
      {{"a", "1"}, true, lsd},
      {{"b"}, true, {}},  // a failed row: no geometry, a missing value
      {{"c", ""}, true, {{49.1, -110.3}, {49.0, -110.1}, {49.2, -110.2}}},
      {{"d", "x", "dropped"}, true, {{49.1, -110.3}, {49.2, -110.2}}},  // too short: none
      {{"e", "2"}, false, {{50.25, -114.5}}},
      {{"f", "3"}, false, {}},
  };
  TempDir dir;
  fs::create_directories(dir.File("ours"));
  fs::create_directories(dir.File("gdal"));
  const std::string ours = dir.File("ours/cells.gpkg");
  const std::string gdal = dir.File("gdal/cells.gpkg");
  for (const bool points : {false, true}) {
    fs::remove(ours);
    fs::remove(gdal);
    {
      LayerWriter writer(ours, "GPKG", Datum::kNad83,
                         points ? GeometryKind::kPoint : GeometryKind::kPolygon, {"label", "n"});
      for (const Row& r : rows) {
        if (r.polygon == points) continue;
        if (r.ring.empty()) writer.AddEmpty(r.values);
        else if (points) writer.AddPoint(r.values, r.ring[0].latitude, r.ring[0].longitude);
        else writer.AddPolygon(r.values, r.ring);
      }
      writer.Finish();
      EXPECT_EQ(writer.Count(), points ? 2u : 4u);
    }
    {
      GDALAllRegister();
      GDALDatasetUniquePtr ds(GetGDALDriverManager()->GetDriverByName("GPKG")->Create(
          gdal.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
      ASSERT_TRUE(ds);
      OGRSpatialReference srs;
      srs.importFromEPSG(4269);
      srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
      OGRLayer* layer = ds->CreateLayer("cells", &srs, points ? wkbPoint : wkbPolygon, nullptr);
      ASSERT_NE(layer, nullptr);
      for (const char* name : {"label", "n"}) {
        OGRFieldDefn field(name, OFTString);
        ASSERT_EQ(layer->CreateField(&field), OGRERR_NONE);
      }
      for (const Row& r : rows) {
        if (r.polygon == points) continue;
        OGRFeatureUniquePtr f(OGRFeature::CreateFeature(layer->GetLayerDefn()));
        for (std::size_t i = 0; i < r.values.size() && i < 2; ++i)
          f->SetField(static_cast<int>(i), r.values[i].c_str());
        if (points && !r.ring.empty()) {
          f->SetGeometryDirectly(new OGRPoint(r.ring[0].longitude, r.ring[0].latitude));
        } else if (r.ring.size() >= 3) {
          auto* ring = new OGRLinearRing;
          for (const GeoVertex& v : r.ring) ring->addPoint(v.longitude, v.latitude);
          ring->closeRings();
          auto* polygon = new OGRPolygon;
          polygon->addRingDirectly(ring);
          f->SetGeometryDirectly(polygon);
        }
        ASSERT_EQ(layer->CreateFeature(f.get()), OGRERR_NONE);
      }
    }
    GDALDatasetUniquePtr a = Open(ours, "GPKG");
    GDALDatasetUniquePtr b = Open(gdal, "GPKG");
    ASSERT_TRUE(a && b);
    for (const char* sql :
         {"SELECT fid, hex(geom), label, n FROM cells ORDER BY fid",
          "SELECT id, minx, maxx, miny, maxy FROM rtree_cells_geom ORDER BY id",
          "SELECT feature_count FROM gpkg_ogr_contents",
          "SELECT printf('%!.20g %!.20g %!.20g %!.20g', min_x, min_y, max_x, max_y), srs_id "
          "FROM gpkg_contents",
          "SELECT * FROM gpkg_geometry_columns", "SELECT * FROM gpkg_extensions",
          "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' ORDER BY name"}) {
      const std::string written = Rows(*a, sql);
      EXPECT_FALSE(written.empty()) << sql;
      EXPECT_EQ(written, Rows(*b, sql)) << sql;
    }
    EXPECT_EQ(Scalar(*a, "SELECT COUNT(*) FROM cells WHERE geom IS NULL"), points ? "1" : "2");
    EXPECT_EQ(Scalar(*a, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(Scalar(*a, "SELECT rtreecheck('rtree_cells_geom')"), "ok");
  }
}

// The cells made on a second thread are written in the same order, with
// the same contents, as cells written one by one as they are made, across
// many batches, in each grid system; the progress rises to 1.
TEST(LayerWriterTest, AGridWrittenInBatchesIsTheGridWrittenCellByCell) {
  struct Case {
    GridSystem system;
    const char* area;
    const char* within;
    std::uint64_t cells;
  };
  const Case cases[] = {
      {GridSystem::kDls, "lsd", "046-09W5..048-10W5", 6 * 576},
      {GridSystem::kNts, "unit", "094-B-16", 1200},
      {GridSystem::kDls, "section", "050-09W5", 36},
  };
  TempDir dir;
  for (const Case& c : cases) {
    GridRequest request;
    request.system = c.system;
    request.area = c.area;
    request.within = c.within;
    GridPlan plan;
    std::string error;
    ASSERT_TRUE(PlanGrid(request, plan, error)) << error;
    fs::create_directories(dir.File("one"));
    fs::create_directories(dir.File("batches"));
    const std::string one = dir.File("one/grid.gpkg");
    const std::string batches = dir.File("batches/grid.gpkg");
    fs::remove(one);
    fs::remove(batches);
    {
      LayerWriter writer(one, "GPKG", Datum::kNad83, GeometryKind::kPolygon,
                         GridFieldNames(c.system));
      EmitGrid(plan, [&](const GridCell& cell) { writer.AddPolygon(cell.values, cell.ring); });
      writer.Finish();
    }
    std::vector<double> shares;
    {
      LayerWriter writer(batches, "GPKG", Datum::kNad83, GeometryKind::kPolygon,
                         GridFieldNames(c.system));
      WriteGrid(plan, writer, [&](double share) { shares.push_back(share); });
      writer.Finish();
      EXPECT_EQ(writer.Count(), c.cells) << c.within;
    }
    ASSERT_FALSE(shares.empty());
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end())) << c.within;
    EXPECT_EQ(shares.back(), 1.0) << c.within;
    GDALDatasetUniquePtr a = Open(batches, "GPKG");
    GDALDatasetUniquePtr b = Open(one, "GPKG");
    ASSERT_TRUE(a && b);
    const std::string sql = "SELECT fid, hex(geom), * FROM grid ORDER BY fid";
    const std::string written = Rows(*a, sql);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), static_cast<long>(c.cells));
    EXPECT_EQ(written, Rows(*b, sql)) << c.within;
  }
}

// What stops the writing side (here the progress) stops the side making
// the cells too, and leaves WriteGrid with the error.
TEST(LayerWriterTest, AGridWriteStoppedPartWayThrowsWhatStoppedIt) {
  GridRequest request;
  request.area = "lsd";
  request.within = "001-01W5..010-10W5";
  GridPlan plan;
  std::string error;
  ASSERT_TRUE(PlanGrid(request, plan, error)) << error;
  TempDir dir;
  for (const int stopAt : {1, 3}) {
    LayerWriter writer(dir.File("stopped.gpkg"), "GPKG", Datum::kNad83, GeometryKind::kPolygon,
                       GridFieldNames(GridSystem::kDls));
    int calls = 0;
    EXPECT_THROW(WriteGrid(plan, writer,
                           [&](double) {
                             if (++calls == stopAt) throw Error("stopped");
                           }),
                 Error);
    EXPECT_EQ(calls, stopAt);
    EXPECT_LT(writer.Count(), 100u * 576u);
  }
  EXPECT_TRUE(dir.Names().empty());
}

// A row of many columns: fewer rows go into each statement, and every
// value still lands in its row and column.
TEST(LayerWriterTest, GeoPackageRowsOfAThousandColumns) {
  TempDir dir;
  const std::string path = dir.File("wide.gpkg");
  std::vector<std::string> names;
  for (int i = 0; i < 1000; ++i) names.push_back("c" + std::to_string(i));
  {
    LayerWriter writer(path, "GPKG", Datum::kNad83, GeometryKind::kPoint, names);
    for (int row = 0; row < 101; ++row) {
      std::vector<std::string> values;
      for (int i = 0; i < 1000; ++i) values.push_back(std::to_string(row * 1000 + i));
      if (row % 10 == 0) values.resize(500);  // the rest NULL
      writer.AddPoint(values, 50.0 + row * 0.001, -110.0);
    }
    writer.Finish();
  }
  GDALDatasetUniquePtr ds = Open(path, "GPKG");
  ASSERT_TRUE(ds);
  EXPECT_EQ(ds->GetLayer(0)->GetFeatureCount(), 101);
  EXPECT_EQ(Scalar(*ds, "SELECT COUNT(*) FROM wide WHERE c999 IS NULL"), "11");
  EXPECT_EQ(Scalar(*ds, "SELECT c0 || ' ' || c499 || ' ' || c999 FROM wide WHERE fid = 100"),
            "99000 99499 99999");
  EXPECT_EQ(Scalar(*ds, "SELECT COUNT(*) FROM wide WHERE CAST(c7 AS INTEGER) = (fid - 1) * 1000 + 7"),
            "101");
  EXPECT_EQ(Scalar(*ds, "SELECT COUNT(*) FROM rtree_wide_geom"), "101");
}

// A file that cannot grow past 1 MB part way through its rows (as on a
// full disk): the write throws, whether the rows or the close find it out,
// and no file is left behind.
TEST(LayerWriterTest, AGeoPackageThatCannotGrowThrowsAndLeavesNothing) {
  TempDir dir;
  GridRequest request;
  request.area = "lsd";
  request.within = "001-01W5..020-10W5";  // 115 200 rows, 25 MB
  GridPlan plan;
  std::string error;
  ASSERT_TRUE(PlanGrid(request, plan, error)) << error;
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &before), 0);
  rlimit limit{}, was{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
  limit = was;
  limit.rlim_cur = 1 << 20;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::string message;
  std::uint64_t written = 0;
  try {
    LayerWriter writer(dir.File("full.gpkg"), "GPKG", Datum::kNad83, GeometryKind::kPolygon,
                       GridFieldNames(GridSystem::kDls));
    WriteGrid(plan, writer);
    written = writer.Count();
    writer.Finish();
  } catch (const Error& e) {
    message = e.what();
  }
  setrlimit(RLIMIT_FSIZE, &was);
  sigaction(SIGXFSZ, &before, nullptr);
  EXPECT_NE(message, "") << written;
  EXPECT_NE(message.find("cannot write"), std::string::npos) << message;
  EXPECT_EQ(written, 0u) << "the rows stopped part way";
  EXPECT_TRUE(dir.Names().empty());
}

TEST(LayerWriterTest, GeoPackageIndexLeavesOutRowsWithoutGeometry) {
  TempDir dir;
  const std::string path = dir.File("points.gpkg");
  {
    LayerWriter writer(path, "GPKG", Datum::kNad83, GeometryKind::kPoint, {"label"}, "label");
    for (int i = 0; i < 300; ++i) {
      if (i % 3 == 0)
        writer.AddEmpty({"none"});
      else
        writer.AddPoint({"p" + std::to_string(i)}, 50 + i * 0.01, -110 - i * 0.01);
    }
    writer.Finish();
  }
  GDALDatasetUniquePtr ds = Open(path, "GPKG");
  ASSERT_TRUE(ds);
  EXPECT_EQ(ds->GetLayer(0)->GetFeatureCount(), 300);
  EXPECT_EQ(Scalar(*ds, "SELECT COUNT(*) FROM rtree_points_geom"), "200");
  EXPECT_EQ(Scalar(*ds, "SELECT rtreecheck('rtree_points_geom')"), "ok");
  // Point 10 (of latitude 50.1, longitude -110.1) and its neighbours 8 and 11.
  OGRLayer* layer = ds->GetLayer(0);
  layer->SetSpatialFilterRect(-110.115, 50.075, -110.075, 50.115);
  std::vector<std::string> labels;
  for (auto& f : *layer) labels.push_back(f->GetFieldAsString(0));
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{"p10", "p11", "p8"}));
}

TEST(LayerWriterTest, DriversByExtensionAndName) {
  EXPECT_EQ(DriverForPath("a/b.GPKG"), "GPKG");
  EXPECT_EQ(DriverForPath("x.json"), "GeoJSON");
  EXPECT_EQ(DriverForPath("x.txt"), "");
  EXPECT_EQ(DriverForPath("x"), "");
  EXPECT_EQ(DriverForFormatName("esri shapefile"), "ESRI Shapefile");
  EXPECT_EQ(DriverForFormatName("kml"), "KML");
  EXPECT_EQ(DriverForFormatName("DXF"), "");
}

TEST(LayerWriterTest, ShapefileNamesStayWithinTenCharacters) {
  const std::vector<std::string> names =
      LaunderFieldNames({"well_identifier", "well_identifier_2", "", "label", "LABEL"},
                        "ESRI Shapefile");
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[0], "well_ident");
  EXPECT_EQ(names[1], "well_ide_1");
  EXPECT_EQ(names[2], "field_3");
  EXPECT_EQ(names[3], "label");
  EXPECT_EQ(names[4], "LABEL_1");
  EXPECT_EQ(LaunderFieldNames({"well_identifier"}, "GPKG")[0], "well_identifier");
}

TEST(LayerWriterTest, FailedRowsKeepTheirPlaceWithoutGeometry) {
  TempDir dir;
  const std::string path = dir.File("rows.gpkg");
  {
    LayerWriter writer(path, "GPKG", Datum::kNad27, GeometryKind::kPoint,
                       {"uwi", "latitude", "longitude", "error"});
    writer.AddPoint({"100/06-12-050-09W5/00", "53.3", "-115.2", ""}, 53.3, -115.2);
    writer.AddEmpty({"bad", "", "", "not a township location: bad"});
    writer.AddPoint({"x", "53.4", "-115.3", ""}, 53.4, -115.3);
    writer.Finish();
  }
  GDALDatasetUniquePtr ds = Open(path, "GPKG");
  ASSERT_TRUE(ds);
  OGRLayer* layer = ds->GetLayer(0);
  EXPECT_EQ(layer->GetFeatureCount(), 3);
  EXPECT_TRUE(IsEpsg(layer->GetSpatialRef(), 4267));
  std::vector<bool> hasGeometry;
  for (auto& feature : *layer) hasGeometry.push_back(feature->GetGeometryRef() != nullptr);
  EXPECT_EQ(hasGeometry, (std::vector<bool>{true, false, true}));
}

TEST(LayerWriterTest, AnUnwritablePathThrowsAndLeavesNothing) {
  TempDir dir;
  EXPECT_THROW(LayerWriter(dir.File("no/such/dir/x.gpkg"), "GPKG", Datum::kNad83,
                           GeometryKind::kPoint, {"a"}),
               Error);
  EXPECT_TRUE(dir.Names().empty());
}

TEST(LayerWriterTest, AWriterDroppedUnfinishedLeavesNoFile) {
  TempDir dir;
  for (const char* file : {"x.gpkg", "x.shp", "x.geojson"}) {
    {
      LayerWriter writer(dir.File(file), DriverForPath(file), Datum::kNad83, GeometryKind::kPoint,
                         {"a"});
      writer.AddPoint({"1"}, 50.0, -110.0);
    }
    EXPECT_TRUE(dir.Names().empty()) << file;
  }
}

// Four townships two by two: their sections and road allowances, read back
// from the layer, are valid and together one polygon without holes, whose
// area is the sum of theirs: no gaps and no overlaps across the township
// and range lines. Townships 46 and 47 meet on a correction line, where the
// ranges north of it are offset from those south of it.
class FourTownships : public ::testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Blocks, FourTownships,
                         ::testing::Values("047-10W5..048-11W5", "046-09W5..047-10W5",
                                           "050-11W5..051-12W5", "042-20W4..043-21W4"));

TEST_P(FourTownships, SectionsAndRoadsUniteWithoutGapsOrOverlaps) {
  TempDir dir;
  OGRMultiPolygon all;
  std::vector<std::unique_ptr<OGRGeometry>> shapes;
  double sum = 0.0;
  for (const char* area : {"section", "road"}) {
    GridRequest request;
    request.area = area;
    request.within = GetParam();
    GridPlan plan;
    std::string error;
    ASSERT_TRUE(PlanGrid(request, plan, error)) << error;
    const std::string path = dir.File(std::string(area) + ".gpkg");
    {
      LayerWriter writer(path, "GPKG", Datum::kNad83, GeometryKind::kPolygon,
                         GridFieldNames(GridSystem::kDls));
      EmitGrid(plan, [&](const GridCell& c) { writer.AddPolygon(c.values, c.ring); });
      writer.Finish();
    }
    GDALDatasetUniquePtr ds = Open(path, "GPKG");
    ASSERT_TRUE(ds);
    OGRLayer* layer = ds->GetLayer(0);
    EXPECT_EQ(layer->GetFeatureCount(), 4 * 36) << area;
    for (auto& f : *layer) {
      const OGRGeometry* g = f->GetGeometryRef();
      ASSERT_NE(g, nullptr);
      EXPECT_TRUE(g->IsValid()) << area << " " << f->GetFieldAsString(f->GetFieldIndex("label"));
      sum += g->toPolygon()->get_Area();
      all.addGeometry(g);
      shapes.emplace_back(g->clone());
    }
  }
  std::unique_ptr<OGRGeometry> united(all.UnionCascaded());
  ASSERT_TRUE(united);
  ASSERT_EQ(wkbFlatten(united->getGeometryType()), wkbPolygon);
  EXPECT_EQ(united->toPolygon()->getNumInteriorRings(), 0) << GetParam();
  EXPECT_NEAR(united->toPolygon()->get_Area() / sum, 1.0, 1e-12);
  // Neighbours touch; they never overlap.
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    OGREnvelope a;
    shapes[i]->getEnvelope(&a);
    for (std::size_t j = i + 1; j < shapes.size(); ++j) {
      OGREnvelope b;
      shapes[j]->getEnvelope(&b);
      if (!a.Intersects(b) || !shapes[i]->Intersects(shapes[j].get())) continue;
      // Touching: their interiors have no point in common.
      EXPECT_TRUE(shapes[i]->Touches(shapes[j].get())) << GetParam() << " " << i << " " << j;
    }
  }
}

}  // namespace
}  // namespace ostrel::gis

namespace ostrel::gis {
namespace {

// Cut and irregular townships: every cell GEOS finds valid, none overlaps
// another, the LSDs cover exactly what the sections cover, and the sections
// and road allowances the township.
TEST(GridLayerValidity, CutAndIrregularTownshipsGiveValidTilings) {
  for (const char* within : {"046-23W2", "031-05W2", "020-13W2", "011-11E1", "033-29W4",
                             "019-05W2", "007-30W5", "034-29W4", "019-13W2", "003-18E1",
                             "011-17E1"}) {
    TempDir dir;
    double lsdArea = 0.0, sectionArea = 0.0, roadArea = 0.0, townshipArea = 0.0;
    for (const char* area : {"lsd", "section", "road", "township"}) {
      GridRequest request;
      request.area = area;
      request.within = within;
      GridPlan plan;
      std::string error;
      ASSERT_TRUE(PlanGrid(request, plan, error)) << error;
      const std::string path = dir.File(std::string(area) + ".gpkg");
      {
        LayerWriter writer(path, "GPKG", Datum::kNad83, GeometryKind::kPolygon,
                           GridFieldNames(GridSystem::kDls));
        EmitGrid(plan, [&](const GridCell& c) { writer.AddPolygon(c.values, c.ring); });
        writer.Finish();
      }
      GDALDatasetUniquePtr ds = Open(path, "GPKG");
      ASSERT_TRUE(ds);
      OGRLayer* layer = ds->GetLayer(0);
      ASSERT_GT(layer->GetFeatureCount(), 0) << within << " " << area;
      std::vector<std::unique_ptr<OGRGeometry>> shapes;
      for (auto& f : *layer) {
        const OGRGeometry* g = f->GetGeometryRef();
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->IsValid()) << within << " " << area << " "
                                  << f->GetFieldAsString(f->GetFieldIndex("label"));
        const std::string a = area;
        (a == "lsd" ? lsdArea : a == "section" ? sectionArea : a == "road" ? roadArea
                                                                          : townshipArea) +=
            g->toPolygon()->get_Area();
        shapes.emplace_back(g->clone());
      }
      // Neighbours touch; they never overlap.
      for (std::size_t i = 0; i < shapes.size(); ++i)
        for (std::size_t j = i + 1; j < shapes.size(); ++j)
          if (shapes[i]->Intersects(shapes[j].get())) {
            std::unique_ptr<OGRGeometry> common(shapes[i]->Intersection(shapes[j].get()));
            // (A shared edge or corner has no area: only surfaces are measured.)
            double a = 0.0;
            if (common && OGR_GT_IsSurface(wkbFlatten(common->getGeometryType())))
              a = OGR_G_Area(OGRGeometry::ToHandle(common.get()));
            else if (common && OGR_GT_IsSubClassOf(wkbFlatten(common->getGeometryType()),
                                                   wkbGeometryCollection))
              for (const OGRGeometry* part : *common->toGeometryCollection())
                if (OGR_GT_IsSurface(wkbFlatten(part->getGeometryType())))
                  a += OGR_G_Area(OGRGeometry::ToHandle(const_cast<OGRGeometry*>(part)));
            EXPECT_LT(a, 1e-14) << within << " " << area << " " << i << " " << j;
          }
    }
    EXPECT_NEAR(lsdArea / sectionArea, 1.0, 1e-9) << within;
    // The road allowances fill the gaps, the 99 feet along an irregular
    // township's cut line (around a notch too) and the strip along the
    // meridian: sections and roads make the township.
    EXPECT_NEAR((sectionArea + roadArea) / townshipArea, 1.0, 1e-9) << within;
  }
}

}  // namespace
}  // namespace ostrel::gis
