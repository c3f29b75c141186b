#include "gis/survey_layer.h"

#include <filesystem>
#include <mutex>

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogrsf_frmts.h>

#include "gis/layer_writer.h"
#include "gis/survey_format.h"

namespace ostrel::gis {

namespace {

// GDAL's messages collected instead of printed while the layer is read.
class QuietErrors {
 public:
  QuietErrors() : pusher_(CPLQuietErrorHandler) { CPLErrorReset(); }

 private:
  CPLErrorHandlerPusher pusher_;
};

std::string LastGdalMessage() {
  const char* message = CPLGetLastErrorMsg();
  return message != nullptr && *message != '\0' ? std::string(": ") + message : std::string();
}

// The outer ring of the largest polygon of a geometry.
const OGRLinearRing* OuterRing(const OGRGeometry* g) {
  if (g == nullptr) return nullptr;
  const OGRwkbGeometryType type = wkbFlatten(g->getGeometryType());
  if (type == wkbPolygon) return g->toPolygon()->getExteriorRing();
  if (type == wkbMultiPolygon) {
    const OGRLinearRing* best = nullptr;
    double bestArea = -1;
    for (const OGRPolygon* p : *g->toMultiPolygon()) {
      const OGRLinearRing* ring = p->getExteriorRing();
      if (ring != nullptr && ring->get_Area() > bestArea) {
        best = ring;
        bestArea = ring->get_Area();
      }
    }
    return best;
  }
  return nullptr;
}

// Reads one feature into a cell; false with the reason when it is none.
bool ReadCell(const OGRFeature& f, int labelField, int areaField, int kindField,
              SurveyedCell& cell, std::string& why) {
  if (!f.IsFieldSetAndNotNull(labelField) || !f.IsFieldSetAndNotNull(areaField) ||
      !f.IsFieldSetAndNotNull(kindField)) {
    why = "a label, area or kind is missing";
    return false;
  }
  cell.label = f.GetFieldAsString(labelField);
  const char* area = f.GetFieldAsString(areaField);
  const char* kind = f.GetFieldAsString(kindField);
  if (!ReadSurveyedArea(area, cell.area)) {
    why = std::string("unknown area '") + area + "' of " + cell.label;
    return false;
  }
  if (!ReadSurveyedKind(kind, cell.kind)) {
    why = std::string("unknown kind '") + kind + "' of " + cell.label;
    return false;
  }
  const OGRGeometry* g = f.GetGeometryRef();
  if (g == nullptr || g->IsEmpty()) {
    why = "no geometry for " + cell.label;
    return false;
  }
  if (cell.kind == SurveyedKind::kCentre) {
    if (wkbFlatten(g->getGeometryType()) != wkbPoint) {
      why = "the centre of " + cell.label + " is not a point";
      return false;
    }
    const OGRPoint* p = g->toPoint();
    cell.centre = {p->getY(), p->getX()};
    return true;
  }
  const OGRLinearRing* ring = OuterRing(g);
  if (ring == nullptr) {
    why = "the " + std::string(kind) + " of " + cell.label + " is not a polygon";
    return false;
  }
  const int n = ring->getNumPoints();
  cell.ring.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) cell.ring[i] = {ring->getY(i), ring->getX(i)};
  return true;
}

}  // namespace

std::shared_ptr<const SurveyedCellTable> LoadSurveyLayer(const std::string& path,
                                                         SurveyLayerSummary* summary) {
  static std::once_flag registered;
  std::call_once(registered, [] { GDALAllRegister(); });
  QuietErrors quiet;
  const std::string name = std::filesystem::path(path).filename().string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    throw Error("survey layer '" + path + "' is not a file");
  static const char* const kDrivers[] = {"GPKG", nullptr};
  GDALDatasetUniquePtr dataset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY,
                                                 kDrivers, nullptr, nullptr));
  if (!dataset)
    throw Error("cannot open survey layer '" + path + "' as a GeoPackage" + LastGdalMessage());
  const std::string notOurs = "'" + path + "' is not a surveyed layer made by 'ostrel survey import'";
  // The mark of the layout.
  OGRLayer* info = dataset->GetLayerByName(survey::kInfoTable);
  if (info == nullptr) throw Error(notOurs + " (it has no " + survey::kInfoTable + " table)");
  const int keyField = info->GetLayerDefn()->GetFieldIndex(survey::kInfoKeyField);
  const int valueField = info->GetLayerDefn()->GetFieldIndex(survey::kInfoValueField);
  if (keyField < 0 || valueField < 0)
    throw Error(notOurs + " (its " + survey::kInfoTable + " table has no key and value fields)");
  std::string format;
  for (const auto& f : *info)
    if (f->IsFieldSetAndNotNull(keyField) &&
        std::string(f->GetFieldAsString(keyField)) == survey::kFormatKey)
      format = f->GetFieldAsString(valueField);
  if (CPLGetLastErrorType() == CE_Failure)
    throw Error("survey layer '" + path + "' is damaged" + LastGdalMessage());
  if (format != survey::kFormatValue)
    throw Error(notOurs + " (its format is '" + format + "', not " + survey::kFormatValue + ")");

  OGRLayer* layer = dataset->GetLayerByName(survey::kCellTable);
  if (layer == nullptr) throw Error(notOurs + " (it has no " + survey::kCellTable + " table)");
  OGRFeatureDefn* definition = layer->GetLayerDefn();
  const int labelField = definition->GetFieldIndex(survey::kLabelField);
  const int areaField = definition->GetFieldIndex(survey::kAreaField);
  const int kindField = definition->GetFieldIndex(survey::kKindField);
  if (labelField < 0 || areaField < 0 || kindField < 0)
    throw Error(notOurs + " (its " + survey::kCellTable + " table lacks the label, area or kind field)");
  // Only what a lookup reads.
  char* ignored[] = {const_cast<char*>(survey::kSourceField), nullptr};
  layer->SetIgnoredFields(const_cast<const char**>(ignored));

  auto table = std::make_shared<SurveyedCellTable>(name);
  SurveyLayerSummary s;
  std::string why;
  const GIntBig count = layer->GetFeatureCount(FALSE);
  if (count > 0) table->Reserve(static_cast<std::size_t>(count));
  layer->ResetReading();
  for (;;) {
    OGRFeatureUniquePtr f(layer->GetNextFeature());
    if (!f) break;
    SurveyedCell cell;
    if (ReadCell(*f, labelField, areaField, kindField, cell, why) &&
        table->Add(std::move(cell), why)) {
      ++s.cells;
      continue;
    }
    if (s.skipped++ == 0) s.firstSkip = why;
  }
  if (CPLGetLastErrorType() == CE_Failure)
    throw Error("survey layer '" + path + "' is damaged" + LastGdalMessage());
  table->Index();
  if (summary) *summary = s;
  return table;
}

}  // namespace ostrel::gis
