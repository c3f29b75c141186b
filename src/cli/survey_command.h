// `ostrel survey import`: a provincial layer of surveyed cells, imported
// into one indexed GeoPackage that conversions can answer from.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ostrel::cli {

// args: everything after the word "survey". progress: the error stream is
// a terminal. Exit status 0 imported, 2 a bad option, an input that cannot
// be read, or nothing to import (no file is left behind).
int SurveyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  bool progress);

extern const char* const kSurveyImportHelp;

}  // namespace ostrel::cli
