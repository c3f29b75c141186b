// Legal land descriptions of the western township grid as people write them:
// "06-12-034-05W5" (LSD, section, township, range, meridian), a section
// "12-034-05W5", a quarter section "NE-11-033-29W1", and the well identifier
// "100/06-12-034-05W5/00" around any of them. Blanks or hyphens separate the
// parts, "W5M" and "W5" are the same meridian, leading zeros are optional.
// An A after the township number ("09-24-028A-29W1") names the A-type
// township: the irregular third-system township that shares its number
// with a regular first- or second-system township and lies beside it.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

struct TownshipLocation {
  int lsd = 0;          // legal subdivision 1-16, 0 when not given
  std::string quarter;  // "NE", "NW", "SE" or "SW", empty when not given
  int section = 0;      // 1-36
  int township = 0;     // 1-244
  int range = 0;        // 1-34
  char meridianSide = 'W';  // 'W' ranges counted west, 'E' east of the first meridian
  int meridian = 0;     // 1-12
  bool aType = false;   // the A-type township of that number, not the regular one
  // A well identifier's location exception ("100") and event sequence
  // ("00"); they ride along and do not move the point.
  std::string wellPrefix;
  std::string wellEvent;
};

// Reads a description. False with a message for the user ("not a township
// location: ...") when the text is none.
bool ReadTownship(std::string_view text, TownshipLocation& location, std::string& error);

// The canonical form at the location's own area: "06-12-034-05W5",
// "NE-11-033-29W1" or "12-034-05W5", inside "100/.../00" for a well.
std::string WriteTownship(const TownshipLocation& location);

// The meridian label of a location code ("W5", "E1", "WA" for 10).
std::string MeridianLabelOf(const TownshipLocation& location);

}  // namespace ostrel
