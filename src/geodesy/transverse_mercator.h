// The general transverse Mercator projection, optionally oblique, on the
// ellipsoid of the datum: a setup that derives the constants from the zone
// and parameter texts, and the two conversions that read them.
//
// Zone text (16 characters and more): zone number (positions 1-2, "00" for
// none), band letter or blank (3), blank (4), central meridian (5-16).
// Parameter text (60 characters and more), five 12-character fields: base
// latitude, oblique angle (decimal degrees), scale factor, false northing,
// false easting.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "geodesy/ellipsoid.h"

namespace ostrel {

struct TransverseMercatorConstants {
  double radiansFactor = 0;     // pi / 180
  double centralMeridian = 0;   // radians
  double scaleFactor = 0;       // k0
  double rectifyingRadius = 0;  // A
  double baseArc = 0;           // M0 = k0 A mu(base latitude)
  double semiMajorAxis = 0;     // a
  double e2 = 0;
  double falseNorthing = 0;
  double falseEasting = 0;
  double K0 = 0, K1 = 0, K2 = 0, K3 = 0;  // meridian arc series
  double J0 = 0, J1 = 0, J2 = 0, J3 = 0;  // footpoint series
  double sinOblique = 0, cosOblique = 1;
  int oblique = 0;  // 1 when the grid is rotated
  int HemisphereCode = 1;
};

// The five fields of a parameter text as numbers.
struct TransverseMercatorFields {
  double baseLatitude = 0;  // degrees, north positive
  double obliqueAngle = 0;  // degrees
  double scaleFactor = 1;
  double falseNorthing = 0;
  double falseEasting = 0;
};

// The projection as numbers: built once from the ellipsoid, the central
// meridian and the parameter fields, then only read. The text routines below
// read their texts, build one and write its results; UTM builds one per zone.
class TransverseMercator {
 public:
  // Derives the constants; none when one of them is not a finite number.
  // Angles in degrees, north and east positive.
  static std::optional<TransverseMercator> Make(const Ellipsoid& ellipsoid,
                                                double centralMeridian,
                                                const TransverseMercatorFields& fields);

  // Latitude and longitude (degrees, north and east positive) to northing and
  // easting (metres). False at a pole or when the result is not finite.
  bool Forward(double latitude, double longitude, double& northing, double& easting) const;

  // Northing and easting to latitude and longitude. False when there is no
  // result or it lies outside -90..90 / -180..180.
  bool Reverse(double northing, double easting, double& latitude, double& longitude) const;

  // The constants record (its HemisphereCode is left at 1: the option letters
  // are the text routines' concern).
  const TransverseMercatorConstants& Constants() const { return c_; }

 private:
  TransverseMercatorConstants c_;
};

// Checks the options, reads the zone and parameter texts and derives the
// constants. The zone output is the zone text upper-cased and normalised; a
// zone number sets the central meridian, and a central meridian of a UTM zone
// sets the zone number. Status 0, or 9004 on every failure.
void TransverseMercatorSetup(const std::string& options, const std::string& zoneText,
                             const std::string& parameterText, std::string& zone,
                             TransverseMercatorConstants& constants, int& status);

// Latitude and longitude to northing and easting ("%12.3f"). The zone output
// gets the band letter of the latitude when it holds a zone number. Status 0,
// 9000 (short or empty input, no result) or 9004 (setup).
void GeographicToTransverseMercator(const std::string& options, const std::string& zoneText,
                                    const std::string& parameterText,
                                    const std::string& latitude, const std::string& longitude,
                                    std::string& zone, std::string& northing,
                                    std::string& easting, int& status);

// Northing and easting to latitude and longitude. Status 0, 9000 (short or
// empty input, a result outside -90..90 / -180..180, no result) or 9004.
void TransverseMercatorToGeographic(const std::string& options, const std::string& zoneText,
                                    const std::string& parameterText,
                                    const std::string& northing, const std::string& easting,
                                    std::string& zone, std::string& latitude,
                                    std::string& longitude, int& status);

// Band letter of a latitude in degrees, C to X, the boundary belonging to the
// band north of it.
char TransverseMercatorBandLetter(double latitude);

}  // namespace ostrel
