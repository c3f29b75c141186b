#include "notation/angle_notation.h"

#include <cmath>
#include <vector>

#include "geodesy/conventions.h"
#include "notation/text_tokens.h"

namespace ostrel {

namespace {

// The marks of degrees, minutes and seconds that may end a number.
bool IsMark(std::string_view text, std::size_t at, std::size_t& length) {
  // Digits, points and signs are most characters: answer them at once.
  const char c = text[at];
  if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+') return false;
  static constexpr std::string_view kMarks[] = {"\xC2\xB0", "\xE2\x80\xB2", "\xE2\x80\xB3",
                                                "\xC2\xBA", "''", "'", "\"", "D", "M"};
  for (std::string_view m : kMarks)
    if (text.substr(at, m.size()) == m) {
      length = m.size();
      return true;
    }
  return false;
}

// A seconds mark written S ("51d54m09.1s N") told from the south letter: it
// ends a number after a minutes mark in the same angle and a hemisphere
// letter follows it. Made a '"'.
void MarkSecondsLetters(std::string& t) {
  bool minutes = false;
  for (std::size_t i = 1; i < t.size(); ++i) {
    const char c = t[i];
    if (c == 'M' && IsDigit(t[i - 1])) {
      minutes = true;
    } else if (c == 'S' && minutes && (IsDigit(t[i - 1]) || t[i - 1] == '.')) {
      std::size_t j = i + 1;
      while (j < t.size() && t[j] == ' ') ++j;
      if (j < t.size() && (t[j] == 'N' || t[j] == 'S' || t[j] == 'E' || t[j] == 'W')) t[i] = '"';
      minutes = false;
    } else if (c == ' ' || c == ',' || c == 'N' || c == 'S' || c == 'E' || c == 'W') {
      minutes = false;
    }
  }
}

bool Fail(std::string_view text, AngleKind kind, const std::string& why, std::string& error) {
  error = std::string("not a ") + (kind == AngleKind::Latitude ? "latitude" : "longitude") +
          ": '" + Shown(text) + "'" + (why.empty() ? "" : " (" + why + ")");
  return false;
}

}  // namespace

bool ReadAngleNotation(std::string_view text, AngleKind kind, double& degrees, std::string& error) {
  // Signed decimal degrees, the common case, need no further reading.
  double plain = 0;
  if (ReadFiniteReal(text, plain) && std::fabs(plain) <= 360.0) {
    degrees = plain;
    return true;
  }
  std::string t = UpperCase(Trim(text));
  MarkSecondsLetters(t);
  const char positive = kind == AngleKind::Latitude ? 'N' : 'E';
  const char negative = kind == AngleKind::Latitude ? 'S' : 'W';
  const char other1 = kind == AngleKind::Latitude ? 'E' : 'N';
  const char other2 = kind == AngleKind::Latitude ? 'W' : 'S';
  double sign = 1.0;
  bool lettered = false;
  // Hemisphere letter at either end (S is always south, never a seconds mark).
  if (!t.empty() && (t.back() == positive || t.back() == negative)) {
    sign = t.back() == negative ? -1.0 : 1.0;
    t.pop_back();
    lettered = true;
  } else if (!t.empty() && (t.front() == positive || t.front() == negative)) {
    sign = t.front() == negative ? -1.0 : 1.0;
    t.erase(0, 1);
    lettered = true;
  } else if (!t.empty() && (t.back() == other1 || t.back() == other2 || t.front() == other1 ||
                            t.front() == other2)) {
    return Fail(text, kind, "hemisphere letter of the other coordinate", error);
  }
  t = Trim(t);
  if (t.empty()) return Fail(text, kind, "", error);
  // Cut into numbers at marks and blanks.
  std::vector<std::string> numbers;
  std::string current;
  bool marked = false;
  for (std::size_t i = 0; i < t.size();) {
    std::size_t length = 0;
    if (IsMark(t, i, length) || t[i] == ' ' || t[i] == ':') {
      if (length) marked = true;
      if (!current.empty()) numbers.push_back(current);
      current.clear();
      i += length ? length : 1;
    } else {
      current += t[i++];
    }
  }
  if (!current.empty()) numbers.push_back(current);
  if (numbers.empty() || numbers.size() > 3) return Fail(text, kind, "", error);
  double value[3] = {0, 0, 0};
  for (std::size_t i = 0; i < numbers.size(); ++i)
    if (!ReadFiniteReal(numbers[i], value[i])) return Fail(text, kind, "", error);
  double result = 0;
  if (numbers.size() == 1 && !marked) {
    result = value[0];
    if (std::fabs(result) > 360.0) {
      // Packed DDDMMSS.SS.
      const double magnitude = std::fabs(result);
      const double d = std::floor(magnitude / 10000.0);
      const double m = std::floor((magnitude - d * 10000.0) / 100.0);
      const double s = magnitude - d * 10000.0 - m * 100.0;
      if (m >= 60.0 || s >= 60.0)
        return Fail(text, kind, "packed DDDMMSS.SS with minutes or seconds of 60 or more", error);
      result = std::copysign(d + m / 60.0 + s / 3600.0, result);
    }
  } else {
    for (std::size_t i = 1; i < numbers.size(); ++i)
      if (value[i] < 0 || value[i] >= 60.0 || numbers[i][0] == '-' || numbers[i][0] == '+')
        return Fail(text, kind, "minutes and seconds are 0 to 59.99", error);
    const double magnitude = std::fabs(value[0]) + value[1] / 60.0 + value[2] / 3600.0;
    result = numbers[0][0] == '-' ? -magnitude : magnitude;
  }
  if (lettered) {
    if (result < 0) return Fail(text, kind, "both a sign and a hemisphere letter", error);
    result *= sign;
  }
  degrees = result;
  return true;
}

namespace {

// The message quotes the angle as it was written.
bool CheckRange(double latitude, double longitude, std::string_view latitudeText,
                std::string_view longitudeText, std::string& error) {
  if (latitude < -90.0 || latitude > 90.0) {
    error = "latitude " + Shown(Trim(latitudeText)) + " is outside -90 to 90";
    return false;
  }
  if (longitude < -180.0 || longitude > 180.0) {
    error = "longitude " + Shown(Trim(longitudeText)) + " is outside -180 to 180";
    return false;
  }
  return true;
}

}  // namespace

bool ReadLatLon(std::string_view latitudeText, std::string_view longitudeText, double& latitude,
                double& longitude, std::string& error) {
  double lat = 0, lon = 0;
  if (!ReadAngleNotation(latitudeText, AngleKind::Latitude, lat, error)) return false;
  if (!ReadAngleNotation(longitudeText, AngleKind::Longitude, lon, error)) return false;
  if (!CheckRange(lat, lon, latitudeText, longitudeText, error)) return false;
  latitude = lat;
  longitude = lon;
  return true;
}

bool ReadLatLon(std::string_view text, double& latitude, double& longitude, std::string& error) {
  std::string t = UpperCase(Trim(text));
  MarkSecondsLetters(t);
  const auto fail = [&] {
    error = "not a latitude and longitude: '" + Shown(text) +
            "' (expected two angles such as 51.037898 -114.070597 or 51.0379N 114.0706W)";
    return false;
  };
  // A comma, or the end of a hemisphere-lettered latitude, or a blank
  // halfway through the parts, divides the two.
  const std::size_t comma = t.find(',');
  if (comma != std::string::npos) {
    if (t.find(',', comma + 1) != std::string::npos) return fail();
    return ReadLatLon(t.substr(0, comma), t.substr(comma + 1), latitude, longitude, error);
  }
  const std::size_t hemisphere = t.find_first_of("NS");
  if (hemisphere != std::string::npos && hemisphere + 1 < t.size()) {
    // "N51.03 W114.07" puts the letter first; "51.03N 114.07W" last.
    const bool leading = hemisphere == 0;
    if (leading) {
      const std::size_t next = t.find_first_of("EW", 1);
      if (next == std::string::npos) return fail();
      return ReadLatLon(t.substr(0, next), t.substr(next), latitude, longitude, error);
    }
    return ReadLatLon(t.substr(0, hemisphere + 1), t.substr(hemisphere + 1), latitude, longitude,
                      error);
  }
  const std::vector<std::string> parts = SplitParts(t, " \t");
  if (parts.size() == 2) return ReadLatLon(parts[0], parts[1], latitude, longitude, error);
  if (parts.size() == 4 || parts.size() == 6) {
    std::string a, b;
    for (std::size_t i = 0; i < parts.size(); ++i) (i < parts.size() / 2 ? a : b) += parts[i] + " ";
    return ReadLatLon(a, b, latitude, longitude, error);
  }
  fail();
  // A word or number after a position that reads whole is named: it could
  // change the place (an elevation, a third angle), so it is never dropped.
  if (parts.size() == 3 || parts.size() == 5 || parts.size() == 7) {
    std::string rest, ignored;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) rest += parts[i] + " ";
    double lat = 0, lon = 0;
    if (ReadLatLon(rest, lat, lon, ignored))
      error = "not a latitude and longitude: '" + Shown(text) + "': '" + Shown(parts.back()) +
              "' after the longitude is not part of one (expected two angles such as "
              "51.037898 -114.070597)";
  }
  return false;
}

std::string WriteDecimalDegrees(double degrees) {
  std::string text = Trim(WriteFixed(degrees, 6, 1));
  if (text == "-0.000000") text = "0.000000";
  return text;
}

std::string WriteDms(double degrees, AngleKind kind) {
  // Whole hundredths of a second, so that 59.995 seconds rolls over; an
  // angle that rounds to zero has no hemisphere to the south or west.
  long long hundredths = std::llround(std::fabs(degrees) * 360000.0);
  const bool negative = degrees < 0 && hundredths > 0;
  const char letter = kind == AngleKind::Latitude ? (negative ? 'S' : 'N') : (negative ? 'W' : 'E');
  const long long d = hundredths / 360000;
  hundredths -= d * 360000;
  const long long m = hundredths / 6000;
  hundredths -= m * 6000;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%lld\xC2\xB0%02lld'%02lld.%02lld\"%c", d, m,
                hundredths / 100, hundredths % 100, letter);
  return buffer;
}

}  // namespace ostrel
