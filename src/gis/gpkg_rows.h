// Rows appended to the feature table of a GeoPackage straight through
// SQLite: prepared INSERTs of many rows each, the geometry blobs built in
// reused buffers, no feature or geometry object per row. The file, its table and fields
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
  // The table is empty: its rows are numbered 1, 2, ... in its FID column.
  bool Open(const std::string& path, const std::string& table, const std::string& fidColumn,
            const std::string& geometryColumn, const std::vector<std::string>& columns,
            std::int32_t srsId, const DeferredRtree& index, std::string& error);

  // One row: the values by column (missing ones NULL, extra ones dropped)
  // and a point, a polygon (its ring closed when written; fewer than three
  // vertices: no geometry) or no geometry. Rows wait to be inserted a batch
  // at a time: False with SQLite's message when a batch fails.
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
  // Inserts the waiting rows in one statement.
  bool Flush(std::string& error);
  sqlite3_stmt* Prepare(std::size_t rows, std::string& error);
  bool Execute(const std::string& sql, std::string& error);
  // Widens the layer's extent and keeps the row's box for the index.
  void Extend(const BlobExtent& extent);
  void Close();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;  // of rowsPerInsert_ rows
  std::size_t rowsPerInsert_ = 1;
  std::string table_;
  std::string head_;  // INSERT INTO table (columns) VALUES
  std::size_t columns_ = 0;
  // The waiting rows: their blobs and values end to end, and where each
  // of them lies (a size of -1: NULL), the geometry then the columns.
  struct Span {
    std::size_t at;
    int size;
  };
  std::string waiting_;
  std::vector<Span> spans_;
  std::size_t waitingRows_ = 0;
  std::uint64_t inTransactionRows_ = 0;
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
