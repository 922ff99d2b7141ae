#include "soccer/app/MissingFilesDialog.h"

using namespace platform;

namespace {

// The box shows no mnemonics: "&Fortsetzen" reads "Fortsetzen".
std::string WithoutMnemonic(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '&' && p[1] != '\0') ++p;
    out += *p;
  }
  return out;
}

}  // namespace

MessageBoxRequest MissingFilesRequest(WindowHandle owner, const MissingFilesDialog& dialog) {
  MessageBoxRequest request;
  request.owner = owner;
  request.title = kProductName;
  request.icon = MessageBoxIcon::Warning;
  std::string text = kMissingFilesHeading;
  for (const MissingFileRow& row : dialog.rows) {
    text += "\n\n";
    text += std::string(kMissingFilesColumns[0].heading) + ": " + row.fileName + "\n";
    text += std::string(kMissingFilesColumns[1].heading) + ": " + row.neededFor + "\n";
    text += std::string(kMissingFilesColumns[2].heading) + ": " + row.description;
  }
  request.text = text;
  if (dialog.continueEnabled) request.buttons.push_back({kContinueId, WithoutMnemonic(kContinueButton)});
  request.buttons.push_back({kQuitId, WithoutMnemonic(kQuitButton)});
  // "&Fortsetzen" is the default button; Escape and closing the box quit.
  request.defaultId = dialog.continueEnabled ? kContinueId : kQuitId;
  request.escapeId = kQuitId;
  return request;
}

int ShowMissingFilesDialog(WindowHandle owner, const MissingFilesDialog& dialog) {
  const int chosen = ShowMessageBox(MissingFilesRequest(owner, dialog));
  // Only the buttons offered can end the dialog.
  if (chosen == kContinueId && dialog.continueEnabled) return kContinueId;
  return kQuitId;
}
