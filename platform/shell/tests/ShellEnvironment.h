#pragma once
// A user of their own for a test: HOME, XDG_DATA_HOME and XDG_CONFIG_HOME
// point into a temporary folder for as long as the object lives, so that
// links, menus and the registry are written there and nowhere else.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/pe/tests/TestFiles.h"

class ShellEnvironment {
 public:
  ShellEnvironment() {
    Keep("HOME");
    Keep("XDG_DATA_HOME");
    Keep("XDG_CONFIG_HOME");
    std::filesystem::create_directories(Home());
    setenv("HOME", Home().c_str(), 1);
    setenv("XDG_DATA_HOME", DataHome().c_str(), 1);
    setenv("XDG_CONFIG_HOME", ConfigHome().c_str(), 1);
  }
  ~ShellEnvironment() {
    for (const auto& [name, value] : m_saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  ShellEnvironment(const ShellEnvironment&) = delete;
  ShellEnvironment& operator=(const ShellEnvironment&) = delete;

  std::string Root() const { return m_folder.Path(); }
  std::string Home() const { return m_folder.File("home"); }
  std::string DataHome() const { return m_folder.File("home/.local/share"); }
  std::string ConfigHome() const { return m_folder.File("home/.config"); }
  std::string Applications() const { return DataHome() + "/applications"; }
  // Makes the desktop folder that user-dirs.dirs would name by default.
  std::string MakeDesktop() const {
    const std::string desktop = Home() + "/Desktop";
    std::filesystem::create_directories(desktop);
    return desktop;
  }
  const TempFolder& Folder() const { return m_folder; }

 private:
  void Keep(const char* name) {
    const char* value = std::getenv(name);
    m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }

  TempFolder m_folder;
  std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};
