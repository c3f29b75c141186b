// The first line of a table and what it tells of the rest: a byte order
// mark, the delimiter, whether the line is a header, the input columns it
// names; and the header written back with the result columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table_stream.h"

namespace ostrel::tables {

// A byte order mark belongs to neither the header nor the first row; it goes
// back at the head of the output.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct FirstLine {
  bool byteOrderMark = false;
  // The line as read without the byte order mark (a '\r' at its end kept),
  // for a first line that is a row; a view into the reader's block, valid
  // until more lines are read.
  std::string_view line;
  std::string text;  // the line without its '\r'
  bool crlf = false;
  char delimiter = ',';
  std::vector<std::string> fields;
  bool header = false;
};

// The delimiter of the table: the one the options give or the format
// names, else detected from the first line: a TAB when it holds one, else
// whichever of semicolon, pipe and comma it holds most of outside quotes
// (a tie goes to the first of them), a comma when it holds none.
char TableDelimiter(const TableOptions& options, std::string_view firstLine);

// Whether numbers are read and written with a decimal comma in a table of
// this delimiter.
bool UsesDecimalComma(const TableOptions& options, char delimiter);

// Reads the first line (without its '\n'): the delimiter by the options or
// detected (TableDelimiter); the header by the options or
// detected (see HeaderMode::Auto).
FirstLine ReadFirstLine(std::string_view line, const TableOptions& options);

// Resolves the input columns against the first line; empty on success, else
// the message for a usage error.
std::string ResolveColumns(const TableOptions& options, const std::vector<std::string>& header,
                           bool hasHeader, std::vector<std::size_t>& columns);

// Whether the input columns chosen can be read from the first line: none
// chosen twice, none past the last column (unless the first line is one
// field holding blanks: a value that spans columns found whole). Empty when
// they can, else the message for a usage error.
std::string CheckColumns(const TableOptions& options, const FirstLine& first,
                         const std::vector<std::size_t>& columns);

// The header of the output: the first line with the result names and the
// error name appended, and its line end.
std::string HeaderLine(const FirstLine& first, const TableOptions& options);

// The column names a column sink is given: the header's (or column_1,
// column_2, ... without one), the result names and the error name.
std::vector<std::string> ColumnNames(const FirstLine& first, const TableOptions& options);

}  // namespace ostrel::tables
