// Ring geometry of the cell outlines: the area and the point test of a
// cell's ring, and the cuts made on the township's working rings.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "grids/cell_outline.h"
#include "grids/cell_outline_ring.h"

namespace ostrel {

// Shoelace sum with longitude as x: positive for a counter-clockwise ring, in square degrees, and
// 0 when the ring is empty. Example: (lon, lat) (0,0), (1,0), (1,1), (0,1) sums to 2, giving 1.
double RingSignedArea(std::span<const GeoVertex> ring) {
  double twice = 0.0;
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    const GeoVertex& a = ring[i];
    const GeoVertex& b = ring[(i + 1) % n];
    twice += a.longitude * b.latitude - b.longitude * a.latitude;
  }
  return twice / 2.0;
}

// Even-odd test with a ray toward greater longitude. A point on an edge counts as inside, and an
// empty ring gives false.
bool RingContains(std::span<const GeoVertex> ring, double latitude, double longitude) {
  bool inside = false;
  const std::size_t n = ring.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const GeoVertex& a = ring[i];
    const GeoVertex& b = ring[j];
    // On an edge counts as inside.
    const double cross = (b.longitude - a.longitude) * (latitude - a.latitude) -
                         (b.latitude - a.latitude) * (longitude - a.longitude);
    // A near-zero cross product within the edge's bounding box puts the point on the edge.
    if (std::abs(cross) < 1e-15 && longitude >= std::min(a.longitude, b.longitude) &&
        longitude <= std::max(a.longitude, b.longitude) &&
        latitude >= std::min(a.latitude, b.latitude) && latitude <= std::max(a.latitude, b.latitude))
      return true;
    // Exactly one endpoint lies strictly above the point's latitude, so the division never meets
    // equal latitudes and a vertex on the ray counts once.
    if ((a.latitude > latitude) != (b.latitude > latitude) &&
        longitude < (b.longitude - a.longitude) * (latitude - a.latitude) /
                            (b.latitude - a.latitude) +
                        a.longitude)
      inside = !inside;
  }
  return inside;
}

namespace outline {

namespace {

// Interpolates by the signed distances: da 2 and db −1 give t = 2/3.
Point Cross(const Point& a, const Point& b, double da, double db) {
  const double t = da / (da - db);
  return {a.lat + (b.lat - a.lat) * t, a.lon + (b.lon - a.lon) * t};
}

}  // namespace

// One Sutherland–Hodgman pass: keeps vertices on or inside the line and adds a crossing only where
// an edge strictly changes side, so a vertex on the line is not doubled. The result may have fewer
// than 3 vertices.
Ring ClipHalfPlane(const Ring& ring, const HalfPlane& h) {
  Ring out;
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point& a = ring[i];
    const Point& b = ring[(i + 1) % n];
    const double da = h.Inside(a);
    const double db = h.Inside(b);
    if (da >= 0) Append(out, a);
    if ((da >= 0) != (db >= 0) && da != 0 && db != 0) Append(out, Cross(a, b, da, db));
  }
  Close(out);
  return out;
}

// Returns empty when every vertex lies in the quadrant. entryLine carries the line crossed on
// entering to the matching exit, which decides whether the corner goes in.
Ring ClipNotch(const Ring& ring, const HalfPlane& a, const HalfPlane& b, const Point& corner) {
  const std::size_t n = ring.size();
  auto excluded = [&](const Point& q) { return a.Inside(q) < 0 && b.Inside(q) < 0; };
  // The parameter where segment p->q crosses into (or out of) the quadrant's
  // boundary and which line it crosses.
  auto crossing = [&](const Point& p, const Point& q, bool entering, int& which) {
    // A line not crossed on p→q already holds at p when entering (t 0) or still holds at q when
    // leaving (t 1). Entering takes the later crossing, where both lines hold, and leaving takes
    // the earlier one.
    double ta = entering ? 0.0 : 1.0;
    double tb = entering ? 0.0 : 1.0;
    const double pa = a.Inside(p), qa = a.Inside(q), pb = b.Inside(p), qb = b.Inside(q);
    if ((pa < 0) != (qa < 0)) ta = pa / (pa - qa);
    if ((pb < 0) != (qb < 0)) tb = pb / (pb - qb);
    double t;
    if (entering) {
      which = ta >= tb ? 0 : 1;
      t = std::max(ta, tb);
    } else {
      which = ta <= tb ? 0 : 1;
      t = std::min(ta, tb);
    }
    return Point{p.lat + (q.lat - p.lat) * t, p.lon + (q.lon - p.lon) * t};
  };
  Ring out;
  int entryLine = -1;
  bool any = false;
  for (std::size_t i = 0; i < n; ++i)
    if (!excluded(ring[i])) any = true;
  if (!any) return out;
  // Start at a vertex outside the quadrant.
  std::size_t start = 0;
  while (excluded(ring[start])) ++start;
  for (std::size_t s = 0; s < n; ++s) {
    const Point& p = ring[(start + s) % n];
    const Point& q = ring[(start + s + 1) % n];
    const bool pIn = excluded(p);
    const bool qIn = excluded(q);
    if (!pIn) Append(out, p);
    if (!pIn && qIn) {
      Append(out, crossing(p, q, true, entryLine));
    } else if (pIn && !qIn) {
      int exitLine = 0;
      const Point exit = crossing(p, q, false, exitLine);
      if (entryLine >= 0 && exitLine != entryLine) Append(out, corner);
      Append(out, exit);
      entryLine = -1;
    }
  }
  Close(out);
  return out;
}

// Removes a vertex that repeats the one before it, or where the path turns back: the sine of the
// turn is at most 1e-4 and the dot product is negative. A straight-through vertex stays, and each
// removal restarts the scan.
void DropSpikes(Ring& out) {
  for (bool removed = true; removed && out.size() >= 3;) {
    removed = false;
    for (std::size_t k = 0; k < out.size() && out.size() >= 3; ++k) {
      const Point& a = out[(k + out.size() - 1) % out.size()];
      const Point& b = out[k];
      const Point& c = out[(k + 1) % out.size()];
      const double ux = b.lon - a.lon, uy = b.lat - a.lat;
      const double vx = c.lon - b.lon, vy = c.lat - b.lat;
      const double cross = ux * vy - uy * vx;
      const double scale = std::hypot(ux, uy) * std::hypot(vx, vy);
      if ((ux == 0.0 && uy == 0.0) ||
          (std::abs(cross) <= 1e-4 * scale && ux * vx + uy * vy < 0.0)) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(k));
        removed = true;
        break;
      }
    }
  }
}

// Vertices match by exact equality. start is a shared vertex followed by an outer-only one; the
// outer run goes up to the next shared vertex, then the inner ring is walked backward to start's
// vertex. Both loops end because those vertices are shared.
bool RingLess(const Ring& outer, const Ring& inner, Ring& out) {
  auto indexIn = [&inner](const Point& p) {
    for (std::size_t k = 0; k < inner.size(); ++k)
      if (inner[k].lat == p.lat && inner[k].lon == p.lon) return static_cast<int>(k);
    return -1;
  };
  const std::size_t n = outer.size();
  std::size_t start = n;
  for (std::size_t k = 0; k < n && start == n; ++k)
    if (indexIn(outer[k]) >= 0 && indexIn(outer[(k + 1) % n]) < 0) start = k;
  if (start == n || inner.size() < 3) return false;
  out.clear();
  Append(out, outer[start]);
  std::size_t k = (start + 1) % n;
  while (indexIn(outer[k]) < 0) {
    Append(out, outer[k]);
    k = (k + 1) % n;
  }
  const int m = static_cast<int>(inner.size());
  const int last = indexIn(outer[start]);
  for (int j = indexIn(outer[k]);; j = (j - 1 + m) % m) {
    Append(out, inner[j]);
    if (j == last) break;
  }
  Close(out);
  // Where the inner ring's own run starts or ends part way along an edge of
  // the outer one, the two runs double back over each other: drop the spike.
  DropSpikes(out);
  return out.size() >= 3;
}

bool RunsOverItself(const Ring& ring) {
  const std::size_t n = ring.size();
  for (std::size_t a = 0; a < n; ++a) {
    const Point& p = ring[a];
    const Point& q = ring[(a + 1) % n];
    const double ux = q.lon - p.lon, uy = q.lat - p.lat;
    const double length2 = ux * ux + uy * uy;
    if (length2 == 0.0) continue;
    for (std::size_t b = a + 2; b < n; ++b) {
      // Skips the edge ending at a, which shares a vertex with it.
      if ((b + 1) % n == a) continue;
      const Point& r = ring[b];
      const Point& t = ring[(b + 1) % n];
      auto off = [&](const Point& x) {
        return std::abs(ux * (x.lat - p.lat) - uy * (x.lon - p.lon)) / std::sqrt(length2);
      };
      if (off(r) > 1e-10 || off(t) > 1e-10) continue;
      // Both on the line: the stretches overlap when their projections do.
      double s0 = (ux * (r.lon - p.lon) + uy * (r.lat - p.lat)) / length2;
      double s1 = (ux * (t.lon - p.lon) + uy * (t.lat - p.lat)) / length2;
      if (s0 > s1) std::swap(s0, s1);
      if (std::min(s1, 1.0) - std::max(s0, 0.0) > 1e-9) return true;
    }
  }
  return false;
}

}  // namespace outline

}  // namespace ostrel
