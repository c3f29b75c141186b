#include "gis/grid_layer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <regex>
#include <exception>
#include <set>
#include <thread>
#include <tuple>

#include "gis/batch_queue.h"
#include "gis/layer_writer.h"
#include "grids/geographic_to_township.h"
#include "notation/frontier_notation.h"
#include "notation/nts_notation.h"
#include "notation/township_notation.h"

namespace ostrel::gis {

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Padded(int value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", digits, value);
  return text;
}

int MeridianNumberOf(const std::string& text) {
  if (text == "A") return 10;
  if (text == "B") return 11;
  if (text == "C") return 12;
  return std::stoi(text);
}

std::string LabelOf(char side, int number) {
  return std::string(1, side) + (number < 10 ? std::to_string(number)
                                             : std::string(1, static_cast<char>('A' + number - 10)));
}

// "050-09W5": township, range and meridian label.
bool ReadTownshipName(const std::string& text, std::string& label, int& township, int& range) {
  static const std::regex pattern(R"(^\s*(\d{1,3})[- ]?(\d{1,2})\s*([WE])(\d{1,2}|[ABC])M?\s*$)");
  std::smatch m;
  const std::string upper = Upper(text);
  if (!std::regex_match(upper, m, pattern)) return false;
  township = std::stoi(m[1]);
  range = std::stoi(m[2]);
  const int number = MeridianNumberOf(m[4]);
  if (number < 1 || number > 12 || township < 1 || township > 244 || range < 1 || range > 34)
    return false;
  label = LabelOf(m[3].str()[0], number);
  return true;
}

// "094-B-16", "094B16", "094B", "094-B".
bool ReadSheetName(const std::string& text, NtsCell& cell, NtsArea& area) {
  static const std::regex pattern(R"(^\s*(\d{1,3})[- ]?([A-P])(?:[- ]?(\d{1,2}))?\s*$)");
  std::smatch m;
  const std::string upper = Upper(text);
  if (!std::regex_match(upper, m, pattern)) return false;
  cell = NtsCell{};
  cell.primary = std::stoi(m[1]);
  cell.lettered = m[2].str()[0];
  area = NtsArea::kSheet250k;
  if (m[3].matched) {
    cell.sixteenth = std::stoi(m[3]);
    area = NtsArea::kSheet50k;
  }
  NtsCell probe = cell;
  return NtsCellOutline(probe, area);
}

std::uint64_t CellsPerTownship(const std::string& area) {
  if (area == "lsd") return 576;
  if (area == "quarter") return 144;
  if (area == "township") return 1;
  return 36;
}

bool ReadTownshipArea(const std::string& area, TownshipArea& out) {
  if (area == "lsd") out = TownshipArea::kLsd;
  else if (area == "quarter") out = TownshipArea::kQuarter;
  else if (area == "section") out = TownshipArea::kSection;
  else if (area == "road") out = TownshipArea::kRoad;
  else if (area == "section-road") out = TownshipArea::kSectionWithRoad;
  else if (area == "township") out = TownshipArea::kTownship;
  else return false;
  return true;
}

bool ReadNtsArea(const std::string& area, NtsArea& out) {
  if (area == "quarter") out = NtsArea::kQuarterUnit;
  else if (area == "unit") out = NtsArea::kUnit;
  else if (area == "block") out = NtsArea::kBlock;
  else if (area == "sheet") out = NtsArea::kSheet50k;
  else return false;
  return true;
}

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

bool RingTouchesBox(const GeoRing& ring, const GridRequest& r) {
  double s = 90, n = -90, w = 180, e = -180;
  for (const GeoVertex& v : ring) {
    s = std::min(s, v.latitude);
    n = std::max(n, v.latitude);
    w = std::min(w, v.longitude);
    e = std::max(e, v.longitude);
  }
  return s < r.north && n > r.south && w < r.east && e > r.west;
}

std::string SheetText(const NtsCell& c, bool withSixteenth) {
  std::string text = Padded(c.primary, 3) + "-" + std::string(1, c.lettered);
  if (withSixteenth) text += "-" + Padded(c.sixteenth, 2);
  return text;
}

// The townships a box reaches: the townships of points laid over it about
// two kilometres apart, which no township can slip between.
void TownshipsInBox(const GridRequest& r, std::vector<GridPlan::Township>& out) {
  std::set<std::tuple<std::string, int, int>> seen;
  const double latStep = 0.02;
  const double lonStep = 0.03;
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
      GeographicToTownship("NEDNAD83", "1           SE0S", latText, lonText, code, north, east,
                           status);
      if (status >= 9000 || code.size() != 16) continue;
      const std::string label = code.substr(1, 2);
      const int township = std::stoi(code.substr(3, 3));
      const int range = std::stoi(code.substr(6, 2));
      if (seen.insert({label, township, range}).second) out.push_back({label, township, range});
    }
  }
  std::sort(out.begin(), out.end(), [](const GridPlan::Township& a, const GridPlan::Township& b) {
    return std::tie(a.label, a.township, a.range) < std::tie(b.label, b.township, b.range);
  });
}

}  // namespace

std::vector<std::string> GridFieldNames(GridSystem system) {
  switch (system) {
    case GridSystem::kDls:
      return {"label", "meridian", "range", "township", "section", "quarter", "lsd", "note"};
    case GridSystem::kNts:
      return {"label", "sheet", "block", "unit", "quarter", "note"};
    case GridSystem::kFrontier:
      return {"label", "grid_area", "section", "unit", "note"};
  }
  return {};
}

bool PlanGrid(const GridRequest& request, GridPlan& plan, std::string& error) {
  plan = GridPlan{};
  plan.request = request;
  const GridRequest& r = request;
  if (r.hasBox) {
    if (!(r.south < r.north) || !(r.west < r.east) || !std::isfinite(r.south) ||
        !std::isfinite(r.north) || !std::isfinite(r.west) || !std::isfinite(r.east)) {
      error = "--bbox needs SOUTH,WEST,NORTH,EAST with south below north and west of east";
      return false;
    }
    if (r.south < 40.0 || r.north > 85.0 || r.west < -144.0 || r.east > -48.0) {
      error = "--bbox lies outside the grids (40 to 85 north, 48 to 144 west)";
      return false;
    }
  }
  if (!r.hasBox && r.within.empty()) {
    error = "grid needs --within or --bbox";
    return false;
  }

  if (r.system == GridSystem::kDls) {
    TownshipArea area;
    if (!ReadTownshipArea(r.area, area)) {
      error = "dls --area is lsd, quarter, section, road, section-road or township, not '" +
              r.area + "'";
      return false;
    }
    if (r.hasBox) {
      TownshipsInBox(r, plan.townships);
    } else {
      const std::size_t dots = r.within.find("..");
      std::string labelA, labelB;
      int t1 = 0, r1 = 0, t2 = 0, r2 = 0;
      const bool ok = dots == std::string::npos
                          ? ReadTownshipName(r.within, labelA, t1, r1)
                          : ReadTownshipName(r.within.substr(0, dots), labelA, t1, r1) &&
                                ReadTownshipName(r.within.substr(dots + 2), labelB, t2, r2);
      if (!ok) {
        error = "--within names no township or townships: '" + r.within +
                "' (give 050-09W5 or 046-09W5..050-12W5)";
        return false;
      }
      if (dots == std::string::npos) {
        labelB = labelA;
        t2 = t1;
        r2 = r1;
      }
      if (labelA != labelB) {
        error = "--within: both ends of '" + r.within + "' must lie west (or east) of one meridian";
        return false;
      }
      for (int t = std::min(t1, t2); t <= std::max(t1, t2); ++t)
        for (int g = std::min(r1, r2); g <= std::max(r1, r2); ++g)
          plan.townships.push_back({labelA, t, g});
    }
    if (plan.townships.empty()) {
      error = "the area holds no township";
      return false;
    }
    plan.estimatedCells = plan.townships.size() * CellsPerTownship(r.area);
    return true;
  }

  if (r.system == GridSystem::kNts) {
    NtsArea area;
    if (!ReadNtsArea(r.area, area)) {
      error = "nts --area is quarter, unit, block or sheet, not '" + r.area + "'";
      return false;
    }
    if (!r.hasBox) {
      NtsCell sheet;
      NtsArea sheetArea;
      if (!ReadSheetName(r.within, sheet, sheetArea)) {
        error = "--within names no NTS sheet: '" + r.within + "' (give 094-B-16 or 094B)";
        return false;
      }
      if (static_cast<int>(area) >= static_cast<int>(sheetArea)) {
        error = "--area " + r.area + " is not smaller than the sheet " + r.within;
        return false;
      }
      plan.ntsParents.push_back(sheet);
      plan.ntsParentArea = sheetArea;
      plan.estimatedCells =
          NtsCellsPer250k(area) / (sheetArea == NtsArea::kSheet50k ? 16 : 1);
      return true;
    }
    // The 1:250 000 sheets the box reaches.
    plan.ntsParentArea = NtsArea::kSheet250k;
    std::vector<int> primaries;
    for (int n = 0; n < 120; ++n) primaries.push_back(n);
    for (int n : {120, 340, 560, 780, 910}) primaries.push_back(n);
    for (int n : primaries) {
      for (char letter = 'A'; letter <= 'P'; ++letter) {
        NtsCell c;
        c.primary = n;
        c.lettered = letter;
        NtsCell probe = c;
        if (!NtsCellOutline(probe, NtsArea::kSheet250k) || !RingTouchesBox(probe.ring, r)) continue;
        plan.ntsParents.push_back(c);
      }
    }
    if (plan.ntsParents.empty()) {
      error = "the box holds no NTS sheet";
      return false;
    }
    plan.estimatedCells = plan.ntsParents.size() * NtsCellsPer250k(area);
    return true;
  }

  // Frontier.
  if (r.area != "unit" && r.area != "section") {
    error = "frontier --area is unit or section, not '" + r.area + "'";
    return false;
  }
  GridRequest box = r;
  if (!r.hasBox) {
    NtsCell sheet;
    NtsArea sheetArea;
    if (!ReadSheetName(r.within, sheet, sheetArea) || !NtsCellOutline(sheet, sheetArea)) {
      error = "--within names no NTS sheet: '" + r.within + "' (frontier takes a sheet or --bbox)";
      return false;
    }
    box.south = sheet.ring[0].latitude;
    box.west = sheet.ring[0].longitude;
    box.north = sheet.ring[2].latitude;
    box.east = sheet.ring[2].longitude;
    box.hasBox = true;
    plan.request = box;
  }
  // Grid areas by their north-east corners: rows of 10 minutes, columns of
  // 15 (30 from 70 degrees north) minutes west.
  const int firstRow = static_cast<int>(std::floor(box.south * 6.0 + 1e-9));
  const int lastRow = static_cast<int>(std::ceil(box.north * 6.0 - 1e-9));
  for (int row = firstRow; row < lastRow; ++row) {
    const int northMinutes = (row + 1) * 10;
    const int perDegree = row >= 70 * 6 ? 2 : 4;
    const int step = 60 / perDegree;
    const double westDeg = -box.west;
    const double eastDeg = -box.east;
    const int firstColumn = static_cast<int>(std::floor(eastDeg * perDegree + 1e-9));
    const int lastColumn = static_cast<int>(std::ceil(westDeg * perDegree - 1e-9));
    for (int column = firstColumn; column < lastColumn; ++column) {
      const int eastMinutes = column * step;
      FrontierCell g;
      g.latitude = northMinutes / 60;
      g.latitudeMinutes = northMinutes % 60;
      g.longitude = eastMinutes / 60;
      g.longitudeMinutes = eastMinutes % 60;
      std::vector<FrontierCell> probe;
      FrontierCell s = g;
      s.section = 1;
      if (!FrontierCellOutline(s)) continue;
      plan.gridAreas.push_back(g);
    }
  }
  if (plan.gridAreas.empty()) {
    error = "the area holds no Frontier grid area";
    return false;
  }
  plan.estimatedCells = plan.gridAreas.size() * (r.area == "unit" ? 1600 : 100);
  return true;
}

void EmitGrid(const GridPlan& plan, const std::function<void(GridCell&)>& emit,
              const std::function<void(double)>& done) {
  const GridRequest& r = plan.request;
  GridCell out;
  if (r.system == GridSystem::kDls) {
    TownshipArea area = TownshipArea::kLsd;
    ReadTownshipArea(r.area, area);
    std::vector<TownshipCell> cells;
    std::size_t index = 0;
    for (const GridPlan::Township& t : plan.townships) {
      ++index;
      TownshipFabricInfo info;
      if (!TownshipCells(t.label, t.township, t.range, area, cells, &info)) {
        if (done) done(static_cast<double>(index) / plan.townships.size());
        continue;
      }
      TownshipLocation loc;
      loc.meridianSide = t.label[0];
      loc.meridian = t.label[1] >= 'A' ? t.label[1] - 'A' + 10 : t.label[1] - '0';
      loc.township = t.township;
      loc.range = t.range;
      const std::string townshipText = Padded(t.township, 3) + "-" + Padded(t.range, 2) +
                                       loc.meridianSide + std::to_string(loc.meridian);
      for (TownshipCell& c : cells) {
        if (r.hasBox && !RingTouchesBox(c.ring, r)) continue;
        loc.section = c.section;
        loc.lsd = c.lsd;
        loc.quarter = c.quarter;
        std::string note;
        auto add = [&note](const std::string& s) { note += (note.empty() ? "" : "; ") + s; };
        if (c.road) add("road allowance");
        if (area == TownshipArea::kSectionWithRoad) add("with its road allowances");
        if (c.meridianCut) add("cut by the meridian");
        if (c.correctionCut) add("cut at the correction line");
        if (c.specialKind != 0) add("cut by the irregular township line");
        else if (info.specialKind != 0 && area == TownshipArea::kTownship)
          add("irregular township");
        if (c.piece == 2) add("the strip along the line, apart from the rest");
        if (info.aType) add("A-type township");
        out.values = {c.section == 0 ? townshipText : WriteTownship(loc),
                      t.label,
                      std::to_string(t.range),
                      std::to_string(t.township),
                      c.section == 0 ? "" : std::to_string(c.section),
                      c.quarter,
                      c.lsd == 0 ? "" : std::to_string(c.lsd),
                      note};
        out.ring = std::move(c.ring);
        emit(out);
      }
      if (done) done(static_cast<double>(index) / plan.townships.size());
    }
    return;
  }

  if (r.system == GridSystem::kNts) {
    NtsArea area = NtsArea::kUnit;
    ReadNtsArea(r.area, area);
    std::size_t index = 0;
    std::vector<NtsCell> cells;
    for (const NtsCell& parent : plan.ntsParents) {
      ++index;
      NtsCellsWithin(parent, plan.ntsParentArea, area, cells);
      for (NtsCell& c : cells) {
        if (r.hasBox && !RingTouchesBox(c.ring, r)) continue;
        const std::string sheet = SheetText(c, true);
        std::string label;
        if (area == NtsArea::kSheet50k) {
          label = sheet;
        } else if (area == NtsArea::kBlock) {
          label = std::string(1, c.block) + "/" + sheet;
        } else {
          NtsLocation loc;
          loc.quarter = area == NtsArea::kQuarterUnit ? c.quarter : 0;
          loc.unit = c.unit;
          loc.block = c.block;
          loc.primary = c.primary;
          loc.lettered = c.lettered;
          loc.sixteenth = c.sixteenth;
          label = WriteNts(loc);
        }
        out.values = {label,
                      sheet,
                      area == NtsArea::kSheet50k ? "" : std::string(1, c.block),
                      c.unit == 0 || area == NtsArea::kBlock || area == NtsArea::kSheet50k
                          ? ""
                          : std::to_string(c.unit),
                      area == NtsArea::kQuarterUnit ? std::string(1, c.quarter) : "",
                      ""};
        out.ring = std::move(c.ring);
        emit(out);
      }
      if (done) done(static_cast<double>(index) / plan.ntsParents.size());
    }
    return;
  }

  const FrontierArea area = r.area == "unit" ? FrontierArea::kUnit : FrontierArea::kSection;
  std::size_t index = 0;
  std::vector<FrontierCell> cells;
  for (const FrontierCell& g : plan.gridAreas) {
    ++index;
    FrontierCellsOfGridArea(g.latitude, g.latitudeMinutes, g.longitude, g.longitudeMinutes, area,
                            cells);
    const std::string gridArea = Padded(g.latitude, 2) + "-" + Padded(g.latitudeMinutes, 2) + "-" +
                                 Padded(g.longitude, 3) + "-" + Padded(g.longitudeMinutes, 2);
    for (FrontierCell& c : cells) {
      if (r.hasBox && !RingTouchesBox(c.ring, r)) continue;
      FrontierLocation loc;
      loc.unit = c.unit;
      loc.section = c.section;
      loc.latitude = c.latitude;
      loc.latitudeMinutes = c.latitudeMinutes;
      loc.longitude = c.longitude;
      loc.longitudeMinutes = c.longitudeMinutes;
      out.values = {WriteFrontier(loc), gridArea, std::to_string(c.section),
                    c.unit == 0 ? "" : std::string(1, c.unit), ""};
      out.ring = std::move(c.ring);
      emit(out);
    }
    if (done) done(static_cast<double>(index) / plan.gridAreas.size());
  }
}

namespace {

// Cells handed from the thread that makes them to the one that writes
// them; the same batches go back and forth, so the cells' strings and
// vectors are reused rather than made anew.
struct CellBatch {
  std::vector<GridCell> cells;  // the first `used` hold cells
  std::size_t used = 0;
  double share = -1.0;  // the share of the work done with these, if known
};

constexpr std::size_t kBatchCells = 2048;
constexpr int kBatches = 4;

// Thrown inside EmitGrid to leave it when the writer has given up.
struct Stopped {};

}  // namespace

void WriteGrid(const GridPlan& plan, FeatureWriter& writer,
               const std::function<void(double)>& progress) {
  BatchQueue<CellBatch> full;   // made, to be written
  BatchQueue<CellBatch> empty;  // written, to be filled again
  for (int i = 0; i < kBatches; ++i) {
    CellBatch batch;
    batch.cells.resize(kBatchCells);
    empty.Push(std::move(batch));
  }
  std::exception_ptr madeError;
  std::thread maker([&] {
    try {
      CellBatch batch;
      bool holding = false;
      auto take = [&] {
        if (!holding) {
          if (!empty.Pop(batch)) throw Stopped{};
          batch.used = 0;
          batch.share = -1.0;
          holding = true;
        }
      };
      auto hand = [&] {
        holding = false;
        if (!full.Push(std::move(batch))) throw Stopped{};
      };
      EmitGrid(
          plan,
          [&](GridCell& cell) {
            take();
            std::swap(batch.cells[batch.used++], cell);
            if (batch.used == batch.cells.size()) hand();
          },
          [&](double share) {
            take();
            batch.share = share;
          });
      if (holding) hand();
    } catch (const Stopped&) {
    } catch (...) {
      madeError = std::current_exception();
    }
    full.Close();
  });
  try {
    CellBatch batch;
    while (full.Pop(batch)) {
      for (std::size_t i = 0; i < batch.used; ++i)
        writer.AddPolygon(batch.cells[i].values, batch.cells[i].ring);
      if (progress && batch.share >= 0.0) progress(batch.share);
      empty.Push(std::move(batch));
    }
  } catch (...) {
    // The maker stops at its next hand-over, or finds no batch to fill.
    full.Abort();
    empty.Close();
    maker.join();
    throw;
  }
  maker.join();
  if (madeError) std::rethrow_exception(madeError);
}

}  // namespace ostrel::gis
