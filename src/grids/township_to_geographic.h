// From a township description to latitude and longitude: the reference point
// of an LSD, a section, or a section with its road allowances, moved by east
// and north offsets in metres.
#pragma once

#include <string>

namespace ostrel {

// Lays the township fabric out afresh from the 49th parallel for the code's
// township and range (with the correction tables, the bow of the township
// boundaries and the cuts at meridians, correction lines and special
// townships) and returns the offset point in the sense and notation of the
// options. Status: 0, or notes below 9000 (900 meridian cut, 50 A-type
// township, the special kind, 1000/2000/3000 on a road allowance, 4000
// outside the reference area, 7000 area cut off); 9000 and above a failure
// (plus 900 and the kind when they were known). The result code is the code
// upper-cased with the survey system, reference point and area letter as
// used; empty when the code is not 16 characters long. An offset text that
// is not a number raises ParseError; an empty offset counts as 0.
void TownshipToGeographic(const std::string& options, const std::string& code,
                          const std::string& northOffset, const std::string& eastOffset,
                          std::string& resultCode, std::string& latitude, std::string& longitude,
                          int& status);

}  // namespace ostrel
