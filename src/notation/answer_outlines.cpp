// Cell outlines of the conversion's answers: the survey cell of a source
// location, or of a destination's location code.
#include <string>

#include "notation/converter_steps.h"

namespace ostrel::convert {

namespace {

// The outline of a block or a whole map sheet read as a BC/NTS location.
GeoRing NtsOutlineOfExtent(const NtsLocation& l) {
  // Only the parts down to the block are copied into the cell; an extent of 2 asks for the 50k
  // sheet, 3 for the 250k sheet, and any other value falls back to the block.
  NtsCell cell;
  cell.primary = l.primary;
  cell.lettered = l.lettered;
  cell.sixteenth = l.sixteenth;
  cell.block = l.block;
  NtsArea area = NtsArea::kBlock;
  if (l.extent == 2) area = NtsArea::kSheet50k;
  else if (l.extent == 3) area = NtsArea::kSheet250k;
  // An empty ring means there is no outline, here and in every function below.
  if (!NtsCellOutline(cell, area)) return {};
  return std::move(cell.ring);
}

}  // namespace

GeoRing TownshipOutline(const TownshipLocation& l, char area) {
  TownshipArea cellArea = TownshipArea::kSection;
  std::string quarter = l.quarter;
  // The finest part given wins. Section 0 means the whole township; then an LSD comes before a
  // quarter, and a quarter before a half. Only an area of R or r, with nothing finer given, asks
  // for the section with its road allowance.
  if (l.section == 0) cellArea = TownshipArea::kTownship;
  else if (l.lsd > 0) cellArea = TownshipArea::kLsd;
  else if (!l.quarter.empty()) cellArea = TownshipArea::kQuarter;
  else if (l.half != 0) {
    cellArea = TownshipArea::kHalf;
    // The half's letter travels in the quarter argument, so section 12 with half 'N' asks for
    // kHalf with quarter text "N".
    quarter = std::string(1, l.half);
  } else if (area == 'R' || area == 'r') cellArea = TownshipArea::kSectionWithRoad;
  TownshipCell cell;
  if (!TownshipCellOutline(MeridianLabelOf(l), l.township, l.range, cellArea, l.section, l.lsd,
                           quarter, cell))
    return {};
  return std::move(cell.ring);
}

GeoRing NtsOutlineOfCode(const std::string& code, bool quarter) {
  // Only the fixed 16-character code is read; any other length, or a field that is not a number,
  // gives an empty ring.
  if (code.size() != 16) return {};
  NtsCell cell;
  int sixteenth = 0, unit = 0;
  if (!ReadSmallNumber(CutView(code, 2, 3), cell.primary) ||
      !ReadSmallNumber(CutView(code, 6, 2), sixteenth) ||
      !ReadSmallNumber(CutView(code, 9, 3), unit))
    return {};
  cell.lettered = code[4];
  cell.sixteenth = sixteenth;
  cell.block = code[7];
  cell.unit = unit;
  cell.quarter = code[11];
  // The caller's flag picks the quarter unit over the whole unit.
  if (!NtsCellOutline(cell, quarter ? NtsArea::kQuarterUnit : NtsArea::kUnit)) return {};
  return std::move(cell.ring);
}

GeoRing FrontierOutlineOfCode(const std::string& code, bool unit) {
  if (code.size() != 16) return {};
  FrontierCell cell;
  if (!ReadSmallNumber(CutView(code, 2, 2), cell.latitude) ||
      !ReadSmallNumber(CutView(code, 4, 2), cell.latitudeMinutes) ||
      !ReadSmallNumber(CutView(code, 6, 3), cell.longitude) ||
      !ReadSmallNumber(CutView(code, 9, 2), cell.longitudeMinutes) ||
      !ReadSmallNumber(CutView(code, 11, 2), cell.section))
    return {};
  // A section field read as 0 stands for section 100, which two digits cannot hold.
  if (cell.section == 0) cell.section = 100;
  // The unit letter is taken only when a unit is asked for; otherwise the cell gets 0.
  cell.unit = unit ? code[12] : 0;
  if (!FrontierCellOutline(cell)) return {};
  return std::move(cell.ring);
}

// An NTS block or map sheet read as a whole is the whole block or sheet.
void SourceOutline(const Reading& r, System from, char area, GeoRing& surveyedCell,
                   GeoRing& cell) {
  // A township's surveyed cell, when present, is moved into the answer and used instead of the
  // computed outline. An NTS block or sheet comes from its extent. Otherwise the code's sixteenth
  // character, 'Q' or 'U', picks the finer area. When no case matches, cell is left as it was.
  if (r.isTownship)
    cell = surveyedCell.empty() ? TownshipOutline(r.township, area) : std::move(surveyedCell);
  else if (r.isNts && r.nts.extent > 0)
    cell = NtsOutlineOfExtent(r.nts);
  else if (from == System::BcNts)
    cell = NtsOutlineOfCode(r.texts.code, r.texts.code[15] == 'Q');
  else if (from == System::Frontier)
    cell = FrontierOutlineOfCode(r.texts.code, r.texts.code[15] == 'U');
}

}  // namespace ostrel::convert
