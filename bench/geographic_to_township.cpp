// GeographicToTownship at several latitudes: the march from the 49th
// parallel grows with the township, so the far north costs the most.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "geodesy/conventions.h"
#include "grids/geographic_to_township.h"

namespace {

// A handful of longitudes across W1 to W6 at one latitude.
void BM_GeographicToTownship(benchmark::State& state) {
  const double lat = static_cast<double>(state.range(0));
  std::vector<std::string> lons;
  for (double lon : {-98.3, -101.1, -104.7, -108.2, -112.9, -116.4}) lons.push_back(ostrel::WriteDegrees(lon));
  const std::string latText = ostrel::WriteDegrees(lat + 0.0123);
  const std::string templ = "1             0L";
  std::string code, north, east;
  int status = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    ostrel::GeographicToTownship("NEDNAD27", templ, latText, lons[i++ % lons.size()], code, north,
                                 east, status);
    benchmark::DoNotOptimize(code);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GeographicToTownship)->Arg(49)->Arg(53)->Arg(60)->Arg(70);

}  // namespace
