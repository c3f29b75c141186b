// The packed spatial index: every box in exactly one leaf, every node
// inside its parent's box, the root first with the tree's depth, nodes no
// fuller than their size allows.
#include "gis/packed_rtree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace ostrel::gis {
namespace {

std::uint64_t BigEndian(const std::string& data, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
  return v;
}

float FloatAt(const std::string& data, std::size_t at) {
  const auto bits = static_cast<std::uint32_t>(BigEndian(data, at, 4));
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

struct Cell {
  std::int64_t id;
  float box[4];
};

std::vector<Cell> CellsOf(const std::string& data) {
  std::vector<Cell> cells(BigEndian(data, 2, 2));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::size_t at = 4 + 24 * i;
    cells[i].id = static_cast<std::int64_t>(BigEndian(data, at, 8));
    for (int k = 0; k < 4; ++k) cells[i].box[k] = FloatAt(data, at + 8 + 4 * static_cast<std::size_t>(k));
  }
  return cells;
}

TEST(PackedRtree, RoundsOutwards) {
  const IndexBox b = RoundedBox(7, 0.1, 0.1, -114.123456789, 53.987654321);
  EXPECT_EQ(b.id, 7);
  EXPECT_LE(static_cast<double>(b.minX), 0.1);
  EXPECT_GE(static_cast<double>(b.maxX), 0.1);
  EXPECT_LT(b.minX, b.maxX);
  EXPECT_LE(static_cast<double>(b.minY), -114.123456789);
  EXPECT_GE(static_cast<double>(b.maxY), 53.987654321);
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
    std::vector<Visit> todo = {{1, depth}};
    while (!todo.empty()) {
      const Visit v = todo.back();
      todo.pop_back();
      ASSERT_EQ(nodes.count(v.node), 1u);
      for (const Cell& cell : CellsOf(*nodes.at(v.node))) {
        if (v.level == 0) {
          EXPECT_TRUE(leafOf.emplace(cell.id, v.node).second);
          found[cell.id] = {cell.id, cell.box[0], cell.box[1], cell.box[2], cell.box[3]};
          continue;
        }
        parentOf[cell.id] = v.node;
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
    EXPECT_EQ(tree.parents.size(), tree.nodes.size() - 1);
  }
}

}  // namespace
}  // namespace ostrel::gis
