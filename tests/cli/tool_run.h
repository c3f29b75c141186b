// Runs the ostrel tool in-process, as the tests of every routine family do.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "csv_records.h"

namespace ostrel::cli {

struct ToolRun {
  int code = -1;  // exit status
  std::string out;
  std::string err;
};

// args without the program name; input is standard input.
inline ToolRun RunTool(std::vector<const char*> args, const std::string& input = "") {
  args.insert(args.begin(), "ostrel");
  std::istringstream in(input);
  std::ostringstream out, err;
  ToolRun run;
  run.code = RunCli(static_cast<int>(args.size()), args.data(), in, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace ostrel::cli
