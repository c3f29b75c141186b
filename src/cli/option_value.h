// The value of a subcommand's option, written "--name=value" or "--name
// value".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ostrel::cli {

// Splits args[i] into its name and value; a value in the next argument moves
// i past it. False when the value is missing (the name is still set).
inline bool TakeOptionValue(const std::vector<std::string>& args, std::size_t& i,
                            std::string& name, std::string& value) {
  name = args[i];
  if (const std::size_t eq = name.find('='); eq != std::string::npos) {
    value = name.substr(eq + 1);
    name.resize(eq);
    return true;
  }
  if (i + 1 >= args.size()) return false;
  value = args[++i];
  return true;
}

}  // namespace ostrel::cli
