#pragma once
// Message boxes: a title, a text, buttons, a default button and an icon kind,
// shown modally over the game's window. Tests install a hook that sees every
// request and chooses the button (SDL's dummy driver cannot show a box).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/Messages.h"

namespace platform {

enum class MessageBoxIcon { None, Information, Warning, Error, Question };

struct MessageBoxButton {
  int id = IDOK;
  std::string text;  // UTF-8
};

struct MessageBoxRequest {
  WindowHandle owner = 0;
  std::string title;  // UTF-8
  std::string text;   // UTF-8
  MessageBoxIcon icon = MessageBoxIcon::None;
  std::vector<MessageBoxButton> buttons;  // left to right; none means one "OK"
  int defaultId = IDOK;                   // chosen by Return
  int escapeId = IDOK;                    // chosen by Escape or by closing the box
};

// Shows the box and answers the id of the button chosen. Over a window of the
// game that a person can answer it is a modal dialog drawn like the game's
// others (MessageBoxTemplate); else the system's box, and when no box can be
// shown (no display) the text goes to standard error and the default button
// is the answer.
int ShowMessageBox(const MessageBoxRequest& request);

// The dialog template of a drawn box: the text (control kMessageBoxTextId)
// wrapped to at most 360 pixels, the buttons in a row under it, the default
// one marked; Escape and the close button answer the request's escapeId.
inline constexpr std::uint16_t kMessageBoxTextId = 0xFFFF;
std::vector<std::uint8_t> MessageBoxTemplate(const MessageBoxRequest& request);

// The Win32-style form: MB_* flags choose buttons, icon and default button.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONERROR = MB_ICONHAND;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr unsigned MB_ICONASTERISK = 0x40;
constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
// Button texts are the German ones of the game's system ("OK", "Abbrechen", "Ja", "Nein" ...).
int MessageBox(WindowHandle owner, const std::string& text, const std::string& title, unsigned type);
// The request MessageBox would show, for tests.
MessageBoxRequest MessageBoxRequestFor(WindowHandle owner, const std::string& text, const std::string& title,
                                       unsigned type);

// The test seam: while set, every box goes to the hook instead of the screen.
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace platform
