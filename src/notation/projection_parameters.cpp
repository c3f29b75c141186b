/*
 * Checks projection parameters and turns them into the fixed-field texts of the transverse
 * Mercator, Lambert and polyconic routines. Each public function first checks the required values
 * and the angle ranges, then appends one 12-character field per parameter in the order the routine
 * reads them, using defaults for those not given. The outputs are written only after every field
 * succeeds, so on failure the caller's texts keep their old contents and only error is set.
 */
#include "notation/projection_parameters.h"

#include <cmath>

#include "geodesy/conventions.h"

namespace ostrel {

namespace {

// A 12-character field with as many decimals as fit (at most nine).
bool Field(const std::optional<double>& value, double fallback, const char* name,
           std::string& text, std::string& error) {
  // A missing value takes the fallback, so a missing k becomes 1 and the other parameters become
  // 0.
  const double v = value.value_or(fallback);
  // Catches NaN and infinities, which AnglesInRange lets through.
  if (!std::isfinite(v)) {
    error = std::string(name) + " is not a number";
    return false;
  }
  // Tries 9 decimals, then 8, down to 0, and keeps the first text that is exactly 12 characters
  // long; a value too long even with no decimals fails as too large.
  for (int decimals = 9; decimals >= 0; --decimals) {
    const std::string field = WriteFixed(v, decimals, 12);
    if (field.size() == 12) {
      text += field;
      return true;
    }
  }
  error = std::string(name) + " is too large";
  return false;
}

bool Required(const std::optional<double>& value, const char* name, const char* projection,
              std::string& error) {
  if (value) return true;
  error = std::string(projection) + " needs --" + name;
  return false;
}

// The centre longitude in -180 to 180, the latitudes in -90 to 90.
bool AnglesInRange(const ProjectionParameters& p, std::string& error) {
  const auto check = [&](const std::optional<double>& value, const char* name, double limit) {
    // Unset and non-finite values pass here, and Field rejects the non-finite ones later. The
    // bound is inclusive, so lon_0 180 or lat_1 -90 passes here.
    if (!value || !std::isfinite(*value) || std::fabs(*value) <= limit) return true;
    error = "--" + std::string(name) + " " + WriteShortest(*value, 6) + " is outside -" +
            WriteShortest(limit, 0) + " to " + WriteShortest(limit, 0);
    return false;
  };
  return check(p.lon_0, "lon_0", 180) && check(p.lat_0, "lat_0", 90) &&
         check(p.lat_1, "lat_1", 90) && check(p.lat_2, "lat_2", 90);
}

}  // namespace

bool TransverseMercatorTexts(const ProjectionParameters& p, std::string& zoneText,
                             std::string& parameterText, std::string& error) {
  if (!Required(p.lon_0, "lon_0", "tm", error) || !AnglesInRange(p, error)) return false;
  // The zone text is "00  " followed by the 12-character lon_0 field.
  std::string zone = "00  ";
  std::string text;
  // The northing is written before the easting.
  if (!Field(p.lon_0, 0, "lon_0", zone, error) || !Field(p.lat_0, 0, "lat_0", text, error) ||
      !Field(p.alpha, 0, "alpha", text, error) || !Field(p.k, 1, "k", text, error) ||
      !Field(p.y_0, 0, "y_0", text, error) || !Field(p.x_0, 0, "x_0", text, error))
    return false;
  zoneText = zone;
  parameterText = text;
  return true;
}

bool LambertText(const ProjectionParameters& p, std::string& parameterText, std::string& error) {
  if (!Required(p.lon_0, "lon_0", "lambert", error) ||
      !Required(p.lat_1, "lat_1", "lambert", error) ||
      !Required(p.lat_2, "lat_2", "lambert", error) || !AnglesInRange(p, error))
    return false;
  // Standard parallels at a pole, or symmetric about the equator, give no cone.
  if (std::fabs(*p.lat_1) >= 90 || std::fabs(*p.lat_2) >= 90) {
    error = "lambert needs standard parallels --lat_1 and --lat_2 between the poles";
    return false;
  }
  // For example, lat_1 49 and lat_2 -49 sum to 0 and are rejected; the tolerance is 1e-9 degrees.
  if (std::fabs(*p.lat_1 + *p.lat_2) < 1e-9) {
    error = "lambert needs standard parallels --lat_1 and --lat_2 that are not symmetric about "
            "the equator";
    return false;
  }
  std::string text;
  if (!Field(p.lon_0, 0, "lon_0", text, error) || !Field(p.lat_0, 0, "lat_0", text, error) ||
      !Field(p.lat_1, 0, "lat_1", text, error) || !Field(p.lat_2, 0, "lat_2", text, error) ||
      !Field(p.y_0, 0, "y_0", text, error) || !Field(p.x_0, 0, "x_0", text, error))
    return false;
  parameterText = text;
  return true;
}

bool PolyconicText(const ProjectionParameters& p, std::string& parameterText, std::string& error) {
  if (!Required(p.lon_0, "lon_0", "polyconic", error) || !AnglesInRange(p, error)) return false;
  std::string text;
  if (!Field(p.lon_0, 0, "lon_0", text, error) || !Field(p.lat_0, 0, "lat_0", text, error) ||
      !Field(p.y_0, 0, "y_0", text, error) || !Field(p.x_0, 0, "x_0", text, error))
    return false;
  parameterText = text;
  return true;
}

}  // namespace ostrel
