// Text conventions shared by every Ostrel routine: reading and writing the
// numbers that cross the library boundary as text, the option text, the datum
// table and the error raised for a text that is not a number.
#pragma once

#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ostrel {

// A text that should hold a number and does not. what() is the message shown
// to the user; nothing inside the library catches it.
class ParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "'<text>' is not a valid floating point value"
[[noreturn]] void ThrowNotReal(std::string_view text);
// "'<text>' is not a valid integer value"
[[noreturn]] void ThrowNotWhole(std::string_view text);
// "Range check error": an integer part too large for its 32-bit field.
[[noreturn]] void ThrowRangeCheck();

// Real number: optional blanks, optional sign, digits with at most one point
// (at least one digit), optional exponent, optional blanks. Period only,
// whatever the locale. A value too large for a double is not a number.
double ReadReal(std::string_view text);
// Like ReadReal, but answers false instead of raising the parse error.
bool TryReadReal(std::string_view text, double& value);

// Whole number: optional leading blanks, optional sign, digits, nothing after.
// Must fit a signed 32-bit integer.
int ReadWhole(std::string_view text);
bool TryReadWhole(std::string_view text, int& value);
// One to nine decimal digits and nothing else.
bool ReadSmallNumber(std::string_view text, int& value);
// A real number by the rules above, finite; false otherwise.
bool ReadFiniteReal(std::string_view text, double& value);

// printf-style "%<width>.<decimals>f", always with a period. A longer text is
// written whole.
std::string WriteFixed(double value, int decimals, int width = 12);
// The same, written over out (no new string where out has the room).
void WriteFixedTo(std::string& out, double value, int decimals, int width = 12);
// "%.<decimals>f" without padding written to end before end, for a writer
// that puts a text together in place: answers where it begins, or null for
// a value outside the quick range (below 2^52 once scaled, decimals 0 to 9;
// WriteFixed writes the others).
char* PutFixed(double value, int decimals, char* end);
// The number WriteFixed's text of the value reads back as (ReadReal of
// WriteFixed(value, decimals)), without writing the text; not a number
// when the text would not read.
double RoundedAsWritten(double value, int decimals);
inline std::string WriteDegrees(double value) { return WriteFixed(value, 6); }   // "%12.6f"
inline std::string WriteDistance(double value) { return WriteFixed(value, 3); }  // "%12.3f"
inline std::string WritePackedDms(double value) { return WriteFixed(value, 2); }  // "%12.2f"
// A number written with at most the given decimals and no trailing zeros
// after the point ("51.037898", "-114.5", "12"); never "-0".
std::string WriteShortest(double value, int decimals);
// "%<digits>.<digits>d": zero-padded to at least digits characters.
std::string WriteZeroPadded(long long value, int digits);
// The same, appended to text.
void AppendZeroPadded(std::string& text, long long value, int digits);
// The same written at out, for digits up to kMaxPutDigits (out has room
// for kMaxPutDigits + 1 characters), without a terminator: for writers that
// put a whole code or description together before making it a text.
// Answers the end.
inline constexpr int kMaxPutDigits = 30;
inline char* PutZeroPadded(char* out, long long value, int digits) {
  if (value >= 0 && value < 1000 && digits <= 3) {
    // The usual field: a few digits in 32-bit arithmetic.
    unsigned v = static_cast<unsigned>(value);
    int n = v >= 100 ? 3 : v >= 10 ? 2 : 1;
    if (n < digits) n = digits;
    for (char* p = out + n; p != out; v /= 10) *--p = static_cast<char>('0' + v % 10);
    return out + n;
  }
  const bool negative = value < 0;
  unsigned long long magnitude = negative ? -static_cast<unsigned long long>(value)
                                          : static_cast<unsigned long long>(value);
  int n = 1;
  for (unsigned long long v = magnitude; v >= 10; v /= 10) ++n;
  if (n < digits) n = digits;
  if (negative) *out++ = '-';
  for (int i = n - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  return out + n;
}

// Every routine reports through an int status: 0 and the small numbers are
// successes (some with a remark), 9000 and above are failures. kFailure is
// both the general failure and the threshold callers compare against.
inline constexpr int kFailure = 9000;

// The statuses of the transverse Mercator, Lambert and polyconic routines.
enum ProjectionStatus : int {
  kProjectionOk = 0,
  kNoProjection = kFailure,        // short or empty input, or the formula has no result
  kProjectionSetupFailure = 9004,  // options, datum or parameters rejected by the setup
};

inline constexpr const char* kInitialAngleText = "    0.000000";
inline constexpr const char* kInitialDistanceText = "       0.000";

// The character classes every reader uses: a decimal digit, an ASCII letter.
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Text helpers. Upper-casing touches only a to z; trimming removes blanks.
std::string UpperCase(std::string_view text);
std::string Trim(std::string_view text);
std::string PadLeft(std::string_view text, std::size_t width = 12);
std::string PadRight(std::string_view text, std::size_t width = 12);
// A letter a-z as its capital; every other character as it is.
inline char UpperLetter(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// Characters [first, first + count) counted from 1, cut short at the end.
std::string Cut(std::string_view text, std::size_t first, std::size_t count);
// The same characters in place, for a reader that only looks at them.
inline std::string_view CutView(std::string_view text, std::size_t first, std::size_t count) {
  if (first < 1 || first > text.size()) return {};
  return text.substr(first - 1, count);
}

// The figure of the earth named by a datum.
struct Datum {
  std::string_view name;
  double a;  // semi-major axis, metres
  double f;  // flattening
  double E2() const { return f * (2.0 - f); }
};
// The two figures in their defining form: a in metres and the flattening
// from its published inverse, 1 / (1/f), which gives exactly the double the
// conversions were built on.
//  - Clarke 1866: a = 6378206.4 m, 1/f = 294.9786982 (the rounded inverse;
//    its b = a (1 - f) lies within 2e-6 m of the published 6356583.8 m, while
//    f = (a - b) / a would differ from it by 1.6e-13).
//  - GRS80: a = 6378137 m, 1/f = 298.257222101.
inline constexpr Datum kNad27{"NAD27", 6378206.4, 1.0 / 294.9786982};
inline constexpr Datum kNad83{"NAD83", 6378137.0, 1.0 / 298.257222101};
// The datum whose name is exactly this text (already upper-cased), or null.
const Datum* DatumByName(std::string_view name);

inline constexpr double kDegToRad = std::numbers::pi / 180.0;  // 0.017453292519943295

// The first three option letters, checked and turned into signs.
struct AngleSense {
  double latSign = 1.0;  // +1 north positive, -1 south positive
  double lonSign = 1.0;  // +1 east positive, -1 west positive
  bool packedDms = false;
};
// Sign of an option letter: +1 for the positive letter, -1 for the negative,
// 0 for anything else. Upper-cases the letter first.
int LatitudeLetterSign(char letter);
int LongitudeLetterSign(char letter);
// Notation letter: 'D' or 'S' (upper-cased), 0 for anything else.
char NotationLetter(char letter);

// Checks positions 1-3 of an option text of at least minLength characters.
bool CheckOptionLetters(std::string_view options, std::size_t minLength, AngleSense& sense);
// Projection family: 8 or more characters, positions 4-8 naming a datum.
bool CheckProjectionOptions(std::string_view options, AngleSense& sense, const Datum*& datum);
// Survey grids: 3 or more characters; the datum is not read.
bool CheckSurveyOptions(std::string_view options, AngleSense& sense);

// An angle text in the sense and notation of the options, as north- and
// east-positive decimal degrees.
double ReadAngle(std::string_view text, double sign, bool packedDms);
// North- or east-positive degrees written in the sense and notation of the options.
std::string WriteAngle(double degrees, double sign, bool packedDms);
void WriteAngleTo(std::string& out, double degrees, double sign, bool packedDms);

}  // namespace ostrel
