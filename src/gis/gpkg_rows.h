// Rows appended to the feature table of a GeoPackage straight through
// SQLite: one prepared INSERT, the geometry blob built in a reused buffer,
// no feature or geometry object per row. The file, its table and fields
// and its (empty, deferred) spatial index are made through GDAL first and
// GDAL's connection closed; this opens the file on its own connection.
// Finish() leaves what GDAL would: the spatial index packed from the boxes
// of the rows, the feature count and the extent in the contents tables and
// the table's triggers as they were.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gis/deferred_rtree.h"
#include "gis/gpkg_geometry.h"
#include "grids/cell_outline.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ostrel::gis {

class GeoPackageRows {
 public:
  GeoPackageRows() = default;
  ~GeoPackageRows();
  GeoPackageRows(const GeoPackageRows&) = delete;
  GeoPackageRows& operator=(const GeoPackageRows&) = delete;

  // Opens the file for the table's rows: `columns` are its field columns in
  // order, `index` its deferred spatial index. False with a message.
  bool Open(const std::string& path, const std::string& table, const std::string& geometryColumn,
            const std::vector<std::string>& columns, std::int32_t srsId, const DeferredRtree& index,
            std::string& error);

  // One row: the values by column (missing ones NULL, extra ones dropped)
  // and a point, a polygon (its ring closed when written; fewer than three
  // vertices: no geometry) or no geometry. False with SQLite's message.
  bool AddPoint(const std::vector<std::string>& values, double latitude, double longitude,
                std::string& error);
  bool AddPolygon(const std::vector<std::string>& values, const GeoRing& ring, std::string& error);
  bool AddEmpty(const std::vector<std::string>& values, std::string& error);

  // Commits the rows, writes the index, the count and the extent, puts the
  // triggers back and closes the file. False with a message.
  bool Finish(std::string& error);

  std::uint64_t Count() const { return count_; }

 private:
  bool Insert(const std::vector<std::string>& values, bool withGeometry, std::string& error);
  bool Execute(const std::string& sql, std::string& error);
  // Widens the layer's extent and keeps the row's box for the index.
  void Extend(const BlobExtent& extent);
  void Close();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  std::string table_;
  std::size_t columns_ = 0;
  std::int32_t srsId_ = 0;
  DeferredRtree index_;
  std::vector<std::string> triggers_;  // the table's own, to put back
  std::vector<IndexBox> boxes_;
  std::vector<std::uint8_t> blob_;
  bool hasExtent_ = false;
  BlobExtent extent_;
  std::uint64_t count_ = 0;
  bool inTransaction_ = false;
};

}  // namespace ostrel::gis
