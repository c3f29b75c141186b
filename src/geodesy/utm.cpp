#include "geodesy/utm.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "geodesy/conventions.h"
#include "geodesy/transverse_mercator.h"
#include "geodesy/zone_text.h"

namespace ostrel {

namespace {

// Base latitude 0, no oblique angle, scale 0.9996, false northing 0 in the
// north and 10000000 m in the south, false easting 500000 m.
TransverseMercatorFields UtmFields(bool south) {
  TransverseMercatorFields fields;
  fields.baseLatitude = 0.0;
  fields.obliqueAngle = 0.0;
  fields.scaleFactor = 0.9996;
  fields.falseNorthing = south ? 10000000.0 : 0.0;
  fields.falseEasting = 500000.0;
  return fields;
}

// The transverse Mercator projection of a normalised UTM zone text (its
// number read as the transverse Mercator zone field reads it) on the datum
// of the options. Status kProjectionSetupFailure when the options name no
// datum, kFailure when the numbers give no projection. The projection is a
// function of the datum, the meridian (to the bit: its sign of zero too)
// and the hemisphere; the last one built is kept per thread, so a file of
// points in one zone builds it once. On 0, projection points at the kept
// one until the thread's next call.
int UtmProjection(const std::string& options, const std::string& zone, bool south,
                  const TransverseMercator*& projection) {
  const Datum* datum = ProjectionDatum(options);
  if (datum == nullptr) return kProjectionSetupFailure;
  const ZoneDesignation designation = ReadZoneDesignation(UpperCase(Cut(zone, 1, 3)));
  // Without a zone number the meridian field would be read: it is 0 here.
  const double meridian =
      designation.number != 0 ? 6.0 * designation.number - 183.0
                              : 0.0 * static_cast<double>(LongitudeLetterSign(options[1]));
  struct Built {
    const Datum* datum;
    std::uint64_t meridianBits;
    bool south;
    TransverseMercator projection;
  };
  thread_local std::optional<Built> last;
  const auto bits = std::bit_cast<std::uint64_t>(meridian);
  if (!last || last->datum != datum || last->meridianBits != bits || last->south != south) {
    const std::optional<TransverseMercator> built =
        TransverseMercator::Make(EllipsoidOf(*datum), meridian, UtmFields(south));
    if (!built) return kFailure;
    last = Built{datum, bits, south, *built};
  }
  projection = &last->projection;
  return 0;
}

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
  northing = kInitialDistanceText;
  easting = kInitialDistanceText;
  const TransverseMercator* tm = nullptr;
  status = UtmProjection(options, zone, south, tm);
  if (status != 0) return;
  double north = 0, east = 0;
  status = kFailure;
  if (!tm->Forward(lat, lon, north, east)) return;
  northing = WriteDistance(north);
  easting = WriteDistance(east);
  status = 0;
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
  const TransverseMercator* tm = nullptr;
  status = UtmProjection(options, zone, south, tm);
  if (status == 0) {
    const double north = ReadReal(northing);
    const double east = ReadReal(easting);
    double lat = 0, lon = 0;
    status = kFailure;
    if (tm->Reverse(north, east, lat, lon)) {
      const bool packed = upper[2] == 'S';
      latitude = WriteAngle(lat, upper[0] == 'S' ? -1.0 : 1.0, packed);
      longitude = WriteAngle(lon, upper[1] == 'W' ? -1.0 : 1.0, packed);
      status = 0;
    }
  }
  if (status < kFailure && zone[2] == ' ') {
    std::string computed;
    UtmZoneFromGeographic(options, latitude, longitude, status, computed);
    zone[2] = computed[2];
  }
}

}  // namespace ostrel
