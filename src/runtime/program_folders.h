// Where the running code and the files installed with it live: the folder of
// the program or shared library holding the Ostrel code, and the folders
// searched, in order, for a file installed beside it (the datum shift grid,
// the GIS module).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// The folder of the program or shared library holding the Ostrel code (the
// tool, the window, the Python module), its links resolved; empty when
// unknown.
std::string CodeFolder();

// The folders to search for an installed file, each once, in order: the
// code's own folder and `fromCode` taken from it (such as "../share/quorvel"),
// when the code's folder is known, then each of `fixed`. Every folder is
// written normalised, without a trailing '/'.
std::vector<std::string> InstallFolders(std::string_view fromCode,
                                        std::initializer_list<std::string_view> fixed);

}  // namespace ostrel
