// The projections against PROJ on points over Canada and over each
// projection's working domain, both datums, forward and inverse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "geodesy/conventions.h"
#include "geodesy/lambert.h"
#include "geodesy/polyconic.h"
#include "geodesy/transverse_mercator.h"
#include "geodesy/utm.h"
#include "proj_oracle.h"

namespace ostrel {
namespace {

using testing::ProjEllipsoid;
using testing::ProjOracle;

struct Point {
  double lat, lon;
};

// A lattice of points: latitudes and longitudes in steps, both ends included.
std::vector<Point> Lattice(double lat0, double lat1, double dlat, double lon0, double lon1,
                           double dlon) {
  // The 1e-9 slack lets the last value through despite accumulated rounding. For example, 41.7
  // plus 28 steps of 1.5 reaches 83.7, which would otherwise be lost.
  std::vector<Point> points;
  for (double lat = lat0; lat <= lat1 + 1e-9; lat += dlat)
    for (double lon = lon0; lon <= lon1 + 1e-9; lon += dlon) points.push_back({lat, lon});
  return points;
}

// Largest differences found: metres forward, degrees inverse.
struct Spread {
  // The largest absolute difference, in metres, over all forward northings and eastings.
  double metres = 0;
  // The largest absolute difference, in degrees, over all inverse latitudes and longitudes.
  double degrees = 0;
  // The number of points compared.
  int points = 0;
};

// Prints one line per domain, so the margins below the tolerances show in the log even when the
// test passes.
void Report(const std::string& what, const Spread& s) {
  std::printf("[ accuracy ] %-40s %4d points  forward %.3e m  inverse %.3e deg\n", what.c_str(),
              s.points, s.metres, s.degrees);
}

// Our conversion as functions of numbers, through the texts.
using Forward = std::function<bool(double lat, double lon, double& north, double& east)>;
using Inverse = std::function<bool(double north, double east, double& lat, double& lon)>;

// For each point, our forward result is compared with PROJ's. Then PROJ's own forward result,
// rounded through text, is run back through both inverses, so the two inverses start from the same
// metres.
Spread Compare(const std::vector<Point>& points, const Forward& ours, const Inverse& oursBack,
               const std::function<const ProjOracle&(const Point&)>& oracleFor) {
  Spread s;
  for (const Point& exact : points) {
    // Both sides get the point as its texts hold it.
    const Point p{ReadReal(WriteDegrees(exact.lat)), ReadReal(WriteDegrees(exact.lon))};
    // The reference is chosen per point. The UTM test uses this to pick the zone and hemisphere
    // for each point.
    const ProjOracle& proj = oracleFor(p);
    double pn = 0, pe = 0;
    proj.Forward(p.lat, p.lon, pn, pe);
    double n = 0, e = 0;
    // A failed conversion is reported but does not stop the loop, and its outputs still count
    // toward the maximum.
    EXPECT_TRUE(ours(p.lat, p.lon, n, e)) << p.lat << " " << p.lon;
    s.metres = std::max({s.metres, std::fabs(n - pn), std::fabs(e - pe)});
    // The inverse of PROJ's forward result, written as a user would.
    const double tn = ReadReal(WriteDistance(pn));
    const double te = ReadReal(WriteDistance(pe));
    double plat = 0, plon = 0;
    proj.Inverse(tn, te, plat, plon);
    double lat = 0, lon = 0;
    EXPECT_TRUE(oursBack(tn, te, lat, lon)) << p.lat << " " << p.lon;
    s.degrees = std::max({s.degrees, std::fabs(lat - plat), std::fabs(lon - plon)});
    ++s.points;
  }
  return s;
}

// The two option texts differ only in the datum.
const char* Options(bool nad83) { return nad83 ? "NEDNAD83" : "NEDNAD27"; }

// The northings and eastings are printed to the millimetre: both sides agree
// within the rounding of the last digit.
constexpr double kMetreTolerance = 0.0006;
// The inverse is fed texts rounded to the millimetre (up to 7e-8 degree of
// longitude at 83 degrees north); its own result is printed to 1e-6 degree on
// a lattice of points that are themselves 6-decimal values.
constexpr double kDegreeTolerance = 1.5e-7;

TEST(ProjectionAccuracy, UtmOverCanadaAndTheSouth) {
  for (bool nad83 : {false, true}) {
    std::map<std::string, std::unique_ptr<ProjOracle>> oracles;
    auto oracleFor = [&](const Point& p) -> const ProjOracle& {
      // The standard UTM zone from the longitude. For -116, floor(64 / 6) + 1 gives zone 11. The
      // clamp keeps a longitude of exactly 180 in zone 60 instead of 61.
      int zone = std::clamp(static_cast<int>(std::floor((p.lon + 180.0) / 6.0)) + 1, 1, 60);
      const std::string def = "+proj=utm +zone=" + std::to_string(zone) +
                              (p.lat < 0 ? " +south" : "") + ProjEllipsoid(nad83);
      // Oracles are cached by definition text, so each zone and hemisphere builds one PROJ object
      // per datum.
      auto& slot = oracles[def];
      if (!slot) slot = std::make_unique<ProjOracle>(def);
      return *slot;
    };
    const char* options = Options(nad83);
    // The forward lambda writes the zone it used here, and the inverse reads it back. This works
    // because Compare always calls the inverse after the forward for the same point.
    std::string zoneUsed;
    Forward forward = [&](double lat, double lon, double& n, double& e) {
      std::string north, east;
      int status = -1;
      // An empty zone text is passed, and the zone the routine reports is kept for the inverse.
      GeographicToUtm(options, "", WriteDegrees(lat), WriteDegrees(lon), zoneUsed, north, east,
                      status);
      n = ReadReal(north);
      e = ReadReal(east);
      return status == 0;
    };
    Inverse inverse = [&](double n, double e, double& lat, double& lon) {
      std::string zone, la, lo;
      int status = -1;
      UtmToGeographic(options, zoneUsed, WriteDistance(n), WriteDistance(e), zone, la, lo,
                      status);
      lat = ReadReal(la);
      lon = ReadReal(lo);
      return status == 0;
    };
    // Canada; longitudes off the zone boundaries so that the zone is the same
    // in both libraries.
    Spread canada = Compare(Lattice(41.7, 83.7, 1.5, -140.9, -52.3, 2.3), forward, inverse,
                            oracleFor);
    Report(std::string("UTM Canada ") + (nad83 ? "GRS80" : "Clarke 1866"), canada);
    EXPECT_LT(canada.metres, kMetreTolerance);
    EXPECT_LT(canada.degrees, kDegreeTolerance);
    // 18 southern latitudes from -79.5 to -0.5, and 32 longitudes from -177.7 to 172.6, which PROJ
    // projects with +south.
    Spread south = Compare(Lattice(-79.5, -0.5, 4.5, -177.7, 177.7, 11.3), forward, inverse,
                           oracleFor);
    Report(std::string("UTM south ") + (nad83 ? "GRS80" : "Clarke 1866"), south);
    EXPECT_LT(south.metres, kMetreTolerance);
    EXPECT_LT(south.degrees, kDegreeTolerance);
  }
}

struct MercatorCase {
  const char* name;
  double meridian, base, scale, falseNorthing, falseEasting;
  double halfWidth;  // degrees either side of the central meridian
};

TEST(ProjectionAccuracy, TransverseMercator) {
  const MercatorCase cases[] = {
      {"MTM zone 3 degrees wide", -76.5, 0.0, 0.9999, 0.0, 304800.0, 1.5},
      {"6 degrees, base 49", -114.0, 49.0, 0.9996, 100000.0, 500000.0, 3.0},
      {"10 degrees wide", -96.0, 40.0, 1.0, -5000.0, 0.0, 5.0},
  };
  for (const MercatorCase& mc : cases) {
    for (bool nad83 : {false, true}) {
      char buffer[200];
      // PROJ takes x_0 as the false easting and y_0 as the false northing, the reverse of the
      // order in our parameter text.
      std::snprintf(buffer, sizeof buffer,
                    "+proj=tmerc +lat_0=%.10g +lon_0=%.10g +k_0=%.10g +x_0=%.10g +y_0=%.10g",
                    mc.base, mc.meridian, mc.scale, mc.falseEasting, mc.falseNorthing);
      const ProjOracle oracle(buffer + ProjEllipsoid(nad83));
      const std::string zone = "00  " + WriteDegrees(mc.meridian);
      // The order is base, a second field always 0, scale, false northing, false easting. The
      // scale is written with six decimals so that, for example, 0.9996 reads back exactly.
      const std::string params = WriteDegrees(mc.base) + WriteDegrees(0.0) +
                                 WriteFixed(mc.scale, 6) + WriteDistance(mc.falseNorthing) +
                                 WriteDistance(mc.falseEasting);
      const char* options = Options(nad83);
      Forward forward = [&](double lat, double lon, double& n, double& e) {
        std::string z, north, east;
        int status = -1;
        GeographicToTransverseMercator(options, zone, params, WriteDegrees(lat),
                                       WriteDegrees(lon), z, north, east, status);
        n = ReadReal(north);
        e = ReadReal(east);
        return status == 0;
      };
      Inverse inverse = [&](double n, double e, double& lat, double& lon) {
        std::string z, la, lo;
        int status = -1;
        TransverseMercatorToGeographic(options, zone, params, WriteDistance(n),
                                       WriteDistance(e), z, la, lo, status);
        lat = ReadReal(la);
        lon = ReadReal(lo);
        return status == 0;
      };
      // 31 latitudes from 41.5 to 83.5 in steps of 1.4, and 11 longitudes across twice the half
      // width in tenths, for 341 points per case and datum.
      const Spread s = Compare(Lattice(41.5, 83.5, 1.4, mc.meridian - mc.halfWidth,
                                       mc.meridian + mc.halfWidth, mc.halfWidth / 5.0),
                               forward, inverse, [&](const Point&) -> const ProjOracle& {
                                 return oracle;
                               });
      Report(std::string("TM ") + mc.name + (nad83 ? " GRS80" : " Clarke 1866"), s);
      EXPECT_LT(s.metres, kMetreTolerance) << mc.name;
      EXPECT_LT(s.degrees, kDegreeTolerance) << mc.name;
    }
  }
}

struct ConicCase {
  const char* name;
  double meridian, base, first, second, falseNorthing, falseEasting;
  double lat0, lat1, lon0, lon1;  // domain
};

TEST(ProjectionAccuracy, Lambert) {
  const ConicCase cases[] = {
      {"Canada 49/77", -95.0, 0.0, 77.0, 49.0, 0.0, 0.0, 41.5, 83.5, -141.0, -52.0},
      {"Canada 49/77 base 63.39", -91.866667, 63.390675, 49.0, 77.0, 0.0, 6200000.0, 41.5, 83.5,
       -141.0, -52.0},
      {"Quebec 46/60", -68.5, 44.0, 60.0, 46.0, 0.0, 0.0, 44.0, 62.5, -80.0, -57.0},
  };
  for (const ConicCase& cc : cases) {
    for (bool nad83 : {false, true}) {
      char buffer[200];
      // lat_1 and lat_2 take the first and second parallels, and lat_0 takes the base.
      std::snprintf(buffer, sizeof buffer,
                    "+proj=lcc +lat_1=%.10g +lat_2=%.10g +lat_0=%.10g +lon_0=%.10g +x_0=%.10g "
                    "+y_0=%.10g",
                    cc.first, cc.second, cc.base, cc.meridian, cc.falseEasting, cc.falseNorthing);
      const ProjOracle oracle(buffer + ProjEllipsoid(nad83));
      const std::string params = WriteDegrees(cc.meridian) + WriteDegrees(cc.base) +
                                 WriteDegrees(cc.first) + WriteDegrees(cc.second) +
                                 WriteDistance(cc.falseNorthing) +
                                 WriteDistance(cc.falseEasting);
      const char* options = Options(nad83);
      Forward forward = [&](double lat, double lon, double& n, double& e) {
        std::string north, east;
        int status = -1;
        GeographicToLambert(options, params, WriteDegrees(lat), WriteDegrees(lon), north, east,
                            status);
        n = ReadReal(north);
        e = ReadReal(east);
        return status == 0;
      };
      Inverse inverse = [&](double n, double e, double& lat, double& lon) {
        std::string la, lo;
        int status = -1;
        LambertToGeographic(options, params, WriteDistance(n), WriteDistance(e), la, lo, status);
        lat = ReadReal(la);
        lon = ReadReal(lo);
        return status == 0;
      };
      const Spread s = Compare(
          Lattice(cc.lat0, cc.lat1, (cc.lat1 - cc.lat0) / 14.0, cc.lon0, cc.lon1,
                  (cc.lon1 - cc.lon0) / 20.0),
          forward, inverse, [&](const Point&) -> const ProjOracle& { return oracle; });
      Report(std::string("Lambert ") + cc.name + (nad83 ? " GRS80" : " Clarke 1866"), s);
      EXPECT_LT(s.metres, kMetreTolerance) << cc.name;
      EXPECT_LT(s.degrees, kDegreeTolerance) << cc.name;
    }
  }
}

TEST(ProjectionAccuracy, Polyconic) {
  const ConicCase cases[] = {
      {"base 49, meridian -100", -100.0, 49.0, 0, 0, 0.0, 0.0, 41.5, 83.5, -120.0, -80.0},
      {"base 0, meridian -75", -75.0, 0.0, 0, 0, 1000000.0, 300000.0, 41.5, 83.5, -85.0, -65.0},
      {"base 60, meridian -130", -130.0, 60.0, 0, 0, 0.0, 0.0, 42.5, 82.5, -141.0, -119.0},
      {"south, base -30", 20.0, -30.0, 0, 0, 0.0, 0.0, -60.0, -5.0, 5.0, 35.0},
  };
  for (const ConicCase& cc : cases) {
    for (bool nad83 : {false, true}) {
      char buffer[200];
      std::snprintf(buffer, sizeof buffer,
                    "+proj=poly +lat_0=%.10g +lon_0=%.10g +x_0=%.10g +y_0=%.10g", cc.base,
                    cc.meridian, cc.falseEasting, cc.falseNorthing);
      const ProjOracle oracle(buffer + ProjEllipsoid(nad83));
      // Four fields for the polyconic: meridian, base, false northing, false easting.
      const std::string params = WriteDegrees(cc.meridian) + WriteDegrees(cc.base) +
                                 WriteDistance(cc.falseNorthing) +
                                 WriteDistance(cc.falseEasting);
      const char* options = Options(nad83);
      Forward forward = [&](double lat, double lon, double& n, double& e) {
        std::string north, east;
        int status = -1;
        GeographicToPolyconic(options, params, WriteDegrees(lat), WriteDegrees(lon), north, east,
                              status);
        n = ReadReal(north);
        e = ReadReal(east);
        return status == 0;
      };
      Inverse inverse = [&](double n, double e, double& lat, double& lon) {
        std::string la, lo;
        int status = -1;
        PolyconicToGeographic(options, params, WriteDistance(n), WriteDistance(e), la, lo,
                              status);
        lat = ReadReal(la);
        lon = ReadReal(lo);
        return status == 0;
      };
      const Spread s = Compare(
          Lattice(cc.lat0, cc.lat1, (cc.lat1 - cc.lat0) / 14.0, cc.lon0, cc.lon1,
                  (cc.lon1 - cc.lon0) / 20.0),
          forward, inverse, [&](const Point&) -> const ProjOracle& { return oracle; });
      Report(std::string("Polyconic ") + cc.name + (nad83 ? " GRS80" : " Clarke 1866"), s);
      EXPECT_LT(s.metres, kMetreTolerance) << cc.name;
      EXPECT_LT(s.degrees, kDegreeTolerance) << cc.name;
    }
  }
}

}  // namespace
}  // namespace ostrel
