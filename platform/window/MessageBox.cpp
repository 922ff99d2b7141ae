#include "platform/window/MessageBox.h"

#include <cstdio>
#include <utility>

#include "platform/window/Backend.h"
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
}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

int ShowMessageBox(const MessageBoxRequest& request) {
  if (Hook()) return Hook()(request);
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
