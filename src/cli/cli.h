// The ostrel command-line tool, callable with its streams so tests can run it
// in-process.
#pragma once

#include <iosfwd>

namespace ostrel::cli {

// Exit codes: 0 done, 1 a parse error in `call`, 2 a usage error or an
// unreadable input file.
int RunCli(int argc, const char* const* argv, std::istream& in, std::ostream& out,
           std::ostream& err);

}  // namespace ostrel::cli
