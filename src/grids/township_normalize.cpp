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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int TwoOrThreeDigits(const std::string& text, std::size_t first, std::size_t count) {
  int value = 0;
  for (std::size_t i = first; i < first + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

void NormalizeTownshipCode(const std::string& code, std::string& normalized, int& status) {
  status = kInvalid;
  if (code.size() != 16) return;
  normalized = UpperCase(code);
  const std::string& c = normalized;

  if (c[0] != '1' || (c[1] != 'E' && c[1] != 'W')) return;
  for (std::size_t i = 3; i <= 7; ++i)
    if (!IsDigit(c[i])) return;
  if (c[14] < '0' || c[14] > '5') return;

  const char digit = c[14];
  // Digits 4 and 5 check the label's second character only, as a byte
  // (0-255): whether it names a meridian is the conversion's own check.
  if (digit == '4') {
    if (c[1] == 'W' && static_cast<unsigned char>(c[2]) > '4') status = 0;
    return;
  }
  if (digit == '5') {
    if (c[2] == '1') status = 0;
    return;
  }

  const int township = TwoOrThreeDigits(c, 3, 3);
  const int range = TwoOrThreeDigits(c, 6, 2);
  const int b = digit - '0';
  if (township > township::kMaxTownship || range < 1 || range > township::kMaxRange) return;

  // A text that names no meridian has number 0: no region, no special cell.
  const township::MeridianLabel label{c[1], township::MeridianNumber(c[2])};
  int newTownship = township;
  int newRange = range;
  std::string corner = c.substr(12, 2);
  int newDigit = b;
  int result = 0;

  township::SpecialTownship special;
  const bool isSpecial = township::FindSpecialTownship(label, township, range, special) &&
                         (!special.aType || b == 3);
  if (isSpecial) {
    if (!special.aType && (b == 1 || b == 2)) return;
    newTownship = special.township;
    newRange = special.range;
    corner = std::string(special.corner);
    newDigit = 3;
    result = special.aType ? 50 + special.kind : special.kind;
  } else {
    const int system = township::SurveyRegionSystem(label, township, range);
    if (b == 0)
      newDigit = system;
    else if (b != system)
      return;
  }

  status = result;
  if (result != 0 || b == 0) {
    std::string rebuilt(c, 0, 3);
    rebuilt.reserve(16);
    AppendZeroPadded(rebuilt, newTownship, 3);
    AppendZeroPadded(rebuilt, newRange, 2);
    rebuilt.append(c, 8, 4);
    rebuilt += corner;
    AppendZeroPadded(rebuilt, newDigit, 1);
    rebuilt += c[15];
    normalized = std::move(rebuilt);
  }
}

}  // namespace ostrel
