// Reading and writing number texts and the two angle-text conversions.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "geodesy/angle_text.h"
#include "geodesy/conventions.h"

namespace {

// Six degree texts, each twelve characters and right-aligned with six decimals, mixing negatives
// and a near-zero value; every benchmark here reads them in turn through a modulo index.
const std::vector<std::string> kDegrees = {"  114.500000", "   49.504306", " -123.999999",
                                           "    0.000001", "   60.123456", "  -79.999999"};
// Inputs for DmsToDegrees in the same twelve-character right-aligned layout, but with two
// decimals.
const std::vector<std::string> kPacked = {"  1143000.00", "   493015.50", " -1235959.99",
                                          "        0.00", "   600724.44", "  -795959.99"};

void BM_ReadReal(benchmark::State& state) {
  std::size_t i = 0;
  // The index wraps with the vector size, so calls cycle through all six texts instead of timing
  // one string over and over.
  for (auto _ : state) benchmark::DoNotOptimize(ostrel::ReadReal(kDegrees[i++ % kDegrees.size()]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadReal);

void BM_WriteDegrees(benchmark::State& state) {
  double v = -114.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ostrel::WriteDegrees(v));
    // Stepping the value gives each call a different number to write, so the output text changes
    // from one iteration to the next.
    v += 0.000123;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteDegrees);

void BM_DegreesToDms(benchmark::State& state) {
  // Declared outside the loop, so every call writes into the same string object rather than a
  // fresh one.
  std::string out;
  std::size_t i = 0;
  for (auto _ : state) {
    ostrel::DegreesToDms(kDegrees[i++ % kDegrees.size()], out);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DegreesToDms);

void BM_DmsToDegrees(benchmark::State& state) {
  std::string out;
  std::size_t i = 0;
  for (auto _ : state) {
    ostrel::DmsToDegrees(kPacked[i++ % kPacked.size()], out);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DmsToDegrees);

}  // namespace
