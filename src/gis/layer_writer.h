// Writing a layer of features to the files GIS programs open: GeoPackage,
// Shapefile, GeoJSON, KML and CSV with a WKT geometry column, through
// GDAL/OGR (a GeoPackage's rows, once GDAL has made its table, go straight
// in through SQLite: gpkg_rows.h). Features stream to a temporary file beside the output in
// transactions of 100 000, in flat memory: a GeoPackage's spatial index is
// packed at the end from the boxes of its rows, kept in memory up to 24 MB
// and beyond that in a temporary file (packed_rtree.h: 8 bytes a feature
// while it is packed); Finish() closes it and renames it to the output, and
// a writer dropped without Finish() leaves no file behind. The error, datums and formats a writer takes: layer_formats.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gis/layer_formats.h"
#include "grids/cell_outline.h"

namespace ostrel::gis {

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
