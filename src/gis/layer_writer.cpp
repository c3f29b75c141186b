#include "gis/layer_writer.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "gis/deferred_rtree.h"
#include "gis/gdal_support.h"
#include "gis/gpkg_rows.h"

namespace ostrel::gis {

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kTransactionSize = 100000;

}  // namespace

struct LayerWriter::State {
  TemporarySqliteSettings settings;  // first: outlives the dataset
  // The SRS is declared before the dataset so that it outlives it.
  OGRSpatialReference srs;
  GDALDatasetUniquePtr dataset;
  OGRLayer* layer = nullptr;
  OGRFeatureUniquePtr feature;  // reused row by row; before the dataset is closed
  std::string driverName;
  std::filesystem::path output;
  std::filesystem::path temporary;
  std::vector<std::string> fields;
  std::uint64_t count = 0;
  bool wktColumn = false;  // CSV: the geometry as WKT in field 0
  bool transactions = false;
  bool inTransaction = false;
  bool finished = false;
  // GeoPackage: the spatial index is packed from these boxes at the end.
  bool deferredIndex = false;
  DeferredRtree index;
  // GeoPackage: the rows go straight into the table made through GDAL.
  std::unique_ptr<GeoPackageRows> rows;

  // The steps of opening: the temporary file, its one layer, the fields,
  // and for a GeoPackage the table handed over to our own connection.
  void CreateDataset(GDALDriver& gdalDriver, Datum datum, const std::string& nameField);
  void CreateLayer(GeometryKind kind);
  void CreateFields();
  void HandOverToSqlite(Datum datum);

  void Begin() {
    if (transactions && !inTransaction) {
      inTransaction = dataset->StartTransaction() == OGRERR_NONE;
    }
  }
  void Commit() {
    if (inTransaction) {
      inTransaction = false;
      if (dataset->CommitTransaction() != OGRERR_NONE)
        QuietGdalErrors::Raise("cannot write the layer");
    }
  }
  // Removes the temporary file (and a Shapefile's sidecars).
  void Discard() {
    QuietGdalErrors guard;
    rows.reset();
    feature.reset();
    dataset.reset();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName.c_str());
    std::error_code ec;
    if (driver != nullptr && std::filesystem::exists(temporary, ec)) {
      if (driver->Delete(temporary.string().c_str()) != CE_None)
        std::filesystem::remove(temporary, ec);
    }
  }

  // Moves the finished file (and a Shapefile's sidecars) to the output.
  void Rename() {
    std::error_code ec;
    if (driverName == "ESRI Shapefile") {
      // The sidecars move with the .shp; the .shp goes last, so a reader never
      // finds it without them.
      for (const char* ext : {".shx", ".dbf", ".prj", ".cpg", ".shp"}) {
        fs::path from = temporary;
        fs::path to = output;
        from.replace_extension(ext);
        to.replace_extension(ext);
        if (!fs::exists(from, ec)) {
          fs::remove(to, ec);
          continue;
        }
        fs::rename(from, to, ec);
        if (ec) {
          Discard();
          throw Error("cannot rename to '" + to.string() + "': " + ec.message());
        }
      }
    } else {
      std::filesystem::rename(temporary, output, ec);
      if (ec) {
        Discard();
        throw Error("cannot rename to '" + output.string() + "': " + ec.message());
      }
    }
  }

  // GeoJSON and CSV: GDAL writes them without checking its writes (a full
  // disk leaves a cut file and no error), so the file is read back and its
  // features counted before it replaces the output.
  void CheckWhole() {
    if (driverName != "GeoJSON" && driverName != "CSV") return;
    const char* const drivers[] = {driverName.c_str(), nullptr};
    GDALDatasetUniquePtr back(GDALDataset::Open(temporary.string().c_str(),
                                                GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers));
    OGRLayer* written = back ? back->GetLayer(0) : nullptr;
    const bool whole = written != nullptr &&
                       static_cast<std::uint64_t>(written->GetFeatureCount(TRUE)) == count;
    back.reset();
    if (whole) return;
    struct statvfs space {};
    const bool full = statvfs(temporary.parent_path().empty() ? "." : temporary.parent_path().c_str(),
                              &space) == 0 && space.f_bavail == 0;
    Discard();
    throw Error("cannot write '" + output.string() + "': " +
                (full ? "No space left on device" : "the file written is incomplete"));
  }

  // The rows go in a chunk at a time on another thread, so which feature
  // failed is not known here: the reason alone.
  [[noreturn]] void Fail(const std::string& why) { throw Error("cannot write the features: " + why); }

  void Write(const std::vector<std::string>& values, std::unique_ptr<OGRGeometry> geometry) {
    QuietGdalErrors guard;
    if (count % kTransactionSize == 0) {
      Commit();
      Begin();
    }
    // One feature serves every row: its fields are set each time, those past
    // the row's values NULL (written as null, so every format keeps the field).
    if (!feature) feature.reset(OGRFeature::CreateFeature(layer->GetLayerDefn()));
    feature->SetFID(OGRNullFID);
    const std::size_t n = std::min(values.size(), fields.size());
    const int first = wktColumn ? 1 : 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i < n)
        feature->SetField(static_cast<int>(i) + first, values[i].c_str());
      else
        feature->SetFieldNull(static_cast<int>(i) + first);
    }
    if (wktColumn) {
      if (geometry) {
        char* wkt = nullptr;
        geometry->exportToWkt(&wkt);
        feature->SetField(0, wkt);
        CPLFree(wkt);
      } else {
        feature->UnsetField(0);
      }
    } else if (geometry) {
      geometry->assignSpatialReference(&srs);
      feature->SetGeometryDirectly(geometry.release());
    } else {
      feature->SetGeometryDirectly(nullptr);
    }
    if (layer->CreateFeature(feature.get()) != OGRERR_NONE)
      QuietGdalErrors::Raise("cannot write feature " + std::to_string(count + 1));
    ++count;
  }
};

// out.tmp-<pid>.gpkg beside the output, so the rename stays on one file
// system; the layer's CRS, the datum's.
void LayerWriter::State::CreateDataset(GDALDriver& gdalDriver, Datum datum,
                                       const std::string& nameField) {
  if (const std::string missing = MissingFolder(output.string()); !missing.empty())
    throw Error(missing);
  temporary = TemporaryPath(output.string());
  srs.importFromEPSG(GeographicEpsg(datum));
  srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);

  CPLStringList datasetOptions;
  if (driverName == "KML" && !nameField.empty())
    datasetOptions.SetNameValue("NameField", nameField.c_str());
  dataset.reset(gdalDriver.Create(temporary.string().c_str(), 0, 0, 0, GDT_Unknown,
                                  datasetOptions.List()));
  if (!dataset) QuietGdalErrors::Raise("cannot write '" + output.string() + "'");
}

// The layer, named after the output.
void LayerWriter::State::CreateLayer(GeometryKind kind) {
  CPLStringList layerOptions;
  // A GeoPackage's spatial index is made empty with the layer and filled
  // in one pass at the end, not row by row.
  deferredIndex = driverName == "GPKG";
  if (deferredIndex) {
    layerOptions.SetNameValue("SPATIAL_INDEX", "NO");
    // The layer's own columns give way to input columns of their names.
    layerOptions.SetNameValue("FID", FreeName("fid", fields).c_str());
    layerOptions.SetNameValue("GEOMETRY_NAME", FreeName("geom", fields).c_str());
  }
  // A Shapefile's text in UTF-8, said so in its .cpg: the driver's default
  // (Latin-1) loses every character outside it.
  if (driverName == "ESRI Shapefile") layerOptions.SetNameValue("ENCODING", "UTF-8");
  const OGRwkbGeometryType type = kind == GeometryKind::kPoint ? wkbPoint : wkbPolygon;
  const bool csv = driverName == "CSV";
  if (csv) {
    // The geometry goes as WKT text into a first column named "geometry"
    // (the driver's own WKT column is named WKT or _WKT...); text that looks
    // like a number is written unquoted.
    layerOptions.SetNameValue("STRING_QUOTING", "IF_NEEDED");
    wktColumn = true;
  }
  layer = dataset->CreateLayer(output.stem().string().c_str(), csv ? nullptr : &srs,
                               csv ? wkbNone : type, layerOptions.List());
  if (layer != nullptr && csv) {
    OGRFieldDefn geometry(FreeName("geometry", fields).c_str(), OFTString);
    if (layer->CreateField(&geometry) != OGRERR_NONE) layer = nullptr;
  }
  if (layer == nullptr) {
    Discard();
    QuietGdalErrors::Raise("cannot create a layer in '" + output.string() + "'");
  }
}

// The fields, all strings, by their laundered names (set in fields before
// the layer is made).
void LayerWriter::State::CreateFields() {
  for (const std::string& name : fields) {
    OGRFieldDefn field(name.c_str(), OFTString);
    if (layer->CreateField(&field, /*bApproxOK=*/FALSE) != OGRERR_NONE) {
      Discard();
      QuietGdalErrors::Raise("cannot create the field '" + name + "' in '" + output.string() + "'");
    }
  }
}

// GeoPackage: the spatial index set aside, GDAL's connection closed with
// the empty table made; the rows go in through one of our own.
void LayerWriter::State::HandOverToSqlite(Datum datum) {
  const std::string path = output.string();
  std::string error;
  if (!DeferRtree(*dataset, layer->GetName(), layer->GetGeometryColumn(), index, error)) {
    Discard();
    throw Error(error + " of '" + path + "'");
  }
  std::vector<std::string> columns;
  OGRFeatureDefn* definition = layer->GetLayerDefn();
  for (int i = 0; i < definition->GetFieldCount(); ++i)
    columns.emplace_back(definition->GetFieldDefn(i)->GetNameRef());
  const std::string table = layer->GetName();
  const std::string geometryColumn = layer->GetGeometryColumn();
  const std::string fidColumn = layer->GetFIDColumn();
  layer = nullptr;
  CPLErrorReset();
  dataset.reset();
  if (GdalFailed()) {
    const std::string message = CPLGetLastErrorMsg();
    Discard();
    throw Error("cannot write '" + path + "': " + message);
  }
  rows = std::make_unique<GeoPackageRows>();
  if (!rows->Open(temporary.string(), table, fidColumn, geometryColumn, columns,
                  GeographicEpsg(datum), index, error)) {
    Discard();
    throw Error("cannot write '" + path + "': " + error);
  }
}

LayerWriter::LayerWriter(const std::string& path, const std::string& driver, Datum datum,
                         GeometryKind kind, const std::vector<std::string>& fieldNames,
                         const std::string& nameField)
    : state_(std::make_unique<State>()) {
  GDALAllRegister();
  QuietGdalErrors guard;
  State& s = *state_;
  s.driverName = driver;
  s.output = path;
  GDALDriver* gdalDriver = GetGDALDriverManager()->GetDriverByName(driver.c_str());
  if (gdalDriver == nullptr) throw Error("no GDAL driver " + driver);
  s.fields = LaunderFieldNames(fieldNames, driver);
  s.CreateDataset(*gdalDriver, datum, nameField);
  s.CreateLayer(kind);
  s.CreateFields();
  if (s.deferredIndex) {
    s.HandOverToSqlite(datum);
    return;
  }
  s.transactions = s.dataset->TestCapability(ODsCTransactions) != 0;
}

LayerWriter::~LayerWriter() {
  if (state_ && !state_->finished) {
    try {
      if (state_->inTransaction) state_->dataset->RollbackTransaction();
    } catch (...) {
    }
    state_->Discard();
  }
}

void LayerWriter::AddPoint(const std::vector<std::string>& values, double latitude,
                           double longitude) {
  if (state_->rows) {
    std::string error;
    if (!state_->rows->AddPoint(values, latitude, longitude, error)) state_->Fail(error);
    return;
  }
  state_->Write(values, std::make_unique<OGRPoint>(longitude, latitude));
}

void LayerWriter::AddPolygon(const std::vector<std::string>& values, const GeoRing& ring) {
  if (state_->rows) {
    std::string error;
    if (!state_->rows->AddPolygon(values, ring, error)) state_->Fail(error);
    return;
  }
  if (ring.size() < 3) {
    AddEmpty(values);
    return;
  }
  auto linear = std::make_unique<OGRLinearRing>();
  linear->setNumPoints(static_cast<int>(ring.size() + 1));
  for (std::size_t i = 0; i < ring.size(); ++i)
    linear->setPoint(static_cast<int>(i), ring[i].longitude, ring[i].latitude);
  linear->setPoint(static_cast<int>(ring.size()), ring[0].longitude, ring[0].latitude);
  auto polygon = std::make_unique<OGRPolygon>();
  polygon->addRingDirectly(linear.release());
  state_->Write(values, std::move(polygon));
}

void LayerWriter::AddEmpty(const std::vector<std::string>& values) {
  if (state_->rows) {
    std::string error;
    if (!state_->rows->AddEmpty(values, error)) state_->Fail(error);
    return;
  }
  state_->Write(values, nullptr);
}

void LayerWriter::Finish() {
  State& s = *state_;
  QuietGdalErrors guard;
  if (s.rows) {
    std::string error;
    if (!s.rows->Finish(error)) {
      s.Discard();
      throw Error("cannot write '" + s.output.string() + "': " + error);
    }
    s.count = s.rows->Count();
    s.rows.reset();
    s.Rename();
    s.finished = true;
    return;
  }
  s.Commit();
  if (s.layer->SyncToDisk() != OGRERR_NONE)
    QuietGdalErrors::Raise("cannot write '" + s.output.string() + "'");
  // Closing writes what is left; GDAL 3.6 reports close errors only through
  // the error state.
  s.feature.reset();
  CPLErrorReset();
  s.dataset.reset();
  if (GdalFailed()) {
    const std::string message = CPLGetLastErrorMsg();
    s.Discard();
    throw Error("cannot write '" + s.output.string() + "': " + message);
  }
  s.CheckWhole();
  s.Rename();
  s.finished = true;
}

const std::vector<std::string>& LayerWriter::FieldNames() const { return state_->fields; }

std::uint64_t LayerWriter::Count() const {
  return state_->rows ? state_->rows->Count() : state_->count;
}

}  // namespace ostrel::gis
