// The install script and the uninstaller together, for a user of the test's
// own (HOME and the XDG folders in a temporary folder): the script installs
// what this build made, then the uninstaller's run removes it on Qt's
// offscreen platform with the answer to its box given through the seam.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/shell/Registry.h"
#include "platform/shell/ShellErrors.h"
#include "platform/shell/tests/ShellEnvironment.h"
#include "uninstaller/QtUninstallUi.h"
#include "uninstaller/Uninstall.h"

// Qt's font set-up through fontconfig keeps a cache for the life of the
// process that the leak checker would report; it is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

namespace fs = std::filesystem;

QApplication& Application() {
  static int argc = 1;
  static char name[] = "uninstaller_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs a command; its exit status, with what it printed in *output.
int RunCommand(const std::string& command, std::string* output = nullptr) {
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  std::string text;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  const int status = pclose(pipe);
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A user with a desktop and a few things of their own beside what the
// installation adds, and the game installed.
class UninstallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    m_desktop = m_env.MakeDesktop();
    m_env.Folder().Write("home/Desktop/notes.txt", std::string("mine"));
    m_env.Folder().Write("home/.local/share/applications/Other.desktop", std::string("[Desktop Entry]\n"));
    m_env.Folder().Write("home/.local/share/OtherGame/save.dat", std::string("mine too"));
    m_env.Folder().Write("outside/precious.txt", std::string("keep me"));
  }

  void Install(const std::string& extra = "") {
    std::string output;
    ASSERT_EQ(RunCommand("bash " + Quote(INSTALL_SCRIPT) + " --from " + Quote(BUILT_PROGRAMS) + extra, &output), 0)
        << output;
  }

  std::string Folder() const { return m_env.DataHome() + "/Korvalen"; }
  std::vector<std::string> Links() const {
    return {m_desktop + "/Korvalen.desktop", m_desktop + "/Korvalen Team Editor.desktop",
            m_env.Applications() + "/Korvalen.desktop", m_env.Applications() + "/Korvalen Team Editor.desktop"};
  }
  bool KeyThere() const { return platform::RegistryGetString(platform::kUninstallKey, "DisplayName").has_value(); }
  void ExpectUntouched() const {
    EXPECT_EQ(ReadTestFile(m_desktop + "/notes.txt"), "mine");
    EXPECT_TRUE(fs::exists(m_env.Applications() + "/Other.desktop"));
    EXPECT_EQ(ReadTestFile(m_env.DataHome() + "/OtherGame/save.dat"), "mine too");
    EXPECT_EQ(ReadTestFile(m_env.Folder().File("outside/precious.txt")), "keep me");
  }

  ShellEnvironment m_env;
  std::string m_desktop;
};

// Answers the box and keeps what it was asked and what it deleted.
struct SeamUi final : uninstaller::IUninstallUi {
  explicit SeamUi(bool yes) {
    qt.answer = [this, yes](const QString& text) {
      asked.push_back(text.toStdString());
      return yes;
    };
    qt.showError = [this](const QString&, const QString& text) { errors.push_back(text.toStdString()); };
  }
  bool Confirm(const std::string& text) override { return qt.Confirm(text); }
  void BeginWait() override {
    qt.BeginWait();
    waitCursor = QApplication::overrideCursor() != nullptr;
  }
  void EndWait() override { qt.EndWait(); }
  platform::DeleteResult Delete(const std::string& title, const std::vector<std::string>& paths) override {
    titles.push_back(title);
    deleted = paths;
    return qt.Delete(title, paths);
  }
  uninstaller::QtUninstallUi qt;
  std::vector<std::string> asked, titles, deleted, errors;
  bool waitCursor = false;
};

TEST_F(UninstallerTest, TheInstallationRunsFromItsMenuEntries) {
  Install();
  for (const char* program : {"soccer", "KADERED", "KorvalenRM", "KorvalenRM.DLL", "libsetup.so", "VIDEO.DLL",
                              "AUDIO.DLL", "SOCCER.SDB", "Intro.avi", "MUSIC/TRACK01.FLAC",
                              "icons/hicolor/256x256/apps/soccer.png"}) {
    EXPECT_TRUE(fs::is_regular_file(Folder() + "/" + program)) << program;
  }
  EXPECT_EQ(platform::RegistryGetString(platform::kWindowsCurrentVersionKey, "ProgramFilesDir"), m_env.DataHome());
  EXPECT_EQ(platform::RegistryGetString(platform::kUninstallKey, "UninstallString"), Folder() + "/KorvalenRM");
  for (const std::string& link : Links()) {
    ASSERT_TRUE(fs::is_regular_file(link)) << link;
    std::string output;
    EXPECT_EQ(RunCommand("desktop-file-validate " + Quote(link), &output), 0) << output;
    EXPECT_EQ(output, "") << link << ": not even a hint";
    // Filed with the games, not under "Other".
    EXPECT_NE(ReadTestFile(link).find("\nCategories=Game;SportsGame;\n"), std::string::npos) << link;
  }
  const std::string game = ReadTestFile(m_env.Applications() + "/Korvalen.desktop");
  EXPECT_NE(game.find("\nExec=" + Folder() + "/soccer\n"), std::string::npos) << game;
  EXPECT_NE(game.find("\nIcon=" + Folder() + "/icons/hicolor/256x256/apps/soccer.png\n"), std::string::npos);
  EXPECT_NE(ReadTestFile(m_env.Applications() + "/Korvalen Team Editor.desktop").find("\nExec=" + Folder() + "/KADERED\n"),
            std::string::npos);

  // The installed game finds its data beside itself, wherever it is started from.
  std::string output;
  EXPECT_EQ(RunCommand("cd / && env -u KORVALEN_DATA " + Quote(Folder() + "/soccer") + " --frames 2 --no-intro", &output), 0)
      << output;

  // Installing again replaces the programs and keeps the team database.
  m_env.Folder().Write("home/.local/share/Korvalen/SOCCER.SDB", std::string("edited teams"));
  Install();
  EXPECT_EQ(ReadTestFile(Folder() + "/SOCCER.SDB"), "edited teams");
  EXPECT_TRUE(fs::is_regular_file(Folder() + "/soccer"));
}

TEST_F(UninstallerTest, TheScriptLeavesAFolderThatIsNotAnInstallation) {
  m_env.Folder().Write("home/.local/share/Korvalen/letter.txt", std::string("private"));
  std::string output;
  EXPECT_EQ(RunCommand("bash " + Quote(INSTALL_SCRIPT) + " --from " + Quote(BUILT_PROGRAMS), &output), 1) << output;
  EXPECT_NE(output.find("is not a Korvalen installation"), std::string::npos) << output;
  EXPECT_EQ(ReadTestFile(Folder() + "/letter.txt"), "private");
  EXPECT_FALSE(fs::exists(Folder() + "/soccer"));
  EXPECT_FALSE(KeyThere());
  EXPECT_FALSE(fs::exists(m_env.Applications() + "/Korvalen.desktop"));
}

TEST_F(UninstallerTest, NoDeletesNothing) {
  Install();
  SeamUi ui(false);
  EXPECT_EQ(uninstaller::RunUninstaller(ui), uninstaller::kDeclined);
  EXPECT_EQ(ui.asked, std::vector<std::string>{"Sind Sie sicher, daß Sie Korvalen deinstallieren wollen?"});
  EXPECT_TRUE(ui.deleted.empty());
  EXPECT_TRUE(fs::is_regular_file(Folder() + "/soccer"));
  for (const std::string& link : Links()) EXPECT_TRUE(fs::exists(link)) << link;
  EXPECT_TRUE(KeyThere());
}

TEST_F(UninstallerTest, YesDeletesExactlyTheFolderAndTheLinks) {
  Install();
  // A link inside the folder to something outside goes, its target stays.
  fs::create_directory_symlink(m_env.Folder().File("outside"), Folder() + "/linked");
  fs::create_symlink(m_env.Folder().File("outside/precious.txt"), Folder() + "/MUSIC-link");
  SeamUi ui(true);
  EXPECT_EQ(uninstaller::RunUninstaller(ui), 0) << (ui.errors.empty() ? "" : ui.errors[0]);
  std::vector<std::string> expected{Folder()};
  for (const std::string& link : Links()) expected.push_back(link);
  EXPECT_EQ(ui.deleted, expected) << "the folder, the desktop's links, then the menu's";
  EXPECT_EQ(ui.titles, std::vector<std::string>{"Deinstallieren Korvalen"});
  EXPECT_TRUE(ui.waitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(fs::exists(fs::symlink_status(Folder())));
  for (const std::string& link : Links()) EXPECT_FALSE(fs::exists(link)) << link;
  ExpectUntouched();
  EXPECT_FALSE(KeyThere());
  EXPECT_EQ(platform::RegistryGetString(platform::kWindowsCurrentVersionKey, "ProgramFilesDir"), m_env.DataHome());
}

TEST_F(UninstallerTest, AbortKeepsTheKey) {
  Install();
  SeamUi ui(true);
  ui.qt.onProgress = [](QProgressDialog& progress, std::size_t removed) {
    if (removed == 2) progress.cancel();
  };
  EXPECT_EQ(uninstaller::RunUninstaller(ui), uninstaller::kAborted);
  EXPECT_TRUE(fs::exists(Folder()));
  EXPECT_TRUE(KeyThere());
  // Running it again finishes the work.
  SeamUi again(true);
  EXPECT_EQ(uninstaller::RunUninstaller(again), 0);
  EXPECT_FALSE(fs::exists(Folder()));
  EXPECT_FALSE(KeyThere());
}

TEST_F(UninstallerTest, ABadStoredParentDeletesNothingOutside) {
  // Someone's own "Korvalen" folders that are not the installation.
  m_env.Folder().Write("decoy/Korvalen/letter.txt", std::string("private"));
  m_env.Folder().Write("home/Korvalen/letter.txt", std::string("private"));
  const std::string decoy = m_env.Folder().File("decoy");
  const std::string stored[] = {"", ".", "home", "/nonexistent/place", decoy, "/"};
  for (const std::string& value : stored) {
    SCOPED_TRACE("ProgramFilesDir=" + value);
    Install();
    std::string error;
    ASSERT_TRUE(platform::RegistrySetString(platform::kWindowsCurrentVersionKey, "ProgramFilesDir", value, &error));
    const fs::path cwd = fs::current_path();
    fs::current_path(m_env.Home());  // a relative value would name ~/Korvalen
    SeamUi ui(true);
    const int result = uninstaller::RunUninstaller(ui);
    fs::current_path(cwd);
    ASSERT_FALSE(ui.deleted.empty());
    // The default parent holds the installation: that one, and only that, goes.
    EXPECT_EQ(ui.deleted.front(), Folder());
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(fs::exists(Folder()));
    EXPECT_EQ(ReadTestFile(decoy + "/Korvalen/letter.txt"), "private");
    EXPECT_EQ(ReadTestFile(m_env.Home() + "/Korvalen/letter.txt"), "private");
    ExpectUntouched();
  }
}

TEST_F(UninstallerTest, AMissingInstallationLeavesEverythingAndTheKey) {
  Install("");
  fs::remove_all(Folder());
  SeamUi ui(true);
  EXPECT_EQ(uninstaller::RunUninstaller(ui), static_cast<int>(platform::ERROR_FILE_NOT_FOUND));
  ASSERT_EQ(ui.errors.size(), 1u);
  for (const std::string& link : Links()) EXPECT_TRUE(fs::exists(link)) << link;
  EXPECT_TRUE(KeyThere());
}

TEST_F(UninstallerTest, WithoutAHomeNothingIsNamedOrDeleted) {
  // No HOME and no XDG folders: no registry store and no default parent.
  unsetenv("HOME");
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CONFIG_HOME");
  SeamUi ui(true);
  EXPECT_EQ(uninstaller::RunUninstaller(ui), static_cast<int>(platform::ERROR_FILE_NOT_FOUND));
  ASSERT_FALSE(ui.deleted.empty());
  EXPECT_EQ(ui.deleted.front(), "") << "the folder at the top of the file system is never named";
  ExpectUntouched();
}

TEST_F(UninstallerTest, AnInstallationElsewhereIsFoundThroughTheRegistry) {
  const std::string parent = m_env.Folder().File("Program Files");
  Install(" --prefix " + Quote(parent));
  EXPECT_EQ(platform::RegistryGetString(platform::kWindowsCurrentVersionKey, "ProgramFilesDir"), parent);
  SeamUi ui(true);
  EXPECT_EQ(uninstaller::RunUninstaller(ui), 0);
  EXPECT_EQ(ui.deleted.front(), parent + "/Korvalen");
  EXPECT_FALSE(fs::exists(parent + "/Korvalen"));
  EXPECT_TRUE(fs::is_directory(parent));
  ExpectUntouched();
}

}  // namespace
