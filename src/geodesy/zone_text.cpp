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

std::string NormaliseUtmZone(std::string_view text, int& number) {
  const std::string upper = UpperCase(text) + "   ";
  const ZoneDesignation d = ReadZoneDesignation(upper);
  number = d.number;
  return WriteZeroPadded(d.number, 2) + upper.substr(d.position - 1, 2);
}

}  // namespace ostrel
