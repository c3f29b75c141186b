// Frontier grid locations, written as the unit letter and section, then the
// grid area by its north-east corner in degrees and minutes of latitude and
// of west longitude:
//
//     A-05 60-10-120-15     unit A of section 5 in the grid area whose
//                           north-east corner is 60°10'N 120°15'W
//     05 60-10-120-15       section 5 as a whole
//
// Hyphens, blanks or slashes separate the parts; leading zeros are optional
// and section 100 is written 100.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

struct FrontierLocation {
  char unit = 0;         // 'A' to 'P', 0 for the whole section
  int section = 0;       // 1-100
  int latitude = 0;      // north-east corner: degrees north
  int latitudeMinutes = 0;
  int longitude = 0;     // degrees west
  int longitudeMinutes = 0;
};

// False with a message ("not a Frontier location: ...") when the text is none.
bool ReadFrontier(std::string_view text, FrontierLocation& location, std::string& error);

// "A-05 60-10-120-15" or "05 60-10-120-15".
std::string WriteFrontier(const FrontierLocation& location);

}  // namespace ostrel
