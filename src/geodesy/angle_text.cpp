/*
 * Converts angle text between decimal degrees and packed DDDMMSS.SS. Each converter reads the
 * number, works on its magnitude, splits or joins the fields, and restores the sign at the end so
 * both hemispheres round alike; the string-returning forms wrap the out-parameter ones.
 */
#include "geodesy/angle_text.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "geodesy/conventions.h"

namespace ostrel {

namespace {

constexpr double kInt32Max = 2147483647.0;

// The smallest double at or above the decimal value 59.995: the double
// nearest 59.995 lies just below it and must not carry.
const double kSecondsCarry = std::nextafter(59.995, 60.0);

}  // namespace

void DegreesToDms(const std::string& degrees, std::string& dms) {
  if (degrees.empty()) {
    dms.clear();
    return;
  }
  double x = ReadReal(degrees);
  const bool negative = x < 0;
  if (negative) x = -x;
  // Degrees above the int32 range throw rather than overflow the cast.
  if (std::trunc(x) > kInt32Max) ThrowRangeCheck();
  std::int32_t d = static_cast<std::int32_t>(x);
  const double mf = (x - d) * 60.0;
  std::int32_t m = static_cast<std::int32_t>(mf);
  double s = (mf - m) * 60.0;
  // Seconds that would print as 60.00 carry into the minute: s = 59.996 gives m + 1 and s =
  // -0.004, clamped to 0.
  if (s >= kSecondsCarry) {
    m += 1;
    s -= 60.0;
    if (s < 0) s = 0;
  }
  // Packed in 64 bits: the degrees may use all of their 32 bits.
  std::int64_t dd = d;
  // A carried minute of 60 moves into the degrees: 10°59'59.996" becomes 110000.00.
  if (m >= 60) {
    dd += 1;
    m -= 60;
  }
  double v = static_cast<double>((dd * 100 + m) * 100) + s;
  if (negative) v = -v;
  dms = WritePackedDms(v);
}

void DmsToDegrees(const std::string& dms, std::string& degrees) {
  if (dms.empty()) {
    degrees.clear();
    return;
  }
  double x = ReadReal(dms);
  const bool negative = x < 0;
  if (negative) x = -x;
  const double whole = std::trunc(x);
  // Values of 2^63 or more throw before the int64 cast.
  if (whole >= 9223372036854775808.0) ThrowRangeCheck();
  const std::int64_t dm64 = static_cast<std::int64_t>(whole) / 100;
  if (dm64 > std::numeric_limits<std::int32_t>::max()) ThrowRangeCheck();
  const std::int32_t dm = static_cast<std::int32_t>(dm64);
  const std::int32_t d = dm / 100;
  const std::int32_t m = dm - d * 100;
  // For example, 1234530.5 gives dm = 12345, so d = 123, m = 45 and s = 30.5.
  const double s = x - static_cast<double>(dm) * 100.0;
  double v = (s / 60.0 + m) / 60.0 + d;
  if (negative) v = -v;
  degrees = WriteDegrees(v);
}

std::string DegreesToDms(const std::string& degrees) {
  std::string out;
  DegreesToDms(degrees, out);
  return out;
}

std::string DmsToDegrees(const std::string& dms) {
  std::string out;
  DmsToDegrees(dms, out);
  return out;
}

}  // namespace ostrel
