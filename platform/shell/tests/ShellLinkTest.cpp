/*
 * Checks how a link path, a target program and a list of categories become a desktop entry on
 * disk. Two tests compare the path and escaping helpers with tables of input and expected text.
 * The other three call WriteShellLink inside a ShellEnvironment and judge it by its result code,
 * by the text it wrote and by what else lies in the folder. That environment changes variables of
 * the whole process, so tests that use it must not run side by side in one process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/shell/ShellErrors.h"
#include "platform/shell/ShellLink.h"
#include "platform/shell/tests/ShellEnvironment.h"

namespace {

// The order of a directory_iterator is unspecified, so the names are sorted before a test compares
// them with a fixed list. A folder that doesn't exist makes the iterator throw.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ShellLinkTest, LinkNamesBecomeDesktopEntries) {
  // The ending is matched whatever its case, and just the last one is replaced: "a.lnk.lnk" keeps
  // its first ".lnk". A name that already ends in ".desktop" stays as it is.
  const struct {
    const char* link;
    const char* entry;
  } cases[] = {
      {"Korvalen.lnk", "Korvalen.desktop"},
      {"/home/a/Desktop/Korvalen Team Editor.LNK", "/home/a/Desktop/Korvalen Team Editor.desktop"},
      {"Korvalen.desktop", "Korvalen.desktop"},
      {"Korvalen", "Korvalen.desktop"},
      {"a.lnk.lnk", "a.lnk.desktop"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::LinkEntryPath(c.link), c.entry);
}

TEST(ShellLinkTest, ProgramPathsAreQuotedAndEscapedForExec) {
  // Two layers of escaping meet here. Quoting for Exec turns a backslash into two, then the
  // escaping of entry values doubles both, so one backslash in the path is four in the file (eight
  // in the C++ literal). A dollar sign becomes \$ and then \\$. The percent sign is doubled with
  // or without quotes, since a single one starts a field code. An apostrophe calls for quotes but
  // needs no escape.
  const struct {
    const char* program;
    const char* exec;
  } cases[] = {
      {"/opt/Korvalen/soccer", "/opt/Korvalen/soccer"},
      {"/opt/My Games/soccer", "\"/opt/My Games/soccer\""},
      {"/opt/100%/soccer", "/opt/100%%/soccer"},
      {"/opt/$HOME/soccer", "\"/opt/\\\\$HOME/soccer\""},
      {"/opt/a\"b/soccer", "\"/opt/a\\\\\"b/soccer\""},
      {"/opt/a`b`/soccer", "\"/opt/a\\\\`b\\\\`/soccer\""},
      {"/opt/back\\slash/soccer", "\"/opt/back\\\\\\\\slash/soccer\""},
      {"/opt/it's/soccer", "\"/opt/it's/soccer\""},
      {"/opt/50% off & more/soccer", "\"/opt/50%% off & more/soccer\""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ExecValueFor(c.program), c.exec) << c.program;
  // Just the leading space becomes \s, because a reader would strip it; the space before "line"
  // stays.
  EXPECT_EQ(platform::EscapeEntryValue(" lead\tand\\ line\n"), "\\slead\\tand\\\\ line\\n");
}

TEST(ShellLinkTest, WritesAndReplacesTheEntry) {
  ShellEnvironment env;
  const std::string folder = env.Folder().File("Korvalen");
  // Two sizes are laid out so that the choice shows: the expected Icon line names the 128x128 one.
  std::filesystem::create_directories(folder + "/icons/hicolor/48x48/apps");
  std::filesystem::create_directories(folder + "/icons/hicolor/128x128/apps");
  env.Folder().Write("Korvalen/icons/hicolor/48x48/apps/soccer.png", std::string("png"));
  env.Folder().Write("Korvalen/icons/hicolor/128x128/apps/soccer.png", std::string("png"));
  const std::string menu = env.Folder().File("menu");
  std::filesystem::create_directories(menu);

  // The program itself is never created, so the write must succeed without its target being there.
  ASSERT_EQ(platform::WriteShellLink(menu + "/Korvalen.lnk", folder + "/soccer", {"Game", "SportsGame"}),
            platform::S_OK);
  // Comparing the whole text also fixes the order of the keys, the slash that ends Path and the
  // semicolon after the last category.
  EXPECT_EQ(ReadTestFile(menu + "/Korvalen.desktop"),
            "[Desktop Entry]\nType=Application\nName=Korvalen\nExec=" + folder + "/soccer\nPath=" + folder +
                "/\nIcon=" + folder + "/icons/hicolor/128x128/apps/soccer.png\nTerminal=false\n"
                "Categories=Game;SportsGame;\n");
  // The mask leaves the owner's bit alone, so the result doesn't hang on what the umask does to
  // group and others.
  EXPECT_EQ(std::filesystem::status(menu + "/Korvalen.desktop").permissions() & std::filesystem::perms::owner_exec,
            std::filesystem::perms::owner_exec);

  // A second link of the same name replaces the first; no temporary file stays.
  ASSERT_EQ(platform::WriteShellLink(menu + "/Korvalen.lnk", folder + "/KADERED"), platform::S_OK);
  const std::string text = ReadTestFile(menu + "/Korvalen.desktop");
  EXPECT_NE(text.find("Exec=" + folder + "/KADERED\n"), std::string::npos);
  EXPECT_EQ(text.find("Icon="), std::string::npos) << "the editor has no icon here";
  EXPECT_EQ(text.find("Categories="), std::string::npos) << "none asked for";
  // The exact list rules out a leftover temporary file and a file under the requested .lnk name as
  // well.
  EXPECT_EQ(FilesIn(menu), std::vector<std::string>{"Korvalen.desktop"});
}

TEST(ShellLinkTest, FailuresAreReportedAndLeaveNothing) {
  ShellEnvironment env;
  const std::string menu = env.Folder().File("menu");
  std::filesystem::create_directories(menu);
  env.Folder().Write("file", std::string("not a folder"));
  const struct {
    std::string link, target;
    platform::HRESULT result;
    // The default lets the rows about paths leave the categories out.
    std::vector<std::string> categories = {};
  } cases[] = {
      {menu + "/Korvalen.lnk", "", platform::E_INVALIDARG},
      {menu + "/Korvalen.lnk", "/opt/bell\a/soccer", platform::E_INVALIDARG},
      {menu + "/Korvalen.lnk", "/opt/\xff\xfe/soccer", platform::E_INVALIDARG},
      {menu + "/nowhere/Korvalen.lnk", "/opt/soccer", platform::HResultFromWin32(platform::ERROR_FILE_NOT_FOUND)},
      {env.Folder().File("file") + "/Korvalen.lnk", "/opt/soccer",
       platform::HResultFromWin32(platform::ERROR_PATH_NOT_FOUND)},
      // A category that would split into two, end the line, or be no name.
      {menu + "/Korvalen.lnk", "/opt/soccer", platform::E_INVALIDARG, {"Game;Utility"}},
      {menu + "/Korvalen.lnk", "/opt/soccer", platform::E_INVALIDARG, {"Game\nExec=/bin/sh"}},
      {menu + "/Korvalen.lnk", "/opt/soccer", platform::E_INVALIDARG, {"Game", ""}},
      {menu + "/Korvalen.lnk", "/opt/soccer", platform::E_INVALIDARG, {"Sport spiel"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::WriteShellLink(c.link, c.target, c.categories), c.result) << c.link << " -> " << c.target;
  }
  // Looked at after all the calls, so an entry left by any row that aims at this folder would
  // show, and so would a "nowhere" folder made on the way.
  EXPECT_TRUE(FilesIn(menu).empty());
}

TEST(ShellLinkTest, EntriesPassTheDesktopFileValidator) {
  // The shell returns non-zero when it can't find the tool; the test is then skipped, not failed.
  if (std::system("command -v desktop-file-validate > /dev/null") != 0) GTEST_SKIP() << "desktop-file-utils missing";
  ShellEnvironment env;
  const std::string menu = env.Folder().File("menu");
  std::filesystem::create_directories(menu);
  // Puts a space and the characters that need care in Exec (dollar, percent, quotes, backslash,
  // backtick) into one folder name.
  const std::string odd = env.Folder().File("My $Games & 100% \"fun\"\\back`tick`");
  std::filesystem::create_directories(odd + "/icons/hicolor/32x32/apps");
  // On POSIX a backslash is no separator, so filename() gives back the whole odd name.
  env.Folder().Write(std::filesystem::path(odd).filename().string() + "/icons/hicolor/32x32/apps/soccer.png",
                     std::string("png"));
  // The plain folder holds no icon and the odd one does, so entries of both kinds are checked; the
  // second write replaces the first.
  for (const std::string& target : {env.Folder().File("plain/soccer"), odd + "/soccer"}) {
    ASSERT_EQ(platform::WriteShellLink(menu + "/Korvalen Team Editor.lnk", target, {"Game", "SportsGame", "X-Korvalen"}),
              platform::S_OK);
    // The single quotes hold the spaces of the link name together. Standard error is joined in
    // because popen reads standard output alone.
    const std::string command = "desktop-file-validate '" + menu + "/Korvalen Team Editor.desktop' 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    EXPECT_EQ(pclose(pipe), 0) << output;
    // The validator can print a remark and still exit with 0, so the status alone wouldn't do.
    EXPECT_EQ(output, "") << "not even a hint";
  }
}

}  // namespace
