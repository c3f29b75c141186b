// The military grid reference in both directions, text in and text out.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "geodesy/conventions.h"
#include "geodesy/military.h"

namespace {

// A latitude and longitude held as text, as the military routines take them.
struct Position {
  std::string latitude, longitude;
};

// Points over Canada, a few per zone from 8 to 22.
std::vector<Position> Positions() {
  // Latitude steps by 4.9 from 42.3 while below 83, giving 9 rows up to 81.5; longitude steps by
  // 7.3 from -140.7 while below -53, giving 13 columns up to -53.1; 117 points in all.
  std::vector<Position> points;
  for (double lat = 42.3; lat < 83.0; lat += 4.9)
    for (double lon = -140.7; lon < -53.0; lon += 7.3)
      points.push_back({ostrel::WriteDegrees(lat), ostrel::WriteDegrees(lon)});
  return points;
}

// The same points as 10-digit references with their zone designation.
std::vector<std::string> References(const std::string& options) {
  std::vector<std::string> references;
  for (const Position& p : Positions()) {
    std::string zone, reference;
    int status = 0;
    // Any nonzero status leaves the point out of the references.
    ostrel::GeographicToMilitary(options, "", p.latitude, p.longitude, 5, zone, reference,
                                 status);
    // The first three characters of the zone output are put before the reference, making one text
    // that MilitaryToGeographic and ParseMilitaryCode read.
    if (status == 0) references.push_back(zone.substr(0, 3) + reference);
  }
  return references;
}

void BM_GeographicToMilitary(benchmark::State& state) {
  // Arg 0 runs with NAD27 options and Arg 1 with NAD83.
  const std::string options = state.range(0) == 0 ? "NEDNAD27" : "NEDNAD83";
  const std::vector<Position> points = Positions();
  std::string zone, reference;
  std::size_t i = 0;
  for (auto _ : state) {
    const Position& p = points[i++ % points.size()];
    // Status is reset before each call, so each call starts from zero and not from the last call's
    // status.
    int status = 0;
    ostrel::GeographicToMilitary(options, "", p.latitude, p.longitude, 5, zone, reference,
                                 status);
    benchmark::DoNotOptimize(reference);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GeographicToMilitary)->Arg(0)->Arg(1);

void BM_MilitaryToGeographic(benchmark::State& state) {
  const std::string options = state.range(0) == 0 ? "NEDNAD27" : "NEDNAD83";
  // The references are made with the same options as the conversion being timed, so each datum
  // reads references built for it.
  const std::vector<std::string> references = References(options);
  std::string zone, latitude, longitude;
  std::size_t i = 0;
  for (auto _ : state) {
    int status = 0;
    ostrel::MilitaryToGeographic(options, references[i++ % references.size()], "", "", zone,
                                 latitude, longitude, status);
    benchmark::DoNotOptimize(latitude);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MilitaryToGeographic)->Arg(0)->Arg(1);

void BM_ParseMilitaryCode(benchmark::State& state) {
  // Parsing works on the references made with NAD27 options only.
  const std::vector<std::string> references = References("NEDNAD27");
  std::size_t i = 0;
  for (auto _ : state) {
    int band = 0, square = 0, digit = 0, northing = 0, status = 0;
    ostrel::ParseMilitaryCode(references[i++ % references.size()], band, square, digit,
                              northing, status);
    benchmark::DoNotOptimize(status);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseMilitaryCode);

}  // namespace
