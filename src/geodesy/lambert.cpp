#include "geodesy/lambert.h"

#include <cmath>

#include "geodesy/conventions.h"
#include "geodesy/ellipsoid.h"

namespace ostrel {

namespace {

constexpr int kSetupFailure = kProjectionSetupFailure;
// The setup's checks passed but the parallels give no cone.
constexpr int kNoCone = -1;

// Isometric latitude of a latitude whose sine is s.
double IsometricOfSine(double s, double e) {
  return (std::log((1.0 + s) / (1.0 - s)) - e * std::log((1.0 + e * s) / (1.0 - e * s))) / 2.0;
}

// Isometric latitude of a latitude (radians).
double Isometric(double phi, double e) { return IsometricOfSine(std::sin(phi), e); }

int Setup(const std::string& options, const std::string& parameterText, LambertConstants& c) {
  if (options.size() < 8 || parameterText.size() < 72) return kSetupFailure;
  AngleSense sense;
  if (!CheckOptionLetters(options, 8, sense)) return kSetupFailure;
  const double meridian = ReadAngle(Cut(parameterText, 1, 12), sense.lonSign, sense.packedDms);
  const double base = ReadAngle(Cut(parameterText, 13, 12), sense.latSign, sense.packedDms);
  const double first = ReadAngle(Cut(parameterText, 25, 12), sense.latSign, sense.packedDms);
  const double second = ReadAngle(Cut(parameterText, 37, 12), sense.latSign, sense.packedDms);
  const Datum* datum = ProjectionDatum(options);
  if (datum == nullptr) return kSetupFailure;

  c.radiansFactor = kDegToRad;
  const double phi0 = base * kDegToRad;
  c.centralMeridian = meridian * kDegToRad;
  c.falseNorthing = ReadField(parameterText, 49);
  c.falseEasting = ReadField(parameterText, 61);
  const double phiN = (first > second ? first : second) * kDegToRad;
  const double phiS = (first > second ? second : first) * kDegToRad;
  const double e2 = datum->E2();
  const double e = std::sqrt(e2);
  const double sinS = std::sin(phiS);
  const double sinN = std::sin(phiN);
  const double psiS = IsometricOfSine(sinS, e);
  const double wS = std::sqrt(1.0 - (e * sinS) * (e * sinS));
  const double psiN = IsometricOfSine(sinN, e);
  const double wN = std::sqrt(1.0 - (e * sinN) * (e * sinN));
  const double psi0 = Isometric(phi0, e);
  c.n = std::log((std::cos(phiS) * wN) / (std::cos(phiN) * wS)) / (psiN - psiS);
  c.aF = datum->a * std::cos(phiS) * std::exp(c.n * psiS) / (wS * c.n);
  c.rho0 = c.aF / std::exp(c.n * psi0);
  c.e = e;
  const CosineSeries series = ConformalSeries(e2);
  c.L0 = series.c0;
  c.L1 = series.c1;
  c.L2 = series.c2;
  c.L3 = series.c3;
  c.HemisphereCode = HemisphereCodeOf(sense);
  if (!AllFinite({c.centralMeridian, c.n, c.aF, c.rho0, c.falseNorthing, c.falseEasting}) ||
      c.n == 0.0)
    return kNoCone;
  return 0;
}

bool ShortInput(const std::string& options, const std::string& parameterText,
                const std::string& first, const std::string& second) {
  return options.size() < 8 || parameterText.size() < 72 || first.empty() || second.empty();
}

}  // namespace

void LambertSetup(const std::string& options, const std::string& parameterText,
                  LambertConstants& constants, int& status) {
  status = kSetupFailure;
  LambertConstants c;
  if (Setup(options, parameterText, c) != 0) return;
  constants = c;
  status = 0;
}

void GeographicToLambert(const std::string& options, const std::string& parameterText,
                         const std::string& latitude, const std::string& longitude,
                         std::string& northing, std::string& easting, int& status) {
  northing = kInitialDistanceText;
  easting = kInitialDistanceText;
  status = kFailure;
  if (ShortInput(options, parameterText, latitude, longitude)) return;
  LambertConstants c;
  const int setup = Setup(options, parameterText, c);
  if (setup != 0) {
    status = setup == kNoCone ? kFailure : setup;
    return;
  }
  const bool packed = NotationLetter(options[2]) == 'S';
  const double phi = ReadAngle(latitude, LatitudeSignOf(c.HemisphereCode), packed) * kDegToRad;
  const double lambda =
      ReadAngle(longitude, LongitudeSignOf(c.HemisphereCode), packed) * kDegToRad;
  const double psi = Isometric(phi, c.e);
  if (!std::isfinite(psi)) return;  // a pole
  const double r = c.aF / std::exp(c.n * psi);
  const double theta = c.n * (lambda - c.centralMeridian);
  const double north = (c.rho0 + c.falseNorthing) - r * std::cos(theta);
  const double east = r * std::sin(theta) + c.falseEasting;
  if (!AllFinite({north, east})) return;
  northing = WriteDistance(north);
  easting = WriteDistance(east);
  status = 0;
}

void LambertToGeographic(const std::string& options, const std::string& parameterText,
                         const std::string& northing, const std::string& easting,
                         std::string& latitude, std::string& longitude, int& status) {
  latitude = kInitialAngleText;
  longitude = kInitialAngleText;
  status = kFailure;
  if (ShortInput(options, parameterText, northing, easting)) return;
  LambertConstants c;
  const int setup = Setup(options, parameterText, c);
  if (setup != 0) {
    status = setup == kNoCone ? kFailure : setup;
    return;
  }
  const double north = ReadReal(northing);
  const double east = ReadReal(easting);
  const double Y = c.rho0 - north + c.falseNorthing;
  const double X = east - c.falseEasting;
  const double theta = std::atan2(X, Y);
  const double lon = (theta / c.n + c.centralMeridian) / c.radiansFactor;
  const double r = std::sqrt(Y * Y + X * X);
  const double psi = std::log(c.aF / r) / c.n;
  const double g = std::exp(psi);
  const double chi = 2.0 * std::atan((g - 1.0) / (g + 1.0));
  const double cc = std::cos(chi);
  const double c2 = cc * cc;
  const double lat =
      (chi + std::sin(chi) * cc * (c.L0 + c2 * (c.L1 + c2 * (c.L2 + c2 * c.L3)))) /
      c.radiansFactor;
  // A negative cone, the apex or an overflow leave no number here.
  if (!AllFinite({lat, lon, r, psi, g})) return;
  const bool packed = NotationLetter(options[2]) == 'S';
  latitude = WriteAngle(lat, LatitudeSignOf(c.HemisphereCode), packed);
  longitude = WriteAngle(lon, LongitudeSignOf(c.HemisphereCode), packed);
  status = 0;
}

}  // namespace ostrel
