// The file reader of `ostrel convert`, through the command itself: whatever
// the bytes, every row is one record out (a header gains the result names)
// or the input is refused with nothing written, the exit status says
// whether any row failed, no written value reads nan or inf, and the
// summary line adds up.
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/convert_command.h"
#include "fuzz/fuzz_check.h"

using namespace ostrel;
using namespace ostrel::fuzz;

namespace {

// The records of the output, its delimiter by format (--csv, --tsv, or null
// for the one its first line shows): a quote opening a field runs to the
// next lone quote, line ends included.
std::size_t Records(const std::string& s, const char* format) {
  const char delimiter =
      format ? (format[2] == 't' ? '\t' : ',')
             : (s.substr(0, s.find('\n')).find('\t') != std::string::npos ? '\t' : ',');
  std::size_t count = 0;
  bool quoted = false, start = true;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quoted) {
      if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') ++i;
      else if (c == '"') quoted = false;
      continue;
    }
    if (c == '\n') ++count;
    if (c == '"' && start) quoted = true;
    start = c == delimiter || c == '\n';
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static const char* const systems[] = {"dls", "nts", "frontier", "latlon", "utm",
                                        "tm", "lambert", "polyconic", "mgrs"};
  const std::uint8_t a = data[0], b = data[1];
  std::vector<std::string> args = {"--from", systems[a % 9], "--to", systems[b % 9],
                                   "--lon_0", "-114", "--lat_1", "77", "--lat_2", "49"};
  static const char* const formats[] = {"--csv", "--tsv", nullptr};
  static const char* const headers[] = {"--header", "--no-header", nullptr};
  const char* const format = formats[(a / 9) % 3];
  if (format) args.push_back(format);
  if (const char* h = headers[(a / 27) % 3]) args.push_back(h);
  // Mostly one worker, now and then the threaded pipeline.
  args.push_back("--threads");
  args.push_back((b & 0x70) == 0x70 ? "3" : "1");
  if (b & 0x80) {
    args.push_back("--column");
    args.push_back("2");
  }
  const std::string input(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::istringstream in(input);
  std::ostringstream out, err;
  const int code = cli::ConvertCommand(args, in, out, err, false);
  const std::string written = out.str();
  // An input refused (compressed and damaged, an archive, binary, lines
  // ended by CR alone, a column past the last): nothing written.
  if (code == 2) {
    Require(written.empty(), "exit status 2 with output: " + err.str());
    return 0;
  }
  Require(code == 0 || code == 1, "exit status " + std::to_string(code) + ": " + err.str());

  // The summary, the last line: "ostrel: C rows converted, F failed" (notes
  // such as how the text was decoded come before it).
  const std::string messages = err.str();
  const std::size_t lastLine = messages.rfind('\n', messages.size() >= 2 ? messages.size() - 2 : 0);
  const std::string summary =
      lastLine == std::string::npos ? messages : messages.substr(lastLine + 1);
  unsigned long long converted = 0, failed = 0;
  Require(std::sscanf(summary.c_str(), "ostrel: %llu row%*[s] converted, %llu failed", &converted,
                      &failed) == 2 ||
              std::sscanf(summary.c_str(), "ostrel: %llu row converted, %llu failed", &converted,
                          &failed) == 2,
          "summary line: " + messages);
  // Every row is one record of the output, and a header one more.
  const std::size_t records = Records(written, format);
  Require(converted + failed == records || converted + failed + 1 == records,
          "summary does not add up to the " + std::to_string(records) + " records written: " +
              err.str());
  Require((code == 1) == (failed > 0), "exit status " + std::to_string(code) + " with " +
                                           std::to_string(failed) + " failed");
  // Every piece of the output between separators and quotes is no nan or
  // inf, or starts with a word of the input passed through (a field, or an
  // error message quoting it). A field read from quoted pieces joins them
  // ("x,na"no reads x,nano), so the words are looked for with the quotes
  // taken out.
  std::string unquoted;
  for (char c : input)
    if (c != '"') unquoted.push_back(c);
  unquoted = UpperCase(unquoted);
  std::string piece;
  const auto check = [&] {
    if (IsWrittenNonNumber(piece)) {
      const std::string t = Trim(piece);
      std::size_t end = 0;
      while (end < t.size() && (std::isalnum(static_cast<unsigned char>(t[end])) ||
                                ((t[end] == '-' || t[end] == '+') && end == 0))) {
        ++end;
      }
      // Messages may quote a value upper-cased.
      Require(unquoted.find(UpperCase(t.substr(0, end))) != std::string::npos,
              "written '" + piece + "'");
    }
    piece.clear();
  };
  for (char c : written) {
    if (c == ',' || c == '\t' || c == '\n' || c == '\r' || c == '"') {
      check();
    } else {
      piece.push_back(c);
    }
  }
  check();
  return 0;
}
