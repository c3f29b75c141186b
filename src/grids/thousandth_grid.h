// The thousandth-degree grid (grid type 4): cells of 0.001 degree named by
// the latitude and west longitude of their south-east corner, with offsets
// in metres on GRS80 from that corner.
#pragma once

#include <string>

namespace ostrel {

// A type-4 code and north/east offsets (empty means 0) to latitude and
// longitude. Any digits give a corner; resultCode is the first twelve
// characters upper-cased followed by "CC  ".
void ThousandthGridToGeographic(const std::string& options, const std::string& code,
                                const std::string& northOffset, const std::string& eastOffset,
                                std::string& resultCode, std::string& latitude,
                                std::string& longitude, int& status);

// A point from 40 to 85 N and 48 to 144 W to the cell holding it and the
// offsets from the cell's south-east corner. The template must not be
// empty; its content is not read.
void GeographicToThousandthGrid(const std::string& options, const std::string& templateCode,
                                const std::string& latitude, const std::string& longitude,
                                std::string& resultCode, std::string& northOffset,
                                std::string& eastOffset, int& status);

}  // namespace ostrel
