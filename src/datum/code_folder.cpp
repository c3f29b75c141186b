#include "datum/code_folder.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace ostrel {

std::string CodeFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&CodeFolder), &info) == 0 || !info.dli_fname) return {};
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, ec);
  if (ec) return {};
  return file.parent_path().string();
}

}  // namespace ostrel
