#include "notation/grid_notation.h"

#include <vector>

#include "geodesy/conventions.h"
#include "notation/text_tokens.h"

namespace ostrel {

bool ReadUtmZone(std::string_view text, int& zone, char& band, std::string& error) {
  const std::string t = UpperCase(Trim(text));
  std::size_t digits = 0;
  while (digits < t.size() && IsDigit(t[digits])) ++digits;
  int number = 0;
  const bool ok = digits >= 1 && digits <= 2 && ReadSmallNumber(t.substr(0, digits), number) &&
                  number >= 1 && number <= 60 &&
                  (t.size() == digits ||
                   (t.size() == digits + 1 && t[digits] >= 'C' && t[digits] <= 'X' &&
                    t[digits] != 'I' && t[digits] != 'O'));
  if (!ok) {
    error = "not a UTM zone: '" + Shown(text) + "' (expected 1 to 60, with or without a band letter C to X)";
    return false;
  }
  zone = number;
  band = t.size() > digits ? t[digits] : 0;
  return true;
}

std::string UtmZoneText(int zone, char band) {
  return WriteZeroPadded(zone, 2) + (band ? band : ' ') + " ";
}

bool ReadEastingNorthing(std::string_view easting, std::string_view northing, double& e,
                         double& n, std::string& error) {
  double a = 0, b = 0;
  if (!ReadFiniteReal(easting, a)) {
    error = "easting '" + Shown(easting) + "' is not a number";
    return false;
  }
  if (!ReadFiniteReal(northing, b)) {
    error = "northing '" + Shown(northing) + "' is not a number";
    return false;
  }
  e = a;
  n = b;
  return true;
}

bool ReadEastingNorthing(std::string_view text, double& easting, double& northing,
                         std::string& error) {
  const std::vector<std::string> parts = SplitParts(text, " \t,");
  if (parts.size() != 2) {
    error = "not an easting and northing: '" + Shown(text) + "' (expected two numbers)";
    return false;
  }
  return ReadEastingNorthing(parts[0], parts[1], easting, northing, error);
}

bool ReadUtm(std::string_view zone, std::string_view easting, std::string_view northing,
             UtmPosition& position, std::string& error) {
  UtmPosition p;
  if (!ReadUtmZone(zone, p.zone, p.band, error)) return false;
  if (!ReadEastingNorthing(easting, northing, p.easting, p.northing, error)) return false;
  position = p;
  return true;
}

bool ReadUtm(std::string_view text, UtmPosition& position, std::string& error) {
  const std::vector<std::string> parts = SplitParts(text, " \t,");
  if (parts.size() != 3) {
    error = "not a UTM position: '" + Shown(text) +
            "' (expected zone, easting and northing, as in 11U 590662.444 6183612.264)";
    return false;
  }
  return ReadUtm(parts[0], parts[1], parts[2], position, error);
}

bool ReadMilitary(std::string_view text, std::string& reference, std::string& error) {
  std::string r;
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    if (!IsDigit(c) && !IsLetter(c)) {
      error = "not a military grid reference: '" + Shown(text) + "'";
      return false;
    }
    r += c;
  }
  if (r.empty()) {
    error = "not a military grid reference: empty";
    return false;
  }
  reference = UpperCase(r);
  return true;
}

bool HasMilitaryShape(std::string_view r) {
  std::size_t i = 0;
  while (i < r.size() && i < 2 && IsDigit(r[i])) ++i;
  const bool polar = i == 0;
  if (i + 3 > r.size()) return false;
  const char band = r[i];
  if (polar ? !(band == 'A' || band == 'B' || band == 'Y' || band == 'Z')
            : (band < 'C' || band > 'X' || band == 'I' || band == 'O'))
    return false;
  if (!IsLetter(r[i + 1]) || !IsLetter(r[i + 2])) return false;
  const std::size_t digits = r.size() - i - 3;
  if (digits % 2 != 0 || digits > 10) return false;
  for (std::size_t k = i + 3; k < r.size(); ++k)
    if (!IsDigit(r[k])) return false;
  return true;
}

std::string WriteMetres(double metres) {
  char buffer[32];
  char* const end = buffer + sizeof buffer;
  std::string_view text;
  std::string general;
  if (const char* begin = PutFixed(metres, 3, end)) {
    text = std::string_view(begin, static_cast<std::size_t>(end - begin));
  } else {
    // A width of one pads nothing: the text has no blanks to trim.
    WriteFixedTo(general, metres, 3, 1);
    text = general;
  }
  if (text == "-0.000") text.remove_prefix(1);
  return std::string(text);
}

}  // namespace ostrel
