// The Lambert conformal conic with two standard parallels, in isometric
// latitude: psi = atanh(sin phi) - e atanh(e sin phi) (written with logs),
// w = sqrt(1 - e^2 sin^2 phi),
//   n  = ln(cos phiS wN / (cos phiN wS)) / (psiN - psiS),
//   aF = a cos phiS exp(n psiS) / (wS n),  rho = aF exp(-n psi),
// rho0 the radius of the base latitude. The inverse finds psi from rho, the
// conformal latitude chi = 2 atan(tanh(psi / 2)) (written with g = exp(psi))
// and the latitude by the conformal series of ellipsoid.h (to e^8).
// Departures: a cone constant that is zero or not finite (equal parallels,
// a pole) gives no projection; the inverse fails where psi or the result is
// not finite (the apex, the far side of a negative cone).
#include "geodesy/lambert.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "geodesy/conventions.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/projection_text.h"

namespace ostrel {

namespace {

constexpr int kSetupFailure = kProjectionSetupFailure;
// The parameter text holds 6 fields of 12 characters.
constexpr std::size_t kParameterLength = 72;

// Isometric latitude of a latitude whose sine is s.
double IsometricOfSine(double s, double e) {
  return (std::log((1.0 + s) / (1.0 - s)) - e * std::log((1.0 + e * s) / (1.0 - e * s))) / 2.0;
}

// Isometric latitude of a latitude (radians).
double Isometric(double phi, double e) { return IsometricOfSine(std::sin(phi), e); }

// The setup of the text routines: reads the option and parameter texts and
// builds the projection. Answers 0, kSetupFailure, or
// detail::kNoProjectionNumbers.
int Setup(const std::string& options, const std::string& parameterText,
          std::optional<Lambert>& projection, AngleSense& sense) {
  if (options.size() < 8 || parameterText.size() < kParameterLength) return kSetupFailure;
  if (!CheckOptionLetters(options, 8, sense)) return kSetupFailure;
  LambertFields fields;
  fields.centralMeridian = ReadAngle(Cut(parameterText, 1, 12), sense.lonSign, sense.packedDms);
  fields.baseLatitude = ReadAngle(Cut(parameterText, 13, 12), sense.latSign, sense.packedDms);
  fields.firstParallel = ReadAngle(Cut(parameterText, 25, 12), sense.latSign, sense.packedDms);
  fields.secondParallel = ReadAngle(Cut(parameterText, 37, 12), sense.latSign, sense.packedDms);
  const Datum* datum = ProjectionDatum(options);
  if (datum == nullptr) return kSetupFailure;
  fields.falseNorthing = ReadField(parameterText, 49);
  fields.falseEasting = ReadField(parameterText, 61);
  projection = Lambert::Make(EllipsoidOf(*datum), fields);
  return projection ? 0 : detail::kNoProjectionNumbers;
}

}  // namespace

std::optional<Lambert> Lambert::Make(const Ellipsoid& el, const LambertFields& fields) {
  Lambert lambert;
  LambertConstants& c = lambert.c_;
  const double first = fields.firstParallel;
  const double second = fields.secondParallel;
  c.radiansFactor = kDegToRad;
  const double phi0 = fields.baseLatitude * kDegToRad;
  c.centralMeridian = fields.centralMeridian * kDegToRad;
  c.falseNorthing = fields.falseNorthing;
  c.falseEasting = fields.falseEasting;
  const double phiN = (first > second ? first : second) * kDegToRad;
  const double phiS = (first > second ? second : first) * kDegToRad;
  const double e2 = el.e2;
  const double e = std::sqrt(e2);
  const double sinS = std::sin(phiS);
  const double sinN = std::sin(phiN);
  const double psiS = IsometricOfSine(sinS, e);
  const double wS = std::sqrt(1.0 - (e * sinS) * (e * sinS));
  const double psiN = IsometricOfSine(sinN, e);
  const double wN = std::sqrt(1.0 - (e * sinN) * (e * sinN));
  const double psi0 = Isometric(phi0, e);
  c.n = std::log((std::cos(phiS) * wN) / (std::cos(phiN) * wS)) / (psiN - psiS);
  c.aF = el.a * std::cos(phiS) * std::exp(c.n * psiS) / (wS * c.n);
  c.rho0 = c.aF / std::exp(c.n * psi0);
  c.e = e;
  lambert.conformal_ = ConformalSeries(e2);
  c.L0 = lambert.conformal_.c0;
  c.L1 = lambert.conformal_.c1;
  c.L2 = lambert.conformal_.c2;
  c.L3 = lambert.conformal_.c3;
  if (!AllFinite({c.centralMeridian, c.n, c.aF, c.rho0, c.falseNorthing, c.falseEasting}) ||
      c.n == 0.0)
    return std::nullopt;
  return lambert;
}

bool Lambert::Forward(double latitude, double longitude, double& northing,
                      double& easting) const {
  const LambertConstants& c = c_;
  const double phi = latitude * kDegToRad;
  const double lambda = longitude * kDegToRad;
  const double psi = Isometric(phi, c.e);
  if (!std::isfinite(psi)) return false;  // a pole
  const double r = c.aF / std::exp(c.n * psi);
  const double theta = c.n * (lambda - c.centralMeridian);
  const double north = (c.rho0 + c.falseNorthing) - r * std::cos(theta);
  const double east = r * std::sin(theta) + c.falseEasting;
  if (!AllFinite({north, east})) return false;
  northing = north;
  easting = east;
  return true;
}

bool Lambert::Reverse(double north, double east, double& latitude, double& longitude) const {
  const LambertConstants& c = c_;
  const double Y = c.rho0 - north + c.falseNorthing;
  const double X = east - c.falseEasting;
  const double theta = std::atan2(X, Y);
  const double lon = (theta / c.n + c.centralMeridian) / c.radiansFactor;
  const double r = std::sqrt(Y * Y + X * X);
  const double psi = std::log(c.aF / r) / c.n;
  const double g = std::exp(psi);
  const double chi = 2.0 * std::atan((g - 1.0) / (g + 1.0));
  const double lat = EvaluateSeries(chi, conformal_) / c.radiansFactor;
  // A negative cone, the apex or an overflow leave no number here.
  if (!AllFinite({lat, lon, r, psi, g})) return false;
  latitude = lat;
  longitude = lon;
  return true;
}

void LambertSetup(const std::string& options, const std::string& parameterText,
                  LambertConstants& constants, int& status) {
  status = kSetupFailure;
  std::optional<Lambert> lambert;
  AngleSense sense;
  if (Setup(options, parameterText, lambert, sense) != 0) return;
  constants = lambert->Constants();
  constants.HemisphereCode = HemisphereCodeOf(sense);
  status = 0;
}

void GeographicToLambert(const std::string& options, const std::string& parameterText,
                         const std::string& latitude, const std::string& longitude,
                         std::string& northing, std::string& easting, int& status) {
  detail::ForwardFromTexts<Lambert>(Setup, kParameterLength, options, parameterText, latitude,
                                    longitude, northing, easting, status);
}

void LambertToGeographic(const std::string& options, const std::string& parameterText,
                         const std::string& northing, const std::string& easting,
                         std::string& latitude, std::string& longitude, int& status) {
  detail::ReverseFromTexts<Lambert>(Setup, kParameterLength, detail::ReadOrder::kNorthingFirst,
                                    options, parameterText, northing, easting, latitude,
                                    longitude, status);
}

}  // namespace ostrel
