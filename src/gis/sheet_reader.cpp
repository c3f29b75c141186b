#include "gis/sheet_reader.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "gis/gdal_support.h"

namespace ostrel::gis {

namespace {

// A workbook's every row read as cells of text, the first included: the
// drivers' own header guess takes a title or an empty first row for the
// header, and types a column by all its cells, the header's among them.
// GDAL reads these while it parses a sheet (when the layer is first used).
class WorkbookSettings {
 public:
  WorkbookSettings() {
    for (const char* driver : kDrivers) {
      CPLSetThreadLocalConfigOption((std::string("OGR_") + driver + "_HEADERS").c_str(), "DISABLE");
      CPLSetThreadLocalConfigOption((std::string("OGR_") + driver + "_FIELD_TYPES").c_str(), "STRING");
    }
  }
  ~WorkbookSettings() {
    for (const char* driver : kDrivers) {
      CPLSetThreadLocalConfigOption((std::string("OGR_") + driver + "_HEADERS").c_str(), nullptr);
      CPLSetThreadLocalConfigOption((std::string("OGR_") + driver + "_FIELD_TYPES").c_str(), nullptr);
    }
  }
  WorkbookSettings(const WorkbookSettings&) = delete;
  WorkbookSettings& operator=(const WorkbookSettings&) = delete;

 private:
  static constexpr const char* kDrivers[] = {"XLSX", "ODS", "XLS"};
};

const char* What(SheetKind kind) { return kind == SheetKind::kWorkbook ? "sheet" : "layer"; }

std::string NameList(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "'" : ", '") + n + "'";
  return list.empty() ? "none" : list;
}

// An .xlsx or .ods protected by a password is no zip but an OLE compound
// file holding the encrypted workbook.
bool IsEncryptedWorkbook(const std::string& path) {
  const std::string ext = Lower(path.substr(path.find_last_of('.') + 1));
  if (ext != "xlsx" && ext != "xlsm" && ext != "ods") return false;
  std::ifstream in(path, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  return in && std::string_view(magic, 8) == "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
}

GDALDatasetUniquePtr OpenDataset(const SheetRequest& r) {
  static const char* const kWorkbookDrivers[] = {"XLSX", "ODS", "XLS", nullptr};
  const bool workbook = r.kind == SheetKind::kWorkbook;
  CPLErrorReset();
  GDALDatasetUniquePtr dataset(GDALDataset::Open(r.path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY,
                                                 workbook ? kWorkbookDrivers : nullptr));
  if (dataset) return dataset;
  if (workbook && IsEncryptedWorkbook(r.path))
    throw Error("'" + r.path + "' is protected by a password: save it without one first");
  QuietGdalErrors::Raise("cannot read '" + r.path + "' as a " +
                         (workbook ? "workbook (damaged, or not one)" : "GIS file"));
}

// The layer the request names (the same name first, then in any case), a
// workbook's first sheet, or a file's only layer.
OGRLayer* PickLayer(GDALDataset& dataset, const SheetRequest& r,
                    const std::vector<std::string>& names) {
  const char* what = What(r.kind);
  if (!r.layer.empty()) {
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t i = 0; i < names.size(); ++i)
        if (pass == 0 ? names[i] == r.layer : Lower(names[i]) == Lower(r.layer))
          return dataset.GetLayer(static_cast<int>(i));
    throw Error("no " + std::string(what) + " named '" + r.layer + "' in '" + r.path + "' (" +
                what + "s: " + NameList(names) + ")");
  }
  if (names.empty()) throw Error("'" + r.path + "' holds no " + what);
  if (r.kind == SheetKind::kLayer && names.size() > 1)
    throw Error("'" + r.path + "' holds " + std::to_string(names.size()) +
                " layers: name one with --layer (layers: " + NameList(names) + ")");
  return dataset.GetLayer(0);
}

struct TransformDeleter {
  void operator()(OGRCoordinateTransformation* t) const { OGRCoordinateTransformation::DestroyCT(t); }
};
using TransformPtr = std::unique_ptr<OGRCoordinateTransformation, TransformDeleter>;

// Whether a CRS lies on NAD27 (any of its realisations).
bool OnNad27(const OGRSpatialReference& srs) {
  const char* datum = srs.GetAttrValue("DATUM");
  return datum != nullptr && std::string_view(datum).find("1927") != std::string_view::npos;
}

// The transformation of a point layer's coordinates to latitude and
// longitude on the request's datum. GDAL projects; a datum shift between
// NAD27 and NAD83 is the run's own (through the national grid), so a layer
// on the other of the two is refused with the options that shift it.
TransformPtr PointTransform(OGRLayer& layer, const SheetRequest& r) {
  const std::string where = "layer '" + std::string(layer.GetName()) + "' of '" + r.path + "'";
  const OGRwkbGeometryType type = wkbFlatten(layer.GetGeomType());
  if (type != wkbPoint && type != wkbMultiPoint && type != wkbUnknown)
    throw Error("--from geometry reads the points of a point layer: " + where + " holds " +
                OGRGeometryTypeToName(type) + "s");
  const OGRSpatialReference* layerSrs = layer.GetSpatialRef();
  if (layerSrs == nullptr) throw Error(where + " has no CRS: its points cannot be placed");
  OGRSpatialReference from(*layerSrs);
  from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  const bool nad27 = r.datum == Datum::kNad27;
  if (OnNad27(from) != nad27)
    throw Error(where + " lies on " + (nad27 ? "another datum than NAD27" : "NAD27") +
                ": give --from-datum " + (nad27 ? "NAD83" : "NAD27") +
                " (and --to-datum for the other side)");
  OGRSpatialReference to;
  to.importFromEPSG(GeographicEpsg(r.datum));
  to.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  TransformPtr t(OGRCreateCoordinateTransformation(&from, &to));
  if (!t) QuietGdalErrors::Raise("cannot place the points of " + where);
  return t;
}

// A number as the shortest text that reads back to it, in plain decimals
// ("51.902534", "2044.5", "-0.0000001").
std::string ShortestText(double value) {
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, r.ptr);
}

// A cell's text as a spreadsheet stores a number in some writers' hands,
// with sixteen decimals or more ("51.9025340000000028"), made the shortest
// that reads back to the same number; any other text as it is.
std::string TidyNumberText(std::string text) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos || text.size() - point - 1 < 16) return text;
  for (std::size_t i = text[0] == '-' ? 1 : 0; i < text.size(); ++i)
    if (i != point && (text[i] < '0' || text[i] > '9')) return text;
  double value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && std::isfinite(value) ? ShortestText(value) : text;
}

class GdalSheetReader final : public SheetReader {
 public:
  explicit GdalSheetReader(const SheetRequest& r) : kind_(r.kind) {
    GDALAllRegister();
    QuietGdalErrors guard;
    WorkbookSettings settings;  // while the sheet is parsed, here
    dataset_ = OpenDataset(r);
    for (OGRLayer* l : dataset_->GetLayers()) all_.emplace_back(l->GetName());
    layer_ = PickLayer(*dataset_, r, all_);
    name_ = layer_->GetName();
    CPLErrorReset();
    const OGRFeatureDefn* defn = layer_->GetLayerDefn();
    if (GdalFailed()) QuietGdalErrors::Raise("cannot read " + std::string(What(kind_)) + " '" +
                                             name_ + "' of '" + r.path + "'");
    for (int i = 0; i < defn->GetFieldCount(); ++i) {
      types_.push_back(defn->GetFieldDefn(i)->GetType());
      if (kind_ == SheetKind::kLayer) fields_.emplace_back(defn->GetFieldDefn(i)->GetNameRef());
    }
    if (r.points) transform_ = PointTransform(*layer_, r);
    layer_->ResetReading();
  }

  const std::string& Name() const override { return name_; }
  const std::vector<std::string>& AllNames() const override { return all_; }
  const std::vector<std::string>& FieldNames() const override { return fields_; }

  bool Next(std::vector<std::string>& cells, SheetPoint& point) override {
    QuietGdalErrors guard;
    const OGRFeatureUniquePtr feature(layer_->GetNextFeature());
    if (!feature) {
      if (GdalFailed()) QuietGdalErrors::Raise("cannot read " + std::string(What(kind_)) + " '" + name_ + "'");
      return false;
    }
    cells.resize(types_.size());
    for (std::size_t i = 0; i < types_.size(); ++i) cells[i] = CellText(*feature, static_cast<int>(i));
    point = transform_ ? PointOf(*feature) : SheetPoint{};
    return true;
  }

 private:
  std::string CellText(const OGRFeature& f, int i) const {
    if (!f.IsFieldSetAndNotNull(i)) return {};
    switch (types_[static_cast<std::size_t>(i)]) {
      case OFTReal: return ShortestText(f.GetFieldAsDouble(i));
      case OFTInteger:
      case OFTInteger64: return std::to_string(f.GetFieldAsInteger64(i));
      case OFTString:
        return kind_ == SheetKind::kWorkbook ? TidyNumberText(f.GetFieldAsString(i))
                                             : std::string(f.GetFieldAsString(i));
      default: return f.GetFieldAsString(i);
    }
  }

  // The feature's point (a multipoint's one point) on the request's datum.
  SheetPoint PointOf(const OGRFeature& f) const {
    const OGRGeometry* g = f.GetGeometryRef();
    if (g != nullptr && wkbFlatten(g->getGeometryType()) == wkbMultiPoint) {
      const auto* many = g->toMultiPoint();
      g = many->getNumGeometries() == 1 ? many->getGeometryRef(0) : nullptr;
    }
    if (g == nullptr || g->IsEmpty() || wkbFlatten(g->getGeometryType()) != wkbPoint) return {};
    double x = g->toPoint()->getX(), y = g->toPoint()->getY();
    if (!transform_->Transform(1, &x, &y) || !std::isfinite(x) || !std::isfinite(y)) return {};
    return SheetPoint{true, y, x};
  }

  SheetKind kind_;
  GDALDatasetUniquePtr dataset_;
  OGRLayer* layer_ = nullptr;
  std::string name_;
  std::vector<std::string> all_, fields_;
  std::vector<OGRFieldType> types_;
  TransformPtr transform_;
};

}  // namespace

std::unique_ptr<SheetReader> OpenSheet(const SheetRequest& request) {
  return std::make_unique<GdalSheetReader>(request);
}

}  // namespace ostrel::gis
