#include "app/file_places.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(FilePlaces, SettingsBesideAWritableProgramElseInTheConfigurationFolder) {
  struct Case {
    const char* exe;
    bool writable;
    const char* xdg;
    const char* home;
    const char* path;
  };
  const Case cases[] = {
      {"/home/ann/quorvel/build/bin/quorvel", true, "", "/home/ann",
       "/home/ann/quorvel/build/bin/quorvel.INI"},
      {"/usr/bin/quorvel", false, "", "/home/ann", "/home/ann/.config/quorvel/quorvel.INI"},
      {"/usr/bin/quorvel", false, "/tmp/cfg", "/home/ann", "/tmp/cfg/quorvel/quorvel.INI"},
      // A relative XDG_CONFIG_HOME is not a configuration folder.
      {"/usr/bin/quorvel", false, "cfg", "/home/ann", "/home/ann/.config/quorvel/quorvel.INI"},
      // The file keeps the program's name, its extension replaced.
      {"/opt/q/quorvel.bin", true, "", "/root", "/opt/q/quorvel.INI"},
      {"/quorvel", true, "", "/root", "/quorvel.INI"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SettingsFilePath(c.exe, c.writable, c.xdg, c.home), c.path) << c.exe;
  }
}

TEST(FilePlaces, HelpTextBesideTheProgramElseInTheInstalledDataFolder) {
  const std::string exe = "/usr/bin/quorvel";
  EXPECT_EQ(HelpFilePath(exe, true, true, false), "/usr/bin/readtool.txt");
  EXPECT_EQ(HelpFilePath(exe, false, true, false), "/usr/share/quorvel/readtool.txt");
  // Missing everywhere: the path reported is where this copy would look.
  EXPECT_EQ(HelpFilePath(exe, false, false, false), "/usr/share/quorvel/readtool.txt");
  EXPECT_EQ(HelpFilePath("/home/ann/build/bin/quorvel", false, false, true),
            "/home/ann/build/bin/readtool.txt");
}

}  // namespace
}  // namespace quorvel
