#pragma once
// The user's own folders, as the XDG base directory rules name them: the
// settings live in $XDG_CONFIG_HOME/korvalen (else ~/.config/korvalen), the
// user's own data, such as an edited copy of the team database, in
// $XDG_DATA_HOME/korvalen (else ~/.local/share/korvalen). A relative XDG
// variable is ignored, as the rules say. Read afresh on every call, so that
// tests can point them elsewhere.
#include <string>

namespace platform {

// $XDG_CONFIG_HOME, else $HOME/.config; empty when neither can be told.
std::string ConfigHome();
// $XDG_DATA_HOME, else $HOME/.local/share; empty when neither can be told.
std::string DataHome();

// The game's folders inside them ("korvalen"); empty when the base is unknown.
std::string UserConfigFolder();
std::string UserDataFolder();

// Creates `folder` and its missing parents (mode 0700 for new ones, as the
// XDG rules ask). False with a reason in *error.
bool MakeFolders(const std::string& folder, std::string* error);

}  // namespace platform
