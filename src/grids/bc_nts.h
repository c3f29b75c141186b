// The British Columbia grid on the NTS map sheets (grid type 2): primary
// quadrangle, lettered quadrangle, sixteenth, block, unit and quarter unit,
// a reference point of the unit or quarter unit, and offsets in metres on
// GRS80 from that point.
#pragma once

#include <string>

namespace ostrel {

// A type-2 code and north/east offsets (empty means 0) to latitude and
// longitude. resultCode is the code as used: upper-cased, its area letter
// filled in, "CC" where an invalid reference point was replaced.
void BcNtsToGeographic(const std::string& options, const std::string& code,
                       const std::string& northOffset, const std::string& eastOffset,
                       std::string& resultCode, std::string& latitude, std::string& longitude,
                       int& status);

// A point from 40 to 84 N and 48 to 144 W to the cell holding it, completed
// into the template's reference point and area, and the offsets of the point
// from that reference point. Two blanks as reference point ask for the
// nearest corner of the cell.
void GeographicToBcNts(const std::string& options, const std::string& templateCode,
                       const std::string& latitude, const std::string& longitude,
                       std::string& resultCode, std::string& northOffset, std::string& eastOffset,
                       int& status);

}  // namespace ostrel
