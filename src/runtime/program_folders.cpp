#include "runtime/program_folders.h"

#include <dlfcn.h>

#include <filesystem>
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

std::vector<std::string> InstallFolders(std::string_view fromCode,
                                        std::initializer_list<std::string_view> fixed) {
  std::vector<std::string> folders;
  auto add = [&folders](const std::filesystem::path& p) {
    if (p.empty()) return;
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    for (const std::string& f : folders)
      if (f == s) return;
    folders.push_back(std::move(s));
  };
  const std::string here = CodeFolder();
  if (!here.empty()) {
    add(here);
    add(std::filesystem::path(here) / fromCode);
  }
  for (std::string_view f : fixed) add(f);
  return folders;
}

}  // namespace ostrel
