// Counts the records of a CSV or TSV text, for the tests of the table stream
// and of the tool.
#pragma once

#include <cstddef>
#include <string>

namespace ostrel {

// The records of a CSV or TSV text that are not blank, as a CSV reader counts them:
// a quote opening a field runs to the next lone quote, line ends and all.
inline std::size_t CsvRecords(const std::string& s, char delimiter) {
  std::size_t count = 0;
  bool quoted = false, start = true, blank = true;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    const char c = i < s.size() ? s[i] : '\n';
    if (quoted) {
      if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') ++i;
      else if (c == '"') quoted = false;
      if (i < s.size()) continue;
      quoted = false;  // a quote never closed ends with the text
    }
    if (c == '\n') {
      count += blank ? 0 : 1;
      blank = start = true;
      continue;
    }
    const bool lineEnd = c == '\r' && (i + 1 >= s.size() || s[i + 1] == '\n');
    if (c != ' ' && c != '\t' && !lineEnd) blank = false;
    if (c == '"' && start) quoted = true;
    start = c == delimiter;
  }
  return count;
}

}  // namespace ostrel
