// The township correction tables as dense arrays built once from their runs,
// and the two routines that read them for a township: the north-south
// corrections of its range-line corners and the east-west corrections of its
// range lines and of the next meridian.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <span>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "geodesy/conventions.h"
#include "grids/township_correction_data.h"
#include "grids/township_layout.h"
#include "grids/township_model.h"

namespace ostrel {
namespace township {
namespace {

// Labels with table entries: E1 (slot 0) and W1..W6 (slots 1..6).
constexpr int kLabelSlots = 7;

int LabelSlot(const MeridianLabel& label) {
  if (label.letter == 'E') return label.number == 1 ? 0 : -1;
  if (label.letter == 'W' && label.number >= 1 && label.number <= 6) return label.number;
  return -1;
}

int LabelSlot(char letter, int number) { return LabelSlot(MeridianLabel{letter, number}); }

using LineTable =
    std::array<std::array<std::array<std::array<short, 2>, kMaxRangeLine + 1>, kMaxBaseLine + 1>,
               kLabelSlots>;

LineTable BuildLineTable(std::span<const CorrectionRun> runs) {
  LineTable table{};
  for (const CorrectionRun& run : runs) {
    const int slot = LabelSlot(run.letter, run.number);
    if (slot < 0 || run.baseLine < 0 || run.baseLine > kMaxBaseLine) continue;
    for (int k = run.firstLine; k <= run.lastLine; ++k) {
      if (k < 0 || k > kMaxRangeLine) continue;
      const short value = static_cast<short>(RunValue(run, k));
      if (run.classes != ClassSet::kThirdOnly) table[slot][run.baseLine][k][0] = value;
      if (run.classes != ClassSet::kFirstSecondOnly) table[slot][run.baseLine][k][1] = value;
    }
  }
  return table;
}

const LineTable& LatitudeTable() {
  static const LineTable table = BuildLineTable(LatitudeRuns());
  return table;
}

const LineTable& LongitudeTable() {
  static const LineTable table = BuildLineTable(LongitudeRuns());
  return table;
}

int ReadLineTable(const LineTable& table, const MeridianLabel& label, int baseLine, int line,
                  SurveyClass cls) {
  const int slot = LabelSlot(label);
  if (slot < 0 || baseLine < 0 || baseLine > kMaxBaseLine || line < 0 || line > kMaxRangeLine)
    return 0;
  return table[slot][baseLine][line][cls == SurveyClass::kThird ? 1 : 0];
}

// The next meridian entries of the labels with entries and the base lines
// of the grid, as a dense table built once from the runs (the first run
// that holds a line wins).
using MeridianTable = std::array<std::array<short, kMaxBaseLine + 1>, kLabelSlots>;

const MeridianTable& NextMeridianTable() {
  static const MeridianTable table = [] {
    MeridianTable built{};
    const std::span<const MeridianRun> runs = NextMeridianRuns();
    for (std::size_t k = runs.size(); k-- > 0;) {
      const MeridianRun& run = runs[k];
      const int slot = LabelSlot(run.letter, run.number);
      if (slot < 0) continue;
      for (int u = std::max(run.firstBaseLine, 0); u <= std::min(run.lastBaseLine, kMaxBaseLine);
           ++u)
        built[slot][u] = static_cast<short>(run.value);
    }
    return built;
  }();
  return table;
}

}  // namespace

int RunValue(const CorrectionRun& run, int line) {
  const int span = run.lastLine - run.firstLine;
  if (span <= 0 || run.firstValue == run.lastValue) return run.firstValue;
  // The straight line between the two end values, rounded to whole tenths
  // (halves away from zero), in exact integer arithmetic.
  const long long numerator = static_cast<long long>(run.firstValue) * (run.lastLine - line) +
                              static_cast<long long>(run.lastValue) * (line - run.firstLine);
  const long long twice = 2 * numerator + (numerator >= 0 ? span : -span);
  return static_cast<int>(twice / (2 * span));
}

int LatitudeTableEntry(const MeridianLabel& label, int baseLine, int rangeLine, SurveyClass cls) {
  return ReadLineTable(LatitudeTable(), label, baseLine, rangeLine, cls);
}

int LongitudeTableEntry(const MeridianLabel& label, int baseLine, int rangeLine, SurveyClass cls) {
  return ReadLineTable(LongitudeTable(), label, baseLine, rangeLine, cls);
}

int NextMeridianTableEntry(const MeridianLabel& label, int baseLine) {
  const MeridianTable& table = NextMeridianTable();
  const int slot = LabelSlot(label);
  if (slot >= 0 && baseLine >= 0 && baseLine <= kMaxBaseLine) return table[slot][baseLine];
  for (const MeridianRun& run : NextMeridianRuns()) {
    if (run.letter == label.letter && run.number == label.number &&
        baseLine >= run.firstBaseLine && baseLine <= run.lastBaseLine)
      return run.value;
  }
  return 0;
}

}  // namespace township

namespace {

constexpr int kInvalid = kFailure;

// What the common entry of both correction routines reads from its inputs.
struct CorrectionCall {
  double divisor = 36000.0;
  bool seconds = false;
  township::MeridianLabel label;
  int township = 0;
  int range = 0;
  township::SurveyClass cls = township::SurveyClass::kFirstSecond;
};

// The option letters: the divisor and the notation. False for letters the
// routines do not take.
bool CheckCorrectionOptions(const std::string& options, bool latitude, CorrectionCall& call) {
  const int latSign = LatitudeLetterSign(options[0]);
  const int lonSign = LongitudeLetterSign(options[1]);
  const char notation = NotationLetter(options[2]);
  if (latSign == 0 || lonSign == 0 || notation == 0) return false;
  call.seconds = notation == 'S';
  call.divisor = call.seconds ? 10.0 : 36000.0;
  if (latitude ? latSign < 0 : lonSign > 0) call.divisor = -call.divisor;
  return true;
}

// The checks of the code's system digit (as written), township and range
// once its characters are known to be well formed. Returns the status to
// stop with, or -1 to go on.
int CheckCorrectionNumbers(char letter, char numberChar, int township, int range, char digit,
                           CorrectionCall& call) {
  if (digit < '0' || digit > '5') return kInvalid;
  if (digit == '4')
    return letter == 'W' && static_cast<unsigned char>(numberChar) > '4' ? 0 : kInvalid;
  if (digit == '5') return numberChar == '1' ? 0 : kInvalid;
  call.township = township;
  call.range = range;
  if (call.township > township::kMaxTownship || call.range < 1 ||
      call.range > township::kMaxRange)
    return kInvalid;
  // A second character that names no meridian reads as a label without entries.
  call.label = township::MeridianLabel{letter, township::MeridianNumber(numberChar)};
  call.cls = digit == '3' ? township::SurveyClass::kThird : township::SurveyClass::kFirstSecond;
  return -1;
}

// Steps after the zero fields are written: the option letters, the code
// and its system digit. Returns the status to stop with, or -1 to go on.
int CheckCorrectionCall(const std::string& options, const std::string& code, bool latitude,
                        CorrectionCall& call) {
  if (!CheckCorrectionOptions(options, latitude, call)) return kInvalid;

  // The code's letters read as capitals; the code itself is not copied.
  struct Upper {
    const std::string& text;
    char operator[](std::size_t i) const { return UpperLetter(text[i]); }
  } const c{code};
  if (c[0] != '1' || (c[1] != 'E' && c[1] != 'W')) return kInvalid;
  for (std::size_t i = 3; i <= 7; ++i)
    if (!IsDigit(c[i])) return kInvalid;
  return CheckCorrectionNumbers(c[1], c[2], (c[3] - '0') * 100 + (c[4] - '0') * 10 + (c[5] - '0'),
                                (c[6] - '0') * 10 + (c[7] - '0'), c[14], call);
}

// The options the conversions read the tables with.
const std::string kConversionOptions = "NWD ";

// The same for the code CorrectionProbe writes for a label, township, range
// and system, without writing it. False when the numbers do not fit the
// code's fields (the caller then writes the code).
bool CheckProbeNumbers(const std::string& options, const township::MeridianLabel& label,
                       int township, int range, int system, bool latitude, CorrectionCall& call,
                       int& stop) {
  if (township < 0 || township > 999 || range < 0 || range > 99 || system < 0 || system > 9)
    return false;
  // The conversions' options are always the same: their letters are read
  // once per direction.
  struct Read {
    bool ok;
    CorrectionCall call;
  };
  static const std::array<Read, 2> conversion = [] {
    std::array<Read, 2> r{};
    r[0].ok = CheckCorrectionOptions(kConversionOptions, false, r[0].call);
    r[1].ok = CheckCorrectionOptions(kConversionOptions, true, r[1].call);
    return r;
  }();
  bool ok = false;
  if (&options == &kConversionOptions) {
    const Read& read = conversion[latitude ? 1 : 0];
    call = read.call;
    ok = read.ok;
  } else {
    ok = CheckCorrectionOptions(options, latitude, call);
  }
  if (!ok) {
    stop = kInvalid;
    return true;
  }
  const char letter = UpperLetter(label.letter);
  if (letter != 'E' && letter != 'W') {
    stop = kInvalid;
    return true;
  }
  stop = CheckCorrectionNumbers(letter, township::MeridianChar(label.number), township,
                                range, static_cast<char>('0' + system), call);
  return true;
}

// One 12-character field; a zero entry never prints as "-0.000000".
std::string Field(double value, bool seconds) {
  return WriteFixed(value + 0.0, seconds ? 2 : 6);
}

std::string Fields(const std::array<double, 4>& values, bool seconds) {
  std::string text;
  for (double v : values) text += Field(v, seconds);
  return text;
}

const std::string kFourZeroFields = std::string(kInitialAngleText) + kInitialAngleText +
                                    kInitialAngleText + kInitialAngleText;
const std::string kThreeZeroFields =
    std::string(kInitialAngleText) + kInitialAngleText + kInitialAngleText;

}  // namespace

namespace {

// The fields of the two routines as numbers, before they are written. The
// status is the routine's; the values are filled only when computed is set
// (an early status 0 leaves the zero texts).
struct LatitudeCorrectionValues {
  int status = kInvalid;
  bool computed = false;
  bool seconds = false;
  std::array<double, 4> own{0.0, 0.0, 0.0, 0.0};
  std::array<double, 4> other{0.0, 0.0, 0.0, 0.0};
};

struct LongitudeCorrectionValues {
  int status = kInvalid;
  bool computed = false;
  bool seconds = false;
  double lineR = 0.0, lineR1 = 0.0, nextMeridian = 0.0;
};

LatitudeCorrectionValues LatitudeCorrectionsOf(const CorrectionCall& call, int stop) {
  LatitudeCorrectionValues v;
  if (stop >= 0) {
    v.status = stop;
    return v;
  }

  using township::LatitudeTableEntry;
  const int t = call.township;
  const int r = call.range;
  const int u = township::BaseLineOf(t);
  // Slots 1..4 belong to the range lines r - 1 .. r + 2.
  v.own[1] = LatitudeTableEntry(call.label, u, r, call.cls) / call.divisor;
  v.own[2] = LatitudeTableEntry(call.label, u, r + 1, call.cls) / call.divisor;
  switch (township::AdjacentBaseLineOf(t)) {
    case township::AdjacentSide::kNorth:
      for (int i = 0; i < 3; ++i)
        v.other[i] = LatitudeTableEntry(call.label, u + 1, r - 1 + i, call.cls) / call.divisor;
      break;
    case township::AdjacentSide::kSouth:
      for (int i = 1; i < 4; ++i)
        v.other[i] = LatitudeTableEntry(call.label, u - 1, r - 1 + i, call.cls) / call.divisor;
      break;
    case township::AdjacentSide::kNone:
      break;
  }
  v.status = 0;
  v.computed = true;
  v.seconds = call.seconds;
  return v;
}

LatitudeCorrectionValues LatitudeCorrections(const std::string& options, const std::string& code) {
  if (options.size() < 3 || code.size() != 16) return LatitudeCorrectionValues{};
  CorrectionCall call;
  const int stop = CheckCorrectionCall(options, code, true, call);
  return LatitudeCorrectionsOf(call, stop);
}

LongitudeCorrectionValues LongitudeCorrectionsOf(const CorrectionCall& call, int stop) {
  LongitudeCorrectionValues v;
  if (stop >= 0) {
    v.status = stop;
    return v;
  }

  const int u = township::BaseLineOf(call.township);
  const int gammaR = township::LongitudeTableEntry(call.label, u, call.range, call.cls);
  const int gammaR1 = township::LongitudeTableEntry(call.label, u, call.range + 1, call.cls);
  v.lineR = gammaR / call.divisor;
  v.nextMeridian = township::NextMeridianTableEntry(call.label, u) / call.divisor;
  v.lineR1 = v.lineR + (gammaR1 - gammaR) / call.divisor;
  v.status = 0;
  v.computed = true;
  v.seconds = call.seconds;
  return v;
}

LongitudeCorrectionValues LongitudeCorrections(const std::string& options, const std::string& code) {
  if (options.size() < 3 || code.size() != 16) return LongitudeCorrectionValues{};
  CorrectionCall call;
  const int stop = CheckCorrectionCall(options, code, false, call);
  return LongitudeCorrectionsOf(call, stop);
}

// A field's value as the conversions read it back from its "%12.6f" text:
// rounded to six decimals. The values are whole tenths of a second in
// degrees (n / 36000, or sums of two), so a millionth of them is never near
// a half and the rounding is the text's.
double AsWritten(double value) {
  // The whole number nearest the scaled value, ties to even, as nearbyint
  // gives it in the default rounding: below 2^52 adding and taking away
  // 2^52 leaves exactly that (the sign of a zero kept).
  constexpr double kTwo52 = 4503599627370496.0;
  const double scaled = value * 1e6;
  double whole = scaled;
  if (std::fabs(scaled) < kTwo52) {
    whole = scaled >= 0 ? (scaled + kTwo52) - kTwo52 : (scaled - kTwo52) + kTwo52;
    if (whole == 0) whole = std::copysign(0.0, scaled);
  }
  return whole / 1e6;
}

}  // namespace

void TownshipLatitudeCorrections(const std::string& options, const std::string& code,
                                 std::string& ownLine, std::string& otherLine, int& status) {
  status = kInvalid;
  if (options.size() < 3 || code.size() != 16) return;
  ownLine = kFourZeroFields;
  otherLine = kFourZeroFields;
  const LatitudeCorrectionValues v = LatitudeCorrections(options, code);
  status = v.status;
  if (!v.computed) return;
  ownLine = Fields(v.own, v.seconds);
  otherLine = Fields(v.other, v.seconds);
}

void TownshipLongitudeCorrections(const std::string& options, const std::string& code,
                                  std::string& line, int& status) {
  status = kInvalid;
  if (options.size() < 3 || code.size() != 16) return;
  line = kThreeZeroFields;
  const LongitudeCorrectionValues v = LongitudeCorrections(options, code);
  status = v.status;
  if (!v.computed) return;
  line = Field(v.lineR, v.seconds) + Field(v.lineR1, v.seconds) + Field(v.nextMeridian, v.seconds);
}

namespace township {

namespace {

bool LatitudeFieldsAsRead(const LatitudeCorrectionValues& v, double own[5], double other[5]) {
  if (v.status != 0) return false;
  own[0] = other[0] = 0.0;
  for (std::size_t k = 1; k <= 4; ++k) {
    own[k] = AsWritten(v.own[k - 1] + 0.0);
    other[k] = AsWritten(v.other[k - 1] + 0.0);
  }
  return true;
}

bool LongitudeFieldsAsRead(const LongitudeCorrectionValues& v, LongitudeCorrectionFields& fields) {
  if (v.status != 0) return false;
  fields.lineR = AsWritten(v.lineR + 0.0);
  fields.lineR1 = AsWritten(v.lineR1 + 0.0);
  fields.nextMeridian = AsWritten(v.nextMeridian + 0.0);
  return true;
}

}  // namespace

bool ReadLatitudeCorrectionFields(const std::string& code, double own[5], double other[5]) {
  return LatitudeFieldsAsRead(LatitudeCorrections(kConversionOptions, code), own, other);
}

bool ReadLongitudeCorrectionFields(const std::string& code, LongitudeCorrectionFields& fields) {
  return LongitudeFieldsAsRead(LongitudeCorrections(kConversionOptions, code), fields);
}

// The reads of the probe code's numbers through the checks, or through the
// code itself when the numbers do not fit its fields: what the direct reads
// below leave to them. Out of line, so that a direct read sets up no frame
// for them.
bool ReadCorrectionFieldsChecked(const MeridianLabel& label, int township, int range, int system,
                                 double own[5], double other[5], LongitudeCorrectionFields& line);
bool ReadLongitudeCorrectionFieldsChecked(const MeridianLabel& label, int township, int range,
                                          int system, LongitudeCorrectionFields& line);

namespace {

// A table entry as its field reads back: the entry over the divisor,
// written to six decimals.
double EntryAsRead(int entry, double divisor) { return AsWritten(entry / divisor + 0.0); }

// The fields every entry from lowest to highest reads back as, for one
// divisor.
struct EntriesAsRead {
  int lowest = 0;
  std::vector<double> fields;

  double operator()(int entry) const {
    return fields[static_cast<std::size_t>(entry - lowest)];
  }
};

// Widens lowest..highest to take in every entry of a table.
void TakeIn(const LineTable& table, int& lowest, int& highest) {
  int low = lowest, high = highest;
  for (const auto& label : table)
    for (const auto& baseLine : label)
      for (const auto& line : baseLine)
        for (const short entry : line) {
          low = std::min<int>(low, entry);
          high = std::max<int>(high, entry);
        }
  lowest = low;
  highest = high;
}

void TakeIn(const MeridianTable& table, int& lowest, int& highest) {
  int low = lowest, high = highest;
  for (const auto& label : table)
    for (const short entry : label) {
      low = std::min<int>(low, entry);
      high = std::max<int>(high, entry);
    }
  lowest = low;
  highest = high;
}

EntriesAsRead BuildEntriesAsRead(int lowest, int highest, double divisor) {
  EntriesAsRead read;
  read.lowest = lowest;
  for (int entry = lowest; entry <= highest; ++entry)
    read.fields.push_back(EntryAsRead(entry, divisor));
  return read;
}

// What a direct read needs, laid out once: the divisors the conversions'
// options give the two routines (ok false when their letters are refused,
// and nothing reads directly then), the three tables with what their
// entries read back as, and each township's base line and adjacent side.
struct DirectTables {
  bool ok = false;
  double latitudeDivisor = 0.0;
  double longitudeDivisor = 0.0;
  EntriesAsRead latitudeAsRead;
  EntriesAsRead longitudeAsRead;
  const LineTable* latitude = nullptr;
  const LineTable* longitude = nullptr;
  const MeridianTable* nextMeridian = nullptr;
  struct Place {
    unsigned char baseLine = 0;
    AdjacentSide side = AdjacentSide::kNone;
  };
  std::array<Place, kMaxTownship + 1> places{};
};

DirectTables BuildDirectTables() {
  DirectTables t;
  CorrectionCall latitude, longitude;
  t.ok = CheckCorrectionOptions(kConversionOptions, true, latitude) &&
         CheckCorrectionOptions(kConversionOptions, false, longitude);
  t.latitudeDivisor = latitude.divisor;
  t.longitudeDivisor = longitude.divisor;
  t.latitude = &LatitudeTable();
  t.longitude = &LongitudeTable();
  t.nextMeridian = &NextMeridianTable();
  int lowest = 0, highest = 0;
  TakeIn(*t.latitude, lowest, highest);
  t.latitudeAsRead = BuildEntriesAsRead(lowest, highest, t.latitudeDivisor);
  lowest = highest = 0;
  TakeIn(*t.longitude, lowest, highest);
  TakeIn(*t.nextMeridian, lowest, highest);
  t.longitudeAsRead = BuildEntriesAsRead(lowest, highest, t.longitudeDivisor);
  for (int township = 0; township <= kMaxTownship; ++township) {
    t.places[static_cast<std::size_t>(township)] = {
        static_cast<unsigned char>(BaseLineOf(township)), AdjacentBaseLineOf(township)};
  }
  return t;
}

// The tables once laid out (none before): the first read of this process
// takes the checks, which lay them out for the reads after it.
std::atomic<const DirectTables*> laidOutTables{nullptr};

void LayOutDirectTables() {
  static const DirectTables tables = BuildDirectTables();
  laidOutTables.store(&tables, std::memory_order_release);
}

// A read of numbers that every check passes: township 0..kMaxTownship, range
// 1..kMaxRange, system 0..3 and a label with table entries (E1, W1..W6, the
// letter in either case). Such a read goes straight to the dense tables:
// the base line u lies in 1..kMaxBaseLine, its neighbour on the adjacent
// side in 0..kMaxBaseLine and the range lines r - 1 .. r + 2 in
// 0..kMaxRangeLine, so no entry needs a bounds check. Other numbers take the checks and, where
// those give up, the written code.
struct DirectRead {
  std::size_t slot;
  int range;
  int cls;  // the last index of the line tables: 1 for third class
  const DirectTables::Place* place;
};

inline bool DirectReadOf(const DirectTables* tables, const MeridianLabel& label, int township,
                         int range, int system, DirectRead& read) {
  if (static_cast<unsigned>(township) > static_cast<unsigned>(kMaxTownship) ||
      static_cast<unsigned>(range - 1) > static_cast<unsigned>(kMaxRange - 1) ||
      static_cast<unsigned>(system) > 3u || tables == nullptr || !tables->ok)
    return false;
  // E1 is slot 0, W1..W6 slots 1..6.
  const char letter = label.letter;
  if (letter == 'W' || letter == 'w') {
    if (static_cast<unsigned>(label.number - 1) > 5u) return false;
    read.slot = static_cast<std::size_t>(label.number);
  } else if (letter == 'E' || letter == 'e') {
    if (label.number != 1) return false;
    read.slot = 0;
  } else {
    return false;
  }
  read.range = range;
  read.cls = system == 3 ? 1 : 0;
  read.place = &tables->places[static_cast<std::size_t>(township)];
  return true;
}

void LatitudeFieldsDirect(const DirectTables& tables, const DirectRead& d, double own[5],
                          double other[5]) {
  const auto& rows = (*tables.latitude)[d.slot];
  const EntriesAsRead& asRead = tables.latitudeAsRead;
  const int u = d.place->baseLine;
  const int r = d.range;
  const int c = d.cls;
  // Index 0 is unused; 1..4 are the range lines r - 1 .. r + 2, of which the
  // township's own base line gives r and r + 1.
  own[0] = other[0] = 0.0;
  own[1] = 0.0;
  own[2] = asRead(rows[u][r][c]);
  own[3] = asRead(rows[u][r + 1][c]);
  own[4] = 0.0;
  switch (d.place->side) {
    case AdjacentSide::kNorth:
      for (int i = 1; i <= 3; ++i) other[i] = asRead(rows[u + 1][r - 2 + i][c]);
      other[4] = 0.0;
      break;
    case AdjacentSide::kSouth:
      other[1] = 0.0;
      for (int i = 2; i <= 4; ++i) other[i] = asRead(rows[u - 1][r - 2 + i][c]);
      break;
    case AdjacentSide::kNone:
      other[1] = other[2] = other[3] = other[4] = 0.0;
      break;
  }
}

void LongitudeFieldsDirect(const DirectTables& tables, const DirectRead& d,
                           LongitudeCorrectionFields& line) {
  const double divisor = tables.longitudeDivisor;
  const int u = d.place->baseLine;
  const auto& row = (*tables.longitude)[d.slot][u];
  const int gammaR = row[d.range][d.cls];
  const int gammaR1 = row[d.range + 1][d.cls];
  const int mu = (*tables.nextMeridian)[d.slot][u];
  const EntriesAsRead& asRead = tables.longitudeAsRead;
  line.lineR = asRead(gammaR);
  // Line r + 1 is line r moved by the difference of the two entries; with
  // none, it reads back as line r does (adding a zero changes no other
  // value, and turns a zero into +0.0 as the written text does).
  line.lineR1 = gammaR1 == gammaR
                    ? line.lineR
                    : AsWritten(gammaR / divisor + (gammaR1 - gammaR) / divisor + 0.0);
  line.nextMeridian = asRead(mu);
}

void CopyFields(const double from[5], double to[5]) {
  std::memcpy(to, from, 5 * sizeof(double));
}

bool ReadCorrectionFieldsOnce(const MeridianLabel& label, int township, int range, int system,
                              double own[5], double other[5], LongitudeCorrectionFields& line) {
  CorrectionCall latitudeCall, longitudeCall;
  int latitudeStop = -1, longitudeStop = -1;
  if (!CheckProbeNumbers(kConversionOptions, label, township, range, system, true, latitudeCall,
                         latitudeStop) ||
      !CheckProbeNumbers(kConversionOptions, label, township, range, system, false,
                         longitudeCall, longitudeStop)) {
    const std::string probe = CorrectionProbe(label, township, range, "000000", system, 'R');
    return ReadLatitudeCorrectionFields(probe, own, other) &&
           ReadLongitudeCorrectionFields(probe, line);
  }
  return LatitudeFieldsAsRead(LatitudeCorrectionsOf(latitudeCall, latitudeStop), own, other) &&
         LongitudeFieldsAsRead(LongitudeCorrectionsOf(longitudeCall, longitudeStop), line);
}

}  // namespace

bool ReadCorrectionFields(const MeridianLabel& label, int township, int range, int system,
                          double own[5], double other[5], LongitudeCorrectionFields& line) {
  const DirectTables* tables = laidOutTables.load(std::memory_order_acquire);
  DirectRead d;
  if (!DirectReadOf(tables, label, township, range, system, d))
    return ReadCorrectionFieldsChecked(label, township, range, system, own, other, line);
  // The last township read directly on this thread, its numbers packed in
  // one key (0 for none): a search reads its cell's fields last, and laying
  // the cell out again reads the same. Slot 0..6, class 0..1, range 1..34,
  // township 0..244.
  struct Last {
    unsigned key = 0;
    double own[5] = {};
    double other[5] = {};
    LongitudeCorrectionFields line;
  };
  thread_local Last last;
  const unsigned key = 1u + (static_cast<unsigned>(d.slot) | static_cast<unsigned>(d.cls) << 3 |
                             static_cast<unsigned>(range) << 4 |
                             static_cast<unsigned>(township) << 10);
  if (last.key != key) {
    LatitudeFieldsDirect(*tables, d, last.own, last.other);
    LongitudeFieldsDirect(*tables, d, last.line);
    last.key = key;
  }
  CopyFields(last.own, own);
  CopyFields(last.other, other);
  line = last.line;
  return true;
}

bool ReadCorrectionFieldsChecked(const MeridianLabel& label, int township, int range, int system,
                                 double own[5], double other[5], LongitudeCorrectionFields& line) {
  LayOutDirectTables();
  // The last township read this way on this thread.
  struct Last {
    bool valid = false;
    MeridianLabel label;
    int township = 0, range = 0, system = 0;
    bool read = false;
    double own[5], other[5];
    LongitudeCorrectionFields line;
  };
  thread_local Last last;
  if (last.valid && last.label.letter == label.letter && last.label.number == label.number &&
      last.township == township && last.range == range && last.system == system) {
    if (!last.read) return false;
    CopyFields(last.own, own);
    CopyFields(last.other, other);
    line = last.line;
    return true;
  }
  last.valid = false;
  const bool read = ReadCorrectionFieldsOnce(label, township, range, system, own, other, line);
  last = Last{true, label, township, range, system, read, {}, {}, line};
  CopyFields(own, last.own);
  CopyFields(other, last.other);
  return read;
}

bool ReadLongitudeCorrectionFields(const MeridianLabel& label, int township, int range,
                                   int system, LongitudeCorrectionFields& line) {
  const DirectTables* tables = laidOutTables.load(std::memory_order_acquire);
  DirectRead d;
  if (!DirectReadOf(tables, label, township, range, system, d))
    return ReadLongitudeCorrectionFieldsChecked(label, township, range, system, line);
  LongitudeFieldsDirect(*tables, d, line);
  return true;
}

bool ReadLongitudeCorrectionFieldsChecked(const MeridianLabel& label, int township, int range,
                                          int system, LongitudeCorrectionFields& line) {
  LayOutDirectTables();
  // A search asks again, pass after pass, for range 1 and its estimate of
  // the same township: the last few answers of this thread are kept.
  struct Kept {
    bool valid = false;
    MeridianLabel label;
    int township = 0, range = 0, system = 0;
    bool read = false;
    LongitudeCorrectionFields line;
  };
  constexpr unsigned kSlots = 8;
  thread_local std::array<Kept, kSlots> kept{};
  Kept& slot = kept[(static_cast<unsigned>(range) * 5u + static_cast<unsigned>(township) * 3u +
                     static_cast<unsigned>(system)) %
                    kSlots];
  if (slot.valid && slot.label.letter == label.letter && slot.label.number == label.number &&
      slot.township == township && slot.range == range && slot.system == system) {
    if (slot.read) line = slot.line;
    return slot.read;
  }
  CorrectionCall call;
  int stop = -1;
  bool read = false;
  if (!CheckProbeNumbers(kConversionOptions, label, township, range, system, false, call, stop))
    read = ReadLongitudeCorrectionFields(
        CorrectionProbe(label, township, range, "000000", system, 'R'), line);
  else
    read = LongitudeFieldsAsRead(LongitudeCorrectionsOf(call, stop), line);
  slot = Kept{true, label, township, range, system, read, read ? line : LongitudeCorrectionFields{}};
  return read;
}

}  // namespace township

}  // namespace ostrel
