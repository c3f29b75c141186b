#include "notation/nts_notation.h"

#include <vector>

#include "geodesy/conventions.h"
#include "notation/text_parts.h"

namespace ostrel {

namespace {

bool Fail(std::string_view text, const std::string& why, std::string& error) {
  error = "not a BC/NTS location: '" + Shown(text) + "' (" + why + ")";
  return false;
}

bool SingleLetter(const std::string& part, char first, char last, char& letter) {
  if (part.size() != 1 || part[0] < first || part[0] > last) return false;
  letter = part[0];
  return true;
}

}  // namespace

bool ReadNts(std::string_view text, NtsLocation& location, std::string& error) {
  const std::string upper = UpperCase(Trim(text));
  const std::size_t slash = upper.find('/');
  if (slash == std::string::npos || upper.find('/', slash + 1) != std::string::npos)
    return Fail(text, "expected Q-UNIT-BLOCK/PQ-LQ-SIX, as in a-012-B/092-P-03", error);
  const std::vector<std::string> cell = SplitParts(upper.substr(0, slash), "- ");
  const std::vector<std::string> sheet = SplitParts(upper.substr(slash + 1), "- ");
  NtsLocation loc;
  if (cell.size() != 2 && cell.size() != 3)
    return Fail(text, "the part before / is [quarter-]unit-block", error);
  if (sheet.size() != 3) return Fail(text, "the part after / is a map sheet such as 092-P-03", error);
  std::size_t i = 0;
  if (cell.size() == 3 && !SingleLetter(cell[i++], 'A', 'D', loc.quarter))
    return Fail(text, "quarter unit \'" + Shown(cell[0]) + "\' is not a to d", error);
  if (!ReadSmallNumber(cell[i], loc.unit) || loc.unit < 1 || loc.unit > 100)
    return Fail(text, "unit \'" + Shown(cell[i]) + "\' is not 1 to 100", error);
  if (!SingleLetter(cell[i + 1], 'A', 'L', loc.block))
    return Fail(text, "block \'" + Shown(cell[i + 1]) + "\' is not A to L", error);
  if (!ReadSmallNumber(sheet[0], loc.primary) || loc.primary > 999)
    return Fail(text, "map sheet number \'" + Shown(sheet[0]) + "\' is not a number", error);
  if (!SingleLetter(sheet[1], 'A', 'P', loc.lettered))
    return Fail(text, "map sheet letter \'" + Shown(sheet[1]) + "\' is not A to P", error);
  if (!ReadSmallNumber(sheet[2], loc.sixteenth) || loc.sixteenth < 1 || loc.sixteenth > 16)
    return Fail(text, "map sheet sixteenth \'" + Shown(sheet[2]) + "\' is not 1 to 16", error);
  location = loc;
  return true;
}

std::string WriteNts(const NtsLocation& location) {
  std::string text;
  if (location.quarter) text = std::string(1, static_cast<char>(location.quarter - 'A' + 'a')) + "-";
  text += WriteZeroPadded(location.unit, 3) + "-" + location.block + "/" +
          WriteZeroPadded(location.primary, 3) + "-" + location.lettered + "-" +
          WriteZeroPadded(location.sixteenth, 2);
  return text;
}

}  // namespace ostrel
