// The file reader of `ostrel convert`, through the command itself: whatever
// the bytes, N lines in give N lines out (a header line gains the result
// names), in order, the exit status says whether any row failed, no written
// value reads nan or inf, and the summary line adds up.
#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/convert_command.h"
#include "fuzz/fuzz_check.h"

using namespace ostrel;
using namespace ostrel::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static const char* const systems[] = {"dls", "nts", "frontier", "latlon", "utm",
                                        "tm", "lambert", "polyconic", "mgrs"};
  const std::uint8_t a = data[0], b = data[1];
  std::vector<std::string> args = {"--from", systems[a % 9], "--to", systems[b % 9],
                                   "--lon_0", "-114", "--lat_1", "77", "--lat_2", "49"};
  static const char* const formats[] = {"--csv", "--tsv", nullptr};
  static const char* const headers[] = {"--header", "--no-header", nullptr};
  if (const char* f = formats[(a / 9) % 3]) args.push_back(f);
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
  Require(code == 0 || code == 1, "exit status " + std::to_string(code) + ": " + err.str());

  std::size_t inputLines = 0;
  for (char c : input)
    if (c == '\n') ++inputLines;
  if (!input.empty() && input.back() != '\n') ++inputLines;
  std::size_t outputLines = 0;
  const std::string written = out.str();
  for (char c : written)
    if (c == '\n') ++outputLines;
  Require(outputLines == inputLines, "wrote " + std::to_string(outputLines) + " lines for " +
                                         std::to_string(inputLines));
  // The summary: "ostrel: C rows converted, F failed".
  unsigned long long converted = 0, failed = 0;
  Require(std::sscanf(err.str().c_str(), "ostrel: %llu row%*[s] converted, %llu failed", &converted,
                      &failed) == 2 ||
              std::sscanf(err.str().c_str(), "ostrel: %llu row converted, %llu failed", &converted,
                          &failed) == 2,
          "summary line: " + err.str());
  Require(converted + failed == inputLines || converted + failed + 1 == inputLines,
          "summary does not add up: " + err.str());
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
