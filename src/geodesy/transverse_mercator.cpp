// The transverse Mercator in its classical series form. The meridian arc and
// the footpoint latitude come from the cosine-power series of ellipsoid.h
// (fourth order in the third flattening n). Forward: powers of
// L = (lambda - lambda0) cos(phi), to L^6 in northing and L^7 in easting.
// Inverse: powers of D = x / nu1 at the footpoint latitude phi1, to D^6 in
// latitude and D^7 in longitude. T = tan^2, eta2 = e'^2 cos^2, nu the radius
// of curvature across the meridian, all lengths times the scale k0, M0 the
// arc of the base latitude. The terms are evaluated in the order written:
// the printed results depend on it to the last bit.
// Departures from the plain series: an optional rotation of the grid (the
// oblique angle) after the forward series and before the inverse one; a
// pole (|cos phi| < 1e-15) and a result that is not finite have no result,
// and the inverse also rejects a latitude or longitude outside its range.
#include "geodesy/transverse_mercator.h"

#include <cmath>
#include <optional>

#include "geodesy/angle_text.h"
#include "geodesy/conventions.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/projection_text.h"
#include "geodesy/zone_text.h"

namespace ostrel {

namespace {

constexpr int kSetupFailure = kProjectionSetupFailure;
// The setup's checks passed but its constants are not finite numbers.
constexpr int kNoConstants = -1;
// Below this the oblique angle counts as no rotation, and a central meridian
// this close to a zone's meridian names that zone (degrees).
constexpr double kAngleTolerance = 5e-7;
// A cosine of the latitude below this is a pole: the series have no result.
constexpr double kPoleCosine = 1e-15;
// Central meridians farther out than this cannot name a zone number that fits
// its field.
constexpr double kLargestZoneMeridian = 1e9;

// The zone output of the setup: positions 1-4 rewritten from the zone
// designation; a zone number sets the meridian field, and a meridian field
// of a UTM zone sets the zone number.
void WriteSetupZone(const std::string& upper, const ZoneDesignation& designation,
                    double meridian, const AngleSense& sense, std::string& zone) {
  const long long z = designation.number;
  std::string head = WriteZeroPadded(z, 2);
  head += designation.position < 4 ? upper[designation.position - 1] : ' ';
  head += ' ';
  zone.resize(16);
  zone.replace(0, 4, head);
  if (z != 0) {
    zone.replace(4, 12, WriteAngle(meridian, sense.lonSign, sense.packedDms));
    return;
  }
  const double t = std::trunc(meridian);
  if (std::fabs(t) <= kLargestZoneMeridian) {
    const long long whole = static_cast<long long>(t);
    const long long candidate = whole / 6 + 30 + (whole >= 0 ? 1 : 0);
    if (std::fabs(meridian - (6.0 * static_cast<double>(candidate) - 183.0)) < kAngleTolerance)
      zone.replace(0, 2, WriteZeroPadded(candidate, 2));
  }
}

// The setup of the text routines: reads the option, zone and parameter texts
// (in this order, so that the first text that is not a number is the one
// reported), writes the zone output and builds the projection. Answers 0,
// kSetupFailure, or kNoConstants when the numbers give no projection.
int Setup(const std::string& options, std::string_view zoneText, std::string_view parameterText,
          std::string& zone, std::optional<TransverseMercator>& projection, AngleSense& sense) {
  zone.assign(zoneText);
  for (char& ch : zone) ch = UpperLetter(ch);
  if (options.size() < 8 || zoneText.size() < 16 || parameterText.size() < 60)
    return kSetupFailure;
  if (!CheckOptionLetters(options, 8, sense)) return kSetupFailure;
  double meridian = ReadAngle(zoneText.substr(4, 12), sense.lonSign, sense.packedDms);
  TransverseMercatorFields fields;
  fields.baseLatitude = ReadAngle(parameterText.substr(0, 12), sense.latSign, sense.packedDms);
  const Datum* datum = ProjectionDatum(options);
  if (datum == nullptr) return kSetupFailure;

  // The zone designation in positions 1-3: the number "%2.2d", then the
  // letter and a blank, or two blanks; positions 5-16 follow.
  const std::string upper = UpperCase(zoneText.substr(0, 3));
  const ZoneDesignation designation = ReadZoneDesignation(upper);
  if (designation.number != 0) meridian = 6.0 * designation.number - 183.0;  // the zone's
  WriteSetupZone(upper, designation, meridian, sense, zone);

  fields.scaleFactor = ReadReal(parameterText.substr(24, 12));
  fields.falseNorthing = ReadReal(parameterText.substr(36, 12));
  fields.falseEasting = ReadReal(parameterText.substr(48, 12));
  fields.obliqueAngle = ReadReal(parameterText.substr(12, 12));
  projection = TransverseMercator::Make(EllipsoidOf(*datum), meridian, fields);
  return projection ? 0 : kNoConstants;
}

// The setup, looked up: a run of calls with the same option, zone and
// parameter texts (a file of points on one grid) builds the projection and
// writes the zone output once per thread. Only a setup that succeeded is
// kept; it is a function of the three texts alone, so the projection and
// zone kept are the ones it would build and write again. On 0, projection
// points at the thread's kept projection until the thread's next look-up.
int LookUpSetup(const std::string& options, const std::string& zoneText,
                const std::string& parameterText, std::string& zone,
                const TransverseMercator*& projection, AngleSense& sense) {
  struct Built {
    std::string options, zoneText, parameters, zone;
    TransverseMercator projection;
    AngleSense sense;
  };
  thread_local std::optional<Built> last;
  if (!last || last->options != options || last->zoneText != zoneText ||
      last->parameters != parameterText) {
    std::optional<TransverseMercator> built;
    const int status = Setup(options, zoneText, parameterText, zone, built, sense);
    if (status != 0) return status;
    last = Built{options, zoneText, parameterText, zone, *built, sense};
  } else {
    zone = last->zone;
  }
  projection = &last->projection;
  sense = last->sense;
  return 0;
}

// Writes the band letter of the latitude into position 3 of a zone text
// that holds a zone number in positions 1-2.
void SetBandLetter(std::string& zone, double latitude) {
  int number = 0;
  if (zone.size() >= 3 && TryReadWhole(std::string_view(zone).substr(0, 2), number) &&
      number > 0)
    zone[2] = TransverseMercatorBandLetter(latitude);
}

bool ShortInput(const std::string& options, const std::string& zoneText,
                const std::string& parameterText, const std::string& first,
                const std::string& second) {
  return options.size() < 8 || zoneText.size() < 16 || parameterText.size() < 60 ||
         first.empty() || second.empty();
}

}  // namespace

std::optional<TransverseMercator> TransverseMercator::Make(
    const Ellipsoid& el, double centralMeridian, const TransverseMercatorFields& fields) {
  TransverseMercator tm;
  TransverseMercatorConstants& c = tm.c_;
  c.radiansFactor = kDegToRad;
  c.centralMeridian = centralMeridian * kDegToRad;
  const double phi0 = fields.baseLatitude * kDegToRad;
  c.scaleFactor = fields.scaleFactor;
  c.falseNorthing = fields.falseNorthing;
  c.falseEasting = fields.falseEasting;
  const double theta = fields.obliqueAngle;
  if (std::fabs(theta) < kAngleTolerance) {
    c.oblique = 0;
    c.sinOblique = 0.0;
    c.cosOblique = 1.0;
  } else {
    c.oblique = 1;
    c.sinOblique = std::sin(theta * kDegToRad);
    c.cosOblique = std::cos(theta * kDegToRad);
  }
  c.semiMajorAxis = el.a;
  c.e2 = el.e2;
  c.rectifyingRadius = el.A;
  c.K0 = el.arc.c0;
  c.K1 = el.arc.c1;
  c.K2 = el.arc.c2;
  c.K3 = el.arc.c3;
  c.J0 = el.footpoint.c0;
  c.J1 = el.footpoint.c1;
  c.J2 = el.footpoint.c2;
  c.J3 = el.footpoint.c3;
  c.baseArc = c.scaleFactor * el.A * RectifyingLatitude(phi0, el.arc);
  if (!AllFinite({c.centralMeridian, c.scaleFactor, c.falseNorthing, c.falseEasting, c.baseArc,
                  c.sinOblique, c.cosOblique}))
    return std::nullopt;
  return tm;
}

bool TransverseMercator::Forward(double lat, double lon, double& northing,
                                 double& easting) const {
  const TransverseMercatorConstants& c = c_;
  const double phi = lat * c.radiansFactor;
  const double lambda = lon * c.radiansFactor;
  const double s = std::sin(phi);
  const double cs = std::cos(phi);
  if (std::fabs(cs) < kPoleCosine) return false;  // a pole
  const double c2 = cs * cs;
  const double t = std::tan(phi);
  const double T = t * t;
  const double L = (lambda - c.centralMeridian) * cs;
  const double L2 = L * L;
  const double mu = phi + s * cs * (c.K0 + c2 * (c.K1 + c2 * (c.K2 + c2 * c.K3)));
  const double m = c.scaleFactor * mu * c.rectifyingRadius;
  const double nu = c.scaleFactor * c.semiMajorAxis / std::sqrt(1.0 - c.e2 * s * s);
  const double eta2 = c2 * c.e2 / (1.0 - c.e2);
  const double C4 = (5.0 - T + eta2 * (9.0 + 4.0 * eta2)) / 12.0;
  const double C6 = (61.0 - 58.0 * T + T * T + eta2 * (270.0 - 330.0 * T)) / 360.0;
  const double F3 = (1.0 - T + eta2) / 6.0;
  const double F5 = (5.0 - 18.0 * T + T * T + eta2 * (14.0 - 58.0 * T)) / 120.0;
  const double F7 = (61.0 - 479.0 * T + 179.0 * T * T - T * T * T) / 5040.0;
  const double y = m - c.baseArc + (nu * t / 2.0) * L2 * (1.0 + L2 * (C4 + L2 * C6));
  const double x = L * nu * (1.0 + L2 * (F3 + L2 * (F5 + L2 * F7)));
  double east, north;
  if (c.oblique != 0) {
    east = c.falseEasting + x * c.cosOblique + y * c.sinOblique;
    north = c.falseNorthing - x * c.sinOblique + y * c.cosOblique;
  } else {
    east = c.falseEasting + x;
    north = c.falseNorthing + y;
  }
  if (!AllFinite({north, east})) return false;
  northing = north;
  easting = east;
  return true;
}

bool TransverseMercator::Reverse(double north, double east, double& latitude,
                                 double& longitude) const {
  const TransverseMercatorConstants& c = c_;
  const double X1 = east - c.falseEasting;
  const double Y1 = north - c.falseNorthing;
  double X = X1, Y = Y1;
  if (c.oblique != 0) {
    X = X1 * c.cosOblique - Y1 * c.sinOblique;
    Y = X1 * c.sinOblique + Y1 * c.cosOblique;
  }
  const double mu = (Y + c.baseArc) / (c.scaleFactor * c.rectifyingRadius);
  const double cm = std::cos(mu);
  const double cm2 = cm * cm;
  const double phi1 =
      mu + std::sin(mu) * cm * (c.J0 + cm2 * (c.J1 + cm2 * (c.J2 + cm2 * c.J3)));
  const double s1 = std::sin(phi1);
  const double c1 = std::cos(phi1);
  if (!std::isfinite(phi1) || std::fabs(c1) < kPoleCosine) return false;  // at a pole
  const double t1 = std::tan(phi1);
  const double T = t1 * t1;
  const double eta2 = c.e2 * c1 * c1 / (1.0 - c.e2);
  const double nu1 = c.scaleFactor * c.semiMajorAxis / std::sqrt(1.0 - c.e2 * s1 * s1);
  const double D = X / nu1;
  const double D2 = D * D;
  const double P2 = -(1.0 + eta2) * t1 / 2.0;
  const double P4 = -(5.0 + 3.0 * T + eta2 * (1.0 - 9.0 * T - 4.0 * eta2)) / 12.0;
  const double P6 =
      (61.0 + 90.0 * T + 45.0 * T * T + eta2 * (46.0 - 252.0 * T - 90.0 * T * T)) / 360.0;
  const double lat = (phi1 + P2 * D2 * (1.0 + D2 * (P4 + D2 * P6))) / c.radiansFactor;
  const double Q3 = -(1.0 + 2.0 * T + eta2) / 6.0;
  const double Q5 = (5.0 + 28.0 * T + 24.0 * T * T + eta2 * (6.0 + 8.0 * T)) / 120.0;
  const double Q7 = -(61.0 + 662.0 * T + 1320.0 * T * T + 720.0 * T * T * T) / 5040.0;
  const double lon =
      (D * (1.0 + D2 * (Q3 + D2 * (Q5 + D2 * Q7))) / c1 + c.centralMeridian) / c.radiansFactor;
  // Also false for a value that is not a number.
  if (!(lat >= -90.0 && lat <= 90.0 && lon >= -180.0 && lon <= 180.0)) return false;
  latitude = lat;
  longitude = lon;
  return true;
}

char TransverseMercatorBandLetter(double latitude) {
  int i = 2;
  for (int candidate = 21; candidate >= 2; --candidate) {
    if (latitude >= 8.0 * candidate - 96.0) {
      i = candidate;
      break;
    }
  }
  if (i >= 8) ++i;
  if (i >= 14) ++i;
  return static_cast<char>('A' + i);
}

void TransverseMercatorSetup(const std::string& options, const std::string& zoneText,
                             const std::string& parameterText, std::string& zone,
                             TransverseMercatorConstants& constants, int& status) {
  status = kSetupFailure;
  std::optional<TransverseMercator> tm;
  AngleSense sense;
  if (Setup(options, zoneText, parameterText, zone, tm, sense) != 0) return;
  constants = tm->Constants();
  constants.HemisphereCode = HemisphereCodeOf(sense);
  status = 0;
}

void GeographicToTransverseMercator(const std::string& options, const std::string& zoneText,
                                    const std::string& parameterText,
                                    const std::string& latitude, const std::string& longitude,
                                    std::string& zone, std::string& northing,
                                    std::string& easting, int& status) {
  detail::InitialTextsUnlessWritten outputs(northing, easting, kInitialDistanceText);
  status = kFailure;
  if (ShortInput(options, zoneText, parameterText, latitude, longitude)) return;
  const TransverseMercator* tm = nullptr;
  AngleSense sense;
  const int setup = LookUpSetup(options, zoneText, parameterText, zone, tm, sense);
  if (setup != 0) {
    status = setup == kNoConstants ? kFailure : setup;
    return;
  }
  const double lat = ReadAngle(latitude, sense.latSign, sense.packedDms);
  const double lon = ReadAngle(longitude, sense.lonSign, sense.packedDms);
  SetBandLetter(zone, lat);
  double north = 0, east = 0;
  if (!tm->Forward(lat, lon, north, east)) return;
  WriteFixedTo(northing, north, 3);
  WriteFixedTo(easting, east, 3);
  outputs.Written();
  status = 0;
}

void TransverseMercatorToGeographic(const std::string& options, const std::string& zoneText,
                                    const std::string& parameterText,
                                    const std::string& northing, const std::string& easting,
                                    std::string& zone, std::string& latitude,
                                    std::string& longitude, int& status) {
  detail::InitialTextsUnlessWritten outputs(latitude, longitude, kInitialAngleText);
  status = kFailure;
  if (ShortInput(options, zoneText, parameterText, northing, easting)) return;
  const TransverseMercator* tm = nullptr;
  AngleSense sense;
  const int setup = LookUpSetup(options, zoneText, parameterText, zone, tm, sense);
  if (setup != 0) {
    status = setup == kNoConstants ? kFailure : setup;
    return;
  }
  const double north = ReadReal(northing);
  const double east = ReadReal(easting);
  double lat = 0, lon = 0;
  if (!tm->Reverse(north, east, lat, lon)) return;
  SetBandLetter(zone, lat);
  WriteAngleTo(latitude, lat, sense.latSign, sense.packedDms);
  WriteAngleTo(longitude, lon, sense.lonSign, sense.packedDms);
  outputs.Written();
  status = 0;
}

}  // namespace ostrel
