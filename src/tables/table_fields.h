// The fields of a table line: read as views into the line (CSV or TSV,
// quoted or not), and written back with the delimiter and quotes where a
// value needs them. Every row goes through the helpers defined here; those
// marked static are each file's own copy, so the row path calls them within
// its file (inlined, or called as cheaply as in one file) and never across.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::tables {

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

// Splits a record (without its line end) into fields. A field that starts
// with a quote runs to the next lone quote, "" standing for one quote, line
// ends and delimiters included. False when a quote is never closed (the
// field then runs to the end of the record).
static inline bool SplitFields(std::string_view line, char delimiter, LineFields& fields) {
  bool closed = true;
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
          closed = false;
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
  return closed;
}

// The fields of one line as texts of their own (the first line, read before
// the rows: its header names outlive it).
std::vector<std::string> SplitFieldTexts(std::string_view line, char delimiter);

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
inline std::size_t FindBlank(std::string_view s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i)
    if (s[i] == ' ' || s[i] == '\t') return i;
  return std::string_view::npos;
}

// ---------------------------------------------------------------------------
// Fields written out

// The room PutField may take for a value: its delimiter, its bytes twice
// (every one a quote) and two quotes.
constexpr std::size_t FieldRoom(std::size_t size) { return 2 * size + 3; }

// Whether value holds the delimiter, a quote or a line end. Asked only about
// the few values with a byte below the quoting limit (a blank, say), so kept
// out of the way of the common path.
[[gnu::noinline]] static inline bool NeedsQuotes(std::string_view value, char delimiter) {
  for (char c : value)
    if (c == delimiter || c == '"' || c == '\n' || c == '\r') return true;
  return false;
}

// Writes value at p in quotes, "" for a quote inside; returns its end.
[[gnu::noinline]] static inline char* PutQuoted(char* p, std::string_view value) {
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
void AppendField(std::string& out, std::string_view value, char delimiter);

}  // namespace ostrel::tables
