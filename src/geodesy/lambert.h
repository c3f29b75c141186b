// The Lambert conformal conic projection with two standard parallels on the
// ellipsoid of the datum.
//
// Parameter text (72 characters and more), six 12-character fields: central
// meridian, base latitude, first and second standard parallel (angles in the
// notation of the options), false northing, false easting (metres).
#pragma once

#include <optional>
#include <string>

#include "geodesy/ellipsoid.h"

namespace ostrel {

struct LambertConstants {
  double radiansFactor = 0;    // pi / 180
  double centralMeridian = 0;  // radians
  double n = 0;                // cone constant
  double aF = 0;               // a times the cone's scale constant F
  double rho0 = 0;             // radius of the base latitude's parallel, metres
  double e = 0;                // first eccentricity
  double falseNorthing = 0;
  double falseEasting = 0;
  double L0 = 0, L1 = 0, L2 = 0, L3 = 0;  // conformal to geodetic latitude
  int HemisphereCode = 1;
};

// The six fields of a parameter text as numbers (degrees north and east
// positive, metres).
struct LambertFields {
  double centralMeridian = 0;
  double baseLatitude = 0;
  double firstParallel = 0;
  double secondParallel = 0;
  double falseNorthing = 0;
  double falseEasting = 0;
};

// The projection as numbers: built once, then only read.
class Lambert {
 public:
  // Derives the cone; none when the parallels give no cone (two equal
  // parallels, a pole) or a constant is not a finite number.
  static std::optional<Lambert> Make(const Ellipsoid& ellipsoid, const LambertFields& fields);

  // Latitude and longitude (degrees) to northing and easting (metres). False
  // at a pole or when the result is not finite.
  bool Forward(double latitude, double longitude, double& northing, double& easting) const;

  // Northing and easting to latitude and longitude. False at the apex, on
  // the wrong side of a cone, or when the result is not finite.
  bool Reverse(double northing, double easting, double& latitude, double& longitude) const;

  // The constants record (its HemisphereCode is left at 1).
  const LambertConstants& Constants() const { return c_; }

 private:
  LambertConstants c_;
  CosineSeries conformal_;  // L0..L3
};

// Checks the options, reads the parameter text and derives the constants.
// Status 0, or 9004 on every failure (also when the parallels give no cone,
// as two equal parallels do).
void LambertSetup(const std::string& options, const std::string& parameterText,
                  LambertConstants& constants, int& status);

// Latitude and longitude to northing and easting ("%12.3f"). Status 0, 9000
// (short or empty input, no result) or 9004 (setup).
void GeographicToLambert(const std::string& options, const std::string& parameterText,
                         const std::string& latitude, const std::string& longitude,
                         std::string& northing, std::string& easting, int& status);

// Northing and easting to latitude and longitude. Status 0, 9000 or 9004.
void LambertToGeographic(const std::string& options, const std::string& parameterText,
                         const std::string& northing, const std::string& easting,
                         std::string& latitude, std::string& longitude, int& status);

}  // namespace ostrel
