// A grid layer's cells made (EmitGrid: labelled outlines, township by
// township, sheet by sheet, grid area by grid area) and written
// (WriteGrid: made on a second thread while the writer writes); the plan
// they follow is grid_plan.cpp's.
#include "gis/grid_layer.h"

#include <cstdio>
#include <exception>
#include <thread>

#include "gis/batch_queue.h"
#include "gis/grid_areas.h"
#include "gis/layer_writer.h"
#include "notation/converter.h"
#include "notation/frontier_notation.h"
#include "notation/nts_notation.h"
#include "notation/township_notation.h"

namespace ostrel::gis {

namespace {

using CellSink = std::function<void(GridCell&)>;
using DoneSink = std::function<void(double)>;

std::string Padded(int value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", digits, value);
  return text;
}

std::string SheetText(const NtsCell& c, bool withSixteenth) {
  std::string text = Padded(c.primary, 3) + "-" + std::string(1, c.lettered);
  if (withSixteenth) text += "-" + Padded(c.sixteenth, 2);
  return text;
}

// What a township cell's note says: what cuts it, what it holds, the kind
// of township it lies in.
std::string TownshipCellNote(const TownshipCell& c, const TownshipFabricInfo& info,
                             TownshipArea area) {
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
  return note;
}

// Whether a cell the next meridian cuts is one convert reads. Where the
// meridian crosses a section that lies almost wholly past the line its
// sections proper end at, the outline can keep a sliver of an LSD (a few
// centimetres: the crossing measured at the lattice's latitudes) that the
// conversion, measuring at the point's own latitude, finds no room in:
// such a sliver is no cell. Only cells the meridian cuts are asked.
class MeridianCutCheck {
 public:
  MeridianCutCheck() {
    ConvertOptions o;
    o.from = System::Township;
    o.to = System::LatLon;
    std::string error;
    ready_ = Converter::Make(o, converter_, error);
  }
  bool Keeps(const TownshipCell& c, const std::string& label) const {
    if (!ready_ || !c.meridianCut || c.section == 0 || c.road) return true;
    return converter_.Convert(label).ok();
  }

 private:
  Converter converter_;
  bool ready_ = false;
};

void EmitTownshipCells(const GridPlan& plan, const CellSink& emit, const DoneSink& done) {
  const GridRequest& r = plan.request;
  GridCell out;
  TownshipArea area = TownshipArea::kLsd;
  ReadTownshipArea(r.area, area);
  std::vector<TownshipCell> cells;
  const MeridianCutCheck cutCheck;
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
      std::string label = c.section == 0 ? townshipText : WriteTownship(loc);
      if (!cutCheck.Keeps(c, label)) continue;
      const std::string note = TownshipCellNote(c, info, area);
      out.values = {std::move(label),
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
}

// An NTS cell's label: its sheet, block/sheet, or the written location of
// a unit or quarter unit.
std::string NtsCellLabel(const NtsCell& c, NtsArea area, const std::string& sheet) {
  if (area == NtsArea::kSheet50k) return sheet;
  if (area == NtsArea::kBlock) return std::string(1, c.block) + "/" + sheet;
  NtsLocation loc;
  loc.quarter = area == NtsArea::kQuarterUnit ? c.quarter : 0;
  loc.unit = c.unit;
  loc.block = c.block;
  loc.primary = c.primary;
  loc.lettered = c.lettered;
  loc.sixteenth = c.sixteenth;
  return WriteNts(loc);
}

void EmitNtsCells(const GridPlan& plan, const CellSink& emit, const DoneSink& done) {
  const GridRequest& r = plan.request;
  GridCell out;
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
      const std::string label = NtsCellLabel(c, area, sheet);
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
}

void EmitFrontierCells(const GridPlan& plan, const CellSink& emit, const DoneSink& done) {
  const GridRequest& r = plan.request;
  GridCell out;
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

void EmitGrid(const GridPlan& plan, const std::function<void(GridCell&)>& emit,
              const std::function<void(double)>& done) {
  switch (plan.request.system) {
    case GridSystem::kDls:
      return EmitTownshipCells(plan, emit, done);
    case GridSystem::kNts:
      return EmitNtsCells(plan, emit, done);
    case GridSystem::kFrontier:
      break;
  }
  EmitFrontierCells(plan, emit, done);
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
