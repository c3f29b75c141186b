// The steps both township conversions and the corner pass of a special
// township take to lay out a township: the code the correction routines read,
// the adjacent base line, the range's edges with their scale kappa, the range
// frame the boundary corrections are read across, and the bow of a boundary
// between its range lines. Each step exists here once; where the two
// directions have always differed, the difference is a parameter.
//
// Conventions as in township_model.h: degrees north and degrees WEST.
#pragma once

#include <string>
#include <string_view>

#include "grids/township_clipping.h"
#include "grids/township_march.h"
#include "grids/township_model.h"

namespace ostrel::township {

// The code the correction routines read for a pass: "1", the meridian label,
// township "%3.3d", range "%2.2d", section, LSD and reference point (six
// characters as a code holds them), the system digit and the area letter.
std::string CorrectionProbe(const MeridianLabel& label, int township, int range,
                            std::string_view sectionLsdAndPoint, int system, char area);

// How the adjacent base line of the first and the last township is taken.
enum class AdjacentBaseRule {
  // Laying out a known township: south of township 1 lies the 49th parallel.
  kLayout,
  // The search: the last township looks north at its own base line, and
  // township 1 has no line south of its own.
  kSearch,
};

// The base line across a correction line from a township, and its latitude
// (the own base line's when there is none).
struct AdjacentBaseLine {
  AdjacentSide side = AdjacentSide::kNone;
  double latitude = 0.0;
};
AdjacentBaseLine AdjacentBaseLineAt(const TownshipMarch& march, int township,
                                    AdjacentBaseRule rule);

// How the east edge of a range east of its meridian is spelled: from range
// line r and the difference to r + 1, or from range line r + 1 directly.
// The two are the same algebra and may differ in the last bit; each
// direction keeps its own.
enum class EastRangeEdge { kFromLineR, kFromLineR1 };

// A range laid out from its meridian: its east and west edges and kappa, the
// ratio of the corrected range width to six sections (w6).
struct RangeEdges {
  double east = 0.0;
  double west = 0.0;
  double kappa = 1.0;
};
RangeEdges LayOutRange(char labelLetter, double meridian, int range, double w6, double lineR,
                       double lineR1, EastRangeEdge spelling = EastRangeEdge::kFromLineR);

// The corrections of a township's boundaries at longitude lambda, before
// the bow. own[1..4] and other[1..4] are the correction fields of range lines
// r-1 .. r+2 on the township's own and on the adjacent base line.
struct BoundaryCorrections {
  double own = 0.0;    // interpolated between the range's own lines
  double other = 0.0;  // the adjacent base line's, with the own one's mean above township 1
};
struct RangeFrame {
  bool east = false;          // an 'E' meridian: ranges counted eastward
  int range = 1;
  int township = 1;
  AdjacentSide adjacent = AdjacentSide::kNone;
  double rangeEast = 0.0;     // the range's lines, degrees west positive
  double rangeWest = 0.0;
  double w6 = 0.0;            // six sections of the own base line, degrees
  double w6Adjacent = 0.0;    // the same on the adjacent base line
  char labelLetter = 'W';
  double meridianLine = 0.0;  // the next meridian line
  double columnAllowance = 0.0;
};
BoundaryCorrections BoundaryCorrectionsAt(const RangeFrame& f, double lambda, const double own[5],
                                          const double other[5]);

// The frame the boundary corrections of a range are read across.
RangeFrame MakeRangeFrame(char labelLetter, int range, int township, AdjacentSide adjacent,
                          const RangeEdges& edges, double w6, double w6Adjacent,
                          double meridianLine, double columnAllowance);

// The bow of a township boundary at longitude lambda between the range's
// lines (zero on them), with the scales at the point.
double Bow(const RangeEdges& edges, double lambda, const Scales& at);

// The township's boundaries moved by the corrections: the own correction
// moves the township, its section row, the reference (and, when shiftLsd,
// the LSD); across a correction line the boundary there takes the other
// line's correction, and row 6 (north) or row 1 (south) is trimmed at it.
// False when the trimming fails the conversion.
bool ApplyBoundaryCorrections(ClipState& s, int row, AdjacentSide adjacent, bool shiftLsd,
                              const BoundaryCorrections& corrections, double& townshipSouth,
                              double& townshipNorth);

}  // namespace ostrel::township
