#include "notation/township_notation.h"

#include <vector>

#include "geodesy/conventions.h"
#include "notation/text_parts.h"

namespace ostrel {

namespace {

constexpr const char* kShapes =
    "LSD-SEC-TWP-RGE-W<m>, SEC-TWP-RGE-W<m> or QQ-SEC-TWP-RGE-W<m>";

bool Fail(std::string_view text, const std::string& why, std::string& error) {
  error = "not a township location: '" + Shown(text) + "' (" + why + ")";
  return false;
}

// "W5", "W5M", "E1", "W10" -> side and number.
bool ReadMeridian(std::string_view token, char& side, int& number) {
  if (token.size() >= 3 && token.back() == 'M') token.remove_suffix(1);
  if (token.size() < 2 || (token[0] != 'W' && token[0] != 'E')) return false;
  side = token[0];
  return ReadSmallNumber(token.substr(1), number) && number >= 1 && number <= 12;
}

}  // namespace

bool ReadTownship(std::string_view text, TownshipLocation& location, std::string& error) {
  TownshipLocation loc;
  std::string body = UpperCase(Trim(text));
  // A well identifier: exception code / location / event sequence.
  const std::size_t firstSlash = body.find('/');
  if (firstSlash != std::string::npos) {
    const std::size_t lastSlash = body.rfind('/');
    if (lastSlash == firstSlash) return Fail(text, "a well identifier is XXX/location/NN", error);
    loc.wellPrefix = Trim(body.substr(0, firstSlash));
    loc.wellEvent = Trim(body.substr(lastSlash + 1));
    body = body.substr(firstSlash + 1, lastSlash - firstSlash - 1);
    if (loc.wellPrefix.empty() || loc.wellEvent.empty())
      return Fail(text, "a well identifier is XXX/location/NN", error);
  }
  // Parts: hyphens and blanks separate; a meridian letter after a digit
  // starts a part of its own ("05W5").
  std::vector<std::string> parts = SplitParts(body, "- \t,");
  if (!parts.empty()) {
    std::string& last = parts.back();
    for (std::size_t i = 1; i < last.size(); ++i)
      if ((last[i] == 'W' || last[i] == 'E') && IsDigit(last[i - 1])) {
        std::string meridian = last.substr(i);
        last.resize(i);
        parts.push_back(meridian);
        break;
      }
  }
  if (parts.size() < 4) return Fail(text, std::string("expected ") + kShapes, error);
  if (!ReadMeridian(parts.back(), loc.meridianSide, loc.meridian))
    return Fail(text, "'" + Shown(parts.back()) + "' is not a meridian such as W5 or E1", error);
  parts.pop_back();
  if (parts.front() == "NE" || parts.front() == "NW" || parts.front() == "SE" ||
      parts.front() == "SW") {
    loc.quarter = parts.front();
    parts.erase(parts.begin());
    if (parts.size() != 3) return Fail(text, std::string("expected ") + kShapes, error);
  } else if (parts.size() != 3 && parts.size() != 4) {
    return Fail(text, std::string("expected ") + kShapes, error);
  }
  int values[4] = {0, 0, 0, 0};
  const std::size_t first = 4 - parts.size();
  // The township number may carry the A-type mark.
  std::string& townshipPart = parts[parts.size() - 2];
  if (townshipPart.size() > 1 && townshipPart.back() == 'A') {
    loc.aType = true;
    townshipPart.pop_back();
  }
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (!ReadSmallNumber(parts[i], values[first + i]))
      return Fail(text, "'" + Shown(parts[i]) + "' is not a number", error);
  loc.lsd = values[0];
  loc.section = values[1];
  loc.township = values[2];
  loc.range = values[3];
  if (parts.size() == 4 && (loc.lsd < 1 || loc.lsd > 16))
    return Fail(text, "LSD " + std::to_string(loc.lsd) + " is not 1 to 16", error);
  if (loc.section < 1 || loc.section > 36)
    return Fail(text, "section " + std::to_string(loc.section) + " is not 1 to 36", error);
  if (loc.township < 1 || loc.township > 244)
    return Fail(text, "township " + std::to_string(loc.township) + " is not 1 to 244", error);
  if (loc.range < 1 || loc.range > 34)
    return Fail(text, "range " + std::to_string(loc.range) + " is not 1 to 34", error);
  location = loc;
  return true;
}

std::string MeridianLabelOf(const TownshipLocation& location) {
  static constexpr char kDigits[] = "?123456789ABC";
  const int m = location.meridian >= 1 && location.meridian <= 12 ? location.meridian : 0;
  return std::string(1, location.meridianSide) + kDigits[m];
}

std::string WriteTownship(const TownshipLocation& location) {
  std::string text;
  if (location.lsd > 0)
    text = WriteZeroPadded(location.lsd, 2) + "-";
  else if (!location.quarter.empty())
    text = location.quarter + "-";
  text += WriteZeroPadded(location.section, 2) + "-" + WriteZeroPadded(location.township, 3) +
          (location.aType ? "A" : "") + "-" + WriteZeroPadded(location.range, 2) + location.meridianSide +
          std::to_string(location.meridian);
  if (!location.wellPrefix.empty() || !location.wellEvent.empty())
    text = location.wellPrefix + "/" + text + "/" + location.wellEvent;
  return text;
}

}  // namespace ostrel
