/*
 * Out-of-line field helpers: a line split into owned field texts, and one field appended to a
 * string.
 */
#include "tables/table_fields.h"

namespace ostrel::tables {

std::vector<std::string> SplitFieldTexts(std::string_view line, char delimiter) {
  LineFields fields;
  SplitFields(line, delimiter, fields);
  return {fields.views.begin(), fields.views.end()};
}

void AppendField(std::string& out, std::string_view value, char delimiter) {
  const std::size_t at = out.size();
  // Worst-case room first, then cut back to PutField's end.
  out.resize(at + FieldRoom(value.size()));
  char* const end = PutField(out.data() + at, value, Quoting(delimiter));
  out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace ostrel::tables
