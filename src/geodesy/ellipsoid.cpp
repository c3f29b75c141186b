// The ellipsoid series in the third flattening n = f / (2 - f), to n^4: the
// rectifying radius A = a (1 - n)(1 - n^2)(1 + 9/4 n^2 + 225/64 n^4), the
// meridian arc (latitude to rectifying latitude) and its inverse (rectifying
// latitude to footpoint latitude) as sine series in 2x, 4x, 6x, 8x; and the
// conformal-to-geodetic latitude series in e^2, to e^8. FromSineSeries
// rewrites each into the cosine-power form the conversions evaluate.
// Five of the conformal series' fractions are held in extended precision:
// the printed results were fixed with them.
#include "geodesy/ellipsoid.h"

namespace ostrel {

CosineSeries FromSineSeries(double s1, double s2, double s3, double s4) {
  return {2.0 * (s1 - 2.0 * s2 + 3.0 * s3 - 4.0 * s4), 8.0 * (s2 - 4.0 * s3 + 10.0 * s4),
          32.0 * (s3 - 6.0 * s4), 128.0 * s4};
}

Ellipsoid MakeEllipsoid(const Datum& datum) {
  Ellipsoid el;
  el.a = datum.a;
  el.f = datum.f;
  el.e2 = datum.f * (2.0 - datum.f);
  const double n = datum.f / (2.0 - datum.f);
  const double n2 = n * n;
  el.n = n;
  el.A = (1.0 - n) * datum.a * (1.0 - n2) * (1.0 + n2 * (2.25 + n2 * 225.0 / 64.0));
  // Meridian arc: rectifying latitude from latitude.
  el.arc = FromSineSeries(n * (9.0 / 16.0 * n2 - 1.5), n2 * (30.0 - 15.0 * n2) / 32.0,
                          -35.0 * n * n2 / 48.0, 315.0 * n2 * n2 / 512.0);
  // Footpoint: latitude from rectifying latitude.
  el.footpoint = FromSineSeries(n * (1.5 - 27.0 / 32.0 * n2), n2 * (42.0 - 55.0 * n2) / 32.0,
                                151.0 * n * n2 / 96.0, 1097.0 * n2 * n2 / 512.0);
  return el;
}

const Ellipsoid& EllipsoidOf(const Datum& datum) {
  static const Ellipsoid kClarke1866 = MakeEllipsoid(kNad27);
  static const Ellipsoid kGrs80 = MakeEllipsoid(kNad83);
  return datum.name == kNad27.name ? kClarke1866 : kGrs80;
}

CosineSeries ConformalSeries(double e2) {
  // Five of the fractions are held in extended precision.
  constexpr long double kTwelfth = 1.0L / 12.0L;
  constexpr long double kFiveOver24 = 5.0L / 24.0L;
  constexpr long double k29Over240 = 29.0L / 240.0L;
  constexpr long double kSevenOver48 = 7.0L / 48.0L;
  constexpr long double kSevenOver120 = 7.0L / 120.0L;
  const double e4 = e2 * e2;
  const double s1 = static_cast<double>(
      e2 * (0.5 + e2 * (kFiveOver24 + e2 * (kTwelfth + e2 * (13.0 / 360.0)))));
  const double s2 =
      static_cast<double>(e4 * (kSevenOver48 + e2 * (k29Over240 + e2 * (811.0 / 11520.0))));
  const double s3 = static_cast<double>(e2 * e4 * (kSevenOver120 + e2 * (81.0 / 1120.0)));
  const double s4 = 4279.0 * e4 * e4 / 161280.0;
  return FromSineSeries(s1, s2, s3, s4);
}

const Datum* ProjectionDatum(std::string_view options) {
  if (options.size() < 8) return nullptr;
  char name[5];
  for (std::size_t i = 0; i < 5; ++i) {
    name[i] = UpperLetter(options[3 + i]);
  }
  return DatumByName(std::string_view(name, 5));
}

double ReadField(std::string_view text, std::size_t first) {
  return ReadReal(Cut(text, first, 12));
}

}  // namespace ostrel
