#include "cli/table_stream.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>

namespace ostrel::cli {

namespace {

// Lines travel in batches: one worker converts a whole batch, so the queues
// see a few hundred hand-overs per million rows.
constexpr std::size_t kBatchLines = 2048;
constexpr std::size_t kReadBlock = 1 << 16;

// ---------------------------------------------------------------------------
// Fields of one line

// The fields of one line as views: a plain field is the stretch of the line
// itself, a quoted field its text with the quotes taken off, kept in
// unquoted. unquoted never grows past the line's length (every byte of a
// field comes from a byte of the line) and its room is set before the first
// quoted field, so the views into it stay valid until the next line.
struct LineFields {
  std::vector<std::string_view> views;
  std::string unquoted;
};

// Splits a line (without its line end) into fields. A field that starts with
// a quote runs to the next lone quote, "" standing for one quote; a record is
// always one line, so an unclosed quote ends with the line.
void SplitFields(std::string_view line, char delimiter, LineFields& fields) {
  fields.views.clear();
  fields.unquoted.clear();
  bool roomSet = false;
  std::size_t i = 0;
  for (;;) {
    if (i < line.size() && line[i] == '"') {
      std::string& text = fields.unquoted;
      if (!roomSet) {
        text.reserve(line.size());
        roomSet = true;
      }
      const std::size_t begin = text.size();
      ++i;
      for (;;) {
        const std::size_t quote = line.find('"', i);
        if (quote == std::string_view::npos) {
          text.append(line.substr(i));
          i = line.size();
          break;
        }
        text.append(line.substr(i, quote - i));
        i = quote + 1;
        if (i < line.size() && line[i] == '"') {
          text.push_back('"');
          ++i;
          continue;
        }
        break;
      }
      // Anything between the closing quote and the delimiter belongs to it.
      const std::size_t next = line.find(delimiter, i);
      text.append(line.substr(i, next == std::string_view::npos ? std::string_view::npos
                                                                 : next - i));
      i = next;
      fields.views.emplace_back(text.data() + begin, text.size() - begin);
    } else {
      const std::size_t next = line.find(delimiter, i);
      const std::size_t end = next == std::string_view::npos ? line.size() : next;
      fields.views.emplace_back(line.data() + i, end - i);
      i = next;
    }
    if (i == std::string_view::npos || i >= line.size()) break;
    ++i;  // past the delimiter
    if (i == line.size()) {
      fields.views.emplace_back();  // a delimiter at the end opens one empty field
      break;
    }
  }
}

// The fields of one line as texts of their own (the first line, read before
// the rows: its header names outlive it).
std::vector<std::string> SplitFieldTexts(std::string_view line, char delimiter) {
  LineFields fields;
  SplitFields(line, delimiter, fields);
  return {fields.views.begin(), fields.views.end()};
}

// ---------------------------------------------------------------------------
// Fields written out

// The room PutField may take for a value: its delimiter, its bytes twice
// (every one a quote) and two quotes.
constexpr std::size_t FieldRoom(std::size_t size) { return 2 * size + 3; }

// Whether value holds the delimiter, a quote or a line end. Asked only about
// the few values with a byte below the quoting limit (a blank, say), so kept
// out of the way of the common path.
[[gnu::noinline]] bool NeedsQuotes(std::string_view value, char delimiter) {
  for (char c : value)
    if (c == delimiter || c == '"' || c == '\n' || c == '\r') return true;
  return false;
}

// Writes value at p in quotes, "" for a quote inside; returns its end.
[[gnu::noinline]] char* PutQuoted(char* p, std::string_view value) {
  *p++ = '"';
  for (char c : value) {
    if (c == '"') *p++ = '"';
    *p++ = c;
  }
  *p++ = '"';
  return p;
}

// Eight bytes at a time: (w - L) & ~w & 0x80..80, L the limit in every byte,
// is nonzero exactly when some byte of w is below the limit (a limit of at
// most 0x80).
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kTops = 0x8080808080808080ULL;

inline std::uint64_t BytesBelow(std::uint64_t word, std::uint64_t limits) {
  return (word - limits) & ~word & kTops;
}

// How fields are written with a delimiter. The bytes that need quotes (the
// delimiter, a quote, a line end) are all below a limit that digits,
// letters, '-' and '.' are not: a value with no byte below it is written as
// it is without a closer look.
struct Quoting {
  explicit Quoting(char d) : delimiter(d) {
    const unsigned limit = std::max<unsigned>(static_cast<unsigned char>(d), '"') + 1;
    limits = kOnes * std::min(limit, 0x80u);
    blind = limit > 0x80;  // a delimiter above the limit: every value is looked at
  }
  char delimiter;
  std::uint64_t limits;  // the limit in every byte
  std::uint64_t blind;
};

// Writes the delimiter and value at p as one field, and returns its end: the
// value as it is, or quoted when it holds the delimiter, a quote or a line
// end, so every row keeps its column count. p has FieldRoom(value.size())
// bytes of room.
//
// The value is copied while it is tested, a word at a time; only a value with
// a byte below the limit is looked at byte by byte (and, if it needs quotes,
// written again over the copy).
[[gnu::always_inline]] inline char* PutField(char* p, std::string_view value,
                                             const Quoting& quoting) {
  *p++ = quoting.delimiter;
  const char* s = value.data();
  const std::size_t n = value.size();
  const std::uint64_t limits = quoting.limits;
  std::uint64_t low = quoting.blind;
  if (n >= 8) {
    std::uint64_t w;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::memcpy(&w, s + i, 8);
      low |= BytesBelow(w, limits);
      std::memcpy(p + i, &w, 8);
    }
    if (i < n) {  // the last eight bytes, overlapping the ones before
      std::memcpy(&w, s + n - 8, 8);
      low |= BytesBelow(w, limits);
      std::memcpy(p + n - 8, &w, 8);
    }
  } else if (n >= 4) {  // the first four and the last four, overlapping
    std::uint32_t head, tail;
    std::memcpy(&head, s, 4);
    std::memcpy(&tail, s + n - 4, 4);
    low |= BytesBelow(head | std::uint64_t(tail) << 32, limits);
    std::memcpy(p, &head, 4);
    std::memcpy(p + n - 4, &tail, 4);
  } else if (n > 0) {  // the first, middle and last bytes (all of them)
    const unsigned char first = s[0], middle = s[n / 2], last = s[n - 1];
    p[0] = static_cast<char>(first);
    p[n / 2] = static_cast<char>(middle);
    p[n - 1] = static_cast<char>(last);
    // The bytes not filled are 0xff, never below the limit.
    low |= BytesBelow(0xFFFFFFFFFF000000ULL | first | unsigned(middle) << 8 | unsigned(last) << 16,
                      limits);
  }
  if (low == 0 || !NeedsQuotes(value, quoting.delimiter)) return p + n;
  return PutQuoted(p, value);
}

// Appends a value as one field (PutField on the end of out).
void AppendField(std::string& out, std::string_view value, char delimiter) {
  const std::size_t at = out.size();
  out.resize(at + FieldRoom(value.size()));
  char* const end = PutField(out.data() + at, value, Quoting(delimiter));
  out.resize(static_cast<std::size_t>(end - out.data()));
}

inline std::string_view TrimBlanks(std::string_view s) {
  std::size_t begin = 0, end = s.size();
  while (begin < end && (s[begin] == ' ' || s[begin] == '\t')) ++begin;
  while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
  return {s.data() + begin, end - begin};
}

// True when s holds nothing but blanks and tabs.
inline bool IsBlank(std::string_view s) {
  for (char c : s)
    if (c != ' ' && c != '\t') return false;
  return true;
}

// The first blank or tab at or after from, or npos (one pass: a search for
// either of a set looks the set up at every character).
std::size_t FindBlank(std::string_view s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i)
    if (s[i] == ' ' || s[i] == '\t') return i;
  return std::string_view::npos;
}

bool IsColumnNumber(std::string_view s) {
  return !s.empty() && s.size() < 10 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// The conversion of one batch

struct Batch {
  // Empties the batch for the next lines, keeping the room its texts and
  // lists have (a batch is used again rather than freed and made anew).
  void Reset() {
    sequence = 0;
    firstRow = 0;
    text.clear();
    ends.clear();
    outputSize = 0;
    rows.clear();
    failed = 0;
  }

  std::uint64_t sequence = 0;
  std::uint64_t firstRow = 0;  // row number (1-based, header not counted) of the first line
  // The lines, each with a '\n' after it (a '\r' before it is the line's),
  // and the end of every line in text, the '\n' excluded: a line starts one
  // past the end of the line before.
  std::string text;
  std::vector<std::size_t> ends;
  // The converted lines are output's first outputSize bytes; the rest is
  // room kept for the next lines (made once, not cleared and made anew).
  std::string output;
  std::size_t outputSize = 0;
  std::vector<TableRow> rows;  // instead of output, for a row sink
  std::uint64_t failed = 0;
};

struct RowLayout {
  char delimiter = ',';
  Quoting quoting{','};  // for delimiter
  std::vector<std::size_t> columns;  // 0-based input columns
  std::size_t resultCount = 0;
  bool toSink = false;               // rows become TableRows
  std::size_t fieldCount = 0;        // input fields a TableRow carries
};

void ConvertLine(std::string_view line, const RowLayout& layout, const RowConverter& convert,
                 LineFields& split, std::vector<std::string_view>& inputs,
                 RowResult& result, std::string& out, std::size_t& used,
                 std::vector<TableRow>& rows, std::uint64_t& failed) {
  const bool crlf = !line.empty() && line.back() == '\r';  // the line end written back
  if (crlf) line.remove_suffix(1);
  result.values.clear();
  result.error.clear();
  result.shape.clear();
  SplitFields(line, layout.delimiter, split);
  const std::vector<std::string_view>& fields = split.views;
  inputs.clear();
  if (IsBlank(line)) {
    result.error = "empty line";
  } else {
    for (std::size_t c : layout.columns) {
      if (c >= fields.size() && inputs.size() == 1 &&
          FindBlank(inputs[0], 0) != std::string_view::npos) {
        // A value that spans several fields found whole in its first
        // column ("52.1 -110.2" in a blank-separated file): its blank-
        // separated parts when they are as many as the columns wanted, else
        // the one text, read as on the command line.
        const std::string_view whole = inputs[0];
        inputs.clear();
        std::size_t at = 0;
        while (at < whole.size() && inputs.size() <= layout.columns.size()) {
          const std::size_t end = std::min(FindBlank(whole, at), whole.size());
          if (end > at) inputs.push_back(whole.substr(at, end - at));
          at = end + 1;
        }
        if (inputs.size() != layout.columns.size()) inputs.assign(1, whole);
        break;
      }
      if (c >= fields.size()) {
        result.error = "the line has " + std::to_string(fields.size()) + " column" +
                       (fields.size() == 1 ? "" : "s") + ", column " + std::to_string(c + 1) +
                       " is missing";
        break;
      }
      inputs.push_back(TrimBlanks(fields[c]));
    }
  }
  if (result.error.empty()) {
    try {
      convert(inputs, result);
    } catch (const std::exception& e) {
      result.error = e.what();
    } catch (...) {
      result.error = "unexpected failure";
    }
    if (result.error.empty() && result.values.size() != layout.resultCount) {
      result.error = "internal error: wrong number of results";
    }
  }
  const bool ok = result.error.empty();
  if (!ok) ++failed;
  if (layout.toSink) {
    TableRow row;
    row.fields.reserve(layout.fieldCount + layout.resultCount + 1);
    for (std::size_t i = 0; i < layout.fieldCount; ++i)
      row.fields.emplace_back(i < fields.size() ? fields[i] : std::string_view());
    for (std::size_t i = 0; i < layout.resultCount; ++i)
      row.fields.push_back(ok ? std::move(result.values[i]) : std::string());
    row.fields.push_back(result.error);
    row.shape = std::move(result.shape);
    row.failed = !ok;
    rows.push_back(std::move(row));
    return;
  }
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

void ConvertBatch(Batch& batch, const RowLayout& layout, const RowConverter& convert) {
  LineFields fields;
  std::vector<std::string_view> inputs;
  RowResult result;
  batch.outputSize = 0;
  batch.rows.clear();
  if (layout.toSink) batch.rows.reserve(batch.ends.size());
  for (std::size_t i = 0; i < batch.ends.size(); ++i) {
    const std::size_t start = i == 0 ? 0 : batch.ends[i - 1] + 1;
    const std::string_view line(batch.text.data() + start, batch.ends[i] - start);
    ConvertLine(line, layout, convert, fields, inputs, result, batch.output, batch.outputSize,
                batch.rows, batch.failed);
  }
}

// Writes a converted batch: its text, or its rows to the sink. False when
// the output failed; message then says why when the sink said.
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
  out.write(batch.output.data(), static_cast<std::streamsize>(batch.outputSize));
  return static_cast<bool>(out);
}

// ---------------------------------------------------------------------------
// Reading lines in blocks

class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in) {}

  // The next line without its '\n' (a '\r' before it is kept); nullopt at the
  // end. A last line without a line end is still a line.
  std::optional<std::string_view> Next() {
    for (;;) {
      const std::size_t nl = buffer_.find('\n', pos_);
      if (nl != std::string::npos) {
        const std::string_view line(buffer_.data() + pos_, nl - pos_);
        pos_ = nl + 1;
        return line;
      }
      if (eof_) {
        if (pos_ < buffer_.size()) {
          const std::string_view line(buffer_.data() + pos_, buffer_.size() - pos_);
          pos_ = buffer_.size();
          return line;
        }
        return std::nullopt;
      }
      Fill();
    }
  }

  // Appends up to most lines to text, each with a '\n' after it (a last
  // line without one is given one), and the end of each in text (its '\n'
  // excluded) to ends; returns how many, 0 at the end. The lines whole in
  // the block read are appended at once.
  std::size_t Take(std::string& text, std::vector<std::size_t>& ends, std::size_t most) {
    std::size_t taken = 0;
    while (taken < most) {
      const char* const base = buffer_.data();
      const std::size_t size = buffer_.size();
      const std::size_t textAt = text.size();  // where buffer_[pos_] goes
      std::size_t at = pos_;
      while (taken < most) {
        const void* nl = std::memchr(base + at, '\n', size - at);
        if (nl == nullptr) break;
        const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(nl) - base);
        ends.push_back(textAt + (end - pos_));
        at = end + 1;
        ++taken;
      }
      text.append(base + pos_, at - pos_);
      pos_ = at;
      if (taken == most) break;
      if (eof_) {
        if (pos_ < size) {
          text.append(base + pos_, size - pos_);
          ends.push_back(text.size());
          text.push_back('\n');
          pos_ = size;
          ++taken;
        }
        break;
      }
      Fill();
    }
    return taken;
  }

  std::uint64_t bytesRead() const { return bytes_; }

 private:
  void Fill() {
    buffer_.erase(0, pos_);
    pos_ = 0;
    const std::size_t old = buffer_.size();
    buffer_.resize(old + kReadBlock);
    in_.read(buffer_.data() + old, kReadBlock);
    const std::size_t got = static_cast<std::size_t>(in_.gcount());
    buffer_.resize(old + got);
    bytes_ += got;
    if (got == 0 || !in_) eof_ = true;
  }

  std::istream& in_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool eof_ = false;
  std::uint64_t bytes_ = 0;
};

// ---------------------------------------------------------------------------
// Progress on the error stream

class Progress {
 public:
  Progress(std::ostream& err, bool on, std::uint64_t totalBytes)
      : err_(err), on_(on), total_(totalBytes), start_(Clock::now()), last_(start_) {}

  void Update(std::uint64_t rows, std::uint64_t bytes) {
    if (!on_) return;
    const auto now = Clock::now();
    if (now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    shown_ = true;
    char line[160];
    if (total_ > 0) {
      const double share = std::min(1.0, double(bytes) / double(total_));
      const int filled = static_cast<int>(share * 30);
      std::snprintf(line, sizeof line, "\rostrel: [%.*s%.*s] %3d%%  %llu rows", filled,
                    "##############################", 30 - filled,
                    "                              ", static_cast<int>(share * 100),
                    static_cast<unsigned long long>(rows));
    } else {
      std::snprintf(line, sizeof line, "\rostrel: %llu rows", static_cast<unsigned long long>(rows));
    }
    err_ << line << std::flush;
  }

  void Clear() {
    if (shown_) err_ << "\r\033[K" << std::flush;
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::ostream& err_;
  bool on_;
  std::uint64_t total_;
  Clock::time_point start_, last_;
  bool shown_ = false;
};

// ---------------------------------------------------------------------------
// The pipeline: this thread reads, workers convert, one writer writes in order.

class Pipeline {
 public:
  Pipeline(const RowLayout& layout, const RowConverter& convert, std::ostream& out,
           const RowSink& sink, unsigned workers)
      : layout_(layout), convert_(convert), out_(out), sink_(sink) {
    limit_ = std::max<std::size_t>(4, std::size_t(workers) * 3);
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
    writer_ = std::thread([this] { Write(); });
  }

  ~Pipeline() { Finish(); }

  // Hands a batch on; waits while too many batches are in flight.
  void Submit(std::unique_ptr<Batch> batch) {
    std::unique_lock lock(mutex_);
    space_.wait(lock, [this] { return inFlight_ < limit_; });
    ++inFlight_;
    todo_.push_back(std::move(batch));
    work_.notify_one();
  }

  void Finish() {
    {
      std::lock_guard lock(mutex_);
      if (closing_) return;
      closing_ = true;
    }
    work_.notify_all();
    for (auto& t : workers_) t.join();
    {
      std::lock_guard lock(mutex_);
      workersDone_ = true;
    }
    done_.notify_all();
    writer_.join();
  }

  // An empty batch: one already written when there is one, else a new one.
  std::unique_ptr<Batch> Spare() {
    {
      std::lock_guard lock(mutex_);
      if (!spare_.empty()) {
        std::unique_ptr<Batch> batch = std::move(spare_.back());
        spare_.pop_back();
        return batch;
      }
    }
    return std::make_unique<Batch>();
  }

  std::uint64_t rowsWritten() const { return rowsWritten_.load(); }
  std::uint64_t failed() const { return failed_; }
  bool writeFailed() const { return writeFailed_; }
  const std::string& writeMessage() const { return writeMessage_; }

 private:
  void Work() {
    for (;;) {
      std::unique_ptr<Batch> batch;
      {
        std::unique_lock lock(mutex_);
        work_.wait(lock, [this] { return closing_ || !todo_.empty(); });
        if (todo_.empty()) return;
        batch = std::move(todo_.front());
        todo_.pop_front();
      }
      ConvertBatch(*batch, layout_, convert_);
      {
        std::lock_guard lock(mutex_);
        const std::uint64_t seq = batch->sequence;
        converted_.emplace(seq, std::move(batch));
      }
      done_.notify_all();
    }
  }

  void Write() {
    std::uint64_t next = 0;
    for (;;) {
      std::unique_ptr<Batch> batch;
      {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] {
          return converted_.count(next) != 0 || (workersDone_ && converted_.empty());
        });
        auto it = converted_.find(next);
        if (it == converted_.end()) return;
        batch = std::move(it->second);
        converted_.erase(it);
      }
      if (!writeFailed_ && !WriteBatch(*batch, out_, sink_, writeMessage_)) writeFailed_ = true;
      failed_ += batch->failed;
      rowsWritten_ += batch->ends.size();
      ++next;
      batch->Reset();
      {
        std::lock_guard lock(mutex_);
        --inFlight_;
        spare_.push_back(std::move(batch));
      }
      space_.notify_one();
    }
  }

  const RowLayout& layout_;
  const RowConverter& convert_;
  std::ostream& out_;
  const RowSink& sink_;
  std::string writeMessage_;  // writer thread only until Finish
  std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable work_, done_, space_;
  std::deque<std::unique_ptr<Batch>> todo_;
  std::map<std::uint64_t, std::unique_ptr<Batch>> converted_;
  std::vector<std::unique_ptr<Batch>> spare_;  // written, ready for more lines
  std::size_t inFlight_ = 0;
  bool closing_ = false;
  bool workersDone_ = false;
  std::vector<std::thread> workers_;
  std::thread writer_;
  std::atomic<std::uint64_t> rowsWritten_{0};
  std::uint64_t failed_ = 0;  // writer thread only until Finish
  bool writeFailed_ = false;  // writer thread only until Finish
};

// Resolves the input columns against the first line; empty on success, else
// the message for a usage error.
std::string ResolveColumns(const TableOptions& options, const std::vector<std::string>& header,
                           bool hasHeader, std::vector<std::size_t>& columns) {
  columns.clear();
  if (options.columns.empty()) {
    for (std::size_t i = 0; i < options.defaultColumnCount; ++i) columns.push_back(i);
    return {};
  }
  for (const std::string& wanted : options.columns) {
    const std::string_view name = TrimBlanks(wanted);
    std::optional<std::size_t> found;
    if (hasHeader) {
      for (std::size_t i = 0; i < header.size() && !found; ++i) {
        if (TrimBlanks(header[i]) == name) found = i;
      }
      for (std::size_t i = 0; i < header.size() && !found; ++i) {
        if (SameName(TrimBlanks(header[i]), name)) found = i;
      }
    }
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

}  // namespace

int ConvertTable(std::istream& in, std::ostream& out, std::ostream& err,
                 const TableOptions& options, const RowConverter& convert,
                 TableSummary& summary) {
  summary = {};
  LineReader reader(in);
  std::optional<std::string_view> first = reader.Next();
  Progress progress(err, options.progress, options.totalBytes);
  const auto finish = [&](int code) {
    progress.Clear();
    err << "ostrel: " << summary.converted << " row" << (summary.converted == 1 ? "" : "s")
        << " converted, " << summary.failed << " failed\n";
    return code;
  };
  if (!first) return finish(0);

  RowLayout layout;
  layout.resultCount = options.resultNames.size();
  layout.toSink = static_cast<bool>(options.rowSink);
  // A byte order mark belongs to neither the header nor the first row; it
  // goes back at the head of the output.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const bool byteOrderMark = first->substr(0, 3) == kByteOrderMark;
  if (byteOrderMark) first->remove_prefix(3);
  std::string firstLine(*first);
  const bool crlf = !firstLine.empty() && firstLine.back() == '\r';
  if (crlf) firstLine.pop_back();
  switch (options.format) {
    case TableFormat::Csv: layout.delimiter = ','; break;
    case TableFormat::Tsv: layout.delimiter = '\t'; break;
    case TableFormat::Auto:
      layout.delimiter = firstLine.find('\t') != std::string::npos ? '\t' : ',';
      break;
  }
  layout.quoting = Quoting(layout.delimiter);
  const std::vector<std::string> firstFields = SplitFieldTexts(firstLine, layout.delimiter);

  layout.fieldCount = firstFields.size();
  bool hasHeader = options.header == HeaderMode::Yes;
  if (options.header == HeaderMode::Auto) {
    std::vector<std::size_t> numbered;
    hasHeader = ResolveColumns(options, firstFields, false, numbered).empty()
                    ? LooksLikeHeader(firstFields, numbered)
                    : true;  // a column chosen by name needs a header
  }
  const std::string problem = ResolveColumns(options, firstFields, hasHeader, layout.columns);
  if (!problem.empty()) {
    err << "ostrel: " << problem << "\n";
    return 2;
  }

  // A GIS output has no text head to carry it.
  if (byteOrderMark && !layout.toSink) out << kByteOrderMark;

  const unsigned workers =
      options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
  // One worker converts in this thread; more run beside a reader and a writer.
  std::optional<Pipeline> pipeline;
  if (workers > 1) pipeline.emplace(layout, convert, out, options.rowSink, workers);
  std::uint64_t failed = 0;
  std::uint64_t written = 0;
  bool writeFailed = false;
  std::string writeMessage;
  std::unique_ptr<Batch> spare;
  const auto submit = [&](std::unique_ptr<Batch> batch) {
    if (pipeline) {
      pipeline->Submit(std::move(batch));
      return;
    }
    ConvertBatch(*batch, layout, convert);
    failed += batch->failed;
    written += batch->ends.size();
    if (!writeFailed && !WriteBatch(*batch, out, options.rowSink, writeMessage)) writeFailed = true;
    batch->Reset();
    spare = std::move(batch);
  };
  // The batch taken back after it was written (one thread), or one the
  // writer has finished with.
  const auto nextBatch = [&] {
    if (pipeline) return pipeline->Spare();
    if (spare) return std::move(spare);
    return std::make_unique<Batch>();
  };
  auto batch = std::make_unique<Batch>();
  std::uint64_t sequence = 0;
  std::uint64_t rows = 0;
  const auto submitWhenFull = [&] {
    if (batch->ends.size() == kBatchLines) {
      batch->sequence = sequence++;
      submit(std::move(batch));
      batch = nextBatch();
      progress.Update(pipeline ? pipeline->rowsWritten() : written, reader.bytesRead());
    }
  };
  const auto add = [&](std::string_view line) {
    batch->text.append(line);
    batch->ends.push_back(batch->text.size());
    batch->text.push_back('\n');
    ++rows;
    submitWhenFull();
  };
  if (layout.toSink) {
    std::vector<std::string> names;
    if (hasHeader) {
      for (const std::string& f : firstFields) names.push_back(std::string(TrimBlanks(f)));
    } else {
      for (std::size_t i = 0; i < firstFields.size(); ++i)
        names.push_back("column_" + std::to_string(i + 1));
    }
    for (const std::string& name : options.resultNames) names.push_back(name);
    names.push_back(options.errorName);
    try {
      if (options.columnSink) options.columnSink(names);
    } catch (const std::exception& e) {
      progress.Clear();
      err << "ostrel: " << e.what() << "\n";
      return 2;
    }
    if (!hasHeader) add(*first);
  } else if (hasHeader) {
    std::string head = firstLine;
    for (const std::string& name : options.resultNames) AppendField(head, name, layout.delimiter);
    AppendField(head, options.errorName, layout.delimiter);
    head += crlf ? "\r\n" : "\n";
    out << head;
  } else {
    add(*first);
  }
  while (const std::size_t taken =
             reader.Take(batch->text, batch->ends, kBatchLines - batch->ends.size())) {
    rows += taken;
    submitWhenFull();
  }
  if (!batch->ends.empty()) {
    batch->sequence = sequence++;
    submit(std::move(batch));
  }
  if (pipeline) {
    pipeline->Finish();
    failed = pipeline->failed();
    writeFailed = pipeline->writeFailed();
    writeMessage = pipeline->writeMessage();
  }
  summary.rows = rows;
  if (writeFailed) {
    progress.Clear();
    err << "ostrel: " << (writeMessage.empty() ? "cannot write the output" : writeMessage) << "\n";
    return 2;
  }
  out.flush();
  summary.failed = failed;
  summary.converted = summary.rows - failed;
  if (!out) {
    progress.Clear();
    err << "ostrel: cannot write the output\n";
    return 2;
  }
  return finish(failed ? 1 : 0);
}

}  // namespace ostrel::cli
