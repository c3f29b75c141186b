/*
 * Reads and writes Frontier grid locations. ReadFrontier trims and upper-cases the text, splits it
 * on hyphens, slashes, blanks, tabs and commas, and takes an optional leading unit letter. It then
 * requires exactly five numbers, for the section and the grid area's corner, and checks their
 * ranges. WriteFrontier writes the fields back with zero padding. Fail builds every refusal
 * message, and the caller's location is assigned only after all checks pass.
 */
#include "notation/frontier_notation.h"

#include <vector>

#include "geodesy/conventions.h"
#include "notation/text_tokens.h"

namespace ostrel {

namespace {

bool Fail(std::string_view text, const std::string& why, std::string& error) {
  error = "not a Frontier location: '" + Shown(text) + "' (" + why +
          "; expected UNIT-SECTION LAT-MIN-LON-MIN, as in A-05 60-10-120-15)";
  return false;
}

}  // namespace

bool ReadFrontier(std::string_view text, FrontierLocation& location, std::string& error) {
  // Example: "a05 60-10-120-15" gives the parts A05, 60, 10, 120 and 15.
  std::vector<std::string> parts = SplitParts(UpperCase(Trim(text)), "-/ \t,");
  FrontierLocation loc;
  // A unit letter may stand alone or lead the section ("A05").
  if (!parts.empty() && !parts[0].empty() && IsLetter(parts[0][0])) {
    if (parts[0][0] > 'P') return Fail(text, "unit '" + parts[0].substr(0, 1) + "' is not A to P", error);
    loc.unit = parts[0][0];
    // A lone letter is dropped as a part of its own; a leading one is cut off, so A05 leaves 05 as
    // the section.
    if (parts[0].size() == 1)
      parts.erase(parts.begin());
    else
      parts[0].erase(0, 1);
  }
  // The sixth part is the first one past the corner, so it is the one the message names.
  if (parts.size() > 5)
    return Fail(text, "'" + Shown(parts[5]) + "' after the grid area's corner is not part of one",
                error);
  if (parts.size() != 5) return Fail(text, "wrong number of parts", error);
  int* fields[5] = {&loc.section, &loc.latitude, &loc.latitudeMinutes, &loc.longitude,
                    &loc.longitudeMinutes};
  for (int i = 0; i < 5; ++i)
    if (!ReadSmallNumber(parts[i], *fields[i]))
      return Fail(text, "'" + Shown(parts[i]) + "' is not a number", error);
  if (loc.section < 1 || loc.section > 100)
    return Fail(text, "section " + std::to_string(loc.section) + " is not 1 to 100", error);
  if (loc.latitude > 99 || loc.latitudeMinutes > 59 || loc.longitude > 999 ||
      loc.longitudeMinutes > 59)
    return Fail(text, "the grid area's corner is not in degrees and minutes", error);
  location = loc;
  return true;
}

std::string WriteFrontier(const FrontierLocation& location) {
  std::string text;
  if (location.unit) text = std::string(1, location.unit) + "-";
  text += location.section == 100 ? std::string("100") : WriteZeroPadded(location.section, 2);
  text += " " + WriteZeroPadded(location.latitude, 2) + "-" +
          WriteZeroPadded(location.latitudeMinutes, 2) + "-" +
          WriteZeroPadded(location.longitude, 3) + "-" +
          WriteZeroPadded(location.longitudeMinutes, 2);
  return text;
}

}  // namespace ostrel
