// The parameters of the transverse Mercator, Lambert and polyconic
// projections under the names GIS people know, and the fixed-field texts
// the routines read.
#pragma once

#include <optional>
#include <string>

namespace ostrel {

struct ProjectionParameters {
  std::optional<double> lat_0;  // latitude of origin (base latitude), degrees north
  std::optional<double> lon_0;  // central meridian, degrees east
  std::optional<double> lat_1;  // first standard parallel (Lambert)
  std::optional<double> lat_2;  // second standard parallel (Lambert)
  std::optional<double> k;      // scale factor on the central meridian (transverse Mercator)
  std::optional<double> x_0;    // false easting, metres
  std::optional<double> y_0;    // false northing, metres
  std::optional<double> alpha;  // oblique angle of the grid, degrees (transverse Mercator)
};

// The zone meridian text and parameter text of a transverse Mercator: lon_0
// required; lat_0 0, k 1, x_0 0, y_0 0 and alpha 0 when not given.
bool TransverseMercatorTexts(const ProjectionParameters& p, std::string& zoneText,
                             std::string& parameterText, std::string& error);
// The Lambert parameter text: lon_0, lat_1 and lat_2 required, lat_0, x_0,
// y_0 0 when not given.
bool LambertText(const ProjectionParameters& p, std::string& parameterText, std::string& error);
// The polyconic parameter text: lon_0 required, lat_0, x_0, y_0 0.
bool PolyconicText(const ProjectionParameters& p, std::string& parameterText, std::string& error);

}  // namespace ostrel
