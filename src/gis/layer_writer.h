// Writing a layer of features to the files GIS programs open: GeoPackage,
// Shapefile, GeoJSON, KML and CSV with a WKT geometry column, through
// GDAL/OGR (a GeoPackage's rows, once GDAL has made its table, go straight
// in through SQLite: gpkg_rows.h). Features stream to a temporary file beside the output in
// transactions of 100 000, in constant memory (but for a GeoPackage's 24
// bytes a feature, the boxes its spatial index is packed from in one pass
// at the end); Finish() closes it and renames it to the output, and a writer dropped without Finish() leaves no
// file behind.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "grids/cell_outline.h"

namespace ostrel::gis {

// Whatever GDAL refused, in its words.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Datum { kNad83, kNad27 };

// The EPSG code of the datum's geographic CRS: 4269 or 4267.
int GeographicEpsg(Datum datum);

// The driver of an output path by its extension (.gpkg, .shp, .geojson,
// .json, .kml, .csv; any case), or of a --output-format name (GPKG,
// "ESRI Shapefile", GeoJSON, KML, CSV; any case). Empty when none fits.
std::string DriverForPath(const std::string& path);
std::string DriverForFormatName(const std::string& name);

// The lower-case form of a name (ASCII letters), as extensions and format
// names are compared.
std::string Lower(std::string s);

enum class GeometryKind { kPoint, kPolygon };

// Field names as they are written: at most 10 characters for a Shapefile
// (cut, and made unique with a number), unchanged elsewhere; empty names
// become field_N.
std::vector<std::string> LaunderFieldNames(const std::vector<std::string>& names,
                                           const std::string& driver);

// What writes the features of one layer. The tool holds a writer through
// this interface only: the GDAL writer behind it lives in the GIS module
// (gis_module.h), loaded when a command first writes a GIS file.
class FeatureWriter {
 public:
  virtual ~FeatureWriter() = default;

  // One feature: the values by field index (missing ones left unset) and a
  // point, a polygon, or no geometry (a failed row).
  virtual void AddPoint(const std::vector<std::string>& values, double latitude,
                        double longitude) = 0;
  virtual void AddPolygon(const std::vector<std::string>& values, const GeoRing& ring) = 0;
  virtual void AddEmpty(const std::vector<std::string>& values) = 0;

  // Commits, closes and renames the file to the output path. Throws Error.
  virtual void Finish() = 0;

  virtual const std::vector<std::string>& FieldNames() const = 0;
  virtual std::uint64_t Count() const = 0;
};

class LayerWriter final : public FeatureWriter {
 public:
  // Creates the temporary file and its one layer with string fields of the
  // given names (laundered). nameField: the field KML shows as the
  // placemark's name (empty: none). Throws Error when the output cannot be
  // created.
  LayerWriter(const std::string& path, const std::string& driver, Datum datum,
              GeometryKind kind, const std::vector<std::string>& fieldNames,
              const std::string& nameField = "");
  ~LayerWriter() override;
  LayerWriter(const LayerWriter&) = delete;
  LayerWriter& operator=(const LayerWriter&) = delete;

  void AddPoint(const std::vector<std::string>& values, double latitude,
                double longitude) override;
  void AddPolygon(const std::vector<std::string>& values, const GeoRing& ring) override;
  void AddEmpty(const std::vector<std::string>& values) override;
  void Finish() override;
  const std::vector<std::string>& FieldNames() const override;
  std::uint64_t Count() const override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ostrel::gis
