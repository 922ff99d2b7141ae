#pragma once
// The intro video of the game's start-up: played once in the game's window
// before the display is set up, to its end or until the user skips it.
#include <string>

#include "platform/base/HResult.h"
#include "platform/video/VideoPlayer.h"

namespace platform {

// The video file is missing, unreadable or holds nothing to show.
constexpr HRESULT VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216u);

// Plays the file in the window, its sound through the program's sound output
// (silent with `sound` false), and returns when it has ended, was skipped
// with Escape or the window is being closed (the close request stays
// queued). A file that cannot be played returns at once with VFW_E_NOT_FOUND;
// a window system without a screen a person looks at (the null back end,
// SDL's dummy and offscreen drivers) shows nothing and returns S_FALSE.
HRESULT PlayIntroVideo(const std::string& path, bool sound);

}  // namespace platform
