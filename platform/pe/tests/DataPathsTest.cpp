/*
 * Checks how the data folder is chosen and how files in it are found, using real temporary
 * folders. The choice depends on state shared by the whole process: the --data folder, environment
 * variables and the game settings. The fixture clears the --data folder around each test and puts
 * KORVALEN_DATA back; a test that changes XDG_DATA_HOME or the settings undoes that itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/base/DataPaths.h"
#include "platform/base/GameSettings.h"
#include "platform/pe/tests/TestFiles.h"

namespace {

// Keeps the global data folder settings of one test to itself.
class DataPaths : public ::testing::Test {
 protected:
  // Copies the value into a string, because later setenv calls may invalidate the pointer from
  // getenv. The variable itself stays set, so tests that need it absent unset it first.
  void SetUp() override {
    const char* value = std::getenv("KORVALEN_DATA");
    if (value != nullptr) m_saved = value;
    platform::SetDataFolder("");
  }
  void TearDown() override {
    platform::SetDataFolder("");
    if (m_saved) {
      ::setenv("KORVALEN_DATA", m_saved->c_str(), 1);
    } else {
      ::unsetenv("KORVALEN_DATA");
    }
  }
  // Empty when the variable was not set, which TearDown must tell apart from one set to an empty
  // string.
  std::optional<std::string> m_saved;
};

}  // namespace

TEST_F(DataPaths, OneFolderByPrecedence) {
  TempFolder option;
  TempFolder environment;
  ::unsetenv("KORVALEN_DATA");
  ASSERT_FALSE(platform::ProgramFolder().empty());
  EXPECT_EQ(platform::DataFolder(), platform::ProgramFolder());
  EXPECT_EQ(platform::DescribeDataFolders(), platform::ProgramFolder() + " (program folder)");

  ::setenv("KORVALEN_DATA", (environment.Path() + "/").c_str(), 1);
  // The slash added to the variable is gone from the result.
  EXPECT_EQ(platform::DataFolder(), environment.Path());
  ::setenv("KORVALEN_DATA", "", 1);
  // A variable that is set but empty counts as not set.
  EXPECT_EQ(platform::DataFolder(), platform::ProgramFolder());

  ::setenv("KORVALEN_DATA", environment.Path().c_str(), 1);
  platform::SetDataFolder(option.Path());
  // Both sources are set at this point, yet the list holds one folder: the sources are
  // alternatives, not a search path.
  ASSERT_EQ(platform::DataFolders().size(), 1u);
  EXPECT_EQ(platform::DataFolders()[0].origin, "--data");
  EXPECT_EQ(platform::DataFolder(), option.Path());

  // Only the chosen folder is searched: a file of the other is not found.
  environment.Write("SOCCER.SDB", "x");
  EXPECT_FALSE(platform::FindDataFile("SOCCER.SDB"));
  option.Write("Soccer.sdb", "y");
  EXPECT_EQ(platform::FindDataFile("SOCCER.SDB"), option.File("Soccer.sdb"));
}

TEST_F(DataPaths, FilesAreMatchedWithoutRegardToCase) {
  TempFolder folder;
  folder.Write("video.dll", "v");
  folder.Write("Music/track01.ogg", "m");
  // These two names differ only in case, so the test needs a case-sensitive file system.
  folder.Write("BOTH.TXT", "upper");
  folder.Write("both.txt", "lower");
  struct Case {
    const char* name;
    const char* found;  // relative to the folder; null for nothing
  } cases[] = {
      {"VIDEO.DLL", "video.dll"},        {"video.dll", "video.dll"},
      {"MUSIC/TRACK01.OGG", "Music/track01.ogg"}, {"music/Track01.ogg", "Music/track01.ogg"},
      {"MUSIC\\TRACK01.OGG", "Music/track01.ogg"},
      {"both.txt", "both.txt"},          {"BOTH.TXT", "BOTH.TXT"},
      {"Both.Txt", "BOTH.TXT"},          {"AUDIO.DLL", nullptr},
      {"MUSIC", "Music"},                {"", nullptr},
      {"/etc/passwd", nullptr},          {"../video.dll", nullptr},
      {"MUSIC/../video.dll", nullptr},   {"./video.dll", nullptr},
      {"MUSIC//track01.ogg", nullptr},   {"video.dll/x", nullptr},
  };
  // An exact spelling wins over its twin, and "Both.Txt", which fits neither, gives BOTH.TXT.
  // Backslashes separate folders too, and a folder can itself be the result. Absolute paths, "."
  // and ".." parts and doubled slashes find nothing, even where the file they lead to exists.
  for (const Case& c : cases) {
    const std::optional<std::string> found = platform::FindFileNoCase(folder.Path(), c.name);
    if (c.found == nullptr) {
      EXPECT_FALSE(found) << c.name;
    } else {
      EXPECT_EQ(found, folder.File(c.found)) << c.name;
    }
  }
}

// cmake --install puts the programs into PREFIX/bin and the data into
// PREFIX/share/korvalen; a folder that holds the data itself is used as it is.
TEST_F(DataPaths, InstalledDataBesideTheProgramsFolder) {
  TempFolder prefix;
  prefix.Write("bin/soccer", "program");
  prefix.Write("share/korvalen/VIDEO.DLL", "v");
  // bin holds no data yet, so the share folder beside it is used; once video.dll is written into
  // bin, bin itself wins.
  EXPECT_EQ(platform::DataFolderOfProgram(prefix.File("bin")), prefix.File("share/korvalen"));
  prefix.Write("bin/video.dll", "v");
  EXPECT_EQ(platform::DataFolderOfProgram(prefix.File("bin")), prefix.File("bin"));
  // The share folder still exists, but it is not used for a program folder called games.
  prefix.Write("games/soccer", "program");
  EXPECT_EQ(platform::DataFolderOfProgram(prefix.File("games")), prefix.File("games"));
}

// The user's own copy of the team database comes before the data folder's,
// unless --data names the data set of the run.
TEST_F(DataPaths, TheUsersDatabaseCopyIsFoundFirst) {
  TempFolder data;
  TempFolder home;
  const char* saved = std::getenv("XDG_DATA_HOME");
  // Copied before setenv below can invalidate the pointer.
  const std::optional<std::string> restore = saved ? std::optional<std::string>(saved) : std::nullopt;
  ::setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
  ::setenv("KORVALEN_DATA", data.Path().c_str(), 1);

  EXPECT_FALSE(platform::FindTeamDatabase());
  // With no database present the path still names the place where one would be, in upper case;
  // once soccer.sdb exists its real spelling is returned.
  EXPECT_EQ(platform::SharedDatabasePath(), data.File("SOCCER.SDB"));
  EXPECT_EQ(platform::UserDatabasePath(), home.File("korvalen/SOCCER.SDB"));
  data.Write("soccer.sdb", "shared");
  EXPECT_EQ(platform::FindTeamDatabase(), data.File("soccer.sdb"));
  EXPECT_EQ(platform::SharedDatabasePath(), data.File("soccer.sdb"));
  home.Write("korvalen/SOCCER.SDB", "own");
  EXPECT_EQ(platform::FindTeamDatabase(), home.File("korvalen/SOCCER.SDB"));
  EXPECT_EQ(platform::DescribeDatabaseFolders(),
            home.File("korvalen") + " (your own copy), " + data.Path() + " (KORVALEN_DATA)");
  // The same folder as before, but now named by --data, which takes the user's copy out of the
  // search.
  platform::SetDataFolder(data.Path());
  EXPECT_EQ(platform::FindTeamDatabase(), data.File("soccer.sdb"));
  EXPECT_EQ(platform::DescribeDatabaseFolders(), data.Path() + " (--data)");

  if (restore) ::setenv("XDG_DATA_HOME", restore->c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
}

// The settings file's data folder stands after --data and KORVALEN_DATA.
TEST_F(DataPaths, TheSettingsFileNamesAFolderToo) {
  TempFolder folder;
  ::unsetenv("KORVALEN_DATA");
  const char* home = std::getenv("HOME");
  // Only the value in memory is needed here: the trailing slash must be dropped and the origin
  // shown as soccer.ini.
  ASSERT_TRUE(platform::GameSettings().Override("data", "folder", folder.Path() + "/"));
  EXPECT_EQ(platform::DescribeDataFolders(), folder.Path() + " (soccer.ini)");
  // The "~" check makes sense only with an absolute HOME other than the root, so it is skipped
  // otherwise.
  if (home != nullptr && home[0] == '/' && home[1] != '\0') {
    ASSERT_TRUE(platform::GameSettings().Override("data", "folder", "~/games"));
    EXPECT_EQ(platform::DataFolder(), std::string(home) + "/games");
  }
  ::setenv("KORVALEN_DATA", "/elsewhere", 1);
  // The folder need not exist for the variable to beat the settings.
  EXPECT_EQ(platform::DataFolder(), "/elsewhere");
  // The settings object outlives the test, so the override is emptied before the default is
  // checked.
  platform::GameSettings().Override("data", "folder", "");
  ::unsetenv("KORVALEN_DATA");
  EXPECT_EQ(platform::DataFolder(), platform::DataFolderOfProgram(platform::ProgramFolder()));
}
