// Correction tables of the township grid, in tenths of an arc-second:
//
//   Lambda (LatitudeRuns):  how far north (+) the surveyed base line or
//                           correction line lies at each range-line corner;
//   Gamma  (LongitudeRuns): how far west (+) each surveyed range line lies on
//                           its base line;
//   Mu     (NextMeridianRuns): how far west (+) the surveyed next meridian
//                           lies from its table longitude.
//
// Where the entries come from. Every entry not listed here is zero, the
// neutral value that leaves the theoretical grid unchanged.
//
//   [survey]  Rows of the survey data we hold in full: all of Mu, and the
//             telling rows of Lambda and Gamma. Where a telling row rises
//             "by 6 or 7 a line" between two given values, the lines between
//             them lie on the straight line joining those two values,
//             rounded to whole tenths.
//   [edge]    Lambda at range lines 0 and 36: those lines are read only on
//             the adjacent base line, for points beyond the range's own
//             lines; in a surveyed row they repeat lines 1 and 35 (the
//             survey row runs on unchanged, no jump to zero).
//   [pinned]  Single entries solved from the worked examples of the
//             township conversions and of the correction routines; each
//             entry says which examples pin it.
//
// One run per line: a constant stretch, or a linear stretch from the value
// at its first line to the value at its last. To add an entry, add one line
// under [pinned] with the examples that pin it; runs must not overlap (the
// tests check that every entry is given in one place only).
#include "grids/township_correction_data.h"

namespace ostrel::township {
namespace {

constexpr ClassSet kBoth = ClassSet::kBoth;
constexpr ClassSet kFirstSecond = ClassSet::kFirstSecondOnly;
constexpr ClassSet kThird = ClassSet::kThirdOnly;

// Lambda: label, base line, classes, first line, last line, first value, last value.
constexpr CorrectionRun kLatitudeRuns[] = {
    // [survey] W1, base lines 0 and 1: 0 for lines 1 to 30, then -18 .. -39.
    {'W', 1, 0, kBoth, 31, 34, -18, -36},
    {'W', 1, 0, kBoth, 35, 35, -39, -39},
    {'W', 1, 0, kBoth, 36, 36, -39, -39},  // [edge]
    {'W', 1, 1, kBoth, 31, 34, -18, -36},
    {'W', 1, 1, kBoth, 35, 35, -39, -39},
    {'W', 1, 1, kBoth, 36, 36, -39, -39},  // [edge]
    // [survey] W1, base line 2: 42 for lines 1 to 33, then -25, -63.
    {'W', 1, 2, kBoth, 0, 0, 42, 42},  // [edge]
    {'W', 1, 2, kBoth, 1, 33, 42, 42},
    {'W', 1, 2, kBoth, 34, 34, -25, -25},
    {'W', 1, 2, kBoth, 35, 35, -63, -63},
    {'W', 1, 2, kBoth, 36, 36, -63, -63},  // [edge]
    // [survey] W1, base line 6: 91 for lines 1 to 30, then 92, 48, 4, -56, -56.
    {'W', 1, 6, kBoth, 0, 0, 91, 91},  // [edge]
    {'W', 1, 6, kBoth, 1, 30, 91, 91},
    {'W', 1, 6, kBoth, 31, 31, 92, 92},
    {'W', 1, 6, kBoth, 32, 33, 48, 4},
    {'W', 1, 6, kBoth, 34, 35, -56, -56},
    {'W', 1, 6, kBoth, 36, 36, -56, -56},  // [edge]
    // [pinned] W1, base line 3, line 10: 1W1010101200SE0S (49.812909, the
    // south-east corner of section 12 lies on range line 10).
    {'W', 1, 3, kBoth, 10, 10, 67, 67},
    // [pinned] W2, base line 1, lines 10 and 11, by class: the correction
    // routine examples 1W2001101200SE1L (own line -0.000750) and
    // 1W2001101200SE3L (own line -0.000667).
    {'W', 2, 1, kFirstSecond, 10, 11, -27, -27},
    {'W', 2, 1, kThird, 10, 11, -24, -24},
    // [survey] W2, base line 2, third class.
    {'W', 2, 2, kThird, 0, 0, -48, -48},  // [edge]
    {'W', 2, 2, kThird, 1, 3, -48, -48},
    {'W', 2, 2, kThird, 4, 8, -49, -53},
    {'W', 2, 2, kThird, 9, 29, -54, -54},
    {'W', 2, 2, kThird, 30, 30, -51, -51},
    {'W', 2, 2, kThird, 31, 35, -9, -9},
    {'W', 2, 2, kThird, 36, 36, -9, -9},  // [edge]
    // [survey] W2, base line 2, first and second class.
    {'W', 2, 2, kFirstSecond, 0, 0, -85, -85},  // [edge]
    {'W', 2, 2, kFirstSecond, 1, 1, -85, -85},
    {'W', 2, 2, kFirstSecond, 2, 2, -81, -81},
    {'W', 2, 2, kFirstSecond, 3, 3, -75, -75},
    {'W', 2, 2, kFirstSecond, 4, 4, -78, -78},
    {'W', 2, 2, kFirstSecond, 5, 6, -81, -81},
    {'W', 2, 2, kFirstSecond, 7, 35, -93, -149},
    {'W', 2, 2, kFirstSecond, 36, 36, -149, -149},  // [edge]
    // [pinned] W2, base line 6, lines 5 and 6, first and second class:
    // 1W2020051200SE0S (50.694678, line 5 alone) and 1W2019051200CC0S
    // (50.613525, line 6 through the interpolation to the centre).
    {'W', 2, 6, kFirstSecond, 5, 5, -26, -26},
    {'W', 2, 6, kFirstSecond, 6, 6, -10, -10},
    // [survey] W4, base line 0.
    {'W', 4, 0, kBoth, 0, 0, -20, -20},  // [edge]
    {'W', 4, 0, kBoth, 1, 1, -20, -20},
    {'W', 4, 0, kBoth, 2, 2, -13, -13},
    {'W', 4, 0, kBoth, 3, 8, -20, -65},
    {'W', 4, 0, kBoth, 9, 10, -78, -91},
    {'W', 4, 0, kBoth, 11, 11, -96, -96},
    {'W', 4, 0, kBoth, 12, 12, -107, -107},
    {'W', 4, 0, kBoth, 13, 15, -93, -65},
    {'W', 4, 0, kBoth, 16, 17, -54, -43},
    {'W', 4, 0, kBoth, 18, 36, -41, -41},  // lines 18 to 35 [survey], 36 [edge]
    // [pinned] W4, base lines 2 and 3, line 10: the correction-line
    // examples 1W4006101200SE0S (49.450342) and 1W4007101200SE0S (49.538454).
    {'W', 4, 2, kBoth, 10, 10, -41, -41},
    {'W', 4, 3, kBoth, 10, 10, -14, -14},
    // [pinned] W4, base line 7, lines 29 and 30: the meridian example
    // 1W4024290907SE0S (51.023237) with the point 51.03, -113.99 of the
    // other direction (north 752.691).
    {'W', 4, 7, kBoth, 29, 30, -20, -20},
    // [pinned] W4, base line 13, lines 10 and 11: the correction routine
    // example 1W4050101200SE3L (own line -0.002000, -0.001972; in seconds
    // -7.20, -7.10), and townships 48 and 49 of the same range.
    {'W', 4, 13, kBoth, 10, 10, -72, -72},
    {'W', 4, 13, kBoth, 11, 11, -71, -71},
    // [pinned] W4, base line 14, lines 9 to 11: the other line of the same
    // example (-0.000167 three times).
    {'W', 4, 14, kBoth, 9, 11, -6, -6},
    // [survey] W5, base lines 0 to 3 (lines 0 and 36 [edge]).
    {'W', 5, 0, kBoth, 0, 36, -41, -41},
    {'W', 5, 1, kBoth, 0, 36, -79, -79},
    {'W', 5, 2, kBoth, 0, 36, -20, -20},
    {'W', 5, 3, kBoth, 0, 3, -11, -11},
    {'W', 5, 3, kBoth, 4, 4, -5, -5},
    {'W', 5, 3, kBoth, 5, 36, -2, -2},
    // [pinned] W5, base line 7, lines 1 and 2: 1W5024011600SE0S (51.037898)
    // and 1W5024011612CC0L (51.046938), checked by the points 51.030473,
    // -114.018059 and 51.0300, -114.0190 of the other direction.
    {'W', 5, 7, kBoth, 1, 2, -20, -20},
    // [survey] W6, base line 14 (lines 0 and 36 [edge]).
    {'W', 6, 14, kBoth, 0, 36, -9, -9},
};

// Gamma: label, base line, classes, first line, last line, first value, last value.
constexpr CorrectionRun kLongitudeRuns[] = {
    // [survey] E1: the principal meridian itself (range line 1), base lines 1 to 6.
    {'E', 1, 1, kBoth, 1, 1, 6, 6},
    {'E', 1, 2, kBoth, 1, 1, 9, 9},
    {'E', 1, 3, kBoth, 1, 1, 6, 6},
    {'E', 1, 4, kBoth, 1, 1, 6, 6},
    {'E', 1, 5, kBoth, 1, 1, 6, 6},
    {'E', 1, 6, kBoth, 1, 1, 8, 8},
    // [survey] W1, base line 1: 6, 12, 19, 25, 31, 38, rising by 6 or 7 a
    // line to 183 at line 29 (lines 7 to 28 on the straight line from 38 at
    // line 6), then 192, 195, 191, 187, 192, 182.
    {'W', 1, 1, kBoth, 1, 1, 6, 6},
    {'W', 1, 1, kBoth, 2, 2, 12, 12},
    {'W', 1, 1, kBoth, 3, 3, 19, 19},
    {'W', 1, 1, kBoth, 4, 4, 25, 25},
    {'W', 1, 1, kBoth, 5, 5, 31, 31},
    {'W', 1, 1, kBoth, 6, 29, 38, 183},
    {'W', 1, 1, kBoth, 30, 30, 192, 192},
    {'W', 1, 1, kBoth, 31, 31, 195, 195},
    {'W', 1, 1, kBoth, 32, 33, 191, 187},
    {'W', 1, 1, kBoth, 34, 34, 192, 192},
    {'W', 1, 1, kBoth, 35, 35, 182, 182},
    // [pinned] W1, base line 3, line 10: 1W1010101200SE0S (98.686829).
    {'W', 1, 3, kBoth, 10, 10, 57, 57},
    // [pinned] W2, base line 6, lines 5 and 6, first and second class:
    // 1W2020051200SE0S (102.563515, line 5 alone) and 1W2019051200CC0S
    // (102.574921, through the width of range 5).
    {'W', 2, 6, kFirstSecond, 5, 6, 43, 43},
    // [survey] W3, base line 12, first and second class: 30 falling by 10 a
    // line to -310 at line 35.
    {'W', 3, 12, kFirstSecond, 1, 35, 30, -310},
    // [survey] W3, base line 12, third class.
    {'W', 3, 12, kThird, 1, 1, 30, 30},
    {'W', 3, 12, kThird, 2, 10, 50, 50},
    {'W', 3, 12, kThird, 11, 15, 41, 45},
    {'W', 3, 12, kThird, 16, 20, 48, 60},
    {'W', 3, 12, kThird, 21, 22, 64, 68},
    {'W', 3, 12, kThird, 23, 23, 74, 74},
    {'W', 3, 12, kThird, 24, 25, 78, 82},
    {'W', 3, 12, kThird, 26, 35, 68, 104},
    // [survey] W4, base line 1.
    {'W', 4, 1, kBoth, 1, 1, -25, -25},
    {'W', 4, 1, kBoth, 2, 4, 15, 17},
    {'W', 4, 1, kBoth, 5, 5, 8, 8},
    {'W', 4, 1, kBoth, 6, 9, -1, -4},
    {'W', 4, 1, kBoth, 10, 10, 8, 8},
    {'W', 4, 1, kBoth, 11, 13, -1, -9},
    {'W', 4, 1, kBoth, 14, 14, -21, -21},
    {'W', 4, 1, kBoth, 15, 15, -12, -12},
    {'W', 4, 1, kBoth, 16, 18, -16, -16},
    {'W', 4, 1, kBoth, 19, 24, -27, -42},
    {'W', 4, 1, kBoth, 25, 25, -172, -172},
    {'W', 4, 1, kBoth, 26, 29, -184, -172},
    {'W', 4, 1, kBoth, 30, 35, -144, -4},
    // [pinned] W4, base lines 2 and 3, line 10: the correction-line
    // examples 1W4006101200SE0S (111.215949: zero) and 1W4007101200SE0S
    // (111.222999).
    {'W', 4, 2, kBoth, 10, 10, 0, 0},
    {'W', 4, 3, kBoth, 10, 10, -58, -58},
    // [pinned] W4, base line 7, lines 29 and 30: the meridian example
    // 1W4024290907SE0S (113.980764) with the point 51.03, -113.99 of the
    // other direction (east -648.294).
    {'W', 4, 7, kBoth, 29, 29, -56, -56},
    {'W', 4, 7, kBoth, 30, 30, -58, -58},
    // [pinned] W4, base line 13, lines 10 and 11: the correction routine
    // example 1W4050101200SE3L (longitude line -0.000694, -0.000750; in
    // seconds -2.50, -2.70).
    {'W', 4, 13, kBoth, 10, 10, -25, -25},
    {'W', 4, 13, kBoth, 11, 11, -27, -27},
    // [pinned] W5, base line 7, lines 1 and 2: 1W5024011600SE0S
    // (-114.070597) and 1W5024011612CC0L (-114.090694), checked by the
    // points 51.030473, -114.018059 and 51.0300, -114.0190 of the other
    // direction.
    {'W', 5, 7, kBoth, 1, 1, -47, -47},
    {'W', 5, 7, kBoth, 2, 2, -48, -48},
    // [survey] W6, base line 14.
    {'W', 6, 14, kBoth, 1, 35, -36, -36},
};

// Mu: label, first base line, last base line, value. [survey], in full.
constexpr MeridianRun kNextMeridianRuns[] = {
    {'W', 1, 1, 3, 53},    {'W', 1, 4, 4, 49},    {'W', 1, 5, 5, 48},    {'W', 1, 6, 6, 42},

    {'W', 2, 1, 2, 127},   {'W', 2, 3, 3, 23},    {'W', 2, 4, 4, 61},    {'W', 2, 5, 5, 50},
    {'W', 2, 6, 6, 45},    {'W', 2, 7, 7, 40},    {'W', 2, 8, 8, 36},    {'W', 2, 9, 11, 33},
    {'W', 2, 12, 12, 30},  {'W', 2, 13, 15, 33},  {'W', 2, 16, 16, 22},  {'W', 2, 17, 17, 28},

    {'W', 3, 1, 3, -25},   {'W', 3, 4, 4, -28},   {'W', 3, 5, 6, -26},   {'W', 3, 7, 8, -24},
    {'W', 3, 9, 10, -27},  {'W', 3, 11, 11, -26}, {'W', 3, 12, 12, -5},  {'W', 3, 13, 13, 1},
    {'W', 3, 14, 15, -6},  {'W', 3, 16, 16, -7},  {'W', 3, 17, 17, -4},  {'W', 3, 18, 19, -5},
    {'W', 3, 20, 20, -4},  {'W', 3, 21, 21, -3},  {'W', 3, 22, 22, -2},  {'W', 3, 23, 23, -1},
    {'W', 3, 24, 24, 1},   {'W', 3, 25, 25, 3},   {'W', 3, 26, 27, 4},   {'W', 3, 28, 32, 5},

    {'W', 4, 1, 1, -95},   {'W', 4, 2, 3, -70},   {'W', 4, 4, 4, -57},   {'W', 4, 5, 5, -49},
    {'W', 4, 6, 8, -47},   {'W', 4, 9, 12, -46},  {'W', 4, 13, 15, -42}, {'W', 4, 16, 16, -39},
    {'W', 4, 17, 17, -37}, {'W', 4, 18, 18, -36}, {'W', 4, 19, 20, -40}, {'W', 4, 21, 23, -43},
    {'W', 4, 24, 24, -40}, {'W', 4, 25, 25, -43}, {'W', 4, 26, 26, -49}, {'W', 4, 27, 29, -51},
    {'W', 4, 30, 30, -52}, {'W', 4, 31, 31, -51}, {'W', 4, 32, 32, -49},

    {'W', 5, 14, 14, -36}, {'W', 5, 15, 15, -35}, {'W', 5, 16, 17, -31}, {'W', 5, 18, 18, -34},
    {'W', 5, 19, 21, -32}, {'W', 5, 22, 22, -26}, {'W', 5, 23, 25, -24}, {'W', 5, 26, 27, -25},
    {'W', 5, 28, 28, -24}, {'W', 5, 29, 30, -23}, {'W', 5, 31, 32, -24},
};

}  // namespace

std::span<const CorrectionRun> LatitudeRuns() { return kLatitudeRuns; }
std::span<const CorrectionRun> LongitudeRuns() { return kLongitudeRuns; }
std::span<const MeridianRun> NextMeridianRuns() { return kNextMeridianRuns; }

}  // namespace ostrel::township
