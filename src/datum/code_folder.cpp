#include "datum/code_folder.h"

#include <dlfcn.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace ostrel {

std::string CodeFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&CodeFolder), &info) == 0 || !info.dli_fname) return {};
  // A shared library is named by its path; the program itself by the name
  // it was started with, which has no folder when a search of PATH found
  // it: the kernel's link then names it in full.
  const std::string_view name = info.dli_fname;
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::canonical(
      name.find('/') == std::string_view::npos ? std::string_view("/proc/self/exe") : name, ec);
  if (ec) return {};
  return file.parent_path().string();
}

}  // namespace ostrel
