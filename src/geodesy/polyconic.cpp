// The (American) polyconic on the ellipsoid. Forward, with
// E = (lambda - lambda0) sin phi and N cot phi the radius of the parallel's
// cone:  x = N cot phi sin E,  y = M(phi) - M(phi0) + N cot phi (1 - cos E).
// Inverse: alternate (a) the footpoint latitude of y - x sin E / (1 + cos E)
// (that is y - x tan(E/2)) on the meridian arc, by Newton steps with a
// second-order term, at most 10, until the arc repeats exactly, and (b) the
// longitude from sin E = x tan phi / N, E = atan(u / sqrt(1 - u^2)); at most
// 100 alternations, until E repeats exactly.
// Reverse reaches the same fixed point by a quicker route: cheap passes of
// the alternation (the footpoint from its series) until E has settled to a
// thousandth, then Newton steps on the latitude alone; where that route is
// unsure (near |u| = 1, slow or no settling) the alternation answers. The
// two agree to a few units in the last place, so the text routine prints
// from the alternation itself when a value lies that near a rounding point
// of its sixth decimal or a range limit.
// Departures: the equator (cot phi unbounded) has no forward result; |u| >= 1
// has no real inverse.
#include "geodesy/polyconic.h"

#include <cmath>
#include <cstddef>
#include <numbers>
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
// A move of E (radians) below which the alternation has left the stretch
// where a pass can still jump to a latitude with no real longitude.
constexpr double kSettledMove = 1e-3;
// |u| beyond which a pass followed cheaply is too near a latitude with no
// real longitude to tell.
constexpr double kNearNoLongitude = 1.0 - 1e-6;
// The stretch the quicker route of Reverse is used in: a base latitude on
// the globe and grid offsets within this many metres (the whole globe lies
// within 3.1e7 m of the grid origin). Beyond it the alternation's own
// footpoint steps, which start from the base latitude, may not settle in
// their pass limit, and only the alternation tells where they end.
constexpr double kQuickReach = 4e7;
// Latitudes (radians, about 89 degrees) beyond which the longitude turns
// on the last units of the latitude, so that the alternation answers.
constexpr double kNearPole = 1.5533;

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

// The state of the inverse: the latitude, the longitude from the central
// meridian (radians) and E = (lambda - lambda0) sin phi. The alternation
// starts from the base latitude and the central meridian itself.
struct Alternation {
  double phi = 0, deltaLambda = 0, E = 0;
};
Alternation Start(const PolyconicConstants& c) {
  return {c.baseLatitude, c.centralMeridian, c.centralMeridian * std::sin(c.baseLatitude)};
}

// The longitude of a latitude: from sin E = x tan phi / N. False when there
// is no real solution.
bool LongitudeFromLatitude(const PolyconicConstants& c, double x, Alternation& a) {
  const double s = std::sin(a.phi);
  const double t = std::tan(a.phi);
  const double N = c.semiMajorAxis / std::sqrt(1.0 - c.e2 * s * s);
  double u = x * t / N;
  // |u| >= 1 has no real solution; a footpoint on the equator gives 0 / 0.
  if (!(std::fabs(u) < 1.0)) return false;
  u = u / std::sqrt(1.0 - u * u);
  a.deltaLambda = std::atan(u) / s;
  a.E = a.deltaLambda * s;
  return true;
}

// One pass of the alternation: the footpoint latitude of y - x tan(E/2),
// then its longitude. False when there is no real solution or no finite one.
bool AlternationPass(const PolyconicConstants& c, double x, double y, Alternation& a) {
  const double target = y - x * std::sin(a.E) / (1.0 + std::cos(a.E));
  a.phi = PolyconicFootpointLatitude(c, target);
  if (!LongitudeFromLatitude(c, x, a)) return false;
  return AllFinite({target, a.phi, a.deltaLambda, a.E});
}

// The alternation from its start until E repeats exactly, at most
// kLongitudePasses passes. False when a pass has no result.
bool Alternate(const PolyconicConstants& c, double x, double y, Alternation& a) {
  a = Start(c);
  double previous = a.E;
  for (int pass = 1;; ++pass) {
    if (!AlternationPass(c, x, y, a)) return false;
    if (a.E == previous || pass == kLongitudePasses) return true;
    previous = a.E;
  }
}

// The alternation followed cheaply from its start until E moves by less
// than kSettledMove (twice the move of tan(E/2) bounds it), which leaves the
// latitude in a.phi: the footpoint from its series, with the sine and cosine
// of the latitude from those of the rectifying latitude mu (phi = mu + d,
// |d| < 0.003), and tan(E/2) straight from sin E. False when a pass comes
// near a latitude with no real longitude, or the alternation does not
// settle within kApproachPasses (the rest, at the contraction SolveLatitude
// accepts, then stays well within the alternation's own pass limit):
// whether the alternation itself has a result there is for it to say.
bool Approach(const PolyconicConstants& c, const CosineSeries& k, double x, double y,
              Alternation& a) {
  constexpr int kApproachPasses = 40;
  const double E = Start(c).E;
  double tanHalfE = std::sin(E) / (1.0 + std::cos(E));
  for (int pass = 1; pass <= kApproachPasses; ++pass) {
    const double mu = (y - x * tanHalfE + c.baseArc) / c.rectifyingRadius;
    const double sm = std::sin(mu);
    const double cm = std::cos(mu);
    const double d = SeriesDeparture(sm, cm, k);
    const double d2 = d * d;
    const double sd = d * (1.0 - d2 / 6.0);
    const double cd = 1.0 - d2 * (0.5 - d2 / 24.0);
    const double s = sm * cd + cm * sd;
    const double cs = cm * cd - sm * sd;
    const double u = x * s * std::sqrt(1.0 - c.e2 * s * s) / (c.semiMajorAxis * cs);
    if (!(std::fabs(u) < kNearNoLongitude)) return false;
    const double next = u / (1.0 + std::sqrt(1.0 - u * u));
    const double move = 2.0 * std::fabs(next - tanHalfE);
    if (!std::isfinite(move)) return false;
    tanHalfE = next;
    if (move <= kSettledMove) {
      a.phi = mu + d;
      return true;
    }
  }
  return false;
}

// The alternation's fixed point by Newton steps on the latitude alone, from
// a latitude near it: F(phi) = M(phi) - M(phi0) - y + x tan(E/2) with
// sin E = x tan phi / N(phi). The alternation contracts by
// g = -x (du/dphi) / (cos E (1 + cos E) rho), and F' = rho (1 - g). The
// answer is taken only when g is small, where the alternation settles on
// the same point well inside its pass limit.
bool SolveLatitude(const PolyconicConstants& c, double x, double y, Alternation& a) {
  constexpr int kNewtonSteps = 12;
  constexpr double kMaxContraction = 0.5;
  const double r = c.semiMajorAxis * (1.0 - c.e2);
  double phi = a.phi;
  bool converged = false;
  double g = 1.0;
  for (int step = 0; step < kNewtonSteps && !converged; ++step) {
    const double s = std::sin(phi);
    const double cs = std::cos(phi);
    const double w = 1.0 - c.e2 * s * s;
    const double sw = std::sqrt(w);
    const double u = x * s * sw / (c.semiMajorAxis * cs);
    if (!(std::fabs(u) < 1.0)) return false;
    const double v = std::sqrt(1.0 - u * u);  // cos E
    const double F = ArcFromBase(c, phi, s, cs) - y + x * u / (1.0 + v);
    const double rho = r / (w * sw);
    const double du = x * (w / (cs * cs) - c.e2 * s * s) / (c.semiMajorAxis * sw);
    g = -x * du / (v * (1.0 + v) * rho);
    const double delta = F / (rho * (1.0 - g));
    if (!std::isfinite(delta)) return false;
    phi -= delta;
    // Newton squares the error: a step this small leaves it below a unit
    // in the last place.
    converged = std::fabs(delta) <= 1e-9;
  }
  if (!converged || !(std::fabs(g) <= kMaxContraction)) return false;
  a.phi = phi;
  return LongitudeFromLatitude(c, x, a) && AllFinite({a.phi, a.deltaLambda});
}

// The quick route to the alternation's fixed point, taken only within its
// stretch, away from a latitude with no real longitude and from the poles,
// and where the alternation settles quickly. False where the alternation
// itself has to answer.
bool QuickRoute(const PolyconicConstants& c, const CosineSeries& footpoint, double x, double y,
                Alternation& a) {
  return std::fabs(c.baseLatitude) <= std::numbers::pi / 2 && std::fabs(x) <= kQuickReach &&
         std::fabs(y) <= kQuickReach && Approach(c, footpoint, x, y, a) &&
         SolveLatitude(c, x, y, a) && std::fabs(a.phi) <= kNearPole;
}

// Latitude and longitude (degrees) of the inverse's state, when within
// -90..90 / -180..180.
bool Degrees(const PolyconicConstants& c, const Alternation& a, double& latitude,
             double& longitude) {
  const double lat = a.phi / c.radiansFactor;
  const double lon = (a.deltaLambda + c.centralMeridian) / c.radiansFactor;
  if (!(lat >= -90.0 && lat <= 90.0 && lon >= -180.0 && lon <= 180.0)) return false;
  latitude = lat;
  longitude = lon;
  return true;
}

// True when a few units in the last place could change how a value prints
// with six decimals (a rounding point of the sixth decimal within a
// thousandth of its unit), or take it over a range limit.
bool NearRoundingPoint(double degrees, double limit) {
  constexpr double kMargin = 1e-3;  // of a unit of the sixth decimal
  const double scaled = std::fabs(degrees) * 1e6;
  const double fraction = scaled - std::floor(scaled);
  return std::fabs(fraction - 0.5) < kMargin || std::fabs(std::fabs(degrees) - limit) < 1e-9;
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
  poly.footpoint_ = el.footpoint;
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
  const double north =
      (1.0 - std::cos(E)) * Q + c.falseNorthing + ArcFromBase(c, phi, s, std::cos(phi));
  if (!AllFinite({Q, north, east})) return false;
  northing = north;
  easting = east;
  return true;
}

bool Polyconic::Reverse(double north, double east, double& latitude, double& longitude) const {
  const PolyconicConstants& c = c_;
  const double x = east - c.falseEasting;
  const double y = north - c.falseNorthing;
  Alternation a;
  if (!QuickRoute(c, footpoint_, x, y, a) && !Alternate(c, x, y, a)) return false;
  return Degrees(c, a, latitude, longitude);
}

bool Polyconic::ReverseByAlternation(double north, double east, double& latitude,
                                     double& longitude) const {
  const PolyconicConstants& c = c_;
  Alternation a;
  if (!Alternate(c, east - c.falseEasting, north - c.falseNorthing, a)) return false;
  return Degrees(c, a, latitude, longitude);
}

bool Polyconic::ReverseAsPrinted(double north, double east, double& latitude,
                                 double& longitude) const {
  const PolyconicConstants& c = c_;
  Alternation a;
  double lat = 0, lon = 0;
  if (QuickRoute(c, footpoint_, east - c.falseEasting, north - c.falseNorthing, a) &&
      Degrees(c, a, lat, lon) && !NearRoundingPoint(lat, 90.0) &&
      !NearRoundingPoint(lon, 180.0)) {
    latitude = lat;
    longitude = lon;
    return true;
  }
  return ReverseByAlternation(north, east, latitude, longitude);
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
                                      longitude, status, &Polyconic::ReverseAsPrinted);
}

}  // namespace ostrel
