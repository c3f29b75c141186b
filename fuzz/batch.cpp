// The batch reader: any bytes on standard input give one output line per
// input line, each the routine's outputs or "error<TAB>message" with a
// message of the parse error or of a wrong input count.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "routines/routine_table.h"
#include "fuzz/fuzz_check.h"

using namespace ostrel;
using namespace ostrel::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto& routines = routines::AllRoutines();
  const routines::Routine& r = routines[data[0] % routines.size()];
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::istringstream in(input);
  std::ostringstream out, err;
  const char* argv[] = {"ostrel", "batch", r.name.c_str()};
  const int code = cli::RunCli(3, argv, in, out, err);
  Require(code == 0, "batch exit status " + std::to_string(code));

  std::size_t inputLines = 0;
  for (std::size_t i = 0; i < input.size(); ++i)
    if (input[i] == '\n') ++inputLines;
  if (!input.empty() && input.back() != '\n') ++inputLines;
  const std::vector<std::string> lines = SplitAt(out.str(), '\n');
  // The output ends with a line end, so the last part is empty.
  Require(lines.size() == inputLines + 1 && lines.back().empty(),
          "batch wrote " + std::to_string(lines.size() - 1) + " lines for " +
              std::to_string(inputLines));
  for (std::size_t i = 0; i < inputLines; ++i) {
    const std::vector<std::string> fields = SplitAt(lines[i], '\t');
    if (fields.size() == 2 && fields[0] == "error") {
      if (fields[1].find(" input(s), got ") == std::string::npos) {
        RequireParseMessage(fields[1], input.find('\0') != std::string::npos);
      }
      continue;
    }
    Require(fields.size() == r.outputs.size() || r.outputs.empty(),
            r.name + ": line with " + std::to_string(fields.size()) + " fields");
  }
  return 0;
}
