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

// Dialog units to pixels for the dialogs' font (8-point "MS Sans Serif": base
// units 6 x 13 pixels, so x / 4 * 6 and y / 8 * 13).
Rect MapDialogRect(const Rect& dialogUnits);

LResult SendDlgItemMessage(WindowHandle dialog, int id, std::uint32_t message, WParam wParam, LParam lParam);
bool SetDlgItemText(WindowHandle dialog, int id, std::string_view text);
std::string GetDlgItemText(WindowHandle dialog, int id);
bool EnableWindow(WindowHandle window, bool enable);
bool IsWindowEnabled(WindowHandle window);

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
