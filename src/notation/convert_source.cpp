// The source side of the conversion: reading a value in its system (or in
// the one system that reads it, when detected), and the source step that
// carries it to latitude and longitude.
#include <algorithm>
#include <iterator>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "grids/township_status.h"
#include "notation/angle_notation.h"
#include "notation/converter_steps.h"
#include "notation/frontier_notation.h"
#include "notation/grid_notation.h"
#include "notation/status_words.h"
#include "notation/text_tokens.h"

namespace ostrel {

using namespace convert;

namespace {

// The systems a value of unknown system may be written in, in the order
// they are tried.
constexpr System kDetectable[] = {System::Township, System::BcNts,  System::Frontier,
                                  System::LatLon,   System::Utm,    System::Military};

// ---------------------------------------------------------------------------
// Reading a source
// ---------------------------------------------------------------------------

// The optional fields after a survey location: north and east offsets in
// metres, or the reference point and the two offsets (the columns the
// conversion to a survey grid writes).
bool ReadSurveyFields(const std::vector<std::string_view>& f, Reading& r, std::string& error) {
  if (f.size() == 1) return true;
  if (f.size() != 3 && f.size() != 4) {
    error = "expected a location, optionally with its reference point and north and east "
            "offsets; got " + std::to_string(f.size()) + " fields";
    return false;
  }
  std::size_t at = 1;
  if (f.size() == 4) {
    r.point = UpperCase(Trim(f[at++]));
    int row = 0, column = 0;
    if (!PointRowColumn(r.point, row, column)) {
      error = "reference point '" + Shown(f[1]) + "' is not one of NW NC NE WC CC EC SW SC SE";
      return false;
    }
  }
  if (!ReadFiniteReal(f[at], r.north) || !ReadFiniteReal(f[at + 1], r.east)) {
    error = "offsets '" + Shown(f[at]) + "' and '" + Shown(f[at + 1]) +
            "' are not numbers of metres";
    return false;
  }
  r.texts.north = WriteDistance(r.north);
  r.texts.east = WriteDistance(r.east);
  return true;
}

// One value written as the tool writes an answer: "cell REF north east",
// blanks or tabs between. The cell's text and the three fields apart;
// false for any other text.
bool SplitAnswerLine(std::string_view text, std::vector<std::string_view>& fields) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::string_view words[3];
  std::size_t end = text.size();
  for (int k = 2; k >= 0; --k) {
    while (end > 0 && blank(text[end - 1])) --end;
    std::size_t begin = end;
    while (begin > 0 && !blank(text[begin - 1])) --begin;
    if (begin == end || begin == 0) return false;
    words[k] = text.substr(begin, end - begin);
    end = begin;
  }
  int row = 0, column = 0;
  double north = 0, east = 0;
  if (!PointRowColumn(UpperCase(words[0]), row, column) || !ReadFiniteReal(words[1], north) ||
      !ReadFiniteReal(words[2], east))
    return false;
  fields = {text.substr(0, end), words[0], words[1], words[2]};
  return true;
}

// Offsets written in words from a named corner: "200 m N and 150 m W of
// the SE corner of 12-34-5-W5" (metres or feet, one offset or two, either
// order): the cell's text, the corner and the offsets in metres as the
// answer line's fields. False for any other text.
bool ReadCornerWords(std::string_view text, std::string& cell, std::string& corner,
                     std::string& north, std::string& east) {
  static const std::regex kWords(
      R"(^\s*([0-9]+(?:\.[0-9]+)?)\s*(M|METRES?|METERS?|FT|FEET|FOOT)\.?\s+(N|S|E|W|NORTH|SOUTH|EAST|WEST))"
      R"((?:\s*,?\s*(?:AND\s+)?([0-9]+(?:\.[0-9]+)?)\s*(M|METRES?|METERS?|FT|FEET|FOOT)\.?\s+)"
      R"((N|S|E|W|NORTH|SOUTH|EAST|WEST))?\s+OF\s+(?:THE\s+)?(NE|NW|SE|SW)\s+CORNER\s+OF\s+(.+)$)");
  const std::string upper = UpperCase(text);
  std::smatch m;
  if (upper.find("CORNER") == std::string::npos || !std::regex_match(upper, m, kWords))
    return false;
  double offsets[2] = {0, 0};  // north, east
  bool given[2] = {false, false};
  for (int k = 0; k < 2; ++k) {
    if (!m[1 + 3 * k].matched) continue;
    double value = 0;
    if (!ReadFiniteReal(m[1 + 3 * k].str(), value)) return false;
    if (m[2 + 3 * k].str()[0] == 'F') value *= 0.3048;
    const char direction = m[3 + 3 * k].str()[0];
    const int axis = direction == 'N' || direction == 'S' ? 0 : 1;
    if (given[axis]) return false;  // two offsets along one axis
    given[axis] = true;
    offsets[axis] = direction == 'S' || direction == 'W' ? -value : value;
  }
  corner = m[7].str();
  cell = std::string(Trim(text.substr(static_cast<std::size_t>(m.position(8)))));
  north = WriteDistance(offsets[0]);
  east = WriteDistance(offsets[1]);
  return true;
}

// A survey grid's location and its optional fields.
bool ReadSurveySource(System from, const std::vector<std::string_view>& f, Reading& r,
                      std::string& error) {
  SourceTexts& in = r.texts;
  std::vector<std::string_view> answer;
  if (f.size() == 1 && SplitAnswerLine(f[0], answer)) return ReadSurveySource(from, answer, r, error);
  std::string cell, corner, north, east;
  if (f.size() == 1 && ReadCornerWords(f[0], cell, corner, north, east))
    return ReadSurveySource(from, {cell, corner, north, east}, r, error);
  switch (from) {
    case System::Township: {
      if (!ReadTownship(f[0], r.township, error) || !ReadSurveyFields(f, r, error)) return false;
      r.isTownship = true;
      return true;
    }
    case System::BcNts: {
      NtsLocation& l = r.nts;
      if (!ReadNts(f[0], l, error) || !ReadSurveyFields(f, r, error)) return false;
      r.isNts = true;
      if (l.extent > 0) return true;
      in.code = "2" + WriteZeroPadded(l.primary, 3) + l.lettered + WriteZeroPadded(l.sixteenth, 2) +
                l.block + WriteZeroPadded(l.unit, 3) + (l.quarter ? l.quarter : ' ') + r.point +
                "0" + (l.quarter ? 'Q' : 'U');
      return true;
    }
    case System::Frontier: {
      FrontierLocation l;
      if (!ReadFrontier(f[0], l, error) || !ReadSurveyFields(f, r, error)) return false;
      in.code = "3" + WriteZeroPadded(l.latitude, 2) + WriteZeroPadded(l.latitudeMinutes, 2) +
                WriteZeroPadded(l.longitude, 3) + WriteZeroPadded(l.longitudeMinutes, 2) +
                WriteZeroPadded(l.section % 100, 2) + (l.unit ? l.unit : ' ') + r.point +
                (l.unit ? 'U' : 'S');
      return true;
    }
    default:
      return false;
  }
}

// A position in degrees or in a projection's or grid's numbers, given as
// one field (whole) or as its fields.
bool ReadNumberSource(System from, const std::vector<std::string_view>& f, bool whole,
                      const std::string& zone, const std::string& parameters, Reading& r,
                      std::string& error) {
  SourceTexts& in = r.texts;
  switch (from) {
    case System::LatLon: {
      double lat = 0, lon = 0;
      if (!(whole ? ReadLatLon(f[0], lat, lon, error) : ReadLatLon(f[0], f[1], lat, lon, error)))
        return false;
      // The texts are written where a routine reads them (from degrees).
      r.hasDegrees = true;
      r.degrees = {RoundedAsWritten(lat, 6), RoundedAsWritten(lon, 6)};
      return true;
    }
    case System::Utm: {
      UtmPosition p;
      if (!(whole ? ReadUtm(f[0], p, error) : ReadUtm(f[0], f[1], f[2], p, error))) return false;
      in.zone = UtmZoneText(p.zone, p.band);
      in.north = WriteDistance(p.northing);
      in.east = WriteDistance(p.easting);
      return true;
    }
    case System::TransverseMercator:
    case System::Lambert:
    case System::Polyconic: {
      double e = 0, n = 0;
      if (!(whole ? ReadEastingNorthing(f[0], e, n, error)
                  : ReadEastingNorthing(f[0], f[1], e, n, error)))
        return false;
      in.zone = zone;
      in.parameters = parameters;
      in.north = WriteDistance(n);
      in.east = WriteDistance(e);
      return true;
    }
    case System::Military: {
      if (!whole) {
        error = "a military grid reference is one field";
        return false;
      }
      if (!ReadMilitary(f[0], in.reference, error)) return false;
      in.zone = zone;
      return true;
    }
    default:
      return false;
  }
}

bool ReadSourceFields(System from, const std::vector<std::string_view>& f, std::size_t count,
                      const std::string& zone, const std::string& parameters, Reading& r,
                      std::string& error) {
  const bool whole = f.size() == 1;
  if (!whole && !IsSurveyGrid(from) && f.size() != count) {
    error = "expected " + std::to_string(count) + " input fields, got " + std::to_string(f.size());
    return false;
  }
  for (std::string_view field : f)
    if (field.find_first_not_of(' ') == std::string_view::npos) {  // blanks alone
      error = "empty input";
      return false;
    }
  if (IsSurveyGrid(from)) return ReadSurveySource(from, f, r, error);
  return ReadNumberSource(from, f, whole, zone, parameters, r, error);
}

// Reads the source's fields. Pasted numbers of the other systems may hold
// Unicode minus signs, dashes, spaces and primes: those are made ASCII
// first (the survey grids' readers do it themselves).
bool ReadSource(System from, const std::vector<std::string_view>& f, std::size_t count,
                const std::string& zone, const std::string& parameters, Reading& r,
                std::string& error) {
  bool ascii = true;
  if (!IsSurveyGrid(from))
    for (std::string_view field : f) {
      unsigned char bits = 0;  // every byte's high bit, gathered
      for (char c : field) bits |= static_cast<unsigned char>(c);
      ascii = ascii && bits < 0x80;
    }
  if (ascii) return ReadSourceFields(from, f, count, zone, parameters, r, error);
  std::vector<std::string> folded;
  folded.reserve(f.size());
  for (std::string_view field : f) folded.push_back(FoldText(field));
  return ReadSourceFields(from, std::vector<std::string_view>(folded.begin(), folded.end()), count,
                          zone, parameters, r, error);
}

// Every system that reads the fields joined into one text; exactly one
// must. False with the error when none or several do.
bool ReadByTheOneSystem(const std::vector<std::string_view>& fields, const std::string& zone,
                        const std::string& parameters, Reading& r, System& from,
                        std::string& error) {
  std::string joined;
  for (std::string_view f : fields) joined += (joined.empty() ? "" : " ") + std::string(f);
  const std::vector<std::string_view> whole{joined};
  System readers[std::size(kDetectable)];
  std::size_t count = 0;
  for (System s : kDetectable) {
    Reading candidate;
    std::string candidateError;
    if (ReadSource(s, whole, 1, zone, parameters, candidate, candidateError) &&
        (s != System::Military || HasMilitaryShape(candidate.texts.reference))) {
      if (count == 0) r = std::move(candidate);
      readers[count++] = s;
    }
  }
  if (count == 0) {
    error = "no system reads '" + Shown(Trim(joined)) +
            "' (tried dls, nts, frontier, latlon, utm, mgrs)";
    return false;
  }
  if (count > 1) {
    error = "'" + Shown(Trim(joined)) + "' reads as " + SystemName(readers[0]);
    for (std::size_t k = 1; k < count; ++k)
      error += (k + 1 == count ? " and " : ", ") + std::string(SystemName(readers[k]));
    error += ": give --from";
    return false;
  }
  from = readers[0];
  return true;
}

// ---------------------------------------------------------------------------
// The source step
// ---------------------------------------------------------------------------

// The centre of an NTS area larger than a unit (a block, a map sheet): the
// middle of the box of the corners of its corner units. The cells follow
// meridians and parallels, so the box is the area.
bool NtsAreaCentre(const std::string& options, const NtsLocation& l, GeoPoint& at, int& status) {
  static constexpr char kCornerBlocks[] = {'A', 'D', 'I', 'L'};
  static constexpr int kCornerSheets[] = {1, 4, 13, 16};
  static constexpr int kCornerUnits[] = {1, 10, 91, 100};
  static constexpr const char* kCorners[] = {"NE", "NW", "SE", "SW"};
  const std::span<const char> blocks =
      l.extent == 1 ? std::span<const char>(&l.block, 1) : std::span<const char>(kCornerBlocks);
  const std::span<const int> sheets = l.extent == 3 ? std::span<const int>(kCornerSheets)
                                                    : std::span<const int>(&l.sixteenth, 1);
  double south = 90, north = -90, west = 180, east = -180;
  bool any = false;
  status = kFailure;
  for (int sheet : sheets)
    for (char block : blocks)
      for (int unit : kCornerUnits)
        for (const char* corner : kCorners) {
          SourceTexts in;
          in.code = "2" + WriteZeroPadded(l.primary, 3) + l.lettered + WriteZeroPadded(sheet, 2) +
                    block + WriteZeroPadded(unit, 3) + " " + corner + "0U";
          StepTexts t;
          StepOutputs out = t.Outputs();
          SystemToGeographic(System::BcNts, options, in, out);
          GeoPoint p;
          if (t.status >= kFailure || !ReadGeoTexts(t, p)) {
            status = t.status;
            continue;
          }
          any = true;
          south = std::min(south, p.latitude);
          north = std::max(north, p.latitude);
          west = std::min(west, p.longitude);
          east = std::max(east, p.longitude);
        }
  if (!any) return false;
  status = 0;
  at.latitude = (south + north) / 2;
  at.longitude = (west + east) / 2;
  return true;
}

// The LSD, reference point and area letter a township location is
// converted at: its own, a quarter's point as one of its LSDs' corners, a
// half's centre as a point of one of its quarters, a township's centre as
// the corner of sections 15, 16, 21 and 22.
void TownshipPointAsked(const TownshipLocation& l, const std::string& readPoint, char optionArea,
                        int& lsd, std::string& point, char& area, std::string& note) {
  lsd = l.lsd;
  point = readPoint;
  area = lsd ? 'L' : (optionArea == 'R' || optionArea == 'r' ? 'R' : 'S');
  if (!l.quarter.empty()) {
    int row = 2, column = 2;
    PointRowColumn(readPoint, row, column);
    QuarterPoint(l.quarter, row, column, lsd, point);
    area = 'L';
  } else if (l.half) {
    // The centre of a half: a point of one of its quarters.
    for (const auto& h : kHalves)
      if (h.half == l.half) {
        QuarterPoint(h.quarter, h.row, h.column, lsd, point);
        AddNote(note, std::string("centre of the ") + h.name + " half of the section");
      }
    area = 'L';
  } else if (l.section == 0) {
    // The centre of a township: the corner of sections 15, 16, 21 and 22.
    lsd = 0;
    point = "NW";
    area = 'S';
    AddNote(note, "centre of the township");
  }
}

// An A-type township asked where the grid has none: false with the error.
bool HasATypeTownship(const TownshipLocation& l, const TownshipLocation& cell, int lsd,
                      const std::string& point, char area, std::string& error) {
  if (!l.aType) return true;
  std::string normalized;
  int status = 0;
  NormalizeTownshipCode(TownshipCode(cell, lsd, point, area), normalized, status);
  if (township::NamesATypeTownship(status)) return true;
  error = "township " + WriteZeroPadded(l.township, 3) + " range " + WriteZeroPadded(l.range, 2) +
          " " + MeridianLabelOf(l) + " has no A-type township";
  return false;
}

// The cell a township reading is converted at: its LSD, reference point
// and area, a whole township at section 15, the notes on how it is asked.
// False with the error for an A-type township the grid has none of.
struct TownshipAsked {
  TownshipLocation cell;
  int lsd = 0;
  std::string point;
  char area = 'S';
};

bool AskTownshipCell(const Reading& r, char optionArea, TownshipAsked& asked, std::string& note,
                     std::string& error) {
  const TownshipLocation& l = r.township;
  TownshipPointAsked(l, r.point, optionArea, asked.lsd, asked.point, asked.area, note);
  if (!l.ignored.empty()) AddNote(note, "ignored: " + l.ignored);
  asked.cell = l;
  if (l.section == 0) asked.cell.section = 15;
  return HasATypeTownship(l, asked.cell, asked.lsd, asked.point, asked.area, error);
}

}  // namespace

bool Converter::ReadValue(const std::vector<std::string_view>& fields, Conversion& c,
                          ConvertResult& result) const {
  c.from = options_.from;
  if (options_.detect) return DetectSource(fields, c, result);
  return ReadSource(options_.from, fields, InputFieldCount(), sourceZone_, sourceParameters_,
                    c.reading, result.error);
}

// The plain township forms are read by no other system: no need to ask the
// others (the common case of a column of descriptions).
bool Converter::DetectSource(const std::vector<std::string_view>& fields, Conversion& c,
                             ConvertResult& result) const {
  TownshipLocation plain;
  std::string plainError;
  if (fields.size() == 1 && ReadPlainTownship(fields[0], plain, plainError)) {
    c.reading.township = std::move(plain);
    c.reading.isTownship = true;
    c.from = System::Township;
  } else if (!ReadByTheOneSystem(fields, sourceZone_, sourceParameters_, c.reading, c.from,
                                 result.error)) {
    return false;
  }
  c.note = std::string("from ") + SystemName(c.from);
  return true;
}

bool Converter::ReadOnly(std::string_view text, SourceReading& reading,
                         std::string& error) const {
  Conversion c;
  ConvertResult result;
  if (!ReadValue({text}, c, result)) {
    error = result.error;
    return false;
  }
  const Reading& r = c.reading;
  reading = SourceReading();
  reading.from = c.from;
  reading.north = r.texts.north;
  reading.east = r.texts.east;
  if (r.isTownship) {
    const TownshipLocation& l = r.township;
    TownshipAsked a;
    if (!AskTownshipCell(r, options_.area, a, c.note, error)) return false;
    reading.code = TownshipCode(a.cell, a.lsd, a.point, a.area);
    // A quarter, half or township is read as a corner of one of its cells.
    if (!l.quarter.empty()) AddNote(c.note, "centre of the " + l.quarter + " quarter");
    if (!l.quarter.empty() || l.half || l.section == 0)
      AddNote(c.note, "at the " + a.point + " corner of " +
                          (a.lsd ? "LSD " + std::to_string(a.lsd)
                                 : "section " + std::to_string(a.cell.section)));
  } else if (r.isNts && r.nts.extent > 0) {
    reading.ntsExtent = r.nts.extent;
    AddNote(c.note, NtsAreaName(r.nts));
  } else if (IsSurveyGrid(c.from)) {
    reading.code = r.texts.code;
  } else if (c.from == System::LatLon) {
    reading.latitude = r.degrees.latitude;
    reading.longitude = r.degrees.longitude;
  } else if (c.from == System::Military) {
    reading.otherLettering = standardRowsFrom_;
    reading.reference =
        standardRowsFrom_ ? OtherMilitaryLettering(r.texts.reference) : r.texts.reference;
  } else {
    reading.zone = r.texts.zone;
  }
  reading.note = std::move(c.note);
  return true;
}

bool Converter::SourceStep(Conversion& c, ConvertResult& result) const {
  const Reading& r = c.reading;
  if (r.isNts && !r.nts.ignored.empty()) AddNote(c.note, "ignored: " + r.nts.ignored);
  if (r.isNts && r.nts.extent > 0) {
    if (!NtsAreaCentre(sourceOptionText_, r.nts, c.at, c.sourceStatus)) {
      result.error = FailureWords(System::BcNts, true, c.sourceStatus);
      return false;
    }
    AddNote(c.note, "centre of " + NtsAreaName(r.nts));
    return true;
  }
  if (r.isTownship) return TownshipSource(c, result);
  if (c.from == System::LatLon && r.hasDegrees) {
    // The point as its texts read: no routine to call.
    if (!std::isfinite(r.degrees.latitude) || !std::isfinite(r.degrees.longitude)) {
      result.error = "no latitude and longitude for this value";
      return false;
    }
    c.at = r.degrees;
    c.asRead = true;
    return true;
  }
  StepTexts t;
  if (c.from == System::Military) {
    if (!MilitarySource(r.texts, t, result)) return false;
  } else {
    StepOutputs out = t.Outputs();
    SystemToGeographic(c.from, sourceOptionText_, r.texts, out);
  }
  if (t.status >= kFailure) {
    result.error = FailureWords(c.from, true, t.status);
    return false;
  }
  if (!ReadGeoTexts(t, c.at)) {
    result.error = "no latitude and longitude for this value";
    return false;
  }
  c.sourceStatus = t.status;
  c.latitude = std::move(t.latitude);
  c.longitude = std::move(t.longitude);
  return true;
}

// A military reference read in the lettering of the run (the routine reads
// the old one). One the routine refuses that reads in the other lettering
// says so.
bool Converter::MilitarySource(const SourceTexts& texts, StepTexts& t,
                               ConvertResult& result) const {
  SourceTexts in = texts;
  if (standardRowsFrom_) in.reference = OtherMilitaryLettering(texts.reference);
  StepOutputs out = t.Outputs();
  SystemToGeographic(System::Military, sourceOptionText_, in, out);
  if (t.status < kFailure) return true;
  SourceTexts other = texts;
  if (!standardRowsFrom_) other.reference = OtherMilitaryLettering(texts.reference);
  if (other.reference == in.reference) return true;
  StepTexts o;
  StepOutputs otherOut = o.Outputs();
  SystemToGeographic(System::Military, sourceOptionText_, other, otherOut);
  if (o.status >= kFailure) return true;
  result.error = FailureWords(System::Military, true, t.status) + " in the " +
                 (standardRowsFrom_ ? "standard" : "old") +
                 " 100 km row lettering; it reads in the " +
                 (standardRowsFrom_ ? "old" : "standard") + " one (--mgrs-lettering " +
                 (standardRowsFrom_ ? "old" : "standard") + ")";
  return false;
}

// The point from the surveyed cells where they hold it, else from the grid.
bool Converter::TownshipSource(Conversion& c, ConvertResult& result) const {
  const ConvertOptions& o = options_;
  const Reading& r = c.reading;
  TownshipAsked a;
  if (!AskTownshipCell(r, o.area, a, c.note, result.error)) return false;
  const TownshipLocation& cell = a.cell;
  const int lsd = a.lsd;
  const std::string& point = a.point;
  const char area = a.area;
  const bool surveyed =
      o.survey && area != 'R' &&
      SurveyedSource(*o.survey, sourceOptionText_, r, o.outline, c.at, c.surveyedCell, c.note);
  if (o.survey) result.method = surveyed ? kMethodSurvey : kMethodGrid;
  if (o.survey && !surveyed)
    AddNote(c.note, area == 'R' ? "road allowances are not surveyed cells: the grid's position"
                                : "no surveyed cell in " + o.survey->Name() +
                                      ": the grid's position");
  if (!surveyed && !TownshipPoint(sourceOptionText_, cell, lsd, point, area, c.at,
                                  c.sourceStatus, c.note, r.north, r.east, &c.latitude,
                                  &c.longitude)) {
    result.error = FailureWords(System::Township, true, c.sourceStatus);
    return false;
  }
  return true;
}

}  // namespace ostrel
