// The geometry checks of a survey import, over OGR's geometries: GEOS's
// validity test is slow, so a polygon of one small ring is first checked
// here; a geometry of several polygons gives its largest.
#pragma once

#include <memory>

#include <ogr_geometry.h>

namespace ostrel::gis::survey {

// A quick proof that a polygon of one small ring is valid: closed, with an
// area, no two edges meeting but at their shared vertex, no edge turning
// back on the one before. False means "not proven", and GEOS decides.
bool PlainlyValid(const OGRPolygon& polygon);

// The polygon of largest area among the polygons of a geometry (a
// collection made by MakeValid, a multipolygon); null when there is none.
// parts: how many polygons it holds.
std::unique_ptr<OGRPolygon> LargestPolygon(const OGRGeometry& g, int& parts);

}  // namespace ostrel::gis::survey
