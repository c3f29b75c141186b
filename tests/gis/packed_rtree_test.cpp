// The packed spatial index: every box in exactly one leaf, every node
// inside its parent's box, the root first with the tree's depth, nodes no
// fuller than their size allows.
#include "gis/packed_rtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace ostrel::gis {
namespace {

// Reads `bytes` bytes starting at `at`, most significant first, so the bytes 0x01 0x02 read as 2
// bytes give 258.
std::uint64_t BigEndian(const std::string& data, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
  return v;
}

// Reinterprets four big-endian bytes as the bits of a float through memcpy, which undoes
// reference::PutFloat.
float FloatAt(const std::string& data, std::size_t at) {
  const auto bits = static_cast<std::uint32_t>(BigEndian(data, at, 4));
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// One 24-byte entry of a node: an 8-byte id, then the box as minX, maxX, minY, maxY, in the order
// PackAll writes them.
struct Cell {
  std::int64_t id;
  float box[4];
};

// The entry count is in bytes 2-3 and the entries start at byte 4, 24 bytes apiece, so entry 2
// starts at 4 + 48 = 52.
std::vector<Cell> CellsOf(const std::string& data) {
  std::vector<Cell> cells(BigEndian(data, 2, 2));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::size_t at = 4 + 24 * i;
    cells[i].id = static_cast<std::int64_t>(BigEndian(data, at, 8));
    for (int k = 0; k < 4; ++k) cells[i].box[k] = FloatAt(data, at + 8 + 4 * static_cast<std::size_t>(k));
  }
  return cells;
}


// The packing as it was first written, all in memory: the files written
// before are the yardstick of the tree's bytes, so a new way of packing
// must give the same nodes, in the same order, as this.
namespace reference {

// Writes the low byte last and shifts right, so the value lands big-endian; bits above `bytes`
// bytes are dropped.
void Put(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) {
    out[at + static_cast<std::size_t>(i)] = static_cast<char>(value & 0xff);
    value >>= 8;
  }
}

void PutFloat(std::string& out, std::size_t at, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  Put(out, at, bits, 4);
}

// Sort-tile packing: sort every item by x-centre, cut the run into slabs of slabs*capacity items,
// sort each slab by y-centre, then chop it into groups of capacity. It compares sums rather than
// halves, which gives the same order. For 2602 items and capacity 51 there are 52 leaves, 8 slabs
// of 408 items, six full slabs of 8 groups and a last slab of 154 that splits 51, 51, 51, 1, so 52
// groups. std::sort is not stable, so equal centres keep whatever order the sort gives.
std::vector<std::vector<IndexBox>> Pack(std::vector<IndexBox>& items, std::size_t capacity) {
  std::vector<std::vector<IndexBox>> groups;
  const std::size_t n = items.size();
  const std::size_t leaves = (n + capacity - 1) / capacity;
  const auto slabs = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(leaves))));
  // With the max the slab size is never zero, so the loop below always advances.
  const std::size_t slabSize = std::max<std::size_t>(1, slabs) * capacity;
  std::sort(items.begin(), items.end(), [](const IndexBox& a, const IndexBox& b) {
    return a.minX + a.maxX < b.minX + b.maxX;
  });
  for (std::size_t start = 0; start < n; start += slabSize) {
    const auto first = items.begin() + static_cast<std::ptrdiff_t>(start);
    const auto last = items.begin() + static_cast<std::ptrdiff_t>(std::min(n, start + slabSize));
    std::sort(first, last, [](const IndexBox& a, const IndexBox& b) {
      return a.minY + a.maxY < b.minY + b.maxY;
    });
    // The last group of a slab takes only what is left, which is fewer than capacity when the slab
    // does not divide evenly.
    for (auto g = first; g < last; g += static_cast<std::ptrdiff_t>(std::min<std::size_t>(capacity, last - g)))
      groups.emplace_back(g, g + static_cast<std::ptrdiff_t>(std::min<std::size_t>(capacity, last - g)));
  }
  return groups;
}

// Bounding box of a non-empty group, seeded from its first box and tagged with `id`, which PackAll
// sets to the group's index in its level.
IndexBox Union(std::int64_t id, const std::vector<IndexBox>& group) {
  IndexBox u{id, group[0].minX, group[0].maxX, group[0].minY, group[0].maxY};
  for (const IndexBox& b : group) {
    u.minX = std::min(u.minX, b.minX);
    u.maxX = std::max(u.maxX, b.maxX);
    u.minY = std::min(u.minY, b.minY);
    u.maxY = std::max(u.maxY, b.maxY);
  }
  return u;
}

PackedRtree PackAll(std::vector<IndexBox> boxes, int nodeSize) {
  // Each entry takes 24 bytes after a 4-byte header, so 1228 gives 51 entries and 100 gives 4; a
  // capacity below 2 would never shrink a level to one node.
  const std::size_t capacity = static_cast<std::size_t>(std::max(2, (nodeSize - 4) / 24));
  std::vector<std::vector<std::vector<IndexBox>>> levels;
  // No boxes still makes one empty leaf, which becomes the root of a tree of depth 0.
  levels.push_back(boxes.empty() ? std::vector<std::vector<IndexBox>>{{}} : Pack(boxes, capacity));
  // Levels are built from the leaves up until one group remains, and that group is the root.
  while (levels.back().size() > 1) {
    std::vector<IndexBox> items;
    const auto& below = levels.back();
    for (std::size_t g = 0; g < below.size(); ++g) items.push_back(Union(static_cast<std::int64_t>(g), below[g]));
    levels.push_back(Pack(items, capacity));
  }
  std::vector<std::vector<std::int64_t>> numbers(levels.size());
  std::int64_t next = 2;
  // Numbering runs from the top level down: the root is 1, then each lower level continues from 2
  // in group order.
  for (std::size_t l = levels.size(); l-- > 0;)
    for (std::size_t g = 0; g < levels[l].size(); ++g)
      numbers[l].push_back(l + 1 == levels.size() ? 1 : next++);
  PackedRtree tree;
  const int depth = static_cast<int>(levels.size()) - 1;
  // Nodes are emitted leaves first, so their order is bottom-up even though their numbers run
  // top-down.
  for (std::size_t l = 0; l < levels.size(); ++l) {
    for (std::size_t g = 0; g < levels[l].size(); ++g) {
      const std::vector<IndexBox>& group = levels[l][g];
      PackedRtree::Node node;
      node.number = numbers[l][g];
      node.data.assign(static_cast<std::size_t>(nodeSize), '\0');
      // Only the root stores the depth in bytes 0-1; in every other node those bytes stay zero.
      if (node.number == 1) Put(node.data, 0, static_cast<std::uint64_t>(depth), 2);
      Put(node.data, 2, group.size(), 2);
      for (std::size_t i = 0; i < group.size(); ++i) {
        const IndexBox& b = group[i];
        // Above the leaves, b.id is the child group's index from Union, which becomes that child's
        // node number.
        const std::int64_t id = l == 0 ? b.id : numbers[l - 1][static_cast<std::size_t>(b.id)];
        const std::size_t at = 4 + i * 24;
        Put(node.data, at, static_cast<std::uint64_t>(id), 8);
        PutFloat(node.data, at + 8, b.minX);
        PutFloat(node.data, at + 12, b.maxX);
        PutFloat(node.data, at + 16, b.minY);
        PutFloat(node.data, at + 20, b.maxY);
        // Rows pair each box with its leaf, and each child node with the node holding it.
        if (l == 0) tree.rowids.emplace_back(b.id, node.number);
        else tree.parents.emplace_back(id, node.number);
      }
      tree.nodes.push_back(std::move(node));
    }
  }
  return tree;
}

}  // namespace reference

TEST(PackedRtree, RoundsOutwards) {
  // A float cannot hold these doubles exactly, so the bounds must round outward: the min down and
  // the max up.
  const IndexBox b = RoundedBox(7, 0.1, 0.1, -114.123456789, 53.987654321);
  EXPECT_EQ(b.id, 7);
  EXPECT_LE(static_cast<double>(b.minX), 0.1);
  EXPECT_GE(static_cast<double>(b.maxX), 0.1);
  EXPECT_LT(b.minX, b.maxX);
  EXPECT_LE(static_cast<double>(b.minY), -114.123456789);
  EXPECT_GE(static_cast<double>(b.maxY), 53.987654321);
  // Values a float holds exactly, such as 0.5 and 2.0, come through unchanged.
  const IndexBox exact = RoundedBox(1, 0.5, 2.0, -1.0, 1.0);
  EXPECT_EQ(exact.minX, 0.5f);
  EXPECT_EQ(exact.maxX, 2.0f);
}

TEST(PackedRtree, TreesOfEverySize) {
  const struct {
    int boxes;
    int nodeSize;
    std::size_t nodes;
    int depth;
  } cases[] = {
      {0, 1228, 1, 0}, {1, 1228, 1, 0}, {51, 1228, 1, 0}, {52, 1228, 3, 1},
      {2601, 1228, 52, 1}, {2602, 1228, 55, 2}, {5000, 100, 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<IndexBox> boxes;
    for (int i = 0; i < c.boxes; ++i) {
      // Stepping by 37 mod 101 and by 53 mod 97 scatters the boxes over the grid, not along a
      // line.
      const double x = (i * 37 % 101) * 0.01, y = (i * 53 % 97) * 0.01;
      boxes.push_back(RoundedBox(1000 + i, x, x + 0.005, y, y + 0.004));
    }
    const std::vector<IndexBox> given = boxes;
    const PackedRtree tree = PackRtree(boxes, c.nodeSize);
    const std::size_t capacity = static_cast<std::size_t>((c.nodeSize - 4) / 24);
    if (c.nodes != 0) {
      EXPECT_EQ(tree.nodes.size(), c.nodes) << c.boxes;
    }
    std::map<std::int64_t, const std::string*> nodes;
    for (const auto& n : tree.nodes) {
      EXPECT_EQ(n.data.size(), static_cast<std::size_t>(c.nodeSize));
      EXPECT_LE(BigEndian(n.data, 2, 2), capacity);
      // Each node number may appear only once.
      EXPECT_TRUE(nodes.emplace(n.number, &n.data).second) << "node " << n.number << " twice";
    }
    ASSERT_EQ(nodes.count(1), 1u);
    const int depth = static_cast<int>(BigEndian(*nodes.at(1), 0, 2));
    if (c.nodes != 0) {
      EXPECT_EQ(depth, c.depth) << c.boxes;
    }

    // Walk from the root: leaves at depth 0 hold every box once, children
    // lie inside their parent's box, and the tables agree.
    std::map<std::int64_t, std::int64_t> leafOf, parentOf;
    std::map<std::int64_t, IndexBox> found;
    struct Visit {
      std::int64_t node;
      int level;
    };
    // Depth-first from the root with the level counting down: entries at level 0 are box ids, and
    // entries higher up are child node numbers.
    std::vector<Visit> todo = {{1, depth}};
    while (!todo.empty()) {
      const Visit v = todo.back();
      todo.pop_back();
      ASSERT_EQ(nodes.count(v.node), 1u);
      for (const Cell& cell : CellsOf(*nodes.at(v.node))) {
        if (v.level == 0) {
          // emplace fails if a box sits in a second leaf.
          EXPECT_TRUE(leafOf.emplace(cell.id, v.node).second);
          found[cell.id] = {cell.id, cell.box[0], cell.box[1], cell.box[2], cell.box[3]};
          continue;
        }
        parentOf[cell.id] = v.node;
        // Each child's box must lie inside the parent entry's box, bound by bound.
        for (const Cell& child : CellsOf(*nodes.at(cell.id))) {
          EXPECT_LE(cell.box[0], child.box[0]);
          EXPECT_GE(cell.box[1], child.box[1]);
          EXPECT_LE(cell.box[2], child.box[2]);
          EXPECT_GE(cell.box[3], child.box[3]);
        }
        todo.push_back({cell.id, v.level - 1});
      }
    }
    ASSERT_EQ(found.size(), given.size()) << c.boxes;
    for (const IndexBox& b : given) {
      ASSERT_EQ(found.count(b.id), 1u);
      EXPECT_EQ(found.at(b.id).minX, b.minX);
      EXPECT_EQ(found.at(b.id).maxY, b.maxY);
    }
    using Map = std::map<std::int64_t, std::int64_t>;
    EXPECT_EQ(Map(tree.rowids.begin(), tree.rowids.end()), leafOf);
    EXPECT_EQ(Map(tree.parents.begin(), tree.parents.end()), parentOf);
    // Every node but the root appears once as a child.
    EXPECT_EQ(tree.parents.size(), tree.nodes.size() - 1);
  }
}

// Boxes with many equal centres (a grid's columns and rows, a cell given
// twice), where the order of equal boxes is the sort's own.
std::vector<IndexBox> TiedBoxes(int count) {
  std::vector<IndexBox> boxes;
  for (int i = 0; i < count; ++i) {
    // 23 columns and 19 rows repeat, so many centres coincide; every fifth box has zero width and
    // every third zero height.
    const double x = -114.0 + (i * 7 % 23) * 0.0125, y = 50.0 + (i * 11 % 19) * 0.0078125;
    const double w = i % 5 == 0 ? 0.0 : 0.0125, h = i % 3 == 0 ? 0.0 : 0.0078125;
    // Every i that is a multiple of 97 gets id 5, which i = 4 also has, so one id is given several
    // times.
    boxes.push_back(RoundedBox(i % 97 == 0 ? 5 : 1 + i, x, x + w, y, y + h));
  }
  return boxes;
}

// Collects the rows PackRtree streams through RtreeRows and checks that all nodes come before any
// rowid, and all rowids before any parent.
PackedRtree Collected(IndexBoxes& boxes, int nodeSize) {
  struct Collect final : RtreeRows {
    PackedRtree tree;
    int stage = 0;  // nodes, then rowids, then parents: never back
    bool Node(std::int64_t number, const std::string& data, std::string&) override {
      EXPECT_EQ(stage, 0);
      tree.nodes.push_back({number, data});
      return true;
    }
    bool Rowid(std::int64_t box, std::int64_t leaf, std::string&) override {
      EXPECT_LE(stage, 1);
      stage = 1;
      tree.rowids.emplace_back(box, leaf);
      return true;
    }
    bool Parent(std::int64_t node, std::int64_t parent, std::string&) override {
      stage = 2;
      tree.parents.emplace_back(node, parent);
      return true;
    }
  } rows;
  std::string error;
  EXPECT_TRUE(PackRtree(boxes, nodeSize, rows, error)) << error;
  // The packing is expected to consume the list, leaving it empty.
  EXPECT_EQ(boxes.Size(), 0u);
  return rows.tree;
}

// Compares order as well as content, so nodes and rows must come out in the same sequence.
void ExpectSameTree(const PackedRtree& a, const PackedRtree& b, const std::string& what) {
  ASSERT_EQ(a.nodes.size(), b.nodes.size()) << what;
  for (std::size_t i = 0; i < a.nodes.size(); ++i) {
    EXPECT_EQ(a.nodes[i].number, b.nodes[i].number) << what << " node " << i;
    EXPECT_EQ(a.nodes[i].data, b.nodes[i].data) << what << " node " << i;
  }
  EXPECT_EQ(a.rowids, b.rowids) << what;
  EXPECT_EQ(a.parents, b.parents) << what;
}

// In memory or through a file beside the output, the tree is the one the
// packing has always made, row for row.
TEST(PackedRtree, SameTreeInMemoryAndSpilled) {
  const std::string folder = std::filesystem::temp_directory_path().string();
  for (int count : {0, 1, 51, 52, 700, 2601, 2602, 20000}) {
    for (int nodeSize : {1228, 100}) {
      const std::vector<IndexBox> boxes = TiedBoxes(count);
      const PackedRtree expected = reference::PackAll(boxes, nodeSize);
      const std::string what = std::to_string(count) + " boxes, nodes of " + std::to_string(nodeSize);
      ExpectSameTree(PackRtree(boxes, nodeSize), expected, what + " (vector)");
      // 1 << 20 keeps every box in memory, 100 spills past 100 boxes, and 0 spills any non-empty
      // list.
      for (std::size_t memory : {std::size_t{1} << 20, std::size_t{100}, std::size_t{0}}) {
        IndexBoxes list(folder, memory);
        for (const IndexBox& b : boxes) list.Add(b);
        // The list spills exactly when it holds more boxes than its memory allows, so no boxes
        // with 0 memory does not spill.
        EXPECT_EQ(list.Spilled(), boxes.size() > memory) << what;
        ExpectSameTree(Collected(list, nodeSize), expected, what + ", " + std::to_string(memory) + " in memory");
      }
    }
  }
}

// The temporary files leave no name in the folder, and a folder where none
// can be made fails the index with the reason.
TEST(PackedRtree, SpillLeavesNothingAndFailsWhole) {
  // Starts from an empty folder so that any name left behind would show.
  const auto folder = std::filesystem::temp_directory_path() / "ostrel-spill-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(folder);
  {
    IndexBoxes list(folder.string(), 10);
    for (const IndexBox& b : TiedBoxes(500)) list.Add(b);
    EXPECT_TRUE(list.Spilled());
    // The folder stays empty even while the list has spilled.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    Collected(list, 1228);
  }
  // After the list is gone and the tree has been packed, still no name is left.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  std::filesystem::remove_all(folder);

  // The folder was just removed, so no temporary file can be made in it.
  IndexBoxes lost((folder / "missing").string(), 10);
  for (const IndexBox& b : TiedBoxes(500)) lost.Add(b);
  // Failed() returns the reason as text once adding boxes cannot spill.
  EXPECT_NE(lost.Failed().find("cannot make a temporary file in"), std::string::npos) << lost.Failed();
  PackedRtree tree;
  // This sink accepts every row, so a false result can only come from the list's failure.
  struct Refuse final : RtreeRows {
    bool Node(std::int64_t, const std::string&, std::string&) override { return true; }
    bool Rowid(std::int64_t, std::int64_t, std::string&) override { return true; }
    bool Parent(std::int64_t, std::int64_t, std::string&) override { return true; }
  } rows;
  std::string error;
  EXPECT_FALSE(PackRtree(lost, 1228, rows, error));
  // The error passes on the system's message for the missing folder.
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace ostrel::gis
