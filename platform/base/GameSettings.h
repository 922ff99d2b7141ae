#pragma once
// The game's settings file, soccer.ini in the user's settings folder
// ($XDG_CONFIG_HOME/korvalen, else ~/.config/korvalen): the options a user sets
// once. The first run writes it with every key at its default and a comment
// above each; a later version adds the keys it is missing. The command line
// overrides a value for one run without writing it.
//
//   [window] scale      whole number 0-16, 0 = the largest that fits the display
//            fullscreen 1 = start in desktop full screen (Alt+Enter is remembered)
//            vsync      1 = frames at the display's refresh
//   [game]   intro      1 = play the intro video
//            sound      1 = play sound
//   [data]   folder     the data folder; empty = $KORVALEN_DATA, else beside the program
//   [network] port, discovery, discoveryport, timeout, modem, com1 ... com4:
//            where a network game listens and looks and which devices it opens
//            (platform/net/NetSettings.h; the environment overrides them)
//
// Adding a key: one row in kGameSettingKeys (GameSettings.cpp): section, name,
// kind (text, 0/1 or a whole number with its range), default and the comment
// the file shows. Read it anywhere with GameSettings().Text / Bool / Int
// (section, name); until the front door has loaded the file these answer the
// defaults, which is what tests see. A command-line option that stands in for
// the key calls GameSettings().Override(section, name, value) in the front
// door; a choice the user makes while playing is stored with
// RememberGameSetting.
#include <string>
#include <vector>

#include "platform/base/Settings.h"

namespace platform {

// The settings of this run, for every part of the program.
SettingsFile& GameSettings();

// Where soccer.ini is; empty when the settings folder cannot be told ($HOME unset).
std::string GameSettingsPath();

// Reads soccer.ini into GameSettings() and writes it when it is missing or
// lacks keys. What the user should hear of (bad lines, a file that cannot be
// read or written) goes to *notes, one line each; the game goes on with the
// defaults for whatever could not be read. A file that cannot be read is
// never written over.
void LoadGameSettings(std::vector<std::string>* notes);

// Stores one value in soccer.ini at once (the file is read again first, so
// that what the user changed in it meanwhile stays) and in GameSettings().
bool RememberGameSetting(const std::string& section, const std::string& name, const std::string& value,
                         std::string* error);

}  // namespace platform
