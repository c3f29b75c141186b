/*
 * Turns the executable's path, and facts the caller has already checked, into the settings and
 * Help file paths by string work on '/'-separated paths alone; no file is touched here.
 */
#include "app/file_places.h"

namespace quorvel {

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // No slash means the current folder "."; a lone leading slash, as in "/quorvel", means the root
  // "/" rather than an empty folder.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // Requiring dot > 0 keeps a hidden name such as ".quorvel" whole instead of making it empty.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

}  // namespace

std::string SettingsFilePath(const std::string& executablePath, bool executableFolderWritable,
                             const std::string& xdgConfigHome, const std::string& home) {
  const std::string fileName = BaseNameOf(executablePath) + ".INI";
  if (executableFolderWritable) return Join(FolderOf(executablePath), fileName);
  const std::string config =
      !xdgConfigHome.empty() && xdgConfigHome.front() == '/' ? xdgConfigHome : home + "/.config";
  return config + "/quorvel/" + fileName;
}

std::string HelpFilePath(const std::string& executablePath, bool besideExists,
                         bool installedExists, bool executableFolderWritable) {
  const std::string folder = FolderOf(executablePath);
  const std::string beside = Join(folder, "readtool.txt");
  // The folder of the executable's folder: "/usr/bin/quorvel" gives "/usr", so the installed text
  // is "/usr/share/quorvel/readtool.txt".
  const std::string installed = Join(FolderOf(folder), "share/quorvel/readtool.txt");
  if (besideExists) return beside;
  if (installedExists) return installed;
  return executableFolderWritable ? beside : installed;
}

}  // namespace quorvel
