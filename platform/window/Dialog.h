#pragma once
// Modeless dialogs made from dialog templates. The dialog and its controls are
// windows of the window system (GetDlgItem, SendDlgItemMessage, MoveWindow ...
// work on them); they get no input and are drawn over the presented picture in
// the look of the system the game was made for: grey face, title bar, static
// texts, buttons, progress bars. Other controls show as empty boxes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/window/Messages.h"

namespace platform {

// Answers TRUE (non-zero) for a message it handled.
using DialogProc = std::intptr_t (*)(WindowHandle dialog, std::uint32_t message, WParam wParam, LParam lParam);

// Creates the dialog hidden, sends WM_INITDIALOG (wParam: the first control,
// lParam: `initParam`) and shows it when the template says WS_VISIBLE. The
// position is in dialog units from the parent's top-left corner (DS_CENTER:
// centred in the picture). Answers 0 for a broken template (reason in `error`).
WindowHandle CreateDialogIndirect(std::span<const std::uint8_t> dialogTemplate, WindowHandle parent, DialogProc proc,
                                  LParam initParam = 0, std::string* error = nullptr);

// A modal dialog: created and shown like CreateDialogIndirect, then the
// caller waits in a message loop of its own until the dialog procedure calls
// EndDialog. Meanwhile the game's input goes to the dialog: a click on an
// enabled button sends WM_COMMAND with its identifier, Return the default
// button's (BS_DEFPUSHBUTTON, else IDOK), Escape and the window's close button
// IDCANCEL. Answers EndDialog's result, or -1 when the template is broken or
// the dialog went away without EndDialog.
int DialogBoxIndirect(std::span<const std::uint8_t> dialogTemplate, WindowHandle parent, DialogProc proc,
                      LParam initParam = 0, std::string* error = nullptr);
// Ends a modal dialog with this result; false for a window that is not one.
bool EndDialog(WindowHandle dialog, int result);
// The innermost modal dialog while one waits, else 0.
WindowHandle CurrentModalDialog();

// The size in pixels a static text of the dialogs takes when it is broken
// into lines no wider than `wrapWidth` (at "\n" and between words).
Rect DialogTextExtent(const std::string& text, int wrapWidth);

// Dialog units to pixels for the dialogs' font (8-point "MS Sans Serif": base
// units 6 x 13 pixels, so x * 6 / 4 and y * 13 / 8, rounded to the nearest pixel).
Rect MapDialogRect(const Rect& dialogUnits);

LResult SendDlgItemMessage(WindowHandle dialog, int id, std::uint32_t message, WParam wParam, LParam lParam);
bool SetDlgItemText(WindowHandle dialog, int id, std::string_view text);
std::string GetDlgItemText(WindowHandle dialog, int id);
bool EnableWindow(WindowHandle window, bool enable);
bool IsWindowEnabled(WindowHandle window);

// Button styles and notifications.
constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x1;
constexpr unsigned BN_CLICKED = 0;

// The report-style list view (class "SysListView32"): columns with their
// captions and widths in pixels, and rows of texts, one per column.
bool ListViewInsertColumn(WindowHandle listView, int index, std::string_view text, int width);
// Inserts a row at `index` (0 = the top) with the first column's text;
// answers the row's index, or -1.
int ListViewInsertItem(WindowHandle listView, int index, std::string_view text);
bool ListViewSetItemText(WindowHandle listView, int item, int column, std::string_view text);
int ListViewItemCount(WindowHandle listView);
std::string ListViewItemText(WindowHandle listView, int item, int column);
int ListViewColumnCount(WindowHandle listView);
// A column's caption and width in pixels; "" and 0 for no such column.
std::string ListViewColumnText(WindowHandle listView, int column);
int ListViewColumnWidth(WindowHandle listView, int column);
// More rows or columns than these are refused.
constexpr int kMaxListViewColumns = 64;
constexpr int kMaxListViewItems = 10000;

// Progress bar messages (class "msctls_progress32").
constexpr std::uint32_t PBM_SETRANGE = WM_USER + 1;    // lParam: low word minimum, high word maximum
constexpr std::uint32_t PBM_SETPOS = WM_USER + 2;      // answers the old position
constexpr std::uint32_t PBM_DELTAPOS = WM_USER + 3;
constexpr std::uint32_t PBM_SETSTEP = WM_USER + 4;
constexpr std::uint32_t PBM_STEPIT = WM_USER + 5;
constexpr std::uint32_t PBM_SETRANGE32 = WM_USER + 6;  // wParam minimum, lParam maximum
constexpr std::uint32_t PBM_GETRANGE = WM_USER + 7;    // wParam TRUE: the minimum, else the maximum
constexpr std::uint32_t PBM_GETPOS = WM_USER + 8;

}  // namespace platform
