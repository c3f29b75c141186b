// A spatial index packed in one pass from all of its boxes (sort-tile-
// recursive packing), in the layout of an SQLite R-tree of two dimensions:
// the rows of its node, rowid and parent tables. Inserting a million boxes
// one by one into an SQLite R-tree costs several seconds; writing the
// packed tables costs a fraction of that, and gives a tree as good or
// better for queries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ostrel::gis {

// A box as the R-tree keeps it: single precision, rounded outwards.
struct IndexBox {
  std::int64_t id = 0;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// The box of an extent, rounded outwards to single precision.
IndexBox RoundedBox(std::int64_t id, double minX, double maxX, double minY, double maxY);

struct PackedRtree {
  struct Node {
    std::int64_t number = 0;  // 1 is the root
    std::string data;         // the node's bytes, nodeSize long
  };
  std::vector<Node> nodes;
  std::vector<std::pair<std::int64_t, std::int64_t>> rowids;   // box id, leaf node
  std::vector<std::pair<std::int64_t, std::int64_t>> parents;  // node, its parent
};

// Packs the boxes (reordered in place) into nodes of nodeSize bytes (4
// bytes of header, 24 per entry; SQLite's own size for two dimensions is
// 1228: 51 entries). An empty set gives an empty root.
PackedRtree PackRtree(std::vector<IndexBox>& boxes, int nodeSize);

// Writes the tree into the tables NAME_node, NAME_rowid and NAME_parent
// of an SQLite R-tree made with the same node size, replacing what they
// hold, through the connection (an sqlite3*). False with SQLite's message.
bool WritePackedRtree(void* connection, const std::string& name, const PackedRtree& tree,
                      std::string& error);

}  // namespace ostrel::gis
