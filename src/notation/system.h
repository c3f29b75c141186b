// The nine systems a location can be written in, and their names on the
// command line.
#pragma once

#include <string_view>

namespace ostrel {

enum class System {
  Township,            // Dominion Land Survey: LSD, section, township, range, meridian
  BcNts,               // BC grid on the NTS map sheets
  Frontier,            // Frontier grid areas, sections and units
  LatLon,              // geographic latitude and longitude
  Utm,                 // universal transverse Mercator
  TransverseMercator,  // general (optionally oblique) transverse Mercator
  Lambert,             // Lambert conformal conic, two standard parallels
  Polyconic,           // American polyconic
  Military,            // military grid reference (MGRS)
};

inline constexpr int kSystemCount = 9;

// The system a name stands for: dls, nts, frontier, latlon, utm, tm, lambert,
// polyconic, mgrs, or one of their aliases (township, ats, bcnts, geographic,
// ll, mercator, lcc, poly, military). Case is ignored. False for any other.
bool SystemByName(std::string_view name, System& system);

// The main command-line name of a system ("dls", "nts", ...).
const char* SystemName(System system);

// True for the three survey grids (location codes with offsets).
inline bool IsSurveyGrid(System s) {
  return s == System::Township || s == System::BcNts || s == System::Frontier;
}

}  // namespace ostrel
