// The cell map's geometry, made once after each conversion: a township at
// LSD level (every LSD, quarter, section and road allowance, with their
// numbers), an NTS block at quarter unit level and a Frontier grid area at
// unit level.
#include <benchmark/benchmark.h>

#include <string>

#include "app/cell_map.h"

namespace {

void SceneOf(benchmark::State& state, quorvel::Page page, const char* code) {
  const quorvel::MapRequest request{quorvel::MapCell{page, code}, std::nullopt,
                                    quorvel::Place{51.902534, -114.583525}};
  quorvel::CellMapScene scene;
  std::string why;
  for (auto _ : state) {
    if (!quorvel::BuildCellMap(request, scene, why)) state.SkipWithError(why.c_str());
    benchmark::DoNotOptimize(scene.outlines.data());
  }
}
BENCHMARK_CAPTURE(SceneOf, township_lsd, quorvel::Page::TwpRge, "1W5034051206CC0L")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneOf, nts_block, quorvel::Page::BcNts, "2094B16C045BCC0Q")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneOf, frontier_area, quorvel::Page::Frontier, "360101201505ACCU")
    ->Unit(benchmark::kMillisecond);

}  // namespace
