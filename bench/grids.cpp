// The survey-grid routines, text in and text out: BC/NTS, Frontier and
// thousandth-degree grids in both directions, and the two dispatchers.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "grids/bc_nts.h"
#include "grids/frontier.h"
#include "grids/location_codes.h"
#include "grids/thousandth_grid.h"

namespace {

using Routine = void (*)(const std::string&, const std::string&, const std::string&,
                         const std::string&, std::string&, std::string&, std::string&, int&);

// One call's inputs: a code plus two further texts, passed after the options text.
struct Input {
  std::string code, first, second;
};

// Times any routine that matches Routine, feeding the inputs in turn and passing "NED" as the
// options. The three outputs and the status live outside the loop and are reused; all four go
// through DoNotOptimize, so none of the work that fills them can be dropped.
void RunRoutine(benchmark::State& state, Routine routine, const std::vector<Input>& inputs) {
  std::string a, b, c;
  int status = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    const Input& in = inputs[i++ % inputs.size()];
    routine("NED", in.code, in.first, in.second, a, b, c, status);
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(c);
    benchmark::DoNotOptimize(status);
  }
  state.SetItemsProcessed(state.iterations());
}

// Four BC/NTS codes whose two extra texts are empty, decimal, zero and signed whole numbers, so
// the routine meets each form of input.
const std::vector<Input> kBcNtsCodes = {{"2092B05A037BSE0Q", "", ""},
                                        {"2087H06L100DCC0Q", "120.5", "-33.25"},
                                        {"2560D03B017ANW0U", "0.0", "0.0"},
                                        {"2082O12K055CSC0U", "-10", "10"}};
// Codes that hold only their leading character and a tail, each paired with twelve-character
// latitude and longitude texts for the routine to turn into a code.
const std::vector<Input> kBcNtsPoints = {{"2           CC0Q", "   49.123456", " -123.654321"},
                                         {"2           SE0U", "   71.495833", " -114.975000"},
                                         {"2             0Q", "   81.008333", "  -92.800000"},
                                         {"2           NW0U", "   55.500000", " -100.250000"}};
// Frontier codes, with the same spread of empty, decimal, zero and signed extra texts as the
// BC/NTS codes.
const std::vector<Input> kFrontierCodes = {{"360101201501 SES", "", ""},
                                           {"350101201500 SCS", "12.5", "-7.25"},
                                           {"370101203001ANWU", "0.0", "0.0"},
                                           {"380101203061KCCU", "-10", "10"}};
// Frontier points with their latitudes spread from about 50 to about 85 degrees.
const std::vector<Input> kFrontierPoints = {{"3            CCU", "   60.123456", " -120.654321"},
                                            {"3            SES", "   50.002000", " -120.255000"},
                                            {"3              U", "   70.333333", " -130.100000"},
                                            {"3            NWS", "   84.990000", " -143.990000"}};
// Two thousandth-grid codes: one with decimal extra texts and one with both texts empty.
const std::vector<Input> kThousandthCodes = {{"449123117045CC  ", "55.606", "-51.094"},
                                             {"460000120000CC  ", "", ""}};
// The codes here hold only the leading character, unlike the padded BC/NTS and Frontier ones.
const std::vector<Input> kThousandthPoints = {{"4", "   49.123500", " -117.045700"},
                                              {"4", "   60.000100", " -120.999900"}};

void BM_BcNtsToGeographic(benchmark::State& s) {
  RunRoutine(s, ostrel::BcNtsToGeographic, kBcNtsCodes);
}
void BM_GeographicToBcNts(benchmark::State& s) {
  RunRoutine(s, ostrel::GeographicToBcNts, kBcNtsPoints);
}
void BM_FrontierToGeographic(benchmark::State& s) {
  RunRoutine(s, ostrel::FrontierToGeographic, kFrontierCodes);
}
void BM_GeographicToFrontier(benchmark::State& s) {
  RunRoutine(s, ostrel::GeographicToFrontier, kFrontierPoints);
}
void BM_ThousandthGridToGeographic(benchmark::State& s) {
  RunRoutine(s, ostrel::ThousandthGridToGeographic, kThousandthCodes);
}
void BM_GeographicToThousandthGrid(benchmark::State& s) {
  RunRoutine(s, ostrel::GeographicToThousandthGrid, kThousandthPoints);
}
// The dispatcher reading codes is fed the BC/NTS codes only.
void BM_SurveyToGeographic(benchmark::State& s) {
  RunRoutine(s, ostrel::SurveyToGeographic, kBcNtsCodes);
}
// The dispatcher making codes is fed the Frontier points only.
void BM_GeographicToSurvey(benchmark::State& s) {
  RunRoutine(s, ostrel::GeographicToSurvey, kFrontierPoints);
}

BENCHMARK(BM_BcNtsToGeographic);
BENCHMARK(BM_GeographicToBcNts);
BENCHMARK(BM_FrontierToGeographic);
BENCHMARK(BM_GeographicToFrontier);
BENCHMARK(BM_ThousandthGridToGeographic);
BENCHMARK(BM_GeographicToThousandthGrid);
BENCHMARK(BM_SurveyToGeographic);
BENCHMARK(BM_GeographicToSurvey);

}  // namespace
