// The (American) polyconic projection on the ellipsoid of the datum. The
// inverse alternates between a footpoint latitude, found by its own iteration
// on the meridian arc, and the longitude the forward equations then imply.
//
// Parameter text (48 characters and more), four 12-character fields: central
// meridian, base latitude (in the notation of the options), false northing,
// false easting (metres).
#pragma once

#include <optional>
#include <string>

#include "geodesy/ellipsoid.h"

namespace ostrel {

struct PolyconicConstants {
  double radiansFactor = 0;     // pi / 180
  double centralMeridian = 0;   // radians
  double baseLatitude = 0;      // radians
  double rectifyingRadius = 0;  // A
  double baseArc = 0;           // M0 = A mu(base latitude)
  double semiMajorAxis = 0;     // a
  double e2 = 0;
  double falseNorthing = 0;
  double falseEasting = 0;
  double K0 = 0, K1 = 0, K2 = 0, K3 = 0;  // meridian arc series
  int HemisphereCode = 1;
};

// The four fields of a parameter text as numbers (degrees north and east
// positive, metres).
struct PolyconicFields {
  double centralMeridian = 0;
  double baseLatitude = 0;
  double falseNorthing = 0;
  double falseEasting = 0;
};

// The projection as numbers: built once, then only read.
class Polyconic {
 public:
  // Derives the constants; none when one of them is not a finite number.
  static std::optional<Polyconic> Make(const Ellipsoid& ellipsoid, const PolyconicFields& fields);

  // Latitude and longitude (degrees) to northing and easting (metres). False
  // on the equator or when the result is not finite.
  bool Forward(double latitude, double longitude, double& northing, double& easting) const;

  // Northing and easting to latitude and longitude. False when there is no
  // real solution or the result lies outside -90..90 / -180..180. Finds the
  // point the alternation settles on (and fails where it fails) by a
  // quicker route, to within a few units in the last place.
  bool Reverse(double northing, double easting, double& latitude, double& longitude) const;

  // The same by the alternation itself, pass by pass.
  bool ReverseByAlternation(double northing, double easting, double& latitude,
                            double& longitude) const;

  // What the text routine prints from: Reverse's quicker route, or the
  // alternation wherever that route does not answer or the few units in the
  // last place between them could change the sixth decimal or cross a range
  // limit (the alternation runs once at most).
  bool ReverseAsPrinted(double northing, double easting, double& latitude,
                        double& longitude) const;

  // The constants record (its HemisphereCode is left at 1).
  const PolyconicConstants& Constants() const { return c_; }

 private:
  PolyconicConstants c_;
  CosineSeries footpoint_;  // rectifying latitude to latitude
};

// Checks the options, reads the parameter text and derives the constants.
// Status 0, or 9004 on every failure.
void PolyconicSetup(const std::string& options, const std::string& parameterText,
                    PolyconicConstants& constants, int& status);

// Meridian arc in metres from the base latitude to a latitude (radians).
double PolyconicArcFromBase(const PolyconicConstants& constants, double latitude);

// The latitude (radians) whose meridian arc from the base latitude is the
// given length in metres: at most 10 corrections from the base latitude.
double PolyconicFootpointLatitude(const PolyconicConstants& constants, double arc);

// Latitude and longitude to northing and easting ("%12.3f"). Status 0, 9000
// (short or empty input, the equator, no result) or 9004 (setup).
void GeographicToPolyconic(const std::string& options, const std::string& parameterText,
                           const std::string& latitude, const std::string& longitude,
                           std::string& northing, std::string& easting, int& status);

// Northing and easting to latitude and longitude. Status 0, 9000 (short or
// empty input, no real solution, a result outside -90..90 / -180..180) or
// 9004.
void PolyconicToGeographic(const std::string& options, const std::string& parameterText,
                           const std::string& northing, const std::string& easting,
                           std::string& latitude, std::string& longitude, int& status);

}  // namespace ostrel
