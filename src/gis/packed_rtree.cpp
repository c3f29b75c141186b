#include "gis/packed_rtree.h"

#include <algorithm>
#include <bit>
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
  PutBigEndian(out, at, std::bit_cast<std::uint32_t>(f), 4);
}

// The packing's two orders: by centre x, then within a slab by centre y.
bool ByCentreX(const IndexBox& a, const IndexBox& b) { return a.minX + a.maxX < b.minX + b.maxX; }
bool ByCentreY(const IndexBox& a, const IndexBox& b) { return a.minY + a.maxY < b.minY + b.maxY; }

// Sort-tile-recursive: vertical slabs of this many items by centre x.
std::size_t SlabSize(std::size_t items, std::size_t capacity) {
  const std::size_t leaves = (items + capacity - 1) / capacity;
  const auto slabs = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(leaves))));
  return std::max<std::size_t>(1, slabs) * capacity;
}

// The groups packing that many items makes.
std::size_t GroupCount(std::size_t items, std::size_t capacity) {
  if (items == 0) return 0;
  const std::size_t slab = SlabSize(items, capacity);
  return items / slab * (slab / capacity) + (items % slab + capacity - 1) / capacity;
}

// A slab, in order of centre x, sorted by centre y and cut into groups of
// at most capacity; false as soon as group(first, last) is.
template <class Group>
bool CutSlab(IndexBox* first, IndexBox* last, std::size_t capacity, Group&& group) {
  std::sort(first, last, ByCentreY);
  for (IndexBox* g = first; g < last;) {
    IndexBox* end = g + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(capacity), last - g);
    if (!group(g, end)) return false;
    g = end;
  }
  return true;
}

// The groups of a level above the leaves (the items reordered).
std::vector<std::vector<IndexBox>> Pack(std::vector<IndexBox>& items, std::size_t capacity) {
  std::vector<std::vector<IndexBox>> groups;
  const std::size_t n = items.size(), slab = SlabSize(n, capacity);
  std::sort(items.begin(), items.end(), ByCentreX);
  for (std::size_t start = 0; start < n; start += slab)
    CutSlab(items.data() + start, items.data() + std::min(n, start + slab), capacity,
            [&groups](IndexBox* a, IndexBox* b) {
              groups.emplace_back(a, b);
              return true;
            });
  return groups;
}

IndexBox Union(std::int64_t id, const IndexBox* first, const IndexBox* last) {
  IndexBox u{id, first->minX, first->maxX, first->minY, first->maxY};
  for (const IndexBox* b = first; b < last; ++b) {
    u.minX = std::min(u.minX, b->minX);
    u.maxX = std::max(u.maxX, b->maxX);
    u.minY = std::min(u.minY, b->minY);
    u.maxY = std::max(u.maxY, b->maxY);
  }
  return u;
}

// A box's leaf, kept until every node is written.
struct LeafEntry {
  std::int64_t box;
  std::int64_t leaf;
};

// Takes the leaves in order, writes them at once, and at the end the
// levels above, the leaf of every box and the parent of every node.
class Packer {
 public:
  Packer(std::uint64_t boxes, int nodeSize, RtreeRows& rows, const std::string& folder)
      : nodeSize_(nodeSize),
        capacity_(static_cast<std::size_t>(std::max(2, (nodeSize - kHeader) / kEntry))),
        rows_(rows),
        entries_(folder) {
    // Every level's node count is known from the box count alone, so the
    // leaves are numbered before the levels above exist: the root is 1,
    // the others follow level by level from the top.
    sizes_.push_back(boxes == 0 ? 1 : GroupCount(static_cast<std::size_t>(boxes), capacity_));
    while (sizes_.back() > 1) sizes_.push_back(GroupCount(sizes_.back(), capacity_));
    firsts_.assign(sizes_.size(), 1);
    std::int64_t next = 2;
    for (std::size_t l = sizes_.size() - 1; l-- > 0;) {
      firsts_[l] = next;
      next += static_cast<std::int64_t>(sizes_[l]);
    }
  }

  std::size_t Capacity() const { return capacity_; }

  bool Leaf(const IndexBox* first, const IndexBox* last, std::string& error) {
    const std::int64_t number = firsts_[0] + static_cast<std::int64_t>(unions_.size());
    if (!rows_.Node(number, NodeData(number, first, last, 0), error)) return false;
    for (const IndexBox* b = first; b < last; ++b) entries_.Add(LeafEntry{b->id, number});
    unions_.push_back(Union(static_cast<std::int64_t>(unions_.size()), first, last));
    return true;
  }

  bool Finish(std::string& error) {
    if (sizes_[0] == 1 && unions_.empty()) {  // no boxes: an empty root
      return rows_.Node(1, NodeData(1, nullptr, nullptr, 0), error);
    }
    if (unions_.size() != sizes_[0]) {
      error = "the index's leaves do not add up";
      return false;
    }
    std::vector<std::vector<std::vector<IndexBox>>> levels(sizes_.size());
    for (std::size_t l = 1; l < sizes_.size(); ++l) {
      std::vector<IndexBox> items;
      if (l == 1) items.swap(unions_);
      for (std::size_t g = 0; l > 1 && g < levels[l - 1].size(); ++g)
        items.push_back(Union(static_cast<std::int64_t>(g), levels[l - 1][g].data(),
                              levels[l - 1][g].data() + levels[l - 1][g].size()));
      levels[l] = Pack(items, capacity_);
      if (levels[l].size() != sizes_[l]) {
        error = "the index's levels do not add up";
        return false;
      }
    }
    return WriteUpperNodes(levels, error) && WriteEntries(error) && WriteParents(levels, error);
  }

 private:
  using Levels = std::vector<std::vector<std::vector<IndexBox>>>;

  // A node's bytes; the entries of a level above the leaves name their
  // child by its group number one level down.
  std::string NodeData(std::int64_t number, const IndexBox* first, const IndexBox* last,
                       std::size_t level) const {
    std::string data(static_cast<std::size_t>(nodeSize_), '\0');
    if (number == 1) PutBigEndian(data, 0, static_cast<std::uint64_t>(sizes_.size() - 1), 2);
    PutBigEndian(data, 2, static_cast<std::uint64_t>(last - first), 2);
    std::size_t at = kHeader;
    for (const IndexBox* b = first; b < last; ++b, at += kEntry) {
      const std::int64_t id = level == 0 ? b->id : firsts_[level - 1] + b->id;
      PutBigEndian(data, at, static_cast<std::uint64_t>(id), 8);
      PutFloat(data, at + 8, b->minX);
      PutFloat(data, at + 12, b->maxX);
      PutFloat(data, at + 16, b->minY);
      PutFloat(data, at + 20, b->maxY);
    }
    return data;
  }

  bool WriteUpperNodes(const Levels& levels, std::string& error) {
    for (std::size_t l = 1; l < levels.size(); ++l)
      for (std::size_t g = 0; g < levels[l].size(); ++g) {
        const std::int64_t number = firsts_[l] + static_cast<std::int64_t>(g);
        const std::vector<IndexBox>& group = levels[l][g];
        if (!rows_.Node(number, NodeData(number, group.data(), group.data() + group.size(), l), error))
          return false;
      }
    return true;
  }

  bool WriteEntries(std::string& error) {
    const bool written = entries_.Read(
        [&](const LeafEntry* e, std::size_t count) {
          for (std::size_t i = 0; i < count; ++i)
            if (!rows_.Rowid(e[i].box, e[i].leaf, error)) return false;
          return true;
        },
        error);
    entries_.Clear();
    return written;
  }

  bool WriteParents(const Levels& levels, std::string& error) {
    for (std::size_t l = 1; l < levels.size(); ++l)
      for (std::size_t g = 0; g < levels[l].size(); ++g)
        for (const IndexBox& b : levels[l][g])
          if (!rows_.Parent(firsts_[l - 1] + b.id, firsts_[l] + static_cast<std::int64_t>(g), error))
            return false;
    return true;
  }

  int nodeSize_;
  std::size_t capacity_;
  RtreeRows& rows_;
  std::vector<std::size_t> sizes_;     // nodes by level, the leaves first
  std::vector<std::int64_t> firsts_;   // the number of each level's first node
  std::vector<IndexBox> unions_;       // the leaves' boxes, by leaf
  SpillList<LeafEntry> entries_;
};

// The leaves of boxes all in memory: sorted in place.
bool PackInMemory(std::vector<IndexBox>& boxes, Packer& packer, std::string& error) {
  const std::size_t n = boxes.size(), capacity = packer.Capacity(), slab = SlabSize(n, capacity);
  std::sort(boxes.begin(), boxes.end(), ByCentreX);
  for (std::size_t start = 0; start < n; start += slab)
    if (!CutSlab(boxes.data() + start, boxes.data() + std::min(n, start + slab), capacity,
                 [&](IndexBox* a, IndexBox* b) { return packer.Leaf(a, b, error); }))
      return false;
  return true;
}

// The leaves of boxes gone to a file, in the same tree as in memory. Their
// order along x comes from a sort of 8 bytes a box (the centre's x and the
// box's place), which orders them exactly as the sort of the boxes
// themselves would: the same comparisons, the same moves. Each box is then
// copied to its slab's part of a second file, in one pass, and the slabs
// are read back one at a time.
struct Ordered {
  std::uint32_t key;    // the centre's x (a float's bits); after the sort, the box's place
  std::uint32_t index;  // the box's number, in the order the boxes came
};

struct Placed {
  std::uint32_t place;
  IndexBox box;
};

// The place along x of every box, by box number.
bool PlacesAlongX(IndexBoxes& boxes, std::vector<Ordered>& order, std::string& error) {
  order.reserve(static_cast<std::size_t>(boxes.Size()));
  const bool read = boxes.Read(
      [&order](const IndexBox* b, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
          order.push_back({std::bit_cast<std::uint32_t>(b[i].minX + b[i].maxX),
                           static_cast<std::uint32_t>(order.size())});
        return true;
      },
      error);
  if (!read) return false;
  std::sort(order.begin(), order.end(), [](const Ordered& a, const Ordered& b) {
    return std::bit_cast<float>(a.key) < std::bit_cast<float>(b.key);
  });
  // Keys are spent: each becomes its box's place.
  for (std::size_t j = 0; j < order.size(); ++j) order[order[j].index].key = static_cast<std::uint32_t>(j);
  return true;
}

// Every box into its slab's part of the file, at the slab's pace.
bool SortIntoSlabs(IndexBoxes& boxes, const std::vector<Ordered>& order, std::size_t slab,
                   SpillFile& slabs, std::string& error) {
  constexpr std::size_t kRun = 128;
  const std::size_t count = (order.size() + slab - 1) / slab;
  std::vector<std::vector<Placed>> runs(count);
  std::vector<std::size_t> written(count, 0);
  auto flush = [&](std::size_t s) {
    const std::uint64_t at = (static_cast<std::uint64_t>(s) * slab + written[s]) * sizeof(Placed);
    if (!slabs.WriteAt(at, runs[s].data(), runs[s].size() * sizeof(Placed), error)) return false;
    written[s] += runs[s].size();
    runs[s].clear();
    return true;
  };
  std::size_t next = 0;
  const bool read = boxes.Read(
      [&](const IndexBox* b, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i, ++next) {
          const std::uint32_t place = order[next].key;
          const std::size_t s = place / slab;
          runs[s].push_back({place, b[i]});
          if (runs[s].size() == kRun && !flush(s)) return false;
        }
        return true;
      },
      error);
  if (!read) return false;
  for (std::size_t s = 0; s < count; ++s)
    if (!runs[s].empty() && !flush(s)) return false;
  return true;
}

bool PackSpilled(IndexBoxes& boxes, Packer& packer, std::string& error) {
  const std::uint64_t total = boxes.Size();
  if (total > std::numeric_limits<std::uint32_t>::max()) {
    error = "too many features for one spatial index";
    return false;
  }
  const std::size_t n = static_cast<std::size_t>(total), capacity = packer.Capacity();
  const std::size_t slab = SlabSize(n, capacity);
  SpillFile slabs;
  {
    std::vector<Ordered> order;
    if (!PlacesAlongX(boxes, order, error) || !slabs.Open(boxes.Folder(), error) ||
        !SortIntoSlabs(boxes, order, slab, slabs, error))
      return false;
  }
  boxes.Clear();
  std::vector<Placed> placed;
  std::vector<IndexBox> along;
  for (std::size_t start = 0; start < n; start += slab) {
    const std::size_t count = std::min(slab, n - start);
    placed.resize(count);
    along.resize(count);
    if (!slabs.ReadAt(static_cast<std::uint64_t>(start) * sizeof(Placed), placed.data(),
                      count * sizeof(Placed), error))
      return false;
    for (const Placed& p : placed) along[p.place - start] = p.box;
    if (!CutSlab(along.data(), along.data() + count, capacity,
                 [&](IndexBox* a, IndexBox* b) { return packer.Leaf(a, b, error); }))
      return false;
  }
  return true;
}

// The rows of a tree kept in memory.
class RowsInMemory final : public RtreeRows {
 public:
  explicit RowsInMemory(PackedRtree& tree) : tree_(tree) {}
  bool Node(std::int64_t number, const std::string& data, std::string&) override {
    tree_.nodes.push_back({number, data});
    return true;
  }
  bool Rowid(std::int64_t box, std::int64_t leaf, std::string&) override {
    tree_.rowids.emplace_back(box, leaf);
    return true;
  }
  bool Parent(std::int64_t node, std::int64_t parent, std::string&) override {
    tree_.parents.emplace_back(node, parent);
    return true;
  }

 private:
  PackedRtree& tree_;
};

// The rows inserted into an R-tree's tables through prepared statements.
class RowsInTables final : public RtreeRows {
 public:
  RowsInTables(sqlite3* db, const std::string& name) : db_(db), name_(name) {}
  ~RowsInTables() override {
    for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
  }
  RowsInTables(const RowsInTables&) = delete;
  RowsInTables& operator=(const RowsInTables&) = delete;

  // Empties the tables and prepares the inserts.
  bool Open(std::string& error) {
    const char* tables[3] = {"_node", "_rowid", "_parent"};
    for (const char* table : tables) {
      const std::string sql = "DELETE FROM " + SqlQuoted(name_ + table);
      if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return Fail(sql, error);
    }
    for (int i = 0; i < 3; ++i) {
      const std::string sql = "INSERT INTO " + SqlQuoted(name_ + tables[i]) + " VALUES (?, ?)";
      if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statements_[i], nullptr) != SQLITE_OK)
        return Fail("cannot write the index", error);
    }
    return true;
  }
  bool Node(std::int64_t number, const std::string& data, std::string& error) override {
    sqlite3_stmt* s = statements_[0];
    sqlite3_bind_int64(s, 1, number);
    sqlite3_bind_blob(s, 2, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
    return Step(s, error);
  }
  bool Rowid(std::int64_t box, std::int64_t leaf, std::string& error) override {
    return Pair(statements_[1], box, leaf, error);
  }
  bool Parent(std::int64_t node, std::int64_t parent, std::string& error) override {
    return Pair(statements_[2], node, parent, error);
  }

 private:
  bool Fail(const std::string& what, std::string& error) {
    error = what + ": " + sqlite3_errmsg(db_);
    return false;
  }
  bool Step(sqlite3_stmt* s, std::string& error) {
    const int step = sqlite3_step(s);
    sqlite3_reset(s);
    return step == SQLITE_DONE || Fail("cannot write the index", error);
  }
  bool Pair(sqlite3_stmt* s, std::int64_t a, std::int64_t b, std::string& error) {
    sqlite3_bind_int64(s, 1, a);
    sqlite3_bind_int64(s, 2, b);
    return Step(s, error);
  }

  sqlite3* db_;
  std::string name_;
  sqlite3_stmt* statements_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace

IndexBox RoundedBox(std::int64_t id, double minX, double maxX, double minY, double maxY) {
  return {id, Down(minX), Up(maxX), Down(minY), Up(maxY)};
}

bool PackRtree(IndexBoxes& boxes, int nodeSize, RtreeRows& rows, std::string& error) {
  Packer packer(boxes.Size(), nodeSize, rows, boxes.Folder());
  const bool packed = boxes.Spilled() ? PackSpilled(boxes, packer, error)
                                      : PackInMemory(boxes.InMemory(), packer, error);
  boxes.Clear();
  return packed && packer.Finish(error);
}

PackedRtree PackRtree(const std::vector<IndexBox>& boxes, int nodeSize) {
  IndexBoxes list;
  for (const IndexBox& b : boxes) list.Add(b);
  PackedRtree tree;
  RowsInMemory rows(tree);
  std::string error;
  PackRtree(list, nodeSize, rows, error);
  return tree;
}

bool WritePackedRtree(void* connection, const std::string& name, int nodeSize, IndexBoxes& boxes,
                      std::string& error) {
  RowsInTables rows(static_cast<sqlite3*>(connection), name);
  if (!rows.Open(error)) {
    boxes.Clear();
    return false;
  }
  return PackRtree(boxes, nodeSize, rows, error);
}

}  // namespace ostrel::gis
