/*
 * Defines the numbers and packing rules shared by code that sends window messages and code that
 * handles them. A message carries its details in two 32-bit parameters, often as two 16-bit
 * halves, which the Make helpers join and the Word helpers take apart. The key codes are what
 * KeyMap produces from SDL keys, and the dialog results are what message boxes answer. Everything
 * is a compile-time constant or a plain value type, so there is no state and no order of calls.
 */
#pragma once
// The message vocabulary of the game's window: a Win32-like message record with
// the Windows message numbers, virtual-key codes and key flags that the game's
// handlers were written against. Only the numbers are Windows'; the types are
// ours and 32 bits wide, as on the system the game was made for.
#include <cstdint>

#include "platform/window/WindowTypes.h"

namespace platform {

using WParam = std::uint32_t;
using LParam = std::int32_t;
using LResult = std::int32_t;

// Holds the same four values a WindowProc receives. A default one is WM_NULL for no window.
struct Message {
  WindowHandle window = 0;
  std::uint32_t message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
};

// Window procedure: every message of a window goes through it.
using WindowProc = LResult (*)(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);

// Packing helpers of the message parameters.
constexpr LParam MakeLParam(int low, int high) {
  // Each half is masked so that a negative low value cannot spill into the high one:
  // MakeLParam(-1, 2) is 0x0002FFFF. The work is done unsigned because the high half may reach the
  // sign bit.
  return static_cast<LParam>((static_cast<std::uint32_t>(low) & 0xFFFFu) |
                             ((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16));
}
constexpr WParam MakeWParam(unsigned low, unsigned high) { return (low & 0xFFFFu) | ((high & 0xFFFFu) << 16); }
// Never negative, which suits ids and flags: 0xFFFF stays 65535.
constexpr unsigned LowWord(std::uint32_t value) { return value & 0xFFFFu; }
constexpr unsigned HighWord(std::uint32_t value) { return (value >> 16) & 0xFFFFu; }
// For halves that can be negative, such as mouse coordinates left of the client area: 0xFFFF gives
// -1, where LowWord would give 65535.
constexpr int SignedLowWord(std::uint32_t value) { return static_cast<std::int16_t>(value & 0xFFFFu); }
// Also fits the wheel distance in the upper half of wParam: 0xFF88 gives -120, one notch towards
// the user.
constexpr int SignedHighWord(std::uint32_t value) { return static_cast<std::int16_t>((value >> 16) & 0xFFFFu); }

// Window messages.
constexpr std::uint32_t WM_NULL = 0x0000;
constexpr std::uint32_t WM_CREATE = 0x0001;
constexpr std::uint32_t WM_DESTROY = 0x0002;
constexpr std::uint32_t WM_MOVE = 0x0003;
constexpr std::uint32_t WM_SIZE = 0x0005;
constexpr std::uint32_t WM_ACTIVATE = 0x0006;
constexpr std::uint32_t WM_SETFOCUS = 0x0007;
constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
constexpr std::uint32_t WM_SETTEXT = 0x000C;
constexpr std::uint32_t WM_PAINT = 0x000F;
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_QUIT = 0x0012;
constexpr std::uint32_t WM_ERASEBKGND = 0x0014;
constexpr std::uint32_t WM_SHOWWINDOW = 0x0018;
constexpr std::uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr std::uint32_t WM_SETCURSOR = 0x0020;
// In Windows this follows WM_DESTROY and is the last message a window gets.
constexpr std::uint32_t WM_NCDESTROY = 0x0082;
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_KEYUP = 0x0101;
// Carries a character in wParam, while WM_KEYDOWN carries a virtual-key code; the two must not be
// compared with each other.
constexpr std::uint32_t WM_CHAR = 0x0102;
// Windows sends the SYS forms for keys pressed with Alt held, and for F10, so a handler of
// WM_KEYDOWN alone does not see those.
constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
constexpr std::uint32_t WM_SYSCHAR = 0x0106;
constexpr std::uint32_t WM_INITDIALOG = 0x0110;
// The low word of wParam is the control's id, which the message box procedure uses to find the
// button.
constexpr std::uint32_t WM_COMMAND = 0x0111;
constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
constexpr std::uint32_t WM_TIMER = 0x0113;
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
constexpr std::uint32_t WM_MBUTTONDBLCLK = 0x0209;
// The upper half of wParam is the signed distance in units of WHEEL_DELTA.
constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
// In Windows, private messages start here, so offsets are added to it.
constexpr std::uint32_t WM_USER = 0x0400;
// Registered messages (RegisterWindowMessage) are numbered from here on.
constexpr std::uint32_t kFirstRegisteredMessage = 0xC000;

// WM_SYSCOMMAND commands (the low four bits of wParam are the system's own).
constexpr std::uint32_t SC_SIZE = 0xF000;
// Mask wParam with 0xFFF0 before comparing: 0xF012 is SC_MOVE with a system value of 2.
constexpr std::uint32_t SC_MOVE = 0xF010;
constexpr std::uint32_t SC_MINIMIZE = 0xF020;
constexpr std::uint32_t SC_MAXIMIZE = 0xF030;
constexpr std::uint32_t SC_CLOSE = 0xF060;
constexpr std::uint32_t SC_MOUSEMENU = 0xF090;
constexpr std::uint32_t SC_KEYMENU = 0xF100;
constexpr std::uint32_t SC_RESTORE = 0xF120;
constexpr std::uint32_t SC_SCREENSAVE = 0xF140;
constexpr std::uint32_t SC_MONITORPOWER = 0xF170;

// Mouse key flags in wParam of the mouse messages.
constexpr std::uint32_t MK_LBUTTON = 0x0001;
constexpr std::uint32_t MK_RBUTTON = 0x0002;
// The flags are bits and combine: the left button with Shift held is 0x0005, so test with & rather
// than ==.
constexpr std::uint32_t MK_SHIFT = 0x0004;
constexpr std::uint32_t MK_CONTROL = 0x0008;
constexpr std::uint32_t MK_MBUTTON = 0x0010;

// One notch of the wheel.
constexpr int WHEEL_DELTA = 120;

// Window styles.
constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
constexpr std::uint32_t WS_POPUP = 0x80000000;
constexpr std::uint32_t WS_CHILD = 0x40000000;
constexpr std::uint32_t WS_MINIMIZE = 0x20000000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_DISABLED = 0x08000000;
// This is WS_BORDER and WS_DLGFRAME together, so a caption is present only if both bits are set; a
// nonzero result of & is not enough.
constexpr std::uint32_t WS_CAPTION = 0x00C00000;
constexpr std::uint32_t WS_BORDER = 0x00800000;
constexpr std::uint32_t WS_DLGFRAME = 0x00400000;
constexpr std::uint32_t WS_SYSMENU = 0x00080000;
// The WS_EX values belong to the separate extended style word and must not be mixed into the
// ordinary styles, where the same bits mean other things.
constexpr std::uint32_t WS_EX_DLGMODALFRAME = 0x00000001;
constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008;
constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080;
constexpr std::uint32_t WS_EX_WINDOWEDGE = 0x00000100;
constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x00000200;
constexpr std::uint32_t WS_EX_APPWINDOW = 0x00040000;
// "Let the system choose" for a position or size.
constexpr std::int32_t CW_USEDEFAULT = static_cast<std::int32_t>(0x80000000u);

// Window class styles.
constexpr std::uint32_t CS_VREDRAW = 0x0001;
constexpr std::uint32_t CS_HREDRAW = 0x0002;
// In Windows, only classes with this style receive the double-click messages; for others the
// second press arrives as another button-down.
constexpr std::uint32_t CS_DBLCLKS = 0x0008;
constexpr std::uint32_t CS_OWNDC = 0x0020;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// Virtual-key codes.
constexpr std::uint32_t VK_LBUTTON = 0x01;
constexpr std::uint32_t VK_RBUTTON = 0x02;
constexpr std::uint32_t VK_MBUTTON = 0x04;
constexpr std::uint32_t VK_BACK = 0x08;
constexpr std::uint32_t VK_TAB = 0x09;
// What KeyMap reports for 5 on the numeric pad while Num Lock is off.
constexpr std::uint32_t VK_CLEAR = 0x0C;
constexpr std::uint32_t VK_RETURN = 0x0D;
// KeyMap gives the left and right Shift keys this one code, and does the same for Control and Alt,
// so the code does not tell the sides apart.
constexpr std::uint32_t VK_SHIFT = 0x10;
constexpr std::uint32_t VK_CONTROL = 0x11;
// The Alt key.
constexpr std::uint32_t VK_MENU = 0x12;
constexpr std::uint32_t VK_PAUSE = 0x13;
constexpr std::uint32_t VK_CAPITAL = 0x14;
constexpr std::uint32_t VK_ESCAPE = 0x1B;
constexpr std::uint32_t VK_SPACE = 0x20;
// Page Up; VK_NEXT is Page Down.
constexpr std::uint32_t VK_PRIOR = 0x21;
constexpr std::uint32_t VK_NEXT = 0x22;
constexpr std::uint32_t VK_END = 0x23;
constexpr std::uint32_t VK_HOME = 0x24;
constexpr std::uint32_t VK_LEFT = 0x25;
constexpr std::uint32_t VK_UP = 0x26;
constexpr std::uint32_t VK_RIGHT = 0x27;
constexpr std::uint32_t VK_DOWN = 0x28;
constexpr std::uint32_t VK_SNAPSHOT = 0x2C;
constexpr std::uint32_t VK_INSERT = 0x2D;
constexpr std::uint32_t VK_DELETE = 0x2E;
// '0' ... '9' and 'A' ... 'Z' are their own codes.
constexpr std::uint32_t VK_LWIN = 0x5B;
constexpr std::uint32_t VK_RWIN = 0x5C;
constexpr std::uint32_t VK_APPS = 0x5D;
constexpr std::uint32_t VK_NUMPAD0 = 0x60;
// The ten pad digits must stay consecutive, because KeyMap subtracts VK_NUMPAD0 to index its table
// of editing keys.
constexpr std::uint32_t VK_NUMPAD9 = 0x69;
constexpr std::uint32_t VK_MULTIPLY = 0x6A;
constexpr std::uint32_t VK_ADD = 0x6B;
constexpr std::uint32_t VK_SEPARATOR = 0x6C;
constexpr std::uint32_t VK_SUBTRACT = 0x6D;
constexpr std::uint32_t VK_DECIMAL = 0x6E;
constexpr std::uint32_t VK_DIVIDE = 0x6F;
constexpr std::uint32_t VK_F1 = 0x70;
// KeyMap writes these as VK_F1 plus an offset, F12 being 0x70 + 11 = 0x7B, so the run must have no
// gaps.
constexpr std::uint32_t VK_F2 = 0x71;
constexpr std::uint32_t VK_F3 = 0x72;
constexpr std::uint32_t VK_F4 = 0x73;
constexpr std::uint32_t VK_F5 = 0x74;
constexpr std::uint32_t VK_F6 = 0x75;
constexpr std::uint32_t VK_F7 = 0x76;
constexpr std::uint32_t VK_F8 = 0x77;
constexpr std::uint32_t VK_F9 = 0x78;
constexpr std::uint32_t VK_F10 = 0x79;
constexpr std::uint32_t VK_F11 = 0x7A;
constexpr std::uint32_t VK_F12 = 0x7B;
constexpr std::uint32_t VK_NUMLOCK = 0x90;
constexpr std::uint32_t VK_SCROLL = 0x91;
// What the OEM keys type depends on the layout in Windows; the characters noted here are those of
// a US keyboard, which KeyMap follows.
constexpr std::uint32_t VK_OEM_1 = 0xBA;       // ;:
constexpr std::uint32_t VK_OEM_PLUS = 0xBB;    // =+
constexpr std::uint32_t VK_OEM_COMMA = 0xBC;
constexpr std::uint32_t VK_OEM_MINUS = 0xBD;
constexpr std::uint32_t VK_OEM_PERIOD = 0xBE;
constexpr std::uint32_t VK_OEM_2 = 0xBF;       // /?
constexpr std::uint32_t VK_OEM_3 = 0xC0;       // `~
constexpr std::uint32_t VK_OEM_4 = 0xDB;       // [{
constexpr std::uint32_t VK_OEM_5 = 0xDC;       // \|
constexpr std::uint32_t VK_OEM_6 = 0xDD;       // ]}
constexpr std::uint32_t VK_OEM_7 = 0xDE;       // '"
constexpr std::uint32_t VK_OEM_102 = 0xE2;     // <> of the ISO keyboards

// Key-message lParam bits.
constexpr std::uint32_t kKeyPreviouslyDown = 1u << 30;
// This is the sign bit, so a release has a negative lParam. Convert lParam to unsigned before
// testing these flags.
constexpr std::uint32_t kKeyTransitionUp = 1u << 31;
constexpr std::uint32_t kKeyAltDown = 1u << 29;

// Dialog and control results.
constexpr int IDOK = 1;
// Escape and the close button also send this id to a message box, which answers the request's
// escapeId instead when it has no such button.
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
// Also the Escape answer of a Yes/No box, whose last button it is.
constexpr int IDNO = 7;

}  // namespace platform
