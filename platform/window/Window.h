#pragma once
// The window system the game sees: window classes, windows with their
// procedures, one message queue with Peek/Get/Wait/Post, the default window
// procedure, registered messages, key state and painting. Under it sits a back
// end: SDL2 (one real window) or the null back end (no window at all; the
// messages are only those posted), chosen once by InitWindowSystem.
//
// Everything here is meant for the one thread that runs the message loop;
// only PostMessage to window 0 (a message for the loop itself) and
// PostQuitMessage may come from other threads.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/display/Presenter.h"
#include "platform/window/Cursor.h"
#include "platform/window/Messages.h"

namespace platform {

class ResourceModule;

struct WindowOptions {
  bool headless = false;    // the null back end instead of SDL
  bool fullscreen = false;  // desktop full screen instead of a window
  int scale = 0;            // initial window size in multiples of 640 x 480; 0 = the largest that fits
  bool vsync = true;        // presentation waits for the display's refresh
  // Told what the user should know of how the window was made (a scale
  // that did not fit the display), one line without a newline; null: standard error.
  std::function<void(const std::string&)> notice = nullptr;
};

// Sets the back end up. Without a call the null back end is used. Answers
// false with a reason in `error` when SDL cannot start.
bool InitWindowSystem(const WindowOptions& options, std::string* error = nullptr);
// Destroys every window, drops queued messages and closes the back end.
void ShutdownWindowSystem();
bool IsHeadless();
// Whether the game's window is in full screen now (Alt+Enter switches it).
bool IsWindowFullscreen();
// Switches it; another program that is to be seen beside the game needs the window.
void SetWindowFullscreen(bool fullscreen);

// Whether waiting for input can end: a back end a person can type and click
// in, or the null back end with a wait hook that plays the input. A modal
// dialog needs this; without it the dialog would wait for good.
bool CanWaitForInput();

struct WindowClass {
  std::uint32_t style = 0;
  WindowProc procedure = nullptr;
  ResourceModule* instance = nullptr;
  IconHandle icon;
  CursorHandle cursor;
  bool blackBackground = false;  // the stock black brush
  std::string name;
};

// Registers a class by name (names compare without regard to case). Fails for
// an empty name, a missing procedure or a name already registered.
bool RegisterWindowClass(const WindowClass& windowClass);
bool UnregisterWindowClass(std::string_view name);

// Creates a window of a registered class. A window without parent is a
// top-level window: the back end gives it its real window (the SDL back end
// has exactly one) and, as the system activates a new foreground window,
// WM_ACTIVATEAPP(1) is sent to it before this returns. Answers 0 on failure.
WindowHandle CreateWindowEx(std::uint32_t exStyle, std::string_view className, std::string_view title,
                            std::uint32_t style, int x, int y, int width, int height, WindowHandle parent,
                            ResourceModule* instance);
// Sends WM_DESTROY to the window and its children, then forgets them.
bool DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);
WindowHandle GetParent(WindowHandle window);
// The top-level window the back end shows (0 when none).
WindowHandle GetMainWindow();

// Calls the window's procedure at once; 0 for an unknown window.
LResult SendMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);
// Queues a message; false for a window that does not exist (0 is allowed:
// a message for the thread).
bool PostMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);
// WM_QUIT with this exit code is taken once the posted messages are gone.
void PostQuitMessage(int exitCode);

constexpr unsigned PM_NOREMOVE = 0;
constexpr unsigned PM_REMOVE = 1;
// Looks for a message (posted ones first, then the quit request, then a paint
// of a window that needs one) after collecting the back end's events. Never waits.
bool PeekMessage(Message& message, unsigned removeFlags);
// Takes the next message, waiting for one; false when it is WM_QUIT.
bool GetMessage(Message& message);
// Blocks until a message is there.
void WaitMessage();
// Characters come from the back end's text input already; nothing to add.
bool TranslateMessage(const Message& message);
LResult DispatchMessage(const Message& message);

// What a window procedure does with what it does not handle: WM_CLOSE destroys
// the window, WM_PAINT validates it, Alt+F4 closes, Alt or F10 alone asks for the
// (non-existent) window menu with SC_KEYMENU, SC_CLOSE becomes WM_CLOSE.
LResult DefWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);

// A test seam: sees every message that reaches DefWindowProc (null: none).
void SetDefWindowProcObserver(std::function<void(const Message&)> observer);

// A message number for a name, the same number for the same name (compared
// without regard to case); 0 for an empty name or when the table is full.
std::uint32_t RegisterWindowMessage(std::string_view name);

// Painting.
struct PaintStruct {
  Rect paint;
  bool erase = false;
};
bool InvalidateWindow(WindowHandle window);
// Sends WM_PAINT at once when the window needs painting.
bool UpdateWindow(WindowHandle window);
void BeginPaint(WindowHandle window, PaintStruct& paint);
void EndPaint(WindowHandle window, const PaintStruct& paint);

// Placement, in picture pixels (a top-level window is the 640 x 480 picture).
bool GetWindowRect(WindowHandle window, Rect& rect);
bool GetClientRect(WindowHandle window, Rect& rect);
// The frame a window of this style gets around its client area (left, top,
// right and bottom widths): the game's own window has none; dialogs a border
// and, with a caption, a title bar.
Rect FrameInset(std::uint32_t style, std::uint32_t exStyle);
bool MoveWindow(WindowHandle window, int x, int y, int width, int height, bool repaint);
bool ShowWindow(WindowHandle window, int command);
bool IsWindowVisible(WindowHandle window);
bool SetWindowText(WindowHandle window, std::string_view text);
std::string GetWindowText(WindowHandle window);
std::uint32_t GetWindowStyle(WindowHandle window);
int GetDlgCtrlID(WindowHandle window);
WindowHandle GetDlgItem(WindowHandle dialog, int id);
// Per-window pointer for the owner's use.
void SetWindowUserData(WindowHandle window, void* data);
void* GetWindowUserData(WindowHandle window);
// Children of a window in creation order, calling `visit` for each.
void ForEachChild(WindowHandle window, const std::function<void(WindowHandle)>& visit);

// Key state as the window system saw it: the top bit (0x8000) while the key is
// down; for GetKeyState also the low bit for a toggle key that is on (Scroll
// Lock, Caps Lock, Num Lock). GetAsyncKeyState collects pending events first.
std::int16_t GetKeyState(std::uint32_t virtualKey);
std::int16_t GetAsyncKeyState(std::uint32_t virtualKey);

// The presenter that shows flipped pictures in the window (or, headless, keeps
// them for screenshots). The front door installs it with SetPresenter.
IPresenter& GetWindowPresenter();
// Shows a 32-bit picture of any size in the window at once, beside the
// display's flips (the intro video plays so, before the display is set up);
// the window scales it as it scales the game's picture, and the next flip
// replaces it. It counts as the last frame shown for screenshots.
void ShowPicture(const ArgbImage& picture);

// The null back end: called when WaitMessage finds nothing to wait for, so that
// a test can advance its clock and post the next message (without it the wait
// blocks until another thread posts).
void SetNullWaitHook(std::function<void()> hook);

// Ends the frame loop cleanly after this many presented frames (WM_CLOSE to
// the main window); 0 = never.
void SetFrameLimit(std::uint32_t frames);
std::uint32_t PresentedFrames();

// The back end's side of the queue: what its events become.
namespace input {
// A key went down (repeat = auto-repeat) or up. Posts WM_KEYDOWN / WM_KEYUP or
// their WM_SYS* forms (with Alt held, or for F10 and Alt themselves), keeps the
// key state and toggles, and adds WM_CHAR for Backspace, Tab, Return and Escape
// as TranslateMessage would.
void Key(std::uint32_t virtualKey, bool down, bool repeat, bool altHeld);
// The same with the choice of the WM_SYS* form made by the caller (the right
// Alt of many keyboards is AltGr and types characters instead).
void Key(std::uint32_t virtualKey, bool down, bool repeat, bool altHeld, bool sysKey);
// A key the back end kept for itself (Alt+Enter) went down: Alt or F10 held
// before it no longer counts as pressed alone.
void KeyTakenByBackend();
// Characters typed, in Windows-1252.
void Char(std::uint8_t code);
// Mouse in picture coordinates; buttons 0 left, 1 right, 2 middle.
void MouseMove(int x, int y);
void MouseButton(int button, bool down, int x, int y);
void MouseWheel(int notches, int x, int y);
void Modifiers(bool shift, bool control);
// The lock keys' toggles as the system keeps them (they may change while the
// game is in the background).
void Toggles(bool numLock, bool capsLock, bool scrollLock);
void Activate(bool active);
void Close();
void Expose();
}  // namespace input

}  // namespace platform
