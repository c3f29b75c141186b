// The survey's layout steps, transcribed in its order of operations: the
// range edges from the meridian by whole township widths w6 plus the range
// line corrections c(r), c(r+1); kappa the corrected width over the regular
// one; the boundary corrections read across the range frame; the bow
// delta = (W_R - lambda) 0.00864 (lambda - E_R) sin(phi) F_lon / F_lat. The
// sums are kept as each direction has always written them (EastRangeEdge,
// AdjacentBaseRule): the results are pinned to the last bit. Names as in the
// glossary of township_model.h.
#include "grids/township_layout.h"

#include "geodesy/conventions.h"

namespace ostrel::township {

// Appends, in this order: "1", the label text, the zero-padded township and range, the caller's
// section/LSD/point text as given, the system digit and the area letter. The reserve call is only
// a capacity hint.
std::string CorrectionProbe(const MeridianLabel& label, int township, int range,
                            std::string_view sectionLsdAndPoint, int system, char area) {
  std::string probe = "1";
  probe.reserve(16);
  probe += LabelText(label);
  AppendZeroPadded(probe, township, 3);
  AppendZeroPadded(probe, range, 2);
  probe += sectionLsdAndPoint;
  AppendZeroPadded(probe, system, 1);
  probe += area;
  return probe;
}

// The latitude starts at the township's own base line and is moved to a neighbouring one only when
// a side is found. Under kSearch, the last township is set to look north but keeps its own base
// line's latitude, and township 1 keeps its own too. Under kLayout, a south side at township 1 or
// below takes kStartLatitude.
AdjacentBaseLine AdjacentBaseLineAt(const TownshipMarch& march, int township,
                                    AdjacentBaseRule rule) {
  const int u = BaseLineOf(township);
  AdjacentBaseLine line;
  line.side = AdjacentBaseLineOf(township);
  line.latitude = march.BaseLine(u);
  if (rule == AdjacentBaseRule::kSearch) {
    if (township == kMaxTownship) {
      line.side = AdjacentSide::kNorth;
    } else if (line.side == AdjacentSide::kNorth) {
      line.latitude = march.BaseLine(u + 1);
    } else if (line.side == AdjacentSide::kSouth && township > 1) {
      line.latitude = march.BaseLine(u - 1);
    }
    return line;
  }
  if (line.side == AdjacentSide::kNorth) line.latitude = march.BaseLine(u + 1);
  if (line.side == AdjacentSide::kSouth)
    line.latitude = township <= 1 ? kStartLatitude : march.BaseLine(u - 1);
  return line;
}

// Example, west label: meridian 110, range 3, w6 0.1, lineR 0.002 and lineR1 0.003 give dc 0.001,
// east edge 110.202, west edge 110.303 and kappa 1.01. For 'E' labels the range's width is w6 -
// dc. The sums are kept in their written order, because reordering them can change the last bit.
RangeEdges LayOutRange(char labelLetter, double meridian, int range, double w6, double lineR,
                       double lineR1, EastRangeEdge spelling) {
  const double dc = lineR1 - lineR;  // the range's width correction
  RangeEdges edges;
  if (labelLetter != 'E') {
    edges.east = meridian + (range - 1) * w6 + lineR;
    edges.west = w6 + edges.east + dc;
    edges.kappa = dc / w6 + 1.0;
  } else {
    // Both spellings equal lineR1 in exact arithmetic, since lineR + dc is lineR1. They can differ
    // only by rounding.
    edges.east = spelling == EastRangeEdge::kFromLineR ? meridian - range * w6 + lineR + dc
                                                       : meridian - range * w6 + lineR1;
    edges.west = w6 + edges.east - dc;
    edges.kappa = 1.0 - dc / w6;
  }
  return edges;
}

RangeFrame MakeRangeFrame(char labelLetter, int range, int township, AdjacentSide adjacent,
                          const RangeEdges& edges, double w6, double w6Adjacent,
                          double meridianLine, double columnAllowance) {
  RangeFrame frame;
  // east is true only for the letter 'E'.
  frame.east = labelLetter == 'E';
  frame.range = range;
  frame.township = township;
  frame.adjacent = adjacent;
  frame.rangeEast = edges.east;
  frame.rangeWest = edges.west;
  frame.w6 = w6;
  frame.w6Adjacent = w6Adjacent;
  frame.labelLetter = labelLetter;
  frame.meridianLine = meridianLine;
  frame.columnAllowance = columnAllowance;
  return frame;
}

BoundaryCorrections BoundaryCorrectionsAt(const RangeFrame& f, double lambda, const double own[5],
                                          const double other[5]) {
  const bool east = f.east;
  const double span = east ? f.rangeEast - f.rangeWest : f.rangeWest - f.rangeEast;
  // x is lambda's fraction of the way from range line r (x = 0) to line r + 1 (x = 1). A zero span
  // gives x = 0, so the own correction is then simply own[2].
  const double x =
      span != 0.0 ? (east ? lambda - f.rangeWest : lambda - f.rangeEast) / span : 0.0;
  BoundaryCorrections c;
  c.own = own[2] + (own[3] - own[2]) * x;
  if (f.adjacent == AdjacentSide::kNone) return c;
  // Range lines r-1 .. r+2 on the adjacent base line.
  double pos[5] = {0, 0, 0, 0, 0};
  if (!east) {
    // This puts line r at the meridian plus r - 1 adjacent widths plus lineR. The other lines
    // follow at one adjacent width apart. pos[0] is never read.
    pos[2] = f.rangeEast + (f.w6Adjacent - f.w6) * (f.range - 1);
    pos[3] = pos[2] + f.w6Adjacent;
    pos[1] = pos[2] - f.w6Adjacent;
    pos[4] = pos[3] + f.w6Adjacent;
  } else {
    // East ranges start from line r + 1, the range's east edge. Lines r and r - 1 step toward the
    // meridian and line r + 2 steps away from it.
    pos[3] = f.rangeEast - (f.w6Adjacent - f.w6) * f.range;
    pos[2] = pos[3] + f.w6Adjacent;
    pos[1] = pos[2] + f.w6Adjacent;
    pos[4] = pos[3] - f.w6Adjacent;
  }
  // A north neighbour adjusts lines r and r + 1; a south neighbour adjusts r + 1 and r + 2.
  const int pivot = f.adjacent == AdjacentSide::kNorth ? 2 : 3;
  pos[pivot] = MeridianLinePosition(f.labelLetter, f.meridianLine, f.columnAllowance, pos[pivot]);
  pos[pivot + 1] =
      MeridianLinePosition(f.labelLetter, f.meridianLine, f.columnAllowance, pos[pivot + 1]);
  // Example, west label with a north side: lambda at or west of pos[2] reads between other[2] and
  // other[3], otherwise between other[1] and other[2].
  const bool beyond = east ? lambda <= pos[pivot] : lambda >= pos[pivot];
  const int i = beyond ? pivot : pivot - 1;
  const double width = east ? pos[i] - pos[i + 1] : pos[i + 1] - pos[i];
  // A segment with zero or negative width in the counting direction gives fraction 0, and so
  // other[i] alone.
  const double fraction = width > 0.0 ? (lambda - pos[i]) / (pos[i + 1] - pos[i]) : 0.0;
  c.other = other[i] + (other[i + 1] - other[i]) * fraction;
  if (f.township > 1) c.other = (c.own + c.other) / 2.0;
  return c;
}

// Zero on either range edge and largest midway between them. Example: edges 110.2 and 110.3 with
// lambda 110.25 give the product 0.05 * 0.05 before the factor and the scales are applied.
double Bow(const RangeEdges& edges, double lambda, const Scales& at) {
  return (edges.west - lambda) * kSagFactor * (lambda - edges.east) * at.sinPhi * at.fLon /
         at.fLat;
}

// All the shifts happen before any clipping, so on a false return s and both boundaries already
// carry the own correction. The boundary facing the correction line ends at its old value plus the
// other correction.
bool ApplyBoundaryCorrections(ClipState& s, int row, AdjacentSide adjacent, bool shiftLsd,
                              const BoundaryCorrections& corrections, double& townshipSouth,
                              double& townshipNorth) {
  const double own = corrections.own;
  townshipSouth += own;
  townshipNorth += own;
  s.rowSouth += own;
  s.rowNorth += own;
  s.referenceLatitude += own;
  if (shiftLsd) {
    s.lsdSouth += own;
    s.lsdNorth += own;
  }
  if (adjacent == AdjacentSide::kNorth) {
    townshipNorth = townshipNorth - own + corrections.other;
    if (row == 6 && !ClipCorrectionLine(s, Side::kNorth, townshipNorth)) return false;
  } else if (adjacent == AdjacentSide::kSouth) {
    townshipSouth = townshipSouth - own + corrections.other;
    if (row == 1 && !ClipCorrectionLine(s, Side::kSouth, townshipSouth)) return false;
  }
  return true;
}

}  // namespace ostrel::township
