#include "grids/township_march.h"

#include <algorithm>

#include "grids/township_model.h"

namespace ostrel::township {

namespace {
// Townships 1..244 and the boundaries of the two above (base line 62 is the
// south boundary of township 245).
constexpr int kLastMarched = 246;
}  // namespace

TownshipMarch::TownshipMarch(int system) : system_(system) {
  south_.reserve(kLastMarched + 1);
  south_.push_back(kStartLatitude);
}

double TownshipMarch::RowHeight(int system, int row, double south, double& feetPerDegree) {
  feetPerDegree = FLat(south);
  return kSectionExtent[RowHeightIndexOfRow(system, row)] / feetPerDegree;
}

double TownshipMarch::South(int township) {
  const int t = std::clamp(township, 1, kLastMarched + 1);
  while (static_cast<int>(south_.size()) < t) {
    double phi = south_.back();
    for (int row = 1; row <= 6; ++row) {
      double feet = 0.0;
      phi = phi + RowHeight(system_, row, phi, feet);
    }
    south_.push_back(phi);
  }
  return south_[t - 1];
}

}  // namespace ostrel::township
