/*
 * Supplies the township grid's spheroid scales, the per-system section sizes, the meridian
 * longitudes and their search table, and the numbering of townships, sections, LSDs and reference
 * points. Every routine is a free function without shared state, except two. BaseLineScales keeps
 * a per-thread cache of recent latitudes. SearchMeridianTable builds its three tables once, on its
 * first call. Section and LSD numbers snake: odd rows count from the east, even rows from the
 * west.
 */
#include "grids/township_model.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "geodesy/conventions.h"

namespace ostrel::township {

double FLat(double latitude) {
  const double s = std::sin(latitude * kDegToRad);
  const double w = std::sqrt(1.0 - kE2 * s * s);
  // At the equator s = 0 and w = 1, so FLat is kALat itself; w shrinks toward the pole, so FLat
  // grows with latitude.
  return kALat / (w * w * w);
}

double FLon(double latitude) {
  const double phi = latitude * kDegToRad;
  const double s = std::sin(phi);
  const double w = std::sqrt(1.0 - kE2 * s * s);
  return std::cos(phi) * kALon / w;
}

Scales ScalesAt(double latitude) {
  // FLat and FLon with their sine taken once: the same numbers.
  const double phi = latitude * kDegToRad;
  const double s = std::sin(phi);
  const double w = std::sqrt(1.0 - kE2 * s * s);
  Scales scales;
  scales.fLat = kALat / (w * w * w);
  scales.fLon = std::cos(phi) * kALon / w;
  scales.sinPhi = s;
  return scales;
}

const Scales& BaseLineScales(double latitude) {
  // A few latitudes (the base lines of the marches) come back row after
  // row: a small table keeps the last scales of each slot.
  struct Entry {
    double latitude;
    Scales scales;
  };
  constexpr std::size_t kSlots = 512;
  // Each thread has its own 512 slots, so lookups share nothing across threads. The NaN start
  // value equals no latitude, so the first lookup in any slot always computes.
  thread_local std::array<Entry, kSlots> memo = [] {
    std::array<Entry, kSlots> m;
    for (Entry& e : m) e = {std::numeric_limits<double>::quiet_NaN(), {}};
    return m;
  }();
  std::uint64_t bits = 0;
  std::memcpy(&bits, &latitude, sizeof bits);
  // The bits are folded, then multiplied by the 64-bit golden-ratio constant; shifting right by 55
  // keeps the top 9 bits, 0..511, one per slot. The returned reference stays valid only until
  // another latitude hashing to the same slot overwrites it.
  Entry& e = memo[((bits ^ (bits >> 31)) * 0x9E3779B97F4A7C15ULL) >> 55];
  if (!(e.latitude == latitude)) e = {latitude, ScalesAt(latitude)};
  return e.scales;
}

// ---------------------------------------------------------------------------

int RowHeightIndex(int system) {
  switch (system) {
    case 1:
    case 2:
      return 4;
    case 3:
      return 3;
    case 4:
      return 2;
    default:
      return 1;
  }
}

int RowHeightIndexOfRow(int system, int row) {
  // System 3 alternates within the township: rows 1, 3 and 5 take index 3, rows 2, 4 and 6 take
  // index 1.
  if (system == 3) return row % 2 == 1 ? 3 : 1;
  return RowHeightIndex(system);
}

int OtherRowHeightIndex(int system, int index) {
  if (system == 3) return index == 3 ? 1 : 3;
  return index;
}

int ColumnWidthIndex(int system) {
  switch (system) {
    case 1:
    case 2:
      return 4;
    case 3:
    case 4:
      return 3;
    default:
      return 1;
  }
}

// System 4 gives an LSD 5313 / 4 = 1328.25 ft high; every other system gives 5280 / 4 = 1320 ft.
double LsdHeightFeet(int system) { return (system == 4 ? kSectionExtent[2] : kSectionExtent[1]) / 4.0; }

double LsdWidthFeet(int system) { return (system == 4 ? kSectionExtent[3] : kSectionExtent[1]) / 4.0; }

bool HasRoadAllowances(int system) { return system >= 1 && system <= 3; }

// ---------------------------------------------------------------------------

int MeridianNumber(char c) {
  // Lower-case letters give 0, so 'a' names no meridian.
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'C') return c - 'A' + 10;
  return 0;
}

char MeridianChar(int number) {
  if (number >= 1 && number <= 9) return static_cast<char>('0' + number);
  if (number >= 10 && number <= 12) return static_cast<char>('A' + number - 10);
  return '?';
}

bool ParseMeridianLabel(std::string_view label, MeridianLabel& out) {
  if (label.size() != 2 || (label[0] != 'E' && label[0] != 'W')) return false;
  const int number = MeridianNumber(label[1]);
  if (number == 0) return false;
  out.letter = label[0];
  out.number = number;
  return true;
}

std::string LabelText(const MeridianLabel& label) {
  // A number outside 1..12 gives '?' as the second character.
  return std::string{label.letter, MeridianChar(label.number)};
}

namespace {

// Longitudes (degrees west) of the meridians, W1/E1 to W6 as surveyed, the
// others every four degrees. Index = meridian number.
constexpr std::array<double, 13> kWestMeridians = {
    0.0,      97.4578888888889, 102.0045833333333, 106.0028055555556, 110.005, 114.0021388888889,
    118.0,    122.0,            126.0,             130.0,             134.0,   138.0,
    141.0};
constexpr std::array<double, 13> kEastMeridians = {
    0.0,  97.4578888888889, 94.0, 90.0, 86.0, 82.0, 78.0, 74.0, 70.0, 66.0, 62.0, 58.0, 54.0};
// The line closing the last range of EC.
constexpr double kEastClosingLine = 52.0;

// The fifth system's own principal meridian and its next meridians.
constexpr double kSystem5Meridian = 122.9302222222222;
constexpr double kSystem5NextWest = 134.0;
constexpr double kSystem5NextEast = 114.0021388888889;

}  // namespace

MeridianPair MeridiansOf(const MeridianLabel& label, int system) {
  MeridianPair pair;
  const int n = label.number;
  // An out-of-range number returns the default pair: zeros, with hasNext false.
  if (n < 1 || n > 12) return pair;
  // In system 5 both E1 and W1 take the system's own meridian; only their next meridians differ.
  if (system == 5 && n == 1) {
    pair.meridian = kSystem5Meridian;
    pair.next = label.letter == 'E' ? kSystem5NextEast : kSystem5NextWest;
    pair.hasNext = true;
    return pair;
  }
  if (label.letter == 'E') {
    pair.meridian = kEastMeridians[n];
    // E12 closes its last range on the line at 52.0; W12 has no next meridian.
    pair.next = n < 12 ? kEastMeridians[n + 1] : kEastClosingLine;
    pair.hasNext = true;
  } else {
    pair.meridian = kWestMeridians[n];
    pair.hasNext = n < 12;
    pair.next = pair.hasNext ? kWestMeridians[n + 1] : 0.0;
  }
  return pair;
}

namespace {

SearchMeridians MakeSearchMeridianTable(int system) {
  SearchMeridians table;
  // Index 1 is the closing line east of EC, 2..12 the meridians EC..E2,
  // 13..24 the meridians W1..WC.
  table.m[1] = kEastClosingLine;
  // The longitudes rise from east to west. m[1] = 52, m[2] = 54 (EC) ... m[12] = 94 (E2), then
  // m[13] = 97.4578... (W1, the principal meridian shared with E1).
  for (int j = 2; j <= 12; ++j) table.m[j] = kEastMeridians[14 - j];
  for (int j = 13; j <= 24; ++j) table.m[j] = kWestMeridians[j - 12];
  // System 4 starts the search at index 16, the W4 meridian at 110.005.
  if (system == 4) table.lo = 16;
  if (system == 5) {
    table.lo = 12;
    table.hi = 14;
    table.m[12] = kSystem5NextEast;
    table.m[13] = kSystem5Meridian;
    table.m[14] = kSystem5NextWest;
  }
  return table;
}

}  // namespace

const SearchMeridians& SearchMeridianTable(int system) {
  // Systems 4 and 5 have tables of their own; every other system the same.
  static const SearchMeridians tables[3] = {MakeSearchMeridianTable(3),
                                            MakeSearchMeridianTable(4),
                                            MakeSearchMeridianTable(5)};
  // Every digit other than 4 or 5, out-of-range ones included, gets the table built for system 3.
  return tables[system == 4 ? 1 : system == 5 ? 2 : 0];
}

MeridianLabel LabelOfSearchIndex(int j) {
  // Index j labels the strip between m[j] and m[j + 1]. For example, j = 2 is the 54..58 strip,
  // which is label E11, whose meridian is 58 and next is 54. j = 13 is W1, 97.45..102.
  if (j < 13) return {'E', 13 - j};
  return {'W', j - 12};
}

// ---------------------------------------------------------------------------

int BaseLineOf(int township) { return (township + 1) / 4 + 1; }

int SlotOf(int township) { return (township + 1) % 4 + 2; }

AdjacentSide AdjacentBaseLineOf(int township) {
  const int slot = SlotOf(township);
  if (slot == 5) return AdjacentSide::kNorth;
  // Townships 0 and 1 land in slots 3 and 4, so they are sent south here explicitly.
  if (slot == 2 || township <= 1) return AdjacentSide::kSouth;
  return AdjacentSide::kNone;
}

// ---------------------------------------------------------------------------

int SectionRow(int section) { return (section - 1) / 6 + 1; }

int SectionColumn(int section) {
  const int column = (section - 1) % 6 + 1;
  // Even rows reverse the count. Section 7 is row 2, raw column 1, so it lies in column 6,
  // directly above section 6.
  return SectionRow(section) % 2 == 1 ? column : 7 - column;
}

int SectionNumber(int row, int column) {
  return (row - 1) * 6 + (row % 2 == 1 ? column : 7 - column);
}

int LsdRow(int lsd) { return (lsd - 1) / 4 + 1; }

int LsdColumn(int lsd) {
  const int column = (lsd - 1) % 4 + 1;
  // The same snake on a 4-wide grid: LSD 5 is row 2, column 4, above LSD 4.
  return LsdRow(lsd) % 2 == 1 ? column : 5 - column;
}

int LsdNumber(int row, int column) { return (row - 1) * 4 + (row % 2 == 1 ? column : 5 - column); }

// ---------------------------------------------------------------------------

bool FindReferencePoint(std::string_view code, ReferencePoint& out) {
  // Rows S, the centre (EC, CC, WC) and N; columns E, C and W.
  if (code.size() != 2) return false;
  // Any letter other than E, C or W gives column 0, which rejects the code.
  const auto columnOf = [](char c) { return c == 'E' ? 1 : c == 'C' ? 2 : c == 'W' ? 3 : 0; };
  int row = 0, column = 0;
  if (code[0] == 'S' || code[0] == 'N') {
    row = code[0] == 'S' ? 1 : 3;
    column = columnOf(code[1]);
  } else if (code[1] == 'C') {
    row = 2;
    column = columnOf(code[0]);
  }
  if (column == 0) return false;
  out.row = row;
  out.column = column;
  out.latticeRow = 2 * row - 1;
  out.latticeColumn = 2 * column - 1;
  return true;
}

std::string ReferencePointCode(int row, int column) {
  if (row < 1 || row > 3 || column < 1 || column > 3) return "CC";
  // For example, row 2, column 3 gives p = 6 + 4 + 1 = 11, so the substring at offset 10 is "WC".
  const int p = 6 * (row - 1) + 2 * (column - 1) + 1;
  return std::string(kReferencePointCodes.substr(p - 1, 2));
}

LatticePoint ResolveLatticePoint(std::string_view point) {
  LatticePoint out;  // the centre, written back as CC
  // Upper-cased in place: only a text of two characters names a point.
  if (point.size() != 2) return out;
  const char letters[2] = {UpperLetter(point[0]), UpperLetter(point[1])};
  const std::string_view text(letters, 2);
  ReferencePoint nine;
  if (FindReferencePoint(text, nine)) {
    out.row = nine.latticeRow;
    out.column = nine.latticeColumn;
    out.writtenBack = text;
    return out;
  }
  if (text[0] != '@') return out;
  const char letter = text[1];
  // E, F and M (and the blank) name points that are not offered: the centre.
  if (letter == 'E' || letter == 'F' || letter == 'M' || letter == ' ') return out;
  const std::size_t found = kLatticeLetters.find(letter);
  if (found == std::string_view::npos) return out;
  // The k-th letter is lattice cell 2k - 1, counted row by row from the south-east, with 5(row -
  // 1) + column = 2k - 1. For example, 'A' has k = 4: row 2, column 2. 'S' has k = 2: row 1,
  // column 3.
  const int k = static_cast<int>(found) + 1;
  out.row = (2 * k - 2) / 5 + 1;
  out.column = 2 * k - 1 - 5 * ((2 * k - 2) / 5);
  // Points on odd lattice rows coincide with reference points, so 'S' is written back as "SC" and
  // 'G' (row 5, column 5) as "NW".
  if (out.row % 2 == 1)
    out.writtenBack = ReferencePointCode((out.row + 1) / 2, (out.column + 1) / 2);
  else
    out.writtenBack = std::string{'@', letter};
  return out;
}

}  // namespace ostrel::township
