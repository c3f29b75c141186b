#include "gis/survey_import.h"

#include <unistd.h>

#include <algorithm>
#include <exception>
#include <thread>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_set>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "gis/batch_queue.h"
#include "gis/deferred_rtree.h"
#include "gis/gdal_support.h"
#include "gis/packed_rtree.h"
#include "gis/survey_format.h"

namespace ostrel::gis::survey {

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kTransactionSize = 100000;
constexpr std::uint64_t kProgressEvery = 8192;

// The GeoPackage being written: cells and the format row, under a
// temporary name until Finish(), which packs the spatial index of every
// cell written (their boxes are kept until then) and renames the file.
class CellWriter {
 public:
  explicit CellWriter(const std::string& output) : output_(output) {
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
    if (driver == nullptr) throw Error("GDAL has no GeoPackage driver");
    const fs::path out(output);
    temporary_ = out.parent_path() /
                 (out.stem().string() + ".tmp-" + std::to_string(getpid()) + out.extension().string());
    srs_.importFromEPSG(kEpsg);
    srs_.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    dataset_.reset(driver->Create(temporary_.string().c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!dataset_) QuietGdalErrors::Raise("cannot write '" + output + "'");
    CPLStringList infoOptions;
    infoOptions.SetNameValue("ASPATIAL_VARIANT", "GPKG_ATTRIBUTES");
    info_ = dataset_->CreateLayer(kInfoTable, nullptr, wkbNone, infoOptions.List());
    if (info_ == nullptr) Fail("cannot create the info table in '" + output + "'");
    for (const char* name : {kInfoKeyField, kInfoValueField}) {
      OGRFieldDefn field(name, OFTString);
      if (info_->CreateField(&field, FALSE) != OGRERR_NONE) Fail("cannot write '" + output + "'");
    }
    CPLStringList options;
    options.SetNameValue("SPATIAL_INDEX", "NO");
    options.SetNameValue("GEOMETRY_NAME", "geom");
    cells_ = dataset_->CreateLayer(kCellTable, &srs_, wkbUnknown, options.List());
    if (cells_ == nullptr) Fail("cannot create the cell table in '" + output + "'");
    for (const char* name : {kLabelField, kAreaField, kKindField, kSourceField}) {
      OGRFieldDefn field(name, OFTString);
      if (cells_->CreateField(&field, FALSE) != OGRERR_NONE)
        Fail("cannot create the field '" + std::string(name) + "' in '" + output + "'");
    }
    // The spatial index is made while the table is empty, with its
    // triggers, and the one that fills it on every insert is set aside:
    // the index is packed in one pass at the end.
    std::string error;
    if (!DeferRtree(*dataset_, kCellTable, "geom", index_, error)) Fail(error + " of '" + output + "'");
    feature_.reset(OGRFeature::CreateFeature(cells_->GetLayerDefn()));
  }

  ~CellWriter() {
    if (finished_) return;
    if (inTransaction_ && dataset_) dataset_->RollbackTransaction();
    Discard();
  }
  CellWriter(const CellWriter&) = delete;
  CellWriter& operator=(const CellWriter&) = delete;

  void Add(const std::string& label, const char* area, const char* kind, const std::string& source,
           std::unique_ptr<OGRGeometry> geometry) {
    if (count_ % kTransactionSize == 0) {
      Commit();
      inTransaction_ = dataset_->StartTransaction() == OGRERR_NONE;
    }
    OGREnvelope extent;
    geometry->getEnvelope(&extent);
    feature_->SetFID(OGRNullFID);
    feature_->SetField(0, label.c_str());
    feature_->SetField(1, area);
    feature_->SetField(2, kind);
    feature_->SetField(3, source.c_str());
    feature_->SetGeometryDirectly(geometry.release());
    if (cells_->CreateFeature(feature_.get()) != OGRERR_NONE)
      QuietGdalErrors::Raise("cannot write cell " + label);
    boxes_.push_back(RoundedBox(feature_->GetFID(), extent.MinX, extent.MaxX, extent.MinY, extent.MaxY));
    ++count_;
  }

  void Finish() {
    Commit();
    OGRFeatureUniquePtr row(OGRFeature::CreateFeature(info_->GetLayerDefn()));
    row->SetField(0, kFormatKey);
    row->SetField(1, kFormatValue);
    if (info_->CreateFeature(row.get()) != OGRERR_NONE) Fail("cannot write '" + output_ + "'");
    feature_.reset();
    // Closing flushes the rows (the spatial index, set aside, is packed
    // after); GDAL 3.6 reports close errors only through the error state.
    CPLErrorReset();
    dataset_.reset();
    if (GdalFailed())
      Fail("cannot write '" + output_ + "': " + CPLGetLastErrorMsg());
    WriteIndex();
    std::error_code ec;
    fs::rename(temporary_, output_, ec);
    if (ec) Fail("cannot rename to '" + output_ + "': " + ec.message());
    finished_ = true;
  }

 private:
  // Reopens the closed file and writes the packed spatial index of every
  // cell into the index's tables, then puts the insert trigger back.
  void WriteIndex() {
    dataset_.reset(GDALDataset::Open(temporary_.string().c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE,
                                     nullptr, nullptr, nullptr));
    if (!dataset_) Fail("cannot write '" + output_ + "'");
    std::string error;
    if (!FinishRtree(*dataset_, index_, boxes_, error)) Fail(error + " of '" + output_ + "'");
    CPLErrorReset();
    dataset_.reset();
    if (GdalFailed())
      Fail("cannot write '" + output_ + "': " + CPLGetLastErrorMsg());
  }

  void Commit() {
    if (!inTransaction_) return;
    inTransaction_ = false;
    if (dataset_->CommitTransaction() != OGRERR_NONE)
      QuietGdalErrors::Raise("cannot write '" + output_ + "'");
  }
  [[noreturn]] void Fail(const std::string& what) {
    const std::string message = CPLGetLastErrorMsg();
    Discard();
    throw Error(message.empty() || what.find(message) != std::string::npos ? what
                                                                           : what + ": " + message);
  }
  // Removes the temporary file and what GDAL keeps beside it while
  // writing (the spatial index being built, a journal).
  void Discard() {
    inTransaction_ = false;
    feature_.reset();
    dataset_.reset();
    std::error_code ec;
    fs::remove(temporary_, ec);
    const std::string prefix = temporary_.filename().string();
    const fs::path dir = temporary_.parent_path().empty() ? fs::path(".") : temporary_.parent_path();
    for (const auto& e : fs::directory_iterator(dir, ec))
      if (e.path().filename().string().rfind(prefix, 0) == 0) fs::remove(e.path(), ec);
  }

  TemporarySqliteSettings settings_;  // first: outlives the dataset
  OGRSpatialReference srs_;   // before the dataset: outlives it
  GDALDatasetUniquePtr dataset_;
  OGRLayer* cells_ = nullptr;
  OGRLayer* info_ = nullptr;
  OGRFeatureUniquePtr feature_;
  std::string output_;
  fs::path temporary_;
  std::uint64_t count_ = 0;
  std::vector<IndexBox> boxes_;  // of every cell written, for the index
  DeferredRtree index_;  // set aside until Finish()
  bool inTransaction_ = false;
  bool finished_ = false;
};

struct TransformDeleter {
  void operator()(OGRCoordinateTransformation* t) const { OGRCoordinateTransformation::DestroyCT(t); }
};
using TransformPtr = std::unique_ptr<OGRCoordinateTransformation, TransformDeleter>;

// One input, opened and checked before anything is written.
struct Input {
  std::string path;
  std::string source;  // its base name
  GDALDatasetUniquePtr dataset;
  OGRLayer* layer = nullptr;
  std::int64_t count = -1;
  // Field indexes: the parts, or the description.
  int parts[6] = {-1, -1, -1, -1, -1, -1};
  int labelField = -1;
  int corners[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  OGRSpatialReference srs;
  TransformPtr transform;  // null: already NAD83 geographic
};

std::string FieldList(OGRLayer* layer) {
  std::string list;
  const OGRFeatureDefn* defn = layer->GetLayerDefn();
  for (int i = 0; i < defn->GetFieldCount(); ++i)
    list += std::string(i ? ", " : "") + defn->GetFieldDefn(i)->GetNameRef();
  return list.empty() ? "(none)" : list;
}

bool IsCsvLike(const std::string& path) {
  const std::string ext = Lower(fs::path(path).extension().string());
  return ext == ".csv" || ext == ".tsv" || ext == ".txt";
}

// The transformation from a CRS given as text or taken from a layer to
// NAD83 geographic; null when they are the same.
TransformPtr ToNad83(OGRSpatialReference& from, const std::string& what) {
  from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  OGRSpatialReference nad83;
  nad83.importFromEPSG(kEpsg);
  nad83.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  if (from.IsSame(&nad83)) return nullptr;
  TransformPtr t(OGRCreateCoordinateTransformation(&from, &nad83));
  if (!t) QuietGdalErrors::Raise("cannot reproject " + what + " to NAD83 (EPSG:4269)");
  return t;
}

void ReadCrs(const std::string& text, const std::string& option, OGRSpatialReference& srs) {
  if (srs.SetFromUserInput(text.c_str()) != OGRERR_NONE)
    throw Error(option + " '" + text + "' is not a CRS (give EPSG:NNNN)");
}

void OpenInput(const ImportOptions& options, Input& in) {
  CPLStringList openOptions;
  if (IsCsvLike(in.path)) {
    openOptions.SetNameValue("X_POSSIBLE_NAMES", "X,LON,LONG,LONGITUDE,EASTING");
    openOptions.SetNameValue("Y_POSSIBLE_NAMES", "Y,LAT,LATITUDE,NORTHING");
    openOptions.SetNameValue("GEOM_POSSIBLE_NAMES", "WKT,GEOMETRY");
    openOptions.SetNameValue("KEEP_GEOM_COLUMNS", "NO");
  }
  CPLErrorReset();
  in.dataset.reset(GDALDataset::Open(in.path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr,
                                     openOptions.List(), nullptr));
  if (!in.dataset) QuietGdalErrors::Raise("cannot open '" + in.path + "' as a GIS layer");
  in.source = fs::path(in.path).filename().string();
  if (!options.layer.empty()) {
    in.layer = in.dataset->GetLayerByName(options.layer.c_str());
    if (in.layer == nullptr) {
      std::string names;
      for (OGRLayer* l : in.dataset->GetLayers()) names += std::string(names.empty() ? "" : ", ") + l->GetName();
      throw Error("'" + in.path + "' has no layer '" + options.layer + "' (it has: " + names + ")");
    }
  } else {
    if (in.dataset->GetLayerCount() < 1) throw Error("'" + in.path + "' holds no layer");
    in.layer = in.dataset->GetLayer(0);
  }
  OGRFeatureDefn* defn = in.layer->GetLayerDefn();
  const std::string where = "the layer '" + std::string(in.layer->GetName()) + "' of '" + in.path + "'";

  // The fields that name a cell.
  if (!options.labelField.empty()) {
    in.labelField = defn->GetFieldIndex(options.labelField.c_str());
    if (in.labelField < 0)
      throw Error(where + " has no field '" + options.labelField + "' (it has: " + FieldList(in.layer) + ")");
  } else {
    static const char* const kPartNames[6] = {"meridian", "range", "township", "section", "quarter", "lsd"};
    if (options.usePreset) {
      const PresetNames& p = AtsPreset();
      const std::array<const char*, 5>* lists[6] = {&p.meridian, &p.range,   &p.township,
                                                    &p.section,  &p.quarter, &p.lsd};
      for (int i = 0; i < 6; ++i)
        for (const char* name : *lists[i])
          if (name != nullptr && in.parts[i] < 0) in.parts[i] = defn->GetFieldIndex(name);
    } else {
      const std::string* names[6] = {&options.fields.meridian, &options.fields.range,
                                     &options.fields.township, &options.fields.section,
                                     &options.fields.quarter,  &options.fields.lsd};
      for (int i = 0; i < 6; ++i) {
        if (names[i]->empty()) continue;
        in.parts[i] = defn->GetFieldIndex(names[i]->c_str());
        if (in.parts[i] < 0)
          throw Error(where + " has no field '" + *names[i] + "' for the " + kPartNames[i] +
                      " (it has: " + FieldList(in.layer) + ")");
      }
    }
    for (int i = 0; i < 3; ++i)
      if (in.parts[i] < 0)
        throw Error(where + " has no " + kPartNames[i] + " field" +
                    (options.usePreset ? " of the ATS preset (MER, RGE, TWP, SEC, QS, LS)" : "") +
                    " (it has: " + FieldList(in.layer) +
                    "); name the fields with --fields or give --label-field");
  }

  if (options.corners) {
    for (int i = 0; i < 8; ++i) {
      in.corners[i] = defn->GetFieldIndex(options.cornerFields[i].c_str());
      if (in.corners[i] < 0)
        throw Error(where + " has no corner field '" + options.cornerFields[i] +
                    "' (it has: " + FieldList(in.layer) + ")");
    }
    const OGRSpatialReference* layerSrs = in.layer->GetSpatialRef();
    if (!options.cornerCrs.empty()) ReadCrs(options.cornerCrs, "--corner-crs", in.srs);
    else if (!options.crs.empty()) ReadCrs(options.crs, "--crs", in.srs);
    else if (layerSrs != nullptr) in.srs = *layerSrs;
    else throw Error("the corners of '" + in.path + "' have no CRS: give --corner-crs EPSG:NNNN");
  } else {
    if (in.layer->GetGeomType() == wkbNone || defn->GetGeomFieldCount() == 0)
      throw Error(where + " has no geometry (a CSV needs X and Y or lon and lat columns; a corner "
                          "table needs --corners)");
    const OGRSpatialReference* layerSrs = in.layer->GetSpatialRef();
    if (!options.crs.empty()) ReadCrs(options.crs, "--crs", in.srs);
    else if (layerSrs != nullptr) in.srs = *layerSrs;
    else throw Error(where + " has no CRS: give --crs EPSG:NNNN");
  }
  in.transform = ToNad83(in.srs, "'" + in.path + "'");
  in.count = in.layer->GetFeatureCount(FALSE);
}

// Whether two segments ab and cd meet (touching included).
bool SegmentsMeet(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
  auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
    const double v = (qx - px) * (ry - py) - (qy - py) * (rx - px);
    return (v > 0) - (v < 0);
  };
  const int d1 = side(cx, cy, dx, dy, ax, ay), d2 = side(cx, cy, dx, dy, bx, by);
  const int d3 = side(ax, ay, bx, by, cx, cy), d4 = side(ax, ay, bx, by, dx, dy);
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  auto on = [](double px, double py, double qx, double qy, double rx, double ry) {
    return std::min(px, qx) <= rx && rx <= std::max(px, qx) && std::min(py, qy) <= ry &&
           ry <= std::max(py, qy);
  };
  return (d1 == 0 && on(cx, cy, dx, dy, ax, ay)) || (d2 == 0 && on(cx, cy, dx, dy, bx, by)) ||
         (d3 == 0 && on(ax, ay, bx, by, cx, cy)) || (d4 == 0 && on(ax, ay, bx, by, dx, dy));
}

// A quick proof that a polygon of one small ring is valid: closed, with an
// area, no two edges meeting but at their shared vertex, no edge turning
// back on the one before. False means "not proven", and GEOS decides.
bool PlainlyValid(const OGRPolygon& polygon) {
  if (polygon.getNumInteriorRings() != 0) return false;
  const OGRLinearRing* ring = polygon.getExteriorRing();
  if (ring == nullptr) return false;
  const int n = ring->getNumPoints();
  if (n < 4 || n > 64 || !ring->get_IsClosed()) return false;
  std::vector<OGRRawPoint> p(static_cast<std::size_t>(n));
  ring->getPoints(p.data());
  const int edges = n - 1;
  for (int i = 0; i < edges; ++i)
    if (p[i].x == p[i + 1].x && p[i].y == p[i + 1].y) return false;
  for (int i = 0; i < edges; ++i) {
    const OGRRawPoint& a = p[i];
    const OGRRawPoint& b = p[i + 1];
    // The next edge must not fold back along this one.
    const OGRRawPoint& c = p[(i + 2) % n == 0 ? 1 : i + 2];
    const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    const double dot = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
    if (cross == 0 && dot < 0) return false;
    for (int j = i + 2; j < edges; ++j) {
      if (i == 0 && j == edges - 1) continue;  // they share the closing vertex
      if (SegmentsMeet(a.x, a.y, b.x, b.y, p[j].x, p[j].y, p[j + 1].x, p[j + 1].y)) return false;
    }
  }
  return polygon.get_Area() > 0;
}

// The polygon of largest area among the polygons of a geometry (a
// collection made by MakeValid, a multipolygon); null when there is none.
std::unique_ptr<OGRPolygon> LargestPolygon(const OGRGeometry& g, int& parts) {
  std::unique_ptr<OGRPolygon> best;
  double bestArea = -1;
  parts = 0;
  auto consider = [&](const OGRPolygon& p) {
    ++parts;
    const double area = p.get_Area();
    if (area > bestArea) {
      bestArea = area;
      best.reset(p.clone());
    }
  };
  const OGRwkbGeometryType type = wkbFlatten(g.getGeometryType());
  if (type == wkbPolygon) {
    consider(*g.toPolygon());
  } else if (OGR_GT_IsSubClassOf(type, wkbGeometryCollection)) {
    for (const OGRGeometry* part : *g.toGeometryCollection()) {
      int inner = 0;
      std::unique_ptr<OGRPolygon> p = LargestPolygon(*part, inner);
      if (p) {
        parts += inner - 1;
        consider(*p);
      }
    }
  }
  return best;
}

// A cell ready to be written.
struct Pending {
  std::string label;
  const char* area;
  const char* kind;
  const std::string* source;
  std::unique_ptr<OGRGeometry> geometry;
};
using Batch = std::vector<Pending>;
constexpr std::size_t kBatchSize = 4096;

// Reads, names, checks and reprojects the features of the inputs (on a
// thread of its own) and hands the cells on in batches.
struct Importer {
  const ImportOptions& options;
  ImportSummary& summary;
  BatchQueue<Batch>& queue;
  GridCheck grid;
  std::unordered_set<std::uint64_t> seen;
  Batch batch;

  void Skip(const Input& in, GIntBig fid, const std::string& reason) {
    ++summary.skipped;
    if (summary.reasons.size() < kReasonsKept)
      summary.reasons.push_back(in.source + ":" + std::to_string(fid) + ": " + reason);
  }

  bool NameCell(const Input& in, const OGRFeature& f, SurveyCell& cell, std::string& reason) {
    if (in.labelField >= 0) {
      if (!f.IsFieldSetAndNotNull(in.labelField)) {
        reason = "no description";
        return false;
      }
      return CellFromText(f.GetFieldAsString(in.labelField), cell, reason);
    }
    CellParts parts;
    std::string* slots[6] = {&parts.meridian, &parts.range,   &parts.township,
                             &parts.section,  &parts.quarter, &parts.lsd};
    for (int i = 0; i < 6; ++i)
      if (in.parts[i] >= 0 && f.IsFieldSetAndNotNull(in.parts[i]))
        *slots[i] = f.GetFieldAsString(in.parts[i]);
    return CellFromParts(parts, cell, reason);
  }

  // The cell's geometry in NAD83, or null with the reason.
  std::unique_ptr<OGRGeometry> Outline(const Input& in, OGRFeature& f, const char*& kind,
                                       std::string& reason) {
    std::unique_ptr<OGRGeometry> g(f.StealGeometry());
    if (!g || g->IsEmpty()) {
      reason = "empty geometry";
      return nullptr;
    }
    OGRwkbGeometryType type = wkbFlatten(g->getGeometryType());
    if (OGR_GT_IsNonLinear(type)) {
      g.reset(g->getLinearGeometry());
      if (!g) {
        reason = "a curved geometry that cannot be made linear";
        return nullptr;
      }
      type = wkbFlatten(g->getGeometryType());
    }
    g->flattenTo2D();
    if (type == wkbMultiPoint) {
      if (g->toMultiPoint()->getNumGeometries() != 1) {
        reason = "several points";
        return nullptr;
      }
      g.reset(g->toMultiPoint()->getGeometryRef(0)->clone());
      type = wkbPoint;
    }
    if (type == wkbPoint) {
      kind = "centre";
    } else if (type == wkbPolygon || type == wkbMultiPolygon) {
      kind = "outline";
      int parts = 1;
      if (type == wkbMultiPolygon) {
        std::unique_ptr<OGRPolygon> largest = LargestPolygon(*g, parts);
        if (!largest) {
          reason = "empty geometry";
          return nullptr;
        }
        if (parts > 1) ++summary.multipart;
        g = std::move(largest);
      }
      if (!PlainlyValid(*g->toPolygon()) && !g->IsValid()) {
        std::unique_ptr<OGRGeometry> made(g->MakeValid());
        std::unique_ptr<OGRPolygon> largest;
        if (made) largest = LargestPolygon(*made, parts);
        if (!largest || largest->IsEmpty() || largest->get_Area() <= 0) {
          reason = "an invalid polygon that cannot be repaired";
          return nullptr;
        }
        ++summary.repaired;
        g = std::move(largest);
      }
    } else {
      reason = std::string("a ") + OGRGeometryTypeToName(type) + ", not a polygon or a point";
      return nullptr;
    }
    if (in.transform && g->transform(in.transform.get()) != OGRERR_NONE) {
      reason = "cannot be reprojected to NAD83";
      return nullptr;
    }
    return g;
  }

  // The polygon of the four corners in NAD83, SW, SE, NE, NW.
  std::unique_ptr<OGRGeometry> Corners(const Input& in, const OGRFeature& f, std::string& reason) {
    static const char* const kNames[8] = {"NE easting", "NE northing", "NW easting", "NW northing",
                                          "SW easting", "SW northing", "SE easting", "SE northing"};
    double v[8];
    for (int i = 0; i < 8; ++i) {
      const char* text = f.IsFieldSetAndNotNull(in.corners[i]) ? f.GetFieldAsString(in.corners[i]) : "";
      if (!ReadCoordinate(text, v[i])) {
        reason = std::string(kNames[i]) + " '" + text + "' is not a number";
        return nullptr;
      }
    }
    // SW, SE, NE, NW from the NE, NW, SW, SE pairs.
    double x[4] = {v[4], v[6], v[0], v[2]};
    double y[4] = {v[5], v[7], v[1], v[3]};
    if (in.transform && !in.transform->Transform(4, x, y)) {
      reason = "corners that cannot be reprojected to NAD83";
      return nullptr;
    }
    auto ring = std::make_unique<OGRLinearRing>();
    ring->setNumPoints(5);
    for (int i = 0; i < 4; ++i) ring->setPoint(i, x[i], y[i]);
    ring->setPoint(4, x[0], y[0]);
    auto polygon = std::make_unique<OGRPolygon>();
    polygon->addRingDirectly(ring.release());
    if (!PlainlyValid(*polygon)) {
      reason = "corners that do not make a quadrilateral";
      return nullptr;
    }
    return polygon;
  }

  // False when the writer gave up.
  bool Flush() {
    if (batch.empty()) return true;
    Batch full;
    full.swap(batch);
    return queue.Push(std::move(full));
  }

  // False when the writer gave up.
  bool Run(Input& in, std::uint64_t& done, std::uint64_t total,
           const std::function<void(double)>& progress) {
    // The transformation is made again on this thread, with its own PROJ context.
    in.transform = ToNad83(in.srs, "'" + in.path + "'");
    in.layer->ResetReading();
    SurveyCell cell;
    std::string reason;
    for (;;) {
      OGRFeatureUniquePtr f(in.layer->GetNextFeature());
      if (!f) break;
      ++summary.features;
      if (progress && total > 0 && ++done % kProgressEvery == 0)
        progress(std::min(1.0, static_cast<double>(done) / static_cast<double>(total)));
      reason.clear();
      if (!NameCell(in, *f, cell, reason)) {
        Skip(in, f->GetFID(), reason);
        continue;
      }
      if (seen.count(cell.key) != 0) {
        ++summary.duplicates;
        continue;
      }
      if (!grid.Exists(cell)) {
        Skip(in, f->GetFID(), cell.label + " is not a cell of the grid");
        continue;
      }
      const char* kind = "corners";
      std::unique_ptr<OGRGeometry> g =
          options.corners ? Corners(in, *f, reason) : Outline(in, *f, kind, reason);
      if (!g) {
        Skip(in, f->GetFID(), cell.label + ": " + reason);
        continue;
      }
      batch.push_back({cell.label, AreaName(cell.area), kind, &in.source, std::move(g)});
      seen.insert(cell.key);
      ++summary.imported[static_cast<int>(cell.area)];
      if (batch.size() == kBatchSize && !Flush()) return false;
    }
    return true;
  }
};

}  // namespace

ImportSummary ImportSurvey(const ImportOptions& options, const std::function<void(double)>& progress) {
  GDALAllRegister();
  QuietGdalErrors quiet;
  if (options.inputs.empty()) throw Error("no input file");
  if (options.output.empty()) throw Error("no output file");
  // Every input is opened and checked before anything is written.
  std::vector<std::unique_ptr<Input>> inputs;
  std::uint64_t total = 0;
  for (const std::string& path : options.inputs) {
    auto in = std::make_unique<Input>();
    in->path = path;
    OpenInput(options, *in);
    if (in->count > 0) total += static_cast<std::uint64_t>(in->count);
    inputs.push_back(std::move(in));
  }
  ImportSummary summary;
  CellWriter writer(options.output);
  // One thread reads and prepares the cells while this one writes them.
  BatchQueue<Batch> queue;
  Importer importer{options, summary, queue, {}, {}, {}};
  std::exception_ptr readError;
  std::thread reader([&] {
    QuietGdalErrors readerQuiet;
    try {
      std::uint64_t done = 0;
      bool going = true;
      for (auto& in : inputs)
        if (going) going = importer.Run(*in, done, total, progress);
      if (going) importer.Flush();
    } catch (...) {
      readError = std::current_exception();
    }
    queue.Close();
  });
  try {
    Batch batch;
    while (queue.Pop(batch))
      for (Pending& p : batch) writer.Add(p.label, p.area, p.kind, *p.source, std::move(p.geometry));
  } catch (...) {
    queue.Abort();
    reader.join();
    throw;
  }
  reader.join();
  if (readError) std::rethrow_exception(readError);
  if (summary.Imported() == 0) return summary;  // the writer leaves no file
  writer.Finish();
  if (progress) progress(1.0);
  return summary;
}

}  // namespace ostrel::gis::survey
