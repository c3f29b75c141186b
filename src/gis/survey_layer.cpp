#include "gis/survey_layer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "gis/batch_queue.h"
#include "gis/gpkg_geometry.h"
#include "gis/layer_formats.h"
#include "gis/sql_text.h"
#include "gis/survey_format.h"

namespace ostrel::gis {

namespace {

// The GeoPackage read through SQLite itself, read-only: one pass over the
// cells table is far quicker than going feature by feature through OGR.
class Database {
 public:
  Database(const std::string& path) : path_(path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw Error("cannot open survey layer '" + path + "' as a GeoPackage: " + why);
    }
  }
  ~Database() { sqlite3_close(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // A prepared statement, null with `error` set when SQLite refuses it.
  sqlite3_stmt* Prepare(const std::string& sql, std::string& error) {
    return SqlPrepared(db_, sql, error);
  }
  const char* Message() const { return sqlite3_errmsg(db_); }
  int Code() const { return sqlite3_errcode(db_); }

 private:
  std::string path_;
  sqlite3* db_ = nullptr;
};

struct Statement {
  sqlite3_stmt* s = nullptr;
  ~Statement() { sqlite3_finalize(s); }
};

std::string_view Text(sqlite3_stmt* s, int column) {
  const unsigned char* t = sqlite3_column_text(s, column);
  if (t == nullptr) return {};
  return {reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s, column))};
}

// Cells read and not yet added, held flat: a batch costs a few
// allocations, not two for each cell. The geometry stays a blob here: the
// thread that adds the cells reads it, the reading thread having SQLite's
// work to do.
struct Batch {
  struct Row {
    std::uint32_t labelAt, blobAt, blobSize;
    std::uint16_t labelSize;
    SurveyedArea area;
    SurveyedKind kind;
    std::uint64_t number;  // of the row in the table
  };
  std::vector<Row> rows;
  std::string labels;
  std::vector<std::uint8_t> blobs;
};
constexpr std::size_t kBatchSize = 4096;

// Reads one row (label, area, kind, geometry blob) into the batch; false
// with the reason when it is no cell.
bool ReadRow(sqlite3_stmt* row, std::uint64_t number, Batch& batch, std::string& why) {
  if (sqlite3_column_type(row, 0) == SQLITE_NULL || sqlite3_column_type(row, 1) == SQLITE_NULL ||
      sqlite3_column_type(row, 2) == SQLITE_NULL) {
    why = "a label, area or kind is missing";
    return false;
  }
  Batch::Row r{};
  r.number = number;
  const std::string_view label = Text(row, 0);
  const std::string_view area = Text(row, 1), kind = Text(row, 2);
  if (label.size() > 0xFFFF) {
    why = "a label is too long";
    return false;
  }
  if (!ReadSurveyedArea(area, r.area)) {
    why = "unknown area '" + std::string(area) + "' of " + std::string(label);
    return false;
  }
  if (!ReadSurveyedKind(kind, r.kind)) {
    why = "unknown kind '" + std::string(kind) + "' of " + std::string(label);
    return false;
  }
  const auto* blob = static_cast<const std::uint8_t*>(sqlite3_column_blob(row, 3));
  const int bytes = sqlite3_column_bytes(row, 3);
  if (blob == nullptr || bytes <= 0) {
    why = "no geometry for " + std::string(label);
    return false;
  }
  r.blobAt = static_cast<std::uint32_t>(batch.blobs.size());
  r.blobSize = static_cast<std::uint32_t>(bytes);
  batch.blobs.insert(batch.blobs.end(), blob, blob + bytes);
  r.labelAt = static_cast<std::uint32_t>(batch.labels.size());
  r.labelSize = static_cast<std::uint16_t>(label.size());
  batch.labels.append(label);
  batch.rows.push_back(r);
  return true;
}

// Reads a row's geometry: the ring of an outline or corners, the point of a
// centre. False with the reason when it is no geometry of the row's kind.
bool ReadGeometry(const Batch& batch, const Batch::Row& r, std::string_view label,
                  BlobGeometry& geometry, std::string& why) {
  if (!ReadGeoPackageGeometry(batch.blobs.data() + r.blobAt, r.blobSize, geometry, why)) {
    why = "the geometry of " + std::string(label) + ": " + why;
    return false;
  }
  if (r.kind == SurveyedKind::kCentre) {
    if (geometry.shape != BlobShape::kPoint) {
      why = "the centre of " + std::string(label) + " is not a point";
      return false;
    }
  } else if (geometry.shape != BlobShape::kPolygon) {
    why = "the " + std::string(SurveyedKindName(r.kind)) + " of " + std::string(label) +
          " is not a polygon";
    return false;
  }
  return true;
}


// Features that are no cell: how many, and why the first of them was not.
struct Skips {
  std::size_t count = 0;
  std::uint64_t first = UINT64_MAX;
  std::string why;
  void Note(std::uint64_t number, const std::string& reason) {
    if (count++ == 0 || number < first) {
      first = number;
      why = reason;
    }
  }
};

// SQLite opens anything lazily: a file that is no database at all is told
// apart here, by its first bytes.
void CheckIsSqliteFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    throw Error("survey layer '" + path + "' is not a file");
  char magic[16] = {};
  std::ifstream in(path, std::ios::binary);
  in.read(magic, sizeof magic);
  if (!in || std::memcmp(magic, "SQLite format 3", 16) != 0)
    throw Error("cannot open survey layer '" + path +
                "' as a GeoPackage: it is not an SQLite database");
}

// The file read page by page, never memory-mapped: a mapped file cut short
// by another process while it is read (copied over in place, say) kills the
// reading process with a bus error, where a read only comes up short and
// SQLite says the file is damaged. The cells are copied into memory in one
// pass either way, and the reads cost no more.
void ReadWithoutMapping(Database& db) {
  std::string ignored;
  Statement q;
  q.s = db.Prepare("PRAGMA mmap_size = 0", ignored);
  if (q.s != nullptr) sqlite3_step(q.s);
}

// The beginnings of what a layer that fails the checks is told with.
struct Complaints {
  std::string damaged;  // SQLite failed on it
  std::string notOurs;  // it is no surveyed layer
  explicit Complaints(const std::string& path)
      : damaged("survey layer '" + path + "' is damaged: "),
        notOurs("'" + path + "' is not a surveyed layer made by 'ostrel survey import'") {}
};

// Whether a table is there at all, to tell a missing table from a damaged one.
bool HasTable(Database& db, const char* table, const Complaints& says) {
  std::string error;
  Statement q;
  q.s = db.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", error);
  if (q.s == nullptr) throw Error(says.damaged + error);
  sqlite3_bind_text(q.s, 1, table, -1, SQLITE_STATIC);
  const int rc = sqlite3_step(q.s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw Error(says.damaged + db.Message());
  return rc == SQLITE_ROW;
}

// The mark of the layout: the format row of the info table.
void CheckFormatMark(Database& db, const Complaints& says) {
  if (!HasTable(db, survey::kInfoTable, says))
    throw Error(says.notOurs + " (it has no " + survey::kInfoTable + " table)");
  std::string format, error;
  {
    Statement q;
    q.s = db.Prepare(std::string("SELECT ") + SqlQuoted(survey::kInfoValueField) + " FROM " +
                         SqlQuoted(survey::kInfoTable) + " WHERE " + SqlQuoted(survey::kInfoKeyField) +
                         " = ?",
                     error);
    if (q.s == nullptr)
      throw Error(says.notOurs + " (its " + survey::kInfoTable + " table has no key and value fields)");
    sqlite3_bind_text(q.s, 1, survey::kFormatKey, -1, SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) format = std::string(Text(q.s, 0));
    if (rc != SQLITE_DONE) throw Error(says.damaged + db.Message());
  }
  if (format != survey::kFormatValue)
    throw Error(says.notOurs + " (its format is '" + format + "', not " + survey::kFormatValue + ")");
}

// The cell table's geometry column, as the GeoPackage names it.
std::string CellGeometryColumn(Database& db, const Complaints& says) {
  if (!HasTable(db, survey::kCellTable, says))
    throw Error(says.notOurs + " (it has no " + survey::kCellTable + " table)");
  std::string geometryColumn, error;
  if (HasTable(db, "gpkg_geometry_columns", says)) {
    Statement q;
    q.s = db.Prepare("SELECT column_name FROM gpkg_geometry_columns WHERE table_name = ?", error);
    if (q.s == nullptr) throw Error(says.damaged + error);
    sqlite3_bind_text(q.s, 1, survey::kCellTable, -1, SQLITE_STATIC);
    const int rc = sqlite3_step(q.s);
    if (rc == SQLITE_ROW) geometryColumn = std::string(Text(q.s, 0));
    else if (rc != SQLITE_DONE) throw Error(says.damaged + db.Message());
  }
  if (geometryColumn.empty())
    throw Error(says.notOurs + " (its " + survey::kCellTable + " table has no geometry column)");
  return geometryColumn;
}

// Room for the cells: the highest row id bounds their number.
void ReserveCells(Database& db, SurveyedCellTable& table) {
  std::string error;
  Statement q;
  q.s = db.Prepare("SELECT max(rowid) FROM " + SqlQuoted(survey::kCellTable), error);
  if (q.s != nullptr && sqlite3_step(q.s) == SQLITE_ROW) {
    const sqlite3_int64 highest = sqlite3_column_int64(q.s, 0);
    if (highest > 0) table.Reserve(static_cast<std::size_t>(std::min<sqlite3_int64>(highest, 1 << 26)));
  }
}

// The query of every cell's label, area, kind and geometry.
void SelectCells(Database& db, const std::string& geometryColumn, const Complaints& says,
                 Statement& rows) {
  std::string error;
  rows.s = db.Prepare("SELECT " + SqlQuoted(survey::kLabelField) + ", " + SqlQuoted(survey::kAreaField) +
                          ", " + SqlQuoted(survey::kKindField) + ", " + SqlQuoted(geometryColumn) +
                          " FROM " + SqlQuoted(survey::kCellTable),
                      error);
  if (rows.s == nullptr) {
    if (db.Code() == SQLITE_ERROR)
      throw Error(says.notOurs + " (its " + survey::kCellTable +
                  " table lacks the label, area or kind field: " + error + ")");
    throw Error(says.damaged + error);
  }
}

// What became of the rows: the cells added, and the rows skipped when read
// and when added.
struct Tally {
  std::size_t added = 0;
  Skips readSkips, addSkips;
};

// The adding side: the batches' cells, their geometry read, into the table
// (their corners, centres, index) until the queue closes.
void AddCells(BatchQueue<Batch>& queue, SurveyedCellTable& table, Tally& tally) {
  Batch batch;
  std::string why;
  // The labels' slots are asked for a few cells ahead of their Adds.
  constexpr std::size_t kAhead = 8;
  const auto labelOf = [&batch](const Batch::Row& r) {
    return std::string_view(batch.labels.data() + r.labelAt, r.labelSize);
  };
  BlobGeometry geometry;
  while (queue.Pop(batch))
    for (std::size_t i = 0; i < batch.rows.size(); ++i) {
      if (i + kAhead < batch.rows.size()) table.Prefetch(labelOf(batch.rows[i + kAhead]));
      const Batch::Row& r = batch.rows[i];
      const std::string_view label = labelOf(r);
      if (ReadGeometry(batch, r, label, geometry, why) &&
          table.Add(label, r.area, r.kind, geometry.ring, geometry.point, why))
        ++tally.added;
      else
        tally.addSkips.Note(r.number, why);
    }
}

Batch FreshBatch() {
  Batch b;
  b.rows.reserve(kBatchSize);
  b.labels.reserve(16 * kBatchSize);
  b.blobs.reserve(160 * kBatchSize);
  return b;
}

// The reading side: every row of the query into batches for the queue.
// SQLite's last answer (SQLITE_DONE when every row was read).
int ReadCells(sqlite3_stmt* rows, BatchQueue<Batch>& queue, Skips& readSkips) {
  int rc = SQLITE_DONE;
  Batch batch = FreshBatch();
  std::string why;
  for (std::uint64_t number = 0; (rc = sqlite3_step(rows)) == SQLITE_ROW; ++number) {
    if (!ReadRow(rows, number, batch, why)) {
      readSkips.Note(number, why);
    } else if (batch.rows.size() == kBatchSize || batch.blobs.size() > (std::size_t{1} << 24)) {
      queue.Push(std::move(batch));
      batch = FreshBatch();
    }
  }
  if (!batch.rows.empty()) queue.Push(std::move(batch));
  return rc;
}

// This thread reads the rows; another adds them to the table, so that the
// two overlap. SQLite's last answer, as ReadCells.
int LoadCells(sqlite3_stmt* rows, SurveyedCellTable& table, Tally& tally) {
  BatchQueue<Batch> queue;
  std::thread builder([&] { AddCells(queue, table, tally); });
  // Closes the queue and waits for the builder, however the reading ends.
  struct Join {
    BatchQueue<Batch>& queue;
    std::thread& thread;
    ~Join() {
      queue.Close();
      thread.join();
    }
  } join{queue, builder};
  return ReadCells(rows, queue, tally.readSkips);
}

}  // namespace

std::shared_ptr<const SurveyedCellTable> LoadSurveyLayer(const std::string& path,
                                                         SurveyLayerSummary* summary) {
  const std::string name = std::filesystem::path(path).filename().string();
  CheckIsSqliteFile(path);
  Database db(path);
  ReadWithoutMapping(db);
  const Complaints says(path);
  CheckFormatMark(db, says);
  const std::string geometryColumn = CellGeometryColumn(db, says);

  auto table = std::make_shared<SurveyedCellTable>(name);
  ReserveCells(db, *table);
  Statement rows;
  SelectCells(db, geometryColumn, says, rows);
  Tally tally;
  if (LoadCells(rows.s, *table, tally) != SQLITE_DONE) throw Error(says.damaged + db.Message());
  SurveyLayerSummary s;
  s.cells = tally.added;
  s.skipped = tally.readSkips.count + tally.addSkips.count;
  s.firstSkip = tally.readSkips.first < tally.addSkips.first ? tally.readSkips.why : tally.addSkips.why;
  table->Index();
  if (summary) *summary = std::move(s);
  return table;
}

}  // namespace ostrel::gis
