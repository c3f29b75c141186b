// The projections, text in and text out and as objects built once, beside PROJ's proj_trans on the same
// points (numbers in and out).
#include <benchmark/benchmark.h>
#include <proj.h>

#include <string>
#include <vector>

#include "geodesy/conventions.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/lambert.h"
#include "geodesy/polyconic.h"
#include "geodesy/transverse_mercator.h"
#include "geodesy/utm.h"

namespace {

using ostrel::WriteDegrees;
using ostrel::WriteDistance;

// The texts are held as strings, as a caller holds them: a call times the
// routine, not the making of its arguments.
const std::string kOptions = "NEDNAD83";
// An empty zone text, passed to GeographicToUtm; the inverse instead gets kUtmZone because every
// UTM sample lies in zone 11.
const std::string kNoZone;
const std::string kUtmZone = "11";
// The same semi-major axis and inverse flattening, appended to every PROJ definition below, so
// PROJ works on the ellipsoid given here.
const char* kEllipsoid = " +a=6378137.0 +rf=298.257222101";
const std::string kTmZone = "00   -117.000000";
// The same numbers as kTmDef and TmObject: latitude of origin 49, scale 0.9996 and false easting
// 500000.
const std::string kTmParams = "   49.000000    0.000000      0.9996    0.000000    500000.0";
// Holds the values of kLccDef and LccObject in this order: -95 as lon_0, 77 and 49 as the two
// standard parallels, 49 as lat_0, then two zeros.
const std::string kLccParams =
    "  -95.000000   49.000000   77.000000   49.000000    0.000000    0.000000";
// The values of kPolyDef and PolyObject: central meridian -100 and origin latitude 49, then two
// zeros.
const std::string kPolyParams = " -100.000000   49.000000    0.000000    0.000000";

// Holds one point as numbers for PROJ and the projection objects, and as text for the text
// routines. Its north and east come from PROJ's forward pass, so every inverse run starts from the
// same projected values.
struct Sample {
  double lat, lon;            // degrees
  std::string latText, lonText;
  double north = 0, east = 0;  // metres, from PROJ
  std::string northText, eastText;
};

// Points over Canada within lonHalfWidth degrees of the central meridian.
std::vector<Sample> Samples(double meridian, double lonHalfWidth, const std::string& projDef) {
  // The context and projection live only while the samples are made; pj is not checked before use.
  PJ_CONTEXT* context = proj_context_create();
  PJ* pj = proj_create(context, projDef.c_str());
  std::vector<Sample> samples;
  for (int i = 0; i < 64; ++i) {
    Sample s;
    // Since 37 and 40 share no factor, i from 0 to 39 hits each whole degree from 42 to 81 once; i
    // = 1 gives 42 + 37 + 0.123456 = 79.123456.
    s.lat = 42.0 + (i * 37) % 40 + 0.123456;
    // Since 13 and 64 share no factor, the 64 samples each take one of 64 equal steps from
    // meridian - lonHalfWidth upward. For TM, i = 1 gives step 13: -120 + 13 * 0.09375 =
    // -118.78125.
    s.lon = meridian - lonHalfWidth + (i * 13) % 64 * (2.0 * lonHalfWidth / 64.0);
    s.latText = WriteDegrees(s.lat);
    s.lonText = WriteDegrees(s.lon);
    // PROJ takes longitude first and in radians, and hands back x as easting and y as northing in
    // metres.
    const PJ_COORD out =
        proj_trans(pj, PJ_FWD, proj_coord(proj_torad(s.lon), proj_torad(s.lat), 0, 0));
    s.east = out.xy.x;
    s.north = out.xy.y;
    // The metre values as text, for the text inverse routines.
    s.northText = WriteDistance(s.north);
    s.eastText = WriteDistance(s.east);
    samples.push_back(s);
  }
  proj_destroy(pj);
  proj_context_destroy(context);
  return samples;
}

const std::string kTmDef = std::string("+proj=tmerc +lat_0=49 +lon_0=-117 +k_0=0.9996 +x_0=500000") + kEllipsoid;
const std::string kUtmDef = std::string("+proj=utm +zone=11") + kEllipsoid;
const std::string kLccDef =
    std::string("+proj=lcc +lat_1=77 +lat_2=49 +lat_0=49 +lon_0=-95") + kEllipsoid;
const std::string kPolyDef = std::string("+proj=poly +lat_0=49 +lon_0=-100") + kEllipsoid;

// Each sample set is built on first use and shared by the text, object and PROJ runs of that
// projection, so all three time the same points.
const std::vector<Sample>& TmSamples() {
  static const std::vector<Sample> s = Samples(-117.0, 3.0, kTmDef);
  return s;
}
const std::vector<Sample>& UtmSamples() {
  // The lowest step is exactly meridian - lonHalfWidth, so 2.9 puts the westmost sample at -119.9,
  // inside zone 11's span from -120 to -114; 3.0 would put it on the edge at -120.0.
  static const std::vector<Sample> s = Samples(-117.0, 2.9, kUtmDef);
  return s;
}
const std::vector<Sample>& LccSamples() {
  // Covers -135 to about -55.25 degrees, a band 80 degrees wide around -95.
  static const std::vector<Sample> s = Samples(-95.0, 40.0, kLccDef);
  return s;
}
const std::vector<Sample>& PolySamples() {
  static const std::vector<Sample> s = Samples(-100.0, 15.0, kPolyDef);
  return s;
}

// PROJ on the same points, forward or inverse.
void RunProj(benchmark::State& state, const std::string& def, const std::vector<Sample>& samples,
             PJ_DIRECTION direction) {
  // The projection is made outside the timed loop, so only proj_trans is timed, matching the
  // object runs, which also take projections built beforehand.
  PJ_CONTEXT* context = proj_context_create();
  PJ* pj = proj_create(context, def.c_str());
  std::size_t i = 0;
  for (auto _ : state) {
    const Sample& s = samples[i++ % samples.size()];
    // Forward takes radians of longitude and latitude; inverse takes the easting and northing that
    // Samples got from PROJ itself.
    const PJ_COORD in = direction == PJ_FWD
                            ? proj_coord(proj_torad(s.lon), proj_torad(s.lat), 0, 0)
                            : proj_coord(s.east, s.north, 0, 0);
    benchmark::DoNotOptimize(proj_trans(pj, direction, in));
  }
  state.SetItemsProcessed(state.iterations());
  proj_destroy(pj);
  proj_context_destroy(context);
}

void BM_TransverseMercatorForward(benchmark::State& state) {
  std::string zone, north, east;
  int status = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    // The text routine takes the options, zone and parameters as strings each call, so parsing
    // them falls inside the timing.
    const Sample& s = TmSamples()[i++ % TmSamples().size()];
    ostrel::GeographicToTransverseMercator(kOptions, kTmZone, kTmParams, s.latText, s.lonText,
                                           zone, north, east, status);
    benchmark::DoNotOptimize(north.data());
  }
  state.SetItemsProcessed(state.iterations());
}
void BM_TransverseMercatorForwardProj(benchmark::State& state) {
  RunProj(state, kTmDef, TmSamples(), PJ_FWD);
}
void BM_TransverseMercatorInverse(benchmark::State& state) {
  std::string zone, lat, lon;
  int status = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    const Sample& s = TmSamples()[i++ % TmSamples().size()];
    // Takes the northing first and then the easting, both as text from the PROJ forward pass.
    ostrel::TransverseMercatorToGeographic(kOptions, kTmZone, kTmParams, s.northText, s.eastText,
                                           zone, lat, lon, status);
    benchmark::DoNotOptimize(lat.data());
  }
  state.SetItemsProcessed(state.iterations());
}
void BM_TransverseMercatorInverseProj(benchmark::State& state) {
  RunProj(state, kTmDef, TmSamples(), PJ_INV);
}

void BM_UtmForward(benchmark::State& state) {
  std::string zone, north, east;
  int status = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    const Sample& s = UtmSamples()[i++ % UtmSamples().size()];
    // The zone is left empty for the routine to fill in.
    ostrel::GeographicToUtm(kOptions, kNoZone, s.latText, s.lonText, zone, north, east, status);
    benchmark::DoNotOptimize(north.data());
  }
  state.SetItemsProcessed(state.iterations());
}
void BM_UtmForwardProj(benchmark::State& state) { RunProj(state, kUtmDef, UtmSamples(), PJ_FWD); }
void BM_UtmInverse(benchmark::State& state) {
  std::string zone, lat, lon;
  int status = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    const Sample& s = UtmSamples()[i++ % UtmSamples().size()];
    // The zone is given as "11", the zone of every UTM sample.
    ostrel::UtmToGeographic(kOptions, kUtmZone, s.northText, s.eastText, zone, lat, lon, status);
    benchmark::DoNotOptimize(lat.data());
  }
  state.SetItemsProcessed(state.iterations());
}
void BM_UtmInverseProj(benchmark::State& state) { RunProj(state, kUtmDef, UtmSamples(), PJ_INV); }

void BM_LambertForward(benchmark::State& state) {
  std::string north, east;
  int status = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    const Sample& s = LccSamples()[i++ % LccSamples().size()];
    // There is no zone argument, unlike the transverse Mercator and UTM routines.
    ostrel::GeographicToLambert(kOptions, kLccParams, s.latText, s.lonText, north, east, status);
    benchmark::DoNotOptimize(north.data());
  }
  state.SetItemsProcessed(state.iterations());
}
void BM_LambertForwardProj(benchmark::State& state) {
  RunProj(state, kLccDef, LccSamples(), PJ_FWD);
}
void BM_LambertInverse(benchmark::State& state) {
  std::string lat, lon;
  int status = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    const Sample& s = LccSamples()[i++ % LccSamples().size()];
    // Reads the northing and easting texts back into latitude and longitude texts, with the same
    // parameters as the forward run.
    ostrel::LambertToGeographic(kOptions, kLccParams, s.northText, s.eastText, lat, lon, status);
    benchmark::DoNotOptimize(lat.data());
  }
  state.SetItemsProcessed(state.iterations());
}
void BM_LambertInverseProj(benchmark::State& state) {
  RunProj(state, kLccDef, LccSamples(), PJ_INV);
}

void BM_PolyconicForward(benchmark::State& state) {
  std::string north, east;
  int status = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    const Sample& s = PolySamples()[i++ % PolySamples().size()];
    // Uses the same argument order as the Lambert routine: options, parameters, latitude,
    // longitude, then the two outputs and status.
    ostrel::GeographicToPolyconic(kOptions, kPolyParams, s.latText, s.lonText, north, east,
                                  status);
    benchmark::DoNotOptimize(north.data());
  }
  state.SetItemsProcessed(state.iterations());
}
void BM_PolyconicForwardProj(benchmark::State& state) {
  RunProj(state, kPolyDef, PolySamples(), PJ_FWD);
}
void BM_PolyconicInverse(benchmark::State& state) {
  std::string lat, lon;
  int status = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    const Sample& s = PolySamples()[i++ % PolySamples().size()];
    ostrel::PolyconicToGeographic(kOptions, kPolyParams, s.northText, s.eastText, lat, lon,
                                  status);
    benchmark::DoNotOptimize(lat.data());
  }
  state.SetItemsProcessed(state.iterations());
}
void BM_PolyconicInverseProj(benchmark::State& state) {
  RunProj(state, kPolyDef, PolySamples(), PJ_INV);
}

// The projection objects, built once: numbers in and out, as PROJ's side.
template <typename Projection>
void RunObject(benchmark::State& state, const Projection& p, const std::vector<Sample>& samples,
               bool forward) {
  // Forward gets (lat, lon) in degrees and Reverse gets (north, east) in metres, both writing into
  // a and b; the return value and a go through DoNotOptimize.
  std::size_t i = 0;
  double a = 0, b = 0;
  for (auto _ : state) {
    const Sample& s = samples[i++ % samples.size()];
    if (forward) {
      benchmark::DoNotOptimize(p.Forward(s.lat, s.lon, a, b));
    } else {
      benchmark::DoNotOptimize(p.Reverse(s.north, s.east, a, b));
    }
    benchmark::DoNotOptimize(a);
  }
  state.SetItemsProcessed(state.iterations());
}
const ostrel::TransverseMercator& TmObject() {
  // Built once, from the NAD83 ellipsoid and the numbers of kTmParams, with Make's result
  // dereferenced at once.
  static const ostrel::TransverseMercator tm = *ostrel::TransverseMercator::Make(
      ostrel::EllipsoidOf(ostrel::kNad83), -117.0, {49.0, 0.0, 0.9996, 0.0, 500000.0});
  return tm;
}
const ostrel::Lambert& LccObject() {
  // Makes the Lambert object from the parameters of kLccParams.
  static const ostrel::Lambert lcc = *ostrel::Lambert::Make(
      ostrel::EllipsoidOf(ostrel::kNad83), {-95.0, 49.0, 77.0, 49.0, 0.0, 0.0});
  return lcc;
}
const ostrel::Polyconic& PolyObject() {
  // Makes the polyconic object from the parameters of kPolyParams.
  static const ostrel::Polyconic poly =
      *ostrel::Polyconic::Make(ostrel::EllipsoidOf(ostrel::kNad83), {-100.0, 49.0, 0.0, 0.0});
  return poly;
}
void BM_TransverseMercatorForwardObject(benchmark::State& state) {
  RunObject(state, TmObject(), TmSamples(), true);
}
void BM_TransverseMercatorInverseObject(benchmark::State& state) {
  RunObject(state, TmObject(), TmSamples(), false);
}
void BM_LambertForwardObject(benchmark::State& state) {
  RunObject(state, LccObject(), LccSamples(), true);
}
void BM_LambertInverseObject(benchmark::State& state) {
  RunObject(state, LccObject(), LccSamples(), false);
}
void BM_PolyconicForwardObject(benchmark::State& state) {
  RunObject(state, PolyObject(), PolySamples(), true);
}
void BM_PolyconicInverseObject(benchmark::State& state) {
  RunObject(state, PolyObject(), PolySamples(), false);
}

// For each projection the text, object and PROJ runs are registered side by side; UTM has no
// object run.
BENCHMARK(BM_TransverseMercatorForward);
BENCHMARK(BM_TransverseMercatorForwardObject);
BENCHMARK(BM_TransverseMercatorForwardProj);
BENCHMARK(BM_TransverseMercatorInverse);
BENCHMARK(BM_TransverseMercatorInverseObject);
BENCHMARK(BM_TransverseMercatorInverseProj);
BENCHMARK(BM_UtmForward);
BENCHMARK(BM_UtmForwardProj);
BENCHMARK(BM_UtmInverse);
BENCHMARK(BM_UtmInverseProj);
BENCHMARK(BM_LambertForward);
BENCHMARK(BM_LambertForwardObject);
BENCHMARK(BM_LambertForwardProj);
BENCHMARK(BM_LambertInverse);
BENCHMARK(BM_LambertInverseObject);
BENCHMARK(BM_LambertInverseProj);
BENCHMARK(BM_PolyconicForward);
BENCHMARK(BM_PolyconicForwardObject);
BENCHMARK(BM_PolyconicForwardProj);
BENCHMARK(BM_PolyconicInverse);
BENCHMARK(BM_PolyconicInverseObject);
BENCHMARK(BM_PolyconicInverseProj);

}  // namespace
