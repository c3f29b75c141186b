// The NAD27 <-> NAD83 shift: one point at a time (as the conversion path
// calls it) and a thousand at once, both directions.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "datum/datum_shift.h"

namespace {

using ostrel::DatumShift;
using ostrel::ShiftDirection;

// Latitudes and longitudes of the test points, kept as two parallel vectors of equal length.
struct Points {
  std::vector<double> latitude, longitude;
};

// Built once, on first use: 4096 points with latitudes from 49 to 60 and longitudes from -120 to
// -96, drawn with the fixed seed 27 so every run shifts the same points.
const Points& Western() {
  static const Points points = [] {
    Points p;
    std::mt19937_64 random(27);
    std::uniform_real_distribution<double> lat(49, 60), lon(-120, -96);
    for (int i = 0; i < 4096; ++i) {
      p.latitude.push_back(lat(random));
      p.longitude.push_back(lon(random));
    }
    return p;
  }();
  return points;
}

DatumShift Made(ShiftDirection direction) {
  DatumShift shift;
  std::string error;
  // Make reports failure through its return value and message; throwing turns that into an
  // exception out of the benchmark before any timing.
  if (!DatumShift::Make(direction, shift, error)) throw std::runtime_error(error);
  return shift;
}

void OnePoint(benchmark::State& state, ShiftDirection direction) {
  const DatumShift shift = Made(direction);
  const Points& p = Western();
  std::size_t i = 0;
  for (auto _ : state) {
    // Copies are taken in each iteration, so the stored points stay as they were whatever Shift
    // does with its arguments.
    double lat = p.latitude[i % p.latitude.size()], lon = p.longitude[i % p.latitude.size()];
    ++i;
    benchmark::DoNotOptimize(shift.Shift(lat, lon));
    benchmark::DoNotOptimize(lat);
    benchmark::DoNotOptimize(lon);
  }
  state.SetItemsProcessed(state.iterations());
}

void Batch(benchmark::State& state, ShiftDirection direction) {
  const DatumShift shift = Made(direction);
  const Points& p = Western();
  std::vector<double> lat(1000), lon(1000);
  std::vector<unsigned char> ok(1000);
  for (auto _ : state) {
    // Refills the first 1000 points before every call, so each timed call starts from the same
    // input; this copying falls inside the timed loop.
    std::copy_n(p.latitude.begin(), 1000, lat.begin());
    std::copy_n(p.longitude.begin(), 1000, lon.begin());
    benchmark::DoNotOptimize(shift.Shift(lat.data(), lon.data(), ok.data(), 1000));
  }
  // Credits 1000 points per call, so the rate compares directly with OnePoint's one point per
  // call.
  state.SetItemsProcessed(state.iterations() * 1000);
}

BENCHMARK_CAPTURE(OnePoint, Nad27ToNad83, ShiftDirection::Nad27ToNad83);
BENCHMARK_CAPTURE(OnePoint, Nad83ToNad27, ShiftDirection::Nad83ToNad27);
// The batch run is registered for the NAD27 to NAD83 direction only.
BENCHMARK_CAPTURE(Batch, Nad27ToNad83, ShiftDirection::Nad27ToNad83);

}  // namespace
