#include "notation/grid_notation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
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

namespace {

constexpr std::string_view kBandLetters = "CDEFGHJKLMNPQRSTUVWX";

// The latitude on the central meridian at a northing (the footpoint
// latitude on the GRS80 ellipsoid, scale 0.9996; the band letter's
// hemisphere decides the false northing): within a tenth of a degree of the
// latitude of any point of the zone, which the margin of the band check
// covers.
double FootpointLatitude(double northing, bool south) {
  constexpr double kA = 6378137.0;
  constexpr double kE2 = 0.00669438002290;
  constexpr double kPi = 3.14159265358979323846;
  const double m = (south ? northing - 10000000.0 : northing) / 0.9996;
  const double mu = m / (kA * (1 - kE2 / 4 - 3 * kE2 * kE2 / 64 - 5 * kE2 * kE2 * kE2 / 256));
  const double e1 = (1 - std::sqrt(1 - kE2)) / (1 + std::sqrt(1 - kE2));
  const double phi = mu + (3 * e1 / 2 - 27 * e1 * e1 * e1 / 32) * std::sin(2 * mu) +
                     (21 * e1 * e1 / 16 - 55 * e1 * e1 * e1 * e1 / 32) * std::sin(4 * mu) +
                     (151 * e1 * e1 * e1 / 96) * std::sin(6 * mu) +
                     (1097 * e1 * e1 * e1 * e1 / 512) * std::sin(8 * mu);
  return phi * 180 / kPi;
}

std::string LatitudeWords(double latitude) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %c", std::abs(latitude), latitude < 0 ? 'S' : 'N');
  return text;
}

// A band letter holds the northing's latitude, within half a degree of the
// band's edges (the band's latitude on the zone's edge differs from the
// central meridian's by a tenth of a degree or so).
bool BandHoldsNorthing(char band, double northing, std::string& error) {
  const std::size_t index = kBandLetters.find(band);
  if (band == 0 || index == std::string_view::npos) return true;
  const double south = -80.0 + 8.0 * static_cast<double>(index);
  const double north = band == 'X' ? 84.0 : south + 8.0;
  const double latitude = FootpointLatitude(northing, band < 'N');
  constexpr double kMargin = 0.5;
  if (std::isfinite(latitude) && std::abs(latitude) <= 90.0 && latitude >= south - kMargin &&
      latitude <= north + kMargin)
    return true;
  error = "UTM band " + std::string(1, band) + " holds latitudes " + LatitudeWords(south) +
          " to " + LatitudeWords(north) + ", but northing " + WriteMetres(northing) + " lies";
  if (!std::isfinite(latitude) || std::abs(latitude) > 90.0) {
    error += " beyond the pole in that hemisphere";
    return false;
  }
  error += " at about " + LatitudeWords(latitude);
  if (latitude >= -80.0 && latitude < 84.0) {
    const int expected = std::min(19, static_cast<int>(std::floor((latitude + 80.0) / 8.0)));
    error += " (band " + std::string(1, kBandLetters[static_cast<std::size_t>(expected)]) + ")";
  }
  return false;
}

}  // namespace

bool ReadUtm(std::string_view zone, std::string_view easting, std::string_view northing,
             UtmPosition& position, std::string& error) {
  UtmPosition p;
  if (!ReadUtmZone(zone, p.zone, p.band, error)) return false;
  if (!ReadEastingNorthing(easting, northing, p.easting, p.northing, error)) return false;
  if (!BandHoldsNorthing(p.band, p.northing, error)) return false;
  position = p;
  return true;
}

namespace {

// The letter after a grid number, taken off: "590662E" and "590662mE" give
// E, "6183612N" N; 0 when none.
char TakeGridLetter(std::string& number) {
  const std::string upper = UpperCase(number);
  const std::size_t n = upper.size();
  if (n < 2 || (upper[n - 1] != 'E' && upper[n - 1] != 'N') ||
      !(IsDigit(upper[n - 2]) || upper[n - 2] == 'M' || upper[n - 2] == '.'))
    return 0;
  number.pop_back();
  if (upper[n - 2] == 'M') number.pop_back();
  return upper[n - 1];
}

// The easting and northing written with their letters, in either order
// ("590662E 6183612N", "6183612N 590662E"); false when the letters
// contradict the order and cannot say it.
bool OrderByGridLetters(std::string& easting, std::string& northing, std::string& error) {
  const char first = TakeGridLetter(easting);
  const char second = TakeGridLetter(northing);
  if (first == 'N' && second == 'E') {
    std::swap(easting, northing);
  } else if (first == 'N' || second == 'E' || (first && first == second)) {
    error = "the letters E and N after '" + easting + "' and '" + northing +
            "' do not say which is the easting";
    return false;
  }
  return true;
}

}  // namespace

bool ReadUtm(std::string_view text, UtmPosition& position, std::string& error) {
  std::vector<std::string> parts = SplitParts(text, " \t,");
  // "Zone 11 590662E 6183612N"
  if (parts.size() == 4 && UpperCase(parts[0]) == "ZONE") parts.erase(parts.begin());
  if (parts.size() == 3 && !OrderByGridLetters(parts[1], parts[2], error)) return false;
  if (parts.size() != 3) {
    error = "not a UTM position: '" + Shown(text) + "'";
    // What follows a zone, easting and northing is named: it could change
    // the place, so it is never dropped.
    UtmPosition ignored;
    std::string unused;
    if (parts.size() > 3 && ReadUtm(parts[0], parts[1], parts[2], ignored, unused))
      error += ": '" + Shown(parts[3]) + "' after the northing is not part of one";
    error += " (expected zone, easting and northing, as in 11U 590662.444 6183612.264)";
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

std::string OtherMilitaryLettering(std::string_view reference) {
  std::string r(reference);
  if (!HasMilitaryShape(r) || !IsDigit(r[0])) return r;
  std::size_t i = 0;
  while (i < r.size() && IsDigit(r[i])) ++i;
  const std::size_t row = i + 2;  // after the band and the column letter
  static constexpr std::string_view kRows = "ABCDEFGHJKLMNPQRSTUV";
  const std::size_t at = kRows.find(r[row]);
  if (at == std::string_view::npos) return r;  // no row letter: the routine refuses it
  r[row] = kRows[(at + 10) % kRows.size()];
  return r;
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
