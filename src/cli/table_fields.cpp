/*
 * Splits one CSV or TSV line into fields and writes fields back, quoted where needed. SplitFields
 * fills a LineFields with string views. An unquoted field points into the line itself, and a
 * quoted one points into fields.unquoted, where its quotes are removed and doubled quotes become
 * single. The views stay valid only while both the line and that LineFields are left unchanged.
 */
#include "cli/table_fields.h"

namespace ostrel::cli {

// Example: a,"b,""c""", gives three fields: a, then b,"c", then an empty field. An empty line
// gives one empty field.
void SplitFields(std::string_view line, char delimiter, LineFields& fields) {
  fields.views.clear();
  fields.unquoted.clear();
  bool roomSet = false;
  std::size_t i = 0;
  for (;;) {
    if (i < line.size() && line[i] == '"') {
      std::string& text = fields.unquoted;
      if (!roomSet) {
        // The unquoted text is never longer than the line, so reserving the line's length once
        // keeps the appends below from reallocating. This keeps the views already taken into the
        // text valid.
        text.reserve(line.size());
        roomSet = true;
      }
      const std::size_t begin = text.size();
      ++i;
      for (;;) {
        const std::size_t quote = line.find('"', i);
        // With no closing quote, the rest of the line is the field's text, delimiters included.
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
      // For example, "ab"cd,x gives abcd as its first field.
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
    // i is npos when no delimiter followed, which ends the line.
    if (i == std::string_view::npos || i >= line.size()) break;
    ++i;  // past the delimiter
    if (i == line.size()) {
      fields.views.emplace_back();  // a delimiter at the end opens one empty field
      break;
    }
  }
}

// Each view is copied into its own string, so the result no longer depends on line.
std::vector<std::string> SplitFieldTexts(std::string_view line, char delimiter) {
  LineFields fields;
  SplitFields(line, delimiter, fields);
  return {fields.views.begin(), fields.views.end()};
}

// Line breaks are quoted as well, so that a value cannot split the output line.
bool NeedsQuotes(std::string_view value, char delimiter) {
  for (char c : value)
    if (c == delimiter || c == '"' || c == '\n' || c == '\r') return true;
  return false;
}

// Needs room for up to two bytes per character plus the two quotes: a"b becomes the 6 bytes
// "a""b".
char* PutQuoted(char* p, std::string_view value) {
  *p++ = '"';
  for (char c : value) {
    if (c == '"') *p++ = '"';
    *p++ = c;
  }
  *p++ = '"';
  return p;
}

// Grows out by FieldRoom(value.size()), lets PutField write from the old end, and then trims to
// where it stopped.
void AppendField(std::string& out, std::string_view value, char delimiter) {
  const std::size_t at = out.size();
  out.resize(at + FieldRoom(value.size()));
  char* const end = PutField(out.data() + at, value, Quoting(delimiter));
  out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace ostrel::cli
