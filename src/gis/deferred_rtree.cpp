/*
 * Sets up and completes a GeoPackage spatial index that is filled after the table's rows are
 * written. DeferRtree runs CreateSpatialIndex while the table is empty, saves the insert trigger's
 * SQL and the root node's byte length, then drops that trigger. A FinishRtree overload is called
 * after the rows: it packs the collected boxes into the index tables through WritePackedRtree,
 * then runs the saved trigger SQL again. One overload opens its own dataset transaction; the other
 * works on a raw SQLite connection inside the caller's transaction.
 */
#include "gis/deferred_rtree.h"

#include <cstdlib>

#include <sqlite3.h>

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "gis/gdal_support.h"
#include "gis/sql_text.h"

namespace ostrel::gis {

namespace {

bool Execute(GDALDataset& dataset, const std::string& sql) {
  // The error state is reset first so that GdalFailed reflects only this statement.
  CPLErrorReset();
  OGRLayer* result = dataset.ExecuteSQL(sql.c_str(), nullptr, nullptr);
  if (result != nullptr) dataset.ReleaseResultSet(result);
  return !GdalFailed();
}

// The first field of the first row of a query, as text ("" when none).
std::string Query(GDALDataset& dataset, const std::string& sql) {
  std::string value;
  OGRLayer* result = dataset.ExecuteSQL(sql.c_str(), nullptr, nullptr);
  if (result != nullptr) {
    OGRFeatureUniquePtr row(result->GetNextFeature());
    if (row && row->IsFieldSetAndNotNull(0)) value = row->GetFieldAsString(0);
    dataset.ReleaseResultSet(result);
  }
  return value;
}

}  // namespace

bool DeferRtree(GDALDataset& dataset, const std::string& table, const std::string& column,
                DeferredRtree& index, std::string& error) {
  // The trigger and node table names below are formed from this name plus "_insert" and "_node".
  index.name = "rtree_" + table + "_" + column;
  if (!Execute(dataset, "SELECT CreateSpatialIndex(" + SqlQuoted(table, '\'') + ", " +
                            SqlQuoted(column, '\'') + ")")) {
    error = WithGdalMessage("cannot make the spatial index");
    return false;
  }
  index.insertTrigger = Query(dataset, "SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = " +
                                           SqlQuoted(index.name + "_insert", '\''));
  const std::string size =
      Query(dataset, "SELECT length(data) FROM " + SqlQuoted(index.name + "_node", '"') + " WHERE nodeno = 1");
  // An absent root row gives "" and so 0 from atoi, which the check below rejects.
  index.nodeSize = std::atoi(size.c_str());
  if (index.insertTrigger.empty() || index.nodeSize < 52) {
    error = "cannot make the spatial index";
    return false;
  }
  // Without this trigger, inserts no longer update the index row by row; its SQL was saved above
  // so FinishRtree can recreate it.
  if (!Execute(dataset, "DROP TRIGGER " + SqlQuoted(index.name + "_insert", '"'))) {
    error = WithGdalMessage("cannot make the spatial index");
    return false;
  }
  return true;
}

bool FinishRtree(GDALDataset& dataset, const DeferredRtree& index, IndexBoxes& boxes,
                 std::string& error) {
  void* connection = dataset.GetInternalHandle("SQLITE_HANDLE");
  if (connection == nullptr) {
    // The boxes are released on every early failure, as the header promises.
    boxes.Clear();
    error = "cannot write the spatial index";
    return false;
  }
  if (dataset.StartTransaction() != OGRERR_NONE) {
    boxes.Clear();
    error = WithGdalMessage("cannot write the spatial index");
    return false;
  }
  if (!WritePackedRtree(connection, index.name, index.nodeSize, boxes, error)) {
    dataset.RollbackTransaction();
    error = "cannot write the spatial index: " + error;
    return false;
  }
  // The trigger is recreated in the same transaction as the packed write, so a failure rolls back
  // both.
  if (!Execute(dataset, index.insertTrigger)) {
    error = WithGdalMessage("cannot write the spatial index");
    dataset.RollbackTransaction();
    return false;
  }
  if (dataset.CommitTransaction() != OGRERR_NONE) {
    error = WithGdalMessage("cannot write the spatial index");
    return false;
  }
  return true;
}

bool FinishRtree(void* connection, const DeferredRtree& index, IndexBoxes& boxes,
                 std::string& error) {
  // No transaction is begun, committed or rolled back here; that is left to the caller.
  if (!WritePackedRtree(connection, index.name, index.nodeSize, boxes, error)) {
    error = "cannot write the spatial index: " + error;
    return false;
  }
  auto* db = static_cast<sqlite3*>(connection);
  if (sqlite3_exec(db, index.insertTrigger.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = std::string("cannot write the spatial index: ") + sqlite3_errmsg(db);
    return false;
  }
  return true;
}

}  // namespace ostrel::gis
