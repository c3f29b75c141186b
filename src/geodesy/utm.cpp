#include "geodesy/utm.h"

namespace ostrel {

void UtmZoneFromGeographic(const std::string&, const std::string&, const std::string&,
                           int& status, std::string& zone) {
  status = 9000;
  zone = "00  ";
}

void GeographicToUtm(const std::string&, const std::string&, const std::string&,
                     const std::string&, std::string& zone, std::string& northing,
                     std::string& easting, int& status) {
  status = 9000;
  zone = "00  ";
  northing = "    0.000000";
  easting = "    0.000000";
}

void UtmToGeographic(const std::string&, const std::string& zoneText, const std::string&,
                     const std::string&, std::string& zone, std::string& latitude,
                     std::string& longitude, int& status) {
  status = 9000;
  zone = zoneText;
  latitude = "    0.000000";
  longitude = "    0.000000";
}

}  // namespace ostrel
