/*
 * Builds a planar scene of a survey-grid cell for display. MapOfRun picks the cell, an optional
 * second cell and a point from a completed run, then BuildCellMap outlines the frame around the
 * cell and its subdivisions, and ScaleBarFor picks a round bar length. Cells travel as
 * 16-character codes whose first character names the grid, with fields at fixed positions decoded
 * by the OfCode helpers. Rings are projected onto a local plane: SetOrigin fixes the centre and
 * the metres per degree from GRS 80 radii there, and it must run before Projected, since Project
 * reads those scales.
 */
#include "app/cell_map.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "geodesy/conventions.h"
#include "grids/cell_outline.h"
#include "grids/township_status.h"
#include "notation/conversion_steps.h"
#include "notation/frontier_notation.h"
#include "notation/nts_notation.h"
#include "notation/township_notation.h"

namespace quorvel {

namespace {

using ostrel::Cut;

// GRS 80, the figure of NAD83 (Clarke 1866 of NAD27 differs by less than a
// hundredth of a percent in its radii: nothing a scale bar shows).
constexpr double kSemiMajorAxis = 6378137.0;
// This is the first eccentricity squared of GRS 80, which is used for the radii of curvature in
// SetOrigin.
constexpr double kEccentricitySquared = 0.00669438002290;
constexpr double kPi = 3.14159265358979323846;

int Number(const std::string& code, std::size_t first, std::size_t count) {
  // Value starts at 0, which is what is returned when the read leaves it unset.
  int value = 0;
  ostrel::ReadSmallNumber(ostrel::CutView(code, first, count), value);
  return value;
}

// The planar centre of a ring and the side of the square of its area.
void CentreAndSize(const MapRing& ring, MapXY& centre, double& size) {
  double area = 0, cx = 0, cy = 0;
  // The shoelace sums give twice the signed area and the centroid moments; the sign cancels in
  // cx/(6A), so either winding works. For the unit square (0,0),(1,0),(1,1),(0,1) the crosses sum
  // to 2, so the area is 1, the centre is (0.5,0.5) and the size is 1.
  for (std::size_t i = 0, n = ring.size(); i < n; ++i) {
    const MapXY& a = ring[i];
    const MapXY& b = ring[(i + 1) % n];
    const double cross = a.x * b.y - b.x * a.y;
    area += cross;
    cx += (a.x + b.x) * cross;
    cy += (a.y + b.y) * cross;
  }
  area /= 2;
  size = std::sqrt(std::fabs(area));
  if (std::fabs(area) > 0) {
    centre = {cx / (6 * area), cy / (6 * area)};
  } else if (!ring.empty()) {
    centre = ring.front();
  }
}

// Sets the plane's origin at the middle of the rings and its scales there.
void SetOrigin(const std::vector<const ostrel::GeoRing*>& rings, CellMapScene& s) {
  // The bounds start inverted so the first vertex sets them, and the origin is the middle of this
  // box, not a centroid.
  double south = 90, north = -90, west = 180, east = -180;
  for (const ostrel::GeoRing* ring : rings)
    for (const ostrel::GeoVertex& v : *ring) {
      south = std::min(south, v.latitude);
      north = std::max(north, v.latitude);
      west = std::min(west, v.longitude);
      east = std::max(east, v.longitude);
    }
  s.originLatitude = (south + north) / 2;
  s.originLongitude = (west + east) / 2;
  const double sine = std::sin(s.originLatitude * kPi / 180);
  // With w = 1 - e²sin²φ, the meridional radius is a(1-e²)/w^1.5 and the normal radius is a/√w. At
  // 0° these give about 110574 m per degree of latitude and 111320 m per degree of longitude, and
  // longitude shrinks with cos φ.
  const double w = 1 - kEccentricitySquared * sine * sine;
  const double meridional = kSemiMajorAxis * (1 - kEccentricitySquared) / (w * std::sqrt(w));
  const double normal = kSemiMajorAxis / std::sqrt(w);
  s.metresPerDegreeLatitude = meridional * kPi / 180;
  s.metresPerDegreeLongitude = normal * std::cos(s.originLatitude * kPi / 180) * kPi / 180;
}

MapRing Projected(const CellMapScene& s, const ostrel::GeoRing& ring) {
  MapRing out;
  out.reserve(ring.size());
  for (const ostrel::GeoVertex& v : ring) out.push_back(s.Project(v.latitude, v.longitude));
  return out;
}

// One level of a frame's cells: outlined, and labelled when a text is given.
void AddCells(CellMapScene& s, const ostrel::GeoRing& ring, MapLine line, std::string label,
              bool major) {
  MapOutline o{Projected(s, ring), line};
  // Only labelled levels get a label, placed at the outline's area centroid and sized by the
  // square root of its area.
  if (!label.empty()) {
    MapLabel l{std::move(label), {}, 0.0, major};
    CentreAndSize(o.ring, l.at, l.size);
    s.labels.push_back(std::move(l));
  }
  s.outlines.push_back(std::move(o));
}

std::string Ordinal(int n) {
  // Endings of 11 to 13 take "th" before the last-digit rule, so 11 gives "11th", 111 gives
  // "111th", 21 gives "21st" and 5 gives "5th".
  const char* suffix = n % 100 >= 11 && n % 100 <= 13 ? "th"
                       : n % 10 == 1                  ? "st"
                       : n % 10 == 2                  ? "nd"
                       : n % 10 == 3                  ? "rd"
                                                      : "th";
  return std::to_string(n) + suffix;
}

// ---------------------------------------------------------------------------
// The township grid
// ---------------------------------------------------------------------------

// The township's cells at every level, from the finest.
bool TownshipLevels(const std::string& label, int township, int range, char system,
                    std::vector<ostrel::TownshipCell> (&levels)[5]) {
  using ostrel::TownshipArea;
  // Levels run finest first, from index 0 for LSD to index 4 for the township; only a failure at
  // index 3, the road allowances, is tolerated.
  const TownshipArea areas[5] = {TownshipArea::kLsd, TownshipArea::kQuarter,
                                 TownshipArea::kSection, TownshipArea::kRoad,
                                 TownshipArea::kTownship};
  for (int k = 0; k < 5; ++k)
    if (!ostrel::TownshipCells(label, township, range, areas[k], levels[k], nullptr, system) &&
        k != 3)  // a system without road allowances has none
      return false;
  return !levels[4].empty();
}

ostrel::TownshipLocation TownshipOfCode(const std::string& code) {
  ostrel::TownshipLocation l;
  // Position 1 holds the meridian side and position 2 the meridian, either a digit or a letter
  // from A=10 (so 'B' is 11). Positions 4-6 hold the township, 7-8 the range and 9-10 the section;
  // position 14 marks A-type with '3'.
  l.meridianSide = code[1];
  const char m = code[2];
  l.meridian = ostrel::IsDigit(m) ? m - '0' : m - 'A' + 10;
  l.township = Number(code, 4, 3);
  l.range = Number(code, 7, 2);
  l.section = Number(code, 9, 2);
  // The LSD at 11-12 counts only when position 15 is 'L'.
  l.lsd = code[15] == 'L' ? Number(code, 11, 2) : 0;
  l.aType = code[14] == '3';
  return l;
}

bool TownshipFrame(const std::string& code, CellMapScene& s, std::string& why) {
  const ostrel::TownshipLocation l = TownshipOfCode(code);
  const std::string label = Cut(code, 2, 2);
  std::vector<ostrel::TownshipCell> levels[5];
  // Position 14 is passed on as the survey system character.
  if (!TownshipLevels(label, l.township, l.range, code[14], levels)) {
    why = "no township " + Cut(code, 4, 3) + " range " + Cut(code, 7, 2) + " " + label;
    return false;
  }
  // The origin is taken from the first township-level ring, so it must be set before any level
  // below is projected.
  SetOrigin({&levels[4].front().ring}, s);
  // Road allowances are stored as bare projected rings, without outline styles or labels.
  for (const auto& c : levels[3]) s.roads.push_back(Projected(s, c.ring));
  for (const auto& c : levels[0]) AddCells(s, c.ring, MapLine::kCell, std::to_string(c.lsd), false);
  for (const auto& c : levels[1]) AddCells(s, c.ring, MapLine::kQuarter, {}, false);
  for (const auto& c : levels[2])
    AddCells(s, c.ring, MapLine::kMajor, c.piece == 1 ? std::to_string(c.section) : "", true);
  for (const auto& c : levels[4]) AddCells(s, c.ring, MapLine::kBoundary, {}, false);
  // For example, side 'W' and meridian 5 give "West of the 5th Meridian".
  s.top = std::string(l.meridianSide == 'E' ? "East" : "West") + " of the " +
          Ordinal(l.meridian) + " Meridian";
  s.left = "Twp " + Cut(code, 4, 3) + (l.aType ? "A" : "");
  s.bottom = "Rge " + Cut(code, 7, 2);
  return true;
}

// The highlighted township cell at the code's area.
bool TownshipCellRing(const std::string& code, ostrel::GeoRing& ring, std::string& label) {
  const ostrel::TownshipLocation l = TownshipOfCode(code);
  using ostrel::TownshipArea;
  // Position 15 picks the highlighted area: 'L' for an LSD, 'R' for a section with its road, and
  // anything else for a section.
  const TownshipArea area = code[15] == 'L'   ? TownshipArea::kLsd
                            : code[15] == 'R' ? TownshipArea::kSectionWithRoad
                                              : TownshipArea::kSection;
  ostrel::TownshipCell cell;
  if (!ostrel::TownshipCellOutline(Cut(code, 2, 2), l.township, l.range, area, l.section, l.lsd,
                                   "", cell, code[14]))
    return false;
  ring = std::move(cell.ring);
  label = ostrel::WriteTownship(l);
  return true;
}

// ---------------------------------------------------------------------------
// The BC/NTS grid: the block around a unit
// ---------------------------------------------------------------------------

ostrel::NtsCell NtsOfCode(const std::string& code) {
  ostrel::NtsCell c;
  c.primary = Number(code, 2, 3);
  c.lettered = code[4];
  c.sixteenth = Number(code, 6, 2);
  c.block = code[7];
  c.unit = Number(code, 9, 3);
  // A blank quarter position means no quarter and becomes 0.
  c.quarter = code[11] == ' ' ? 0 : code[11];
  return c;
}

ostrel::NtsLocation NtsLocationOf(const ostrel::NtsCell& c, bool quarter) {
  ostrel::NtsLocation l;
  // The quarter is kept only when the caller asks for the quarter unit.
  l.quarter = quarter ? c.quarter : 0;
  l.unit = c.unit;
  l.block = c.block;
  l.primary = c.primary;
  l.lettered = c.lettered;
  l.sixteenth = c.sixteenth;
  return l;
}

bool NtsFrame(const std::string& code, CellMapScene& s, std::string& why) {
  using ostrel::NtsArea;
  ostrel::NtsCell block = NtsOfCode(code);
  // Unit and quarter are zeroed so that the outline and both cell lists cover the whole block.
  block.unit = 0;
  block.quarter = 0;
  std::vector<ostrel::NtsCell> units, quarters;
  if (!ostrel::NtsCellOutline(block, NtsArea::kBlock) ||
      !ostrel::NtsCellsWithin(block, NtsArea::kBlock, NtsArea::kUnit, units) ||
      !ostrel::NtsCellsWithin(block, NtsArea::kBlock, NtsArea::kQuarterUnit, quarters)) {
    why = "no BC/NTS block " + Cut(code, 2, 7);
    return false;
  }
  SetOrigin({&block.ring}, s);
  for (const auto& c : quarters)
    AddCells(s, c.ring, MapLine::kCell, std::string(1, static_cast<char>(c.quarter - 'A' + 'a')),
             false);
  for (const auto& c : units) AddCells(s, c.ring, MapLine::kMajor, std::to_string(c.unit), true);
  AddCells(s, block.ring, MapLine::kBoundary, {}, false);
  ostrel::NtsLocation l = NtsLocationOf(block, false);
  // Extent 1 asks NtsAreaName for the block's name, whose first letter is then capitalised for the
  // title.
  l.extent = 1;
  std::string name = ostrel::NtsAreaName(l);
  name[0] = static_cast<char>(ostrel::UpperLetter(name[0]));
  s.top = name;
  return true;
}

bool NtsCellRing(const std::string& code, ostrel::GeoRing& ring, std::string& label) {
  ostrel::NtsCell c = NtsOfCode(code);
  // A 'Q' at position 15 selects the quarter unit; anything else selects the unit.
  const bool quarter = code[15] == 'Q';
  if (!ostrel::NtsCellOutline(c, quarter ? ostrel::NtsArea::kQuarterUnit : ostrel::NtsArea::kUnit))
    return false;
  ring = std::move(c.ring);
  label = ostrel::WriteNts(NtsLocationOf(c, quarter));
  return true;
}

// ---------------------------------------------------------------------------
// The Frontier grid: the grid area around a section
// ---------------------------------------------------------------------------

ostrel::FrontierCell FrontierOfCode(const std::string& code) {
  ostrel::FrontierCell c;
  c.latitude = Number(code, 2, 2);
  c.latitudeMinutes = Number(code, 4, 2);
  c.longitude = Number(code, 6, 3);
  c.longitudeMinutes = Number(code, 9, 2);
  c.section = Number(code, 11, 2);
  // Section 00 in the code stands for section 100.
  if (c.section == 0) c.section = 100;
  // The unit letter at position 12 is used only when position 15 is 'U'.
  c.unit = code[15] == 'U' ? code[12] : 0;
  return c;
}

std::string GridAreaName(const ostrel::FrontierCell& c) {
  // For example, 60°, 00', 120° and 15' give "Grid area 60°00' N 120°15' W".
  return "Grid area " + ostrel::WriteZeroPadded(c.latitude, 2) + "\u00b0" +
         ostrel::WriteZeroPadded(c.latitudeMinutes, 2) + "' N " +
         ostrel::WriteZeroPadded(c.longitude, 3) + "\u00b0" +
         ostrel::WriteZeroPadded(c.longitudeMinutes, 2) + "' W";
}

bool FrontierFrame(const std::string& code, CellMapScene& s, std::string& why) {
  using ostrel::FrontierArea;
  const ostrel::FrontierCell a = FrontierOfCode(code);
  std::vector<ostrel::FrontierCell> sections, units;
  if (!ostrel::FrontierCellsOfGridArea(a.latitude, a.latitudeMinutes, a.longitude,
                                       a.longitudeMinutes, FrontierArea::kSection, sections) ||
      !ostrel::FrontierCellsOfGridArea(a.latitude, a.latitudeMinutes, a.longitude,
                                       a.longitudeMinutes, FrontierArea::kUnit, units) ||
      sections.empty()) {
    why = "no Frontier grid area " + Cut(code, 2, 9);
    return false;
  }
  // The grid area's outline: the box of its sections.
  ostrel::GeoRing area;
  double south = 90, north = -90, west = 180, east = -180;
  for (const auto& c : sections)
    for (const auto& v : c.ring) {
      south = std::min(south, v.latitude);
      north = std::max(north, v.latitude);
      west = std::min(west, v.longitude);
      east = std::max(east, v.longitude);
    }
  // The box corners run south-west, south-east, north-east and north-west.
  area = {{south, west}, {south, east}, {north, east}, {north, west}};
  SetOrigin({&area}, s);
  for (const auto& c : units) AddCells(s, c.ring, MapLine::kCell, std::string(1, c.unit), false);
  for (const auto& c : sections)
    AddCells(s, c.ring, MapLine::kMajor, std::to_string(c.section), true);
  AddCells(s, area, MapLine::kBoundary, {}, false);
  s.top = GridAreaName(a);
  return true;
}

bool FrontierCellRing(const std::string& code, ostrel::GeoRing& ring, std::string& label) {
  ostrel::FrontierCell c = FrontierOfCode(code);
  if (!ostrel::FrontierCellOutline(c)) return false;
  ring = std::move(c.ring);
  ostrel::FrontierLocation l;
  l.unit = c.unit;
  l.section = c.section;
  l.latitude = c.latitude;
  l.latitudeMinutes = c.latitudeMinutes;
  l.longitude = c.longitude;
  l.longitudeMinutes = c.longitudeMinutes;
  label = ostrel::WriteFrontier(l);
  return true;
}

// ---------------------------------------------------------------------------

bool CellRing(const MapCell& c, ostrel::GeoRing& ring, std::string& label) {
  // A code must be 16 characters and its first character must match the page, '1', '2' or '3'.
  if (c.code.size() != 16) return false;
  switch (c.page) {
    case Page::TwpRge: return c.code[0] == '1' && TownshipCellRing(c.code, ring, label);
    case Page::BcNts: return c.code[0] == '2' && NtsCellRing(c.code, ring, label);
    case Page::Frontier: return c.code[0] == '3' && FrontierCellRing(c.code, ring, label);
    default: return false;
  }
}

bool Frame(const MapCell& c, CellMapScene& s, std::string& why) {
  switch (c.page) {
    case Page::TwpRge: return TownshipFrame(c.code, s, why);
    case Page::BcNts: return NtsFrame(c.code, s, why);
    // Any page other than the first two is framed as Frontier; BuildCellMap reaches this only
    // after CellRing has accepted a survey page.
    default: return FrontierFrame(c.code, s, why);
  }
}

bool IsSurveyPage(Page page) {
  return page == Page::TwpRge || page == Page::BcNts || page == Page::Frontier;
}

const std::string& SourceCode(const ConversionState& s, Page page) {
  return page == Page::TwpRge ? s.SourceTownshipCode
         : page == Page::BcNts ? s.SourceBcNtsCode
                               : s.SourceFrontierCode;
}

// The grid used where a place lies (each grid's routines answer far beyond
// it): the Frontier grid north of 60, the BC/NTS grid west of the Alberta
// boundary (120 W, then the divide drawn straight to 114.06 W on the 49th
// parallel), the township grid from there to the Manitoba boundary; none
// farther east.
std::optional<Page> GridOfRegion(const Place& p) {
  if (p.latitude >= 60) return Page::Frontier;
  // North of 53.8 the divide is 120 W; south of it the line runs straight. At 51.4 it sits at
  // -114.06 - 2.4/4.8×5.94 = -117.03, so longitude -115 there falls to the township grid.
  const double divide =
      p.latitude >= 53.8 ? -120.0 : -114.06 - (p.latitude - 49.0) / (53.8 - 49.0) * 5.94;
  if (p.longitude < divide) return Page::BcNts;
  if (p.longitude <= -95.15) return Page::TwpRge;
  return std::nullopt;
}

// The cell of the grid used where the place lies.
std::optional<MapCell> CellHolding(const Place& p, const std::string& options) {
  const std::optional<Page> page = GridOfRegion(p);
  if (!page) return std::nullopt;
  const ostrel::System system = *page == Page::TwpRge  ? ostrel::System::Township
                                : *page == Page::BcNts ? ostrel::System::BcNts
                                                       : ostrel::System::Frontier;
  ostrel::DestinationTexts in;
  // The template's last character names the area the code will carry, matching what the ring
  // helpers decode at position 15.
  in.templateCode = *page == Page::TwpRge  ? "1           CC0L"
                    : *page == Page::BcNts ? "2           CC0Q"
                                           : "3            CCU";
  std::string code, zone, lat, lon, north, east, reference;
  int status = 0;
  ostrel::StepOutputs out{code, zone, lat, lon, north, east, reference, status};
  try {
    ostrel::GeographicToSystem(system, options, in, ostrel::WriteDegrees(p.latitude),
                               ostrel::WriteDegrees(p.longitude), out);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // A status at or above kFailure, or a code that is not 16 characters, gives no cell.
  if (status >= ostrel::kFailure || code.size() != 16) return std::nullopt;
  // A result code carries the survey system used; a cell names the A-type
  // township alone.
  if (*page == Page::TwpRge) code[14] = ostrel::township::NamesATypeTownship(status) ? '3' : '0';
  return MapCell{*page, code};
}

}  // namespace

void MapBox::add(const MapXY& p) {
  // The first point sets all four edges; later points only widen them.
  if (!set) {
    west = east = p.x;
    south = north = p.y;
    set = true;
    return;
  }
  west = std::min(west, p.x);
  east = std::max(east, p.x);
  south = std::min(south, p.y);
  north = std::max(north, p.y);
}

void MapBox::add(const MapRing& ring) {
  for (const MapXY& p : ring) add(p);
}

MapXY CellMapScene::Project(double latitude, double longitude) const {
  // x runs east and y north, in metres from the origin.
  return {(longitude - originLongitude) * metresPerDegreeLongitude,
          (latitude - originLatitude) * metresPerDegreeLatitude};
}

MapRequest MapOfRun(const ConversionState& state, const WindowValues& values,
                    const RunOutcome& outcome) {
  MapRequest r;
  // A run counts as answered only when its status line starts with kStatusOk; rfind at 0 is a
  // prefix test.
  const bool answered = outcome.statusLine && outcome.statusLine->rfind(kStatusOk, 0) == 0;
  if (!answered) return r;
  std::optional<MapCell> source, destination;
  if (IsSurveyPage(values.sourcePage) && SourceCode(state, values.sourcePage).size() == 16)
    source = MapCell{values.sourcePage, SourceCode(state, values.sourcePage)};
  if (IsSurveyPage(values.destPage) && state.ResultCode.size() == 16) {
    destination = MapCell{values.destPage, state.ResultCode};
    if (values.destPage == Page::TwpRge)
      destination->code[14] = outcome.aTypeTick.value_or(false) ? '3' : '0';
  }
  // A survey source cell is preferred, with the destination as the second cell; failing that the
  // destination cell is used; failing both, a cell holding the source place is looked up.
  if (source) {
    r.cell = source;
    r.other = destination;
    r.point = outcome.sourcePlace;
  } else if (destination) {
    r.cell = destination;
    r.point = outcome.destinationPlace;
  } else if (outcome.sourcePlace) {
    r.point = outcome.sourcePlace;
    r.cell = CellHolding(*r.point, state.ConversionOptions);
  }
  return r;
}

bool BuildCellMap(const MapRequest& request, CellMapScene& scene, std::string& why) {
  // The scene is reset first, so every failure leaves an empty scene.
  scene = CellMapScene();
  ostrel::GeoRing ring, otherRing;
  std::string label, otherLabel;
  if (!request.cell) {
    why = "no survey grid cell holds the place";
    return false;
  }
  CellMapScene s;
  // Frame sets the origin, so the cell's ring is projected only after it; why keeps Frame's
  // message if it gave one.
  if (!CellRing(*request.cell, ring, label) || !Frame(*request.cell, s, why)) {
    if (why.empty()) why = "no cell '" + request.cell->code + "' in its grid";
    return false;
  }
  s.cell = Projected(s, ring);
  s.cellLabel = label;
  // The frame box covers the boundary outlines only, while fit widens it to take in the second
  // cell and the point.
  for (const MapOutline& o : s.outlines)
    if (o.line == MapLine::kBoundary) s.frame.add(o.ring);
  s.fit = s.frame;
  // A second cell whose ring cannot be found is dropped without failing.
  if (request.other && CellRing(*request.other, otherRing, otherLabel)) {
    s.otherCell = Projected(s, otherRing);
    s.otherLabel = otherLabel;
    s.fit.add(s.otherCell);
  }
  if (request.point) {
    s.point = s.Project(request.point->latitude, request.point->longitude);
    s.fit.add(*s.point);
  }
  scene = std::move(s);
  return true;
}

ScaleBar ScaleBarFor(double metresPerPixel, double maxPixels) {
  ScaleBar bar;
  // Zero, negative or NaN inputs return the default bar.
  if (!(metresPerPixel > 0) || !(maxPixels > 0)) return bar;
  const double longest = metresPerPixel * maxPixels;
  // The tolerance covers log10 falling a hair short of a whole power. For example, 12.5 m per
  // pixel over 200 pixels gives 2500 m; the power is 1000, 5000 is too long, so the bar is 2000 m
  // across 160 pixels.
  double power = std::pow(10.0, std::floor(std::log10(longest)));
  if (power * 10 <= longest * (1 + 1e-12)) power *= 10;  // log10 a hair short of a power
  for (double step : {5.0, 2.0, 1.0}) {
    if (step * power <= longest * (1 + 1e-12)) {
      bar.metres = step * power;
      break;
    }
  }
  bar.pixels = bar.metres / metresPerPixel;
  // Lengths of 1000 m and more are captioned in kilometres.
  bar.caption = bar.metres >= 1000 ? ostrel::WriteShortest(bar.metres / 1000, 3) + " km"
                                   : ostrel::WriteShortest(bar.metres, 3) + " m";
  return bar;
}

}  // namespace quorvel
