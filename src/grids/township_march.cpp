#include "grids/township_march.h"

#include <algorithm>
#include <array>

#include "grids/township_model.h"

namespace ostrel::township {

namespace {

// Townships 1..244 and the boundaries of the two above (base line 62 is the
// south boundary of township 245).
constexpr int kLastMarched = 246;

using MarchTable = std::array<double, kLastMarched + 1>;  // [t - 1] = south boundary of t

// The march of one system from 49.0, row by row, as every conversion lays
// it out; the same arithmetic in the same order whenever it is made, so it
// is made once per system and kept.
MarchTable March(int system) {
  MarchTable south{};
  south[0] = kStartLatitude;
  for (int t = 1; t <= kLastMarched; ++t) {
    double phi = south[t - 1];
    for (int row = 1; row <= 6; ++row) {
      double feet = 0.0;
      phi = phi + TownshipMarch::RowHeight(system, row, phi, feet);
    }
    south[t] = phi;
  }
  return south;
}

const MarchTable& MarchOf(int system) {
  // Systems 1 to 4 have rows of their own; every other value marches with
  // S1 rows, as system 5 does.
  static const std::array<MarchTable, 5> tables = {March(1), March(2), March(3), March(4),
                                                   March(5)};
  return tables[(system >= 1 && system <= 4) ? system - 1 : 4];
}

}  // namespace

TownshipMarch::TownshipMarch(int system) : system_(system) {}

double TownshipMarch::RowHeight(int system, int row, double south, double& feetPerDegree) {
  feetPerDegree = FLat(south);
  return kSectionExtent[RowHeightIndexOfRow(system, row)] / feetPerDegree;
}

double TownshipMarch::South(int township) const {
  const int t = std::clamp(township, 1, kLastMarched + 1);
  return MarchOf(system_)[t - 1];
}

}  // namespace ostrel::township
