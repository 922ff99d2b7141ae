#include <gtest/gtest.h>

#include <filesystem>

#include "platform/shell/ShellErrors.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/shell/tests/ShellEnvironment.h"

namespace {

TEST(SpecialFoldersTest, UserDirsNameTheDesktop) {
  const std::string home = "/home/anna";
  const struct {
    const char* text;
    std::optional<std::string> desktop;
  } cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", "/home/anna/Bureau"},
      {"# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n  XDG_DESKTOP_DIR=\"/srv/desk/\"\n",
       "/srv/desk"},
      {"XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\" \\$1\"\n", "/home/anna/My \"Desk\" $1"},
      {"XDG_DESKTOP_DIR=\"$HOME\"\n", ""},     // switched off
      {"XDG_DESKTOP_DIR=\"$HOME/\"\n", ""},    // the same
      {"XDG_DESKTOP_DIR=\"Desktop\"\n", std::nullopt},  // relative: not a form it may take
      {"XDG_DESKTOP_DIR=\"$HOMEWORK/x\"\n", std::nullopt},
      {"XDG_DESKTOP_DIR=\"$HOME/open\n", std::nullopt},  // the quote never closes
      {"XDG_DESKTOP_DIR=$HOME/bare\n", std::nullopt},
      {"XDG_DESKTOP_DIR=\"/a\"\nXDG_DESKTOP_DIR=\"/b\"\n", "/b"},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::DesktopFromUserDirs(c.text, home), c.desktop) << c.text;
  }
}

TEST(SpecialFoldersTest, FoldersOfTheUser) {
  ShellEnvironment env;
  std::string path;
  // No desktop folder yet: there is none to give.
  EXPECT_EQ(platform::SpecialFolderPath(platform::CSIDL_DESKTOPDIRECTORY, &path),
            platform::HResultFromWin32(platform::ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(path, "");
  const std::string desktop = env.MakeDesktop();
  EXPECT_EQ(platform::SpecialFolderPath(platform::CSIDL_DESKTOPDIRECTORY, &path), platform::S_OK);
  EXPECT_EQ(path, desktop);
  EXPECT_EQ(platform::SpecialFolderPath(platform::CSIDL_DESKTOP, &path), platform::S_OK);
  EXPECT_EQ(path, desktop);

  // user-dirs.dirs names another one.
  std::filesystem::create_directories(env.Home() + "/Schreibtisch");
  env.Folder().Write("home/.config/user-dirs.dirs", std::string("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"));
  EXPECT_EQ(platform::SpecialFolderPath(platform::CSIDL_DESKTOPDIRECTORY, &path), platform::S_OK);
  EXPECT_EQ(path, env.Home() + "/Schreibtisch");
  // ... or switches the desktop off.
  env.Folder().Write("home/.config/user-dirs.dirs", std::string("XDG_DESKTOP_DIR=\"$HOME\"\n"));
  EXPECT_TRUE(platform::Failed(platform::SpecialFolderPath(platform::CSIDL_DESKTOPDIRECTORY, &path)));

  // The Programs folder is made when it is missing.
  ASSERT_FALSE(std::filesystem::exists(env.Applications()));
  EXPECT_EQ(platform::SpecialFolderPath(platform::CSIDL_PROGRAMS, &path), platform::S_OK);
  EXPECT_EQ(path, env.Applications());
  EXPECT_TRUE(std::filesystem::is_directory(path));
  // A relative XDG_DATA_HOME is not one: the default under HOME serves.
  setenv("XDG_DATA_HOME", "relative/share", 1);
  EXPECT_EQ(platform::SpecialFolderPath(platform::CSIDL_PROGRAMS, &path), platform::S_OK);
  EXPECT_EQ(path, env.Home() + "/.local/share/applications");

  // Folders without a file-system path here (printers, fonts, the personal folder).
  for (int folder : {4, 5, 20, 0x1F, -1}) {
    EXPECT_EQ(platform::SpecialFolderPath(folder, &path), platform::E_INVALIDARG) << folder;
  }
}

}  // namespace
