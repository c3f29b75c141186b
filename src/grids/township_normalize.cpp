// NormalizeTownshipCode: the check of a type-1 code that both township
// conversions run first, filling in the survey system and pointing a special
// township at the corner that fixes its irregular line.
#include <string>
#include <utility>

#include "geodesy/conventions.h"
#include "grids/township_model.h"

namespace ostrel {
namespace {

constexpr int kInvalid = kFailure;

int TwoOrThreeDigits(const std::string& text, std::size_t first, std::size_t count) {
  int value = 0;
  for (std::size_t i = first; i < first + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

namespace township {

NormalizedTownship NormalizeTownshipNumbers(char letter, char numberChar, int township, int range,
                                            char digit) {
  NormalizedTownship n;
  n.township = township;
  n.range = range;
  n.digit = digit - '0';
  if (letter != 'E' && letter != 'W') return n;
  if (digit < '0' || digit > '5') return n;
  // Digits 4 and 5 check the label's second character only, as a byte
  // (0-255): whether it names a meridian is the conversion's own check.
  if (digit == '4') {
    if (letter == 'W' && static_cast<unsigned char>(numberChar) > '4') n.status = 0;
    return n;
  }
  if (digit == '5') {
    if (numberChar == '1') n.status = 0;
    return n;
  }
  const int b = digit - '0';
  if (township > kMaxTownship || range < 1 || range > kMaxRange) return n;
  // A text that names no meridian has number 0: no region, no special cell.
  const MeridianLabel label{letter, MeridianNumber(numberChar)};
  int result = 0;
  SpecialTownship special;
  const bool isSpecial =
      FindSpecialTownship(label, township, range, special) && (!special.aType || b == 3);
  if (isSpecial) {
    if (!special.aType && (b == 1 || b == 2)) return n;
    n.township = special.township;
    n.range = special.range;
    n.corner = special.corner;
    n.digit = 3;
    result = special.aType ? 50 + special.kind : special.kind;
  } else {
    const int system = SurveyRegionSystem(label, township, range);
    if (b == 0)
      n.digit = system;
    else if (b != system)
      return n;
  }
  n.status = result;
  n.rewritten = result != 0 || b == 0;
  return n;
}

}  // namespace township

void NormalizeTownshipCode(const std::string& code, std::string& normalized, int& status) {
  status = kInvalid;
  if (code.size() != 16) return;
  normalized = UpperCase(code);
  const std::string& c = normalized;
  if (c[0] != '1' || (c[1] != 'E' && c[1] != 'W')) return;
  for (std::size_t i = 3; i <= 7; ++i)
    if (!IsDigit(c[i])) return;
  const township::NormalizedTownship n = township::NormalizeTownshipNumbers(
      c[1], c[2], TwoOrThreeDigits(c, 3, 3), TwoOrThreeDigits(c, 6, 2), c[14]);
  status = n.status;
  if (n.status >= kInvalid || !n.rewritten) return;
  std::string rebuilt(c, 0, 3);
  rebuilt.reserve(16);
  AppendZeroPadded(rebuilt, n.township, 3);
  AppendZeroPadded(rebuilt, n.range, 2);
  rebuilt.append(c, 8, 4);
  if (n.corner.empty())
    rebuilt.append(c, 12, 2);
  else
    rebuilt += n.corner;
  AppendZeroPadded(rebuilt, n.digit, 1);
  rebuilt += c[15];
  normalized = std::move(rebuilt);
}

}  // namespace ostrel
