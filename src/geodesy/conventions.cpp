#include <algorithm>
#include "geodesy/conventions.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "geodesy/angle_text.h"

namespace ostrel {

void ThrowNotReal(std::string_view text) {
  throw ParseError("'" + std::string(text) + "' is not a valid floating point value");
}

void ThrowNotWhole(std::string_view text) {
  throw ParseError("'" + std::string(text) + "' is not a valid integer value");
}

void ThrowRangeCheck() { throw ParseError("Range check error"); }

namespace {

// Scans the real-number grammar. On success [begin, end) is the number
// without blanks and without a leading '+', and decimalExponent estimates the
// power of ten of its leading digit (to tell overflow from underflow).
bool ScanReal(std::string_view text, std::string& cleaned, long long& decimalExponent) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  cleaned.clear();
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') cleaned.push_back('-');
    ++i;
  }
  std::size_t digits = 0;
  bool point = false;
  bool seenNonZero = false;
  long long leadExponent = 0;  // exponent of the first non-zero digit
  long long intDigitsAfterLead = 0;
  long long zerosAfterPoint = 0;
  for (; i < n; ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      ++digits;
      if (!seenNonZero && c != '0') seenNonZero = true;
      if (seenNonZero && !point) ++intDigitsAfterLead;
      if (!seenNonZero && point) ++zerosAfterPoint;
      cleaned.push_back(c);
    } else if (c == '.' && !point) {
      point = true;
      cleaned.push_back(c);
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  leadExponent = intDigitsAfterLead > 0 ? intDigitsAfterLead - 1 : -(zerosAfterPoint + 1);
  long long exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    cleaned.push_back('e');
    ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      negative = text[i] == '-';
      if (negative) cleaned.push_back('-');
      ++i;
    }
    std::size_t expDigits = 0;
    for (; i < n && IsDigit(text[i]); ++i) {
      ++expDigits;
      cleaned.push_back(text[i]);
      if (exponent < 100000000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (expDigits == 0) return false;
    if (negative) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return false;
  decimalExponent = seenNonZero ? leadExponent + exponent : std::numeric_limits<long long>::min();
  return true;
}

// Plain decimal numbers of at most 15 significant digits and no exponent:
// the digits form an integer below 2^53 and the power of ten is exact, so
// one division rounds correctly, exactly as the full reader would. Answers
// false for anything else, which the full reader then decides.
bool ReadPlainDecimal(std::string_view text, double& value) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // The usual field: at most 15 digits in all, so at most 15 significant
  // ones; the digits before and after the point each in a tight loop.
  {
    const char* p = text.data() + i;
    const char* const end = text.data() + n;
    // The digits from p on, into m; answers how many there were.
    const auto digits = [&p, end](unsigned long long& m) {
      const char* const first = p;
      for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit > 9) break;
        m = m * 10 + digit;
      }
      return static_cast<std::size_t>(p - first);
    };
    unsigned long long m = 0;
    const std::size_t whole = digits(m);
    std::size_t fraction = 0;
    if (p != end && *p == '.') {
      ++p;
      fraction = digits(m);
    }
    if (whole + fraction <= 15) {
      while (p != end && *p == ' ') ++p;
      if (whole + fraction == 0 || p != end) return false;
      const double v = static_cast<double>(m) / kPowersOfTen[fraction];
      value = negative ? -v : v;
      return true;
    }
  }
  unsigned long long mantissa = 0;
  int significant = 0;
  int decimals = 0;
  int digits = 0;
  bool point = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      ++digits;
      if (point) ++decimals;
      if (mantissa == 0 && c == '0') continue;
      if (++significant > 15) return false;
      mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  while (i < n && text[i] == ' ') ++i;
  if (digits == 0 || i != n || decimals > 22) return false;
  const double v = static_cast<double>(mantissa) / kPowersOfTen[decimals];
  value = negative ? -v : v;
  return true;
}

}  // namespace

bool TryReadReal(std::string_view text, double& value) {
  if (ReadPlainDecimal(text, value)) return true;
  std::string cleaned;
  long long decimalExponent = 0;
  if (!ScanReal(text, cleaned, decimalExponent)) return false;
  double v = 0.0;
  const char* first = cleaned.data();
  const char* last = cleaned.data() + cleaned.size();
  const auto result = std::from_chars(first, last, v, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    if (decimalExponent > 0) return false;  // too large for a double
    v = cleaned.front() == '-' ? -0.0 : 0.0;  // too small: zero
  } else if (result.ec != std::errc() || result.ptr != last) {
    return false;
  }
  value = v;
  return true;
}

double ReadReal(std::string_view text) {
  double v = 0.0;
  if (!TryReadReal(text, v)) ThrowNotReal(text);
  return v;
}

bool TryReadWhole(std::string_view text, int& value) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == n) return false;
  long long v = 0;
  for (; i < n; ++i) {
    if (!IsDigit(text[i])) return false;
    v = v * 10 + (text[i] - '0');
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return false;
  value = static_cast<int>(v);
  return true;
}

int ReadWhole(std::string_view text) {
  int v = 0;
  if (!TryReadWhole(text, v)) ThrowNotWhole(text);
  return v;
}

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

namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of n, at least minDigits of them (zero-padded), written
// backwards so that they end just before end. Answers where they begin.
template <typename Unsigned>
char* WriteDigitsBackwards(Unsigned n, int minDigits, char* end) {
  char* p = end;
  while (n >= 100) {
    const Unsigned q = n / 100;
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (n - q * 100), 2);
    n = q;
  }
  if (n >= 10) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * n, 2);
  } else {
    *--p = static_cast<char>('0' + n);
  }
  while (end - p < minDigits) *--p = '0';
  return p;
}

// n / 10^Decimals with Decimals decimals, written backwards to end.
// The decimals (below 10^9) and, when it fits, the whole part are written in
// 32-bit arithmetic, the quicker.
template <int Decimals, typename Unsigned>
char* WriteScaled(Unsigned n, char* end) {
  Unsigned unit = 1;
  for (int i = 0; i < Decimals; ++i) unit *= 10;
  const Unsigned whole = n / unit;
  char* p = end;
  if (Decimals > 0) {
    p = WriteDigitsBackwards<std::uint32_t>(static_cast<std::uint32_t>(n - whole * unit), Decimals,
                                            p);
    *--p = '.';
  }
  if (whole <= 0xFFFFFFFFU)
    return WriteDigitsBackwards<std::uint32_t>(static_cast<std::uint32_t>(whole), 1, p);
  return WriteDigitsBackwards<Unsigned>(whole, 1, p);
}

// The same for decimals 0 to 9, each with its own constant divisor.
template <typename Unsigned>
char* WriteScaledDigits(Unsigned n, int decimals, char* end) {
  switch (decimals) {
    case 0: return WriteScaled<0>(n, end);
    case 1: return WriteScaled<1>(n, end);
    case 2: return WriteScaled<2>(n, end);
    case 3: return WriteScaled<3>(n, end);
    case 4: return WriteScaled<4>(n, end);
    case 5: return WriteScaled<5>(n, end);
    case 6: return WriteScaled<6>(n, end);
    case 7: return WriteScaled<7>(n, end);
    case 8: return WriteScaled<8>(n, end);
    default: return WriteScaled<9>(n, end);
  }
}

// The digits of "%.<decimals>f" of a value whose scaled magnitude is below
// 2^52, as one whole number (the magnitude times ten to the decimals,
// rounded): the scaled value is split exactly into its double and the
// rounding error of the product, which decides the rounding as the exact
// decimal value would (a true tie goes to the even digit, as the general
// formatter does). False when the value is outside the quick range.
bool ScaledDigits(double value, int decimals, unsigned long long& n) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  if (decimals < 0 || decimals > 9) return false;
  const double magnitude = std::fabs(value);
  const double scale = kPowers[decimals];
  const double product = magnitude * scale;
  if (!(product < 4503599627370496.0)) return false;  // 2^52; also not a number
  // The whole part: truncation is the floor of a non-negative value, and
  // both conversions are exact below 2^52.
  const unsigned long long truncated = static_cast<unsigned long long>(product);
  const double whole = static_cast<double>(truncated);
  const double fraction = product - whole;  // exact
  bool up = false;
  if (fraction > 0.75) {
    up = true;
  } else if (fraction >= 0.25) {
    const double distance = fraction - 0.5;  // exact in this range
    if (distance != 0.0) {
      up = distance > 0.0;  // the product's error is below its last place
    } else {
      // On the half-way point the product's rounding error decides.
      const double error = std::fma(magnitude, scale, -product);  // exact remainder
      if (error != 0.0)
        up = error > 0.0;
      else
        up = std::fmod(whole, 2.0) != 0.0;  // a true tie: to the even digit
    }
  }
  n = truncated + (up ? 1 : 0);
  return true;
}

// "%.<decimals>f" of a value in the quick range of ScaledDigits, written
// without the general formatter. The text ends just before end; answers
// where it begins, or null when the value is outside the quick range.
char* WriteFixedQuick(double value, int decimals, char* end) {
  unsigned long long n = 0;
  if (!ScaledDigits(value, decimals, n)) return nullptr;
  char* p = n <= 0xFFFFFFFFULL  // 32-bit arithmetic is quicker, and the usual case
                ? WriteScaledDigits(static_cast<std::uint32_t>(n), decimals, end)
                : WriteScaledDigits(n, decimals, end);
  if (std::signbit(value)) *--p = '-';
  return p;
}

}  // namespace

char* PutFixed(double value, int decimals, char* end) {
  return WriteFixedQuick(value, decimals, end);
}

void WriteFixedTo(std::string& out, double value, int decimals, int width) {
  char buffer[400];
  char* const end = buffer + sizeof buffer;
  // Blanks under the last 32 characters: a number of the usual widths is
  // padded where it is written, and copied out in one piece.
  static constexpr char kBlanks[33] = "                                ";
  std::memcpy(end - 32, kBlanks, 32);
  if (const char* begin = WriteFixedQuick(value, decimals, end)) {
    const std::size_t length = static_cast<std::size_t>(end - begin);
    const std::size_t pad = width > 0 && length < static_cast<std::size_t>(width)
                                ? static_cast<std::size_t>(width) - length
                                : 0;
    if (pad + length <= 32) {
      out.resize(pad + length);
      std::memcpy(out.data(), end - (pad + length), pad + length);
    } else {
      out.resize(pad + length);
      std::memset(out.data(), ' ', pad);
      std::memcpy(out.data() + pad, begin, length);
    }
  } else {
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    out.assign(buffer, result.ec == std::errc() ? result.ptr : buffer);
    if (out.size() < static_cast<std::size_t>(width)) out.insert(0, width - out.size(), ' ');
  }
}

double RoundedAsWritten(double value, int decimals) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  unsigned long long n = 0;
  // Up to 15 digits the reader divides the digits by the exact power of
  // ten, one correctly rounded division; so does this.
  if (ScaledDigits(value, decimals, n) && n < 1000000000000000ULL) {
    const double v = static_cast<double>(n) / kPowers[decimals];
    return std::signbit(value) ? -v : v;
  }
  double v = std::numeric_limits<double>::quiet_NaN();
  TryReadReal(WriteFixed(value, decimals), v);
  return v;
}

std::string WriteFixed(double value, int decimals, int width) {
  std::string text;
  WriteFixedTo(text, value, decimals, width);
  return text;
}

void AppendZeroPadded(std::string& text, long long value, int digits) {
  char buffer[kMaxPutDigits + 2];
  if (digits <= kMaxPutDigits) {
    text.append(buffer, static_cast<std::size_t>(PutZeroPadded(buffer, value, digits) - buffer));
    return;
  }
  // A wider field: the zeros apart, then the number.
  const char* const end = PutZeroPadded(buffer, value, 1);
  const char* first = buffer;
  if (*first == '-') {
    text += '-';
    ++first;
  }
  text.append(static_cast<std::size_t>(digits - (end - first)), '0');
  text.append(first, static_cast<std::size_t>(end - first));
}

std::string WriteZeroPadded(long long value, int digits) {
  std::string text;
  AppendZeroPadded(text, value, digits);
  return text;
}

std::string WriteShortest(double value, int decimals) {
  std::string text = Trim(WriteFixed(value, decimals, 1));
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = UpperLetter(c);
  return out;
}

std::string Trim(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  return std::string(text.substr(first, last - first));
}

std::string PadLeft(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.insert(0, width - out.size(), ' ');
  return out;
}

std::string PadRight(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string Cut(std::string_view text, std::size_t first, std::size_t count) {
  return std::string(CutView(text, first, count));
}

const Datum* DatumByName(std::string_view name) {
  if (name == kNad27.name) return &kNad27;
  if (name == kNad83.name) return &kNad83;
  return nullptr;
}

int LatitudeLetterSign(char letter) {
  if (letter == 'N' || letter == 'n') return 1;
  if (letter == 'S' || letter == 's') return -1;
  return 0;
}

int LongitudeLetterSign(char letter) {
  if (letter == 'E' || letter == 'e') return 1;
  if (letter == 'W' || letter == 'w') return -1;
  return 0;
}

char NotationLetter(char letter) {
  if (letter == 'D' || letter == 'd') return 'D';
  if (letter == 'S' || letter == 's') return 'S';
  return 0;
}

bool CheckOptionLetters(std::string_view options, std::size_t minLength, AngleSense& sense) {
  if (options.size() < minLength || options.size() < 3) return false;
  const int lat = LatitudeLetterSign(options[0]);
  const int lon = LongitudeLetterSign(options[1]);
  const char notation = NotationLetter(options[2]);
  if (lat == 0 || lon == 0 || notation == 0) return false;
  sense.latSign = lat;
  sense.lonSign = lon;
  sense.packedDms = notation == 'S';
  return true;
}

bool CheckProjectionOptions(std::string_view options, AngleSense& sense, const Datum*& datum) {
  if (!CheckOptionLetters(options, 8, sense)) return false;
  datum = DatumByName(UpperCase(options.substr(3, 5)));
  return datum != nullptr;
}

bool CheckSurveyOptions(std::string_view options, AngleSense& sense) {
  return CheckOptionLetters(options, 3, sense);
}

double ReadAngle(std::string_view text, double sign, bool packedDms) {
  if (packedDms) return ReadReal(DmsToDegrees(std::string(text))) * sign;
  return ReadReal(text) * sign;
}

std::string WriteAngle(double degrees, double sign, bool packedDms) {
  std::string text;
  WriteAngleTo(text, degrees, sign, packedDms);
  return text;
}

void WriteAngleTo(std::string& out, double degrees, double sign, bool packedDms) {
  WriteFixedTo(out, degrees * sign, 6);
  if (packedDms) out = DegreesToDms(out);
}

}  // namespace ostrel
