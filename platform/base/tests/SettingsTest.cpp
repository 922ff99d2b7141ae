/*
 * Tests the settings reader and writer on a small set of keys, then the user's folders and the
 * game's own settings built on them. The files are real ones in temporary folders, so reading,
 * saving and refusals go through the file system. The fixture redirects the environment variables
 * that the folder functions read on each call, which keeps the user's own settings out of reach.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/base/GameSettings.h"
#include "platform/base/Settings.h"
#include "platform/base/UserFolders.h"
#include "platform/pe/tests/TestFiles.h"

using platform::SettingKind;
using platform::SettingsFile;

namespace {

// One key of each kind, in two sections, so that a file can lack a single key or a whole section.
// The tests below depend on the range 0 to 16 and on these defaults.
SettingsFile Sample() {
  return SettingsFile({{"window", "scale", SettingKind::kInt, "0", 0, 16, "the scale"},
                       {"window", "fullscreen", SettingKind::kBool, "0", 0, 0, "full screen"},
                       {"net", "modem", SettingKind::kText, "/dev/ttyS0", 0, 0, "the modem"}},
                      {"Sample settings."});
}

// Points the user's folders at a test folder for one test.
class UserFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME"}) {
      // The value is copied because a later setenv may invalidate what getenv returned. The
      // optional tells an unset variable from an empty one, so that TearDown can unset it again.
      const char* value = std::getenv(name);
      m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("XDG_CONFIG_HOME", (m_home.Path() + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (m_home.Path() + "/data").c_str(), 1);
  }
  // Runs after a failed ASSERT as well, so the changed environment does not leak into later tests.
  void TearDown() override {
    for (const auto& [name, value] : m_saved) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  TempFolder m_home;
  std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

}  // namespace

TEST(Settings, ValuesAreCheckedByKind) {
  const platform::SettingKey scale{"window", "scale", SettingKind::kInt, "0", 0, 16, ""};
  const platform::SettingKey flag{"window", "fullscreen", SettingKind::kBool, "0", 0, 0, ""};
  const platform::SettingKey text{"net", "modem", SettingKind::kText, "", 0, 0, ""};
  struct Case {
    const platform::SettingKey* key;
    const char* value;
    bool accepted;
  } cases[] = {
      {&scale, "0", true},   {&scale, "16", true},  {&scale, "17", false}, {&scale, "-1", false},
      {&scale, "2x", false}, {&scale, "", false},   {&scale, "+3", false}, {&flag, "1", true},
      {&flag, "On", true},   {&flag, "no", true},   {&flag, "TRUE", true}, {&flag, "2", false},
      {&flag, "", false},    {&text, "", true},     {&text, "a b", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SettingsFile::Accepts(*c.key, c.value, nullptr), c.accepted) << c.key->name << "=" << c.value;
  }
}

// What the user wrote stays; bad lines are reported with their line numbers
// and leave the default; keys that are missing are added to their section.
TEST(Settings, ReadKeepsTheFileAndAddsWhatIsMissing) {
  TempFolder folder;
  // The file mixes a CRLF ending, names in other capitals, an unknown key, a line without "=", and
  // an unknown section; the key "fullscreen" and the section [net] are missing.
  const std::string path = folder.Write("test.ini",
                                        "; my own comment\r\n"
                                        "[Window]\n"
                                        "Scale = 3\n"
                                        "colour = blue\n"
                                        "this line is nonsense\n"
                                        "\n"
                                        "[other]\n"
                                        "kept = yes\n");
  SettingsFile settings = Sample();
  std::string error;
  std::vector<std::string> warnings;
  ASSERT_TRUE(settings.Load(path, &error, &warnings)) << error;
  EXPECT_TRUE(settings.Exists());
  // Existing and being complete are separate: the file was read, but two of the three declared
  // keys are not in it.
  EXPECT_FALSE(settings.Complete());
  EXPECT_EQ(settings.Int("window", "scale"), 3);
  EXPECT_FALSE(settings.Bool("window", "fullscreen"));
  EXPECT_EQ(settings.Text("net", "modem"), "/dev/ttyS0");
  ASSERT_EQ(warnings.size(), 3u);
  // Warnings quote the section as the user wrote it, although [Window] matched the declared
  // "window". Comments and blank lines count towards the line number.
  EXPECT_EQ(warnings[0], path + ":4: unknown setting 'colour' in [Window]; ignored");
  EXPECT_EQ(warnings[1], path + ":5: not a 'name = value' line; ignored");
  EXPECT_EQ(warnings[2], path + ":8: unknown setting 'kept' in [other]; ignored");

  // The word is stored in its plain form: "yes" is written below as "fullscreen = 1".
  ASSERT_TRUE(settings.Set("window", "fullscreen", "yes"));
  ASSERT_TRUE(settings.Save(path, &error)) << error;
  // The missing key goes after the last written line of its section, before the blank line, and
  // the missing section goes to the end. "Scale" keeps its capital since it was not set, and the
  // CRLF becomes a plain line feed.
  EXPECT_EQ(ReadTestFile(path),
            "; my own comment\n"
            "[Window]\n"
            "Scale = 3\n"
            "colour = blue\n"
            "this line is nonsense\n"
            "; full screen\n"
            "fullscreen = 1\n"
            "\n"
            "[other]\n"
            "kept = yes\n"
            "\n"
            "[net]\n"
            "; the modem\n"
            "modem = /dev/ttyS0\n");

  SettingsFile again = Sample();
  ASSERT_TRUE(again.Load(path, &error, nullptr));
  EXPECT_TRUE(again.Complete());
  EXPECT_TRUE(again.Bool("window", "fullscreen"));
}

TEST(Settings, BadValuesFallBackAndOverridesAreNeverWritten) {
  TempFolder folder;
  const std::string path = folder.Write("test.ini", "[window]\nscale = 99\nfullscreen = maybe\n");
  SettingsFile settings = Sample();
  std::vector<std::string> warnings;
  // The error pointer may be null, as may the warnings pointer in other tests.
  ASSERT_TRUE(settings.Load(path, nullptr, &warnings));
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], path + ":2: scale must be a whole number from 0 to 16, not '99'; using 0");
  EXPECT_EQ(warnings[1], path + ":3: fullscreen must be 1 or 0, not 'maybe'; using 0");
  EXPECT_EQ(settings.Int("window", "scale"), 0);

  // A refused value changes nothing: 40 is above 16, and "nothing" is not declared.
  EXPECT_FALSE(settings.Override("window", "scale", "40"));
  EXPECT_FALSE(settings.Set("window", "nothing", "1"));
  ASSERT_TRUE(settings.Override("window", "scale", "2"));
  EXPECT_EQ(settings.Int("window", "scale"), 2);
  ASSERT_TRUE(settings.Save(path, nullptr));
  // The line keeps the user's bad 99: neither the default 0 that was used for it nor the override
  // 2 replaces it.
  EXPECT_NE(ReadTestFile(path).find("scale = 99\n"), std::string::npos);
}

// A file that cannot be read is reported and not taken for a first run.
TEST(Settings, UnreadableFilesAreRefused) {
  TempFolder folder;
  SettingsFile settings = Sample();
  std::string error;
  ::mkdir(folder.File("folder.ini").c_str(), 0755);
  EXPECT_FALSE(settings.Load(folder.File("folder.ini"), &error, nullptr));
  EXPECT_NE(error.find("folder.ini: not a regular file"), std::string::npos) << error;
  // One byte over the limit, and all of it a single comment, so nothing but the size can cause the
  // refusal.
  folder.Write("big.ini", std::string(platform::kMaxSettingsFileSize + 1, ';'));
  EXPECT_FALSE(settings.Load(folder.File("big.ini"), &error, nullptr));
  // A missing file loads without error, and Exists() tells it apart from one that was read.
  EXPECT_TRUE(settings.Load(folder.File("none.ini"), &error, nullptr));
  EXPECT_FALSE(settings.Exists());
}

TEST_F(UserFolders, FollowTheXdgRules) {
  EXPECT_EQ(platform::UserConfigFolder(), m_home.Path() + "/config/korvalen");
  EXPECT_EQ(platform::UserDataFolder(), m_home.Path() + "/data/korvalen");
  // Relative XDG folders are ignored.
  ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
  ::setenv("XDG_DATA_HOME", "", 1);
  ::setenv("HOME", (m_home.Path() + "/").c_str(), 1);
  // An empty XDG variable falls back to the home folder just as a relative one does, and the slash
  // added to HOME is not doubled in the result.
  EXPECT_EQ(platform::UserConfigFolder(), m_home.Path() + "/.config/korvalen");
  EXPECT_EQ(platform::UserDataFolder(), m_home.Path() + "/.local/share/korvalen");
  ::unsetenv("HOME");
  // XDG_CONFIG_HOME is still relative here, so without HOME no base is left and the settings path
  // is empty too.
  EXPECT_EQ(platform::UserConfigFolder(), "");
  EXPECT_EQ(platform::GameSettingsPath(), "");
}

// The first run writes every key with its default; a value remembered later
// keeps what the user has changed in the file meanwhile.
TEST_F(UserFolders, GameSettingsAreWrittenOnTheFirstRunAndRemembered) {
  const std::string path = m_home.Path() + "/config/korvalen/soccer.ini";
  EXPECT_EQ(platform::GameSettingsPath(), path);
  std::vector<std::string> notes;
  // The config folder does not exist yet, so this call has to create it as well as the file, and
  // without a note to the user.
  platform::LoadGameSettings(&notes);
  EXPECT_TRUE(notes.empty()) << notes.front();
  const std::string first = ReadTestFile(path);
  for (const char* line : {"[window]\n", "scale = 0\n", "fullscreen = 0\n", "vsync = 1\n", "[game]\n", "intro = 1\n",
                           "sound = 1\n", "[data]\n", "folder = \n"}) {
    EXPECT_NE(first.find(line), std::string::npos) << line;
  }
  // Appended behind the program's back, after the settings were loaded. Remembering a value must
  // read the file again, or this line would be lost on writing.
  std::ofstream(path, std::ios::app) << "; changed by hand\n";
  std::string error;
  ASSERT_TRUE(platform::RememberGameSetting("window", "fullscreen", "1", &error)) << error;
  const std::string second = ReadTestFile(path);
  EXPECT_NE(second.find("fullscreen = 1\n"), std::string::npos);
  EXPECT_NE(second.find("; changed by hand\n"), std::string::npos);
  // The value also reaches the settings in memory, not just the file.
  EXPECT_TRUE(platform::GameSettings().Bool("window", "fullscreen"));

  // A file the user made read-only stays as it is.
  ::chmod(path.c_str(), 0444);
  EXPECT_FALSE(platform::RememberGameSetting("window", "fullscreen", "0", &error));
  EXPECT_NE(error.find("read-only"), std::string::npos) << error;
  EXPECT_EQ(ReadTestFile(path), second);
  // The settings object is shared by the whole process, so the value is put back in memory for the
  // tests that follow; the file is not written.
  platform::GameSettings().Set("window", "fullscreen", "0");
}
