// Cell outlines: a township's cells at each area, and one cell alone (as
// `convert --geometry polygon` lays out every row).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "grids/cell_outline.h"

namespace {

// Times building every cell of a township at one area level, cycling the township number so calls
// do not repeat one input.
void TownshipCellsAt(benchmark::State& state, ostrel::TownshipArea area) {
  std::vector<ostrel::TownshipCell> cells;
  int township = 1;
  std::size_t made = 0;
  for (auto _ : state) {
    ostrel::TownshipCells("W5", township, 9, area, cells);
    // Sums the cell count of each call, since the count depends on the area level.
    made += cells.size();
    benchmark::DoNotOptimize(cells.data());
    // Wraps the township number from 100 back to 1: 100 % 100 + 1 = 1, and 37 % 100 + 1 = 38.
    township = township % 100 + 1;
  }
  // The rate is cells made rather than calls, so the LSD, section and road runs compare per cell
  // even though one call yields different counts at each level.
  state.SetItemsProcessed(static_cast<std::int64_t>(made));  // cells per second
}
BENCHMARK_CAPTURE(TownshipCellsAt, lsd, ostrel::TownshipArea::kLsd);
BENCHMARK_CAPTURE(TownshipCellsAt, section, ostrel::TownshipArea::kSection);
BENCHMARK_CAPTURE(TownshipCellsAt, road, ostrel::TownshipArea::kRoad);

void OneLsdAlone(benchmark::State& state) {
  ostrel::TownshipCell cell;
  int i = 0;
  for (auto _ : state) {
    // The four numbers cycle with periods 100, 26, 36 and 16, so neighbouring calls rarely repeat;
    // at i = 27 they are 28, 2, 28 and 12.
    ostrel::TownshipCellOutline("W4", 1 + i % 100, 1 + i % 26, 1 + i % 36, 1 + i % 16, "", false,
                                cell);
    benchmark::DoNotOptimize(cell.ring.data());
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(OneLsdAlone);

void NtsUnitsOfASheet(benchmark::State& state) {
  ostrel::NtsCell sheet;
  sheet.primary = 94;
  sheet.lettered = 'B';
  sheet.sixteenth = 16;
  std::vector<ostrel::NtsCell> cells;
  for (auto _ : state) {
    ostrel::NtsCellsWithin(sheet, ostrel::NtsArea::kSheet50k, ostrel::NtsArea::kUnit, cells);
    benchmark::DoNotOptimize(cells.data());
  }
  // Each call is credited with a fixed 1200 items rather than cells.size().
  state.SetItemsProcessed(state.iterations() * 1200);
}
BENCHMARK(NtsUnitsOfASheet);

}  // namespace
