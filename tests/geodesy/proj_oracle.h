// A PROJ operation as an independent reference for the projections: forward
// from degrees to metres and inverse from metres to degrees.
#pragma once

#include <proj.h>

#include <stdexcept>
#include <string>

namespace ostrel::testing {

// The two figures of the datums, given by a and 1/f exactly as the library
// holds them.
inline std::string ProjEllipsoid(bool nad83) {
  return nad83 ? " +a=6378137.0 +rf=298.257222101" : " +a=6378206.4 +rf=294.9786982";
}

class ProjOracle {
 public:
  explicit ProjOracle(const std::string& definition) {
    context_ = proj_context_create();
    pj_ = proj_create(context_, definition.c_str());
    if (pj_ == nullptr) {
      proj_context_destroy(context_);
      throw std::runtime_error("PROJ rejects " + definition);
    }
  }
  ~ProjOracle() {
    proj_destroy(pj_);
    proj_context_destroy(context_);
  }
  ProjOracle(const ProjOracle&) = delete;
  ProjOracle& operator=(const ProjOracle&) = delete;

  // Latitude and longitude in degrees to northing and easting in metres.
  void Forward(double lat, double lon, double& north, double& east) const {
    const PJ_COORD out =
        proj_trans(pj_, PJ_FWD, proj_coord(proj_torad(lon), proj_torad(lat), 0, 0));
    east = out.xy.x;
    north = out.xy.y;
  }
  // Northing and easting in metres to latitude and longitude in degrees.
  void Inverse(double north, double east, double& lat, double& lon) const {
    const PJ_COORD out = proj_trans(pj_, PJ_INV, proj_coord(east, north, 0, 0));
    lon = proj_todeg(out.lp.lam);
    lat = proj_todeg(out.lp.phi);
  }
  PJ* Get() const { return pj_; }

 private:
  PJ_CONTEXT* context_ = nullptr;
  PJ* pj_ = nullptr;
};

}  // namespace ostrel::testing
