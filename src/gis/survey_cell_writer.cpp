// The GeoPackage of a survey import written through GDAL: the tables made,
// the cells added in transactions, the index packed and the file renamed
// at the end.
#include "gis/survey_cell_writer.h"

#include <unistd.h>

#include <system_error>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>

#include "gis/layer_formats.h"
#include "gis/survey_format.h"

namespace ostrel::gis::survey {

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kTransactionSize = 100000;

}  // namespace

CellWriter::CellWriter(const std::string& output) : output_(output) {
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
  if (driver == nullptr) throw Error("GDAL has no GeoPackage driver");
  if (const std::string missing = MissingFolder(output); !missing.empty()) throw Error(missing);
  temporary_ = TemporaryPath(output);
  boxes_ = IndexBoxes(temporary_.parent_path().empty() ? "." : temporary_.parent_path().string());
  srs_.importFromEPSG(kEpsg);
  srs_.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  dataset_.reset(driver->Create(temporary_.string().c_str(), 0, 0, 0, GDT_Unknown, nullptr));
  if (!dataset_) QuietGdalErrors::Raise("cannot write '" + output + "'");
  CreateInfoTable();
  CreateCellTable();
  // The spatial index is made while the table is empty, with its
  // triggers, and the one that fills it on every insert is set aside:
  // the index is packed in one pass at the end.
  std::string error;
  if (!DeferRtree(*dataset_, kCellTable, "geom", index_, error)) Fail(error + " of '" + output + "'");
  feature_.reset(OGRFeature::CreateFeature(cells_->GetLayerDefn()));
}

CellWriter::~CellWriter() {
  if (finished_) return;
  if (inTransaction_ && dataset_) dataset_->RollbackTransaction();
  Discard();
}

// The key/value table that marks the file as ours (its row is written last).
void CellWriter::CreateInfoTable() {
  CPLStringList infoOptions;
  infoOptions.SetNameValue("ASPATIAL_VARIANT", "GPKG_ATTRIBUTES");
  info_ = dataset_->CreateLayer(kInfoTable, nullptr, wkbNone, infoOptions.List());
  if (info_ == nullptr) Fail("cannot create the info table in '" + output_ + "'");
  for (const char* name : {kInfoKeyField, kInfoValueField}) {
    OGRFieldDefn field(name, OFTString);
    if (info_->CreateField(&field, FALSE) != OGRERR_NONE) Fail("cannot write '" + output_ + "'");
  }
}

// The cell table, without its spatial index for now.
void CellWriter::CreateCellTable() {
  CPLStringList options;
  options.SetNameValue("SPATIAL_INDEX", "NO");
  options.SetNameValue("GEOMETRY_NAME", "geom");
  cells_ = dataset_->CreateLayer(kCellTable, &srs_, wkbUnknown, options.List());
  if (cells_ == nullptr) Fail("cannot create the cell table in '" + output_ + "'");
  for (const char* name : {kLabelField, kAreaField, kKindField, kSourceField}) {
    OGRFieldDefn field(name, OFTString);
    if (cells_->CreateField(&field, FALSE) != OGRERR_NONE)
      Fail("cannot create the field '" + std::string(name) + "' in '" + output_ + "'");
  }
}

void CellWriter::Add(const std::string& label, const char* area, const char* kind,
                     const std::string& source, std::unique_ptr<OGRGeometry> geometry) {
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
  boxes_.Add(RoundedBox(feature_->GetFID(), extent.MinX, extent.MaxX, extent.MinY, extent.MaxY));
  ++count_;
}

void CellWriter::Finish() {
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

// Reopens the closed file and writes the packed spatial index of every
// cell into the index's tables, then puts the insert trigger back.
void CellWriter::WriteIndex() {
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

void CellWriter::Commit() {
  if (!inTransaction_) return;
  inTransaction_ = false;
  if (dataset_->CommitTransaction() != OGRERR_NONE)
    QuietGdalErrors::Raise("cannot write '" + output_ + "'");
}

void CellWriter::Fail(const std::string& what) {
  const std::string message = CPLGetLastErrorMsg();
  Discard();
  throw Error(message.empty() || what.find(message) != std::string::npos ? what
                                                                         : what + ": " + message);
}

// Removes the temporary file and what GDAL keeps beside it while
// writing (the spatial index being built, a journal).
void CellWriter::Discard() {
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

}  // namespace ostrel::gis::survey
