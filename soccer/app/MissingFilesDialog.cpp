#include "soccer/app/MissingFilesDialog.h"

#include <span>
#include <utility>

#include "platform/pe/ResourceModule.h"
#include "platform/window/Dialog.h"
#include "platform/window/Window.h"
#include "soccer/app/ProgramDialogs.h"

using namespace platform;

namespace {

WindowHandle g_shown = 0;
// What the dialog being made is to show (LParam is too narrow for a pointer).
const MissingFilesDialog* g_content = nullptr;

// The box shows no mnemonics: "&Fortsetzen" reads "Fortsetzen".
std::string WithoutMnemonic(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '&' && p[1] != '\0') ++p;
    out += *p;
  }
  return out;
}

bool ButtonEnabled(WindowHandle dialog, int id) {
  const WindowHandle button = GetDlgItem(dialog, id);
  return button != 0 && IsWindowEnabled(button);
}

std::intptr_t MissingFilesProc(WindowHandle dialog, std::uint32_t message, WParam wParam, LParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const MissingFilesDialog* content = std::exchange(g_content, nullptr);
      if (content == nullptr) return 1;
      const WindowHandle list = GetDlgItem(dialog, kMissingFilesListId);
      for (int column = 0; column < 3; ++column) {
        ListViewInsertColumn(list, column, kMissingFilesColumns[column].heading, kMissingFilesColumns[column].width);
      }
      // Each missing item goes in at the top in the order of the check, so
      // the rows (kept top to bottom) go in from the last to the first.
      for (auto row = content->rows.rbegin(); row != content->rows.rend(); ++row) {
        const int item = ListViewInsertItem(list, 0, row->fileName);
        ListViewSetItemText(list, item, 1, row->neededFor);
        ListViewSetItemText(list, item, 2, row->description);
      }
      EnableWindow(GetDlgItem(dialog, kContinueId), content->continueEnabled);
      g_shown = dialog;
      return 1;
    }
    case WM_COMMAND: {
      const int id = static_cast<int>(LowWord(wParam));
      // A command for "&Fortsetzen" counts only while it is enabled, however
      // it was sent; Escape and the close button send IDCANCEL, which is
      // "&Beenden".
      if (id == kContinueId && ButtonEnabled(dialog, kContinueId)) {
        EndDialog(dialog, kContinueId);
      } else if (id == kQuitId || id == IDCANCEL) {
        EndDialog(dialog, kQuitId);
      }
      return 1;
    }
    case WM_DESTROY:
      if (g_shown == dialog) g_shown = 0;
      return 0;
    default:
      return 0;
  }
}

// The template from the program's module; empty when it is not registered.
std::span<const std::uint8_t> DialogTemplate() {
  std::span<const std::uint8_t> bytes;
  const ResourceModule* module = ProgramModule();
  if (module == nullptr || !module->FindData(kRtDialog, ResourceId(kMissingFilesDialog), &bytes)) return {};
  return bytes;
}

int ShowAsMessageBox(const MessageBoxRequest& request, bool continueEnabled) {
  const int chosen = ShowMessageBox(request);
  // Only an enabled "&Fortsetzen" can go on.
  return chosen == kContinueId && continueEnabled ? kContinueId : kQuitId;
}

}  // namespace

MissingFilesView ReadMissingFilesDialog(WindowHandle dialog) {
  MissingFilesView view;
  const WindowHandle list = GetDlgItem(dialog, kMissingFilesListId);
  const int columns = ListViewColumnCount(list);
  for (int c = 0; c < columns; ++c) {
    view.columns.push_back(MissingFilesColumnView{ListViewColumnText(list, c), ListViewColumnWidth(list, c)});
  }
  for (int item = 0; item < ListViewItemCount(list); ++item) {
    view.rows.push_back(MissingFileRow{ListViewItemText(list, item, 0), ListViewItemText(list, item, 1),
                                       ListViewItemText(list, item, 2)});
  }
  view.continueEnabled = ButtonEnabled(dialog, kContinueId);
  view.quitEnabled = ButtonEnabled(dialog, kQuitId);
  return view;
}

MessageBoxRequest MissingFilesRequest(WindowHandle owner, const MissingFilesView& view) {
  MessageBoxRequest request;
  request.owner = owner;
  request.title = kProductName;
  request.icon = MessageBoxIcon::Warning;
  std::string text = kMissingFilesHeading;
  for (const MissingFileRow& row : view.rows) {
    text += "\n\n";
    text += std::string(kMissingFilesColumns[0].heading) + ": " + row.fileName + "\n";
    text += std::string(kMissingFilesColumns[1].heading) + ": " + row.neededFor + "\n";
    text += std::string(kMissingFilesColumns[2].heading) + ": " + row.description;
  }
  request.text = text;
  // A box has no disabled buttons: a disabled "&Fortsetzen" is not offered.
  if (view.continueEnabled) request.buttons.push_back({kContinueId, WithoutMnemonic(kContinueButton)});
  request.buttons.push_back({kQuitId, WithoutMnemonic(kQuitButton)});
  request.defaultId = view.continueEnabled ? kContinueId : kQuitId;
  request.escapeId = kQuitId;
  return request;
}

MessageBoxRequest MissingFilesRequest(WindowHandle owner, const MissingFilesDialog& dialog) {
  MissingFilesView view;
  view.rows = dialog.rows;
  view.continueEnabled = dialog.continueEnabled;
  view.quitEnabled = true;
  return MissingFilesRequest(owner, view);
}

int ShowMissingFilesDialog(WindowHandle owner, const MissingFilesDialog& dialog) {
  const std::span<const std::uint8_t> bytes = DialogTemplate();
  if (bytes.empty()) {
    // Without its template the dialog cannot be made; the list still reaches
    // the user.
    return ShowAsMessageBox(MissingFilesRequest(owner, dialog), dialog.continueEnabled);
  }
  if (!CanWaitForInput()) {
    // Made hidden and filled as always, then shown as a box of what it holds.
    g_content = &dialog;
    const WindowHandle window = CreateDialogIndirect(bytes, owner, MissingFilesProc);
    g_content = nullptr;
    if (window == 0) return ShowAsMessageBox(MissingFilesRequest(owner, dialog), dialog.continueEnabled);
    const MissingFilesView view = ReadMissingFilesDialog(window);
    DestroyWindow(window);
    return ShowAsMessageBox(MissingFilesRequest(owner, view), view.continueEnabled);
  }
  g_content = &dialog;
  std::string error;
  const int result = DialogBoxIndirect(bytes, owner, MissingFilesProc, 0, &error);
  g_content = nullptr;
  // A template that cannot be read shows nothing: the box tells instead.
  if (result == -1 && !error.empty()) {
    return ShowAsMessageBox(MissingFilesRequest(owner, dialog), dialog.continueEnabled);
  }
  // -1 otherwise: the program was told to end while the dialog waited.
  return result == kContinueId ? kContinueId : kQuitId;
}

WindowHandle ShownMissingFilesDialog() { return g_shown; }
