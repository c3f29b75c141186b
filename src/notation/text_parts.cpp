/*
 * Small reading and writing helpers: splitting text on separator characters, reading bounded
 * integers and finite reals, quoting text for messages, and writing numbers without trailing
 * zeros. Each function stands alone and keeps no state.
 */
#include "notation/text_parts.h"

#include <cmath>

#include "geodesy/conventions.h"

namespace ostrel {

std::vector<std::string> SplitParts(std::string_view text, std::string_view separators) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (separators.find(c) != std::string_view::npos) {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

// The nine-digit limit keeps v at most 999,999,999, so the arithmetic never overflows an int; a
// sign or space fails, and value is written only on success.
bool ReadSmallNumber(std::string_view text, int& value) {
  if (text.empty() || text.size() > 9) return false;
  int v = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    v = v * 10 + (c - '0');
  }
  value = v;
  return true;
}

bool ReadFiniteReal(std::string_view text, double& value) {
  double v = 0;
  if (!TryReadReal(text, v) || !std::isfinite(v)) return false;
  value = v;
  return true;
}

std::string Shown(std::string_view text) {
  constexpr std::size_t kLongest = 60;
  if (text.size() <= kLongest) return std::string(text);
  // Cut before a UTF-8 continuation byte's lead, never inside a character.
  std::size_t cut = kLongest - 3;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

// Zeros are stripped only after a point, so "120" stays while "12.500" becomes "12.5" and "3.000"
// becomes "3"; "-0.00" strips to "-0", then becomes "0".
std::string WriteShortest(double value, int decimals) {
  std::string text = Trim(WriteFixed(value, decimals, 1));
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

}  // namespace ostrel
