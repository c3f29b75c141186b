// A workbook's sheet or a GIS file's layer read as the text of a table, so
// that its rows go through the table stream as a CSV file's do: each row a
// line of its cells, quoted where they need it. A sheet's header is the
// first row that is neither empty nor a title above it (one cell over a
// row of names; with a column chosen by name, the first row holding the
// names); a layer's header is its field names. With points asked for, two
// columns more hold each feature's latitude and longitude.
#pragma once

#include <iosfwd>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "gis/sheet_formats.h"
#include "tables/table_stream.h"

namespace ostrel::tables {

class SheetText : public std::streambuf {
 public:
  // options: the table's (its delimiter, decimal comma, header mode and
  // columns); pointNames: the names of the point columns (none: no points).
  // Messages (the row a sheet's table starts at) go to err after who.
  SheetText(std::unique_ptr<gis::SheetReader> reader, gis::SheetKind kind,
            const TableOptions& options, std::vector<std::string> pointNames, std::ostream& err,
            std::string who);
  ~SheetText() override;

 protected:
  int_type underflow() override;

 private:
  void Start();
  void FindSheetHeader();
  void AppendRow(const std::vector<std::string>& cells, const gis::SheetPoint* point);
  bool NextRow(std::vector<std::string>& cells, gis::SheetPoint& point);

  std::unique_ptr<gis::SheetReader> reader_;
  gis::SheetKind kind_;
  const TableOptions& options_;
  std::vector<std::string> pointNames_;
  std::ostream& err_;
  std::string who_;
  char delimiter_;
  bool decimalComma_;
  bool started_ = false;
  bool ended_ = false;
  // Rows read ahead while a sheet's header is looked for, given out first.
  std::vector<std::vector<std::string>> ahead_;
  std::size_t aheadUsed_ = 0;
  std::vector<std::string> cells_;
  std::string text_;
};

// The input stream of a SheetText; its read throws what the reader throws
// (a sheet that cannot be read to its end stops the run, never ends it
// early as if complete).
class SheetStream : public std::istream {
 public:
  explicit SheetStream(std::unique_ptr<SheetText> text);
  ~SheetStream() override;

 private:
  std::unique_ptr<SheetText> text_;
};

}  // namespace ostrel::tables
