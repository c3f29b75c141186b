// Rows appended to the feature table of a GeoPackage straight through
// SQLite: prepared INSERTs of many rows each, the geometry blobs built in
// reused buffers, no feature or geometry object per row. The rows are
// gathered on the calling thread and inserted on a second one, a chunk of
// them at a time, a few chunks at most waiting. The file, its table and fields
// and its (empty, deferred) spatial index are made through GDAL first and
// GDAL's connection closed; this opens the file on its own connection.
// Finish() leaves what GDAL would: the spatial index packed from the boxes
// of the rows, the feature count and the extent in the contents tables and
// the table's triggers as they were.
#pragma once

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "gis/batch_queue.h"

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
  // vertices: no geometry) or no geometry. Rows are inserted a chunk at a
  // time, later: false with SQLite's message once a chunk has failed.
  bool AddPoint(const std::vector<std::string>& values, double latitude, double longitude,
                std::string& error);
  bool AddPolygon(const std::vector<std::string>& values, const GeoRing& ring, std::string& error);
  bool AddEmpty(const std::vector<std::string>& values, std::string& error);

  // Commits the rows, writes the index, the count and the extent, puts the
  // triggers back and closes the file. False with a message.
  bool Finish(std::string& error);

  std::uint64_t Count() const { return count_; }

 private:
  // Where a value lies in a chunk's bytes (a size of -1: NULL).
  struct Span {
    std::size_t at;
    int size;
  };
  // Rows on their way to the table: their blobs and values end to end, and
  // for each row the span of its geometry and of each column.
  struct Chunk {
    std::string bytes;
    std::vector<Span> spans;
    std::size_t rows = 0;
    std::uint64_t firstFid = 0;
  };

  bool Insert(const std::vector<std::string>& values, bool withGeometry, std::string& error);
  // Hands the gathered chunk to the inserting thread and takes an empty one.
  bool Hand(std::string& error);
  // Lets the inserting thread finish what it was handed and end; false
  // with its message when it failed.
  bool Stop(std::string& error);
  // The inserting thread.
  void InsertChunks();
  bool InsertRows(const Chunk& chunk, std::size_t first, std::size_t rows, std::string& error);
  sqlite3_stmt* Prepare(std::size_t rows, std::string& error);
  bool Execute(const std::string& sql, std::string& error);
  // Widens the layer's extent and keeps the row's box for the index.
  void Extend(const BlobExtent& extent);
  void Close();

  sqlite3* db_ = nullptr;  // used by one thread at a time
  std::string table_;
  std::string head_;  // INSERT INTO table (columns) VALUES
  std::size_t columns_ = 0;
  std::int32_t srsId_ = 0;
  DeferredRtree index_;
  std::vector<std::string> triggers_;  // the table's own, to put back

  // The calling thread's.
  Chunk chunk_;
  std::size_t chunkRows_ = 1;
  IndexBoxes boxes_;  // made in Open, in the output's folder
  std::vector<std::uint8_t> blob_;
  bool hasExtent_ = false;
  BlobExtent extent_;
  std::uint64_t count_ = 0;

  BatchQueue<Chunk> full_;   // to be inserted
  BatchQueue<Chunk> spent_;  // inserted, to be filled again
  std::thread inserter_;

  // The inserting thread's (the calling thread's once it has ended).
  sqlite3_stmt* insert_ = nullptr;  // of rowsPerInsert_ rows
  std::size_t rowsPerInsert_ = 1;
  std::uint64_t inTransactionRows_ = 0;
  bool inTransaction_ = false;
  std::string insertError_;
};

}  // namespace ostrel::gis
