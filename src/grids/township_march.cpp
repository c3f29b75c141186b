#include "grids/township_march.h"

#include <algorithm>
#include <array>

#include "grids/township_model.h"

namespace ostrel::township {

namespace {

constexpr int kLastMarched = TownshipMarch::kLastMarched;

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

// The rows of every township the march reaches, and of the one above it
// (South clamps there), each from its south boundary as RowHeight lays them.
using RowTable = std::array<TownshipMarch::Rows, kLastMarched + 1>;  // [t - 1]

RowTable RowsFrom(const MarchTable& south, int system) {
  RowTable rows{};
  for (int t = 1; t <= kLastMarched + 1; ++t) {
    TownshipMarch::Rows& r = rows[t - 1];
    double y = south[t - 1];
    for (int row = 1; row <= 6; ++row) {
      double feet = 0.0;
      const double h = TownshipMarch::RowHeight(system, row, y, feet);
      r.south[row - 1] = y;
      r.feet[row - 1] = feet;
      r.height[row - 1] = h;
      y = y + h;
    }
    r.south[6] = y;
  }
  return rows;
}

const MarchTable& MarchOf(int system) {
  // Systems 1 to 4 have rows of their own; every other value marches with
  // S1 rows, as system 5 does.
  static const std::array<MarchTable, 5> tables = {March(1), March(2), March(3), March(4),
                                                   March(5)};
  return tables[(system >= 1 && system <= 4) ? system - 1 : 4];
}

// The rows of every system, laid out once; systems outside 1..4 lay S1
// rows, as system 5 does.
const RowTable& RowsOfSystem(int system) {
  static const std::array<RowTable, 5> tables = {
      RowsFrom(MarchOf(1), 1), RowsFrom(MarchOf(2), 2), RowsFrom(MarchOf(3), 3),
      RowsFrom(MarchOf(4), 4), RowsFrom(MarchOf(5), 5)};
  return tables[(system >= 1 && system <= 4) ? system - 1 : 4];
}

// Both tables of every system, found together.
struct SystemTables {
  const double* south;
  const TownshipMarch::Rows* rows;
};

}  // namespace

TownshipMarch::TownshipMarch(int system) : system_(system) {
  static const std::array<SystemTables, 5> tables = [] {
    std::array<SystemTables, 5> built{};
    for (int k = 0; k < 5; ++k) built[k] = {MarchOf(k + 1).data(), RowsOfSystem(k + 1).data()};
    return built;
  }();
  const SystemTables& t = tables[(system >= 1 && system <= 4) ? system - 1 : 4];
  south_ = t.south;
  rows_ = t.rows;
}

double TownshipMarch::RowHeight(int system, int row, double south, double& feetPerDegree) {
  feetPerDegree = FLat(south);
  return kSectionExtent[RowHeightIndexOfRow(system, row)] / feetPerDegree;
}

}  // namespace ostrel::township
