// BC/NTS locations as people write them: quarter unit, unit and block on
// the NTS map sheet "a-012-B/092-P-03" (quarter, unit, block / primary
// quadrangle, lettered quadrangle, sixteenth), with or without the quarter
// unit and the leading zeros, in either case.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

struct NtsLocation {
  char quarter = 0;       // 'A' to 'D', 0 when not given
  int unit = 0;           // 1-100
  char block = 'A';       // 'A' to 'L'
  int primary = 0;        // primary quadrangle, 0-120 (or 340, 560, 780, 910)
  char lettered = 'A';    // lettered quadrangle 'A' to 'P'
  int sixteenth = 0;      // 1-16
};

// False with a message ("not a BC/NTS location: ...") when the text is none.
bool ReadNts(std::string_view text, NtsLocation& location, std::string& error);

// "a-012-B/092-P-03", or "012-B/092-P-03" without a quarter unit. The
// quarter unit is written in lower case, as BC well locations write it.
std::string WriteNts(const NtsLocation& location);

}  // namespace ostrel
