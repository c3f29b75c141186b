#include "geodesy/military.h"

#include <cmath>
#include <cstddef>

#include "geodesy/conventions.h"
#include "geodesy/utm.h"

namespace ostrel {

namespace {

constexpr int kOk = kParseOk;

// A capital letter, as the references are read once upper-cased.
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
// A latitude band letter as read from a zone text: C to X.
bool IsBandLetter(char c) { return c >= 'C' && c <= 'X'; }

// Remainder that is never negative, for the zone arithmetic.
long long FloorMod(long long value, long long divisor) {
  const long long r = value % divisor;
  return r < 0 ? r + divisor : r;
}

// A reference split into its parts. Positions count from 1, 0 is none.
struct ParsedReference {
  std::string text;  // the reference upper-cased
  std::size_t band = 0;
  std::size_t square = 0;
  std::size_t firstDigit = 0;
  std::size_t firstNorthingDigit = 0;
  int status = kOk;

  char At(std::size_t position) const { return text[position - 1]; }
  std::size_t DigitsPerHalf() const {
    return firstDigit == 0 ? 0 : firstNorthingDigit - firstDigit;
  }
};

ParsedReference Parse(const std::string& reference) {
  ParsedReference p;
  p.text = UpperCase(reference);
  const std::string& t = p.text;
  const std::size_t length = t.size();

  // The digits, read from the right.
  std::size_t start = length;
  while (start > 0 && IsDigit(t[start - 1])) --start;
  if (start < length) {
    p.firstDigit = start + 1;
    p.firstNorthingDigit = (p.firstDigit + length + 1) / 2;
    const long long eastingDigits =
        static_cast<long long>(p.firstNorthingDigit) - static_cast<long long>(p.firstDigit);
    const long long northingDigits =
        static_cast<long long>(length) - static_cast<long long>(p.firstNorthingDigit) + 1;
    if (eastingDigits != northingDigits) p.status = kOddDigitCount;
  }

  // The letters left of the digits.
  const std::size_t lastLetter = p.firstDigit > 0 ? p.firstDigit - 1 : length;
  std::size_t letterStart = lastLetter;
  while (letterStart > 0 && IsCapital(t[letterStart - 1])) --letterStart;
  const std::size_t letters = lastLetter - letterStart;
  const std::size_t firstLetter = letters > 0 ? letterStart + 1 : 0;
  if (letters == 1) {
    p.band = firstLetter;
  } else if (letters == 2) {
    p.square = firstLetter;
  } else if (letters == 3) {
    p.band = firstLetter;
    p.square = firstLetter + 1;
  } else if (letters >= 4) {
    p.status = kTooManyLetters;
  }

  if (p.square > 0) {
    const char column = p.At(p.square);
    const char row = p.At(p.square + 1);
    if (column == 'I' || column == 'O') p.status = kBadColumnLetter;
    if (row == 'I' || row == 'O' || row >= 'W') p.status = kBadRowLetter;
  }
  if (p.band > 0) {
    const char band = p.At(p.band);
    if (band == 'A' || band == 'B' || band == 'I' || band == 'O' || band == 'Y' || band == 'Z')
      p.status = kBadBandLetter;
  }

  // The zone number in front: digits only, 1 to 60.
  const std::size_t prefixEnd = letters > 0 ? letterStart : lastLetter;
  bool allDigits = true;
  long long zone = 0;
  for (std::size_t i = 0; i < prefixEnd; ++i) {
    if (!IsDigit(t[i])) {
      allDigits = false;
      break;
    }
    if (zone <= 1000) zone = zone * 10 + (t[i] - '0');
  }
  if (!allDigits) {
    p.status = kNonDigitBeforeLetters;
  } else if (prefixEnd > 0 && (zone < 1 || zone > 60)) {
    p.status = kZoneNumberOutside;
  }

  if (p.band == 0) p.band = prefixEnd;
  return p;
}

// Band index and zone number of a zone text such as "11U ": 0,
// kNoZoneNumber (missing, not a whole number or outside 1 to 60) or
// kNoBandLetter (no band letter C to X at the end).
int ReadZoneAndBand(const std::string& zoneText, int& band, int& zone) {
  std::string text = UpperCase(zoneText);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty() || !IsBandLetter(text.back())) return kNoBandLetter;
  band = MilitaryLetterIndex(text.back());
  text.pop_back();
  if (text.empty() || !TryReadWhole(text, zone) || zone < 1 || zone > 60) return kNoZoneNumber;
  return kOk;
}

// The 100 km square index of a distance in metres: floor(metres / 100000),
// or -1, which no band accepts, when no square could hold it. Below zero the
// point lies outside the grid of its zone and hemisphere.
long long HundredKmIndex(double metres) {
  if (!std::isfinite(metres) || std::fabs(metres) > 1e15) return -1;
  const long long whole = static_cast<long long>(std::floor(metres));
  return whole >= 0 ? whole / 100000 : -1;
}

int ClampIndex(long long index) {
  return index < -1 || index > 1000 ? -1 : static_cast<int>(index);
}

// Letter of an index in the alphabet without I and O.
char LetterOfIndex(int index) {
  if (index >= 8) ++index;
  if (index >= 14) ++index;
  return static_cast<char>('A' + index);
}

// The square letters of a northing and easting in a zone and band already
// read. Status as GridToMilitarySquare after its zone check.
int SquareOfGrid(int band, int zone, double northing, double easting, std::string& square) {
  int status = kOk;
  const int eastingDigit = ClampIndex(HundredKmIndex(easting));
  CheckMilitaryEastingIndex(band, eastingDigit, status);
  const int northingIndex = ClampIndex(HundredKmIndex(northing));
  CheckMilitaryNorthingIndex(band, northingIndex, status);
  if (status != kOk) return status;
  const char column = LetterOfIndex((eastingDigit - 1) + 8 * ((zone - 1) % 3));
  const char row = LetterOfIndex((northingIndex + 10 + 5 * ((zone - 1) % 2)) % 20);
  square = {column, row};
  return kOk;
}

// The full 100 km northing index from the row's index modulo 20 and the band.
int FullNorthingIndex(int band, int rowIndex) {
  const int n = rowIndex;
  const int shifted = (n + 10) % 20;
  if (band == 2) return shifted + 10;
  if (band >= 3 && band <= 9) {
    return band % 2 == 1 ? shifted + 10 * (band - 2) : n + 10 * (band - 2);
  }
  if (band == 10 || band == 11) return n + 80;
  if (band == 12 || band == 13) return n;
  if (band >= 14 && band <= 20) {
    return band % 2 == 0 ? shifted + 10 * (band - 13) : n + 10 * (band - 13);
  }
  if (band == 21) return (n + 5) % 20 + 75;
  return -1;
}

// Allowed 100 km northing indices of bands C (2) to X (21), both inclusive.
// Bands C, E and V reach one index further than the classic table (20, 28
// and 71): the top of band C and the zone-edge corners of bands E and V next
// to 64 S and 64 N lie there, and without it those points had no square.
constexpr int kNorthingRange[20][2] = {
    {11, 20}, {20, 29}, {28, 37}, {37, 46}, {46, 55}, {55, 64}, {64, 73},
    {73, 82}, {82, 91}, {91, 100}, {0, 8},  {8, 17},  {17, 26}, {26, 35},
    {35, 44}, {44, 53}, {53, 62}, {62, 71}, {70, 79}, {79, 93},
};

constexpr int kFirstBand = 2;   // C
constexpr int kLastBand = 21;   // X

// One source of the zone designation: its zone number text and band letter.
struct ZoneSource {
  bool haveNumber = false;
  bool haveBand = false;
  std::string number;
  char band = ' ';

  // Takes what a source says; answers kZoneNumbersDisagree or
  // kBandLettersDisagree when it contradicts what
  // an earlier source said.
  int Take(const std::string& source) {
    if (source.empty()) return kOk;
    std::string numberText = source;
    char letter = 0;
    if (IsBandLetter(source.back())) {
      letter = source.back();
      numberText.pop_back();
    }
    int status = kOk;
    if (!numberText.empty()) {
      if (!haveNumber) {
        number = numberText;
        haveNumber = true;
      } else if (numberText != number) {
        status = kZoneNumbersDisagree;
      }
    }
    if (letter != 0) {
      if (!haveBand) {
        band = letter;
        haveBand = true;
      } else if (letter != band) {
        status = kBandLettersDisagree;
      }
    }
    return status;
  }
};

// GridToMilitarySquare, also handing back the northing and easting it read.
int GridSquare(const std::string& zoneText, const std::string& northing,
               const std::string& easting, std::string& square, double& north, double& east) {
  square.clear();
  int band = 0;
  int zone = 0;
  const int status = ReadZoneAndBand(zoneText, band, zone);
  if (status != kOk) return status;
  east = ReadReal(easting);
  north = ReadReal(northing);
  return SquareOfGrid(band, zone, north, east, square);
}

}  // namespace

int MilitaryLetterIndex(char letter) {
  int index = letter - 'A';
  if (index > 14) --index;
  if (index > 8) --index;
  return index;
}

void ParseMilitaryCode(const std::string& reference, int& bandPosition, int& squarePosition,
                       int& firstDigitPosition, int& firstNorthingDigitPosition, int& status) {
  const ParsedReference p = Parse(reference);
  bandPosition = static_cast<int>(p.band);
  squarePosition = static_cast<int>(p.square);
  firstDigitPosition = static_cast<int>(p.firstDigit);
  firstNorthingDigitPosition = static_cast<int>(p.firstNorthingDigit);
  status = p.status;
}

void MilitaryZonePrefix(const std::string& reference, int& status, std::string& prefix) {
  const ParsedReference p = Parse(reference);
  status = p.status;
  if (p.band > 0 && p.status == kOk) {
    prefix = p.text.substr(0, p.band);
  } else {
    prefix.clear();
  }
}

void MilitaryZoneFromMapSheet(const std::string& reference, const std::string& sheet,
                              int& status, std::string& zone) {
  zone.clear();
  const ParsedReference p = Parse(reference);
  status = p.status;
  if (p.square == 0 || status != kOk || sheet.empty()) return;
  const int column = MilitaryLetterIndex(p.At(p.square));
  const int set = column / 8;

  const long long n = ReadWhole(sheet);
  long long z = 0;
  char band = 'X';
  if (n < 120) {
    // An 8 degree sheet spans two zones; z is the western one.
    z = 21 - n / 10 - n / 30;
    if (FloorMod(z - 1, 3) != set) ++z;
    if (FloorMod(z - 1, 3) != set) {
      status = kNoZoneFound;
      return;
    }
    band = static_cast<char>('T' + (n % 10) / 2);
  } else {
    // The 16 degree sheets north of 80 degrees: three candidate zones.
    z = 20 - n / 100 - n / 300;
    for (int step = 0; step < 2 && FloorMod(z - 1, 3) != set; ++step) ++z;
    if (n == 560 && set == 0 && column > 3) z -= 3;
  }
  zone = WriteZeroPadded(z, 2) + band;
}

void ResolveMilitaryZone(const std::string& options, const std::string& reference,
                         const std::string& zoneText, const std::string& sheet, int& status,
                         std::string& zone) {
  status = kNoZoneFound;
  if (options.size() >= 3) {
    status = kOk;
    if (LatitudeLetterSign(options[0]) == 0) status = kZoneBadSense;
    if (LongitudeLetterSign(options[1]) == 0) status = kZoneBadSense;
    if (NotationLetter(options[2]) == 0) status = kZoneBadNotation;
  }

  // The reference's own prefix, then the zone text, then the map sheet; the
  // first failure ends the search.
  ZoneSource found;
  if (status == kOk) {
    std::string prefix;
    MilitaryZonePrefix(reference, status, prefix);
    if (status == kOk) status = found.Take(prefix);
  }
  if (status == kOk) status = found.Take(UpperCase(Trim(zoneText)));
  if (status == kOk) {
    std::string fromSheet;
    MilitaryZoneFromMapSheet(reference, sheet, status, fromSheet);
    if (status == kOk) status = found.Take(fromSheet);
  }
  if (status == kOk && (!found.haveNumber || !found.haveBand)) status = kNoZoneFound;

  int number = 0;
  if (status == kOk && (!TryReadWhole(found.number, number) || number < 1 || number > 60))
    status = kResolvedZoneOutside;
  zone = status == kOk ? WriteZeroPadded(number, 2) + found.band + ' ' : "00  ";
}

void CheckMilitaryEastingIndex(int band, int eastingDigit, int& status) {
  if (band < kFirstBand || band > kLastBand) {
    status = kEastingNotInBand;
    return;
  }
  int lowest = 1;
  if (band >= 13) lowest = (band - 13) / 3 + 1;
  if (band <= 10) lowest = (10 - band) / 3 + 1;
  if (eastingDigit < lowest || eastingDigit > 9 - lowest) status = kEastingNotInBand;
}

void CheckMilitaryNorthingIndex(int band, int northingIndex, int& status) {
  if (band < kFirstBand || band > kLastBand) {
    status = kNorthingNotInBand;
    return;
  }
  const int* range = kNorthingRange[band - kFirstBand];
  if (northingIndex < range[0] || northingIndex > range[1]) status = kNorthingNotInBand;
}

void MilitarySquareToGridIndices(const std::string& zoneText, const std::string& reference,
                                 int& eastingDigit, int& northingIndex, int& status) {
  eastingDigit = 0;
  northingIndex = 0;
  int band = 0;
  int zone = 0;
  status = ReadZoneAndBand(zoneText, band, zone);
  ParsedReference p;
  if (status == kOk) p = Parse(reference);
  if (status != kOk || p.status != kOk || p.square == 0) {
    status = kNoSquare;
    return;
  }

  const int column = MilitaryLetterIndex(p.At(p.square));
  if (column / 8 != (zone - 1) % 3) status = kColumnNotOfZone;
  eastingDigit = column % 8 + 1;
  CheckMilitaryEastingIndex(band, eastingDigit, status);
  if (status != kOk) return;

  const int row = MilitaryLetterIndex(p.At(p.square + 1));
  const int rowIndex = zone % 2 == 1 ? (row + 10) % 20 : (row + 5) % 20;
  northingIndex = FullNorthingIndex(band, rowIndex);
  CheckMilitaryNorthingIndex(band, northingIndex, status);
}

void GridToMilitarySquare(const std::string& zoneText, const std::string& northing,
                          const std::string& easting, std::string& square, int& status) {
  double north = 0.0;
  double east = 0.0;
  status = GridSquare(zoneText, northing, easting, square, north, east);
}

void MilitaryToGeographic(const std::string& options, const std::string& reference,
                          const std::string& zoneText, const std::string& sheet,
                          std::string& zone, std::string& latitude, std::string& longitude,
                          int& status) {
  std::string utmZone;
  ResolveMilitaryZone(options, reference, zoneText, sheet, status, utmZone);
  if (status >= kFailure) return;
  int eastingDigit = 0;
  int northingIndex = 0;
  MilitarySquareToGridIndices(utmZone, reference, eastingDigit, northingIndex, status);
  if (status >= kFailure) return;
  const ParsedReference p = Parse(reference);
  // Digits beyond metres name no square of the grid.
  const std::size_t half = p.DigitsPerHalf();
  if (half > 5) {
    status = kTooManyDigits;
    return;
  }

  // The south-west corner of the square.
  std::string east = WriteZeroPadded(eastingDigit, 1);
  std::string north = WriteZeroPadded(northingIndex, 2);
  if (half > 0) {
    east += p.text.substr(p.firstDigit - 1, half);
    north += p.text.substr(p.firstNorthingDigit - 1, half);
  }
  if (east.size() < 6) east.append(6 - east.size(), '0');
  if (north.size() < 7) north.append(7 - north.size(), '0');
  UtmToGeographic(options, utmZone, north, east, zone, latitude, longitude, status);
}

void GeographicToMilitary(const std::string& options, const std::string& wantedZone,
                          const std::string& latitude, const std::string& longitude,
                          int precision, std::string& zone, std::string& reference,
                          int& status) {
  reference.clear();
  if (precision < 0 || precision > 5) status = kBadPrecision;
  if (status >= kFailure) return;

  std::string northing;
  std::string easting;
  GeographicToUtm(options, wantedZone, latitude, longitude, zone, northing, easting, status);
  if (status >= kFailure) return;

  double north = 0.0;
  double east = 0.0;
  std::string text;
  status = GridSquare(zone, northing, easting, text, north, east);
  if (status != kOk) return;

  if (precision > 0) {
    // Truncated, never rounded: the square of the wanted size holding the point.
    const auto digits = [precision](double metres) {
      const long long whole = static_cast<long long>(std::floor(metres));
      return WriteZeroPadded(whole % 100000, 5).substr(0, static_cast<std::size_t>(precision));
    };
    text += digits(east);
    text += digits(north);
  }
  reference = text;
}

}  // namespace ostrel
