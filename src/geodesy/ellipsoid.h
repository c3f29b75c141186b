// Ellipsoid quantities and the latitude series the projections share: the
// meridian arc (rectifying latitude), its inverse (footpoint latitude) and the
// conformal-to-geodetic latitude series, all written in the cosine-power form
//   x + sin x cos x (C0 + c2 (C1 + c2 (C2 + c2 C3))),  c2 = cos^2 x.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "geodesy/conventions.h"

namespace ostrel {

// The four coefficients of a latitude series in cosine-power form.
struct CosineSeries {
  double c0 = 0, c1 = 0, c2 = 0, c3 = 0;
};

// Rewrites the sine series x + s1 sin 2x + s2 sin 4x + s3 sin 6x + s4 sin 8x
// into cosine-power form.
CosineSeries FromSineSeries(double s1, double s2, double s3, double s4);

// The series' departure from x, sin x cos x (C0 + c2 (C1 + c2 (C2 + c2 C3)))
// with c2 = cos^2 x, from the sine s and cosine c of x.
inline double SeriesDeparture(double s, double c, const CosineSeries& k) {
  const double c2 = c * c;
  return s * c * (k.c0 + c2 * (k.c1 + c2 * (k.c2 + c2 * k.c3)));
}

// x + sin x cos x (C0 + c2 (C1 + c2 (C2 + c2 C3))) with c2 = cos^2 x.
inline double EvaluateSeries(double x, const CosineSeries& k) {
  return x + SeriesDeparture(std::sin(x), std::cos(x), k);
}

// The quantities of one ellipsoid derived from its a and f.
struct Ellipsoid {
  double a = 0;   // semi-major axis, metres
  double f = 0;   // flattening
  double e2 = 0;  // square of the first eccentricity, f (2 - f)
  double n = 0;   // third flattening, f / (2 - f)
  double A = 0;   // rectifying radius, metres
  CosineSeries arc;        // latitude to rectifying latitude (K0..K3)
  CosineSeries footpoint;  // rectifying latitude to latitude (J0..J3)
};

Ellipsoid MakeEllipsoid(const Datum& datum);
// The quantities of one of the two datums of the table, derived once.
const Ellipsoid& EllipsoidOf(const Datum& datum);

// Rectifying latitude of a latitude (radians); the meridian arc from the
// equator is A times it.
inline double RectifyingLatitude(double phi, const CosineSeries& arc) {
  return EvaluateSeries(phi, arc);
}

// Latitude (radians) whose rectifying latitude is mu.
inline double FootpointLatitude(double mu, const CosineSeries& footpoint) {
  return EvaluateSeries(mu, footpoint);
}

// Conformal latitude to geodetic latitude series (L0..L3) for the square of
// the eccentricity e2.
CosineSeries ConformalSeries(double e2);

// HemisphereCode from the first two option letters: 1 N,E; 2 N,W; 3 S,E;
// 4 S,W.
inline int HemisphereCodeOf(const AngleSense& sense) {
  return 1 + (sense.latSign < 0 ? 2 : 0) + (sense.lonSign < 0 ? 1 : 0);
}
inline double LatitudeSignOf(int hemisphereCode) { return hemisphereCode >= 3 ? -1.0 : 1.0; }
inline double LongitudeSignOf(int hemisphereCode) {
  return hemisphereCode % 2 == 0 ? -1.0 : 1.0;
}

// The datum named by option positions 4-8 (upper-cased), or null.
const Datum* ProjectionDatum(std::string_view options);

// True when every value is a finite number: a formula that gives anything
// else has no result.
inline bool AllFinite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// A number field of a parameter text: 12 characters from position first.
double ReadField(std::string_view text, std::size_t first);

}  // namespace ostrel
