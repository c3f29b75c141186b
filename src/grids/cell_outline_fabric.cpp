// Laying out the fabric of one township for its cell outlines: its survey
// system and special kind, its correction fields, its range and the
// latitude lines of its rows, as the conversions lay them out.
#include <string>

#include "geodesy/conventions.h"
#include "grids/cell_outline_fabric.h"
#include "grids/special_township.h"
#include "grids/township_march.h"

namespace ostrel::outline {

namespace {

// The checks of the numbers that name a township: the label, the township
// and range numbers, and a system digit that suits the label.
bool NamesTownship(const std::string& labelText, int townshipNumber, int range, char digit,
                   township::MeridianLabel& label) {
  if (labelText.size() != 2 || !township::ParseMeridianLabel(labelText, label)) return false;
  if (townshipNumber < 1 || townshipNumber > township::kMaxTownship) return false;
  if (range < 1 || range > township::kMaxRange) return false;
  if (digit < '0' || digit > '5') return false;
  const int system = digit - '0';
  if (system == 4 && !(label.letter == 'W' && label.number > 4)) return false;
  if (system == 5 && label.number != 1) return false;
  return true;
}

// The survey system (f.system), the special kind (f.kind) and whether the
// township is A-type: a probe code through the normaliser gives them for
// the systems 0 to 3. normalized is the normalised probe code. False when
// the normaliser refuses the township.
bool FindSurveySystem(const std::string& labelText, int townshipNumber, int range, char digit,
                      Fabric& f, bool& aType, std::string& normalized) {
  int system = digit - '0';
  int kind = 0;
  aType = false;
  if (system <= 3) {
    const std::string code = "1" + labelText + WriteZeroPadded(townshipNumber, 3) +
                             WriteZeroPadded(range, 2) + "0101SE" + digit + "L";
    int status = 9000;
    NormalizeTownshipCode(code, normalized, status);
    if (status >= 9000) return false;
    aType = status >= 50;
    kind = aType ? status - 50 : status;
    system = normalized[14] - '0';
  }
  f.system = system;
  f.kind = kind;
  return true;
}

// A special township: the corner of its irregular line, from the corner pass
// of the normalised probe code; the township itself is laid out in the third
// system. False when the corner pass fails.
bool FindSpecialCorner(const township::MeridianLabel& label,
                       const township::MeridianPair& meridians, const std::string& normalized,
                       Fabric& f) {
  const int cornerTownship = std::stoi(normalized.substr(3, 3));
  const int cornerRange = std::stoi(normalized.substr(6, 2));
  if (!township::SpecialTownshipCornerPass(label, meridians, cornerTownship, cornerRange,
                                           normalized.substr(12, 2), f.cornerLatitude,
                                           f.cornerLongitude))
    return false;
  f.system = 3;
  return true;
}

// The range: the scales on the township's base line, the range edges with
// their road allowance, the next meridian's line and where the sections end
// against it, and the frame of the boundary corrections. False when the
// range lies wholly past the next meridian (or there is none).
bool LayOutFabricRange(const township::MeridianLabel& label,
                       const township::MeridianPair& meridians,
                       const township::TownshipMarch& march,
                       const township::LongitudeCorrectionFields& line, Fabric& f) {
  f.adjacent = township::AdjacentBaseLineAt(march, f.township, township::AdjacentBaseRule::kLayout);
  const double ownBase = march.BaseLine(township::BaseLineOf(f.township));
  f.ownScale = township::FLon(ownBase);
  f.extent = township::kSectionExtent[township::ColumnWidthIndex(f.system)];
  const double w6 = 6.0 * (f.extent / f.ownScale);
  f.edges = township::LayOutRange(label.letter, meridians.meridian, f.range, w6, line.lineR,
                                  line.lineR1);
  f.roadAllowance =
      f.roads ? (f.extent - township::kSectionProper) * f.edges.kappa / f.ownScale : 0.0;
  if (!meridians.hasNext) return false;
  // The columns are laid out from the range as it would be whole; the cut
  // moves the edges the boundary corrections and the bow are measured on.
  f.columns = f.edges;
  f.meridianLine = meridians.next + line.nextMeridian;
  f.meridianQ = township::MeridianTestLine(label.letter, f.meridianLine, f.roadAllowance);
  if (label.letter != 'W') f.meridianQ = f.meridianLine;
  if (!township::ClipRangeAtMeridian(label.letter, f.meridianLine, f.roadAllowance, f.edges.east,
                                     f.edges.west))
    return false;
  f.frame = township::MakeRangeFrame(label.letter, f.range, f.township, f.adjacent.side, f.edges,
                                     w6, 6.0 * f.extent / township::FLon(f.adjacent.latitude),
                                     f.meridianLine, f.roadAllowance);
  return true;
}

// The latitude lines, row by row as the conversions march them, with each
// row's road allowance and the 99-foot allowances of a special township's
// cut lines.
void LayOutLatitudeLines(const township::TownshipMarch& march, Fabric& f) {
  double yRow = march.South(f.township);
  for (int row = 1; row <= 6; ++row) {
    double fRow = 0.0;
    const double h = township::TownshipMarch::RowHeight(f.system, row, yRow, fRow);
    const int rowIndex = township::RowHeightIndexOfRow(f.system, row);
    const double ra =
        f.roads ? (township::kSectionExtent[rowIndex] - township::kSectionProper) / fRow : 0.0;
    const double lsdHeight = township::LsdHeightFeet(f.system) / fRow;
    const int base = 5 * (row - 1);
    f.y[base] = yRow;
    for (int k = 1; k <= 4; ++k) f.y[base + k] = f.roads ? yRow + ra + (k - 1) * lsdHeight
                                                         : (k == 1 ? yRow : yRow + (k - 1) * lsdHeight);
    for (int k = 0; k <= 4; ++k) f.rowRoad[base + k] = ra;
    if (row == 1) f.rowRa99 = township::kRoadAllowance99 / fRow;
    yRow = yRow + h;
  }
  f.y[kLines - 1] = yRow;
  f.ra99 = township::kRoadAllowance99 / f.ownScale;
}

}  // namespace

bool LayOutFabric(const std::string& labelText, int townshipNumber, int range, char digit,
                  Fabric& f, TownshipFabricInfo& info) {
  township::MeridianLabel label;
  if (!NamesTownship(labelText, townshipNumber, range, digit, label)) return false;
  bool aType = false;
  std::string normalized;
  if (!FindSurveySystem(labelText, townshipNumber, range, digit, f, aType, normalized))
    return false;
  const township::MeridianPair meridians = township::MeridiansOf(label, digit - '0');
  if (f.kind > 0 && !FindSpecialCorner(label, meridians, normalized, f)) return false;
  f.label = labelText;
  f.township = townshipNumber;
  f.range = range;
  f.digit = digit;
  f.letter = label.letter;
  f.roads = township::HasRoadAllowances(f.system);
  info.system = f.system;
  info.specialKind = f.kind;
  info.aType = aType;

  const std::string probe =
      township::CorrectionProbe(label, townshipNumber, range, "0101SE", f.system, 'L');
  township::LongitudeCorrectionFields line;
  if (!township::ReadLatitudeCorrectionFields(probe, f.own, f.other) ||
      !township::ReadLongitudeCorrectionFields(probe, line))
    return false;

  const township::TownshipMarch march(f.system);
  if (!LayOutFabricRange(label, meridians, march, line, f)) return false;
  LayOutLatitudeLines(march, f);
  return true;
}

}  // namespace ostrel::outline
