// Names and strings written into SQL text: quoted, with the quote doubled
// inside, so that any name a layer or field carries stays one token.
#pragma once

#include <string>

namespace ostrel::gis {

// quote: '"' for a name (table, column, trigger), '\'' for a string.
inline std::string SqlQuoted(const std::string& text, char quote = '"') {
  std::string out(1, quote);
  for (char c : text) {
    out += c;
    if (c == quote) out += c;
  }
  return out + quote;
}

}  // namespace ostrel::gis
