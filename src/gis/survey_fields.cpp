/*
 * Turns a cell's name, given as separate field texts or as one legal description, into a
 * SurveyCell: both readers fill a TownshipLocation, then Finish checks its ranges, keeps only the
 * finest part and derives the area, the label and a numeric key. The option parsers split the
 * --fields and --corners texts for the import. GridCheck builds, once per township, the boxes and
 * presence bits of its sections from the grid's outlines, keeps the last township looked up, and
 * measures a point's distance to a cell's box.
 */
#include "gis/survey_fields.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geodesy/conventions.h"
#include "grids/cell_outline.h"
#include "notation/text_tokens.h"

namespace ostrel::gis::survey {

namespace {

// Kilometres in a degree of a great circle, on the sphere of the Earth's
// mean radius (6371 km): plenty for telling a few kilometres apart.
constexpr double kKmPerDegree = 6371.0088 * kDegToRad;

// Strips spaces, tabs, CR and LF at both ends; the result views the caller's storage, so that must
// outlive it.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// A whole number of a field: digits, or digits with a point and zeros
// after it (a real field holding a whole number). At most 9 digits.
bool ReadPart(std::string_view text, int& value) {
  text = Trimmed(text);
  const std::size_t point = text.find('.');
  // A point makes the number real, and only zeros may follow it: "12.00" reads as 12, "12.5"
  // fails.
  if (point != std::string_view::npos) {
    const std::string_view fraction = text.substr(point + 1);
    for (char c : fraction)
      if (c != '0') return false;
    text = text.substr(0, point);
  }
  return ReadSmallNumber(text, value);
}

// Names the part and quotes its text, as in range '9x', for the reasons the readers return.
std::string Quoted(std::string_view name, std::string_view text) {
  return std::string(name) + " '" + Shown(text) + "'";
}

// The LSDs of each quarter: 1, 2, 7, 8 in the south-east, and so on.
const char* QuarterOfLsd(int lsd) {
  static constexpr const char* kQuarters[17] = {"",   "SE", "SE", "SW", "SW", "SW", "SW",
                                                "SE", "SE", "NE", "NE", "NW", "NW", "NW",
                                                "NW", "NE", "NE"};
  // The lsd must be 0 to 16: Finish checks the range before calling. For example lsd 7 gives "SE"
  // and lsd 12 gives "NW".
  return kQuarters[lsd];
}

// 0 stands for no quarter, so that Finish can add 16 only to a real one.
int QuarterNumber(const std::string& quarter) {
  if (quarter == "NE") return 1;
  if (quarter == "NW") return 2;
  if (quarter == "SE") return 3;
  if (quarter == "SW") return 4;
  return 0;
}

// Township, range and meridian in one number, for the key and the grid check.
std::uint32_t TownshipKey(const TownshipLocation& l) {
  // Side E at bit 24, the meridian (1 to 12, four bits) at 20, the A type at 19, the township (11
  // bits) at 8 and the range in the low 8; the ranges Finish checks keep each part inside its
  // bits. W5, township 50, range 9 gives (5<<20)|(50<<8)|9 = 5255689.
  return (static_cast<std::uint32_t>(l.meridianSide == 'E') << 24) |
         (static_cast<std::uint32_t>(l.meridian) << 20) | (static_cast<std::uint32_t>(l.aType) << 19) |
         (static_cast<std::uint32_t>(l.township) << 8) | static_cast<std::uint32_t>(l.range);
}

// Checks the location's numbers and fills the area, label and key.
bool Finish(SurveyCell& cell, std::string& reason) {
  TownshipLocation& l = cell.location;
  if (!IsSurveyedMeridian(l.meridianSide, l.meridian)) {
    reason = "meridian " + std::string(1, l.meridianSide) + std::to_string(l.meridian) +
             " is not a meridian of the grid";
    return false;
  }
  if (l.township < 1 || l.township > 244) {
    reason = "township " + std::to_string(l.township) + " is not 1 to 244";
    return false;
  }
  if (l.range < 1 || l.range > 34) {
    reason = "range " + std::to_string(l.range) + " is not 1 to 34";
    return false;
  }
  // Section 0 means no section was given, so only negatives and values past 36 fail here.
  if (l.section < 0 || l.section > 36) {
    reason = "section " + std::to_string(l.section) + " is not 1 to 36";
    return false;
  }
  if (l.lsd < 0 || l.lsd > 16) {
    reason = "LSD " + std::to_string(l.lsd) + " is not 1 to 16";
    return false;
  }
  if (l.section == 0 && (l.lsd != 0 || !l.quarter.empty())) {
    reason = l.lsd != 0 ? "an LSD needs a section" : "a quarter needs a section";
    return false;
  }
  // Both an LSD and a quarter given must agree: LSD 7 with NW fails, as 7 lies in SE.
  if (l.lsd != 0 && !l.quarter.empty() && l.quarter != QuarterOfLsd(l.lsd)) {
    reason = "LSD " + std::to_string(l.lsd) + " is not in the " + l.quarter + " quarter";
    return false;
  }
  // The finest part names the cell.
  if (l.lsd != 0) {
    // The LSD already implies its quarter, so the label and key name the LSD alone.
    l.quarter.clear();
    cell.area = CellArea::kLsd;
  } else if (!l.quarter.empty()) {
    cell.area = CellArea::kQuarter;
  } else if (l.section != 0) {
    cell.area = CellArea::kSection;
  } else {
    cell.area = CellArea::kTownship;
  }
  // A half section and a well's parts are dropped, so a well identifier read by CellFromText
  // writes as its LSD.
  l.half = 0;
  l.wellPrefix.clear();
  l.wellEvent.clear();
  cell.label = WriteTownship(l);
  // Below the section: 0 none, 1..16 the LSD, 17..20 the quarter.
  const int quarter = QuarterNumber(l.quarter);
  // LSDs take 1 to 16 and quarters 17 to 20, so no two labels of a section share a value: SW gives
  // 16 + 4 = 20.
  const std::uint64_t sub = static_cast<std::uint64_t>(l.lsd != 0 ? l.lsd : quarter != 0 ? 16 + quarter : 0);
  // The township key fills bits 16 up, the section (0 to 36) bits 8 to 15, and the sub value the
  // low 8.
  cell.key = (static_cast<std::uint64_t>(TownshipKey(l)) << 16) |
             (static_cast<std::uint64_t>(l.section) << 8) | sub;
  return true;
}

bool ReadMeridian(std::string_view text, char& side, int& number) {
  std::string t;
  for (char c : Trimmed(text))
    if (c != ' ') t += UpperLetter(c);
  // West unless the text says east: "W4M" and "4" read as W4, "E2M" and "2EM" as E2; the size
  // check keeps a digit behind when a trailing side is taken.
  side = 'W';
  if (!t.empty() && (t[0] == 'W' || t[0] == 'E')) {
    side = t[0];
    t.erase(0, 1);
  }
  if (!t.empty() && t.back() == 'M') t.pop_back();
  if (!t.empty() && (t.back() == 'W' || t.back() == 'E') && side == 'W' && t.size() > 1) {
    side = t.back();
    t.pop_back();
  }
  // 1 to 12 here also keeps the number inside its four bits of the key; Finish then asks whether
  // the grid has that meridian.
  return ReadPart(t, number) && number >= 1 && number <= 12;
}

bool ReadQuarter(std::string_view text, std::string& quarter) {
  std::string t;
  for (char c : Trimmed(text))
    if (c != '.' && c != ' ') t += UpperLetter(c);
  if (t == "NE" || t == "NW" || t == "SE" || t == "SW") {
    quarter = t;
    return true;
  }
  return false;
}

}  // namespace

const char* AreaName(CellArea area) {
  switch (area) {
    case CellArea::kLsd: return "lsd";
    case CellArea::kQuarter: return "quarter";
    case CellArea::kSection: return "section";
    case CellArea::kTownship: return "township";
  }
  // Reached only by a value outside the four enumerators.
  return "";
}

bool CellFromParts(const CellParts& parts, SurveyCell& cell, std::string& reason) {
  // Built in a local cell and moved into the caller's only on success, so a failed call leaves
  // cell as it was.
  SurveyCell c;
  TownshipLocation& l = c.location;
  // Meridian, range and township are required; section, quarter and LSD may be empty, which makes
  // the cell coarser.
  if (Trimmed(parts.meridian).empty() || Trimmed(parts.range).empty() ||
      Trimmed(parts.township).empty()) {
    reason = "no meridian, range or township";
    return false;
  }
  if (!ReadMeridian(parts.meridian, l.meridianSide, l.meridian)) {
    reason = Quoted("meridian", parts.meridian) + " is not a meridian";
    return false;
  }
  if (!ReadPart(parts.range, l.range)) {
    reason = Quoted("range", parts.range) + " is not a number";
    return false;
  }
  std::string_view township = Trimmed(parts.township);
  // A trailing A in either case marks an A-type township and is removed before the number: "50a"
  // reads as township 50, A type.
  if (!township.empty() && UpperLetter(township.back()) == 'A') {
    l.aType = true;
    township.remove_suffix(1);
  }
  if (!ReadPart(township, l.township)) {
    reason = Quoted("township", parts.township) + " is not a number";
    return false;
  }
  if (!Trimmed(parts.section).empty() && !ReadPart(parts.section, l.section)) {
    reason = Quoted("section", parts.section) + " is not a number";
    return false;
  }
  const std::string_view quarter = Trimmed(parts.quarter);
  // A quarter of "0" counts as none, like an empty one.
  if (!quarter.empty() && quarter != "0" && !ReadQuarter(quarter, l.quarter)) {
    reason = Quoted("quarter", parts.quarter) + " is not NE, NW, SE or SW";
    return false;
  }
  if (!Trimmed(parts.lsd).empty() && !ReadPart(parts.lsd, l.lsd)) {
    reason = Quoted("LSD", parts.lsd) + " is not a number";
    return false;
  }
  if (!Finish(c, reason)) return false;
  cell = std::move(c);
  return true;
}

bool CellFromText(std::string_view text, SurveyCell& cell, std::string& reason) {
  SurveyCell c;
  if (Trimmed(text).empty()) {
    reason = "no description";
    return false;
  }
  if (!ReadTownship(text, c.location, reason)) return false;
  // ReadTownship accepts half sections, but a half is no cell of the grid, so it is refused here.
  if (c.location.half != 0) {
    reason = "'" + Shown(text) + "' is a half section, not a cell";
    return false;
  }
  if (!Finish(c, reason)) return false;
  cell = std::move(c);
  return true;
}

bool ParseFieldNames(std::string_view text, FieldNames& names, std::string& error) {
  FieldNames n;
  // Each comma-separated item must be PART=FIELD; an item with no '=' or nothing after it leaves
  // field empty and fails. Part names are compared exactly, in lower case.
  for (const std::string& item : SplitParts(text, ",")) {
    const std::size_t eq = item.find('=');
    const std::string part = std::string(Trimmed(std::string_view(item).substr(0, eq)));
    const std::string field =
        eq == std::string::npos ? "" : std::string(Trimmed(std::string_view(item).substr(eq + 1)));
    if (field.empty()) {
      error = "--fields takes PART=FIELD pairs, not '" + Shown(item) + "'";
      return false;
    }
    std::string* slot = part == "meridian"   ? &n.meridian
                        : part == "range"    ? &n.range
                        : part == "township" ? &n.township
                        : part == "section"  ? &n.section
                        : part == "quarter"  ? &n.quarter
                        : part == "lsd"      ? &n.lsd
                                             : nullptr;
    if (slot == nullptr) {
      error = "--fields: '" + Shown(part) +
              "' is no part (meridian, range, township, section, quarter, lsd)";
      return false;
    }
    // A filled slot means the part was named before.
    if (!slot->empty()) {
      error = "--fields names the " + part + " twice";
      return false;
    }
    *slot = field;
  }
  if (n.meridian.empty() || n.range.empty() || n.township.empty()) {
    error = "--fields needs at least meridian=, range= and township=";
    return false;
  }
  names = std::move(n);
  return true;
}

const PresetNames& AtsPreset() {
  // Each list ends in nullptr after its spellings, the LSD list after three of them.
  static const PresetNames kPreset = {
      {"MER", "MERIDIAN", "M", "MERID", nullptr},
      {"RGE", "RANGE", "RNG", "R", nullptr},
      {"TWP", "TOWNSHIP", "TWN", "T", nullptr},
      {"SEC", "SECTION", "SECT", "S", nullptr},
      {"QS", "QTR", "QUARTER", "QSEC", nullptr},
      {"LS", "LSD", "LEGALSUB", nullptr, nullptr},
  };
  return kPreset;
}

bool ParseCornerFields(std::string_view text, CornerFields& fields, std::string& error) {
  const std::vector<std::string> items = SplitParts(text, ",");
  // Exactly eight items, and a ",," anywhere fails whatever SplitParts makes of it.
  if (items.size() != 8 || text.find(",,") != std::string_view::npos) {
    error = "--corners takes eight field names NE_E,NE_N,NW_E,NW_N,SW_E,SW_N,SE_E,SE_N";
    return false;
  }
  CornerFields f;
  for (std::size_t i = 0; i < 8; ++i) {
    f[i] = std::string(Trimmed(items[i]));
    // Catches items that are only blanks, such as " ".
    if (f[i].empty()) {
      error = "--corners: field " + std::to_string(i + 1) + " has no name";
      return false;
    }
  }
  fields = std::move(f);
  return true;
}

bool ReadCoordinate(std::string_view text, double& value) {
  return ReadFiniteReal(Trimmed(text), value);
}

GridCheck::Box GridCheck::BoxOf(const GeoRing& ring) {
  // Starts inverted (south above north, west east of east) so the first vertex sets all four
  // sides; an empty ring keeps it inverted.
  Box box = {90, -90, 180, -180};
  for (const GeoVertex& v : ring)
    box = {std::min(box.south, v.latitude), std::max(box.north, v.latitude),
           std::min(box.west, v.longitude), std::max(box.east, v.longitude)};
  return box;
}

GridCheck::Township& GridCheck::Find(const TownshipLocation& l) {
  const std::uint32_t key = TownshipKey(l);
  // Cells of one township tend to come together, so the last one found is returned without a map
  // lookup; last_ stays valid because the map's nodes do not move.
  if (last_ != nullptr && key == lastKey_) return *last_;
  auto it = townships_.find(key);
  if (it == townships_.end()) {
    Township t;
    std::vector<TownshipCell> cells;
    // A township the grid cannot outline is still stored, with no bits set, so Exists answers
    // false for it without working it out again.
    if (TownshipCells(MeridianLabelOf(l), l.township, l.range, TownshipArea::kSection, cells, nullptr,
                      l.aType ? '3' : '0'))
      for (const TownshipCell& c : cells) {
        // Only sections 1 to 36 have a slot in the bitsets and box array.
        if (c.section < 1 || c.section > 36) continue;
        const auto s = static_cast<std::size_t>(c.section);
        t.boxes[s] = BoxOf(c.ring);
        t.present.set(s);
        t.whole.set(s, !c.meridianCut && !c.correctionCut && c.specialKind == 0);
      }
    // Bit 0, the township itself, exists when any of its sections does.
    t.present.set(0, t.present.any());
    it = townships_.emplace(key, t).first;
  }
  lastKey_ = key;
  last_ = &it->second;
  return *last_;
}

bool GridCheck::Exists(const SurveyCell& cell) {
  // Section 0 tests bit 0, the township; a quarter or LSD tests only its section's bit.
  return Find(cell.location).present.test(static_cast<std::size_t>(cell.location.section));
}

double GridCheck::DistanceKm(const SurveyCell& cell, double latitude, double longitude) {
  const TownshipLocation& l = cell.location;
  Township& t = Find(l);
  const auto s = static_cast<std::size_t>(l.section);
  // Only section 0 needs the township's own outline, made once: outlined is set even when the
  // outline fails, so it is not tried again.
  if (s == 0 && !t.outlined) {
    // The township's own outline, with the road allowances around its
    // sections, once it is asked for.
    TownshipCell township;
    if (TownshipCellOutline(MeridianLabelOf(l), l.township, l.range, 0, 0, "", false, township,
                            l.aType ? '3' : '0'))
      t.boxes[0] = BoxOf(township.ring);
    t.outlined = true;
  }
  Box box = t.boxes[s];
  // Only a section no line cuts is split; a quarter or LSD of a cut section takes the whole
  // section's box.
  if (s != 0 && t.whole.test(s) && (l.lsd != 0 || !l.quarter.empty())) {
    // The LSDs run east to west along the south row of a section, west to
    // east along the next, and so on; a quarter is a quarter of the box.
    int row = 0, column = 0, parts = 2;  // row from the south, column from the east
    if (l.lsd != 0) {
      parts = 4;
      row = (l.lsd - 1) / 4;
      // LSD 7: row (7-1)/4 = 1, an odd row runs west to east, so column 3 - 2 = 1, the second from
      // the east in the second row from the south, within the SE quarter.
      column = row % 2 == 0 ? (l.lsd - 1) % 4 : 3 - (l.lsd - 1) % 4;
    } else {
      // A north quarter is the upper row and a west one the far column: SW gives row 0, column 1.
      row = l.quarter[0] == 'N';
      column = l.quarter[1] == 'W';
    }
    const double height = (box.north - box.south) / parts, width = (box.east - box.west) / parts;
    box.south += row * height;
    box.north = box.south + height;
    box.east -= column * width;
    box.west = box.east - width;
  }
  // Each distance is zero on an axis where the point lies within the box, so a point inside gives
  // 0.
  const double north = std::max({0.0, latitude - box.north, box.south - latitude});
  const double east = std::max({0.0, longitude - box.east, box.west - longitude});
  // Degrees of longitude shrink by the cosine of the point's latitude, and the two sides are
  // combined on a plane: 0.01 degree north of the box is about 1.11 km.
  return kKmPerDegree * std::hypot(north, east * std::cos(latitude * kDegToRad));
}

}  // namespace ostrel::gis::survey
