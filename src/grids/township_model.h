// The western township grid as both township conversions see it: the fixed
// spheroid in feet, the meridians, the numbering of townships, base lines,
// ranges, sections and LSDs, the survey systems and their section sizes, the
// reference points with the LSD lattice, the survey regions and the special
// townships. Also the three library routines that serve both directions:
// NormalizeTownshipCode and the two correction-table readers.
//
// Everything declared here is complete: the model (township_model.cpp), the
// survey regions and special townships (township_grid_data.cpp), the code
// normalisation (township_normalize.cpp) and the correction routines
// (township_corrections.cpp). The correction tables hold the survey rows and
// the entries pinned so far (township_correction_data.cpp); every entry not
// given there reads as zero.
//
// Conventions: latitudes in degrees north, longitudes in degrees WEST,
// lengths in feet. Indices count from 1 as the grid does (row 1 is the south
// row, column 1 the east column).
//
// The survey's one-letter names, kept in the code because the survey's
// instructions use them:
//   t          township number, counted north from the 49th parallel (1..244)
//   r          range number, counted from the meridian (1..34)
//   u          base line number; base line u is the south boundary of
//              township 4u - 3, and the correction lines lie on them
//   m          the meridian of the label; its next meridian closes the last range
//   c(r)       east-west correction of range line r (degrees); dc = c(r+1) - c(r)
//   L1..L4     own-line corrections of range lines r-1..r+2 on the township's
//              base line; O1..O4 the same on the adjacent base line
//   E_R, W_R   the range's east and west edges (degrees west)
//   w1, w6     one section's and six sections' width (degrees); w6' the same
//              on the adjacent base line
//   kappa      (w6 + dc) / w6 for a W label, (w6 - dc) / w6 for an E label:
//              the range's corrected width over its regular one, applied to
//              every column and east offset in it
//   S1..S4     section extents in feet (kSectionExtent); a row is S_i high
//   RA, RA'    a section row's road allowance and the other row type's
//              (system 3), degrees; RA99 the 99-foot cut line of a special
//              township
//   ra, ra99   the same for a section column
//   F_lat, F_lon  feet per degree of latitude and of longitude at a latitude
//   w          sqrt(1 - e^2 sin^2 phi)
//   lambda, phi   longitude (west) and latitude of the point, degrees
//   delta      the bow (sag) of a township boundary between its range lines
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "geodesy/conventions.h"

namespace ostrel {

// ---------------------------------------------------------------------------
// Library routines
// ---------------------------------------------------------------------------

// Checks a type-1 location code, fills in its survey system digit and
// recognises the special townships. Status 0 ordinary, 1-12 special kind,
// 51-62 the same kind in an A-type township, 9000 invalid. On a status other
// than 0 (or a system digit "0") the code comes back rebuilt with the
// township, range and corner that fix the irregular line.
void NormalizeTownshipCode(const std::string& code, std::string& normalized, int& status);

// North-south corrections of the township's range-line corners: the own line
// (base line of the township) and the other line (the adjacent base line
// across a correction line), four 12-character fields each for the range
// lines r-1 .. r+2. Status 0 or 9000.
void TownshipLatitudeCorrections(const std::string& options, const std::string& code,
                                 std::string& ownLine, std::string& otherLine, int& status);

// East-west corrections: range line r, range line r+1 (reached through the
// difference) and the next meridian, three 12-character fields. Status 0 or
// 9000.
void TownshipLongitudeCorrections(const std::string& options, const std::string& code,
                                  std::string& line, int& status);

namespace township {

// The correction fields of a code read back as numbers, for the township
// conversions. False when the correction routines reject the code.
// own[1..4] and other[1..4]: range lines r-1 .. r+2 (index 0 unused).
bool ReadLatitudeCorrectionFields(const std::string& code, double own[5], double other[5]);
// Range line r, range line r+1 and the next meridian.
struct LongitudeCorrectionFields {
  double lineR = 0.0;
  double lineR1 = 0.0;
  double nextMeridian = 0.0;
};
bool ReadLongitudeCorrectionFields(const std::string& code, LongitudeCorrectionFields& fields);

// ---------------------------------------------------------------------------
// Figure of the earth and units (Clarke 1880 in feet: a = 20926202 ft,
// 1/f = 293.465), used whatever datum the options name.
//
// The survey's tables give these values to 15 significant digits, each
// within a unit of its 15th digit of the value it stands for, and the
// results are pinned to those literals, so they stay literals
// (tests/grids/township_model_test.cpp checks each relation):
//   kE2   = 2f - f^2 with f = 1/293.465   exactly 0.0068035112828490643...,
//           3.4e-17 (about 40 units in the last place of a double) away
//   kALon = a pi / 180                    exactly 365231.12483742244...
//   kALat = kALon (1 - e^2)               exactly 362746.27075874338...
//   kFeetPerMetre = 1 / 0.3048 (the international foot) cut at nine
//           decimals, 3.280839895013123...
// kSagFactor is the survey's own coefficient of the bow of a township
// boundary between two range lines; it has no closed form.
// ---------------------------------------------------------------------------

inline constexpr double kE2 = 0.00680351128284903;  // squared eccentricity
// Feet per degree of latitude, before the factor 1/w^3.
inline constexpr double kALat = 362746.270758744;
// Feet per degree of longitude at the equator, before the factor cos(phi)/w.
inline constexpr double kALon = 365231.124837423;
inline constexpr double kFeetPerMetre = 3.280839895;
inline constexpr double kStartLatitude = 49.0;  // first base line, south of township 1
inline constexpr double kSagFactor = 0.00864;   // bow of a boundary between range lines

// Feet per degree of latitude at phi: kALat / w^3, w = sqrt(1 - e2 sin^2 phi).
double FLat(double latitude);
// Feet per degree of longitude at phi: cos(phi) * kALon / w.
double FLon(double latitude);

// F_lat, F_lon and sin(phi) evaluated together at one latitude, as the
// conversions keep them for the sag term and the offsets.
struct Scales {
  double fLat = 0.0;
  double fLon = 0.0;
  double sinPhi = 0.0;
};
Scales ScalesAt(double latitude);
// The same, kept for latitudes asked for again and again (a base line):
// the same numbers as ScalesAt.
const Scales& BaseLineScales(double latitude);

// ---------------------------------------------------------------------------
// Section sizes and survey systems
// ---------------------------------------------------------------------------

// Extents S1..S4 in feet: a section plus the road allowance beside it.
// Index 0 is unused.
inline constexpr std::array<double, 5> kSectionExtent = {0.0, 5280.0, 5313.0, 5346.0, 5379.0};
inline constexpr double kSectionProper = 5280.0;   // S1: a section without road allowance
inline constexpr double kRoadAllowance99 = 99.0;   // S4 - S1: the cut line of a special township

// Survey systems 1..5 (position 15 of the code). Callers check 1..5 first.
// Row height index of the first row of a township: 4 (systems 1, 2),
// 3 (system 3, alternating with 1 after every row), 2 (system 4), 1 (system 5).
int RowHeightIndex(int system);
// Row height index of section row 1..6 (system 3: S3 in rows 1, 3, 5, S1 in 2, 4, 6).
int RowHeightIndexOfRow(int system, int row);
// The other row type's index in system 3 (1 for 3, 3 for 1); the same index otherwise.
int OtherRowHeightIndex(int system, int index);
// Section column width index: 4 (systems 1, 2), 3 (systems 3, 4), 1 (system 5).
int ColumnWidthIndex(int system);
// LSD height and width in feet: S2/4 and S3/4 in system 4, S1/4 otherwise.
double LsdHeightFeet(int system);
double LsdWidthFeet(int system);
// Systems 1 to 3 have road allowances; 4 and 5 none.
bool HasRoadAllowances(int system);

// ---------------------------------------------------------------------------
// Meridians
// ---------------------------------------------------------------------------

// A meridian label "W5", "E1", "WB": the letter and the number 1..12.
struct MeridianLabel {
  char letter = 'W';  // 'E' or 'W'
  int number = 0;     // 1..12
};
// Number of a label's second character: '1'..'9' -> 1..9, 'A','B','C' -> 10..12
// (upper case only), 0 for anything else.
int MeridianNumber(char c);
// The second character of meridian number n (1..12); '?' outside.
char MeridianChar(int number);
// Reads a two-character label (upper case). False when it names no meridian.
bool ParseMeridianLabel(std::string_view label, MeridianLabel& out);
std::string LabelText(const MeridianLabel& label);

// The same fields for the code a pass reads them with (CorrectionProbe's
// code of the label, township, range and system digit), without writing
// the code: both kinds, or the east-west ones alone.
bool ReadCorrectionFields(const MeridianLabel& label, int township, int range, int system,
                          double own[5], double other[5], LongitudeCorrectionFields& line);
bool ReadLongitudeCorrectionFields(const MeridianLabel& label, int township, int range,
                                   int system, LongitudeCorrectionFields& line);

// The longitude of a label's meridian and of the next meridian, the one
// that closes its last range, in degrees west. System 5 replaces the
// principal meridian by its own at 122.9302222222222.
struct MeridianPair {
  double meridian = 0.0;   // M
  double next = 0.0;       // M' (0 when there is none)
  bool hasNext = false;    // false only for WC
};
// label must name a meridian (ParseMeridianLabel true).
MeridianPair MeridiansOf(const MeridianLabel& label, int system);

// The 24-entry table the search walks, indexed 1..24 from east to west
// (index 13 the principal meridian), with the usable index range for the
// system digit: 1..24, 16..24 for system 4, 12..14 for system 5 (whose
// entries 12..14 are replaced by 114.0021388888889, 122.9302222222222, 134.0).
struct SearchMeridians {
  std::array<double, 25> m{};  // m[0] unused
  int lo = 1;
  int hi = 24;
};
// The table of a system, laid out once.
const SearchMeridians& SearchMeridianTable(int system);
// The label of search index j: "E" and 13 - j for j < 13, else "W" and j - 12.
MeridianLabel LabelOfSearchIndex(int j);

// ---------------------------------------------------------------------------
// Townships, base lines and the correction-line slots
// ---------------------------------------------------------------------------

inline constexpr int kMaxTownship = 244;
inline constexpr int kMaxRange = 34;

// Base line u = (t + 1) div 4 + 1 governing township t (u = 1 is the 49th
// parallel); slot s = (t + 1) mod 4 + 2: 2 and 3 south of the base line, 4
// and 5 north of it. t must not be negative.
int BaseLineOf(int township);
int SlotOf(int township);

// Which adjacent base line shares the township's boundary on a correction
// line: north for slot 5, south for slot 2 and for townships 0 and 1.
enum class AdjacentSide { kNone, kNorth, kSouth };
AdjacentSide AdjacentBaseLineOf(int township);

// ---------------------------------------------------------------------------
// Sections and LSDs (back and forth from the south-east corner)
// ---------------------------------------------------------------------------

// Section 1..36: row 1..6 from the south, column 1..6 from the east.
int SectionRow(int section);
int SectionColumn(int section);
int SectionNumber(int row, int column);
// LSD 1..16: row 1..4 from the south, column 1..4 from the east.
int LsdRow(int lsd);
int LsdColumn(int lsd);
int LsdNumber(int row, int column);

// ---------------------------------------------------------------------------
// Reference points and the LSD lattice
// ---------------------------------------------------------------------------

// The nine reference point codes in their order: SE SC SW EC CC WC NE NC NW.
inline constexpr std::string_view kReferencePointCodes = "SESCSWECCCWCNENCNW";

struct ReferencePoint {
  int row = 1;            // 1 south, 2 centre, 3 north
  int column = 1;         // 1 east, 2 centre, 3 west
  int latticeRow = 1;     // 1..5 on the LSD lattice
  int latticeColumn = 1;  // 1..5
};
// One of the nine codes (exactly two upper-case characters). False otherwise.
bool FindReferencePoint(std::string_view code, ReferencePoint& out);
// The code of point row and column (1..3 each), e.g. (1, 1) -> "SE".
std::string ReferencePointCode(int row, int column);

// The letters naming the 13 lattice points whose row + column is even.
inline constexpr std::string_view kLatticeLetters = "ESFABM WDCHNG";

// A point of the LSD lattice (area L) and the form written back into
// positions 13-14 of the code: a two-letter code for rows 1, 3, 5, "@" and
// the letter for rows 2 and 4.
struct LatticePoint {
  int row = 3;
  int column = 3;
  std::string writtenBack = "CC";
};
// Resolves any two-character point text for the area L: one of the nine codes
// stays itself; "@" with A, B, C, D, S, W, H, N or G names that lattice point;
// every other text (E, F, M, a blank, any other letter or character, or no
// "@") gives the centre, written back as "CC". The text is upper-cased first.
LatticePoint ResolveLatticePoint(std::string_view point);

// ---------------------------------------------------------------------------
// Survey regions and special townships
// ---------------------------------------------------------------------------

// System of an ordinary cell when the code's digit is "0": 1 or 2 in the
// first- and second-system regions of E1, W1, W2 and W3, 3 everywhere else.
int SurveyRegionSystem(const MeridianLabel& label, int township, int range);
// The same found by walking the region rows (SurveyRegionSystem reads a
// table built from them), for the checks.
int SurveyRegionSystemOfRows(const MeridianLabel& label, int township, int range);

// A special township: the cell's kind (1..12), whether it is an A-type
// township, and the township, range and corner written back into the code.
struct SpecialTownship {
  int kind = 0;
  bool aType = false;
  int township = 0;       // township' (already resolved for this cell)
  int range = 0;          // range'
  std::string_view corner;  // "SE", "NE", "SW" or "NW"
};
// Looks the cell up in the special-township table. False for an ordinary
// cell. A-type rows are reported whatever the system digit; the caller
// decides (they count only with digit 3).
bool FindSpecialTownship(const MeridianLabel& label, int township, int range,
                         SpecialTownship& out);

// NormalizeTownshipCode on the numbers of a well-formed code (its label's
// two characters in capitals, township and range as their digits read,
// the system digit as written), without the texts. The normalized code
// has the township, range, system digit and (when not empty) reference
// point given here; the code is rewritten only when rewritten is set.
struct NormalizedTownship {
  int status = kFailure;
  bool rewritten = false;
  int township = 0;
  int range = 0;
  int digit = 0;
  std::string_view corner;  // a special township's corner; empty: the code's own
};
NormalizedTownship NormalizeTownshipNumbers(char letter, char numberChar, int township, int range,
                                            char digit);

// ---------------------------------------------------------------------------
// Correction tables (entries in tenths of an arc-second)
// ---------------------------------------------------------------------------

// Class of the survey for the tables: first/second (digits 0, 1, 2) or third (3).
enum class SurveyClass { kFirstSecond, kThird };

inline constexpr int kMaxBaseLine = 62;
inline constexpr int kMaxRangeLine = 36;

// Lambda: north-south correction of base line j at range line k, positive
// north. Zero outside the surveyed rows, for every label but W1..W6.
int LatitudeTableEntry(const MeridianLabel& label, int baseLine, int rangeLine, SurveyClass cls);
// Gamma: east-west correction of range line k on base line j, positive west.
int LongitudeTableEntry(const MeridianLabel& label, int baseLine, int rangeLine, SurveyClass cls);
// Mu: correction of the next meridian of the label at base line j, positive west.
int NextMeridianTableEntry(const MeridianLabel& label, int baseLine);

}  // namespace township
}  // namespace ostrel
