// Compares the library's polyconic inverse with the plain alternation it
// replaced, printed as the text routines print it, on random projections and
// points: points projected from the whole globe at several distances from
// the central meridian (most of them converting, some near the poles) and
// grid coordinates drawn from a wide box (many of them with no result), a
// few projections with their base latitude off the globe.
//
//   check_polyconic_inverse [COUNT [SEED]]     (COUNT 10000000 by default)
//
// Exit status 0 when every input gives the same status and the same texts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <optional>
#include <string>

#include "equivalence/polyconic_alternation.h"
#include "geodesy/conventions.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/polyconic.h"

using namespace ostrel;

int main(int argc, char** argv) {
  const long long count = argc > 1 ? std::atoll(argv[1]) : 10000000LL;
  const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261215ULL;
  std::mt19937_64 random(seed);
  auto uniform = [&random](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
  };
  const double widths[] = {1.0, 5.0, 20.0, 60.0, 180.0};

  long long converted = 0, noResult = 0, differ = 0;
  double largestGap = 0;  // between the quick inverse and the alternation, degrees
  std::string options, parameters;
  PolyconicConstants c;
  std::optional<Polyconic> poly;
  for (long long i = 0; i < count; ++i) {
    if (i % 1000 == 0) {  // a new projection every thousand points
      // One projection in twenty with a base latitude off the globe.
      const bool wild = random() % 20 == 0;
      const double meridian = wild ? uniform(-9999.0, 9999.0) : uniform(-180.0, 180.0);
      const double base = wild               ? uniform(-9999.0, 9999.0)
                          : random() % 20 == 0 ? 0.0
                                               : uniform(-89.0, 89.0);
      const bool offsets = random() % 2 == 0;
      options = random() % 2 == 0 ? "NEDNAD27" : "NEDNAD83";
      parameters = WriteDegrees(meridian) + WriteDegrees(base) +
                   WriteDistance(offsets ? uniform(-9.9e6, 9.9e6) : 0.0) +
                   WriteDistance(offsets ? uniform(-9.9e6, 9.9e6) : 0.0);
      int status = -1;
      PolyconicSetup(options, parameters, c, status);
      if (status != 0) return 2;
      poly = Polyconic::Make(EllipsoidOf(options == "NEDNAD27" ? kNad27 : kNad83),
                             {c.centralMeridian / kDegToRad, c.baseLatitude / kDegToRad,
                              c.falseNorthing, c.falseEasting});
      if (!poly) return 2;
    }
    double north = 0, east = 0;
    bool projected = false;
    if (random() % 5 < 3) {
      const double width = widths[random() % 5];
      // One point in ten within a degree of a pole, some of them within a
      // hair's breadth of it.
      const double sign = random() % 2 == 0 ? 1.0 : -1.0;
      const int where = random() % 20;
      const double lat = where == 0   ? sign * (90.0 - std::pow(10.0, uniform(-9.0, 0.0)))
                         : where == 1 ? sign * uniform(89.0, 90.0)
                                      : uniform(-89.9, 89.9);
      const double lon = c.centralMeridian / kDegToRad + uniform(-width, width);
      projected = poly->Forward(lat, lon, north, east);
    }
    if (!projected) {
      const double reach = random() % 10 == 0 ? 1e9 : 2e7;
      north = c.falseNorthing + uniform(-reach, reach);
      east = c.falseEasting + uniform(-reach, reach);
    }
    const std::string northText = WriteDistance(north);
    const std::string eastText = WriteDistance(east);

    double lat1 = 0, lon1 = 0;
    const bool ok1 =
        reference::PolyconicAlternation(c, ReadReal(northText), ReadReal(eastText), lat1, lon1);
    std::string lat2, lon2;
    int status = -1;
    PolyconicToGeographic(options, parameters, northText, eastText, lat2, lon2, status);
    const bool ok2 = status == 0;
    const bool same = ok1 == ok2 && (!ok1 || (WriteDegrees(lat1) == lat2 && WriteDegrees(lon1) == lon2));
    if (!same) {
      if (++differ <= 20)
        std::printf("differ: %s %s north %s east %s: %s %s / status %d %s %s\n", options.c_str(),
                    parameters.c_str(), northText.c_str(), eastText.c_str(),
                    ok1 ? WriteDegrees(lat1).c_str() : "none", ok1 ? WriteDegrees(lon1).c_str() : "",
                    status, lat2.c_str(), lon2.c_str());
    } else if (ok1) {
      ++converted;
      double lat3 = 0, lon3 = 0;
      if (poly->Reverse(ReadReal(northText), ReadReal(eastText), lat3, lon3)) {
        largestGap = std::max({largestGap, std::fabs(lat3 - lat1), std::fabs(lon3 - lon1)});
      }
    } else {
      ++noResult;
    }
  }
  std::printf("%lld inputs: %lld converted alike, %lld without a result in both, %lld differ; "
              "largest gap of the quick inverse %.3g degrees\n",
              count, converted, noResult, differ, largestGap);
  return differ == 0 ? 0 : 1;
}
