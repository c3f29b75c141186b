#include "tables/sheet_input.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "tables/table_fields.h"
#include "tables/table_header.h"

namespace ostrel::tables {

namespace {

// Rows read ahead for a sheet's header: a title and empty rows above it
// are few.
constexpr std::size_t kHeaderSearch = 20;
// The text handed on at a time.
constexpr std::size_t kTextBlock = 1 << 16;

std::size_t FilledCells(const std::vector<std::string>& row) {
  return static_cast<std::size_t>(std::count_if(
      row.begin(), row.end(), [](const std::string& c) { return !TrimBlanks(c).empty(); }));
}

bool HasDigit(const std::vector<std::string>& row) {
  return std::any_of(row.begin(), row.end(), [](const std::string& c) {
    return std::any_of(c.begin(), c.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  });
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// The columns chosen by name (not by number), which a header must hold.
std::vector<std::string> NamedColumns(const TableOptions& options) {
  std::vector<std::string> names;
  for (const std::string& c : options.columns) {
    const std::string_view name = TrimBlanks(c);
    if (!name.empty() && !std::all_of(name.begin(), name.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
      names.emplace_back(name);
  }
  return names;
}

bool HoldsNames(const std::vector<std::string>& row, const std::vector<std::string>& names) {
  return std::all_of(names.begin(), names.end(), [&row](const std::string& name) {
    return std::any_of(row.begin(), row.end(),
                       [&name](const std::string& cell) { return SameName(TrimBlanks(cell), name); });
  });
}

// The row, of those read ahead, where a sheet's table starts: past the
// empty rows, and with a header wanted past a title above it.
std::size_t TableStart(const std::vector<std::vector<std::string>>& rows,
                       const TableOptions& options) {
  const auto nextFilled = [&rows](std::size_t from) {
    while (from < rows.size() && FilledCells(rows[from]) == 0) ++from;
    return from;
  };
  std::size_t start = nextFilled(0);
  if (start == rows.size() || options.header == HeaderMode::No) return start;
  if (const std::vector<std::string> names = NamedColumns(options); !names.empty()) {
    for (std::size_t i = start; i < rows.size(); ++i)
      if (HoldsNames(rows[i], names)) return i;
    return start;  // the header's own message names what it holds
  }
  // A title: one cell (a merged one, say) above a row of names.
  for (std::size_t next = nextFilled(start + 1);
       next < rows.size() && FilledCells(rows[start]) == 1 && FilledCells(rows[next]) > 1 &&
       !HasDigit(rows[next]);
       next = nextFilled(start + 1))
    start = next;
  return start;
}

}  // namespace

SheetText::SheetText(std::unique_ptr<gis::SheetReader> reader, gis::SheetKind kind,
                     const TableOptions& options, std::vector<std::string> pointNames,
                     std::ostream& err, std::string who)
    : reader_(std::move(reader)),
      kind_(kind),
      options_(options),
      pointNames_(std::move(pointNames)),
      err_(err),
      who_(std::move(who)),
      delimiter_(TableDelimiter(options, "")),
      decimalComma_(UsesDecimalComma(options, delimiter_)) {}

SheetText::~SheetText() = default;

// A sheet's rows up to its header read ahead, and the rows passed over
// named on the error stream.
void SheetText::FindSheetHeader() {
  std::vector<std::string> cells;
  gis::SheetPoint point;
  while (ahead_.size() < kHeaderSearch && reader_->Next(cells, point)) ahead_.push_back(cells);
  aheadUsed_ = TableStart(ahead_, options_);
  if (aheadUsed_ == 0 || aheadUsed_ == ahead_.size()) return;
  err_ << who_ << ": sheet '" << reader_->Name() << "': the table starts at row "
       << aheadUsed_ + 1 << " (row" << (aheadUsed_ == 1 ? " 1 is" : "s 1 to " + std::to_string(aheadUsed_) + " are")
       << " empty or a title)\n";
}

void SheetText::Start() {
  started_ = true;
  if (kind_ == gis::SheetKind::kWorkbook) {
    FindSheetHeader();
    return;
  }
  std::vector<std::string> header = reader_->FieldNames();
  header.insert(header.end(), pointNames_.begin(), pointNames_.end());
  AppendRow(header, nullptr);
}

bool SheetText::NextRow(std::vector<std::string>& cells, gis::SheetPoint& point) {
  if (aheadUsed_ < ahead_.size()) {
    cells.swap(ahead_[aheadUsed_++]);
    point = {};
    return true;
  }
  return reader_->Next(cells, point);
}

// A row as a line: its cells quoted where they need it (a number's point a
// comma in a table of decimal commas), the point's columns after them, and
// a sheet's empty row a blank line (no row, as in a text table).
void SheetText::AppendRow(const std::vector<std::string>& cells, const gis::SheetPoint* point) {
  if (kind_ == gis::SheetKind::kWorkbook && FilledCells(cells) == 0) {
    text_ += '\n';
    return;
  }
  const std::size_t start = text_.size();
  std::string number;
  const auto put = [&](const std::string& cell) {
    const std::string* value = &cell;
    if (decimalComma_ && gis::KindOfCell(cell, false) == gis::CellKind::kReal) {
      number = cell;
      std::replace(number.begin(), number.end(), '.', ',');
      value = &number;
    }
    AppendField(text_, *value, delimiter_);
  };
  for (const std::string& cell : cells) put(cell);
  if (point != nullptr && !pointNames_.empty()) {
    char text[2][40] = {};
    if (point->present) {
      std::snprintf(text[0], sizeof text[0], "%.9f", point->latitude);
      std::snprintf(text[1], sizeof text[1], "%.9f", point->longitude);
    }
    put(text[0]);
    put(text[1]);
  }
  text_.erase(start, 1);  // the delimiter before the first field
  text_ += '\n';
}

SheetText::int_type SheetText::underflow() {
  text_.clear();
  if (!started_) Start();
  while (!ended_ && text_.size() < kTextBlock) {
    gis::SheetPoint point;
    if (!NextRow(cells_, point)) {
      ended_ = true;
      reader_.reset();  // the sheet read whole: its memory freed for the writer's
      break;
    }
    AppendRow(cells_, &point);
  }
  if (text_.empty()) return traits_type::eof();
  setg(text_.data(), text_.data(), text_.data() + text_.size());
  return traits_type::to_int_type(text_[0]);
}

SheetStream::SheetStream(std::unique_ptr<SheetText> text)
    : std::istream(text.get()), text_(std::move(text)) {
  exceptions(std::ios::badbit);
}

SheetStream::~SheetStream() = default;

}  // namespace ostrel::tables
