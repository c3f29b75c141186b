// The geometry blob of a GeoPackage row: its 'GP' header (version, flags,
// SRS id, optional envelope) then the geometry as WKB, either byte order.
// Read straight from the bytes, without GDAL, for loading a large layer
// quickly, and written the same way for writing one. Only what a surveyed cell can be is read: a point, a polygon
// (its outer ring) or a multipolygon (the outer ring of its largest
// polygon); Z and M values are passed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "grids/cell_outline.h"

namespace ostrel::gis {

enum class BlobShape : std::uint8_t { kPoint, kPolygon };

struct BlobGeometry {
  BlobShape shape = BlobShape::kPoint;
  GeoVertex point;  // a point's position
  GeoRing ring;     // a polygon's outer ring, as stored (closed when it was)
};

// Reads a blob into `out` (its ring reused, so a caller reading many rows
// allocates rarely). False, with the reason, when the bytes are no
// GeoPackage geometry, are cut short, hold an empty geometry or a kind of
// geometry other than those above. Never reads past `size`.
bool ReadGeoPackageGeometry(const std::uint8_t* data, std::size_t size, BlobGeometry& out,
                            std::string& why);

// The extent of a written polygon, as its envelope holds it.
struct BlobExtent {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// Writes the blob of a point or of a polygon of one ring, byte for byte as
// GDAL writes them: little-endian, a point without an envelope, a polygon
// with its envelope of x and y and its ring closed (the first vertex
// repeated at the end). `out` is replaced (its storage reused). The ring
// has at least one vertex.
void WriteGeoPackagePoint(std::int32_t srsId, double longitude, double latitude,
                          std::vector<std::uint8_t>& out);
void WriteGeoPackagePolygon(std::int32_t srsId, const GeoRing& ring,
                            std::vector<std::uint8_t>& out, BlobExtent& extent);

}  // namespace ostrel::gis
