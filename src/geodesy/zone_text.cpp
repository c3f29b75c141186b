#include "geodesy/zone_text.h"

#include "geodesy/conventions.h"

namespace ostrel {

ZoneDesignation ReadZoneDesignation(std::string_view upper) {
  ZoneDesignation d;
  for (std::size_t position = 3; position >= 1; --position) {
    const char ch = position <= upper.size() ? upper[position - 1] : ' ';
    if ((ch >= 'A' && ch <= 'Z') || ch == ' ') d.position = position;
  }
  d.number = d.position > 1 ? ReadWhole(upper.substr(0, d.position - 1)) : 0;
  return d;
}

void NormaliseUtmZoneTo(std::string& out, std::string_view text, int& number) {
  // The first five characters upper-cased, blanks past the end: all that the
  // designation (positions 1-3) and the two characters after it can reach.
  char upper[5];
  for (std::size_t i = 0; i < 5; ++i) {
    const char ch = i < text.size() ? text[i] : ' ';
    upper[i] = UpperLetter(ch);
  }
  const auto letterOrBlank = [](char ch) { return (ch >= 'A' && ch <= 'Z') || ch == ' '; };
  const auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
  // The usual texts: two digits or one (or none) before a letter or blank.
  // The number is then written back as it stands, or zero-padded.
  if (digit(upper[0]) && digit(upper[1]) && letterOrBlank(upper[2])) {
    number = (upper[0] - '0') * 10 + (upper[1] - '0');
    out.assign(upper, 4);
    return;
  }
  if (digit(upper[0]) && letterOrBlank(upper[1])) {
    number = upper[0] - '0';
    out.assign({'0', upper[0], upper[1], upper[2]});
    return;
  }
  if (letterOrBlank(upper[0])) {
    number = 0;
    out.assign({'0', '0', upper[0], upper[1]});
    return;
  }
  const ZoneDesignation d = ReadZoneDesignation(std::string_view(upper, 5));
  number = d.number;
  out.clear();
  AppendZeroPadded(out, d.number, 2);
  out.append(upper + d.position - 1, 2);
}

}  // namespace ostrel
