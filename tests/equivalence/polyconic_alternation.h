// The polyconic inverse as first written: the plain alternation between the
// footpoint latitude and the longitude, at most 100 passes, until E repeats
// exactly. The library now reaches the same fixed point by a shortcut; this
// copy is what the shortcut is checked against.
#pragma once

#include <cmath>

#include "geodesy/ellipsoid.h"
#include "geodesy/polyconic.h"

namespace ostrel::reference {

inline bool PolyconicAlternation(const PolyconicConstants& c, double north, double east,
                                 double& latitude, double& longitude) {
  const double x = east - c.falseEasting;
  const double y = north - c.falseNorthing;
  double phi = c.baseLatitude;
  double deltaLambda = c.centralMeridian;
  double E = deltaLambda * std::sin(c.baseLatitude);
  double previous = E;
  for (int pass = 1;; ++pass) {
    const double target = y - x * std::sin(E) / (1.0 + std::cos(E));
    phi = PolyconicFootpointLatitude(c, target);
    const double s = std::sin(phi);
    const double t = std::tan(phi);
    const double N = c.semiMajorAxis / std::sqrt(1.0 - c.e2 * s * s);
    double u = x * t / N;
    if (!(std::fabs(u) < 1.0)) return false;
    u = u / std::sqrt(1.0 - u * u);
    deltaLambda = std::atan(u) / s;
    E = deltaLambda * s;
    if (!AllFinite({target, phi, deltaLambda, E})) return false;
    if (E == previous || pass == 100) break;
    previous = E;
  }
  const double lat = phi / c.radiansFactor;
  const double lon = (deltaLambda + c.centralMeridian) / c.radiansFactor;
  if (!(lat >= -90.0 && lat <= 90.0 && lon >= -180.0 && lon <= 180.0)) return false;
  latitude = lat;
  longitude = lon;
  return true;
}

}  // namespace ostrel::reference
