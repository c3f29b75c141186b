// The spatial index of a GeoPackage table filled after its rows: the index
// is made while the table is empty and the trigger that would update it on
// every insert is set aside; the boxes of the rows written are then packed
// in one pass (packed_rtree.h) and the trigger is put back, leaving the
// file as GDAL itself would, with an index of every non-empty geometry.
#pragma once

#include <string>

#include "gis/packed_rtree.h"

class GDALDataset;

namespace ostrel::gis {

struct DeferredRtree {
  std::string name;           // rtree_TABLE_COLUMN
  std::string insertTrigger;  // its SQL, to put back
  int nodeSize = 0;
};

// Makes the spatial index of the (empty) table's geometry column through
// the dataset (a GeoPackage open for update) and drops its insert trigger.
// False with a message when the index cannot be made.
bool DeferRtree(GDALDataset& dataset, const std::string& table, const std::string& column,
                DeferredRtree& index, std::string& error);

// Writes the packed index of the boxes (then released) into the index's
// tables and puts the insert trigger back, in one transaction of the
// dataset. False with a message.
bool FinishRtree(GDALDataset& dataset, const DeferredRtree& index, IndexBoxes& boxes,
                 std::string& error);

// The same on an SQLite connection (an sqlite3*) to the file, within the
// caller's transaction.
bool FinishRtree(void* connection, const DeferredRtree& index, IndexBoxes& boxes,
                 std::string& error);

}  // namespace ostrel::gis
