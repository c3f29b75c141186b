// Where the files installed with this code are looked for: beside the
// program or library that holds it.
#pragma once

#include <string>

namespace ostrel {

// The folder of the program or shared library holding the Ostrel code (the
// tool, the window, the Python module), its links resolved; empty when
// unknown.
std::string CodeFolder();

}  // namespace ostrel
