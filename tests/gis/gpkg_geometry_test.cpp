// The GeoPackage geometry blob reader, against WKB written by OGR from
// WKT, behind headers of each envelope size and byte order.
#include "gis/gpkg_geometry.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <ogr_geometry.h>

namespace ostrel::gis {
namespace {

using Blob = std::vector<std::uint8_t>;

// The WKB of a WKT geometry through OGR, in either byte order.
Blob Wkb(const char* wkt, bool little, OGRwkbVariant variant = wkbVariantIso) {
  OGRGeometry* g = nullptr;
  EXPECT_EQ(OGRGeometryFactory::createFromWkt(wkt, nullptr, &g), OGRERR_NONE) << wkt;
  // WkbSize gives the exact byte count the export needs, so the buffer is sized before exportToWkb
  // writes into it. The variant chooses how Z and M are coded: ISO adds 1000, 2000 or 3000 to the
  // type number, while the old OGC form sets high flag bits.
  Blob wkb(g->WkbSize());
  g->exportToWkb(little ? wkbNDR : wkbXDR, wkb.data(), variant);
  OGRGeometryFactory::destroyGeometry(g);
  return wkb;
}

// A 'GP' header: version 0, flags with this envelope code and byte order,
// SRS id 4269, then the envelope's doubles (their values are not read).
Blob Header(int envelope, bool little) {
  // The number of envelope doubles for each envelope code 0 to 4: none, x and y, x y z, x y m,
  // then x y z m. The code indexes this table directly, so it must lie in 0..4.
  static const std::size_t kDoubles[] = {0, 4, 6, 6, 8};
  // The envelope code goes in bits 1 to 3 of the flags byte and the byte order in bit 0, where 1
  // means little-endian. For example, envelope 1 with a little-endian header gives flags 0x03.
  Blob b = {'G', 'P', 0, static_cast<std::uint8_t>((envelope << 1) | (little ? 1 : 0))};
  const std::uint32_t srs = 4269;
  // The SRS id is written in the header's own byte order. For 4269 (0x10AD), little-endian gives
  // AD 10 00 00 and big-endian gives 00 00 10 AD.
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<std::uint8_t>(little ? srs >> (8 * i) : srs >> (8 * (3 - i))));
  // Eight bytes are filled for each envelope double. Envelope 1 adds 32 bytes, so the WKB starts
  // at byte 40, which is the offset the refusal test relies on.
  b.resize(b.size() + 8 * kDoubles[envelope], 0x40);
  return b;
}

// Because a is taken by value, the caller's blob is left as it was and the joined copy is
// returned.
Blob Join(Blob a, const Blob& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// std::to_string writes six decimals, and the text is cut to a fixed number of characters. So -110
// shows as "-110.0" and 49 as "49.00", but 0 shows as "0.0000" and "0.000", which is the form the
// expected strings use.
std::string RingText(const GeoRing& ring) {
  std::string s;
  for (const GeoVertex& v : ring)
    s += std::to_string(v.longitude).substr(0, 6) + " " + std::to_string(v.latitude).substr(0, 5) + ";";
  return s;
}

TEST(GeoPackageGeometry, ReadsPointsAndOuterRings) {
  struct Case {
    const char* wkt;
    int envelope;
    bool little;
    OGRwkbVariant variant;
    const char* expected;  // "point lon lat" or the ring's vertices "lon lat;..."
  };
  const Case cases[] = {
      {"POINT (-114.5 51.25)", 0, true, wkbVariantIso, "point -114.5 51.25"},
      {"POINT (-114.5 51.25)", 1, false, wkbVariantIso, "point -114.5 51.25"},
      {"POINT Z (-110 49 700)", 2, true, wkbVariantIso, "point -110 49"},
      {"POLYGON ((-110 49,-109 49,-109 50,-110 49))", 0, true, wkbVariantIso,
       "-110.0 49.00;-109.0 49.00;-109.0 50.00;-110.0 49.00;"},
      {"POLYGON ((-110 49,-109 49,-109 50,-110 49))", 1, false, wkbVariantIso,
       "-110.0 49.00;-109.0 49.00;-109.0 50.00;-110.0 49.00;"},
      // Z, M and both, in ISO and in the older extended form: only x and y kept.
      {"POLYGON Z ((-110 49 1,-109 49 2,-109 50 3,-110 49 1))", 2, true, wkbVariantIso,
       "-110.0 49.00;-109.0 49.00;-109.0 50.00;-110.0 49.00;"},
      {"POLYGON M ((-110 49 1,-109 49 2,-109 50 3,-110 49 1))", 3, false, wkbVariantIso,
       "-110.0 49.00;-109.0 49.00;-109.0 50.00;-110.0 49.00;"},
      {"POLYGON ZM ((-110 49 1 5,-109 49 2 5,-109 50 3 5,-110 49 1 5))", 4, true, wkbVariantIso,
       "-110.0 49.00;-109.0 49.00;-109.0 50.00;-110.0 49.00;"},
      {"POLYGON Z ((-110 49 1,-109 49 2,-109 50 3,-110 49 1))", 0, false, wkbVariantOldOgc,
       "-110.0 49.00;-109.0 49.00;-109.0 50.00;-110.0 49.00;"},
      // A hole is passed over.
      {"POLYGON ((0 0,4 0,4 4,0 0),(1 1,2 1,2 2,1 1))", 0, true, wkbVariantIso,
       "0.0000 0.000;4.0000 0.000;4.0000 4.000;0.0000 0.000;"},
      // The largest polygon's outer ring, whichever comes first.
      {"MULTIPOLYGON (((0 0,1 0,1 1,0 0)),((5 5,9 5,9 9,5 5)),((2 2,3 2,3 3,2 2)))", 1, true,
       wkbVariantIso, "5.0000 5.000;9.0000 5.000;9.0000 9.000;5.0000 5.000;"},
  };
  for (const Case& c : cases) {
    // The GP header and the WKB each carry their own byte order, so every case is also read behind
    // a header of the other order.
    for (bool headerLittle : {true, false}) {
      SCOPED_TRACE(std::string(c.wkt) + (headerLittle ? " / little header" : " / big header"));
      const Blob blob = Join(Header(c.envelope, headerLittle), Wkb(c.wkt, c.little, c.variant));
      BlobGeometry g;
      g.ring.assign(7, GeoVertex{1, 1});  // left over from a row before
      std::string why;
      ASSERT_TRUE(ReadGeoPackageGeometry(blob.data(), blob.size(), g, why)) << why;
      if (g.shape == BlobShape::kPoint) {
        char text[64];
        // %g drops trailing zeros, so -110 prints as "-110" and -114.5 as "-114.5".
        std::snprintf(text, sizeof text, "point %g %g", g.point.longitude, g.point.latitude);
        EXPECT_EQ(text, std::string(c.expected));
        EXPECT_TRUE(g.ring.empty());
      } else {
        EXPECT_EQ(RingText(g.ring), c.expected);
      }
    }
  }
}

TEST(GeoPackageGeometry, DamagedOrForeignBlobsAreRefused) {
  const Blob polygon = Join(Header(1, true), Wkb("POLYGON ((-110 49,-109 49,-109 50,-110 49))", true));
  const auto with = [&](std::size_t at, std::uint8_t value) {
    Blob b = polygon;
    b[at] = value;
    return b;
  };
  // The header is 8 bytes, followed by the four doubles of envelope 1 (32 bytes).
  const std::size_t wkb = 8 + 32;  // where the WKB starts
  struct Case {
    const char* name;
    Blob blob;
    const char* why;
  };
  // In the WKB, byte 0 is the byte order and bytes 1 to 4 are the type. Bytes 5 to 8 hold the ring
  // count and bytes 9 to 12 the first ring's vertex count. Setting byte wkb+2 to 0x13 turns type 3
  // into 0x1303, which is 4867. Flags 0x23 set bit 5, flags 0x13 set bit 4, and flags 0x0B give
  // envelope code 5. A cut at 20 bytes leaves 12 of the 32 envelope bytes.
  const Case cases[] = {
      {"nothing", {}, "the geometry is not a GeoPackage geometry"},
      {"short", {'G', 'P', 0, 1}, "the geometry is not a GeoPackage geometry"},
      {"plain WKB", Wkb("POINT (1 2)", true), "the geometry is not a GeoPackage geometry"},
      {"version 1", with(2, 1), "unknown GeoPackage geometry version 1"},
      {"extended type", with(3, 0x23), "the geometry is of an extended GeoPackage type"},
      {"empty flag", with(3, 0x13), "the geometry is empty"},
      {"envelope code 5", with(3, 0x0B), "the geometry's envelope flag is invalid"},
      {"envelope cut", Blob(polygon.begin(), polygon.begin() + 20), "the geometry's envelope is cut short"},
      {"byte order 7", with(wkb, 7), "the geometry's WKB header is damaged"},
      {"type cut", Blob(polygon.begin(), polygon.begin() + wkb + 3), "the geometry's WKB header is damaged"},
      {"linestring", Join(Header(0, true), Wkb("LINESTRING (1 2,3 4)", true)),
       "the geometry is a WKB type 2, not a point or polygon"},
      {"type 5001", with(wkb + 2, 0x13), "unknown WKB geometry type 4867"},
      {"ring cut", Blob(polygon.begin(), polygon.end() - 1), "a ring of the geometry is cut short"},
      {"huge ring", with(wkb + 12, 0xFF), "a ring of the geometry is cut short"},
      {"huge ring count", with(wkb + 8, 0xFF), "the polygon is cut short"},
      {"no rings", Join(Header(0, true), Wkb("POLYGON EMPTY", true)), "the polygon is empty"},
      {"empty point", Join(Header(0, true), Wkb("POINT EMPTY", true)), "the point is empty"},
      {"vertex count cut", Blob(polygon.begin(), polygon.begin() + wkb + 5 + 8), "a ring of the geometry is cut short"},
      {"multipolygon of nothing", Join(Header(0, true), Wkb("MULTIPOLYGON EMPTY", true)),
       "the multipolygon is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlobGeometry g;
    std::string why;
    EXPECT_FALSE(ReadGeoPackageGeometry(c.blob.data(), c.blob.size(), g, why));
    EXPECT_EQ(why, c.why);
  }
}

// Each byte is written as two uppercase hex digits, high nibble first.
std::string Hex(const Blob& b) {
  static const char* const kDigits = "0123456789ABCDEF";
  std::string s;
  for (std::uint8_t v : b) {
    s += kDigits[v >> 4];
    s += kDigits[v & 15];
  }
  return s;
}

TEST(GeoPackageGeometry, WritesAPointWithoutEnvelope) {
  Blob blob;
  WriteGeoPackagePoint(4269, -114.5, 51.25, blob);
  // 'GP', version 0, flags 1 (little-endian, no envelope), SRS 4269; WKB
  // little-endian point; -114.5 is 0xC05CA00000000000, 51.25 is
  // 0x4049A00000000000.
  EXPECT_EQ(Hex(blob), std::string("47500001AD100000") + "0101000000" + "0000000000A05CC0" +
                           "0000000000A04940");
  BlobGeometry read;
  std::string why;
  ASSERT_TRUE(ReadGeoPackageGeometry(blob.data(), blob.size(), read, why)) << why;
  EXPECT_EQ(read.shape, BlobShape::kPoint);
  EXPECT_EQ(read.point.longitude, -114.5);
  EXPECT_EQ(read.point.latitude, 51.25);
}

TEST(GeoPackageGeometry, WritesAPolygonAsOgrDoes) {
  struct Case {
    // Each vertex is written as latitude first, then longitude, which is the reverse of the WKT's
    // x y order.
    GeoRing ring;   // as given: not closed
    const char* wkt;  // the same polygon, closed
  };
  const Case cases[] = {
      {{{49, -110}, {49, -109}, {50, -109}}, "POLYGON ((-110 49,-109 49,-109 50,-110 49))"},
      {{{53.5, -115.25}, {53.5, -115.0}, {53.625, -115.0}, {53.625, -115.25}},
       "POLYGON ((-115.25 53.5,-115.0 53.5,-115.0 53.625,-115.25 53.625,-115.25 53.5))"},
      {{{0.1, 0.2}, {0.3, -0.7}, {-0.2, 0.9}, {0.05, 0.0}, {0.4, 0.4}},
       "POLYGON ((0.2 0.1,-0.7 0.3,0.9 -0.2,0.0 0.05,0.4 0.4,0.2 0.1))"},
  };
  for (const Case& c : cases) {
    Blob blob;
    BlobExtent extent;
    WriteGeoPackagePolygon(4267, c.ring, blob, extent);
    // The header with an envelope of x and y (flags 3), then OGR's own WKB.
    OGRGeometry* g = nullptr;
    ASSERT_EQ(OGRGeometryFactory::createFromWkt(c.wkt, nullptr, &g), OGRERR_NONE);
    OGREnvelope e;
    g->getEnvelope(&e);
    OGRGeometryFactory::destroyGeometry(g);
    EXPECT_EQ(extent.minX, e.MinX) << c.wkt;
    EXPECT_EQ(extent.maxX, e.MaxX) << c.wkt;
    EXPECT_EQ(extent.minY, e.MinY) << c.wkt;
    EXPECT_EQ(extent.maxY, e.MaxY) << c.wkt;
    // Flags 3 mean an x y envelope and a little-endian header. The bytes AB 10 encode SRS 4267,
    // and the envelope doubles follow in the order minX, maxX, minY, maxY, each little-endian.
    Blob expected = {'G', 'P', 0, 3, 0xAB, 0x10, 0, 0};
    for (double v : {e.MinX, e.MaxX, e.MinY, e.MaxY}) {
      std::uint64_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      for (int i = 0; i < 8; ++i) expected.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    EXPECT_EQ(Hex(blob), Hex(Join(expected, Wkb(c.wkt, true)))) << c.wkt;

    BlobGeometry read;
    std::string why;
    ASSERT_TRUE(ReadGeoPackageGeometry(blob.data(), blob.size(), read, why)) << why;
    // The written ring repeats its first vertex at the end to close it. That makes the read ring
    // one longer than the input, and i % size maps the last vertex back to vertex 0.
    ASSERT_EQ(read.ring.size(), c.ring.size() + 1);
    for (std::size_t i = 0; i < read.ring.size(); ++i) {
      EXPECT_EQ(read.ring[i].latitude, c.ring[i % c.ring.size()].latitude);
      EXPECT_EQ(read.ring[i].longitude, c.ring[i % c.ring.size()].longitude);
    }
  }
}

TEST(GeoPackageGeometry, AWrittenBlobReusesItsBuffer) {
  Blob blob;
  BlobExtent extent;
  WriteGeoPackagePolygon(4269, {{49, -110}, {49, -109}, {50, -109}, {50, -110}}, blob, extent);
  // The polygon size is 8 bytes of header, 32 of envelope, 9 for byte order, type and ring count,
  // 4 for the vertex count, and 5 closed vertices of 16 bytes each. The point that follows is 8
  // bytes of header and 21 of WKB, with no envelope. That matches only if the second write
  // replaced the polygon's bytes rather than appending to them.
  EXPECT_EQ(blob.size(), 8u + 32 + 9 + 4 + 5 * 16);
  WriteGeoPackagePoint(4269, -110, 49, blob);
  EXPECT_EQ(blob.size(), 8u + 21);
}

}  // namespace
}  // namespace ostrel::gis
