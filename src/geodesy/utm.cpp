#include "geodesy/utm.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// The zone number of a normalised zone text, read from its first three
// characters as the transverse Mercator zone field reads it (a third digit
// written after a two-digit number joins it).
int ZoneNumberOf(const std::string& zone) {
  const auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
  if (digit(zone[0]) && digit(zone[1]) && ((zone[2] >= 'A' && zone[2] <= 'Z') || zone[2] == ' '))
    return (zone[0] - '0') * 10 + (zone[1] - '0');
  return ReadZoneDesignation(std::string_view(zone).substr(0, 3)).number;
}

// Out set to a short text: copied over it when it has the same length (the
// outputs of a run of calls), else assigned.
void SetText(std::string& out, std::string_view text) {
  if (out.size() == text.size())
    std::memcpy(out.data(), text.data(), text.size());
  else
    out.assign(text);
}

// The transverse Mercator projection of a UTM zone number on the datum of the
// options. Status kProjectionSetupFailure when the options name no datum,
// kFailure when the numbers give no projection. The projection is a function
// of the datum, the meridian (to the bit: its sign of zero too) and the
// hemisphere; the last one built is kept per thread, so a file of points in
// one zone builds it once. On 0, projection points at the kept one until the
// thread's next call.
int UtmProjection(const std::string& options, int zoneNumber, bool south,
                  const TransverseMercator*& projection) {
  const Datum* datum = ProjectionDatum(options);
  if (datum == nullptr) return kProjectionSetupFailure;
  // Without a zone number the meridian field would be read: it is 0 here.
  const double meridian =
      zoneNumber != 0 ? 6.0 * zoneNumber - 183.0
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

// The option letters checked as the zone routine checks them: a status of 0
// or kUtmBadSense / kUtmBadNotation. Options of at least 3 characters.
int ZoneOptionStatus(const std::string& options) {
  int status = 0;
  const char sense0 = UpperLetter(options[0]);
  const char sense1 = UpperLetter(options[1]);
  const char notation = UpperLetter(options[2]);
  if (sense0 != 'N' && sense0 != 'S') status = kUtmBadSense;
  if (sense1 != 'E' && sense1 != 'W') status = kUtmBadSense;
  if (notation != 'D' && notation != 'S') status = kUtmBadNotation;
  return status;
}

// The latitude band letter of a latitude (north positive degrees), limited
// to C..X; status kOutsideBands outside -80 to 84 (the letter is then
// dropped by the caller).
char BandOf(double lat, int& status) {
  if (lat < -80.0 || lat > 84.0) status = kOutsideBands;
  long long b = TruncatedDegrees(lat) / 8 + 12 - (lat < 0.0 ? 1 : 0);
  b = std::clamp(b, 2LL, 21LL);
  if (b >= 8) ++b;
  if (b >= 14) ++b;
  return static_cast<char>('A' + b);
}

// True when a latitude lies within 1e-5 degrees of a band edge (a multiple
// of 8 degrees, or 84): there its text, rounded to six decimals, may fall on
// the other side.
bool NearBandEdge(double lat) {
  const double edge = std::nearbyint(lat / 8.0) * 8.0;
  return std::fabs(lat - edge) < 1e-5 || std::fabs(lat - 84.0) < 1e-5;
}

// UtmZoneFromGeographic as numbers: the zone number (0 on failure) and band
// letter (0 when there is none), also handing back the longitude and
// latitude read (north and east positive degrees; the latitude is 0 when its
// text is empty).
void ZoneFromGeographic(const std::string& options, const std::string& latitude,
                        const std::string& longitude, int& status, int& zoneNumber,
                        char& band, double& lat, double& lon) {
  status = kFailure;
  lat = 0.0;
  lon = 0.0;
  long long number = 0;
  band = 0;
  if (!longitude.empty() && options.size() >= 3) {
    status = ZoneOptionStatus(options);
    const bool packed = UpperLetter(options[2]) == 'S';
    lon = ReadAngle(longitude, UpperLetter(options[1]) == 'W' ? -1.0 : 1.0, packed);
    number = TruncatedDegrees(lon) / 6 + 30 + (lon >= 0.0 ? 1 : 0);
    number = std::clamp(number, 1LL, 60LL);
    if (!latitude.empty()) {
      lat = ReadAngle(latitude, UpperLetter(options[0]) == 'S' ? -1.0 : 1.0, packed);
      band = BandOf(lat, status);
    }
  }
  if (status >= kFailure) {
    number = 0;
    band = 0;
  }
  zoneNumber = static_cast<int>(number);
}

}  // namespace

void UtmZoneFromGeographic(const std::string& options, const std::string& latitude,
                           const std::string& longitude, int& status, std::string& zone) {
  double lat = 0, lon = 0;
  int number = 0;
  char band = 0;
  ZoneFromGeographic(options, latitude, longitude, status, number, band, lat, lon);
  zone.clear();
  AppendZeroPadded(zone, number, 2);
  zone += band != 0 ? band : ' ';
  zone += ' ';
}

void GeographicToUtm(const std::string& options, const std::string& wantedZone,
                     const std::string& latitude, const std::string& longitude,
                     std::string& zone, std::string& northing, std::string& easting,
                     int& status) {
  status = kFailure;
  SetText(northing, kInitialAngleText);
  SetText(easting, kInitialAngleText);
  SetText(zone, "00  ");
  if (latitude.empty() || longitude.empty() || options.size() != 8) return;
  int wanted = 0;
  NormaliseUtmZoneTo(zone, wantedZone, wanted);
  double lat = 0, lon = 0;
  int computed = 0;
  char band = 0;
  ZoneFromGeographic(options, latitude, longitude, status, computed, band, lat, lon);
  // The zone of the longitude stands in for a missing number (the wanted
  // zone text was then "00" and two characters), its band for a blank one.
  if (wanted == 0) {
    zone[0] = static_cast<char>('0' + computed / 10);
    zone[1] = static_cast<char>('0' + computed % 10);
  }
  if (zone[2] == ' ') zone[2] = band != 0 ? band : ' ';
  if (status >= kFailure) return;
  const bool south = static_cast<unsigned char>(zone[2]) < static_cast<unsigned char>('N');
  SetText(northing, kInitialDistanceText);
  SetText(easting, kInitialDistanceText);
  const TransverseMercator* tm = nullptr;
  status = UtmProjection(options, ZoneNumberOf(zone), south, tm);
  if (status != 0) return;
  double north = 0, east = 0;
  status = kFailure;
  if (!tm->Forward(lat, lon, north, east)) return;
  WriteFixedTo(northing, north, 3);
  WriteFixedTo(easting, east, 3);
  status = 0;
}

void UtmToGeographic(const std::string& options, const std::string& zoneText,
                     const std::string& northing, const std::string& easting,
                     std::string& zone, std::string& latitude, std::string& longitude,
                     int& status) {
  status = kFailure;
  SetText(latitude, kInitialAngleText);
  SetText(longitude, kInitialAngleText);
  zone = zoneText;
  if (northing.empty() || easting.empty() || zoneText.empty() || options.size() != 8) return;
  status = ZoneOptionStatus(options);
  char upper[8];
  for (std::size_t i = 0; i < 8; ++i) upper[i] = UpperLetter(options[i]);
  // NAD27 or NAD83 anywhere in the eight letters (in positions 4-8 first,
  // where it belongs).
  const auto namedAt = [&upper](std::size_t at) {
    return upper[at] == 'N' && upper[at + 1] == 'A' && upper[at + 2] == 'D' &&
           ((upper[at + 3] == '2' && upper[at + 4] == '7') ||
            (upper[at + 3] == '8' && upper[at + 4] == '3'));
  };
  if (!namedAt(3) && !namedAt(0) && !namedAt(1) && !namedAt(2)) status = kUtmBadDatum;
  int number = 0;
  NormaliseUtmZoneTo(zone, zoneText, number);
  if (number < 1 || number > 60) status = kUtmBadZone;
  if (status >= kFailure) return;
  const bool south = zone[2] >= 'C' && zone[2] <= 'M';
  const bool packed = upper[2] == 'S';
  const double latSign = upper[0] == 'S' ? -1.0 : 1.0;
  const TransverseMercator* tm = nullptr;
  status = UtmProjection(options, ZoneNumberOf(zone), south, tm);
  double lat = 0, lon = 0;
  if (status == 0) {
    const double north = ReadReal(northing);
    const double east = ReadReal(easting);
    status = kFailure;
    if (tm->Reverse(north, east, lat, lon)) {
      WriteAngleTo(latitude, lat, latSign, packed);
      WriteAngleTo(longitude, lon, upper[1] == 'W' ? -1.0 : 1.0, packed);
      status = 0;
    }
  }
  if (status < kFailure && zone[2] == ' ') {
    // The band of the latitude as written: one that rounds onto a band edge
    // takes the band beyond it. Away from the edges the written latitude
    // lies in the same band as the computed one.
    const double written =
        packed || NearBandEdge(lat) ? ReadAngle(latitude, latSign, packed) : lat;
    status = 0;
    char band = BandOf(written, status);
    if (status >= kFailure) band = ' ';
    zone[2] = band;
  }
}

}  // namespace ostrel
