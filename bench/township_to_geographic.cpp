// The township conversion to geographic: the fabric is laid out afresh from
// the 49th parallel on every call, so the cost grows with the township.
#include <benchmark/benchmark.h>

#include <string>

#include "grids/township_to_geographic.h"

namespace {

struct Location {
  const char* name;
  const char* code;
};

// Townships 1, 50, 126 and 240: about 49, 53, 60 and 70 degrees north; then
// a first-system cell and a special township (with its corner pass).
constexpr Location kLocations[] = {
    {"49N township 1", "1W4001101200SE0S"},   {"53N township 50", "1W4050101200SE0S"},
    {"60N township 126", "1W5126011612CC0L"}, {"70N township 240", "1W6240101205@A0L"},
    {"51N first system", "1W1030101200SE0S"}, {"52N special township", "1W2031161811SE0S"},
};

void BM_TownshipToGeographic(benchmark::State& state) {
  const Location& at = kLocations[state.range(0)];
  std::string code, latitude, longitude;
  int status = 0;
  for (auto _ : state) {
    ostrel::TownshipToGeographic("NEDNAD27", at.code, "12.5", "-40.0", code, latitude, longitude,
                                 status);
    benchmark::DoNotOptimize(latitude);
    benchmark::DoNotOptimize(longitude);
  }
  if (status >= 9000) state.SkipWithError("the conversion failed");
  state.SetLabel(at.name);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TownshipToGeographic)->DenseRange(0, 5);

}  // namespace
