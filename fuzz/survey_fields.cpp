// The readers of a surveyed layer's field values, fed any text: the parts
// of a cell (the input split at TABs: meridian, range, township, section,
// quarter, LSD), a legal description, and the --fields and --corners
// options. A cell that reads has a label that reads back to the same cell
// and key (a whole A-type township, which the notation reader does not
// take, is checked by its label); a rejection gives a short reason; the
// grid check answers the same twice.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "gis/survey_fields.h"

using namespace ostrel;
using namespace ostrel::fuzz;
using namespace ostrel::gis::survey;

namespace {

GridCheck& Grid() {
  static GridCheck grid;
  return grid;
}

void RequireReason(const std::string& reason, std::string_view text) {
  Require(!reason.empty(), "rejected without a reason: " + std::string(text));
  Require(reason.size() < 400, "a long reason: " + reason);
}

void RequireReadsBack(const SurveyCell& cell) {
  SurveyCell again;
  std::string reason;
  // The notation reader takes no whole A-type township ("028A-29W1"): its
  // label is checked for the A alone.
  if (cell.area == CellArea::kTownship && cell.location.aType) {
    Require(cell.label.size() == 9 && cell.label[3] == 'A', "A-type township labelled " + cell.label);
    return;
  }
  Require(CellFromText(cell.label, again, reason), "'" + cell.label + "' does not read: " + reason);
  Require(again.label == cell.label, "'" + cell.label + "' reads as '" + again.label + "'");
  Require(again.key == cell.key, "'" + cell.label + "' reads with another key");
  Require(again.area == cell.area, "'" + cell.label + "' reads as another area");
  const bool exists = Grid().Exists(cell);
  Require(Grid().Exists(again) == exists, "the grid check of '" + cell.label + "' changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> fields = SplitAt(text, '\t');
  CellParts parts;
  std::string* slots[6] = {&parts.meridian, &parts.range,   &parts.township,
                           &parts.section,  &parts.quarter, &parts.lsd};
  for (std::size_t i = 0; i < 6 && i < fields.size(); ++i) *slots[i] = fields[i];

  SurveyCell cell;
  std::string reason;
  if (CellFromParts(parts, cell, reason)) RequireReadsBack(cell);
  else RequireReason(reason, text);

  reason.clear();
  if (CellFromText(text, cell, reason)) RequireReadsBack(cell);
  else RequireReason(reason, text);

  FieldNames names;
  std::string error;
  if (ParseFieldNames(text, names, error))
    Require(!names.meridian.empty() && !names.range.empty() && !names.township.empty(),
            "--fields accepted without meridian, range and township");
  else
    RequireReason(error, text);

  CornerFields corners;
  error.clear();
  if (ParseCornerFields(text, corners, error)) {
    for (const std::string& f : corners) Require(!f.empty(), "--corners accepted an empty name");
  } else {
    RequireReason(error, text);
  }

  double value = 0;
  if (ReadCoordinate(text, value)) Require(value - value == 0.0, "a coordinate that is not finite");
  return 0;
}
