// What the GIS room's own SQLite connections share: names and strings
// written into SQL text, and statements prepared with SQLite's reason kept.
#pragma once

#include <string>

#include <sqlite3.h>

namespace ostrel::gis {

// Quoted, with the quote doubled inside, so that any name a layer or field
// carries stays one token. quote: '"' for a name (table, column, trigger), '\'' for a string.
inline std::string SqlQuoted(const std::string& text, char quote = '"') {
  std::string out(1, quote);
  for (char c : text) {
    out += c;
    if (c == quote) out += c;
  }
  return out + quote;
}

// A prepared statement, or null with `error` set to SQLite's reason.
inline sqlite3_stmt* SqlPrepared(sqlite3* db, const std::string& sql, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return nullptr;
  }
  return statement;
}

}  // namespace ostrel::gis
