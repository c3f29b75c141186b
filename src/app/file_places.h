// Where the window keeps its settings file and finds its Help text. A copy
// in a folder of the user's own (a build tree, an unpacked archive) keeps both
// beside the executable; an installed copy, whose folder the user cannot
// write, keeps the settings in the user's configuration folder and reads the
// Help text from the installed data folder.
#pragma once

#include <string>

namespace quorvel {

// The settings file: <folder of the executable>/<name>.INI when that folder
// is writable, else <configuration folder>/quorvel/<name>.INI, where the
// configuration folder is XDG_CONFIG_HOME when it is an absolute path and
// HOME/.config otherwise. The file name is the same in both places.
std::string SettingsFilePath(const std::string& executablePath, bool executableFolderWritable,
                             const std::string& xdgConfigHome, const std::string& home);

// The Help text "readtool.txt": beside the executable when it is there, else
// in the data folder of an installed copy (<prefix>/share/quorvel, the
// executable being <prefix>/bin/...) when it is there. When neither exists
// the path reported is the installed one for an installed copy and the one
// beside the executable otherwise.
std::string HelpFilePath(const std::string& executablePath, bool besideExists,
                         bool installedExists, bool executableFolderWritable);

}  // namespace quorvel
