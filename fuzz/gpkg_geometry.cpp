// The GeoPackage geometry blob reader of the surveyed layers: whatever the
// bytes, it answers without reading past them, gives a reason when it
// refuses, and what it accepts is whole (a point with no ring, a polygon
// with its vertices).
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "gis/gpkg_geometry.h"

using namespace ostrel;
using namespace ostrel::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gis::BlobGeometry g;
  std::string why;
  // A copy of exactly the input's size, so that a read past it is caught.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!gis::ReadGeoPackageGeometry(reinterpret_cast<const std::uint8_t*>(bytes.data()), size, g,
                                   why)) {
    Require(!why.empty(), "a blob refused without a reason");
    return 0;
  }
  if (g.shape == gis::BlobShape::kPoint) {
    Require(g.ring.empty(), "a point with a ring");
  } else {
    // Every vertex came from 16 bytes or more of the input.
    Require(g.ring.size() <= size / 16, "more vertices than the bytes hold");
  }
  return 0;
}
