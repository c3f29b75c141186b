/*
 * Exit rules that normalise a field's text, each giving the empty text for an entry it rejects,
 * and builders that write the source Lat/Long texts and the datum option into the ConversionState.
 * The rules rely on the ostrel helpers for trimming, upper-casing and reading the military grid.
 */
#include "app/field_rules.h"

#include "geodesy/angle_text.h"
#include "geodesy/conventions.h"
#include "geodesy/military.h"

namespace quorvel {

std::string NumberRule(const std::string& text) {
  std::string t = ostrel::Trim(text);
  int points = 0;
  // The scan runs from the end so that i == 0 marks the first character, the one place a sign is
  // allowed: "-12.5" is kept, "1-2" is emptied.
  for (std::size_t i = t.size(); i-- > 0;) {
    const char c = t[i];
    if (c >= '0' && c <= '9') continue;
    if (c == '.') {
      ++points;
      continue;
    }
    if ((c == '+' || c == '-') && i == 0) continue;
    return {};
  }
  // Points are counted rather than rejected on sight: "3.1.4" reaches here with two and gives the
  // empty text.
  return points >= 2 ? std::string() : t;
}

std::string DigitRule(const std::string& text, int first, int count) {
  for (const char c : text)
    if (c < '0' || c > '9') return {};
  if (text.empty()) return {};
  std::string t = text;
  // Worked: "7" with (2, 2) wants 3 characters, is padded to "007", and the two from position 2
  // give "07".
  const std::size_t wanted = static_cast<std::size_t>(first + count - 1);
  if (t.size() < wanted) t.insert(0, wanted - t.size(), '0');
  return t.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(count));
}

std::string LetterRule(const std::string& text) {
  if (text.empty()) return {};
  // Only the first character is looked at: "b7" gives "B", "q" gives the empty text.
  const char c = ostrel::UpperCase(text.substr(0, 1))[0];
  return c >= 'A' && c <= 'P' ? std::string(1, c) : std::string();
}

std::string MeridianRule(const std::string& text) {
  if (text.empty()) return {};
  std::string t = ostrel::UpperCase(text);
  if (t.size() > 2) t.resize(2);
  // A lone digit "4" becomes "W4"; a lone letter, even "W", is emptied.
  if (t.size() == 1) t = t[0] >= '0' && t[0] <= '9' ? "W" + t : std::string();
  if (!t.empty() && t[0] != 'E' && t[0] != 'W') t.clear();
  return t;
}

std::string ZoneRule(const std::string& text) {
  std::string t = ostrel::Trim(text);
  if (t.empty()) return t;
  std::size_t n = t.size();
  // The band letter is left out of the count: "9T" has n 1 and becomes "09T"; "123" has n 3 and is
  // rejected.
  if (t.back() >= 'A' && t.back() <= 'Z') --n;  // the band letter
  if (n == 1) {
    t.insert(0, 1, '0');
    n = 2;
  }
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (n != 2 || !digit(t[0]) || !digit(t[1])) return {};
  return t;
}

int MilitaryPrecision(const std::string& code) {
  int band = 0, square = 0, firstDigit = 0, firstNorthingDigit = 0, status = 0;
  ostrel::ParseMilitaryCode(code, band, square, firstDigit, firstNorthingDigit, status);
  if (status != 0) return -1;
  // The precision is the distance between the two digit positions the parser reports; any non-zero
  // status gives -1.
  return firstNorthingDigit - firstDigit;
}

std::string NegatedDegrees(const std::string& text) {
  return ostrel::WriteDegrees(-ostrel::ReadReal(text));
}

void RebuildSourceLatLong(ConversionState& state, const std::string& latitudeField,
                          const std::string& longitudeField, const LatLongChoice& choice) {
  if (latitudeField.empty() || longitudeField.empty()) {
    state.SourceLatitudeText.clear();
    state.SourceLongitudeText.clear();
    return;
  }
  // Each text is stored as soon as it is built, so a parse error part way
  // leaves what was written so far.
  state.SourceLatitudeText = ostrel::PadLeft(latitudeField);
  state.SourceLongitudeText = ostrel::PadLeft(longitudeField);
  if (choice.packedDms) {
    state.SourceLatitudeText = ostrel::DmsToDegrees(state.SourceLatitudeText);
    state.SourceLongitudeText = ostrel::DmsToDegrees(state.SourceLongitudeText);
  }
  if (choice.south) state.SourceLatitudeText = NegatedDegrees(state.SourceLatitudeText);
  if (choice.west) state.SourceLongitudeText = NegatedDegrees(state.SourceLongitudeText);
}

void ApplyDatumChoice(ConversionState& state, int itemIndex) {
  // Any index but 1, including -1 for no choice, selects NAD27.
  state.ConversionOptions = itemIndex == 1 ? "NEDNAD83" : "NEDNAD27";
}

}  // namespace quorvel
