// The rings the cell outlines are made of, as the files of cell_outline.h
// share them: the township's working ring (degrees north and degrees WEST)
// with the cuts made on it (a half-plane, the notch of an irregular
// township, a ring less a ring inside it, spikes of no area), and the
// rectangle of a BC/NTS or Frontier cell. Not for use outside those files.
#pragma once

#include <vector>

#include "grids/cell_outline.h"
#include "grids/township_clipping.h"

namespace ostrel::outline {

// Internal ring in degrees north and degrees WEST.
struct Point {
  double lat;
  double lon;
};
using Ring = std::vector<Point>;

// Adds a vertex unless it repeats the last one.
inline void Append(Ring& ring, const Point& q) {
  if (!ring.empty() && ring.back().lat == q.lat && ring.back().lon == q.lon) return;
  ring.push_back(q);
}

// Drops the last vertices where they repeat the first.
inline void Close(Ring& ring) {
  while (ring.size() > 1 && ring.front().lat == ring.back().lat &&
         ring.front().lon == ring.back().lon)
    ring.pop_back();
}

// Twice the signed area with east to the right (longitudes west negated).
inline double SignedArea(const Ring& ring) {
  double twice = 0.0;
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point& a = ring[i];
    const Point& b = ring[(i + 1) % n];
    twice += (-a.lon) * b.lat - (-b.lon) * a.lat;
  }
  return twice / 2.0;
}

// The ring in degrees east, as a cell holds it.
inline void ToGeoRing(const Ring& ring, GeoRing& out) {
  out.clear();
  out.reserve(ring.size());
  for (const Point& q : ring) out.push_back(GeoVertex{q.lat, -q.lon});
}

// A half-plane of the special townships: the part kept lies on the inner
// side of the line.
struct HalfPlane {
  township::Side side;  // the side of the cut-away part
  double line;
  // Distance inside (positive) the kept part.
  double Inside(const Point& q) const {
    switch (side) {
      case township::Side::kSouth: return q.lat - line;
      case township::Side::kNorth: return line - q.lat;
      case township::Side::kEast: return q.lon - line;
      case township::Side::kWest: return line - q.lon;
    }
    return 0.0;
  }
};

// The part of a ring inside the half-plane.
Ring ClipHalfPlane(const Ring& ring, const HalfPlane& h);

// A ring less the quadrant beyond both lines (a notch): the run of vertices
// inside the quadrant is replaced by where the ring enters it, the notch's
// corner when it leaves across the other line, and where it leaves.
Ring ClipNotch(const Ring& ring, const HalfPlane& a, const HalfPlane& b, const Point& corner);

// Drops the vertices where a ring doubles back on itself along one line
// (a spike of no area: the two edges within a hundredth of a degree of
// each other, the bow of a boundary over a few metres) and repeated
// vertices.
void DropSpikes(Ring& out);

// A ring less a ring inside it that shares one run of its boundary with it
// (a section proper inside the section with its road allowances): the outer
// ring's own run forward, then the inner ring's own run backward. False when
// the two share no such run.
bool RingLess(const Ring& outer, const Ring& inner, Ring& out);

// True when two edges of a ring that do not follow each other run along
// the same line over a stretch: the ring touches itself there.
bool RunsOverItself(const Ring& ring);

// The rectangle from south to north and east to west (degrees west
// positive) in degrees east, counter-clockwise.
inline GeoRing RectangleDegrees(double south, double north, double east, double west) {
  return {{south, -west}, {south, -east}, {north, -east}, {north, -west}};
}

}  // namespace ostrel::outline
