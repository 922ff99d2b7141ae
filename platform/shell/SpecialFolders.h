#pragma once
// The shell's special folders on a freedesktop system: the desktop is the
// folder user-dirs.dirs names (else $HOME/Desktop), the Start menu's Programs
// folder is $XDG_DATA_HOME/applications, where desktop entries appear in the
// menus. Other folders have no file-system path here.
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/HResult.h"
#include "platform/base/UserFolders.h"

namespace platform {

// Shell folder numbers (CSIDL).
constexpr int CSIDL_DESKTOP = 0;
constexpr int CSIDL_PROGRAMS = 2;
constexpr int CSIDL_DESKTOPDIRECTORY = 16;

// $HOME, else the home of the user in the password database; empty when
// there is neither.
std::string HomeFolder();

// What a user-dirs.dirs file (its text) says of the desktop: the folder, an
// empty string when it is switched off (set to the home folder itself), or
// nothing when the file does not name one in a form it may take
// (XDG_DESKTOP_DIR="$HOME/..." or XDG_DESKTOP_DIR="/...").
std::optional<std::string> DesktopFromUserDirs(std::string_view text, const std::string& home);

// The path of a special folder, without a trailing slash:
//   CSIDL_DESKTOP, CSIDL_DESKTOPDIRECTORY: the desktop folder; it must exist
//     (HRESULT of ERROR_PATH_NOT_FOUND when there is none);
//   CSIDL_PROGRAMS: the applications folder, made when it is missing;
//   anything else: E_INVALIDARG.
HRESULT SpecialFolderPath(int folder, std::string* path);

}  // namespace platform
