/*
 * Holds the table of the game's settings and the one SettingsFile that the whole process shares.
 * LoadGameSettings fills that object from disk and writes the file back when it is missing or
 * incomplete. RememberGameSetting changes the file through a separate object and touches the
 * shared one last. Parsing, checking and rendering are left to SettingsFile.
 */
#include "platform/base/GameSettings.h"

#include "platform/base/UserFolders.h"

namespace platform {

namespace {

// A row is section, name, kind, default, minimum, maximum and comment. The range is checked for
// kInt only. Defaults are handed out without a check, so a new row's default must itself be valid.
// Missing keys are added to a section in the order of the rows.
SettingsFile MakeGameSettings() {
  return SettingsFile(
      {
          {"window", "scale", SettingKind::kInt, "0", 0, 16,
           "window size in multiples of 640 x 480; 0 = the largest that fits the display (--scale N)"},
          {"window", "fullscreen", SettingKind::kBool, "0", 0, 0,
           "1 = start in desktop full screen (--fullscreen); Alt+Enter switches and is remembered"},
          {"window", "vsync", SettingKind::kBool, "1", 0, 0,
           "1 = show frames at the display's refresh; 0 = as fast as they come (--no-vsync)"},
          {"game", "intro", SettingKind::kBool, "1", 0, 0, "1 = play the intro video at the start (--no-intro)"},
          {"game", "sound", SettingKind::kBool, "1", 0, 0, "1 = play sound effects and music (--no-sound)"},
          {"data", "folder", SettingKind::kText, "", 0, 0,
           "the folder of the game's data; empty = $KORVALEN_DATA, else the installed data (--data DIR)"},
          {"network", "port", SettingKind::kInt, "28540", 0, 65535,
           "UDP port a network game's server takes; open or forward it to host over the Internet"},
          {"network", "discovery", SettingKind::kText, "255.255.255.255", 0, 0,
           "where a client looks for a server on the LAN"},
          {"network", "discoveryport", SettingKind::kInt, "0", 0, 65535,
           "the port LAN discovery asks; 0 = the server's port"},
          {"network", "timeout", SettingKind::kInt, "10000", 1000, 600000,
           "milliseconds without a word after which the other program counts as gone"},
          {"network", "modem", SettingKind::kText, "/dev/ttyACM0", 0, 0, "the modem's device"},
          {"network", "com1", SettingKind::kText, "/dev/ttyS0", 0, 0, "the device of serial port 1"},
          {"network", "com2", SettingKind::kText, "/dev/ttyS1", 0, 0, "the device of serial port 2"},
          {"network", "com3", SettingKind::kText, "/dev/ttyS2", 0, 0, "the device of serial port 3"},
          {"network", "com4", SettingKind::kText, "/dev/ttyS3", 0, 0, "the device of serial port 4"},
      },
      {"Korvalen settings. A line starting with ; is a comment.",
       "The command line overrides any of these for one run: soccer --help lists the options."});
}

}  // namespace

SettingsFile& GameSettings() {
  // Built at the first call, so the defaults can be asked for before LoadGameSettings has run.
  static SettingsFile settings = MakeGameSettings();
  return settings;
}

std::string GameSettingsPath() {
  const std::string folder = UserConfigFolder();
  return folder.empty() ? std::string() : folder + "/soccer.ini";
}

void LoadGameSettings(std::vector<std::string>* notes) {
  auto note = [notes](const std::string& text) {
    if (notes != nullptr) notes->push_back(text);
  };
  const std::string path = GameSettingsPath();
  if (path.empty()) {
    note("no settings folder ($HOME is not set); using the default settings");
    return;
  }
  SettingsFile& settings = GameSettings();
  std::string error;
  // Load reports a missing file as success, so false means that a file is there but could not be
  // read. Returning here keeps Save from replacing it.
  if (!settings.Load(path, &error, notes)) {
    note(error + "; using the default settings");
    return;
  }
  // A key with a refused value still counts as present, so such a file is not rewritten.
  if (settings.Exists() && settings.Complete()) return;
  // The folder must exist before Save, which creates its temporary file there. A failure costs
  // only a note; the loaded values stay in force.
  if (!MakeFolders(UserConfigFolder(), &error) || !settings.Save(path, &error)) {
    note("cannot write the settings: " + error);
  }
}

bool RememberGameSetting(const std::string& section, const std::string& name, const std::string& value,
                         std::string* error) {
  const std::string path = GameSettingsPath();
  if (path.empty()) {
    if (error != nullptr) *error = "no settings folder ($HOME is not set)";
    return false;
  }
  // Working on a separate object means that a failed load, check or save leaves the settings of
  // this run as they were.
  SettingsFile file = MakeGameSettings();
  if (!file.Load(path, error, nullptr)) return false;
  if (!file.Set(section, name, value)) {
    if (error != nullptr) *error = "'" + value + "' is no value for " + section + "/" + name;
    return false;
  }
  if (!MakeFolders(UserConfigFolder(), error) || !file.Save(path, error)) return false;
  // Reached only once the file is saved. An override of the same key still comes first in Text, so
  // this run keeps seeing the overridden value.
  GameSettings().Set(section, name, value);
  return true;
}

}  // namespace platform
