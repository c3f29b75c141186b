// Latitude and longitude as people write them, one angle or a pair:
//
//     51.037898 -114.070597        signed decimal degrees (blank or comma between)
//     51.0379N 114.0706W           hemisphere letters, before or after
//     51°02'16.4"N 114°04'14.1"W   degrees, minutes, seconds (also 51d02m16.4)
//     510216.40 -1140414.10        packed DDDMMSS.SS
//
// A plain number larger than 360 in magnitude is read as packed
// DDDMMSS.SS; anything smaller as decimal degrees.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

enum class AngleKind { Latitude, Longitude };

// One angle in north- or east-positive decimal degrees. A hemisphere letter
// of the other kind (E on a latitude) is an error. False with a message.
bool ReadAngleNotation(std::string_view text, AngleKind kind, double& degrees, std::string& error);

// A latitude and longitude in one text ("51.0379N, 114.0706W"), checked
// against -90..90 and -180..180. False with a message for the user.
bool ReadLatLon(std::string_view text, double& latitude, double& longitude, std::string& error);
// The same from two texts.
bool ReadLatLon(std::string_view latitudeText, std::string_view longitudeText, double& latitude,
                double& longitude, std::string& error);

// Signed decimal degrees with six decimals ("51.037898", "-114.070597").
std::string WriteDecimalDegrees(double degrees);
// Degrees, minutes and seconds with two decimals and the hemisphere letter:
// 51°02'16.43"N, 114°04'14.15"W (the degree sign in UTF-8).
std::string WriteDms(double degrees, AngleKind kind);

}  // namespace ostrel
