// `ostrel grid`: every cell of a survey grid in an area, written as labelled
// polygons to a GIS file.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ostrel::cli {

// args: everything after the word "grid". progress: the error stream is a
// terminal. Exit status 0 written, 2 a bad option, an area that names
// nothing, an area too large without --force, or an output that cannot be
// written (no file is left behind).
int GridCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                bool progress);

extern const char* const kGridHelp;

}  // namespace ostrel::cli
