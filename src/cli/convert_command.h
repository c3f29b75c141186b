// `ostrel convert`: any system to any other, for values given on the
// command line or for a whole CSV/TSV table.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ostrel::cli {

// args: everything after the word "convert". progress: the error stream is
// a terminal, so a large table may show a progress bar. Exit status 0 every
// value converted, 1 a value or row failed, 2 a bad option or an unreadable
// file.
int ConvertCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err, bool progress);

// The --help text of the command.
extern const char* const kConvertHelp;

}  // namespace ostrel::cli
