// The plan of a grid layer: the request's area read and checked (a
// township, a block of townships, an NTS sheet, a box) and turned into the
// townships, sheets or Frontier grid areas whose cells the layer holds.
#include "gis/grid_layer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>

#include "gis/grid_areas.h"
#include "grids/geographic_to_township.h"
#include "notation/nts_notation.h"
#include "notation/township_notation.h"

namespace ostrel::gis {

namespace {

// A township as the township reader reads it ("050-09W5", "50-9-W5",
// "Twp 50 Rge 9 W5", "T050R09W5"): the same reader and the same refusals
// as convert, and nothing smaller than a whole township.
bool ReadTownshipName(const std::string& text, std::string& label, int& township, int& range,
                      std::string& error) {
  // On failure ReadTownship's own error passes through unchanged; TownshipsWithin wraps it in its
  // --within message.
  TownshipLocation location;
  if (!ReadTownship(text, location, error)) return false;
  // A whole township has no section, LSD, quarter or half set, so "050-09W5" passes and a location
  // naming any of these is refused as a part.
  if (location.section != 0 || location.lsd != 0 || !location.quarter.empty() ||
      location.half != 0) {
    error = "'" + text + "' is a part of a township, not a whole one";
    return false;
  }
  if (location.aType) {
    error = "the grid draws no A-type township: '" + text + "'";
    return false;
  }
  township = location.township;
  range = location.range;
  // The meridian label groups townships: TownshipsWithin needs both corners to share it, and
  // EmitGrid reads the side and the meridian from its first two characters.
  label = MeridianLabelOf(location);
  return true;
}

// A map sheet as the NTS reader reads it ("094-B-16", "094B16", "94B/16",
// "094B"): the same reader and the same refusals as convert, and nothing
// smaller than a 1:50 000 sheet.
bool ReadSheetName(const std::string& text, NtsCell& cell, NtsArea& area, std::string& error) {
  NtsLocation location;
  if (!ReadNts(text, location, error)) return false;
  // Extent 2 is read as a 1:50 000 sheet and any larger extent as a 1:250 000 sheet; an extent
  // below 2 is refused.
  if (location.extent < 2) {
    error = "'" + text + "' is a part of a map sheet, not a whole one";
    return false;
  }
  cell = NtsCell{};
  cell.primary = location.primary;
  cell.lettered = location.lettered;
  area = NtsArea::kSheet250k;
  if (location.extent == 2) {
    cell.sixteenth = location.sixteenth;
    area = NtsArea::kSheet50k;
  }
  // The outline is drawn on a copy only to prove the sheet exists, so the cell handed back carries
  // no ring; PlanGridAreas draws it again when it needs the corners.
  NtsCell probe = cell;
  if (NtsCellOutline(probe, area)) return true;
  error = "no such map sheet: '" + text + "'";
  return false;
}

// Cells per township for the estimate: 576 LSDs (36 sections of 16), 144 quarters (36 of 4), 1
// township; section, road and section-road all count 36.
std::uint64_t CellsPerTownship(const std::string& area) {
  if (area == "lsd") return 576;
  if (area == "quarter") return 144;
  if (area == "township") return 1;
  return 36;
}

// Counts per 1:250 000 sheet: 16 sheets of 1:50 000, each of 12 blocks, each of 100 units, each of
// 4 quarter units; units come to 16 × 12 × 100 = 19 200.
std::uint64_t NtsCellsPer250k(NtsArea area) {
  switch (area) {
    case NtsArea::kQuarterUnit: return 16ull * 12 * 100 * 4;
    case NtsArea::kUnit: return 16ull * 12 * 100;
    case NtsArea::kBlock: return 16ull * 12;
    case NtsArea::kSheet50k: return 16;
    case NtsArea::kSheet250k: return 1;
  }
  return 1;
}

// A box, if there is one, south below north and west of east inside the
// grids; and some area named at all.
bool CheckRequestArea(const GridRequest& r, std::string& error) {
  if (r.hasBox) {
    // The negated comparisons also refuse equal edges and NaN; south 50 with north 50 is refused.
    if (!(r.south < r.north) || !(r.west < r.east) || !std::isfinite(r.south) ||
        !std::isfinite(r.north) || !std::isfinite(r.west) || !std::isfinite(r.east)) {
      error = "--bbox needs SOUTH,WEST,NORTH,EAST with south below north and west of east";
      return false;
    }
    // Only the edges are held to the limits: 49 to 50 north by 115 to 114 west passes, while a box
    // reaching 39.9 north does not.
    if (r.south < 40.0 || r.north > 85.0 || r.west < -144.0 || r.east > -48.0) {
      error = "--bbox lies outside the grids (40 to 85 north, 48 to 144 west)";
      return false;
    }
  }
  // With a box the planners ignore --within; without one, --within must name something.
  if (!r.hasBox && r.within.empty()) {
    error = "grid needs --within or --bbox";
    return false;
  }
  return true;
}

// The townships a box reaches: the townships of points laid over it about
// two kilometres apart, which no township can slip between.
void TownshipsInBox(const GridRequest& r, std::vector<GridPlan::Township>& out) {
  std::set<std::tuple<std::string, int, int>> seen;
  const double latStep = 0.02;
  const double lonStep = 0.03;
  // Each axis gets its steps rounded up plus one point, the last held at the far edge; a box 0.05
  // degrees tall gives ceil(2.5) = 3, so latitudes south, +0.02, +0.04 and north itself.
  const int rows = static_cast<int>(std::ceil((r.north - r.south) / latStep));
  const int columns = static_cast<int>(std::ceil((r.east - r.west) / lonStep));
  for (int i = 0; i <= rows; ++i) {
    const double lat = std::min(r.north, r.south + i * latStep);
    for (int j = 0; j <= columns; ++j) {
      const double lon = std::min(r.east, r.west + j * lonStep);
      char latText[32], lonText[32];
      std::snprintf(latText, sizeof latText, "%.6f", lat);
      std::snprintf(lonText, sizeof lonText, "%.6f", lon);
      std::string code, north, east;
      int status = 0;
      // A point whose status is 9000 or above, or whose code is not 16 characters, adds no
      // township.
      GeographicToTownship("NEDNAD83", "1           SE0S", latText, lonText, code, north, east,
                           status);
      if (status >= 9000 || code.size() != 16) continue;
      // Characters 1–2 of the code are the meridian label, 3–5 the township and 6–7 the range.
      const std::string label = code.substr(1, 2);
      const int township = std::stoi(code.substr(3, 3));
      const int range = std::stoi(code.substr(6, 2));
      // Many points fall in one township; the set keeps the first of each label, township and
      // range.
      if (seen.insert({label, township, range}).second) out.push_back({label, township, range});
    }
  }
  // The sort by label, then township, then range makes the layer's order independent of the order
  // the points were walked.
  std::sort(out.begin(), out.end(), [](const GridPlan::Township& a, const GridPlan::Township& b) {
    return std::tie(a.label, a.township, a.range) < std::tie(b.label, b.township, b.range);
  });
}

// The townships --within names: one ("050-09W5") or the block between two
// corners of one meridian ("046-09W5..050-12W5"), township by township.
bool TownshipsWithin(const std::string& within, std::vector<GridPlan::Township>& out,
                     std::string& error) {
  const std::size_t dots = within.find("..");
  std::string labelA, labelB;
  int t1 = 0, r1 = 0, t2 = 0, r2 = 0;
  // A name with ".." is read as two corners; if the first fails, the second is not read.
  const bool ok = dots == std::string::npos
                      ? ReadTownshipName(within, labelA, t1, r1, error)
                      : ReadTownshipName(within.substr(0, dots), labelA, t1, r1, error) &&
                            ReadTownshipName(within.substr(dots + 2), labelB, t2, r2, error);
  if (!ok) {
    // The reader's own reason is kept inside the wrapped message.
    error = "--within names no township or townships: '" + within + "': " + error +
            " (give 050-09W5 or 046-09W5..050-12W5)";
    return false;
  }
  if (dots == std::string::npos) {
    labelB = labelA;
    t2 = t1;
    r2 = r1;
  }
  if (labelA != labelB) {
    error = "--within: both ends of '" + within + "' must lie west (or east) of one meridian";
    return false;
  }
  // The block is inclusive and its corners may come in either order: 046-09W5..050-12W5 and
  // 050-12W5..046-09W5 both give townships 46 to 50 by ranges 9 to 12, 20 townships.
  for (int t = std::min(t1, t2); t <= std::max(t1, t2); ++t)
    for (int g = std::min(r1, r2); g <= std::max(r1, r2); ++g) out.push_back({labelA, t, g});
  return true;
}

bool PlanTownships(const GridRequest& r, GridPlan& plan, std::string& error) {
  TownshipArea area;
  if (!ReadTownshipArea(r.area, area)) {
    error = "dls --area is lsd, quarter, section, road, section-road or township, not '" +
            r.area + "'";
    return false;
  }
  // A box wins over --within when both are given.
  if (r.hasBox)
    TownshipsInBox(r, plan.townships);
  else if (!TownshipsWithin(r.within, plan.townships, error))
    return false;
  // Only a box can leave this empty, when none of its points fell in a township.
  if (plan.townships.empty()) {
    error = "the area holds no township";
    return false;
  }
  // An upper bound: 20 townships at lsd give 20 × 576 = 11 520.
  plan.estimatedCells = plan.townships.size() * CellsPerTownship(r.area);
  return true;
}

// The 1:250 000 sheets the box reaches.
void NtsSheetsInBox(const GridRequest& r, std::vector<NtsCell>& out) {
  std::vector<int> primaries;
  // The primaries walked are 0 to 119 and five more; each is tried with letters A to P and kept
  // only where an outline is drawn and touches the box.
  for (int n = 0; n < 120; ++n) primaries.push_back(n);
  for (int n : {120, 340, 560, 780, 910}) primaries.push_back(n);
  for (int n : primaries) {
    for (char letter = 'A'; letter <= 'P'; ++letter) {
      NtsCell c;
      c.primary = n;
      c.lettered = letter;
      NtsCell probe = c;
      if (!NtsCellOutline(probe, NtsArea::kSheet250k) || !RingTouchesBox(probe.ring, r)) continue;
      out.push_back(c);
    }
  }
}

bool PlanNtsSheets(const GridRequest& r, GridPlan& plan, std::string& error) {
  NtsArea area;
  if (!ReadNtsArea(r.area, area)) {
    error = "nts --area is quarter, unit, block or sheet, not '" + r.area + "'";
    return false;
  }
  if (!r.hasBox) {
    NtsCell sheet;
    NtsArea sheetArea;
    if (!ReadSheetName(r.within, sheet, sheetArea, error)) {
      error = "--within names no NTS sheet: '" + r.within + "': " + error +
              " (give 094-B-16 or 094B)";
      return false;
    }
    // The area must come before the sheet's own area in NtsArea's declared order; --area sheet
    // within 094-B-16 is refused, since a 1:50 000 sheet is not split into sheets.
    if (static_cast<int>(area) >= static_cast<int>(sheetArea)) {
      error = "--area " + r.area + " is not smaller than the sheet " + r.within;
      return false;
    }
    plan.ntsParents.push_back(sheet);
    plan.ntsParentArea = sheetArea;
    // A 1:50 000 sheet counts a sixteenth of a 1:250 000 sheet's cells: units come to 19 200 / 16
    // = 1 200.
    plan.estimatedCells =
        NtsCellsPer250k(area) / (sheetArea == NtsArea::kSheet50k ? 16 : 1);
    return true;
  }
  plan.ntsParentArea = NtsArea::kSheet250k;
  NtsSheetsInBox(r, plan.ntsParents);
  if (plan.ntsParents.empty()) {
    error = "the box holds no NTS sheet";
    return false;
  }
  plan.estimatedCells = plan.ntsParents.size() * NtsCellsPer250k(area);
  return true;
}

// Grid areas by their north-east corners: rows of 10 minutes, columns of
// 15 (30 from 70 degrees north) minutes west.
void GridAreasInBox(const GridRequest& box, std::vector<FrontierCell>& out) {
  // Rows are 10-minute bands, latitude × 6; the epsilon keeps an edge lying exactly on a band,
  // such as 49.5 (297), from sliding into the band beside it by rounding. South 49.05 and north
  // 49.25 give rows 294 and 295, whose north edges are 49°10' and 49°20'.
  const int firstRow = static_cast<int>(std::floor(box.south * 6.0 + 1e-9));
  const int lastRow = static_cast<int>(std::ceil(box.north * 6.0 - 1e-9));
  for (int row = firstRow; row < lastRow; ++row) {
    const int northMinutes = (row + 1) * 10;
    // From row 420 (70 north) columns are 30 minutes wide, two per degree; below it they are 15
    // minutes, four per degree.
    const int perDegree = row >= 70 * 6 ? 2 : 4;
    const int step = 60 / perDegree;
    const double westDeg = -box.west;
    const double eastDeg = -box.east;
    // Columns count in degrees west from the east edge: east -114.1 and west -114.6 at four per
    // degree give columns 456 to 458, east edges 114°00', 114°15' and 114°30'.
    const int firstColumn = static_cast<int>(std::floor(eastDeg * perDegree + 1e-9));
    const int lastColumn = static_cast<int>(std::ceil(westDeg * perDegree - 1e-9));
    for (int column = firstColumn; column < lastColumn; ++column) {
      const int eastMinutes = column * step;
      FrontierCell g;
      g.latitude = northMinutes / 60;
      g.latitudeMinutes = northMinutes % 60;
      g.longitude = eastMinutes / 60;
      g.longitudeMinutes = eastMinutes % 60;
      FrontierCell s = g;
      s.section = 1;
      // A grid area is kept only if its first section has an outline.
      if (!FrontierCellOutline(s)) continue;
      out.push_back(g);
    }
  }
}

bool PlanGridAreas(const GridRequest& r, GridPlan& plan, std::string& error) {
  if (r.area != "unit" && r.area != "section") {
    error = "frontier --area is unit or section, not '" + r.area + "'";
    return false;
  }
  // Without a box, the box of the sheet --within names.
  GridRequest box = r;
  if (!r.hasBox) {
    NtsCell sheet;
    NtsArea sheetArea;
    // Here the outline is drawn on the sheet itself, for its ring.
    if (!ReadSheetName(r.within, sheet, sheetArea, error) || !NtsCellOutline(sheet, sheetArea)) {
      error = "--within names no NTS sheet: '" + r.within + "': " + error +
              " (frontier takes a sheet or --bbox)";
      return false;
    }
    // ring[0] is taken as the south-west corner and ring[2] as the north-east.
    box.south = sheet.ring[0].latitude;
    box.west = sheet.ring[0].longitude;
    box.north = sheet.ring[2].latitude;
    box.east = sheet.ring[2].longitude;
    box.hasBox = true;
    // The plan's request takes the sheet's box, so EmitGrid keeps only the cells that reach into
    // the sheet.
    plan.request = box;
  }
  GridAreasInBox(box, plan.gridAreas);
  if (plan.gridAreas.empty()) {
    error = "the area holds no Frontier grid area";
    return false;
  }
  // An estimate of 100 sections or 1 600 units per grid area.
  plan.estimatedCells = plan.gridAreas.size() * (r.area == "unit" ? 1600 : 100);
  return true;
}

}  // namespace

bool PlanGrid(const GridRequest& request, GridPlan& plan, std::string& error) {
  // The plan is cleared and the request kept before any check, so a failed call leaves no
  // townships, sheets or grid areas from an earlier one.
  plan = GridPlan{};
  plan.request = request;
  if (!CheckRequestArea(request, error)) return false;
  switch (request.system) {
    case GridSystem::kDls:
      return PlanTownships(request, plan, error);
    case GridSystem::kNts:
      return PlanNtsSheets(request, plan, error);
    // Frontier leaves the switch for the call below it.
    case GridSystem::kFrontier:
      break;
  }
  return PlanGridAreas(request, plan, error);
}

}  // namespace ostrel::gis
