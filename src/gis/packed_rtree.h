// A spatial index packed in one pass from all of its boxes (sort-tile-
// recursive packing), in the layout of an SQLite R-tree of two dimensions:
// the rows of its node, rowid and parent tables. Inserting a million boxes
// one by one into an SQLite R-tree costs several seconds; writing the
// packed tables costs a fraction of that, and gives a tree as good or
// better for queries. The rows go to the tables as they are made, and the
// boxes to a file beyond a budget, so that ten million boxes are packed in
// about 80 MB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gis/spill_file.h"

namespace ostrel::gis {

// A box as the R-tree keeps it: single precision, rounded outwards.
struct IndexBox {
  std::int64_t id = 0;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// The box of an extent, rounded outwards to single precision.
IndexBox RoundedBox(std::int64_t id, double minX, double maxX, double minY, double maxY);

// The boxes of a layer's rows as they are written, for its index: in
// memory up to 24 MB of them, in a temporary file in the output's folder
// beyond that (spill_file.h).
using IndexBoxes = SpillList<IndexBox>;

// Where the rows of a packed tree's tables go, in the order they are made:
// every node (the leaves, then each level above, the root last), then the
// leaf of every box, then the parent of every node below the root. That
// order fixes where the rows land in the file's pages, so it never changes.
class RtreeRows {
 public:
  virtual ~RtreeRows() = default;
  virtual bool Node(std::int64_t number, const std::string& data, std::string& error) = 0;
  virtual bool Rowid(std::int64_t box, std::int64_t leaf, std::string& error) = 0;
  virtual bool Parent(std::int64_t node, std::int64_t parent, std::string& error) = 0;
};

// Packs the boxes into nodes of nodeSize bytes (4 bytes of header, 24 per
// entry; SQLite's own size for two dimensions is 1228: 51 entries) and
// hands the rows on as they are made; the boxes are then cleared. An
// empty set gives an empty root. Memory: the boxes held in memory, or, once
// they have gone to a file, 8 bytes a box for their order along x (the
// sort that fixes the tree) and a few megabytes of buffers. False with the
// reason (a temporary file that cannot be written, or rows' refusal).
bool PackRtree(IndexBoxes& boxes, int nodeSize, RtreeRows& rows, std::string& error);

// The same tree in memory, for small sets and tests.
struct PackedRtree {
  struct Node {
    std::int64_t number = 0;  // 1 is the root
    std::string data;         // the node's bytes, nodeSize long
  };
  std::vector<Node> nodes;
  std::vector<std::pair<std::int64_t, std::int64_t>> rowids;   // box id, leaf node
  std::vector<std::pair<std::int64_t, std::int64_t>> parents;  // node, its parent
};
PackedRtree PackRtree(const std::vector<IndexBox>& boxes, int nodeSize);

// Packs the boxes into the tables NAME_node, NAME_rowid and NAME_parent of
// an SQLite R-tree made with the same node size, replacing what they hold,
// through the connection (an sqlite3*). False with SQLite's message.
bool WritePackedRtree(void* connection, const std::string& name, int nodeSize, IndexBoxes& boxes,
                      std::string& error);

}  // namespace ostrel::gis
