#pragma once
// The missing-files dialog: dialog 115 of the program's own module, modal over
// the game's window, with the list view of what is missing (three columns,
// the last found on top) and the buttons "&Fortsetzen" and "&Beenden".
// "&Fortsetzen" is the default button and is disabled when the game cannot
// go on; Escape and the window's close button mean "&Beenden".
//
// Where nobody can answer a modal dialog (SDL's dummy driver, the null back
// end without a wait hook) the dialog is still made and filled, and what it
// shows goes out as a message box instead: to the message-box hook in tests,
// else to standard error, answered with the default button.
#include <string>
#include <vector>

#include "platform/window/MessageBox.h"
#include "soccer/app/StartupTexts.h"

// What a missing-files dialog window shows, read back from its controls.
struct MissingFilesColumnView {
  std::string title;
  int width = 0;  // pixels
  bool operator==(const MissingFilesColumnView&) const = default;
};
struct MissingFilesView {
  std::vector<MissingFilesColumnView> columns;
  std::vector<MissingFileRow> rows;  // top to bottom
  bool continueEnabled = false;
  bool quitEnabled = false;
};
MissingFilesView ReadMissingFilesDialog(platform::WindowHandle dialog);

// The message box that stands in for the dialog where it cannot be answered.
platform::MessageBoxRequest MissingFilesRequest(platform::WindowHandle owner, const MissingFilesView& view);
platform::MessageBoxRequest MissingFilesRequest(platform::WindowHandle owner, const MissingFilesDialog& dialog);

// Shows the dialog and waits for the choice: kContinueId or kQuitId (also
// when the program is told to end meanwhile).
int ShowMissingFilesDialog(platform::WindowHandle owner, const MissingFilesDialog& dialog);
// The dialog's window while ShowMissingFilesDialog has it, else 0.
platform::WindowHandle ShownMissingFilesDialog();
