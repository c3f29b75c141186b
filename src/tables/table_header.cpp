/*
 * Works out how a table's first line is read and what the output's header becomes. ReadFirstLine
 * takes off a byte order mark and a '\r', picks the delimiter, splits the fields and decides
 * whether they are a header. ResolveColumns turns chosen names or 1-based numbers into 0-based
 * indices, and CheckColumns rejects a column chosen twice or past the first line's width.
 * HeaderLine and ColumnNames put the result and error names after the input names.
 */
#include "tables/table_header.h"

#include <algorithm>
#include <optional>

#include "tables/table_fields.h"
#include "gis/layer_formats.h"

namespace ostrel::tables {

namespace {

// At most nine digits, so std::stoul below always fits an unsigned long and never throws out of
// range.
bool IsColumnNumber(std::string_view s) {
  return !s.empty() && s.size() < 10 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Compares with ASCII letters lowered only; other bytes, non-ASCII ones included, must match
// exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Whether the first line names columns: none of the input fields it has
// holds a digit.
bool LooksLikeHeader(const std::vector<std::string>& fields,
                     const std::vector<std::size_t>& columns) {
  // An empty or blank first line names nothing: it is a row (that fails).
  if (std::all_of(fields.begin(), fields.end(),
                  [](const std::string& f) { return TrimBlanks(f).empty(); }))
    return false;
  bool any = false;
  for (std::size_t c : columns) {
    if (c >= fields.size()) continue;
    any = true;
    if (std::any_of(fields[c].begin(), fields[c].end(),
                    [](char ch) { return ch >= '0' && ch <= '9'; })) {
      return false;
    }
  }
  // A first line that lacks the input columns altogether is a data line (it
  // fails with its own message).
  return any;
}

// Whether the first line is a header: as the options say, or as it looks.
bool IsHeader(const TableOptions& options, const std::vector<std::string>& fields) {
  // Yes and No decide outright; only Auto looks at the line.
  if (options.header != HeaderMode::Auto) return options.header == HeaderMode::Yes;
  std::vector<std::size_t> numbered;
  // Resolved as if there were no header: an error means some chosen column is not a number
  // ("lat"), which only a header can name; with no columns chosen, numbered holds the first
  // defaultColumnCount indices.
  return ResolveColumns(options, fields, false, numbered).empty()
             ? LooksLikeHeader(fields, numbered)
             : true;  // a column chosen by name needs a header
}

}  // namespace

char TableDelimiter(const TableOptions& options, std::string_view firstLine) {
  if (options.delimiter != 0) return options.delimiter;
  switch (options.format) {
    case TableFormat::Csv: return ',';
    case TableFormat::Tsv: return '\t';
    case TableFormat::Auto: break;
  }
  // Any tab, even inside quotes, picks a tab before the other delimiters are counted.
  if (firstLine.find('\t') != std::string_view::npos) return '\t';
  // Counted outside quotes: a quoted name may hold any of them.
  std::size_t semicolons = 0, pipes = 0, commas = 0;
  bool quoted = false;
  for (char c : firstLine) {
    // A doubled quote toggles twice, so an escaped quote leaves the state as it was.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    semicolons += c == ';';
    pipes += c == '|';
    commas += c == ',';
  }
  // Ties go to the semicolon, then the pipe: "a;b,c" gives ';', and a line with none of the three
  // gives ','.
  if (semicolons > 0 && semicolons >= pipes && semicolons >= commas) return ';';
  if (pipes > 0 && pipes >= commas) return '|';
  return ',';
}

bool UsesDecimalComma(const TableOptions& options, char delimiter) {
  if (options.decimalComma != DecimalComma::Auto) return options.decimalComma == DecimalComma::Yes;
  // Under Auto, only a semicolon delimiter implies a decimal comma.
  return delimiter == ';';
}

FirstLine ReadFirstLine(std::string_view line, const TableOptions& options) {
  FirstLine first;
  first.byteOrderMark = line.substr(0, 3) == kByteOrderMark;
  if (first.byteOrderMark) line.remove_prefix(3);
  first.line = line;
  first.text = std::string(line);
  first.crlf = !first.text.empty() && first.text.back() == '\r';
  if (first.crlf) first.text.pop_back();
  // As the reader took it: by the first line of the record (a quoted field
  // may hold line ends).
  first.delimiter =
      TableDelimiter(options, std::string_view(first.text).substr(0, first.text.find('\n')));
  first.fields = SplitFieldTexts(first.text, first.delimiter);
  first.header = IsHeader(options, first.fields);
  return first;
}

std::string ResolveColumns(const TableOptions& options, const std::vector<std::string>& header,
                           bool hasHeader, std::vector<std::size_t>& columns) {
  columns.clear();
  // With no columns chosen, the first defaultColumnCount columns are taken in order and no error
  // is possible.
  if (options.columns.empty()) {
    for (std::size_t i = 0; i < options.defaultColumnCount; ++i) columns.push_back(i);
    return {};
  }
  for (const std::string& wanted : options.columns) {
    const std::string_view name = TrimBlanks(wanted);
    std::optional<std::size_t> found;
    // An exact trimmed match is sought across the whole header before a case-blind one, so for a
    // header of "Lat","lat" the name lat gives index 1.
    if (hasHeader) {
      for (std::size_t i = 0; i < header.size() && !found; ++i) {
        if (TrimBlanks(header[i]) == name) found = i;
      }
      for (std::size_t i = 0; i < header.size() && !found; ++i) {
        if (SameName(TrimBlanks(header[i]), name)) found = i;
      }
    }
    // A name the header lacks may still be a 1-based number: "3" gives index 2.
    if (!found && IsColumnNumber(name)) {
      const unsigned long n = std::stoul(std::string(name));
      if (n == 0) return "column numbers start at 1";
      found = n - 1;
    }
    if (!found) {
      std::string msg = hasHeader ? "no column named '" + std::string(name) + "' in the header"
                                  : "column '" + std::string(name) +
                                        "' is not a number and the input has no header";
      if (hasHeader) {
        msg += " (columns:";
        for (const auto& h : header) msg += " '" + std::string(TrimBlanks(h)) + "'";
        msg += ")";
      }
      return msg;
    }
    columns.push_back(*found);
  }
  return {};
}

std::string CheckColumns(const TableOptions& options, const FirstLine& first,
                         const std::vector<std::size_t>& columns) {
  if (options.columns.empty()) return {};
  // Each column is compared with those chosen before it, so the message names the later of the
  // two.
  for (std::size_t i = 0; i < columns.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j)
      if (columns[j] == columns[i])
        return "column '" + std::string(TrimBlanks(options.columns[i])) +
               "' is chosen twice (as column " + std::to_string(columns[i] + 1) + ")";
  }
  const std::size_t width = first.fields.size();
  // A lone field holding a blank, such as "52.1 -110.2", can be split into its parts by
  // TakeInputs, so columns past it are let through.
  const bool whole = width == 1 && FindBlank(TrimBlanks(first.fields[0]), 0) != std::string_view::npos;
  for (std::size_t c : columns)
    if (c >= width && !whole)
      return "column " + std::to_string(c + 1) + " is past the last column: the " +
             (first.header ? "header" : "first line") + " has " + std::to_string(width);
  return {};
}

namespace {

// The result and error names, each an input column's name given _2 (_3...).
std::vector<std::string> AddedNames(const std::vector<std::string>& inputs,
                                    const TableOptions& options) {
  std::vector<std::string> added = options.resultNames;
  added.push_back(options.errorName);
  return gis::NamesBeside(inputs, added);
}

std::vector<std::string> InputNames(const FirstLine& first) {
  std::vector<std::string> names;
  // Header names are trimmed; without a header, each field is named column_1, column_2 and so on
  // by position.
  if (first.header) {
    for (const std::string& f : first.fields) names.push_back(std::string(TrimBlanks(f)));
  } else {
    for (std::size_t i = 0; i < first.fields.size(); ++i)
      names.push_back("column_" + std::to_string(i + 1));
  }
  return names;
}

}  // namespace

std::string HeaderLine(const FirstLine& first, const TableOptions& options) {
  // The first line without its mark and '\r', then one field per added name, then the line end the
  // input used.
  std::string head = first.text;
  for (const std::string& name : AddedNames(InputNames(first), options))
    AppendField(head, name, first.delimiter);
  head += first.crlf ? "\r\n" : "\n";
  return head;
}

std::vector<std::string> ColumnNames(const FirstLine& first, const TableOptions& options) {
  std::vector<std::string> names = InputNames(first);
  for (const std::string& name : AddedNames(names, options)) names.push_back(name);
  return names;
}

}  // namespace ostrel::tables
