// The (American) polyconic on the ellipsoid. Forward, with
// E = (lambda - lambda0) sin phi and N cot phi the radius of the parallel's
// cone:  x = N cot phi sin E,  y = M(phi) - M(phi0) + N cot phi (1 - cos E).
// Inverse: alternate (a) the footpoint latitude of y - x sin E / (1 + cos E)
// (that is y - x tan(E/2)) on the meridian arc, by Newton steps with a
// second-order term, at most 10, until the arc repeats exactly, and (b) the
// longitude from sin E = x tan phi / N, E = atan(u / sqrt(1 - u^2)); at most
// 100 alternations, until E repeats exactly.
// Departures: the equator (cot phi unbounded) has no forward result; |u| >= 1
// has no real inverse.
#include "geodesy/polyconic.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "geodesy/conventions.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/projection_text.h"

namespace ostrel {

namespace {

constexpr int kSetupFailure = kProjectionSetupFailure;
// The parameter text holds 4 fields of 12 characters.
constexpr std::size_t kParameterLength = 48;
constexpr int kFootpointPasses = 10;
constexpr int kLongitudePasses = 100;

// The setup of the text routines: reads the option and parameter texts and
// builds the projection. Answers 0, kSetupFailure, or
// detail::kNoProjectionNumbers.
int Setup(const std::string& options, const std::string& parameterText,
          std::optional<Polyconic>& projection, AngleSense& sense) {
  if (options.size() < 8 || parameterText.size() < kParameterLength) return kSetupFailure;
  if (!CheckOptionLetters(options, 8, sense)) return kSetupFailure;
  PolyconicFields fields;
  fields.centralMeridian = ReadAngle(Cut(parameterText, 1, 12), sense.lonSign, sense.packedDms);
  fields.baseLatitude = ReadAngle(Cut(parameterText, 13, 12), sense.latSign, sense.packedDms);
  const Datum* datum = ProjectionDatum(options);
  if (datum == nullptr) return kSetupFailure;
  fields.falseNorthing = ReadField(parameterText, 25);
  fields.falseEasting = ReadField(parameterText, 37);
  projection = Polyconic::Make(EllipsoidOf(*datum), fields);
  return projection ? 0 : detail::kNoProjectionNumbers;
}

// The arc from the base latitude with the sine and cosine of the latitude
// already known.
double ArcFromBase(const PolyconicConstants& c, double latitude, double s, double cs) {
  const double c2 = cs * cs;
  const double mu = latitude + s * cs * (c.K0 + c2 * (c.K1 + c2 * (c.K2 + c2 * c.K3)));
  return c.rectifyingRadius * mu - c.baseArc;
}

}  // namespace

std::optional<Polyconic> Polyconic::Make(const Ellipsoid& el, const PolyconicFields& fields) {
  Polyconic poly;
  PolyconicConstants& c = poly.c_;
  c.radiansFactor = kDegToRad;
  c.centralMeridian = fields.centralMeridian * kDegToRad;
  c.baseLatitude = fields.baseLatitude * kDegToRad;
  c.falseNorthing = fields.falseNorthing;
  c.falseEasting = fields.falseEasting;
  c.semiMajorAxis = el.a;
  c.e2 = el.e2;
  c.rectifyingRadius = el.A;
  c.K0 = el.arc.c0;
  c.K1 = el.arc.c1;
  c.K2 = el.arc.c2;
  c.K3 = el.arc.c3;
  c.baseArc = el.A * RectifyingLatitude(c.baseLatitude, el.arc);
  if (!AllFinite({c.centralMeridian, c.baseLatitude, c.falseNorthing, c.falseEasting,
                  c.baseArc}))
    return std::nullopt;
  return poly;
}

bool Polyconic::Forward(double latitude, double longitude, double& northing,
                        double& easting) const {
  const PolyconicConstants& c = c_;
  const double phi = latitude * kDegToRad;
  const double lambda = longitude * kDegToRad;
  const double s = std::sin(phi);
  const double t = std::tan(phi);
  const double E = (lambda - c.centralMeridian) * s;
  // N cot(latitude): unbounded on the equator, where the formula has no result.
  const double Q = c.semiMajorAxis / (std::sqrt(1.0 - c.e2 * s * s) * t);
  const double east = std::sin(E) * Q + c.falseEasting;
  const double north = (1.0 - std::cos(E)) * Q + c.falseNorthing + PolyconicArcFromBase(c, phi);
  if (!AllFinite({Q, north, east})) return false;
  northing = north;
  easting = east;
  return true;
}

bool Polyconic::Reverse(double north, double east, double& latitude, double& longitude) const {
  const PolyconicConstants& c = c_;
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
    // |u| >= 1 has no real solution; a footpoint on the equator gives 0 / 0.
    if (!(std::fabs(u) < 1.0)) return false;
    u = u / std::sqrt(1.0 - u * u);
    deltaLambda = std::atan(u) / s;
    E = deltaLambda * s;
    if (!AllFinite({target, phi, deltaLambda, E})) return false;
    if (E == previous || pass == kLongitudePasses) break;
    previous = E;
  }
  const double lat = phi / c.radiansFactor;
  const double lon = (deltaLambda + c.centralMeridian) / c.radiansFactor;
  if (!(lat >= -90.0 && lat <= 90.0 && lon >= -180.0 && lon <= 180.0)) return false;
  latitude = lat;
  longitude = lon;
  return true;
}

void PolyconicSetup(const std::string& options, const std::string& parameterText,
                    PolyconicConstants& constants, int& status) {
  status = kSetupFailure;
  std::optional<Polyconic> poly;
  AngleSense sense;
  if (Setup(options, parameterText, poly, sense) != 0) return;
  constants = poly->Constants();
  constants.HemisphereCode = HemisphereCodeOf(sense);
  status = 0;
}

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
  detail::ForwardFromTexts<Polyconic>(Setup, kParameterLength, options, parameterText, latitude,
                                      longitude, northing, easting, status);
}

void PolyconicToGeographic(const std::string& options, const std::string& parameterText,
                           const std::string& northing, const std::string& easting,
                           std::string& latitude, std::string& longitude, int& status) {
  detail::ReverseFromTexts<Polyconic>(Setup, kParameterLength, detail::ReadOrder::kEastingFirst,
                                      options, parameterText, northing, easting, latitude,
                                    longitude, status);
}

}  // namespace ostrel
