#include "geodesy/utm.h"

#include <algorithm>
#include <cmath>

#include "geodesy/conventions.h"
#include "geodesy/transverse_mercator.h"
#include "geodesy/zone_text.h"

namespace ostrel {

namespace {

// The transverse Mercator setup takes the central meridian from the zone
// number; this meridian text only fills the field.
constexpr const char* kMeridianPlaceholder = "    0.000000";

// Base latitude 0, no oblique angle, scale 0.9996, the false northing, false
// easting 500000 m: the parameter text "    0.000000" "    0.000000"
// "      0.9996" + false northing + "    500000.0", as numbers.
detail::TransverseMercatorFields UtmFields(bool south) {
  detail::TransverseMercatorFields fields;
  fields.baseLatitude = 0.0;
  fields.obliqueAngle = 0.0;
  fields.scaleFactor = 0.9996;
  fields.falseNorthing = south ? 10000000.0 : 0.0;
  fields.falseEasting = 500000.0;
  return fields;
}

// The zone argument of the transverse Mercator routines: the UTM zone text
// followed by the meridian placeholder, held without a heap copy when short.
class ZoneArgument {
 public:
  explicit ZoneArgument(const std::string& zone) {
    const std::string_view placeholder(kMeridianPlaceholder);
    if (zone.size() + placeholder.size() <= sizeof buffer_) {
      zone.copy(buffer_, zone.size());
      placeholder.copy(buffer_ + zone.size(), placeholder.size());
      view_ = std::string_view(buffer_, zone.size() + placeholder.size());
    } else {
      long_ = zone + kMeridianPlaceholder;
      view_ = long_;
    }
  }
  ZoneArgument(const ZoneArgument&) = delete;
  ZoneArgument& operator=(const ZoneArgument&) = delete;
  std::string_view text() const { return view_; }

 private:
  char buffer_[32];
  std::string long_;
  std::string_view view_;
};

// Whole degrees toward zero, held within a range where the zone and band
// arithmetic cannot overflow (the results are limited afterwards anyway).
long long TruncatedDegrees(double degrees) {
  const double t = std::clamp(std::trunc(degrees), -1e6, 1e6);
  return static_cast<long long>(t);
}

// UtmZoneFromGeographic, also handing back the longitude and latitude read
// (north and east positive degrees; the latitude is 0 when its text is empty).
void ZoneFromGeographic(const std::string& options, const std::string& latitude,
                        const std::string& longitude, int& status, std::string& zone,
                        double& lat, double& lon) {
  status = kFailure;
  lat = 0.0;
  lon = 0.0;
  long long number = 0;
  char band = 0;
  if (!longitude.empty() && options.size() >= 3) {
    status = 0;
    const std::string upper = UpperCase(options);
    if (upper[0] != 'N' && upper[0] != 'S') status = kUtmBadSense;
    if (upper[1] != 'E' && upper[1] != 'W') status = kUtmBadSense;
    if (upper[2] != 'D' && upper[2] != 'S') status = kUtmBadNotation;
    const bool packed = upper[2] == 'S';
    lon = ReadAngle(longitude, upper[1] == 'W' ? -1.0 : 1.0, packed);
    number = TruncatedDegrees(lon) / 6 + 30 + (lon >= 0.0 ? 1 : 0);
    number = std::clamp(number, 1LL, 60LL);
    if (!latitude.empty()) {
      lat = ReadAngle(latitude, upper[0] == 'S' ? -1.0 : 1.0, packed);
      if (lat < -80.0 || lat > 84.0) status = kOutsideBands;
      long long b = TruncatedDegrees(lat) / 8 + 12 - (lat < 0.0 ? 1 : 0);
      b = std::clamp(b, 2LL, 21LL);
      if (b >= 8) ++b;
      if (b >= 14) ++b;
      band = static_cast<char>('A' + b);
    }
  }
  if (status >= kFailure) {
    number = 0;
    band = 0;
  }
  zone = WriteZeroPadded(number, 2);
  zone += band != 0 ? band : ' ';
  zone += ' ';
}

}  // namespace

void UtmZoneFromGeographic(const std::string& options, const std::string& latitude,
                           const std::string& longitude, int& status, std::string& zone) {
  double lat = 0, lon = 0;
  ZoneFromGeographic(options, latitude, longitude, status, zone, lat, lon);
}

void GeographicToUtm(const std::string& options, const std::string& wantedZone,
                     const std::string& latitude, const std::string& longitude,
                     std::string& zone, std::string& northing, std::string& easting,
                     int& status) {
  status = kFailure;
  northing = kInitialAngleText;
  easting = kInitialAngleText;
  zone = "00  ";
  if (latitude.empty() || longitude.empty() || options.size() != 8) return;
  int wanted = 0;
  zone = NormaliseUtmZone(wantedZone, wanted);
  std::string computed;
  double lat = 0, lon = 0;
  ZoneFromGeographic(options, latitude, longitude, status, computed, lat, lon);
  if (wanted == 0) zone.replace(0, 2, computed, 0, 2);
  if (zone[2] == ' ') zone[2] = computed[2];
  if (status >= kFailure) return;
  const bool south = static_cast<unsigned char>(zone[2]) < static_cast<unsigned char>('N');
  // The transverse Mercator routine with the UTM parameters; the texts it
  // would read again were read above, and its zone output is not used.
  const ZoneArgument argument(zone);
  detail::ProjectWithFields(options, argument.text(), UtmFields(south), lat, lon, northing,
                            easting, status);
}

void UtmToGeographic(const std::string& options, const std::string& zoneText,
                     const std::string& northing, const std::string& easting,
                     std::string& zone, std::string& latitude, std::string& longitude,
                     int& status) {
  status = kFailure;
  latitude = kInitialAngleText;
  longitude = kInitialAngleText;
  zone = zoneText;
  if (northing.empty() || easting.empty() || zoneText.empty() || options.size() != 8) return;
  status = 0;
  const std::string upper = UpperCase(options);
  if (upper[0] != 'N' && upper[0] != 'S') status = kUtmBadSense;
  if (upper[1] != 'E' && upper[1] != 'W') status = kUtmBadSense;
  if (upper[2] != 'D' && upper[2] != 'S') status = kUtmBadNotation;
  if (upper.find("NAD27") == std::string::npos && upper.find("NAD83") == std::string::npos)
    status = kUtmBadDatum;
  int number = 0;
  zone = NormaliseUtmZone(zoneText, number);
  if (number < 1 || number > 60) status = kUtmBadZone;
  if (status >= kFailure) return;
  const bool south = zone[2] >= 'C' && zone[2] <= 'M';
  const ZoneArgument argument(zone);
  detail::UnprojectWithFields(options, argument.text(), UtmFields(south), northing, easting,
                              latitude, longitude, status);
  if (status < kFailure && zone[2] == ' ') {
    std::string computed;
    UtmZoneFromGeographic(options, latitude, longitude, status, computed);
    zone[2] = computed[2];
  }
}

}  // namespace ostrel
