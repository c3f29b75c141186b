// Converts a table of rows (CSV or TSV, from a file or a pipe) through a row
// converter, in constant memory and on several threads: a reader cuts the
// input into batches of lines, workers convert them, and a writer puts every
// line back in its input order with the result columns and an error column
// appended. N lines in, N lines out, whatever the bytes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::tables {

enum class TableFormat { Auto, Csv, Tsv };
enum class HeaderMode { Auto, Yes, No };
// Whether numbers are written with a decimal comma (51,902534), as
// spreadsheets in many locales write them beside a semicolon separator.
enum class DecimalComma { Auto, Yes, No };

// The outcome of one row: exactly resultNames.size() values, or an error in
// words (the values are then ignored and written empty). shape: a geometry
// for a row sink, as latitude, longitude pairs (one pair a point, more a
// ring); empty for none.
struct RowResult {
  std::vector<std::string> values;
  std::string error;
  std::vector<double> shape;
};

// A converted row handed to a row sink instead of being written as text:
// the fields of the input line (as many as the first line has), the result
// values and, for a failed row only, the error (a writer leaves a field it
// is not given unset: NULL), and the shape.
struct TableRow {
  std::vector<std::string> fields;
  std::vector<double> shape;
  bool failed = false;
};
// Called in input order, one row at a time. It may throw std::exception:
// the run then stops with its message (exit status 2).
using RowSink = std::function<void(const TableRow& row)>;
// Called once, before any row, with the column names: the header's (or
// column_1, column_2, ... without one), the result names and the error name.
using ColumnSink = std::function<void(const std::vector<std::string>& names)>;

struct TableOptions {
  // Auto: the delimiter detected from the first line (see TableDelimiter
  // in table_header.h); Csv a comma, Tsv a TAB.
  TableFormat format = TableFormat::Auto;
  // The delimiter when given: ',', ';', '\t' or '|' (0: by format).
  char delimiter = 0;
  // Auto: decimal commas with a semicolon delimiter. With them, an input
  // field that is a number written with a decimal comma ("51,902534") is
  // read as one, and the result fields that are numbers are written with
  // one, as text or to a row sink (the input columns pass through as they
  // came).
  DecimalComma decimalComma = DecimalComma::Auto;
  // Text that is not UTF-8 read as Windows-1252 and written as UTF-8, with
  // a note on the error stream; false: every byte passes as it is.
  bool windows1252 = false;
  // Auto: the first line is a header when a column is chosen by name, or when
  // none of its input fields holds a digit (every notation the tool reads
  // has digits, header names rarely do).
  HeaderMode header = HeaderMode::Auto;
  // The input columns, each a header name or a 1-based number; empty takes
  // the first defaultColumnCount columns.
  std::vector<std::string> columns;
  std::size_t defaultColumnCount = 1;
  // Names of the result columns, in order; the error column follows them.
  std::vector<std::string> resultNames;
  std::string errorName = "error";
  unsigned threads = 0;   // 0: one worker per core
  bool progress = false;  // a progress line on the error stream
  std::uint64_t totalBytes = 0;  // size of the input when known: the line becomes a bar
  // When set, rows go to the sinks and nothing is written to the output.
  ColumnSink columnSink;
  RowSink rowSink;
  // A run followed and stopped from another thread (the window's file
  // conversion). When *cancel turns true no more lines are read and the run
  // ends as one that could not finish (status 2, "cancelled"): a job then
  // writes nothing. onProgress is called on the reading thread each time a
  // batch is handed on, and once at the end, with the lines written so far
  // and the input's bytes read; it must be quick.
  const std::atomic<bool>* cancel = nullptr;
  std::function<void(std::uint64_t lines, std::uint64_t bytes)> onProgress;
  // How many failed rows the summary names: the first, in input order.
  std::size_t keepFailures = 0;
};

// Whether the run has been asked to stop.
inline bool Cancelled(const TableOptions& options) {
  return options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed);
}

// Converts the input fields of one row (as many as there are input columns,
// unquoted). Runs on several threads at once, so it must only read shared
// state. It may throw std::exception: the row then fails with what().
using RowConverter =
    std::function<void(const std::vector<std::string_view>& inputs, RowResult& result)>;

// A failed row: its number among the data rows (1-based, the header and
// blank lines not counted) and why it failed.
struct RowFailure {
  std::uint64_t row = 0;
  std::string error;
};

struct TableSummary {
  std::uint64_t rows = 0;       // data rows (the header not counted)
  std::uint64_t converted = 0;
  std::uint64_t failed = 0;
  std::vector<RowFailure> failures;  // the first TableOptions::keepFailures failed rows
  char delimiter = 0;           // the table's, as given or detected (0: no line read)
  bool decimalComma = false;    // whether numbers were read and written with one
  bool windows1252 = false;     // the input was read as Windows-1252 text
};

// Converts the whole input. Returns 0 when every row converted, 1 when any
// row failed, 2 when the run could not start or was cancelled (a column
// name that is not in the header, a column number out of range of every row
// is a row failure instead); messages and the closing summary line go to
// err.
int ConvertTable(std::istream& in, std::ostream& out, std::ostream& err,
                 const TableOptions& options, const RowConverter& convert,
                 TableSummary& summary);

}  // namespace ostrel::tables
