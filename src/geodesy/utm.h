// Universal transverse Mercator: zones 6 degrees wide, scale 0.9996 on the
// central meridian, false easting 500000 m, false northing 0 in the north and
// 10000000 m in the south. The zone arithmetic and the two conversions.
#pragma once

#include <string>

namespace ostrel {

// The statuses of the UTM routines (and of the military conversions that
// call them).
enum UtmStatus : int {
  kUtmOk = 0,
  kUtmFailure = 9000,      // empty input, wrong option length, no result
  kOutsideBands = 9001,    // latitude outside -80 to 84: no band letter
  kUtmBadSense = 9002,     // option letter 1 or 2
  kUtmBadNotation = 9003,  // option letter 3
  kUtmBadDatum = 9004,     // neither NAD27 nor NAD83 in the options
  kUtmBadZone = 9005,      // zone number outside 1 to 60
};

// Degrees of longitude from a zone's central meridian within which a point
// between -80 and 84 degrees, converted to UTM to the millimetre and back,
// lands within a few millimetres of itself (tested): the series hold there
// and a conversion needs no check by its inverse.
inline constexpr double kUtmSeriesHalfWidth = 6.0;

// The zone number and latitude band letter of a position. The zone text is
// "%2.2d" zone, band letter (or a blank) and a blank. Status kUtmOk,
// kUtmFailure, kOutsideBands, kUtmBadSense or kUtmBadNotation.
void UtmZoneFromGeographic(const std::string& options, const std::string& latitude,
                           const std::string& longitude, int& status, std::string& zone);

// Latitude and longitude to UTM, in the zone wanted by the caller (empty for
// the zone of the longitude). Writes the zone text used, northing and easting.
void GeographicToUtm(const std::string& options, const std::string& wantedZone,
                     const std::string& latitude, const std::string& longitude,
                     std::string& zone, std::string& northing, std::string& easting,
                     int& status);

// UTM to latitude and longitude. The zone output is the normalised zone text,
// its band letter filled in when it was blank.
void UtmToGeographic(const std::string& options, const std::string& zoneText,
                     const std::string& northing, const std::string& easting,
                     std::string& zone, std::string& latitude, std::string& longitude,
                     int& status);

}  // namespace ostrel
