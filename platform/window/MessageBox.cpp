#include "platform/window/MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "platform/pe/ResourceModule.h"
#include "platform/window/Backend.h"
#include "platform/window/Dialog.h"
#include "platform/window/DialogTemplateWriter.h"
#include "platform/window/Window.h"

namespace platform {

namespace detail {
IWindowBackend* CurrentBackend();
}

namespace {
MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

// What Escape and the close button answer, per box being shown; the box
// being made is the last one asked for (an LParam cannot carry a pointer).
std::map<WindowHandle, int>& EscapeIds() {
  static std::map<WindowHandle, int> ids;
  return ids;
}
int g_nextEscapeId = IDOK;

std::intptr_t BoxProc(WindowHandle dialog, std::uint32_t message, WParam wParam, LParam) {
  switch (message) {
    case WM_INITDIALOG:
      EscapeIds()[dialog] = g_nextEscapeId;
      return 1;
    case WM_COMMAND: {
      const int id = static_cast<int>(LowWord(wParam));
      const WindowHandle button = GetDlgItem(dialog, id);
      // IDCANCEL comes from Escape and the close button unless it is a button of the box.
      const bool isButton = button != 0 && id != kMessageBoxTextId;
      EndDialog(dialog, isButton ? id : EscapeIds()[dialog]);
      return 1;
    }
    case WM_DESTROY:
      EscapeIds().erase(dialog);
      return 0;
    default:
      return 0;
  }
}

std::u16string Utf16(const std::string& text) {
  std::u16string out;
  Utf8ToUtf16(text, &out);
  return out;
}

// Pixels to dialog units, rounded up so that the pixels fit again.
std::int16_t UnitsX(int pixels) { return static_cast<std::int16_t>((pixels * 4 + 5) / 6); }
std::int16_t UnitsY(int pixels) { return static_cast<std::int16_t>((pixels * 8 + 12) / 13); }

}  // namespace

std::vector<std::uint8_t> MessageBoxTemplate(const MessageBoxRequest& request) {
  constexpr int kMargin = 7, kButtonWidth = 50, kButtonHeight = 14, kGap = 4;
  // The text as wide as its longest line, up to 360 pixels, as tall as it
  // wraps (no taller than the picture leaves room for).
  const Rect oneLine = DialogTextExtent(request.text, 360);
  const int textWidth = std::max<int>(UnitsX(std::max(oneLine.Width(), 1)), 1);
  const int textHeight = std::min<int>(UnitsY(std::max(oneLine.Height(), 13)), 220);
  std::vector<MessageBoxButton> buttons = request.buttons;
  if (buttons.empty()) buttons.push_back(MessageBoxButton{IDOK, "OK"});
  const int count = static_cast<int>(buttons.size());
  const int row = count * kButtonWidth + (count - 1) * kGap;

  DialogSpec d;
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_VISIBLE;
  d.cx = static_cast<std::int16_t>(std::max({textWidth, row, 100}) + 2 * kMargin);
  d.cy = static_cast<std::int16_t>(kMargin + textHeight + kMargin + kButtonHeight + kMargin);
  d.title = Utf16(request.title);
  d.items.push_back(DialogItemSpec{WS_CHILD | WS_VISIBLE, kMargin, kMargin, static_cast<std::int16_t>(d.cx - 2 * kMargin),
                                   static_cast<std::int16_t>(textHeight), kMessageBoxTextId, 0x82, {},
                                   Utf16(request.text)});
  int x = (d.cx - row) / 2;
  for (const MessageBoxButton& b : buttons) {
    const std::uint32_t style = WS_CHILD | WS_VISIBLE | 0x00010000 /* WS_TABSTOP */ |
                                (b.id == request.defaultId ? BS_DEFPUSHBUTTON : 0);
    d.items.push_back(DialogItemSpec{style, static_cast<std::int16_t>(x),
                                     static_cast<std::int16_t>(d.cy - kMargin - kButtonHeight), kButtonWidth,
                                     kButtonHeight, static_cast<std::uint16_t>(b.id), 0x80, {}, Utf16(b.text)});
    x += kButtonWidth + kGap;
  }
  return WriteDialogTemplate(d);
}

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

int ShowMessageBox(const MessageBoxRequest& request) {
  if (Hook()) return Hook()(request);
  // Over the game's window the box is one of its own dialogs, drawn as they are.
  if (request.owner != 0 && IsWindow(request.owner) && CanWaitForInput()) {
    g_nextEscapeId = request.escapeId;
    const int chosen = DialogBoxIndirect(MessageBoxTemplate(request), request.owner, BoxProc);
    if (chosen >= 0) return chosen;
  }
  int chosen = -1;
  if (detail::IWindowBackend* backend = detail::CurrentBackend()) chosen = backend->ShowMessageBox(request);
  if (chosen >= 0) return chosen;
  // No screen to show it on: the text still reaches the user.
  std::fprintf(stderr, "%s: %s\n", request.title.c_str(), request.text.c_str());
  return request.defaultId;
}

MessageBoxRequest MessageBoxRequestFor(WindowHandle owner, const std::string& text, const std::string& title,
                                       unsigned type) {
  MessageBoxRequest r;
  r.owner = owner;
  r.text = text;
  r.title = title;
  using B = MessageBoxButton;
  switch (type & 0xF) {
    case MB_OKCANCEL: r.buttons = {B{IDOK, "OK"}, B{IDCANCEL, "Abbrechen"}}; break;
    case MB_ABORTRETRYIGNORE:
      r.buttons = {B{IDABORT, "Beenden"}, B{IDRETRY, "Wiederholen"}, B{IDIGNORE, "Ignorieren"}};
      break;
    case MB_YESNOCANCEL: r.buttons = {B{IDYES, "Ja"}, B{IDNO, "Nein"}, B{IDCANCEL, "Abbrechen"}}; break;
    case MB_YESNO: r.buttons = {B{IDYES, "Ja"}, B{IDNO, "Nein"}}; break;
    case MB_RETRYCANCEL: r.buttons = {B{IDRETRY, "Wiederholen"}, B{IDCANCEL, "Abbrechen"}}; break;
    default: r.buttons = {B{IDOK, "OK"}}; break;
  }
  switch (type & 0xF0) {
    case MB_ICONHAND: r.icon = MessageBoxIcon::Error; break;
    case MB_ICONQUESTION: r.icon = MessageBoxIcon::Question; break;
    case MB_ICONEXCLAMATION: r.icon = MessageBoxIcon::Warning; break;
    case MB_ICONASTERISK: r.icon = MessageBoxIcon::Information; break;
    default: r.icon = MessageBoxIcon::None; break;
  }
  std::size_t defaultIndex = 0;
  if ((type & 0xF00) == MB_DEFBUTTON2) defaultIndex = 1;
  if ((type & 0xF00) == MB_DEFBUTTON3) defaultIndex = 2;
  if (defaultIndex >= r.buttons.size()) defaultIndex = 0;
  r.defaultId = r.buttons[defaultIndex].id;
  // Escape means Cancel where there is one; a box without it answers its only
  // or "No" button, as the system does.
  r.escapeId = r.buttons.back().id;
  for (const B& b : r.buttons) {
    if (b.id == IDCANCEL) r.escapeId = IDCANCEL;
  }
  if ((type & 0xF) == MB_ABORTRETRYIGNORE) r.escapeId = IDABORT;
  return r;
}

int MessageBox(WindowHandle owner, const std::string& text, const std::string& title, unsigned type) {
  return ShowMessageBox(MessageBoxRequestFor(owner, text, title, type));
}

}  // namespace platform
