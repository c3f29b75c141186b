// Importing surveyed layers made here from the grid's own outlines, moved
// by known offsets and written as the provinces publish them: polygons in
// the Alberta field layout in EPSG:3400, a corner table in EPSG:26914, a
// point layer; read back with OGR.
#include "gis/survey_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "gis/survey_format.h"
#include "grids/cell_outline.h"
#include "scratch_dir.h"

namespace ostrel::gis::survey {
namespace {


// The offsets the synthetic survey moves the grid by, in degrees.
constexpr double kNorth = 0.0012;
// Every vertex MovedCells returns is shifted by kNorth and kEast, so the written layers are not
// exactly the grid's outlines.
constexpr double kEast = -0.0021;

// Each test's scratch files go here; tests compare dir.Names() before and after an import to see
// what was written.
struct TempDir : testing::ScratchDir {
  TempDir() : ScratchDir("ostrel_survey_test_") {}
};

// Wraps an EPSG CRS with traditional GIS axis order: x is longitude or easting, y is latitude or
// northing. This matches PolygonOf, which adds points as (longitude, latitude).
struct Srs {
  explicit Srs(int epsg) {
    srs.importFromEPSG(epsg);
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  }
  OGRSpatialReference srs;
};

// A moved cell of the grid: its label parts and moved ring (NAD83).
struct MovedCell {
  // The label parts as strings for the ATS fields, empty where the cell has no section, quarter or
  // LSD, plus the label in the grid's zero-padded form.
  std::string mer, rge, twp, sec, qs, ls, label;
  GeoRing ring;
};

// Lists the township's cells at one area under meridian W<meridian> and shifts each ring by kNorth
// and kEast. Labels are zero-padded to match the imported ones: LSD 7 of section 22 in 050-09W5
// gives "07-22-050-09W5", a quarter gives "SW-22-051-09W5", a section "22-052-09W5" and a township
// "053-09W5".
std::vector<MovedCell> MovedCells(const char* meridian, int township, int range, TownshipArea area) {
  std::vector<TownshipCell> cells;
  // EXPECT rather than ASSERT, since gtest's ASSERT cannot return from a function returning a
  // value; on failure the list stays empty and the later counts fail.
  EXPECT_TRUE(TownshipCells(std::string("W") + meridian, township, range, area, cells));
  std::vector<MovedCell> out;
  for (TownshipCell& c : cells) {
    MovedCell m;
    m.mer = meridian;
    m.rge = std::to_string(range);
    m.twp = std::to_string(township);
    char text[64];
    // A zero section or LSD is left as an empty field, which becomes an unset field in the written
    // layer.
    if (c.section != 0) m.sec = std::to_string(c.section);
    m.qs = c.quarter;
    if (c.lsd != 0) m.ls = std::to_string(c.lsd);
    if (c.lsd != 0)
      std::snprintf(text, sizeof text, "%02d-%02d-%03d-%02dW%s", c.lsd, c.section, township, range, meridian);
    else if (!c.quarter.empty())
      std::snprintf(text, sizeof text, "%s-%02d-%03d-%02dW%s", c.quarter.c_str(), c.section, township,
                    range, meridian);
    else if (c.section != 0)
      std::snprintf(text, sizeof text, "%02d-%03d-%02dW%s", c.section, township, range, meridian);
    else
      std::snprintf(text, sizeof text, "%03d-%02dW%s", township, range, meridian);
    m.label = text;
    // The ring copied out of TownshipCells is shifted in place, then moved into m.
    for (GeoVertex& v : c.ring) {
      v.latitude += kNorth;
      v.longitude += kEast;
    }
    m.ring = std::move(c.ring);
    out.push_back(std::move(m));
  }
  return out;
}

// Lower-cases ASCII letters; the cast to unsigned char keeps std::tolower defined for bytes above
// 127.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Builds a one-ring polygon with x as longitude. closeRings repeats the first vertex at the end,
// and RingDistance counts on that extra point.
std::unique_ptr<OGRPolygon> PolygonOf(const GeoRing& ring) {
  auto linear = std::make_unique<OGRLinearRing>();
  for (const GeoVertex& v : ring) linear->addPoint(v.longitude, v.latitude);
  linear->closeRings();
  auto polygon = std::make_unique<OGRPolygon>();
  polygon->addRingDirectly(linear.release());
  return polygon;
}

// A layer written with GDAL: string fields, geometries in the given CRS
// (null: none), one feature per row.
struct Row {
  // Values line up with the layer's fields by index.
  std::vector<std::string> values;
  std::unique_ptr<OGRGeometry> geometry;  // in NAD83; reprojected when written
};

// Creates a new dataset holding one layer named "cells", with all fields as strings, and writes
// each row after reprojecting it from NAD83 into srs. rows is a non-const reference because each
// geometry is released into its feature, which leaves the rows without geometry afterwards. Each
// ASSERT ends the function at its first failure.
void WriteLayer(const std::string& path, const char* driverName, const OGRSpatialReference* srs,
                OGRwkbGeometryType type, const std::vector<std::string>& fields, std::vector<Row>& rows) {
  GDALAllRegister();
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName);
  ASSERT_NE(driver, nullptr);
  GDALDatasetUniquePtr ds(driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
  ASSERT_TRUE(ds);
  OGRLayer* layer = ds->CreateLayer("cells", const_cast<OGRSpatialReference*>(srs), type, nullptr);
  ASSERT_NE(layer, nullptr);
  for (const std::string& f : fields) {
    OGRFieldDefn defn(f.c_str(), OFTString);
    ASSERT_EQ(layer->CreateField(&defn), OGRERR_NONE);
  }
  Srs nad83(4269);
  // With no srs there is no transformation, and geometries are written as given.
  std::unique_ptr<OGRCoordinateTransformation> to(
      srs ? OGRCreateCoordinateTransformation(&nad83.srs, srs) : nullptr);
  for (Row& r : rows) {
    OGRFeatureUniquePtr f(OGRFeature::CreateFeature(layer->GetLayerDefn()));
    for (std::size_t i = 0; i < r.values.size(); ++i)
      if (!r.values[i].empty()) f->SetField(static_cast<int>(i), r.values[i].c_str());
    if (r.geometry) {
      if (to) {
        // transform rewrites the geometry in place into the layer's CRS before the feature takes
        // ownership of it.
        ASSERT_EQ(r.geometry->transform(to.get()), OGRERR_NONE);
      }
      f->SetGeometryDirectly(r.geometry.release());
    }
    ASSERT_EQ(layer->CreateFeature(f.get()), OGRERR_NONE);
  }
}

// The ATS field names, in the order AtsRows fills them. Layers with these names import under
// default options, while the same rows under names A to F are refused (BadInputStopsWithoutAFile).
const std::vector<std::string> kAtsFields = {"MER", "RGE", "TWP", "SEC", "QS", "LS"};

// One row per cell: the six parts in kAtsFields order and the moved ring as a polygon.
std::vector<Row> AtsRows(const std::vector<MovedCell>& cells) {
  std::vector<Row> rows;
  for (const MovedCell& c : cells) rows.push_back({{c.mer, c.rge, c.twp, c.sec, c.qs, c.ls}, PolygonOf(c.ring)});
  return rows;
}

// What an imported layer holds, read back with OGR.
struct Imported {
  // perArea counts features by their area value. geometry, kind and source are keyed by label, so
  // a label written twice keeps only its last feature.
  std::map<std::string, long long> perArea;
  std::map<std::string, std::unique_ptr<OGRGeometry>> geometry;  // by label
  std::map<std::string, std::string> kind, source;
  // -1 means the query could not run or gave no row, which keeps it apart from a real count of 0.
  long long rtree = -1;
  std::string rtreeCheck;      // SQLite's check of the index: "ok"
  long long inBox = -1, inBoxByIndex = -1;  // cells reaching into a box, counted both ways
  std::string format;
  bool nad83 = false;
};

// Opens the output read-only and gathers the cell table, the spatial index's row count with
// SQLite's check of it, a box count made two ways, and the format row of the info table. Any part
// that cannot be read leaves its field at the default.
Imported ReadBack(const std::string& path) {
  Imported out;
  GDALDatasetUniquePtr ds(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
  EXPECT_TRUE(ds) << path;
  if (!ds) return out;
  OGRLayer* cells = ds->GetLayerByName(kCellTable);
  EXPECT_NE(cells, nullptr);
  if (cells == nullptr) return out;
  Srs nad83(kEpsg);
  const char* const options[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES", nullptr};
  // The option compares the CRS without regard to axis mapping, so the traditional GIS order set
  // on nad83 does not make the two differ.
  out.nad83 = cells->GetSpatialRef() != nullptr && cells->GetSpatialRef()->IsSame(&nad83.srs, options);
  for (auto& f : *cells) {
    const std::string label = f->GetFieldAsString(kLabelField);
    ++out.perArea[f->GetFieldAsString(kAreaField)];
    out.kind[label] = f->GetFieldAsString(kKindField);
    out.source[label] = f->GetFieldAsString(kSourceField);
    // StealGeometry hands ownership of the geometry to the map.
    out.geometry[label].reset(f->StealGeometry());
  }
  // The index holds one row per indexed feature, so this count is set against the number of cells.
  OGRLayer* count = ds->ExecuteSQL("SELECT COUNT(*) FROM rtree_survey_cells_geom", nullptr, nullptr);
  if (count != nullptr) {
    OGRFeatureUniquePtr f(count->GetNextFeature());
    if (f) out.rtree = f->GetFieldAsInteger64(0);
    ds->ReleaseResultSet(count);
  }
  OGRLayer* check = ds->ExecuteSQL("SELECT rtreecheck('rtree_survey_cells_geom')", nullptr, nullptr);
  if (check != nullptr) {
    OGRFeatureUniquePtr f(check->GetNextFeature());
    if (f) out.rtreeCheck = f->GetFieldAsString(0);
    ds->ReleaseResultSet(check);
  }
  // A box around the middle of the layer, through the index and without it.
  OGREnvelope all;
  if (cells->GetExtent(&all) == OGRERR_NONE) {
    // The box is centred on the layer's extent and reaches a fifth of its width and height each
    // way, covering the middle 40% in each direction.
    const double x = (all.MinX + all.MaxX) / 2, y = (all.MinY + all.MaxY) / 2;
    const double dx = (all.MaxX - all.MinX) / 5, dy = (all.MaxY - all.MinY) / 5;
    cells->SetSpatialFilterRect(x - dx, y - dy, x + dx, y + dy);
    // inBoxByIndex comes from the layer's spatial filter, and inBox from each feature's envelope
    // tested against the same box; the tests require the two to be equal.
    out.inBoxByIndex = cells->GetFeatureCount();
    cells->SetSpatialFilter(nullptr);
    out.inBox = 0;
    for (auto& f : *cells) {
      OGREnvelope e;
      f->GetGeometryRef()->getEnvelope(&e);
      if (e.MaxX >= x - dx && e.MinX <= x + dx && e.MaxY >= y - dy && e.MinY <= y + dy) ++out.inBox;
    }
  }
  // The info table is optional here; without it, format stays empty.
  OGRLayer* info = ds->GetLayerByName(kInfoTable);
  if (info != nullptr)
    for (auto& f : *info)
      if (std::string(f->GetFieldAsString(kInfoKeyField)) == kFormatKey)
        out.format = f->GetFieldAsString(kInfoValueField);
  return out;
}

// The largest distance in degrees between the vertices of a ring and the
// imported polygon's, which must have the same vertices in order.
double RingDistance(const GeoRing& ring, const OGRGeometry* g) {
  // 1e9 stands for a mismatch: the wrong geometry type, or a point count other than the ring's
  // plus the closing repeat (5 points for a 4-vertex ring). Otherwise the result is the worst
  // coordinate difference, vertex by vertex in order, so a ring starting at another vertex also
  // shows as a large distance.
  if (g == nullptr || wkbFlatten(g->getGeometryType()) != wkbPolygon) return 1e9;
  const OGRLinearRing* r = g->toPolygon()->getExteriorRing();
  if (r->getNumPoints() != static_cast<int>(ring.size()) + 1) return 1e9;
  double worst = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    worst = std::max(worst, std::abs(r->getX(static_cast<int>(i)) - ring[i].longitude));
    worst = std::max(worst, std::abs(r->getY(static_cast<int>(i)) - ring[i].latitude));
  }
  return worst;
}

// Inputs and output set, everything else at ImportOptions' defaults.
ImportOptions Options(std::vector<std::string> inputs, const std::string& output) {
  ImportOptions o;
  o.inputs = std::move(inputs);
  o.output = output;
  return o;
}

// The layer holds 576 LSDs (36 sections × 16) of 050-09W5, 144 quarters (36 × 4) of 051-09W5, 36
// sections of 052-09W5 and the township 053-09W5: 757 features. They are written in EPSG:3400 and
// read back in the output's CRS. imported is indexed by area: 0 LSD, 1 quarter, 2 section, 3
// township.
TEST(SurveyImport, AtsPolygonsInAProjectedCrs) {
  TempDir dir;
  // LSDs of one township, quarters of another, sections of a third, and a
  // township, in one layer.
  std::vector<MovedCell> cells = MovedCells("5", 50, 9, TownshipArea::kLsd);
  for (auto [twp, rge, area] : {std::tuple{51, 9, TownshipArea::kQuarter},
                                std::tuple{52, 9, TownshipArea::kSection},
                                std::tuple{53, 9, TownshipArea::kTownship}}) {
    std::vector<MovedCell> more = MovedCells("5", twp, rge, area);
    cells.insert(cells.end(), more.begin(), more.end());
  }
  std::vector<Row> rows = AtsRows(cells);
  Srs ats(3400);
  WriteLayer(dir.File("ats.gpkg"), "GPKG", &ats.srs, wkbPolygon, kAtsFields, rows);

  const ImportSummary s = ImportSurvey(Options({dir.File("ats.gpkg")}, dir.File("survey.gpkg")));
  EXPECT_EQ(s.features, cells.size());
  EXPECT_EQ(s.imported[0], 576u);
  EXPECT_EQ(s.imported[1], 144u);
  EXPECT_EQ(s.imported[2], 36u);
  EXPECT_EQ(s.imported[3], 1u);
  EXPECT_EQ(s.skipped, 0u);
  EXPECT_EQ(s.duplicates, 0u);

  const Imported back = ReadBack(dir.File("survey.gpkg"));
  EXPECT_TRUE(back.nad83);
  EXPECT_EQ(back.format, kFormatValue);
  // One index row per written cell, 757 in all.
  EXPECT_EQ(back.rtree, static_cast<long long>(cells.size()));
  EXPECT_EQ(back.rtreeCheck, "ok");
  EXPECT_GT(back.inBox, 10);
  // The index and the envelope test must find the same cells, and more than 10 of them, so the box
  // is not trivially empty.
  EXPECT_EQ(back.inBoxByIndex, back.inBox);
  EXPECT_EQ(back.perArea.at("lsd"), 576);
  EXPECT_EQ(back.perArea.at("quarter"), 144);
  EXPECT_EQ(back.perArea.at("section"), 36);
  EXPECT_EQ(back.perArea.at("township"), 1);
  ASSERT_EQ(back.geometry.size(), cells.size());
  double worst = 0;
  for (const MovedCell& c : cells) {
    ASSERT_EQ(back.geometry.count(c.label), 1u) << c.label;
    worst = std::max(worst, RingDistance(c.ring, back.geometry.at(c.label).get()));
    EXPECT_EQ(back.kind.at(c.label), "outline");
    EXPECT_EQ(back.source.at(c.label), "ats.gpkg");
  }
  // Under 1e-9 degrees after the trip into EPSG:3400 and back, with the vertices in the same
  // order.
  EXPECT_LT(worst, 1e-9);
  EXPECT_EQ(back.geometry.count("07-22-050-09W5"), 1u);
  EXPECT_EQ(back.geometry.count("SW-22-051-09W5"), 1u);
  EXPECT_EQ(back.geometry.count("22-052-09W5"), 1u);
  EXPECT_EQ(back.geometry.count("053-09W5"), 1u);
  // Only the input and the output are left in the directory, with nothing temporary beside them.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"ats.gpkg", "survey.gpkg"}));
}

TEST(SurveyImport, SkipsAreCountedWithTheirReasons) {
  TempDir dir;
  std::vector<MovedCell> cells = MovedCells("4", 30, 1, TownshipArea::kSection);
  std::vector<Row> rows = AtsRows(cells);
  // A bow tie (repaired: the larger of its two triangles), an empty
  // geometry, a range that is no number, a cell outside the grid, a line,
  // a polygon of two parts (the larger kept), no township.
  auto bowtie = std::make_unique<OGRLinearRing>();
  // The edge from (-110, 53) to (-109.9, 53.1) and the edge from (-109.9, 53) to (-110, 53.3)
  // cross. With u as degrees east of -110, they run y = 53 + u and y = 53.3 − 3u, which meet at u
  // = 0.075.
  for (auto [x, y] : {std::pair{-110.0, 53.0}, {-109.9, 53.1}, {-109.9, 53.0}, {-110.0, 53.3}, {-110.0, 53.0}})
    bowtie->addPoint(x, y);
  auto bowtiePolygon = std::make_unique<OGRPolygon>();
  bowtiePolygon->addRingDirectly(bowtie.release());
  rows.push_back({{"4", "2", "30", "1", "", ""}, std::move(bowtiePolygon)});
  rows.push_back({{"4", "2", "30", "2", "", ""}, std::make_unique<OGRPolygon>()});
  // The first section's ring under a range that is not a number, so the reason comes from the
  // fields alone.
  rows.push_back({{"4", "two", "30", "3", "", ""}, PolygonOf(cells[0].ring)});
  rows.push_back({{"5", "34", "1", "", "", ""}, PolygonOf(cells[0].ring)});
  auto line = std::make_unique<OGRLineString>();
  line->addPoint(-110.0, 53.0);
  line->addPoint(-110.1, 53.1);
  rows.push_back({{"4", "2", "30", "4", "", ""}, std::move(line)});
  auto two = std::make_unique<OGRMultiPolygon>();
  two->addGeometryDirectly(PolygonOf(cells[5].ring).release());
  // A tiny triangle with 0.001° legs is added as a second part; the section's ring is far larger
  // and is the part kept.
  GeoRing small = {{53.0, -110.0}, {53.0, -109.999}, {53.001, -109.999}};
  two->addGeometryDirectly(PolygonOf(small).release());
  rows.push_back({{"4", "2", "30", "5", "", ""}, std::move(two)});
  // The township is empty, so the row names no cell.
  rows.push_back({{"4", "2", "", "6", "", ""}, PolygonOf(cells[0].ring)});
  Srs nad83(4269);
  WriteLayer(dir.File("bad.gpkg"), "GPKG", &nad83.srs, wkbUnknown, kAtsFields, rows);

  // The shapes here lie anywhere, under labels of 030-02W4: the place
  // check (MislabelledCellsAreSkipped) is left out.
  ImportOptions o = Options({dir.File("bad.gpkg")}, dir.File("survey.gpkg"));
  o.checkPlace = false;
  const ImportSummary s = ImportSurvey(o);
  // 36 sections plus seven extra rows make 43 features. The 38 sections imported are the 36 plus
  // the repaired bow tie and the two-part polygon; the other five rows are skipped.
  EXPECT_EQ(s.features, 43u);
  EXPECT_EQ(s.imported[2], 38u);
  EXPECT_EQ(s.repaired, 1u);
  EXPECT_EQ(s.multipart, 1u);
  EXPECT_EQ(s.skipped, 5u);
  // Each reason starts with the file name and the feature's number in the layer, counting the
  // first row as 1, so the seven extra rows are 37 to 43. A row whose fields name a cell puts its
  // label next.
  EXPECT_EQ(s.reasons, (std::vector<std::string>{
                           "bad.gpkg:38: 02-030-02W4: empty geometry",
                           "bad.gpkg:39: range 'two' is not a number",
                           "bad.gpkg:40: 001-34W5 is not a cell of the grid",
                           "bad.gpkg:41: 04-030-02W4: a Line String, not a polygon or a point",
                           "bad.gpkg:43: no meridian, range or township",
                       }));
  const Imported back = ReadBack(dir.File("survey.gpkg"));
  ASSERT_EQ(back.geometry.count("01-030-02W4"), 1u);
  // The larger triangle of the bow tie: (-110, 53.0), (-110, 53.3), the crossing.
  const OGRGeometry* repaired = back.geometry.at("01-030-02W4").get();
  ASSERT_EQ(wkbFlatten(repaired->getGeometryType()), wkbPolygon);
  // The base runs 0.3° along longitude -110 from 53.0 to 53.3, and the height is 0.075° to the
  // crossing: 0.5 × 0.3 × 0.075 = 0.01125 square degrees.
  EXPECT_NEAR(repaired->toPolygon()->get_Area(), 0.5 * 0.3 * 0.075, 1e-12);
  // The two-part row keeps its larger part, the section ring, vertex for vertex.
  EXPECT_LT(RingDistance(cells[5].ring, back.geometry.at("05-030-02W4").get()), 1e-12);
}

TEST(SurveyImport, CornerTablesPointsAndDuplicates) {
  TempDir dir;
  // Quarters of 010-01W1 as corner pairs in UTM 14 (NAD83).
  const std::vector<MovedCell> quarters = MovedCells("1", 10, 1, TownshipArea::kQuarter);
  Srs utm14(26914), nad83(4269);
  std::unique_ptr<OGRCoordinateTransformation> toUtm(
      OGRCreateCoordinateTransformation(&nad83.srs, &utm14.srs));
  std::ofstream csv(dir.File("corners.csv"));
  // Corners are written as NE, NW, SW, SE easting/northing pairs, the order given to cornerFields
  // below; quarter letters are lower-cased by Lower.
  csv << "MER,RGE,TWP,SEC,QS,NE_E,NE_N,NW_E,NW_N,SW_E,SW_N,SE_E,SE_N\n";
  std::map<std::string, GeoRing> expected;  // SW, SE, NE, NW
  for (const MovedCell& q : quarters) {
    // Each corner is the vertex furthest along a diagonal: NE maximises lat + lon, NW lat − lon,
    // SW −lat − lon, and SE −lat + lon.
    auto pick = [&q](double a, double b) {  // the vertex furthest along a*lat + b*lon
      return *std::max_element(q.ring.begin(), q.ring.end(), [&](const GeoVertex& u, const GeoVertex& v) {
        return a * u.latitude + b * u.longitude < a * v.latitude + b * v.longitude;
      });
    };
    const GeoVertex ne = pick(1, 1), nw = pick(1, -1), sw = pick(-1, -1), se = pick(-1, 1);
    // The imported polygon is expected to run SW, SE, NE, NW, whatever order the columns come in.
    expected[q.label] = {sw, se, ne, nw};
    csv << q.mer << "," << q.rge << "," << q.twp << "," << q.sec << "," << Lower(q.qs);
    char text[64];
    for (const GeoVertex& v : {ne, nw, sw, se}) {
      double x = v.longitude, y = v.latitude;
      // Longitude and latitude go in as x and y and come out as easting and northing, in the axis
      // order set by Srs.
      ASSERT_TRUE(toUtm->Transform(1, &x, &y));
      // Six decimals of a metre, a micrometre, keep the UTM round trip well inside the 1e-9 degree
      // check.
      std::snprintf(text, sizeof text, ",%.6f,%.6f", x, y);
      csv << text;
    }
    csv << "\n";
  }
  // NE-01-010-01W1 is already among the 144, so this row is a duplicate and its 'x' is never read.
  // The next row names a new cell and is skipped because of its 'x'.
  csv << "1,1,10,1,NE,x,1,2,3,4,5,6,7\n";  // a duplicate, counted before its numbers are read
  csv << "1,1,11,2,NE,x,1,2,3,4,5,6,7\n";
  csv.close();

  // Centres of the sections of 010-02W1 as points with X and Y columns in
  // UTM 14, and of 010-01W1 (the same sections as the quarters' above).
  std::ofstream points(dir.File("centres.csv"));
  points << "MER;RGE;TWP;SEC;X;Y\n";
  std::map<std::string, std::pair<double, double>> centres;
  for (int range : {2, 1})
    for (const MovedCell& s : MovedCells("1", 10, range, TownshipArea::kSection)) {
      double lon = 0, lat = 0;
      for (const GeoVertex& v : s.ring) {
        // The vertex mean of the moved ring, in degrees.
        lon += v.longitude / s.ring.size();
        lat += v.latitude / s.ring.size();
      }
      centres[s.label] = {lon, lat};
      double x = lon, y = lat;
      ASSERT_TRUE(toUtm->Transform(1, &x, &y));
      char text[96];
      // Semicolon separators and the meridian written W1 rather than 1; the X and Y columns hold
      // the points.
      std::snprintf(text, sizeof text, "W%s;%s;%s;%s;%.6f;%.6f\n", s.mer.c_str(), s.rge.c_str(),
                    s.twp.c_str(), s.sec.c_str(), x, y);
      points << text;
    }
  points.close();

  ImportOptions corners = Options({dir.File("corners.csv")}, dir.File("corners.gpkg"));
  // corners builds each polygon from the eight cornerFields columns, read in cornerCrs.
  corners.corners = true;
  corners.cornerFields = {"NE_E", "NE_N", "NW_E", "NW_N", "SW_E", "SW_N", "SE_E", "SE_N"};
  corners.cornerCrs = "EPSG:26914";
  const ImportSummary c = ImportSurvey(corners);
  EXPECT_EQ(c.imported[1], 144u);
  EXPECT_EQ(c.duplicates, 1u);
  // 144 quarters are imported, the duplicate is counted but not skipped, and only one row is
  // skipped. Rows are numbered from 1 over the data: the 144 quarters, the duplicate at 145 and
  // the bad row at 146.
  EXPECT_EQ(c.skipped, 1u);
  EXPECT_EQ(c.reasons, std::vector<std::string>{"corners.csv:146: NE-02-011-01W1: NE easting 'x' is not a number"});
  Imported back = ReadBack(dir.File("corners.gpkg"));
  double worst = 0;
  for (const auto& [label, ring] : expected) {
    ASSERT_EQ(back.geometry.count(label), 1u) << label;
    EXPECT_EQ(back.kind.at(label), "corners");
    worst = std::max(worst, RingDistance(ring, back.geometry.at(label).get()));
  }
  EXPECT_LT(worst, 1e-9);

  // The points, then the corners again: one layer, the points' sections
  // and the corners' quarters, each once.
  ImportOptions both = Options({dir.File("centres.csv"), dir.File("centres.csv")}, dir.File("both.gpkg"));
  // The same file is given twice. The first pass imports 72 section centres (36 in each range) and
  // the second finds all 72 labels already taken. crs supplies the CRS the CSV lacks.
  both.crs = "EPSG:26914";
  const ImportSummary p = ImportSurvey(both);
  EXPECT_EQ(p.imported[2], 72u);
  EXPECT_EQ(p.duplicates, 72u);
  back = ReadBack(dir.File("both.gpkg"));
  // Only the 72 kept points are indexed.
  EXPECT_EQ(back.rtree, 72);
  EXPECT_EQ(back.rtreeCheck, "ok");
  worst = 0;
  for (const auto& [label, centre] : centres) {
    ASSERT_EQ(back.geometry.count(label), 1u) << label;
    const OGRGeometry* g = back.geometry.at(label).get();
    ASSERT_EQ(wkbFlatten(g->getGeometryType()), wkbPoint);
    EXPECT_EQ(back.kind.at(label), "centre");
    worst = std::max({worst, std::abs(g->toPoint()->getX() - centre.first),
                      std::abs(g->toPoint()->getY() - centre.second)});
  }
  EXPECT_LT(worst, 1e-9);
}

// a.gpkg holds 144 quarters, and b.shp the first 10 of them again. b.shp is listed first, so its
// 10 are kept and a.gpkg's same 10 count as duplicates: 134 from a.gpkg and 10 from b.shp.
TEST(SurveyImport, DuplicatesAcrossFilesKeepTheFirst) {
  TempDir dir;
  std::vector<Row> a = AtsRows(MovedCells("5", 50, 9, TownshipArea::kQuarter));
  std::vector<Row> b = AtsRows(MovedCells("5", 50, 9, TownshipArea::kQuarter));
  b.resize(10);
  Srs ats(3400);
  WriteLayer(dir.File("a.gpkg"), "GPKG", &ats.srs, wkbPolygon, kAtsFields, a);
  WriteLayer(dir.File("b.shp"), "ESRI Shapefile", &ats.srs, wkbPolygon, kAtsFields, b);
  const ImportSummary s =
      ImportSurvey(Options({dir.File("b.shp"), dir.File("a.gpkg")}, dir.File("survey.gpkg")));
  EXPECT_EQ(s.imported[1], 144u);
  EXPECT_EQ(s.duplicates, 10u);
  const Imported back = ReadBack(dir.File("survey.gpkg"));
  std::map<std::string, int> sources;
  for (const auto& [label, source] : back.source) ++sources[source];
  EXPECT_EQ(sources, (std::map<std::string, int>{{"a.gpkg", 134}, {"b.shp", 10}}));
}

TEST(SurveyImport, LabelField) {
  TempDir dir;
  std::vector<Row> rows;
  const std::vector<MovedCell> cells = MovedCells("5", 50, 9, TownshipArea::kQuarter);
  // Returns the named quarter's ring, so the place check finds each good row where its label says.
  // The two refused rows simply take cells[2] and cells[3].
  auto ring = [&cells](const std::string& label) {  // the cell's own, where the check wants it
    return std::find_if(cells.begin(), cells.end(), [&](const MovedCell& c) { return c.label == label; })->ring;
  };
  rows.push_back({{"NW-22-050-09W5"}, PolygonOf(ring("NW-22-050-09W5"))});
  rows.push_back({{"SE 36-50-9 W5M"}, PolygonOf(ring("SE-36-050-09W5"))});
  rows.push_back({{"N1/2-22-050-09W5"}, PolygonOf(cells[2].ring)});
  rows.push_back({{""}, PolygonOf(cells[3].ring)});
  Srs nad83(4269);
  WriteLayer(dir.File("desc.geojson"), "GeoJSON", &nad83.srs, wkbPolygon, {"LEGAL_DESC"}, rows);
  ImportOptions o = Options({dir.File("desc.geojson")}, dir.File("survey.gpkg"));
  o.usePreset = false;
  // The option is lower case while the layer's field is LEGAL_DESC, and the import still finds it.
  o.labelField = "legal_desc";
  const ImportSummary s = ImportSurvey(o);
  EXPECT_EQ(s.imported[1], 2u);
  EXPECT_EQ(s.skipped, 2u);
  ASSERT_EQ(s.reasons.size(), 2u);
  // 3 is the number this layer gives its fourth row, the one whose field was left unset;
  // reasons[0] is the half section.
  EXPECT_EQ(s.reasons[1], "desc.geojson:3: no description");
  const Imported back = ReadBack(dir.File("survey.gpkg"));
  EXPECT_EQ(back.geometry.count("NW-22-050-09W5"), 1u);
  EXPECT_EQ(back.geometry.count("SE-36-050-09W5"), 1u);
}

TEST(SurveyImport, BadInputStopsWithoutAFile) {
  TempDir dir;
  std::vector<Row> rows = AtsRows(MovedCells("5", 50, 9, TownshipArea::kSection));
  Srs ats(3400);
  WriteLayer(dir.File("ats.gpkg"), "GPKG", &ats.srs, wkbPolygon, kAtsFields, rows);
  std::vector<Row> other = AtsRows(MovedCells("5", 50, 9, TownshipArea::kSection));
  // The same rows with fields named A to F, so the ATS preset finds none of its names.
  WriteLayer(dir.File("names.gpkg"), "GPKG", &ats.srs, wkbPolygon, {"A", "B", "C", "D", "E", "F"}, other);
  { std::ofstream(dir.File("junk.gpkg")) << "not a geopackage\n"; }
  { std::ofstream(dir.File("nocrs.csv")) << "MER,RGE,TWP,SEC,X,Y\n5,9,50,1,500000,6000000\n"; }
  { std::ofstream(dir.File("nogeom.csv")) << "MER,RGE,TWP,SEC\n5,9,50,1\n"; }
  // Listed before the cases; every failed import must leave this list unchanged, with no output or
  // partial file.
  const std::vector<std::string> before = dir.Names();

  struct Case {
    ImportOptions options;
    const char* message;  // the start of the error
  };
  ImportOptions fields = Options({dir.File("names.gpkg")}, dir.File("out.gpkg"));
  fields.usePreset = false;
  // M is not a field of names.gpkg, so naming the fields by hand fails the same way as the preset.
  fields.fields = {"M", "B", "C", "", "", ""};
  ImportOptions label = Options({dir.File("ats.gpkg")}, dir.File("out.gpkg"));
  label.usePreset = false;
  label.labelField = "DESC";
  ImportOptions layer = Options({dir.File("ats.gpkg")}, dir.File("out.gpkg"));
  // A layer name absent from ats.gpkg; the error then starts with the quoted name.
  layer.layer = "parcels";
  ImportOptions badCrs = Options({dir.File("nocrs.csv")}, dir.File("out.gpkg"));
  badCrs.crs = "EPSG:nothing";
  ImportOptions nothing = Options({dir.File("ats.gpkg")}, dir.File("out.gpkg"));
  nothing.usePreset = false;
  nothing.labelField = "SEC";  // "1", "2", ...: no feature names a cell
  // A good first input does not rescue the run when the second input cannot be opened. An output
  // in a directory that does not exist fails as "cannot write".
  const Case cases[] = {
      {Options({dir.File("missing.gpkg")}, dir.File("out.gpkg")), "cannot open '"},
      {Options({dir.File("ats.gpkg"), dir.File("junk.gpkg")}, dir.File("out.gpkg")), "cannot open '"},
      {Options({dir.File("names.gpkg")}, dir.File("out.gpkg")), "the layer 'cells' of '"},
      {fields, "the layer 'cells' of '"},
      {label, "the layer 'cells' of '"},
      {layer, "'"},
      {Options({dir.File("nocrs.csv")}, dir.File("out.gpkg")), "the layer 'nocrs' of '"},
      {Options({dir.File("nogeom.csv")}, dir.File("out.gpkg")), "the layer 'nogeom' of '"},
      {badCrs, "--crs 'EPSG:nothing' is not a CRS"},
      {Options({dir.File("ats.gpkg")}, dir.File("nodir/out.gpkg")), "cannot write '"},
  };
  for (const Case& c : cases) {
    try {
      ImportSurvey(c.options);
      ADD_FAILURE() << c.message << ": no error";
    } catch (const Error& e) {
      // rfind with position 0 matches only at the start, so this checks that the message begins
      // with the expected text.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
    EXPECT_EQ(dir.Names(), before) << c.message;
  }
  // The messages name what to do.
  try {
    ImportSurvey(Options({dir.File("nocrs.csv")}, dir.File("out.gpkg")));
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("has no CRS: give --crs EPSG:NNNN"), std::string::npos) << e.what();
  }
  try {
    ImportSurvey(Options({dir.File("names.gpkg")}, dir.File("out.gpkg")));
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("(it has: A, B, C, D, E, F)"), std::string::npos) << e.what();
  }
  // Nothing imported: a summary, no file.
  const ImportSummary s = ImportSurvey(nothing);
  // Refused rows do not throw: all 36 are skipped, and with nothing imported no output file is
  // made.
  EXPECT_EQ(s.Imported(), 0u);
  EXPECT_EQ(s.skipped, 36u);
  EXPECT_EQ(dir.Names(), before);
}

}  // namespace
}  // namespace ostrel::gis::survey
