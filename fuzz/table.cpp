// The file reader of the table conversion: whatever the bytes, N lines in
// give N lines out (a header line gains the result names), in order, each
// with the same number of appended columns, and the summary adds up.
#include <cstdint>
#include <sstream>
#include <string>

#include "cli/table_stream.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/table_converter.h"

using namespace ostrel;
using namespace ostrel::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  cli::TableOptions options;
  options.format = static_cast<cli::TableFormat>(choice % 3);
  options.header = static_cast<cli::HeaderMode>((choice / 3) % 3);
  // Mostly converted in one thread; one input in 32 runs the pipeline.
  options.threads = (choice & 0x7c) == 0x7c ? 3 : 1;
  if (choice & 0x80) options.columns = {"2", "1"};
  const Converter converter = TableConverter(options);
  std::istringstream in(input);
  std::ostringstream out, err;
  cli::TableSummary summary;
  const int code = cli::ConvertTable(in, out, err, options, converter, summary);
  if (code == 2) return 0;  // the run did not start (a column that is not there)
  Require(summary.converted + summary.failed == summary.rows, "summary does not add up");
  Require((code == 1) == (summary.failed > 0), "exit status " + std::to_string(code));

  std::size_t inputLines = 0;
  for (char c : input)
    if (c == '\n') ++inputLines;
  if (!input.empty() && input.back() != '\n') ++inputLines;
  const std::string written = out.str();
  std::size_t outputLines = 0;
  for (char c : written)
    if (c == '\n') ++outputLines;
  Require(outputLines == inputLines, "table wrote " + std::to_string(outputLines) +
                                         " lines for " + std::to_string(inputLines));
  Require(summary.rows == inputLines || summary.rows + 1 == inputLines, "rows counted");
  Require(written.find("nan") == std::string::npos || input.find("nan") != std::string::npos,
          "a nan in the output");
  return 0;
}
