// The geometry checks of a survey import: a quick proof that a small
// polygon is valid, and the largest polygon of a geometry of several.
#include "gis/survey_geometry.h"

#include <algorithm>
#include <vector>

namespace ostrel::gis::survey {

namespace {

// Whether two segments ab and cd meet (touching included).
bool SegmentsMeet(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
  // The sign of the cross product of pq and pr: 1 when r lies left of the line pq, -1 when right,
  // 0 only when exactly collinear.
  auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
    const double v = (qx - px) * (ry - py) - (qy - py) * (rx - px);
    return (v > 0) - (v < 0);
  };
  const int d1 = side(cx, cy, dx, dy, ax, ay), d2 = side(cx, cy, dx, dy, bx, by);
  const int d3 = side(ax, ay, bx, by, cx, cy), d4 = side(ax, ay, bx, by, dx, dy);
  // A proper crossing: each segment's ends lie strictly on opposite sides of the other.
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  auto on = [](double px, double py, double qx, double qy, double rx, double ry) {
    return std::min(px, qx) <= rx && rx <= std::max(px, qx) && std::min(py, qy) <= ry &&
           ry <= std::max(py, qy);
  };
  // Otherwise they meet only where an end lies on the other segment's line and within its box, as
  // when one segment's end touches the middle of the other.
  return (d1 == 0 && on(cx, cy, dx, dy, ax, ay)) || (d2 == 0 && on(cx, cy, dx, dy, bx, by)) ||
         (d3 == 0 && on(ax, ay, bx, by, cx, cy)) || (d4 == 0 && on(ax, ay, bx, by, dx, dy));
}

}  // namespace

bool PlainlyValid(const OGRPolygon& polygon) {
  if (polygon.getNumInteriorRings() != 0) return false;
  const OGRLinearRing* ring = polygon.getExteriorRing();
  if (ring == nullptr) return false;
  const int n = ring->getNumPoints();
  // n counts the closing point, so 4 is a triangle; a ring of more than 64 points is left to GEOS.
  if (n < 4 || n > 64 || !ring->get_IsClosed()) return false;
  std::vector<OGRRawPoint> p(static_cast<std::size_t>(n));
  ring->getPoints(p.data());
  const int edges = n - 1;
  // A repeated vertex makes an edge of zero length.
  for (int i = 0; i < edges; ++i)
    if (p[i].x == p[i + 1].x && p[i].y == p[i + 1].y) return false;
  for (int i = 0; i < edges; ++i) {
    const OGRRawPoint& a = p[i];
    const OGRRawPoint& b = p[i + 1];
    // The next edge must not fold back along this one.
    const OGRRawPoint& c = p[(i + 2) % n == 0 ? 1 : i + 2];
    const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    const double dot = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
    // Collinear with a negative dot product: c runs back along ab, a spike of zero width.
    if (cross == 0 && dot < 0) return false;
    // Starts at i + 2 because edge i + 1 shares vertex b with edge i and always touches it.
    for (int j = i + 2; j < edges; ++j) {
      if (i == 0 && j == edges - 1) continue;  // they share the closing vertex
      if (SegmentsMeet(a.x, a.y, b.x, b.y, p[j].x, p[j].y, p[j + 1].x, p[j + 1].y)) return false;
    }
  }
  // A ring that passes every edge test but encloses no area is still not proven.
  return polygon.get_Area() > 0;
}

std::unique_ptr<OGRPolygon> LargestPolygon(const OGRGeometry& g, int& parts) {
  std::unique_ptr<OGRPolygon> best;
  // Below any area, so a first polygon of zero area is still kept.
  double bestArea = -1;
  parts = 0;
  auto consider = [&](const OGRPolygon& p) {
    ++parts;
    const double area = p.get_Area();
    // Strictly greater: of polygons of equal area the first is kept.
    if (area > bestArea) {
      bestArea = area;
      best.reset(p.clone());
    }
  };
  const OGRwkbGeometryType type = wkbFlatten(g.getGeometryType());
  if (type == wkbPolygon) {
    consider(*g.toPolygon());
  } else if (OGR_GT_IsSubClassOf(type, wkbGeometryCollection)) {
    // Each member is searched recursively, so collections nested in collections are reached.
    for (const OGRGeometry* part : *g.toGeometryCollection()) {
      int inner = 0;
      std::unique_ptr<OGRPolygon> p = LargestPolygon(*part, inner);
      if (p) {
        // consider adds one, so parts grows by the member's own count; a member holding no polygon
        // (a point, a line) adds nothing.
        parts += inner - 1;
        consider(*p);
      }
    }
  }
  // Null with parts 0 when g is neither a polygon nor a collection holding one.
  return best;
}

}  // namespace ostrel::gis::survey
