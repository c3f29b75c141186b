/*
 * Decodes and encodes GeoPackage geometry blobs without GDAL. A read goes through
 * ReadGeoPackageHeader, which finds where the WKB starts past the envelope, then ReadWkbHeader for
 * the byte order, type and values per vertex, then a reader for that type. Every read uses a Bytes
 * cursor whose checked reads fail with a reason instead of running past the end. A write goes
 * through Writer into a vector already resized to the exact blob length, always little-endian.
 */
#include "gis/gpkg_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ostrel::gis {

namespace {

// A cursor over the bytes that never reads past their end.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : at_(data), end_(data + size) {}
  std::size_t left() const { return static_cast<std::size_t>(end_ - at_); }
  bool Skip(std::size_t n) {
    if (n > left()) return false;
    at_ += n;
    return true;
  }
  bool Byte(std::uint8_t& v) {
    if (left() < 1) return false;
    v = *at_++;
    return true;
  }
  // With little set, bytes 01 00 00 00 read as 1; without it, they read as 16777216.
  bool U32(bool little, std::uint32_t& v) {
    if (left() < 4) return false;
    const std::uint8_t* b = at_;
    v = little ? (std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                  std::uint32_t{b[3]} << 24)
               : (std::uint32_t{b[3]} | std::uint32_t{b[2]} << 8 | std::uint32_t{b[1]} << 16 |
                  std::uint32_t{b[0]} << 24);
    at_ += 4;
    return true;
  }
  // Unchecked: the caller has made sure of 8 bytes.
  double F64(bool little) {
    // The 64 bits are assembled in the requested order and then copied into a double, so the
    // host's own byte order never matters.
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
      const int shift = little ? 8 * i : 8 * (7 - i);
      bits |= std::uint64_t{at_[i]} << shift;
    }
    at_ += 8;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }

 private:
  const std::uint8_t* at_;
  const std::uint8_t* end_;
};

// The WKB header of a geometry: its byte order, its flat type (1 point,
// 3 polygon, 6 multipolygon, ...) and how many values each vertex has.
bool ReadWkbHeader(Bytes& b, bool& little, std::uint32_t& type, int& dims, std::string& why) {
  std::uint8_t order;
  std::uint32_t raw;
  if (!b.Byte(order) || order > 1 || !b.U32(order == 1, raw)) {
    why = "the geometry's WKB header is damaged";
    return false;
  }
  little = order == 1;
  dims = 2;
  // The Z and M flags of extended WKB, then ISO's thousands.
  if (raw & 0x80000000u) ++dims;
  if (raw & 0x40000000u) ++dims;
  // Once the flag bits are cleared, the ISO code remains: 1003 is a polygon with Z (dims 3, type
  // 3), and 3006 is a multipolygon with Z and M (dims 4, type 6).
  raw &= 0x0FFFFFFFu;
  const std::uint32_t thousands = raw / 1000;
  if (thousands > 3) {
    why = "unknown WKB geometry type " + std::to_string(raw);
    return false;
  }
  dims += thousands == 3 ? 2 : (thousands > 0 ? 1 : 0);
  // Mixing both conventions can overcount: an extended Z flag on type 3001 gives 2 + 1 + 2 = 5
  // values, which is rejected.
  if (dims > 4) {
    why = "unknown WKB geometry type " + std::to_string(raw);
    return false;
  }
  type = raw % 1000;
  return true;
}

// A ring's vertices, appended to `ring` when `keep` (otherwise passed over).
bool ReadRing(Bytes& b, bool little, int dims, bool keep, GeoRing& ring, std::string& why) {
  std::uint32_t n;
  const std::size_t stride = 8 * static_cast<std::size_t>(dims);
  // Dividing rather than multiplying keeps n * stride from overflowing; with two values a vertex,
  // n may be at most left / 16.
  if (!b.U32(little, n) || n > b.left() / stride) {
    why = "a ring of the geometry is cut short";
    return false;
  }
  // Holes are skipped whole, not decoded.
  if (!keep) return b.Skip(n * stride);
  ring.resize(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    const double x = b.F64(little), y = b.F64(little);
    // Skips any Z and M values. Its result needs no check, because n was already checked against
    // the bytes left.
    b.Skip(stride - 16);
    ring[i] = {y, x};
  }
  return true;
}

// A polygon's rings: the outer one into `ring`, the holes passed over.
bool ReadPolygonRings(Bytes& b, bool little, int dims, GeoRing& ring, std::string& why) {
  std::uint32_t rings;
  // Each ring takes at least its 4-byte count, which bounds rings before the loop runs.
  if (!b.U32(little, rings) || rings > b.left() / 4) {
    why = "the polygon is cut short";
    return false;
  }
  if (rings == 0) {
    why = "the polygon is empty";
    return false;
  }
  for (std::uint32_t r = 0; r < rings; ++r)
    if (!ReadRing(b, little, dims, r == 0, ring, why)) return false;
  return true;
}

// The 'GP' header: magic, version, flags (neither extended nor empty) and
// SRS id, then the envelope its flags announce. `wkbAt`: where the WKB
// geometry starts.
bool ReadGeoPackageHeader(const std::uint8_t* data, std::size_t size, std::size_t& wkbAt,
                          std::string& why) {
  if (data == nullptr || size < 8 || data[0] != 'G' || data[1] != 'P') {
    why = "the geometry is not a GeoPackage geometry";
    return false;
  }
  if (data[2] != 0) {
    why = "unknown GeoPackage geometry version " + std::to_string(data[2]);
    return false;
  }
  const std::uint8_t flags = data[3];
  if (flags & 0x20) {
    why = "the geometry is of an extended GeoPackage type";
    return false;
  }
  if (flags & 0x10) {
    why = "the geometry is empty";
    return false;
  }
  // Envelope bytes by flag code: none, x and y (4 doubles), with z or with m (6 doubles), with
  // both (8 doubles). Codes 5 to 7 are refused below.
  static constexpr std::size_t kEnvelope[8] = {0, 32, 48, 48, 64, 0, 0, 0};
  const int envelope = (flags >> 1) & 7;
  if (envelope > 4) {
    why = "the geometry's envelope flag is invalid";
    return false;
  }
  // size is at least 8 here, so size - 8 cannot wrap. The SRS id and the envelope are passed over
  // unread.
  if (kEnvelope[envelope] > size - 8) {
    why = "the geometry's envelope is cut short";
    return false;
  }
  wkbAt = 8 + kEnvelope[envelope];
  return true;
}

// A point's x and y (its Z and M passed over); an empty point (both NaN)
// is none.
bool ReadPoint(Bytes& b, bool little, int dims, BlobGeometry& out, std::string& why) {
  const std::size_t stride = 8 * static_cast<std::size_t>(dims);
  // The whole vertex, Z and M included, must be present before F64, which does no checking.
  if (b.left() < stride) {
    why = "the point is cut short";
    return false;
  }
  const double x = b.F64(little), y = b.F64(little);
  if (std::isnan(x) && std::isnan(y)) {
    why = "the point is empty";
    return false;
  }
  out.shape = BlobShape::kPoint;
  out.point = {y, x};
  out.ring.clear();
  return true;
}

// The outer ring of a multipolygon's largest polygon.
bool ReadLargestPolygon(Bytes& b, bool little, BlobGeometry& out, std::string& why) {
  std::uint32_t parts;
  // A part needs at least 9 bytes (byte order, type and ring count), which bounds parts.
  if (!b.U32(little, parts) || parts > b.left() / 9) {
    why = "the multipolygon is cut short";
    return false;
  }
  out.shape = BlobShape::kPolygon;
  out.ring.clear();
  double bestArea = -1;
  GeoRing ring;
  for (std::uint32_t p = 0; p < parts; ++p) {
    bool partLittle;
    std::uint32_t partType;
    int partDims;
    // Each part has its own WKB header, so its byte order and dimensions may differ from the other
    // parts'.
    if (!ReadWkbHeader(b, partLittle, partType, partDims, why)) return false;
    if (partType != 3) {
      why = "a part of the multipolygon is not a polygon";
      return false;
    }
    if (!ReadPolygonRings(b, partLittle, partDims, ring, why)) return false;
    // A ring of fewer than 3 vertices counts as area 0. Because bestArea starts at -1, the first
    // part is always taken.
    const double area = ring.size() >= 3 ? std::fabs(RingSignedArea(ring)) : 0;
    if (area > bestArea) {
      bestArea = area;
      // Swapping hands the ring over without a copy, and the previous best's storage comes back to
      // be reused for the next part.
      out.ring.swap(ring);
    }
  }
  if (out.ring.empty()) {
    why = "the multipolygon is empty";
    return false;
  }
  return true;
}

// Appends little-endian values at a cursor into storage already sized.
class Writer {
 public:
  explicit Writer(std::uint8_t* at) : at_(at) {}
  void Byte(std::uint8_t v) { *at_++ = v; }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) *at_++ = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void F64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) *at_++ = static_cast<std::uint8_t>(bits >> (8 * i));
  }
  // 'GP', version 0, flags (little-endian; the envelope's code), SRS id.
  void Header(int envelope, std::int32_t srsId) {
    Byte('G');
    Byte('P');
    Byte(0);
    // Bit 0 marks the header little-endian, and the envelope code goes in bits 1 to 3; the empty
    // and extended bits stay clear.
    Byte(static_cast<std::uint8_t>((envelope << 1) | 1));
    U32(static_cast<std::uint32_t>(srsId));
  }

 private:
  std::uint8_t* at_;
};

constexpr std::size_t kHeaderSize = 8;
constexpr std::uint32_t kWkbPoint = 1;
constexpr std::uint32_t kWkbPolygon = 3;

}  // namespace

void WriteGeoPackagePoint(std::int32_t srsId, double longitude, double latitude,
                          std::vector<std::uint8_t>& out) {
  // 29 bytes: the 8-byte header, the byte order, the type and two doubles, with no envelope.
  out.resize(kHeaderSize + 1 + 4 + 16);
  Writer w(out.data());
  w.Header(0, srsId);
  w.Byte(1);
  w.U32(kWkbPoint);
  w.F64(longitude);
  w.F64(latitude);
}

void WriteGeoPackagePolygon(std::int32_t srsId, const GeoRing& ring,
                            std::vector<std::uint8_t>& out, BlobExtent& extent) {
  // ring[0] is read unchecked, so the ring must have at least one vertex.
  extent.minX = extent.maxX = ring[0].longitude;
  extent.minY = extent.maxY = ring[0].latitude;
  for (const GeoVertex& v : ring) {
    extent.minX = std::min(extent.minX, v.longitude);
    extent.maxX = std::max(extent.maxX, v.longitude);
    extent.minY = std::min(extent.minY, v.latitude);
    extent.maxY = std::max(extent.maxY, v.latitude);
  }
  const std::size_t points = ring.size() + 1;
  // A triangle gives points = 4 and 8 + 32 + 13 + 64 = 117 bytes: header, envelope, byte order,
  // type, ring count, point count, then 16 bytes per point.
  out.resize(kHeaderSize + 32 + 1 + 4 + 4 + 4 + 16 * points);
  Writer w(out.data());
  w.Header(1, srsId);
  w.F64(extent.minX);
  w.F64(extent.maxX);
  w.F64(extent.minY);
  w.F64(extent.maxY);
  w.Byte(1);
  w.U32(kWkbPolygon);
  w.U32(1);
  w.U32(static_cast<std::uint32_t>(points));
  for (const GeoVertex& v : ring) {
    w.F64(v.longitude);
    w.F64(v.latitude);
  }
  // The first vertex is written again to close the ring, which is why points is the ring's size
  // plus one.
  w.F64(ring[0].longitude);
  w.F64(ring[0].latitude);
}

bool ReadGeoPackageGeometry(const std::uint8_t* data, std::size_t size, BlobGeometry& out,
                            std::string& why) {
  std::size_t wkbAt;
  if (!ReadGeoPackageHeader(data, size, wkbAt, why)) return false;
  Bytes b(data + wkbAt, size - wkbAt);
  bool little;
  std::uint32_t type;
  int dims;
  if (!ReadWkbHeader(b, little, type, dims, why)) return false;
  switch (type) {
    case 1:
      return ReadPoint(b, little, dims, out, why);
    case 3:
      out.shape = BlobShape::kPolygon;
      return ReadPolygonRings(b, little, dims, out.ring, why);
    case 6:
      return ReadLargestPolygon(b, little, out, why);
    default:
      why = "the geometry is a WKB type " + std::to_string(type) + ", not a point or polygon";
      return false;
  }
}

}  // namespace ostrel::gis
