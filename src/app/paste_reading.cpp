/*
 * Reads a pasted text with the tool's converter in detect mode, then fills a PastedPage for the
 * page of the system it read as. Survey codes are cut back into field texts by per-page tables; a
 * latitude and longitude become magnitudes and hemisphere choices; UTM and military readings are
 * copied as texts. The caller's page changes only when the whole reading succeeds; otherwise error
 * holds a reason in the window's words.
 */
#include "app/paste_reading.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "geodesy/conventions.h"
#include "notation/converter.h"

namespace quorvel {

namespace {

using ostrel::Cut;
using ostrel::Trim;

// A field cut from a location code: its name, first position (from 1) and
// length. The source pages have the destination pages' cuts, without the 2.
struct FieldCut {
  const char* field;
  std::size_t first;
  std::size_t count;
};
// Positions count from 1 in a 16-character code: the location part first, then the two-character
// point, the flag digit (township only) and the area letter last.
constexpr FieldCut kTownshipCuts[] = {
    {"EditMer", 2, 2}, {"EditTwp", 4, 3}, {"EditRge", 7, 2}, {"EditSec", 9, 2}, {"EditLSD", 11, 2}};
constexpr FieldCut kBcNtsCuts[] = {{"EditPQ", 2, 3}, {"EditLQ", 5, 1},   {"EditSix", 6, 2},
                                   {"EditBC", 8, 1}, {"EditUnit", 9, 3}, {"EditQtr", 12, 1}};
constexpr FieldCut kFrontierCuts[] = {{"EditGLat", 2, 2}, {"EditGLatM", 4, 2}, {"EditGLon", 6, 3},
                                      {"EditGLonM", 9, 2}, {"EditSc", 11, 2},  {"EditUnt", 13, 1}};

// What each survey page names its controls and where its code keeps the
// reference point and the area.
struct SurveyPage {
  ostrel::System system;
  Page page;
  const FieldCut* cuts;
  std::size_t cutCount;
  const char* pointGroup;
  std::size_t pointAt;
  const char* areaGroup;
  // The area letters of the code and the items of the page's area group.
  const char* letters;
  const char* items[3];
  const char* north;
  const char* east;
};

// pointAt is where the two-character point starts: 13 after a 12-character location, 14 after
// Frontier's 13.
const SurveyPage kSurveyPages[] = {
    {ostrel::System::Township, Page::TwpRge, kTownshipCuts, std::size(kTownshipCuts), "RadioGroupPt", 13,
     "RadioGroupArea", "LSR", {"LSD", "Sec", "Sec plus road"}, "EditYoff", "EditXoff"},
    {ostrel::System::BcNts, Page::BcNts, kBcNtsCuts, std::size(kBcNtsCuts), "RadioGroupBCPt", 13, "RadioGroupBCArea",
     "QU", {"Qtr", "Unit"}, "EditYOffBC", "EditXOffBC"},
    {ostrel::System::Frontier, Page::Frontier, kFrontierCuts, std::size(kFrontierCuts), "RadioGroupCLPt", 14,
     "RadioGroupCLArea", "US", {"Unit", "Section"}, "EditYOffCL", "EditXOffCL"},
};

// An offset as the page shows it: its start text when none was given.
std::string Offset(const std::string& metres) {
  return Trim(metres).empty() ? std::string("0.0") : Trim(metres);
}

bool FillSurveyPage(const SurveyPage& s, const ostrel::SourceReading& r, PastedPage& out,
                    std::string& error) {
  const std::string& code = r.code;
  // Only a 16-character code has its area letter at the end; any other length, or a letter not in
  // the page's list, is refused.
  const char area = code.size() == 16 ? code[15] : 0;
  const char* letter = area ? std::strchr(s.letters, area) : nullptr;
  if (!letter) {
    error = "'" + code + "' is no location code of the page";
    return false;
  }
  out.page = s.page;
  for (std::size_t k = 0; k < s.cutCount; ++k) {
    std::string text = Trim(Cut(code, s.cuts[k].first, s.cuts[k].count));
    // A section-level code carries "00" as its LSD, which the page shows as an empty field.
    if (s.page == Page::TwpRge && std::string(s.cuts[k].field) == "EditLSD" && area != 'L')
      text.clear();  // the page's "00" for a section
    out.fields.emplace_back(s.cuts[k].field, text);
  }
  out.fields.emplace_back(s.north, Offset(r.north));
  out.fields.emplace_back(s.east, Offset(r.east));
  // The letter's offset in the list picks the item: for TwpRge, "S" is at 1, giving "Sec".
  out.choices.emplace_back(s.areaGroup, s.items[letter - s.letters]);
  out.choices.emplace_back(s.pointGroup, Cut(code, s.pointAt, 2));
  // code[14], the 15th character, is the digit TownshipCode writes as "3" for A-type and "0"
  // otherwise.
  if (s.page == Page::TwpRge) out.ticks.emplace_back("CheckBoxAType", code[14] == '3');
  out.code = code;
  return true;
}

void FillLatLongPage(const ostrel::SourceReading& r, PastedPage& out) {
  out.page = Page::LatLong;
  // Only magnitudes go into the fields; the sign goes to the hemisphere choices instead, so -114.5
  // becomes "114.5" with "W".
  out.fields = {{"EditALatD", ostrel::WriteShortest(std::fabs(r.latitude), 6)},
                {"EditALonD", ostrel::WriteShortest(std::fabs(r.longitude), 6)}};
  out.choices = {{"RGNS", r.latitude < 0 ? "S" : "N"}, {"RGEW", r.longitude < 0 ? "W" : "E"}};
  out.ticks = {{"RadioDeg", true}};
}

bool FillMilitaryPage(const ostrel::SourceReading& r, PastedPage& out, std::string& error) {
  // The zone and band in front of the reference: "11U" of "11UNF12345".
  std::size_t digits = 0;
  while (digits < r.reference.size() && ostrel::IsDigit(r.reference[digits])) ++digits;
  // The band is taken as the character after the digits, so there must be at least one digit and
  // something after them: "11UNF12345" gives zone "11U".
  if (digits == 0 || digits >= r.reference.size()) {
    error = "'" + r.reference + "' has no UTM zone: the Military page takes one";
    return false;
  }
  out.page = Page::Military;
  out.fields = {{"EditMilZn", r.reference.substr(0, digits + 1)}, {"EditMilCode", r.reference}};
  if (r.otherLettering)
    out.note += "; read in the standard 100 km row lettering, given to the page in the old";
  return true;
}

const char* NtsExtentName(int extent) {
  switch (extent) {
    case 1: return "a block";
    case 2: return "a 1:50 000 map sheet";
    default: return "a 1:250 000 map sheet";
  }
}

// The reader's reason in the window's words: the window has no --from.
std::string WindowReason(std::string reason) {
  const std::string tail = ": give --from";
  if (reason.size() >= tail.size() &&
      reason.compare(reason.size() - tail.size(), tail.size(), tail) == 0)
    reason.replace(reason.size() - tail.size(), tail.size(), ": type it into its page");
  return reason;
}

}  // namespace

const std::string* PastedPage::Field(const std::string& name) const {
  for (const auto& [field, text] : fields)
    if (field == name) return &text;
  return nullptr;
}

bool ReadPastedLocation(const std::string& text, const std::string& datum, PastedPage& page,
                        std::string& error) {
  ostrel::ConvertOptions options;
  options.detect = true;
  options.datum = datum;
  ostrel::Converter converter;
  if (!ostrel::Converter::Make(options, converter, error)) return false;
  ostrel::SourceReading r;
  if (!converter.ReadOnly(text, r, error)) {
    error = WindowReason(error);
    return false;
  }
  PastedPage out;
  out.note = r.note;
  // An NTS reading coarser than a unit is refused before any page is chosen; any extent other than
  // 1 or 2 is named a 1:250 000 sheet.
  if (r.ntsExtent > 0) {
    error = "'" + Trim(text) + "' reads as " + NtsExtentName(r.ntsExtent) +
            ": the BC/NTS page takes a unit or a quarter unit";
    return false;
  }
  switch (r.from) {
    case ostrel::System::Township:
    case ostrel::System::BcNts:
    case ostrel::System::Frontier:
      for (const SurveyPage& s : kSurveyPages)
        if (s.system == r.from && !FillSurveyPage(s, r, out, error))
          return false;
      break;
    case ostrel::System::LatLon:
      FillLatLongPage(r, out);
      break;
    case ostrel::System::Utm:
      out.page = Page::Utm;
      out.fields = {{"EditUtm", Trim(r.zone)}, {"EditEast", Trim(r.east)},
                    {"EditNorth", Trim(r.north)}};
      break;
    case ostrel::System::Military:
      if (!FillMilitaryPage(r, out, error)) return false;
      break;
    default:
      error = "'" + Trim(text) + "' reads as no page's system";
      return false;
  }
  // out is built apart and moved in only here, so every failure above leaves the caller's page as
  // it was.
  page = std::move(out);
  return true;
}

}  // namespace quorvel
