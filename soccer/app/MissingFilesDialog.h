#pragma once
// The missing-files dialog as the user sees it: a modal box over the game's
// window with the heading, one block per missing file (the list view's three
// columns) and the buttons "&Fortsetzen" and "&Beenden". A disabled
// "&Fortsetzen" is not offered at all, so it cannot be chosen.
#include "platform/window/MessageBox.h"
#include "soccer/app/StartupTexts.h"

platform::MessageBoxRequest MissingFilesRequest(platform::WindowHandle owner, const MissingFilesDialog& dialog);
// Shows the dialog; kContinueId or kQuitId.
int ShowMissingFilesDialog(platform::WindowHandle owner, const MissingFilesDialog& dialog);
