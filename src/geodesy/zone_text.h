// The zone designation at the head of a zone text: a zone number of one or
// two digits, then a latitude band letter or blanks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrel {

struct ZoneDesignation {
  int number = 0;             // 0 when there is none
  std::size_t position = 4;   // first of positions 1-3 holding a letter or blank, else 4
};

// Reads positions 1-3 of an upper-cased text of at least 3 characters: the
// number is formed by the characters before the first letter or blank (a
// parse error when they are not a whole number).
ZoneDesignation ReadZoneDesignation(std::string_view upper);

// The 4-character form of a UTM zone text, written over out: the number
// "%2.2d" and the two characters from the letter position on ("11u" gives
// "11U ", "9" gives "09  ", an empty text "00  "). Out is left as it was
// when the number is not a whole number (the parse error).
void NormaliseUtmZoneTo(std::string& out, std::string_view text, int& number);

}  // namespace ostrel
