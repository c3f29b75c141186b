// The survey regions and the special townships of the western township grid:
// fixed data of the surveyed fabric, looked up cell by cell (meridian label,
// township, range).
#include <array>
#include <cstddef>
#include <iterator>

#include "grids/township_model.h"

namespace ostrel::township {
namespace {

// A closed interval [lo, hi] of townships or ranges. The default {-1, -1} marks an empty slot.
// Holds rejects any span whose lo is negative, so the unused entries of the fixed-size span arrays
// below never match anything.
struct Span {
  int lo = -1;
  int hi = -1;
  constexpr bool Holds(int v) const { return lo >= 0 && v >= lo && v <= hi; }
};

// True when any span in the array holds v. Empty slots are skipped by Holds, so a row with one
// listed span behaves as if its array had length one, and an array of only empty slots holds
// nothing.
template <std::size_t N>
constexpr bool AnyHolds(const std::array<Span, N>& spans, int v) {
  for (const Span& s : spans)
    if (s.Holds(v)) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Survey regions: the first- and second-system cells. Every cell not listed
// (and every cell of another label) is third system.
// ---------------------------------------------------------------------------

struct RegionRow {
  char letter;
  int number;
  Span townships;
  // A cell's range must fall in either span. For example, W2 township 45 lists ranges 21..22 and
  // 26..34, so range 24 there is not held by that row and falls through to system 3.
  std::array<Span, 2> ranges;
  // 1 or 2: the system returned for a cell this row holds.
  int system;
};

// Rows are tried in order and the first row that holds the cell gives its system, both in the row
// walk and in the cell table built from these rows. Example: E1 township 15 range 8 lies in the
// second row (townships 11..19, ranges 1..10) and is system 1. E1 township 15 range 12 matches no
// row and is system 3.
constexpr RegionRow kRegions[] = {
    {'E', 1, {0, 10}, {{{1, 17}}}, 1},
    {'E', 1, {11, 19}, {{{1, 10}}}, 1},
    {'E', 1, {20, 26}, {{{1, 7}}}, 1},
    {'W', 1, {0, 26}, {{{1, 34}}}, 1},
    {'W', 1, {27, 30}, {{{29, 34}}}, 1},
    {'W', 2, {0, 2}, {{{1, 8}}}, 2},
    {'W', 2, {19, 26}, {{{1, 12}}}, 2},
    {'W', 2, {27, 30}, {{{1, 16}}}, 2},
    {'W', 2, {44, 44}, {{{21, 21}}}, 1},
    {'W', 2, {45, 45}, {{{21, 22}, {26, 34}}}, 1},
    {'W', 2, {46, 47}, {{{24, 34}}}, 1},
    {'W', 2, {48, 48}, {{{24, 27}}}, 1},
    {'W', 3, {42, 42}, {{{1, 1}}}, 1},
    {'W', 3, {43, 44}, {{{1, 3}}}, 1},
    {'W', 3, {45, 47}, {{{1, 1}}}, 1},
};

// ---------------------------------------------------------------------------
// Special townships. Each row: the cells (townships x ranges), the township
// and range written back (kSame: the cell's own; kOneSouth: t - 1), the
// corner of that neighbouring township which fixes the irregular line, the
// kind (1..12) and whether the cell is an A-type township.
// ---------------------------------------------------------------------------

constexpr int kSame = -1;
// Both markers are negative, so neither can equal a literal township or range written back.
// kOneSouth is only honoured for the township, because rangePrime is compared against kSame alone.
constexpr int kOneSouth = -2;

struct SpecialRow {
  char letter;
  int number;
  // A row holds the cross product of its spans: every cell whose township lies in any township
  // span and whose range lies in any range span.
  std::array<Span, 3> townships;
  std::array<Span, 2> ranges;
  // A literal township, kSame or kOneSouth. FindSpecialTownship turns each of these into the
  // township it writes back.
  int townshipPrime;
  int rangePrime;
  // Points at a string literal, which has static storage, so the pointer handed out by
  // FindSpecialTownship stays valid for the whole run.
  const char* corner;
  int kind;
  bool aType;
};

// If two rows ever held the same cell, the earlier one would win in both the table and the row
// scan. Example: E1 township 11 range 14 matches the row with township 11 and ranges 12..16. It
// writes back township 10 and range 14 (kSame), with corner "NE" and kind 1.
constexpr SpecialRow kSpecials[] = {
    // E1
    {'E', 1, {{{0, 2}, {4, 6}, {8, 10}}}, {{{18, 18}}}, kSame, 17, "SE", 3, false},
    {'E', 1, {{{3, 3}, {7, 7}}}, {{{17, 17}}}, kOneSouth, kSame, "NE", 11, true},
    {'E', 1, {{{3, 3}, {7, 7}}}, {{{18, 18}}}, kSame, 17, "SE", 6, false},
    {'E', 1, {{{11, 11}}}, {{{11, 11}}}, kSame, 10, "SE", 9, false},
    {'E', 1, {{{11, 11}}}, {{{12, 16}}}, 10, kSame, "NE", 1, false},
    {'E', 1, {{{11, 11}}}, {{{17, 17}}}, 10, kSame, "NE", 8, false},
    {'E', 1, {{{12, 14}, {16, 18}}}, {{{11, 11}}}, kSame, 10, "SE", 3, false},
    {'E', 1, {{{15, 15}, {19, 19}}}, {{{10, 10}}}, kOneSouth, kSame, "NE", 11, true},
    {'E', 1, {{{15, 15}, {19, 19}}}, {{{11, 11}}}, kSame, 10, "SE", 6, false},
    {'E', 1, {{{20, 20}}}, {{{8, 8}}}, kSame, 7, "SE", 9, false},
    {'E', 1, {{{20, 20}}}, {{{9, 10}}}, 19, kSame, "NE", 1, false},
    {'E', 1, {{{20, 20}}}, {{{11, 11}}}, 19, 10, "NE", 8, false},
    {'E', 1, {{{21, 22}, {24, 26}}}, {{{8, 8}}}, kSame, 7, "SE", 3, false},
    {'E', 1, {{{23, 23}}}, {{{7, 7}}}, 22, kSame, "NE", 11, true},
    {'E', 1, {{{23, 23}}}, {{{8, 8}}}, kSame, 7, "SE", 6, false},
    {'E', 1, {{{27, 27}}}, {{{1, 6}}}, 26, kSame, "NE", 1, false},
    {'E', 1, {{{27, 27}}}, {{{7, 7}}}, 26, kSame, "NE", 8, false},
    // W1
    {'W', 1, {{{27, 27}}}, {{{1, 28}}}, 26, kSame, "NE", 1, false},
    {'W', 1, {{{27, 27}}}, {{{29, 29}}}, kSame, kSame, "SE", 9, true},
    {'W', 1, {{{28, 30}}}, {{{29, 29}}}, kSame, kSame, "SE", 3, true},
    {'W', 1, {{{31, 31}}}, {{{28, 28}}}, 30, 29, "NE", 8, false},
    {'W', 1, {{{31, 31}}}, {{{29, 34}}}, 30, kSame, "NE", 1, false},
    // W2
    {'W', 2, {{{0, 2}}}, {{{9, 9}}}, kSame, 8, "SW", 4, false},
    {'W', 2, {{{3, 3}}}, {{{1, 7}}}, 2, kSame, "NE", 1, false},
    {'W', 2, {{{3, 3}}}, {{{8, 8}}}, 2, kSame, "NW", 7, false},
    {'W', 2, {{{19, 19}}}, {{{1, 12}}}, kSame, kSame, "SE", 2, true},
    {'W', 2, {{{19, 19}, {23, 23}}}, {{{13, 13}}}, kSame, 12, "SW", 5, false},
    {'W', 2, {{{20, 22}, {24, 26}}}, {{{13, 13}}}, kSame, 12, "SW", 4, false},
    {'W', 2, {{{23, 23}, {27, 27}}}, {{{12, 12}}}, kOneSouth, kSame, "NW", 12, true},
    {'W', 2, {{{27, 27}}}, {{{13, 16}}}, kSame, kSame, "SE", 2, true},
    {'W', 2, {{{27, 27}}}, {{{17, 17}}}, kSame, 16, "SW", 5, false},
    {'W', 2, {{{28, 30}}}, {{{17, 17}}}, kSame, 16, "SW", 4, false},
    {'W', 2, {{{31, 31}}}, {{{1, 15}}}, 30, kSame, "NE", 1, false},
    {'W', 2, {{{31, 31}}}, {{{16, 16}}}, 30, kSame, "NW", 7, false},
    {'W', 2, {{{44, 44}}}, {{{21, 21}}}, kSame, kSame, "SE", 6, true},
    {'W', 2, {{{44, 44}}}, {{{22, 22}}}, kSame, 21, "SW", 5, false},
    {'W', 2, {{{45, 45}}}, {{{21, 21}}}, kSame, kSame, "SE", 3, true},
    {'W', 2, {{{45, 45}}}, {{{22, 22}}}, kSame, kSame, "SE", 12, true},
    {'W', 2, {{{45, 45}}}, {{{23, 23}}}, kSame, 22, "SW", 5, false},
    {'W', 2, {{{45, 45}}}, {{{26, 26}}}, kSame, kSame, "SE", 6, true},
    {'W', 2, {{{45, 45}}}, {{{27, 34}}}, kSame, kSame, "SE", 2, true},
    {'W', 2, {{{46, 46}}}, {{{21, 21}}}, 45, kSame, "NE", 8, false},
    {'W', 2, {{{46, 46}}}, {{{22, 22}}}, 45, kSame, "NE", 1, false},
    {'W', 2, {{{46, 46}}}, {{{23, 23}}}, 45, 22, "NW", 7, false},
    {'W', 2, {{{46, 46}}}, {{{24, 24}}}, kSame, kSame, "SE", 6, true},
    {'W', 2, {{{46, 46}}}, {{{25, 25}}}, kSame, kSame, "SE", 2, true},
    {'W', 2, {{{46, 46}}}, {{{26, 26}}}, 45, kSame, "NE", 11, true},
    {'W', 2, {{{47, 47}}}, {{{23, 23}}}, 46, 24, "NE", 8, false},
    {'W', 2, {{{47, 47}}}, {{{24, 24}}}, kSame, kSame, "SE", 9, true},
    {'W', 2, {{{48, 48}}}, {{{24, 24}}}, kSame, kSame, "SE", 3, true},
    {'W', 2, {{{48, 48}}}, {{{28, 28}}}, 47, kSame, "NE", 10, false},
    {'W', 2, {{{49, 49}}}, {{{24, 24}}}, 48, kSame, "NE", 8, false},
    {'W', 2, {{{49, 49}}}, {{{25, 27}, {29, 34}}}, 48, kSame, "NE", 1, false},
    {'W', 2, {{{49, 49}}}, {{{28, 28}}}, 48, 27, "NW", 7, false},
    // W3
    {'W', 3, {{{42, 42}}}, {{{1, 1}}}, kSame, kSame, "SE", 2, true},
    {'W', 3, {{{42, 42}, {47, 47}}}, {{{2, 2}}}, kSame, 1, "SW", 5, false},
    {'W', 3, {{{43, 43}, {47, 47}}}, {{{1, 1}}}, kOneSouth, kSame, "NW", 12, true},
    {'W', 3, {{{43, 43}}}, {{{2, 3}}}, kSame, kSame, "SE", 2, true},
    {'W', 3, {{{43, 43}}}, {{{4, 4}}}, kSame, 3, "SW", 5, false},
    {'W', 3, {{{44, 44}}}, {{{4, 4}}}, kSame, 3, "SW", 4, false},
    {'W', 3, {{{45, 45}}}, {{{2, 2}}}, 44, kSame, "NE", 10, false},
    {'W', 3, {{{45, 45}}}, {{{3, 3}}}, 44, kSame, "NE", 1, false},
    {'W', 3, {{{45, 45}}}, {{{4, 4}}}, 44, 3, "NW", 7, false},
    {'W', 3, {{{46, 46}}}, {{{2, 2}}}, kSame, 1, "SW", 4, false},
    {'W', 3, {{{48, 48}}}, {{{1, 1}}}, 47, kSame, "NE", 1, false},
    {'W', 3, {{{48, 48}}}, {{{2, 2}}}, 47, 1, "NW", 7, false},
};

}  // namespace

namespace {
// Declared ahead so that SurveyRegionSystem can forward to the table lookup defined further down.
int RegionSystem(const MeridianLabel& label, int township, int range);
}  // namespace

// Gives the same result as SurveyRegionSystemOfRows for every cell. Cells of E1 and W1..W7 inside
// the grid bounds are answered from a table built on first use instead of by walking kRegions.
int SurveyRegionSystem(const MeridianLabel& label, int township, int range) {
  return RegionSystem(label, township, range);
}

// Both the label letter and the number must match. The township must lie in the row's single
// township span, and the range in either range span. Negative or out-of-grid values match no row
// and give 3.
int SurveyRegionSystemOfRows(const MeridianLabel& label, int township, int range) {
  for (const RegionRow& row : kRegions) {
    if (row.letter == label.letter && row.number == label.number &&
        row.townships.Holds(township) && AnyHolds(row.ranges, range))
      return row.system;
  }
  // Any cell that no region row holds is third system, including every cell of a label that has no
  // rows.
  return 3;
}

namespace {

// The first special row of each cell, as an index into kSpecials plus one
// (0: none), for the labels E1 and W1..W7 and the townships and ranges of
// the grid; every other cell is looked up row by row.
constexpr int kSpecialSlots = 8;
using SpecialIndex =
    std::array<std::array<std::array<unsigned char, kMaxRange + 1>, kMaxTownship + 1>,
               kSpecialSlots>;

// Maps a label to the first index of the per-cell tables: E1 to 0 and W1..W7 to 1..7. Any other
// label (E2, W0, W8, other letters) gets -1, which sends the lookups down the row-by-row path.
int SpecialSlot(char letter, int number) {
  if (letter == 'E') return number == 1 ? 0 : -1;
  if (letter == 'W' && number >= 1 && number < kSpecialSlots) return number;
  return -1;
}

// Each cell stores a row index plus one in an unsigned char, with 0 meaning no row. The row count
// must therefore stay below the byte's range.
static_assert(std::size(kSpecials) < 255, "special rows indexed by a byte");

// Built once, on the first call, as a function-local static. Rows are applied from last to first,
// so an earlier row covering the same cell overwrites a later one. This gives the same
// first-row-wins answer as the scan in FirstSpecialRow.
const SpecialIndex& SpecialsByCell() {
  static const SpecialIndex index = [] {
    // Value-initialised, so every cell starts at 0, meaning no special row.
    SpecialIndex built{};
    for (std::size_t k = std::size(kSpecials); k-- > 0;) {
      const SpecialRow& row = kSpecials[k];
      const int slot = SpecialSlot(row.letter, row.number);
      if (slot < 0) continue;
      for (int t = 0; t <= kMaxTownship; ++t)
        for (int r = 0; r <= kMaxRange; ++r)
          if (AnyHolds(row.townships, t) && AnyHolds(row.ranges, r))
            built[slot][t][r] = static_cast<unsigned char>(k + 1);
    }
    return built;
  }();
  return index;
}

// For an indexed label inside the grid bounds, the answer is a single table read. Outside those
// bounds, or for any other label, the rows are scanned in order and the first row holding both the
// township and the range is returned. Returns null when no row holds the cell.
const SpecialRow* FirstSpecialRow(const MeridianLabel& label, int township, int range) {
  const int slot = SpecialSlot(label.letter, label.number);
  if (slot >= 0 && township >= 0 && township <= kMaxTownship && range >= 0 && range <= kMaxRange) {
    const int k = SpecialsByCell()[slot][township][range];
    return k == 0 ? nullptr : &kSpecials[k - 1];
  }
  for (const SpecialRow& row : kSpecials)
    if (row.letter == label.letter && row.number == label.number &&
        AnyHolds(row.townships, township) && AnyHolds(row.ranges, range))
      return &row;
  return nullptr;
}

// The survey system of each cell of the labels E1 and W1..W7, built once
// from the region rows (the first row that holds a cell wins, as a walk of
// the rows finds it); other cells walk the rows.
using RegionIndex =
    std::array<std::array<std::array<unsigned char, kMaxRange + 1>, kMaxTownship + 1>,
               kSpecialSlots>;

// Every cell starts at system 3. Rows are then applied last to first so that the earliest matching
// row wins, exactly as in SurveyRegionSystemOfRows.
const RegionIndex& RegionsByCell() {
  static const RegionIndex index = [] {
    RegionIndex built;
    // This table is not value-initialised, so every cell must be filled here before any row is
    // applied.
    for (auto& byTownship : built)
      for (auto& byRange : byTownship) byRange.fill(3);
    for (std::size_t k = std::size(kRegions); k-- > 0;) {
      const RegionRow& row = kRegions[k];
      const int slot = SpecialSlot(row.letter, row.number);
      if (slot < 0) continue;
      for (int t = 0; t <= kMaxTownship; ++t)
        if (row.townships.Holds(t))
          for (int r = 0; r <= kMaxRange; ++r)
            if (AnyHolds(row.ranges, r)) built[slot][t][r] = static_cast<unsigned char>(row.system);
    }
    return built;
  }();
  return index;
}

// Bounds are checked before the table is indexed. A township or range outside 0..kMax, or a label
// without a slot, falls back to the row walk.
int RegionSystem(const MeridianLabel& label, int township, int range) {
  const int slot = SpecialSlot(label.letter, label.number);
  if (slot >= 0 && township >= 0 && township <= kMaxTownship && range >= 0 && range <= kMaxRange)
    return RegionsByCell()[slot][township][range];
  return SurveyRegionSystemOfRows(label, township, range);
}

}  // namespace

// out is written only when a row is found. When no special row holds the cell, the function
// returns false and leaves out untouched.
bool FindSpecialTownship(const MeridianLabel& label, int township, int range,
                         SpecialTownship& out) {
  if (const SpecialRow* found = FirstSpecialRow(label, township, range)) {
    const SpecialRow& row = *found;
    out.kind = row.kind;
    out.aType = row.aType;
    // kSame keeps the cell's own township, kOneSouth takes the township just south of it, and any
    // other value is used as a fixed township. Example: E1 township 7 range 17 matches a kOneSouth
    // row, so out gets township 6, range 17, corner "NE", kind 11 and aType true.
    out.township = row.townshipPrime == kSame       ? township
                   : row.townshipPrime == kOneSouth ? township - 1
                                                    : row.townshipPrime;
    // The range written back is either the cell's own or the row's literal. For example, E1
    // township 20 range 11 writes back township 19 and range 10.
    out.range = row.rangePrime == kSame ? range : row.rangePrime;
    out.corner = row.corner;
    return true;
  }
  return false;
}

}  // namespace ostrel::township
