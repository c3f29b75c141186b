#include "gis/packed_rtree.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <sqlite3.h>

#include "gis/sql_text.h"

namespace ostrel::gis {

namespace {

constexpr int kHeader = 4;
constexpr int kEntry = 24;

float Down(double d) {
  float f = static_cast<float>(d);
  if (static_cast<double>(f) > d) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
  return f;
}

float Up(double d) {
  float f = static_cast<float>(d);
  if (static_cast<double>(f) < d) f = std::nextafter(f, std::numeric_limits<float>::infinity());
  return f;
}

void PutBigEndian(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) {
    out[at + static_cast<std::size_t>(i)] = static_cast<char>(value & 0xff);
    value >>= 8;
  }
}

void PutFloat(std::string& out, std::size_t at, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  PutBigEndian(out, at, bits, 4);
}

// Sort-tile-recursive: vertical slabs by centre x, each sorted by centre
// y, cut into groups of at most capacity.
std::vector<std::vector<IndexBox>> Pack(std::vector<IndexBox>& items, std::size_t capacity) {
  std::vector<std::vector<IndexBox>> groups;
  const std::size_t n = items.size();
  const std::size_t leaves = (n + capacity - 1) / capacity;
  const auto slabs = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(leaves))));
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
    for (auto g = first; g < last; g += static_cast<std::ptrdiff_t>(std::min<std::size_t>(capacity, last - g)))
      groups.emplace_back(g, g + static_cast<std::ptrdiff_t>(std::min<std::size_t>(capacity, last - g)));
  }
  return groups;
}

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

}  // namespace

IndexBox RoundedBox(std::int64_t id, double minX, double maxX, double minY, double maxY) {
  return {id, Down(minX), Up(maxX), Down(minY), Up(maxY)};
}

PackedRtree PackRtree(std::vector<IndexBox>& boxes, int nodeSize) {
  const std::size_t capacity = static_cast<std::size_t>(std::max(2, (nodeSize - kHeader) / kEntry));
  // levels[0] holds the leaves (entries: the boxes); above, an entry's id
  // is the index of its group one level down.
  std::vector<std::vector<std::vector<IndexBox>>> levels;
  levels.push_back(boxes.empty() ? std::vector<std::vector<IndexBox>>{{}} : Pack(boxes, capacity));
  while (levels.back().size() > 1) {
    std::vector<IndexBox> items;
    const auto& below = levels.back();
    for (std::size_t g = 0; g < below.size(); ++g) items.push_back(Union(static_cast<std::int64_t>(g), below[g]));
    levels.push_back(Pack(items, capacity));
  }

  // Node numbers: the root is 1, the others follow level by level.
  std::vector<std::vector<std::int64_t>> numbers(levels.size());
  std::int64_t next = 2;
  for (std::size_t l = levels.size(); l-- > 0;)
    for (std::size_t g = 0; g < levels[l].size(); ++g)
      numbers[l].push_back(l + 1 == levels.size() ? 1 : next++);

  PackedRtree tree;
  const int depth = static_cast<int>(levels.size()) - 1;
  for (std::size_t l = 0; l < levels.size(); ++l) {
    for (std::size_t g = 0; g < levels[l].size(); ++g) {
      const std::vector<IndexBox>& group = levels[l][g];
      PackedRtree::Node node;
      node.number = numbers[l][g];
      node.data.assign(static_cast<std::size_t>(nodeSize), '\0');
      if (node.number == 1) PutBigEndian(node.data, 0, static_cast<std::uint64_t>(depth), 2);
      PutBigEndian(node.data, 2, group.size(), 2);
      for (std::size_t i = 0; i < group.size(); ++i) {
        const IndexBox& b = group[i];
        const std::int64_t id = l == 0 ? b.id : numbers[l - 1][static_cast<std::size_t>(b.id)];
        const std::size_t at = kHeader + i * kEntry;
        PutBigEndian(node.data, at, static_cast<std::uint64_t>(id), 8);
        PutFloat(node.data, at + 8, b.minX);
        PutFloat(node.data, at + 12, b.maxX);
        PutFloat(node.data, at + 16, b.minY);
        PutFloat(node.data, at + 20, b.maxY);
        if (l == 0) tree.rowids.emplace_back(b.id, node.number);
        else tree.parents.emplace_back(id, node.number);
      }
      tree.nodes.push_back(std::move(node));
    }
  }
  return tree;
}

bool WritePackedRtree(void* connection, const std::string& name, const PackedRtree& tree,
                      std::string& error) {
  auto* db = static_cast<sqlite3*>(connection);
  auto fail = [&](const std::string& what) {
    error = what + ": " + sqlite3_errmsg(db);
    return false;
  };
  for (const char* table : {"_node", "_rowid", "_parent"}) {
    const std::string sql = "DELETE FROM " + SqlQuoted(name + table);
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return fail(sql);
  }
  struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
  };
  auto prepare = [&](Statement& s, const char* table) {
    const std::string sql = "INSERT INTO " + SqlQuoted(name + table) + " VALUES (?, ?)";
    return sqlite3_prepare_v2(db, sql.c_str(), -1, &s.stmt, nullptr) == SQLITE_OK;
  };
  Statement node;
  if (!prepare(node, "_node")) return fail("cannot write the index");
  for (const PackedRtree::Node& n : tree.nodes) {
    sqlite3_bind_int64(node.stmt, 1, n.number);
    sqlite3_bind_blob(node.stmt, 2, n.data.data(), static_cast<int>(n.data.size()), SQLITE_STATIC);
    if (sqlite3_step(node.stmt) != SQLITE_DONE) return fail("cannot write the index");
    sqlite3_reset(node.stmt);
  }
  for (auto [table, rows] : {std::pair{"_rowid", &tree.rowids}, std::pair{"_parent", &tree.parents}}) {
    Statement pair;
    if (!prepare(pair, table)) return fail("cannot write the index");
    for (const auto& [a, b] : *rows) {
      sqlite3_bind_int64(pair.stmt, 1, a);
      sqlite3_bind_int64(pair.stmt, 2, b);
      if (sqlite3_step(pair.stmt) != SQLITE_DONE) return fail("cannot write the index");
      sqlite3_reset(pair.stmt);
    }
  }
  return true;
}

}  // namespace ostrel::gis
