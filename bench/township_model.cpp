// The township routines every conversion pass calls: the code normalisation
// and the two correction-table readers.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "grids/township_model.h"

namespace {

// Ordinary cells, special cells and system digits of several kinds.
const std::vector<std::string> kCodes = {
    "1W4050101200SE3R", "1W5024011600SE0R", "1W2046231200NW3R", "1E1011121200NW0R",
    "1W1010101200SE0R", "1W2019051200CC3R", "1W6120341200SE4R", "1W3044041200SE0R"};

// Cycles through the eight codes so neighbouring calls normalise different ones; the output string
// and status are reused across calls.
void BM_NormalizeTownshipCode(benchmark::State& state) {
  std::size_t i = 0;
  std::string normalized;
  int status = 0;
  for (auto _ : state) {
    // Status is not checked, so special cells and invalid codes are all timed the same way.
    ostrel::NormalizeTownshipCode(kCodes[i++ % kCodes.size()], normalized, status);
    benchmark::DoNotOptimize(normalized.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NormalizeTownshipCode);

// Times the latitude correction reader over the same codes, passing "NWD " as the options text.
void BM_TownshipLatitudeCorrections(benchmark::State& state) {
  std::size_t i = 0;
  std::string own, other;
  int status = 0;
  for (auto _ : state) {
    // Fills two outputs, own and other; only own is marked with DoNotOptimize.
    ostrel::TownshipLatitudeCorrections("NWD ", kCodes[i++ % kCodes.size()], own, other, status);
    benchmark::DoNotOptimize(own.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TownshipLatitudeCorrections);

// Times the longitude correction reader over the same cycle and options, writing into one line
// that is reused across calls.
void BM_TownshipLongitudeCorrections(benchmark::State& state) {
  std::size_t i = 0;
  std::string line;
  int status = 0;
  for (auto _ : state) {
    // The status carries over from call to call, since it is set only once, outside the loop.
    ostrel::TownshipLongitudeCorrections("NWD ", kCodes[i++ % kCodes.size()], line, status);
    benchmark::DoNotOptimize(line.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TownshipLongitudeCorrections);

}  // namespace
