// The latitude march of the township grid: township boundaries laid off
// north from the 49th parallel, six section rows at a time, each row as high
// as its extent in feet divided by the feet per degree of latitude at its
// south edge. The march of each system is the same on every call; it is
// laid out once and kept, so a search can look back and forth at no cost.
#pragma once

#include <algorithm>

namespace ostrel::township {

class TownshipMarch {
 public:
  // system 1..5 sets the row heights (system 3 alternates S3 and S1).
  explicit TownshipMarch(int system);

  int System() const { return system_; }
  // South boundary of township t (1 .. 246); township 0 and 1 both start
  // at 49.0.
  double South(int township) const { return south_[std::clamp(township, 1, kLastMarched + 1) - 1]; }
  // Base line u (1 .. 63): the south boundary of township 4u - 3.
  double BaseLine(int baseLine) const { return South(4 * baseLine - 3); }

  // One section row from its south edge: the row's height in degrees and
  // the feet per degree of latitude used for it.
  static double RowHeight(int system, int row, double south, double& feetPerDegree);

  // The six section rows of township t, marched from South(t) as RowHeight
  // lays them: south[k - 1] the south edge of row k (south[6] the
  // township's north edge), feet[k - 1] and height[k - 1] its feet per
  // degree and height. Kept with the march, so a row costs no sine.
  struct Rows {
    double south[7];
    double feet[6];
    double height[6];
  };
  const Rows& RowsOf(int township) const {
    return rows_[std::clamp(township, 1, kLastMarched + 1) - 1];
  }

  // Townships 1..244 and the boundaries of the two above (base line 62 is
  // the south boundary of township 245).
  static constexpr int kLastMarched = 246;

 private:
  int system_;
  const double* south_;  // the system's march, laid out once: [t - 1]
  const Rows* rows_;     // and its rows: [t - 1]
};

}  // namespace ostrel::township
