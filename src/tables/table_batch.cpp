#include "tables/table_batch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <ostream>

namespace ostrel::tables {

namespace {

// What ConvertLine reads (the table's layout and the row converter) and where
// it writes (the batch: its output or rows, its count of failed rows).
struct LineWork {
  const RowLayout& layout;
  const RowConverter& convert;
  Batch& batch;
};

// The room a worker uses again from line to line: the row's result, the
// inputs taken from the line and the line's fields. (Their order was timed:
// the result first keeps the rows as fast as they were when these were three
// variables of ConvertBatch.)
struct LineRoom {
  RowResult result;
  std::vector<std::string_view> inputs;
  LineFields fields;
  std::string joined;     // the surplus fields of a wide row, as one
  std::string rewritten;  // a bad row's fields written again
  std::size_t row = 0;    // the rows of the batch met so far (blank lines not counted)
};

bool IsDigitByte(char c) { return c >= '0' && c <= '9'; }

// Whether a blank-separated token is a number written with a decimal
// comma: digits, one comma, digits, a sign before and a hemisphere letter
// after allowed ("-114,583525", "51,9N").
bool IsDecimalCommaNumber(std::string_view token) {
  std::size_t i = token.size() > 0 && (token[0] == '-' || token[0] == '+') ? 1 : 0;
  std::size_t end = token.size();
  if (end > i + 1 && std::strchr("NSEWnsew", token[end - 1]) != nullptr) --end;
  const std::size_t comma = token.find(',', i);
  if (comma == std::string_view::npos || comma == i || comma + 1 >= end) return false;
  for (std::size_t k = i; k < end; ++k)
    if (k != comma && !IsDigitByte(token[k])) return false;
  return true;
}

// The field with the decimal comma of each number in it made a point
// ("51,902534 -114,583525" reads as "51.902534 -114.583525"); other
// tokens, and their commas, as they are. False when there is none.
bool PointDecimalCommas(std::string_view field, std::string& out) {
  if (field.find(',') == std::string_view::npos) return false;
  out.assign(field);
  bool any = false;
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t end = std::min(FindBlank(out, at), out.size());
    if (end > at && IsDecimalCommaNumber(std::string_view(out).substr(at, end - at))) {
      out[out.find(',', at)] = '.';
      any = true;
    }
    at = end + 1;
  }
  return any;
}

// Each plain decimal number as the converter writes one ("-114.583525"):
// its point becomes a comma. Other values are left as they are.
void CommaDecimalPoints(std::vector<std::string>& values) {
  for (std::string& value : values) {
    const std::size_t point = value.find('.');
    if (point == std::string::npos || point == 0 || point + 1 >= value.size()) continue;
    bool number = true;
    for (std::size_t k = value[0] == '-' ? 1 : 0; k < value.size() && number; ++k)
      number = k == point || IsDigitByte(value[k]);
    if (number) value[point] = ',';
  }
}

// A value that spans several fields found whole in its first column
// ("52.1 -110.2" in a blank-separated file): its blank-separated parts when
// they are as many as the columns wanted, else the one text, read as on the
// command line.
void SplitWholeValue(std::size_t wanted, std::vector<std::string_view>& inputs) {
  const std::string_view whole = inputs[0];
  inputs.clear();
  std::size_t at = 0;
  while (at < whole.size() && inputs.size() <= wanted) {
    const std::size_t end = std::min(FindBlank(whole, at), whole.size());
    if (end > at) inputs.push_back(whole.substr(at, end - at));
    at = end + 1;
  }
  if (inputs.size() != wanted) inputs.assign(1, whole);
}

// Takes the row's input fields, trimmed, in the layout's column order; sets
// error when a column is missing.
void TakeInputs(const std::vector<std::string_view>& fields, const RowLayout& layout,
                std::vector<std::string_view>& inputs, std::string& error) {
  for (std::size_t c : layout.columns) {
    if (c >= fields.size() && inputs.size() == 1 &&
        FindBlank(inputs[0], 0) != std::string_view::npos) {
      SplitWholeValue(layout.columns.size(), inputs);
      break;
    }
    if (c >= fields.size()) {
      error = "the line has " + std::to_string(fields.size()) + " column" +
              (fields.size() == 1 ? "" : "s") + ", column " + std::to_string(c + 1) +
              " is missing";
      break;
    }
    inputs.push_back(TrimBlanks(fields[c]));
  }
}

// Runs the converter on the inputs: what it throws, or a count of values
// other than the layout's, is the row's error.
void CallConverter(const RowConverter& convert, const std::vector<std::string_view>& inputs,
                   std::size_t resultCount, RowResult& result) {
  try {
    convert(inputs, result);
  } catch (const std::exception& e) {
    result.error = e.what();
  } catch (...) {
    result.error = "unexpected failure";
  }
  if (result.error.empty() && result.values.size() != resultCount) {
    result.error = "internal error: wrong number of results";
  }
}

// The row as a TableRow for the sink: the input fields, the results (empty
// for a failed row), the error and the shape.
void AddTableRow(bool ok, const LineWork& w, LineRoom& room) {
  const std::vector<std::string_view>& fields = room.fields.views;
  const RowLayout& layout = w.layout;
  RowResult& result = room.result;
  TableRow row;
  row.fields.reserve(layout.fieldCount + layout.resultCount + 1);
  for (std::size_t i = 0; i < layout.fieldCount; ++i)
    row.fields.emplace_back(i < fields.size() ? fields[i] : std::string_view());
  for (std::size_t i = 0; i < layout.resultCount; ++i)
    row.fields.push_back(ok ? std::move(result.values[i]) : std::string());
  if (!ok) row.fields.push_back(result.error);  // else left out: NULL, "no error"
  row.shape = std::move(result.shape);
  row.failed = !ok;
  w.batch.rows.push_back(std::move(row));
}

// The row as text: the line as it came, the result fields (empty for a
// failed row), the error field and the line's own line end.
void WriteRowText(std::string_view line, bool crlf, bool ok, const LineWork& w,
                  const RowResult& result) {
  const RowLayout& layout = w.layout;
  std::string& out = w.batch.output;
  std::size_t& used = w.batch.outputSize;
  // The row goes into out at used, in room made ahead: the room it may take
  // is made once (out only grows), and the row is then written without a
  // check per field.
  std::size_t room = line.size() + FieldRoom(result.error.size()) + 2 +
                     FieldRoom(0) * layout.resultCount;
  if (ok)
    for (const std::string& value : result.values) room += 2 * value.size();
  if (out.size() - used < room) out.resize(std::max(2 * out.size(), used + room));
  char* p = out.data() + used;
  std::memcpy(p, line.data(), line.size());
  p += line.size();
  for (std::size_t i = 0; i < layout.resultCount; ++i)
    p = PutField(p, ok ? std::string_view(result.values[i]) : std::string_view(), layout.quoting);
  p = PutField(p, result.error, layout.quoting);
  if (crlf) *p++ = '\r';
  *p++ = '\n';
  used = static_cast<std::size_t>(p - out.data());
}

// A row of the wrong width brought to the header's: a short row padded
// with empty fields, a wide row's surplus joined (with its delimiters) into
// its last column, so the columns after stay where they belong.
void FitToHeader(std::size_t width, char delimiter, LineRoom& room) {
  std::vector<std::string_view>& views = room.fields.views;
  if (views.size() < width) {
    views.resize(width);
    return;
  }
  room.joined.clear();
  for (std::size_t i = width - 1; i < views.size(); ++i) {
    if (i > width - 1) room.joined.push_back(delimiter);
    room.joined.append(views[i]);
  }
  views.resize(width - 1);
  views.emplace_back(room.joined);
}

// A bad row's fields written again as a valid line (each quoted where it
// needs to be); the view is valid until the next row.
std::string_view RewriteFields(char delimiter, LineRoom& room) {
  room.rewritten.clear();
  for (std::string_view field : room.fields.views) AppendField(room.rewritten, field, delimiter);
  return std::string_view(room.rewritten).substr(room.rewritten.empty() ? 0 : 1);
}

// Reads the record's fields; false, with the row's error set, for a quote
// never closed or a width other than the header's (line then the row's
// fields written again, so that the output stays aligned and valid).
bool SplitRecord(std::string_view& line, const RowLayout& layout, LineRoom& room) {
  const bool closed = SplitFields(line, layout.delimiter, room.fields);
  const std::size_t count = room.fields.views.size();
  const std::size_t width = layout.headerWidth;
  if (closed && (width == 0 || count == width)) return true;
  if (!closed) {
    room.result.error = "a quote opened in this row is never closed";
  } else {
    room.result.error = std::to_string(count) + " field" + (count == 1 ? "" : "s") +
                        " where the header has " + std::to_string(width);
  }
  if (width != 0 && count != width) FitToHeader(width, layout.delimiter, room);
  line = RewriteFields(layout.delimiter, room);
  return false;
}

// Converts one record (without its '\n') into the batch: its fields split,
// its inputs taken, the converter run, and the row written or added. A blank
// line is no row: it is passed over.
void ConvertLine(std::string_view line, const LineWork& w, LineRoom& room) {
  const bool crlf = !line.empty() && line.back() == '\r';  // the line end written back
  if (crlf) line.remove_suffix(1);
  if (IsBlank(line)) {
    ++w.batch.skipped;
    return;
  }
  const std::size_t row = room.row++;
  RowResult& result = room.result;
  result.values.clear();
  result.error.clear();
  result.shape.clear();
  room.inputs.clear();
  if (SplitRecord(line, w.layout, room))
    TakeInputs(room.fields.views, w.layout, room.inputs, result.error);
  if (result.error.empty()) CallConverter(w.convert, room.inputs, w.layout.resultCount, result);
  const bool ok = result.error.empty();
  if (!ok) {
    ++w.batch.failed;
    if (w.batch.failures.size() < w.layout.keepFailures)
      w.batch.failures.push_back({row, result.error});
  }
  if (w.layout.toSink) {
    AddTableRow(ok, w, room);
  } else {
    WriteRowText(line, crlf, ok, w, result);
  }
}

}  // namespace

RowConverter WithDecimalCommas(const RowConverter& convert) {
  return [&convert](const std::vector<std::string_view>& inputs, RowResult& result) {
    // The room of a worker, used again from row to row; pointed is sized
    // before any view into it is taken.
    thread_local std::vector<std::string> pointed;
    thread_local std::vector<std::string_view> read;
    if (pointed.size() < inputs.size()) pointed.resize(inputs.size());
    read.assign(inputs.begin(), inputs.end());
    for (std::size_t i = 0; i < read.size(); ++i)
      if (PointDecimalCommas(read[i], pointed[i])) read[i] = pointed[i];
    convert(read, result);
    if (result.error.empty()) CommaDecimalPoints(result.values);
  };
}

void ConvertBatch(Batch& batch, const RowLayout& layout, const RowConverter& convert) {
  const LineWork work{layout, convert, batch};
  LineRoom room;
  batch.outputSize = 0;
  batch.rows.clear();
  if (layout.toSink) batch.rows.reserve(batch.ends.size());
  for (std::size_t i = 0; i < batch.ends.size(); ++i) {
    const std::size_t start = i == 0 ? 0 : batch.ends[i - 1] + 1;
    const std::string_view line(batch.text.data() + start, batch.ends[i] - start);
    ConvertLine(line, work, room);
  }
}

bool WriteBatch(const Batch& batch, std::ostream& out, const RowSink& sink, std::string& message) {
  if (sink) {
    try {
      for (const TableRow& row : batch.rows) sink(row);
    } catch (const std::exception& e) {
      message = e.what();
      return false;
    }
    return true;
  }
  errno = 0;
  out.write(batch.output.data(), static_cast<std::streamsize>(batch.outputSize));
  if (out) return true;
  // The reason of the failed write (a full disk, a closed pipe), in this
  // thread's errno.
  if (errno != 0) message = std::string("cannot write the output: ") + std::strerror(errno);
  return false;
}

}  // namespace ostrel::tables
