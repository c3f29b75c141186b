// From a latitude and longitude to the western township grid: the LSD,
// section, township, range and meridian that hold the point, and its north
// and east offsets in metres from the chosen reference point of the LSD, the
// section, or the section with its road allowances.
#pragma once

#include <string>

namespace ostrel {

// The grid-type-1 routine behind GeographicToSurvey. The template carries
// the reference point (positions 13-14, two blanks for the nearest corner),
// the survey system digit (15, "0" to choose it from the position) and the
// reference area (16). Status: 0 or a note below 9000 (900 meridian cut,
// 50 A-type township, the special-township kind, 1000 / 2000 / 3000 road
// allowances, 4000 outside the reference area, 7000 area cut off); 9000 and
// more on failure. A latitude or longitude that is not a number raises
// ParseError.
void GeographicToTownship(const std::string& options, const std::string& templateCode,
                          const std::string& latitude, const std::string& longitude,
                          std::string& resultCode, std::string& northOffset,
                          std::string& eastOffset, int& status);

namespace township {

// How far one conversion went: the passes of the search (never more than
// 10) and the count of its township window (never more than 60).
struct SearchTrace {
  int passes = 0;
  int windowShifts = 0;
};

// GeographicToTownship, reporting its trace.
void GeographicToTownshipTraced(const std::string& options, const std::string& templateCode,
                                const std::string& latitude, const std::string& longitude,
                                std::string& resultCode, std::string& northOffset,
                                std::string& eastOffset, int& status, SearchTrace& trace);

// The same with the offsets as numbers of metres, before they are written
// (GeographicToTownship writes them with WriteDistance; 0 when the search
// fails).
void GeographicToTownshipMetres(const std::string& options, const std::string& templateCode,
                                const std::string& latitude, const std::string& longitude,
                                std::string& resultCode, double& north, double& east,
                                int& status, SearchTrace& trace);

// The same for a point given as the numbers its latitude and longitude
// texts read as (decimal degrees, before the options' signs), for a caller
// that holds them: no texts are read. Options that read packed degrees,
// minutes and seconds read the texts these numbers write.
void GeographicToTownshipMetres(const std::string& options, const std::string& templateCode,
                                double latitude, double longitude, std::string& resultCode,
                                double& north, double& east, int& status, SearchTrace& trace);

}  // namespace township

}  // namespace ostrel
