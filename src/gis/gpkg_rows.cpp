/*
 * Streams rows into a GeoPackage table over a raw SQLite connection, using two threads. The
 * calling thread fills chunk_ through AddPoint, AddPolygon and AddEmpty. Once the chunk holds
 * chunkRows_ rows, Hand trades it through full_ for an emptied chunk from spent_, while
 * InsertChunks binds each chunk into multi-row INSERTs inside transactions. Open must run first:
 * it sets the triggers aside, prepares the statement and starts the thread. Finish drains the
 * thread, then writes the index, triggers, count and extent and closes the file.
 */
#include "gis/gpkg_rows.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

#include "gis/gpkg_geometry.h"
#include "gis/sql_text.h"

namespace ostrel::gis {

namespace {

// A COMMIT follows the statement that brings the open transaction to at least this many rows, so a
// transaction can run slightly over.
constexpr std::uint64_t kTransactionSize = 100000;
// Rows a statement: one statement's own work (and the table's AUTOINCREMENT
// counter's) shared by many rows.
constexpr std::size_t kRowsPerInsert = 64;
// Statements a chunk, and chunks in all (gathered, waiting, inserted).
constexpr std::size_t kStatementsPerChunk = 16;
constexpr int kChunks = 4;

// x.gpkg gives ".", /x.gpkg gives "/" and out/x.gpkg gives "out".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

GeoPackageRows::~GeoPackageRows() {
  std::string ignored;
  // The thread must end before Close, because it may still be using the connection and the
  // statement. Any error it left is dropped here.
  Stop(ignored);
  Close();
}

void GeoPackageRows::Close() {
  // sqlite3_finalize and sqlite3_close both accept null, so Close can follow a failed Open or a
  // finished file.
  sqlite3_finalize(insert_);
  insert_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
}

bool GeoPackageRows::Execute(const std::string& sql, std::string& error) {
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  error = sqlite3_errmsg(db_);
  return false;
}

bool GeoPackageRows::Open(const std::string& path, const std::string& table,
                          const std::string& fidColumn, const std::string& geometryColumn,
                          const std::vector<std::string>& columns, std::int32_t srsId,
                          const DeferredRtree& index, std::string& error) {
  table_ = table;
  boxes_ = IndexBoxes(FolderOf(path));
  columns_ = columns.size();
  srsId_ = srsId;
  index_ = index;
  // NOMUTEX works because the calling thread uses the connection only before the inserting thread
  // starts and after it has been joined.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // A failed open may still leave a handle that holds the message; with no handle, SQLite could
    // not allocate one.
    error = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    Close();
    return false;
  }
  // A temporary file that becomes the output only when complete needs
  // neither a journal nor a flush to disk.
  if (!Execute("PRAGMA synchronous = OFF; PRAGMA journal_mode = OFF; PRAGMA cache_size = -4096",
               error))
    return false;

  // The table's triggers (the feature count's) would run an UPDATE for
  // every row: they are set aside and put back at the end.
  sqlite3_stmt* list = nullptr;
  // ORDER BY rowid keeps the triggers' creation order for putting them back, and lower() on both
  // sides matches the table name regardless of case.
  if (sqlite3_prepare_v2(db_,
                         "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND "
                         "lower(tbl_name) = lower(?) ORDER BY rowid",
                         -1, &list, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  sqlite3_bind_text(list, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  std::vector<std::string> names;
  int step;
  while ((step = sqlite3_step(list)) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(list, 0));
    const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(list, 1));
    if (name == nullptr || sql == nullptr) continue;
    names.emplace_back(name);
    triggers_.emplace_back(sql);
  }
  sqlite3_finalize(list);
  if (step != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  for (const std::string& name : names)
    if (!Execute("DROP TRIGGER " + SqlQuoted(name, '"'), error)) return false;

  head_ = "INSERT INTO " + SqlQuoted(table, '"') + " (" + SqlQuoted(fidColumn, '"') + ", " +
          SqlQuoted(geometryColumn, '"');
  for (const std::string& c : columns) head_ += ", " + SqlQuoted(c, '"');
  head_ += ") VALUES ";
  // As many rows a statement as SQLite takes values, up to kRowsPerInsert.
  const std::size_t perRow = columns.size() + 2;
  // Passing -1 reads the limit without changing it. Each row takes columns + 2 values: with 20
  // columns and a limit of 999, 999 / 22 gives 45 rows a statement, while a limit of 32766 hits
  // the cap of 64.
  const auto most = static_cast<std::size_t>(sqlite3_limit(db_, SQLITE_LIMIT_VARIABLE_NUMBER, -1));
  rowsPerInsert_ = std::clamp<std::size_t>(most / perRow, 1, kRowsPerInsert);
  insert_ = Prepare(rowsPerInsert_, error);
  if (insert_ == nullptr) return false;

  chunkRows_ = rowsPerInsert_ * kStatementsPerChunk;
  chunk_.firstFid = 1;
  // chunk_ is the fourth chunk, so at most kChunks chunks ever exist between gathering, waiting
  // and inserting.
  for (int i = 1; i < kChunks; ++i) spent_.Push(Chunk{});
  // Started last: from here on the inserting thread owns insert_ and the connection until Stop
  // joins it.
  inserter_ = std::thread(&GeoPackageRows::InsertChunks, this);
  return true;
}

sqlite3_stmt* GeoPackageRows::Prepare(std::size_t rows, std::string& error) {
  std::string sql = head_;
  std::string row = "(?";
  // The first ? is the FID, and the loop adds the geometry and each column: 3 columns make (?, ?,
  // ?, ?, ?).
  for (std::size_t i = 0; i <= columns_; ++i) row += ", ?";
  row += ")";
  for (std::size_t r = 0; r < rows; ++r) sql += (r == 0 ? "" : ", ") + row;
  return SqlPrepared(db_, sql, error);
}

bool GeoPackageRows::InsertRows(const Chunk& chunk, std::size_t first, std::size_t rows,
                                std::string& error) {
  // A transaction is opened lazily, with the first statement after each COMMIT.
  if (!inTransaction_ && !Execute("BEGIN", error)) return false;
  inTransaction_ = true;
  // Only a chunk's final, shorter run needs its own statement, which is prepared here and
  // finalized below.
  sqlite3_stmt* statement = rows == rowsPerInsert_ ? insert_ : Prepare(rows, error);
  if (statement == nullptr) return false;
  int at = 1;
  // Each row owns columns_ + 1 spans with the geometry first, so the row at index first starts at
  // first * (columns_ + 1).
  const Span* span = chunk.spans.data() + first * (columns_ + 1);
  for (std::size_t r = 0; r < rows; ++r) {
    sqlite3_bind_int64(statement, at++, static_cast<sqlite3_int64>(chunk.firstFid + first + r));
    // The geometry, then the columns.
    if (span->size < 0) sqlite3_bind_null(statement, at);
    else sqlite3_bind_blob(statement, at, chunk.bytes.data() + span->at, span->size, SQLITE_STATIC);
    ++at;
    ++span;
    for (std::size_t i = 0; i < columns_; ++i, ++at, ++span) {
      if (span->size < 0) sqlite3_bind_null(statement, at);
      else sqlite3_bind_text(statement, at, chunk.bytes.data() + span->at, span->size, SQLITE_STATIC);
    }
  }
  // SQLITE_STATIC holds because the chunk stays untouched until the step is done. The shared
  // statement is reset for its next rows.
  const int step = sqlite3_step(statement);
  if (statement == insert_) sqlite3_reset(statement);
  else sqlite3_finalize(statement);
  if (step != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  inTransactionRows_ += rows;
  if (inTransactionRows_ >= kTransactionSize) {
    if (!Execute("COMMIT", error)) return false;
    inTransaction_ = false;
    inTransactionRows_ = 0;
  }
  return true;
}

void GeoPackageRows::InsertChunks() {
  Chunk chunk;
  while (full_.Pop(chunk)) {
    // A chunk of 1000 rows at 64 a statement makes 15 full statements and a final one of 40.
    for (std::size_t r = 0; r < chunk.rows; r += rowsPerInsert_) {
      if (!InsertRows(chunk, r, std::min(rowsPerInsert_, chunk.rows - r), insertError_)) {
        if (insertError_.empty()) insertError_ = "cannot insert the rows";
        // The gatherer finds no room to hand more, nor a chunk to fill.
        full_.Abort();
        spent_.Close();
        return;
      }
    }
    // Emptied but kept, so the gatherer refills storage that has already grown.
    chunk.bytes.clear();
    chunk.spans.clear();
    chunk.rows = 0;
    spent_.Push(std::move(chunk));
  }
}

bool GeoPackageRows::Hand(std::string& error) {
  if (full_.Push(std::move(chunk_)) && spent_.Pop(chunk_)) {
    // count_ already counts every row handed over so far, so after 1024 rows the next chunk starts
    // at FID 1025.
    chunk_.firstFid = count_ + 1;
    return true;
  }
  Stop(error);
  if (error.empty()) error = "cannot insert the rows";
  return false;
}

bool GeoPackageRows::Stop(std::string& error) {
  if (inserter_.joinable()) {
    // Closing full_ lets the thread insert what is queued and then end. insertError_ is read only
    // after the join, and a second call finds nothing to join.
    full_.Close();
    inserter_.join();
  }
  if (!insertError_.empty()) {
    error = insertError_;
    return false;
  }
  return true;
}

bool GeoPackageRows::Insert(const std::vector<std::string>& values, bool withGeometry,
                            std::string& error) {
  std::string& bytes = chunk_.bytes;
  std::vector<Span>& spans = chunk_.spans;
  if (withGeometry) {
    // A blob's span points at its copy in bytes, so blob_ can be rebuilt for the next row.
    spans.push_back(Span{bytes.size(), static_cast<int>(blob_.size())});
    bytes.append(reinterpret_cast<const char*>(blob_.data()), blob_.size());
  } else {
    spans.push_back(Span{0, -1});
  }
  // Values beyond n still get NULL spans, so every row has exactly columns_ + 1 spans.
  const std::size_t n = std::min(values.size(), columns_);
  for (std::size_t i = 0; i < columns_; ++i) {
    if (i < n) {
      // As far as the first NUL, as a C string is written.
      const char* text = values[i].c_str();
      const std::size_t size = std::strlen(text);
      spans.push_back(Span{bytes.size(), static_cast<int>(size)});
      bytes.append(text, size);
    } else {
      spans.push_back(Span{0, -1});
    }
  }
  ++count_;
  ++chunk_.rows;
  return chunk_.rows < chunkRows_ || Hand(error);
}

void GeoPackageRows::Extend(const BlobExtent& e) {
  // The first box seeds the extent, and the min and max below then leave it unchanged.
  if (!hasExtent_) {
    extent_ = e;
    hasExtent_ = true;
  }
  extent_.minX = std::min(extent_.minX, e.minX);
  extent_.maxX = std::max(extent_.maxX, e.maxX);
  extent_.minY = std::min(extent_.minY, e.minY);
  extent_.maxY = std::max(extent_.maxY, e.maxY);
  // count_ already includes this row, so the box is keyed by the row's FID.
  boxes_.Add(RoundedBox(static_cast<std::int64_t>(count_), e.minX, e.maxX, e.minY, e.maxY));
}

bool GeoPackageRows::AddPoint(const std::vector<std::string>& values, double latitude,
                              double longitude, std::string& error) {
  WriteGeoPackagePoint(srsId_, longitude, latitude, blob_);
  if (!Insert(values, true, error)) return false;
  Extend(BlobExtent{longitude, longitude, latitude, latitude});
  return true;
}

bool GeoPackageRows::AddPolygon(const std::vector<std::string>& values, const GeoRing& ring,
                                std::string& error) {
  // A ring of fewer than three vertices gives a row without geometry and adds no box.
  if (ring.size() < 3) return AddEmpty(values, error);
  BlobExtent extent;
  WriteGeoPackagePolygon(srsId_, ring, blob_, extent);
  if (!Insert(values, true, error)) return false;
  Extend(extent);
  return true;
}

bool GeoPackageRows::AddEmpty(const std::vector<std::string>& values, std::string& error) {
  return Insert(values, false, error);
}

bool GeoPackageRows::Finish(std::string& error) {
  // A failed hand-over shows in Stop.
  if (chunk_.rows > 0) full_.Push(std::move(chunk_));
  if (!Stop(error)) return false;
  // The inserting thread has ended, so the calling thread now owns insert_.
  sqlite3_finalize(insert_);
  insert_ = nullptr;
  // The last COMMIT may have closed the transaction, so the index, triggers and counts go into a
  // new one.
  if (!inTransaction_ && !Execute("BEGIN", error)) return false;
  inTransaction_ = true;
  if (!FinishRtree(db_, index_, boxes_, error)) return false;
  // The triggers come back only after every row is in, so none of them ran once per row.
  for (const std::string& sql : triggers_)
    if (!Execute(sql, error)) return false;

  // The count and the extent as GDAL writes them: the numbers in SQLite's
  // own formatting of %.18g (16 significant digits). With no rows GDAL
  // leaves the count unknown (NULL) and the contents as they were made.
  if (count_ > 0) {
    char* sql = sqlite3_mprintf(
        "UPDATE gpkg_ogr_contents SET feature_count = %lld WHERE lower(table_name) = lower('%q')",
        static_cast<long long>(count_), table_.c_str());
    if (hasExtent_) {
      // %z takes the first statement and frees it, %q doubles any quotes in the table name, and %%
      // leaves a literal % for strftime.
      char* more = sqlite3_mprintf(
          "%z; UPDATE gpkg_contents SET min_x = %.18g, min_y = %.18g, max_x = %.18g, "
          "max_y = %.18g, last_change = strftime('%%Y-%%m-%%dT%%H:%%M:%%fZ', 'now') "
          "WHERE lower(table_name) = lower('%q')",
          sql, extent_.minX, extent_.minY, extent_.maxX, extent_.maxY, table_.c_str());
      sql = more;
    }
    if (sql == nullptr) {
      error = "out of memory";
      return false;
    }
    const bool updated = Execute(sql, error);
    sqlite3_free(sql);
    if (!updated) return false;
  }
  if (!Execute("COMMIT", error)) return false;
  inTransaction_ = false;
  // db_ is cleared only when the close succeeds, so the destructor's Close tries again after a
  // failure.
  if (sqlite3_close(db_) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  db_ = nullptr;
  return true;
}

}  // namespace ostrel::gis
