// The fabric of one township as its cell outlines are cut from it: the
// township laid out once as the conversions lay it out (LayOutFabric), the
// lattice of its vertices shared with the townships around it (Lattice),
// and the rings run along the lattice lines. Not for use outside the files
// of cell_outline.h.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "grids/cell_outline.h"
#include "grids/cell_outline_ring.h"
#include "grids/township_layout.h"
#include "grids/township_model.h"

namespace ostrel::outline {

// Lattice lines of a township. Columns, east to west: for section column c
// (0-based) the lines 5c + k, k = 0 its east edge, 1..3 the LSD lines, 4 the
// west edge of the section proper (the east side of its road allowance);
// line 30 the range's west edge. Rows, south to north: for section row r
// (0-based) 5r + k, k = 0 the south side of its road allowance, 1 the south
// edge of the section proper, 2..4 the LSD lines; line 30 the township's
// north boundary.
constexpr int kLines = 31;

// A latitude line of the lattice and the way the boundary corrections move
// it: the township's south or north boundary on a correction line takes the
// adjacent base line's correction; the lines of row 1 above a correction
// line stop at the corrected boundary plus the row's road allowance, those
// of row 6 below one at the corrected boundary.
struct Fabric {
  std::string label;     // the meridian label, the township, range and
  int township = 0;      // system digit it was laid out for
  int range = 0;
  char digit = '0';
  char letter = 'W';
  int system = 3;
  int kind = 0;
  township::RangeEdges edges;    // the range's edges, the last range's cut at the meridian
  township::RangeEdges columns;  // the edges the section columns are laid out from (uncut)
  township::RangeFrame frame;
  township::AdjacentBaseLine adjacent;
  double own[5] = {0, 0, 0, 0, 0};
  double other[5] = {0, 0, 0, 0, 0};
  double ownScale = 0.0;       // F_lon on the township's base line
  double extent = 0.0;         // a section column's extent in feet
  double meridianLine = 0.0;   // the next meridian line, degrees west
  double meridianQ = 0.0;      // where the sections proper end against it
  double roadAllowance = 0.0;  // ra, degrees of longitude
  std::array<double, kLines> y{};     // latitude lines before corrections
  std::array<double, kLines> rowRoad{};  // RA of the row of each line
  double cornerLatitude = 0.0;
  double cornerLongitude = 0.0;
  double ra99 = 0.0;
  double rowRa99 = 0.0;
  bool roads = true;
  bool ownCorrectionLine = false;  // keep this township's own line

  // Longitude (degrees west, before the meridian cut) of column line i at
  // the uncorrected latitude phi: the first system measures its sections at
  // the latitude of the point, the others on the base line.
  double Lambda(int i, double phi) const {
    if (i == kLines - 1) return columns.west;
    const int c = i / 5;
    int k = i % 5;
    const double scale = system == 1 ? township::FLon(phi) : ownScale;
    const double w1 = extent / scale;
    if (!roads && k == 4) return c == 5 ? columns.west : columns.east + (c + 1) * w1 * columns.kappa;
    const double east = columns.east + c * w1 * columns.kappa;
    if (k == 0) return east;
    const double lsdWidth = township::LsdWidthFeet(system) * columns.kappa / scale;
    double lambda = east + k * lsdWidth;
    if (system == 1 && c == 5 && k == 4) lambda = columns.west - roadAllowance;
    return lambda;
  }

  // The meridian cut: the sections proper end at Q, their road allowances
  // at the line itself.
  double CutAtMeridian(int i, double lambda, bool& cut) const {
    if (letter == 'W') {
      const double limit = (i % 5 == 0 || i == kLines - 1) ? meridianLine : meridianQ;
      if (lambda > limit) {
        cut = true;
        return limit;
      }
    } else if (lambda < meridianLine) {
      cut = true;
      return meridianLine;
    }
    return lambda;
  }

  // The township's south boundary at longitude lon when it lies on a
  // correction line: the line as this township's base lays it out.
  double SouthLineAt(double lon) const {
    const township::Scales at = township::ScalesAt(y[0]);
    township::BoundaryCorrections bc = township::BoundaryCorrectionsAt(frame, lon, own, other);
    bc.other += township::Bow(edges, lon, at);
    return y[0] + bc.other;
  }

  // Vertex (i, j): degrees north and degrees west, with the flags of the cut.
  void Vertex(int i, int j, double& lat, double& lon, bool& meridianCut, bool& correctionCut) const {
    const double phi = y[j];
    lon = CutAtMeridian(i, Lambda(i, phi), meridianCut);
    const township::Scales at = township::ScalesAt(phi);
    township::BoundaryCorrections bc = township::BoundaryCorrectionsAt(frame, lon, own, other);
    const double bow = township::Bow(edges, lon, at);
    bc.own += bow;
    bc.other += bow;
    lat = phi + bc.own;
    const bool firstRow = j >= 1 && j <= 4;
    const bool lastRow = j >= 25;
    if (adjacent.side == township::AdjacentSide::kSouth && (j == 0 || firstRow)) {
      const double boundary = y[0] + bc.other;
      if (j == 0) {
        lat = SouthLineAt(lon);
      } else if (lat <= boundary + rowRoad[j]) {
        lat = boundary + rowRoad[j];
        correctionCut = true;
      }
    }
    if (adjacent.side == township::AdjacentSide::kNorth && (j == kLines - 1 || lastRow)) {
      const double boundary = y[kLines - 1] + bc.other;
      if (j == kLines - 1) {
        lat = boundary;
      } else if (lat >= boundary) {
        lat = boundary;
        correctionCut = true;
      }
    }
  }
};

// Lays out the fabric of one township. False when it names no place.
bool LayOutFabric(const std::string& labelText, int townshipNumber, int range, char digit,
                  Fabric& f, TownshipFabricInfo& info);

// The vertices of a township's lattice, each worked out when first asked
// for (one cell needs a few dozen of the 961).
//
// A vertex on the township's north boundary, or on its boundary with the
// next range, belongs to the neighbouring township across that line: it is
// taken from the neighbour's lattice, so that both townships hold the very
// same vertex and their cells meet without slivers. Each such vertex is thus
// worked out once, by one township, whichever township asks. The boundary
// stays the township's own where the neighbour is laid out differently
// (another survey system, no neighbour) and at a vertex moved by a cut.
//
// A correction line is one line for the townships on both sides of it: the
// line as the townships north of it lay it out from their base (their south
// boundary, bow included). The townships south of the line end on it: each
// vertex of their north boundary is moved onto it at its own longitude. As
// the ranges north and south of the line are offset from each other, the
// line runs through the column lines of both sides; each side's edge along
// it carries the other side's vertices too, so that both sides hold one
// polyline, vertex for vertex.
class Lattice {
 public:
  explicit Lattice(const Fabric& f) : f_(f) {}
  const Point& at(int i, int j) const {
    Fill(i, j);
    return p_[j * kLines + i];
  }
  bool MeridianCut(int i, int j) const {
    Fill(i, j);
    return meridianCut_[j * kLines + i];
  }
  bool CorrectionCut(int i, int j) const {
    Fill(i, j);
    return correctionCut_[j * kLines + i];
  }

  // The row of lattice lines on a correction line: the north boundary of a
  // township south of one, the south boundary of a township north of one;
  // -1 for none.
  int LineRow() const {
    if (f_.kind != 0 || f_.ownCorrectionLine) return -1;
    if (f_.adjacent.side == township::AdjacentSide::kNorth) return kLines - 1;
    if (f_.adjacent.side == township::AdjacentSide::kSouth) return 0;
    return -1;
  }

  // The vertices of the townships across the correction line that lie
  // strictly between column lines i and i + 1 of the line's row, in order
  // from line i to line i + 1.
  const std::vector<Point>& Between(int i) const {
    if (!betweenDone_) {
      betweenDone_ = true;
      FillBetween();
    }
    return between_[i];
  }

 private:
  enum Side { kNorthSide = 0, kRangeSide = 1 };

  // The column line of the boundary with the next range: the west edge
  // west of a meridian, the east edge east of one.
  int RangeSideLine() const { return f_.letter == 'W' ? kLines - 1 : 0; }

  void Fill(int i, int j) const {
    const int k = j * kLines + i;
    if (!done_[k]) FillVertex(i, j, k);
  }

  // Works out vertex (i, j), index k, and its flags of the cut.
  void FillVertex(int i, int j, int k) const;

  // The townships across the correction line (the ranges beside this one
  // too, as the line offsets them), laid out like this one.
  const std::vector<std::unique_ptr<Lattice>>& Across() const;

  // The correction line's latitude at longitude lon (degrees west) as the
  // township north of it that spans lon lays it out: one of its own
  // vertices where lon is one of its column lines. False (lat untouched)
  // when no township north of the line spans lon.
  bool LineAt(double lon, double& lat) const;

  void FillBetween() const;

  // The neighbour's vertex (i, j) when it shares it; false to keep our own.
  bool Shared(Side side, int i, int j, Point& q, bool anyCorrectionCut = false) const;

  const Lattice* Neighbour(Side side) const;

  const Fabric& f_;
  mutable std::array<Point, kLines * kLines> p_{};
  mutable std::array<bool, kLines * kLines> meridianCut_{};
  mutable std::array<bool, kLines * kLines> correctionCut_{};
  mutable std::array<bool, kLines * kLines> done_{};
  mutable bool tried_[2] = {false, false};
  mutable std::unique_ptr<Fabric> fabric_[2];
  mutable std::unique_ptr<Lattice> lattice_[2];
  mutable bool acrossTried_ = false;
  mutable std::vector<std::unique_ptr<Fabric>> acrossFabric_;
  mutable std::vector<std::unique_ptr<Lattice>> across_;
  mutable bool betweenDone_ = false;
  mutable std::array<std::vector<Point>, kLines - 1> between_;
};

// The ring of the lattice rectangle from column line iEast to iWest and row
// line jSouth to jNorth, counter-clockwise seen with east to the right.
Ring RectangleRing(const Lattice& l, int iEast, int iWest, int jSouth, int jNorth,
                   int skipEast = 0);

// The column line a section's road allowance reaches west to: its own
// west line; or, when the sections of the next column lie wholly past the
// next meridian and their east line stops short of it, that column's west
// line on the meridian line, so that the strip up to the meridian is the
// road allowance of the last section before it.
int RoadWestLine(const Lattice& l, int c, int r);

// The road allowance of a section: the strip along the south side of its
// row (to the west side of its own allowance) and the strip along the west
// side of the section proper.
Ring RoadRing(const Lattice& l, int c, int r, int iWest);

}  // namespace ostrel::outline
