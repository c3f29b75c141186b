// What every fuzz target checks beside crashes and sanitizer reports: the
// properties a caller relies on. A broken property prints what broke and
// aborts, so libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/conventions.h"

namespace ostrel::fuzz {

// The message is printed with its control and non-ASCII bytes as \xNN, so
// that a NUL or an escape in the input does not cut or garble it.
[[noreturn]] inline void Broken(const std::string& what) {
  std::fputs("property broken: ", stderr);
  for (const char c : what) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) std::fprintf(stderr, "\\x%02x", byte);
    else std::fputc(c, stderr);
  }
  std::fputc('\n', stderr);
  std::abort();
}

inline void Require(bool holds, const std::string& what) {
  if (!holds) Broken(what);
}

// The texts of one call: the input split at TABs (a routine's inputs, a
// line's fields).
inline std::vector<std::string> SplitAt(std::string_view data, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = data.find(separator, start);
    parts.emplace_back(data.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// A parse error says one of its three things about the text it was given.
// what() ends at a NUL byte, so a text holding one shows only its start.
inline void RequireParseMessage(const std::string& message, bool textHadNul = false) {
  const auto endsWith = [&](std::string_view tail) {
    return message.size() >= tail.size() &&
           message.compare(message.size() - tail.size(), tail.size(), tail) == 0;
  };
  const bool ok = message == "Range check error" ||
                  (message.size() > 1 && message.front() == '\'' &&
                   (endsWith("' is not a valid floating point value") ||
                    endsWith("' is not a valid integer value")));
  Require(ok || (textHadNul && !message.empty() && message.front() == '\''),
          "parse error message: " + message);
}

// A number text that a routine wrote: blank, or a finite number. Letters
// N, A, N side by side inside a location code are no number and are not
// looked at; a text that reads "nan" or "inf" as a whole is.
inline bool IsWrittenNonNumber(std::string_view text) {
  const std::string t = UpperCase(Trim(text));
  std::string_view v = t;
  if (!v.empty() && (v.front() == '-' || v.front() == '+')) v.remove_prefix(1);
  return v.substr(0, 3) == "NAN" || v.substr(0, 3) == "INF";
}

}  // namespace ostrel::fuzz
