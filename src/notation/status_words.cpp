/*
 * Turns the integer statuses of the conversion routines into words. TownshipNotes reads the flags
 * of a successful township status through the township helpers and joins the phrases with "; ".
 * FailureWords picks the reason for a status of 9000 or more by system and by direction, and ends
 * each reason with " (status N)". The township failure reuses the same flag words on the status
 * less 9000, so a failure can also say why its cell is irregular.
 */
#include "notation/status_words.h"

#include <string_view>

#include "grids/township_status.h"

namespace ostrel {

namespace {

// Indexed by the irregular-township kind; entry 0 is never read, because FlagWords only reads
// kinds 1 to 12.
constexpr const char* kKindShapes[13] = {
    "",
    "south boundary moved",
    "north boundary moved",
    "west boundary moved",
    "east boundary moved",
    "notch cut away at the north-east",
    "notch cut away at the north-west",
    "notch cut away at the south-east",
    "notch cut away at the south-west",
    "south and west boundaries moved",
    "south and east boundaries moved",
    "north and west boundaries moved",
    "north and east boundaries moved",
};

// Empty words add nothing, so a missing phrase leaves no stray separator.
void Add(std::string& text, std::string_view words) {
  if (words.empty()) return;
  if (!text.empty()) text += "; ";
  text += words;
}

// The kind, A-type and meridian parts shared by notes and failures.
void FlagWords(int status, std::string& text) {
  // The phrases come out in a fixed order: meridian, A-type, then the irregular shape.
  const int kind = township::SpecialKindOf(status);
  if (township::CutByMeridian(status)) Add(text, "cut by a meridian");
  if (township::NamesATypeTownship(status)) Add(text, "A-type township");
  // For kind 2 this adds "irregular township (north boundary moved)".
  if (kind >= 1 && kind <= 12) Add(text, std::string("irregular township (") + kKindShapes[kind] + ")");
}

}  // namespace

std::string TownshipNotes(int status) {
  // Zero, negative and failure statuses give no notes.
  if (status <= 0 || status >= 9000) return "";
  std::string text;
  FlagWords(status, text);
  // Only these five area grades add a phrase; any other grade adds nothing.
  switch (township::AreaGradeOf(status)) {
    case township::kSouthRoad: Add(text, "on the south road allowance"); break;
    case township::kWestRoad: Add(text, "on the west road allowance"); break;
    case township::kRoadCorner: Add(text, "on the south and west road allowances"); break;
    case township::kOutside: Add(text, "outside the reference area"); break;
    case township::kCutOff: Add(text, "reference area cut off by the boundary"); break;
    default: break;
  }
  return text;
}

std::string FailureWords(System system, bool toGeographic, int status) {
  // For status 9012 the suffix is " (status 9012)".
  const std::string code = " (status " + std::to_string(status) + ")";
  switch (system) {
    case System::Township: {
      std::string flags;
      // Subtracting 9000 leaves the flag part of the failed status, which is then read like a
      // successful one.
      FlagWords(status - 9000, flags);
      std::string text = toGeographic
                             ? "no such place on the township grid: the location does not exist"
                               " or its reference point lies beyond a cutting line"
                             : "outside the township grid";
      if (!flags.empty()) text += ": " + flags;
      return text + code;
    }
    case System::BcNts:
      // BC/NTS statuses not listed fall back to the general wording.
      switch (status) {
        case 9001: return "latitude outside the BC/NTS grid (40 to 84 N)" + code;
        case 9002: return "longitude outside the BC/NTS grid (48 to 144 W)" + code;
        case 9003: return "north of 80 N the BC/NTS grid covers 56 to 136 W only" + code;
        case 9007: return "not a reference point of the BC/NTS grid" + code;
        case 9009: return "quarter unit not a to d" + code;
        case 9010: return "unit not 1 to 100" + code;
        case 9011: return "block not A to L" + code;
        case 9012: return "no such NTS map sheet number (0 to 120, 340, 560, 780, 910)" + code;
        case 9013: return "map sheet letter not A to P" + code;
        case 9014: return "map sheet letter beyond H at 68 N and north" + code;
        case 9015: return "map sheet sixteenth not 1 to 16" + code;
        default: return "not a BC/NTS location" + code;
      }
    case System::Frontier:
      switch (status) {
        case 9001: return "latitude outside the Frontier grid (40 to 85 N)" + code;
        case 9002: return "longitude outside the Frontier grid (48 to 144 W)" + code;
        case 9007: return "not a reference point of the Frontier grid" + code;
        case 9016: return "grid area latitude not above 40 and at most 85" + code;
        case 9017: return "grid area latitude minutes not 00, 10, 20, 30, 40 or 50" + code;
        case 9018: return "grid area longitude not 48 to 143 W" + code;
        case 9019: return "grid area longitude minutes not 00, 15, 30 or 45" + code;
        case 9020: return "grid area at 70 N or north with longitude minutes not 00 or 30" + code;
        case 9022: return "section above 80 in a grid area of 80 sections" + code;
        case 9023: return "section above 60 in a grid area of 60 sections" + code;
        case 9024: return "unit not A to P" + code;
        default: return "not a Frontier location" + code;
      }
    case System::LatLon:
      return "not a latitude and longitude" + code;
    case System::Utm:
      switch (status) {
        case 9001: return "latitude outside the UTM range (80 S to 84 N)" + code;
        case 9005: return "UTM zone not 1 to 60" + code;
        // UTM statuses not listed are worded by direction.
        default: return toGeographic ? "not a UTM position" + code : "outside UTM" + code;
      }
    case System::TransverseMercator:
    case System::Lambert:
    case System::Polyconic:
      // 9004 is shared by the three projections; their other statuses are worded by direction
      // only.
      if (status == 9004) return "the projection parameters give no projection" + code;
      return toGeographic ? "no latitude and longitude for this easting and northing" + code
                         : "the point cannot be projected" + code;
    case System::Military:
      // Reading a military grid reference has its own numbering: 9001 here means an odd digit
      // count, while in the other direction 9001 means a latitude outside the grid.
      if (toGeographic) {
        switch (status) {
          case 9000: return "not a military grid reference, or no zone found in it" + code;
          case 9001: return "odd number of digits in the military grid reference" + code;
          case 9002: return "too many letters in the military grid reference" + code;
          case 9003: return "no valid 100 km square letters" + code;
          case 9004: return "square letters do not belong to the zone" + code;
          case 9005:
          case 9006: return "100 km square outside the latitude band" + code;
          case 9007: return "more than five digits per half" + code;
          default: return "not a military grid reference" + code;
        }
      }
      // The direction from latitude and longitude knows only 9000 and 9001; any other status gets
      // the generic reason.
      if (status == 9000) return "precision not 0 to 5" + code;
      if (status == 9001) return "latitude outside the military grid (80 S to 84 N)" + code;
      return "no military grid reference for this point" + code;
  }
  // Reached only for a System value that the switch does not handle.
  return "conversion failed" + code;
}

}  // namespace ostrel
