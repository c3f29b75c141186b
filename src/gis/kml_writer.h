// KML written by the tool itself: one Placemark a feature, its name the
// name field's value (the grid's label, the first input column of a
// converted table), every field again in its own ExtendedData value in the
// order given, whatever the field is called (GDAL's KML driver gives the
// fields named Name and Description, or the one named as the name, a
// place of their own and shifts the others). Coordinates in WGS 84 as KML
// has them, carried from the layer's datum as GDAL carries them. Written
// under a temporary name, every write checked, renamed at Finish().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gis/layer_writer.h"

namespace ostrel::gis {

class KmlWriter final : public FeatureWriter {
 public:
  // nameField: the field whose value names each placemark (empty or not
  // among the fields: the first field). Throws Error.
  KmlWriter(const std::string& path, Datum datum, const std::vector<std::string>& fieldNames,
            const std::string& nameField);
  ~KmlWriter() override;
  KmlWriter(const KmlWriter&) = delete;
  KmlWriter& operator=(const KmlWriter&) = delete;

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
