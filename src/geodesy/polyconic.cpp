#include "geodesy/polyconic.h"

#include <cmath>

#include "geodesy/conventions.h"
#include "geodesy/ellipsoid.h"

namespace ostrel {

namespace {

constexpr int kSetupFailure = kProjectionSetupFailure;
// The setup's checks passed but its constants are not finite numbers.
constexpr int kNoConstants = -1;
constexpr int kFootpointPasses = 10;
constexpr int kLongitudePasses = 100;

int Setup(const std::string& options, const std::string& parameterText, PolyconicConstants& c) {
  if (options.size() < 8 || parameterText.size() < 48) return kSetupFailure;
  AngleSense sense;
  if (!CheckOptionLetters(options, 8, sense)) return kSetupFailure;
  const double meridian = ReadAngle(Cut(parameterText, 1, 12), sense.lonSign, sense.packedDms);
  const double base = ReadAngle(Cut(parameterText, 13, 12), sense.latSign, sense.packedDms);
  const Datum* datum = ProjectionDatum(options);
  if (datum == nullptr) return kSetupFailure;

  const Ellipsoid& el = EllipsoidOf(*datum);
  c.radiansFactor = kDegToRad;
  c.centralMeridian = meridian * kDegToRad;
  c.baseLatitude = base * kDegToRad;
  c.falseNorthing = ReadField(parameterText, 25);
  c.falseEasting = ReadField(parameterText, 37);
  c.semiMajorAxis = el.a;
  c.e2 = el.e2;
  c.rectifyingRadius = el.A;
  c.K0 = el.arc.c0;
  c.K1 = el.arc.c1;
  c.K2 = el.arc.c2;
  c.K3 = el.arc.c3;
  c.baseArc = el.A * RectifyingLatitude(c.baseLatitude, el.arc);
  c.HemisphereCode = HemisphereCodeOf(sense);
  if (!AllFinite({c.centralMeridian, c.baseLatitude, c.falseNorthing, c.falseEasting,
                  c.baseArc}))
    return kNoConstants;
  return 0;
}

bool ShortInput(const std::string& options, const std::string& parameterText,
                const std::string& first, const std::string& second) {
  return options.size() < 8 || parameterText.size() < 48 || first.empty() || second.empty();
}

int RunSetup(const std::string& options, const std::string& parameterText,
             PolyconicConstants& c) {
  const int setup = Setup(options, parameterText, c);
  return setup == kNoConstants ? kFailure : setup;
}

}  // namespace

void PolyconicSetup(const std::string& options, const std::string& parameterText,
                    PolyconicConstants& constants, int& status) {
  status = kSetupFailure;
  PolyconicConstants c;
  if (Setup(options, parameterText, c) != 0) return;
  constants = c;
  status = 0;
}

namespace {

// The arc from the base latitude with the sine and cosine of the latitude
// already known.
double ArcFromBase(const PolyconicConstants& c, double latitude, double s, double cs) {
  const double c2 = cs * cs;
  const double mu = latitude + s * cs * (c.K0 + c2 * (c.K1 + c2 * (c.K2 + c2 * c.K3)));
  return c.rectifyingRadius * mu - c.baseArc;
}

}  // namespace

double PolyconicArcFromBase(const PolyconicConstants& c, double latitude) {
  return ArcFromBase(c, latitude, std::sin(latitude), std::cos(latitude));
}

double PolyconicFootpointLatitude(const PolyconicConstants& c, double arc) {
  double phi = c.baseLatitude;
  double previous = arc;
  const double r = (1.0 - c.e2) * c.semiMajorAxis;
  const double q = -3.0 * c.e2 / (r * r);
  for (int pass = 1;; ++pass) {
    const double s = std::sin(phi);
    const double cs = std::cos(phi);
    const double m = ArcFromBase(c, phi, s, cs);
    const double d = arc - m;
    const double w = 1.0 - c.e2 * s * s;
    const double p = w * std::sqrt(w) / r;  // reciprocal of the meridian radius
    phi = phi + d * (p + d * cs * q * w * w);
    if (m == previous || pass == kFootpointPasses) break;
    previous = m;
  }
  return phi;
}

void GeographicToPolyconic(const std::string& options, const std::string& parameterText,
                           const std::string& latitude, const std::string& longitude,
                           std::string& northing, std::string& easting, int& status) {
  northing = kInitialDistanceText;
  easting = kInitialDistanceText;
  status = kFailure;
  if (ShortInput(options, parameterText, latitude, longitude)) return;
  PolyconicConstants c;
  const int setup = RunSetup(options, parameterText, c);
  if (setup != 0) {
    status = setup;
    return;
  }
  const bool packed = NotationLetter(options[2]) == 'S';
  const double phi = ReadAngle(latitude, LatitudeSignOf(c.HemisphereCode), packed) * kDegToRad;
  const double lambda =
      ReadAngle(longitude, LongitudeSignOf(c.HemisphereCode), packed) * kDegToRad;
  const double s = std::sin(phi);
  const double t = std::tan(phi);
  const double E = (lambda - c.centralMeridian) * s;
  // N cot(latitude): unbounded on the equator, where the formula has no result.
  const double Q = c.semiMajorAxis / (std::sqrt(1.0 - c.e2 * s * s) * t);
  const double east = std::sin(E) * Q + c.falseEasting;
  const double north = (1.0 - std::cos(E)) * Q + c.falseNorthing + PolyconicArcFromBase(c, phi);
  if (!AllFinite({Q, north, east})) return;
  northing = WriteDistance(north);
  easting = WriteDistance(east);
  status = 0;
}

void PolyconicToGeographic(const std::string& options, const std::string& parameterText,
                           const std::string& northing, const std::string& easting,
                           std::string& latitude, std::string& longitude, int& status) {
  latitude = kInitialAngleText;
  longitude = kInitialAngleText;
  status = kFailure;
  if (ShortInput(options, parameterText, northing, easting)) return;
  PolyconicConstants c;
  const int setup = RunSetup(options, parameterText, c);
  if (setup != 0) {
    status = setup;
    return;
  }
  const double x = ReadReal(easting) - c.falseEasting;
  const double y = ReadReal(northing) - c.falseNorthing;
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
    // |u| >= 1 has no real solution; a footpoint on the equator gives 0 / 0.
    if (!(std::fabs(u) < 1.0)) return;
    u = u / std::sqrt(1.0 - u * u);
    deltaLambda = std::atan(u) / s;
    E = deltaLambda * s;
    if (!AllFinite({target, phi, deltaLambda, E})) return;
    if (E == previous || pass == kLongitudePasses) break;
    previous = E;
  }
  const double lat = phi / c.radiansFactor;
  const double lon = (deltaLambda + c.centralMeridian) / c.radiansFactor;
  if (!(lat >= -90.0 && lat <= 90.0 && lon >= -180.0 && lon <= 180.0)) return;
  const bool packed = NotationLetter(options[2]) == 'S';
  latitude = WriteAngle(lat, LatitudeSignOf(c.HemisphereCode), packed);
  longitude = WriteAngle(lon, LongitudeSignOf(c.HemisphereCode), packed);
  status = 0;
}

}  // namespace ostrel
