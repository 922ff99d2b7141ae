/*
 * Emulates a Win32-style window manager for one picture-sized game window and the dialogs drawn
 * over it. Back-end events enter through the input functions, which update key and mouse state and
 * post to the main window; PeekMessage pumps those events, TakeMessage picks the next message, and
 * DispatchMessage hands it to the window's procedure, which can pass it on to DefWindowProc. The
 * shared data sits in the single State behind S(), where only the queue and the quit request are
 * guarded by a lock. InitWindowSystem must run before windows are made if a real window is wanted,
 * because the first use of Backend() otherwise picks the null back end.
 */
#include "platform/window/Window.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/window/Backend.h"
#include "platform/window/PaletteConvert.h"
#include "platform/window/Screenshot.h"

namespace platform {

namespace {

// Gives the key form for class and message names. The cast to unsigned char is needed because
// tolower is undefined for negative values, which a plain char above 127 can have.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct WindowData {
  std::string className;
  WindowProc procedure = nullptr;
  std::string title;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  WindowHandle parent = 0;
  Rect rect;  // relative to the parent's client area (top-level: the picture)
  bool visible = false;
  // Set while a paint is owed. TakeMessage makes WM_PAINT from this flag instead of queueing one,
  // so several invalidations before the next paint merge into one message.
  bool invalid = false;
  // The next BeginPaint must send WM_ERASEBKGND first.
  bool erase = false;
  // True for the main window, which the back end shows for real; it has no drawn frame and
  // MoveWindow leaves it where it is.
  bool native = false;
  // Set on entry to DestroyWindow, so that a procedure calling DestroyWindow again from its
  // WM_DESTROY does not start a second teardown.
  bool destroying = false;
  void* userData = nullptr;
  int id = 0;  // control identifier inside a dialog
  std::vector<WindowHandle> children;
};

// A cap on the queue so that a runaway poster cannot eat the memory; far above
// anything a frame posts.
constexpr std::size_t kMaxQueuedMessages = 65536;
// With numbers starting at 0xC000, this cap makes 0xFFFF the last one handed out (0xC000 + 0x4000
// - 1).
constexpr std::size_t kMaxRegisteredMessages = 0x4000;
constexpr std::size_t kMaxWindows = 4096;

// Keeps the bare picture apart from the composed one, so that a dialog which changes or closes
// between flips can be redrawn over clean pixels.
class FramePresenter final : public IPresenter {
 public:
  void Present(const std::uint8_t* indices, int pitch, int width, int height, const Palette256& palette) override;
  ArgbImage m_picture;  // the last picture flipped, as it came
  ArgbImage m_frame;    // the picture with the dialogs over it
  bool m_overlaid = false;  // whether m_frame (else m_picture) is on the screen
  const ArgbImage& Screen() const { return m_overlaid ? m_frame : m_picture; }
};

struct State {
  std::unique_ptr<detail::IWindowBackend> backend;
  bool headless = true;

  std::map<std::string, WindowClass> classes;  // by lower-case name
  std::map<WindowHandle, WindowData> windows;
  // Starts at 1 because 0 stands for "no window" throughout.
  WindowHandle nextHandle = 1;
  WindowHandle mainWindow = 0;

  // Guards queue, quitPosted and quitCode. The rest of the state, the window map included, has no
  // lock and belongs to the message loop's thread.
  std::mutex queueMutex;
  std::deque<Message> queue;
  bool quitPosted = false;
  int quitCode = 0;

  std::vector<std::string> registered;  // lower-case names, index = number - 0xC000

  // Both arrays are indexed by virtual key code; callers check the range of 0 to 255 before
  // indexing with a code from outside.
  std::array<bool, 256> keyDown{};
  std::array<bool, 256> keyToggled{};
  std::uint32_t menuKeyArmed = 0;  // Alt or F10 went down with nothing after it
  bool shift = false, control = false;
  std::uint32_t buttons = 0;  // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON
  Point cursor;
  bool cursorKnown = false;
  bool appActive = false;

  CursorHandle currentCursor;

  FramePresenter presenter;
  std::uint32_t frameLimit = 0;
  std::uint32_t framesPresented = 0;

  std::function<void()> nullWaitHook;
  std::function<void(const Message&)> defWindowProcObserver;
};

// Never destroyed: the application object is static and may still destroy its
// window during static destruction, after any other static would be gone.
State& S() {
  static State* state = new State;
  return *state;
}

// Creates the null back end on first use, so that calls made without InitWindowSystem still have
// something to talk to. Teardown code tests S().backend directly instead, so as not to create one.
detail::IWindowBackend& Backend() {
  State& s = S();
  if (!s.backend) {
    s.backend.reset(detail::CreateNullBackend());
    s.headless = true;
  }
  return *s.backend;
}

// The pointer survives the adding and removing of other windows, as std::map nodes do not move,
// but dies with its own window. A procedure may destroy any window, so look the handle up again
// after a SendMessage before using the record.
WindowData* Find(WindowHandle window) {
  auto it = S().windows.find(window);
  return it == S().windows.end() ? nullptr : &it->second;
}

// Input that arrives while there is no main window is dropped here; the key and mouse state has
// been updated by then all the same.
void PostToMain(std::uint32_t message, WParam wParam, LParam lParam) {
  if (S().mainWindow != 0) PostMessage(S().mainWindow, message, wParam, lParam);
}

// The non-client frame of a window: dialogs drawn by us get a border and,
// with a caption, a title bar.
Rect ClientInset(const WindowData& w) {
  if (w.native) return Rect{};
  return FrameInset(w.style, w.exStyle);
}

}  // namespace

// Yields widths, not a rectangle. A captioned dialog gets 3 at the left, right and bottom and 3 +
// 18 = 21 at the top; a child window gets zeros whatever its other style bits say.
Rect FrameInset(std::uint32_t style, std::uint32_t exStyle) {
  Rect inset;
  if ((style & WS_CHILD) != 0) return inset;
  const int border = (style & (WS_DLGFRAME | WS_BORDER)) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0 ? 3 : 0;
  inset.left = inset.right = inset.bottom = border;
  // WS_CAPTION is made of more than one bit, hence the comparison with the whole mask: a border
  // bit alone must not bring a title bar.
  inset.top = border + ((style & WS_CAPTION) == WS_CAPTION ? 18 : 0);
  return inset;
}

// ---- back end choice ---------------------------------------------------------

bool InitWindowSystem(const WindowOptions& options, std::string* error) {
  State& s = S();
  // A second call starts afresh, and so does a first call after Backend() has already made a null
  // back end; windows, classes and queued messages from before are gone.
  if (s.backend) ShutdownWindowSystem();
  if (options.headless) {
    s.backend.reset(detail::CreateNullBackend());
    s.headless = true;
    return true;
  }
  detail::IWindowBackend* sdl = detail::CreateSdlBackend(options, error);
  // The state then holds no back end and still counts as headless, so the next use of Backend()
  // falls back to the null one.
  if (sdl == nullptr) return false;
  s.backend.reset(sdl);
  s.headless = false;
  return true;
}

void ShutdownWindowSystem() {
  State& s = S();
  // Handles are collected first because DestroyWindow erases from the map being walked. Children
  // are left out, since their parents take them along.
  std::vector<WindowHandle> topLevel;
  for (const auto& [handle, data] : s.windows) {
    if (data.parent == 0) topLevel.push_back(handle);
  }
  for (WindowHandle h : topLevel) DestroyWindow(h);
  {
    // Cleared only after the windows are gone, because their WM_DESTROY handlers may still post
    // messages or a quit request, which must not leak into a later session.
    std::lock_guard lock(s.queueMutex);
    s.queue.clear();
    s.quitPosted = false;
  }
  s.classes.clear();
  s.currentCursor.reset();
  // Must follow the destruction of the windows, which still calls DestroyNativeWindow on this back
  // end.
  s.backend.reset();
  s.headless = true;
  s.keyDown.fill(false);
  s.keyToggled.fill(false);
  s.buttons = 0;
  s.cursorKnown = false;
  s.appActive = false;
  s.frameLimit = 0;
  s.framesPresented = 0;
  s.presenter.m_frame = ArgbImage{};
  s.presenter.m_picture = ArgbImage{};
  s.presenter.m_overlaid = false;
}

namespace detail {
IWindowBackend* CurrentBackend() { return &Backend(); }
}  // namespace detail

bool IsHeadless() {
  Backend();
  return S().headless;
}

void SetWindowFullscreen(bool fullscreen) { Backend().SetFullscreen(fullscreen); }

bool IsWindowFullscreen() { return Backend().IsFullscreen(); }

bool CanWaitForInput() {
  detail::IWindowBackend& backend = Backend();
  const State& s = S();
  if (s.headless) return static_cast<bool>(s.nullWaitHook);
  return backend.TakesUserInput();
}

// ---- classes and windows ---------------------------------------------------------

bool RegisterWindowClass(const WindowClass& windowClass) {
  if (windowClass.name.empty() || windowClass.procedure == nullptr) return false;
  // emplace leaves an existing entry alone, so registering a name twice answers false and keeps
  // the first class.
  return S().classes.emplace(Lower(windowClass.name), windowClass).second;
}

bool UnregisterWindowClass(std::string_view name) {
  const std::string key = Lower(name);
  // Refused while a window of the class lives, because DefWindowProc looks the class up again by
  // name when it handles WM_ERASEBKGND.
  for (const auto& [handle, data] : S().windows) {
    if (Lower(data.className) == key) return false;  // still in use
  }
  return S().classes.erase(key) == 1;
}

// The record goes into the map before WM_CREATE is sent, since SendMessage finds the procedure
// there. WM_CREATE carries no creation data (lParam is 0), and an answer of -1 cancels the window.
// The first top-level window that is neither a child nor a dialog becomes the main one; once it is
// destroyed, the next such window can take its place.
WindowHandle CreateWindowEx(std::uint32_t exStyle, std::string_view className, std::string_view title,
                            std::uint32_t style, int x, int y, int width, int height, WindowHandle parent,
                            ResourceModule* /*instance*/) {
  State& s = S();
  auto cls = s.classes.find(Lower(className));
  if (cls == s.classes.end()) return 0;
  if (parent != 0 && Find(parent) == nullptr) return 0;
  if (s.windows.size() >= kMaxWindows) return 0;
  const WindowClass klass = cls->second;

  const WindowHandle handle = s.nextHandle++;
  WindowData data;
  data.className = klass.name;
  data.procedure = klass.procedure;
  data.title = std::string(title);
  data.style = style;
  data.exStyle = exStyle;
  data.parent = parent;
  const bool topLevel = parent == 0;
  // Dialogs are drawn over the picture, never the game's window themselves.
  const bool makesMain =
      topLevel && s.mainWindow == 0 && (style & WS_CHILD) == 0 && Lower(klass.name) != "#32770";
  if (makesMain) {
    // The game's window is the picture itself.
    data.rect = Rect{0, 0, 640, 480};
  } else {
    // CW_USEDEFAULT means 320 x 200 at the origin here, and negative sizes become 0. For example x
    // = 10, width = -5 gives left = right = 10.
    const int w = width == CW_USEDEFAULT ? 320 : std::max(0, width);
    const int h = height == CW_USEDEFAULT ? 200 : std::max(0, height);
    const int left = x == CW_USEDEFAULT ? 0 : x;
    const int top = y == CW_USEDEFAULT ? 0 : y;
    data.rect = Rect{left, top, left + w, top + h};
  }
  if (makesMain) {
    // Done before the record is stored, so a failure leaves nothing behind except a used-up handle
    // number.
    if (!Backend().CreateNativeWindow(handle, data.title, klass.icon, klass.cursor)) return 0;
    data.native = true;
    // The native window was made with this cursor already, so only the record is brought up to
    // date; a later SetCursor with the same handle then has nothing to apply.
    if (klass.cursor) s.currentCursor = klass.cursor;
  }
  s.windows.emplace(handle, std::move(data));
  if (parent != 0) Find(parent)->children.push_back(handle);
  if (makesMain) s.mainWindow = handle;

  if (SendMessage(handle, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(handle);
    return 0;
  }
  if ((style & WS_VISIBLE) != 0) {
    WindowData* w = Find(handle);
    if (w == nullptr) return 0;  // destroyed by its own WM_CREATE
    w->visible = true;
    w->invalid = true;
    w->erase = true;
    // With appActive set here, a later input::Activate(true) from the back end is seen as no
    // change and does not post WM_ACTIVATEAPP a second time.
    if (makesMain && !s.appActive) {
      // A new foreground window activates its application.
      s.appActive = true;
      SendMessage(handle, WM_ACTIVATEAPP, 1, 0);
    }
  }
  // The activation handler may have destroyed the window, so the handle is checked once more.
  return IsWindow(handle) ? handle : 0;
}

// The order is WM_DESTROY to the window, then the full teardown of its children, then
// WM_NCDESTROY, and only then is the record erased, so the procedure can still read its user data
// in the last message. Messages still queued for the handle are not removed; dispatching them
// later finds no window and answers 0.
bool DestroyWindow(WindowHandle window) {
  WindowData* w = Find(window);
  if (w == nullptr || w->destroying) return false;
  w->destroying = true;
  SendMessage(window, WM_DESTROY, 0, 0);
  // Children go after their parent heard WM_DESTROY.
  w = Find(window);
  // A copy, because each destroyed child removes itself from the parent's list.
  std::vector<WindowHandle> children = w ? w->children : std::vector<WindowHandle>{};
  for (WindowHandle child : children) DestroyWindow(child);
  SendMessage(window, WM_NCDESTROY, 0, 0);
  w = Find(window);
  // A handler can have brought the record down already; there is nothing left to unlink then.
  if (w == nullptr) return true;
  if (w->parent != 0) {
    if (WindowData* p = Find(w->parent)) std::erase(p->children, window);
  }
  const bool native = w->native;
  S().windows.erase(window);
  if (native && S().backend) S().backend->DestroyNativeWindow(window);
  if (S().mainWindow == window) S().mainWindow = 0;
  return true;
}

bool IsWindow(WindowHandle window) { return window != 0 && Find(window) != nullptr; }

WindowHandle GetParent(WindowHandle window) {
  const WindowData* w = Find(window);
  return w ? w->parent : 0;
}

WindowHandle GetMainWindow() { return S().mainWindow; }

// ---- messages ---------------------------------------------------------

LResult SendMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  const WindowData* w = Find(window);
  if (w == nullptr || w->procedure == nullptr) return 0;
  return w->procedure(window, message, wParam, lParam);
}

bool PostMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  State& s = S();
  // This lookup reads the window map without a lock; window 0 skips it, which is what lets other
  // threads post such messages.
  if (window != 0 && Find(window) == nullptr) return false;
  {
    std::lock_guard lock(s.queueMutex);
    if (s.queue.size() >= kMaxQueuedMessages) return false;
    s.queue.push_back(Message{window, message, wParam, lParam});
  }
  // Comes after the push and outside the lock, so a loop woken by it finds the message and does
  // not have to wait for the mutex.
  if (s.backend) s.backend->WakeUp();
  return true;
}

void PostQuitMessage(int exitCode) {
  State& s = S();
  {
    std::lock_guard lock(s.queueMutex);
    s.quitPosted = true;
    s.quitCode = exitCode;
  }
  if (s.backend) s.backend->WakeUp();
}

namespace {

// Posted messages come first, then the quit request, then paints, so a quit waits until the queue
// is empty and painting never delays input. With remove false the message stays and is reported
// again by the next call.
bool TakeMessage(Message& message, bool remove) {
  State& s = S();
  {
    std::lock_guard lock(s.queueMutex);
    if (!s.queue.empty()) {
      message = s.queue.front();
      if (remove) s.queue.pop_front();
      return true;
    }
    if (s.quitPosted) {
      message = Message{0, WM_QUIT, static_cast<WParam>(s.quitCode), 0};
      if (remove) s.quitPosted = false;
      return true;
    }
  }
  // A paint is not consumed here even with remove set: it keeps coming until BeginPaint or
  // DispatchMessage clears the flag. The map is ordered by handle, so the lowest handle paints
  // first.
  for (const auto& [handle, data] : s.windows) {
    if (data.invalid && data.visible) {
      message = Message{handle, WM_PAINT, 0, 0};
      return true;
    }
  }
  return false;
}

}  // namespace

bool PeekMessage(Message& message, unsigned removeFlags) {
  Backend().PumpEvents();
  return TakeMessage(message, (removeFlags & PM_REMOVE) != 0);
}

// Checks the queue before sleeping, because PumpEvents may just have posted something. The message
// is only looked at, and the following PeekMessage takes it.
void WaitMessage() {
  State& s = S();
  for (;;) {
    Backend().PumpEvents();
    Message m;
    if (TakeMessage(m, false)) return;
    if (s.headless && s.nullWaitHook) {
      // The hook is the test's stand-in for the world outside; it must post
      // something or the loop would never end.
      s.nullWaitHook();
      continue;
    }
    Backend().WaitEvents();
  }
}

bool GetMessage(Message& message) {
  while (!PeekMessage(message, PM_REMOVE)) WaitMessage();
  return message.message != WM_QUIT;
}

bool TranslateMessage(const Message& /*message*/) { return false; }

LResult DispatchMessage(const Message& message) {
  // Messages posted to window 0 are for the loop itself, which has to handle them before
  // dispatching.
  if (message.window == 0) return 0;
  const LResult result = SendMessage(message.window, message.message, message.wParam, message.lParam);
  if (message.message == WM_PAINT) {
    // A procedure that ignored the paint must not get it again for ever.
    if (WindowData* w = Find(message.window)) w->invalid = false;
  }
  return result;
}

void SetDefWindowProcObserver(std::function<void(const Message&)> observer) {
  S().defWindowProcObserver = std::move(observer);
}

// Closing runs as a chain of separate messages: Alt+F4 sends WM_SYSCOMMAND with SC_CLOSE, that
// sends WM_CLOSE, and that destroys the window. Each step goes through the window's own procedure,
// which can stop it there.
LResult DefWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  State& s = S();
  if (s.defWindowProcObserver) s.defWindowProcObserver(Message{window, message, wParam, lParam});
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_PAINT: {
      PaintStruct paint;
      BeginPaint(window, paint);
      EndPaint(window, paint);
      return 0;
    }
    case WM_ERASEBKGND: {
      const WindowData* w = Find(window);
      if (w == nullptr) return 0;
      auto cls = s.classes.find(Lower(w->className));
      // Answers 1, meaning erased, for a class with a black background; the 0 otherwise makes
      // BeginPaint report that erasing is left to the painter.
      return cls != s.classes.end() && cls->second.blackBackground ? 1 : 0;
    }
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (static_cast<std::uint32_t>(lParam) & kKeyAltDown) != 0) {
        SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SYSKEYUP:
      // menuKeyArmed is set by input::Key on the press and cleared by a press of another key, so
      // Alt, Tab and then Alt released asks for no menu. It is read when the message is handled,
      // not when it was posted.
      if ((wParam == VK_MENU || wParam == VK_F10) && s.menuKeyArmed == wParam) {
        s.menuKeyArmed = 0;
        SendMessage(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are reserved for the system and must be masked off:
      // 0xF063 still counts as SC_CLOSE (0xF060).
      if ((wParam & 0xFFF0u) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
      // No window menu, screen saver or power-down to start on this platform.
      return 0;
    default:
      return 0;
  }
}

// Numbers are positions in a list that only grows: the first name gets 0xC000, the third 0xC002.
// ShutdownWindowSystem leaves the list alone, so a number stays good after the window system is
// set up anew.
std::uint32_t RegisterWindowMessage(std::string_view name) {
  if (name.empty()) return 0;
  State& s = S();
  const std::string key = Lower(name);
  for (std::size_t i = 0; i < s.registered.size(); ++i) {
    if (s.registered[i] == key) return kFirstRegisteredMessage + static_cast<std::uint32_t>(i);
  }
  if (s.registered.size() >= kMaxRegisteredMessages) return 0;
  s.registered.push_back(key);
  return kFirstRegisteredMessage + static_cast<std::uint32_t>(s.registered.size() - 1);
}

// ---- painting and placement ---------------------------------------------------------

bool InvalidateWindow(WindowHandle window) {
  WindowData* w = Find(window);
  if (w == nullptr) return false;
  w->invalid = true;
  w->erase = true;
  return true;
}

bool UpdateWindow(WindowHandle window) {
  const WindowData* w = Find(window);
  if (w == nullptr) return false;
  // Bypasses the queue. The flag is not cleared here; that is up to the procedure, through
  // BeginPaint or DefWindowProc.
  if (w->invalid && w->visible) SendMessage(window, WM_PAINT, 0, 0);
  return true;
}

void BeginPaint(WindowHandle window, PaintStruct& paint) {
  paint = PaintStruct{};
  WindowData* w = Find(window);
  if (w == nullptr) return;
  paint.paint = Rect{0, 0, w->rect.Width(), w->rect.Height()};
  const bool erase = w->erase;
  // Both flags are cleared before WM_ERASEBKGND goes out, because the record may be gone once the
  // handler returns.
  w->invalid = false;
  w->erase = false;
  // True when the procedure answered 0, so the painter has to fill the background itself.
  if (erase) paint.erase = SendMessage(window, WM_ERASEBKGND, 0, 0) == 0;
}

void EndPaint(WindowHandle /*window*/, const PaintStruct& /*paint*/) {}

// Adds the position and frame of each ancestor in turn. A child at (10, 5) in a captioned dialog
// at (100, 80) comes out at 100 + 3 + 10 = 113 and 80 + 21 + 5 = 106.
bool GetWindowRect(WindowHandle window, Rect& rect) {
  const WindowData* w = Find(window);
  if (w == nullptr) return false;
  rect = w->rect;
  // Up through the parents' client areas to picture coordinates.
  for (WindowHandle p = w->parent; p != 0;) {
    const WindowData* pw = Find(p);
    if (pw == nullptr) break;
    const Rect inset = ClientInset(*pw);
    const int dx = pw->rect.left + inset.left;
    const int dy = pw->rect.top + inset.top;
    rect = Rect{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    p = pw->parent;
  }
  return true;
}

bool GetClientRect(WindowHandle window, Rect& rect) {
  const WindowData* w = Find(window);
  if (w == nullptr) return false;
  const Rect inset = ClientInset(*w);
  // Starts at (0, 0) as client areas do. The clamp matters for windows smaller than their frame: a
  // width of 4 less two borders of 3 would be -2.
  rect = Rect{0, 0, std::max(0, w->rect.Width() - inset.left - inset.right),
              std::max(0, w->rect.Height() - inset.top - inset.bottom)};
  return true;
}

bool MoveWindow(WindowHandle window, int x, int y, int width, int height, bool repaint) {
  WindowData* w = Find(window);
  if (w == nullptr || w->native) return w != nullptr;  // the game's window is the picture
  w->rect = Rect{x, y, x + std::max(0, width), y + std::max(0, height)};
  // WM_MOVE is sent even when only the size changed, and no size message follows. InvalidateWindow
  // looks the handle up again, so a handler that destroys the window does no harm.
  SendMessage(window, WM_MOVE, 0, MakeLParam(x, y));
  if (repaint) InvalidateWindow(window);
  return true;
}

// Answers whether the window was visible before, not whether the call worked. The WS_VISIBLE bit
// is kept in step with the flag, and WM_SHOWWINDOW goes out only on a real change.
bool ShowWindow(WindowHandle window, int command) {
  WindowData* w = Find(window);
  if (w == nullptr) return false;
  const bool was = w->visible;
  w->visible = command != SW_HIDE;
  if (w->visible) w->style |= WS_VISIBLE;
  else w->style &= ~WS_VISIBLE;
  if (w->visible != was) {
    if (w->visible) InvalidateWindow(window);
    SendMessage(window, WM_SHOWWINDOW, w->visible ? 1 : 0, 0);
  }
  return was;
}

// A window counts as visible only if its ancestors are visible too, so hiding a dialog hides its
// controls without touching their own flags.
bool IsWindowVisible(WindowHandle window) {
  for (WindowHandle h = window; h != 0;) {
    const WindowData* w = Find(h);
    if (w == nullptr || !w->visible) return false;
    h = w->parent;
  }
  return window != 0;
}

bool SetWindowText(WindowHandle window, std::string_view text) {
  WindowData* w = Find(window);
  if (w == nullptr) return false;
  w->title = std::string(text);
  if (w->native && S().backend) S().backend->SetTitle(w->title);
  return true;
}

std::string GetWindowText(WindowHandle window) {
  const WindowData* w = Find(window);
  return w ? w->title : std::string{};
}

std::uint32_t GetWindowStyle(WindowHandle window) {
  const WindowData* w = Find(window);
  return w ? w->style : 0;
}

int GetDlgCtrlID(WindowHandle window) {
  const WindowData* w = Find(window);
  return w ? w->id : 0;
}

// Searches direct children only, in creation order; if two share an identifier, the earlier one is
// found.
WindowHandle GetDlgItem(WindowHandle dialog, int id) {
  const WindowData* w = Find(dialog);
  if (w == nullptr) return 0;
  for (WindowHandle child : w->children) {
    if (GetDlgCtrlID(child) == id) return child;
  }
  return 0;
}

namespace detail {
void SetControlId(WindowHandle window, int id) {
  if (WindowData* w = Find(window)) w->id = id;
}
bool SetStyle(WindowHandle window, std::uint32_t style) {
  WindowData* w = Find(window);
  if (w == nullptr) return false;
  w->style = style;
  return true;
}
}  // namespace detail

void SetWindowUserData(WindowHandle window, void* data) {
  if (WindowData* w = Find(window)) w->userData = data;
}

void* GetWindowUserData(WindowHandle window) {
  const WindowData* w = Find(window);
  return w ? w->userData : nullptr;
}

void ForEachChild(WindowHandle window, const std::function<void(WindowHandle)>& visit) {
  const WindowData* w = Find(window);
  if (w == nullptr) return;
  // A copy, so that the callback may create or destroy children. A handle can therefore be visited
  // after its window is gone.
  const std::vector<WindowHandle> children = w->children;
  for (WindowHandle child : children) visit(child);
}

// ---- key state ---------------------------------------------------------

std::int16_t GetKeyState(std::uint32_t virtualKey) {
  if (virtualKey > 255) return 0;
  const State& s = S();
  std::uint16_t state = s.keyDown[virtualKey] ? 0x8000 : 0;
  if (s.keyToggled[virtualKey]) state |= 1;
  return static_cast<std::int16_t>(state);
}

std::int16_t GetAsyncKeyState(std::uint32_t virtualKey) {
  Backend().PumpEvents();
  if (virtualKey > 255) return 0;
  return static_cast<std::int16_t>(S().keyDown[virtualKey] ? 0x8000 : 0);
}

// ---- cursors ---------------------------------------------------------

CursorHandle SystemArrowCursor() {
  static const CursorHandle arrow = std::make_shared<const Cursor>(Cursor{Cursor::Kind::Arrow, {}, 0, 0, 1});
  return arrow;
}

CursorHandle CreateImageCursor(ArgbImage image, int hotX, int hotY) {
  // Starts at 2 because the system arrow has number 1; each image cursor gets a number of its own,
  // even for equal pictures.
  static std::atomic<std::uint64_t> nextId{2};
  if (!image.IsValid() || image.width > kMaxCursorSize || image.height > kMaxCursorSize) return nullptr;
  // The hot spot must lie on the image: for a width of 32, hotX runs from 0 to 31.
  if (hotX < 0 || hotY < 0 || hotX >= image.width || hotY >= image.height) return nullptr;
  return std::make_shared<const Cursor>(Cursor{Cursor::Kind::Image, std::move(image), hotX, hotY, nextId++});
}

CursorHandle SetCursor(CursorHandle cursor) {
  CursorHandle previous = std::exchange(S().currentCursor, cursor);
  // Handles are compared by identity, so setting the same cursor again every frame costs the back
  // end nothing.
  if (previous != cursor) Backend().ApplyCursor(cursor);
  return previous;
}

CursorHandle GetCurrentCursor() { return S().currentCursor; }

bool GetCursorPos(Point& point) {
  Backend().PumpEvents();
  point = S().cursor;
  return S().cursorKnown;
}

IconHandle SystemApplicationIcon() {
  static const IconHandle icon = std::make_shared<const Icon>(Icon{true, {}});
  return icon;
}

IconHandle CreateIconFromImage(ArgbImage image) {
  if (!image.IsValid() || image.width > 1024 || image.height > 1024) return nullptr;
  return std::make_shared<const Icon>(Icon{false, std::move(image)});
}

// ---- presenting ---------------------------------------------------------

namespace {

// Larger pictures than this are refused rather than converted.
constexpr int kMaxPresentSize = 4096;

// Converts the indexed picture into m_picture, then shows either that or a copy with the dialogs
// on top. Input with no pixels, a size out of range or a pitch shorter than a row is dropped and
// does not count as a frame.
void FramePresenter::Present(const std::uint8_t* indices, int pitch, int width, int height,
                             const Palette256& palette) {
  if (indices == nullptr || width <= 0 || height <= 0 || width > kMaxPresentSize || height > kMaxPresentSize ||
      pitch < width) {
    return;
  }
  ArgbTable table;
  BuildArgbTable(palette, table);
  m_picture.width = width;
  m_picture.height = height;
  m_picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  ConvertIndicesToArgb(indices, pitch, m_picture.pixels.data(), width, width, height, table);
  State& s = S();
  if (detail::AnyDialogShown()) {
    m_frame = m_picture;
    detail::DrawDialogs(m_frame);
    m_overlaid = true;
    Backend().Show(m_frame);
  } else {
    m_overlaid = false;
    Backend().Show(m_picture);
  }
  ++s.framesPresented;
  // Tested for equality so that WM_CLOSE is posted once, at the limit itself; frames shown while
  // the loop winds down post no more.
  if (s.frameLimit != 0 && s.framesPresented == s.frameLimit) PostToMain(WM_CLOSE, 0, 0);
}

}  // namespace

IPresenter& GetWindowPresenter() { return S().presenter; }

// Becomes the picture that RefreshScreen draws dialogs over, but it draws none itself and does not
// count towards the frame limit.
void ShowPicture(const ArgbImage& picture) {
  if (!picture.IsValid() || picture.width > kMaxPresentSize || picture.height > kMaxPresentSize) return;
  FramePresenter& p = S().presenter;
  p.m_picture = picture;
  p.m_overlaid = false;
  Backend().Show(p.m_picture);
}

namespace detail {

// Dialogs change between flips (a progress bar during loading, a modal box
// before the display exists): the screen shows them over the last picture at
// once, or over black when nothing was flipped yet.
void RefreshScreen() {
  FramePresenter& p = S().presenter;
  if (!p.m_picture.IsValid()) {
    // Opaque black. It is stored as the picture, so later refreshes reuse it until a real one
    // arrives.
    p.m_picture = ArgbImage{640, 480, std::vector<std::uint32_t>(640 * 480, 0xFF000000u)};
  }
  p.m_frame = p.m_picture;
  DrawDialogs(p.m_frame);
  p.m_overlaid = true;
  Backend().Show(p.m_frame);
}

}  // namespace detail

// Refers to the live buffer, which the next shown picture overwrites; copy it to keep it.
const ArgbImage& LastPresentedFrame() { return S().presenter.Screen(); }

void SetNullWaitHook(std::function<void()> hook) { S().nullWaitHook = std::move(hook); }

void SetFrameLimit(std::uint32_t frames) { S().frameLimit = frames; }

std::uint32_t PresentedFrames() { return S().framesPresented; }

// ---- input from the back ends ---------------------------------------------------------

namespace input {

namespace {
// Builds the key flags of mouse messages from the tracked state, so callers must update the
// buttons first.
std::uint32_t MouseFlags() {
  const State& s = S();
  return s.buttons | (s.shift ? MK_SHIFT : 0) | (s.control ? MK_CONTROL : 0);
}
// A mouse message carries each coordinate in 16 signed bits; a point dragged
// further out stays at the farthest one it can name rather than wrapping round
// to the other side.
Point MessagePoint(int x, int y) {
  return Point{std::clamp(x, -32768, 32767), std::clamp(y, -32768, 32767)};
}
}  // namespace

void Key(std::uint32_t virtualKey, bool down, bool repeat, bool altHeld) {
  Key(virtualKey, down, repeat, altHeld, altHeld || virtualKey == VK_MENU || virtualKey == VK_F10);
}

// Updates the key state at once and posts the message for later. The repeat count in lParam stays
// 1 even for auto-repeat, and a release sets both the previously-down and the transition bit.
void Key(std::uint32_t virtualKey, bool down, bool repeat, bool altHeld, bool sys) {
  if (virtualKey == 0 || virtualKey > 255) return;
  State& s = S();
  s.keyDown[virtualKey] = down;
  if (virtualKey == VK_SHIFT) s.shift = down;
  if (virtualKey == VK_CONTROL) s.control = down;
  // Only the first press flips a lock key; auto-repeat while it is held would otherwise switch it
  // back and forth.
  if (down && !repeat && (virtualKey == VK_SCROLL || virtualKey == VK_CAPITAL || virtualKey == VK_NUMLOCK)) {
    s.keyToggled[virtualKey] = !s.keyToggled[virtualKey];
  }
  // A press of Alt itself carries the Alt bit even if the caller does not yet report Alt as held.
  const bool alt = altHeld || (sys && virtualKey == VK_MENU && down);
  if (down && !repeat) {
    // A press of any other key disarms, which is how a combination is told from Alt or F10 pressed
    // alone. Repeats are ignored, so holding Alt keeps it armed.
    s.menuKeyArmed = sys && (virtualKey == VK_MENU || virtualKey == VK_F10) ? virtualKey : 0;
  }
  std::uint32_t lParam = 1;
  if (repeat) lParam |= kKeyPreviouslyDown;
  if (!down) lParam |= kKeyPreviouslyDown | kKeyTransitionUp;
  if (alt) lParam |= kKeyAltDown;
  const std::uint32_t message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  PostToMain(message, virtualKey, static_cast<LParam>(lParam));
  // The control characters TranslateMessage makes of these keys.
  if (down && !sys &&
      (virtualKey == VK_BACK || virtualKey == VK_TAB || virtualKey == VK_RETURN || virtualKey == VK_ESCAPE)) {
    PostToMain(WM_CHAR, virtualKey, static_cast<LParam>(lParam));
  }
}

void KeyTakenByBackend() { S().menuKeyArmed = 0; }

void Char(std::uint8_t code) { PostToMain(WM_CHAR, code, 1); }

void MouseMove(int x, int y) {
  State& s = S();
  s.cursor = MessagePoint(x, y);
  s.cursorKnown = true;
  PostToMain(WM_MOUSEMOVE, MouseFlags(), MakeLParam(s.cursor.x, s.cursor.y));
}

// The button state changes before the flags are read, so a press message includes its own button
// and a release message does not.
void MouseButton(int button, bool down, int x, int y) {
  static constexpr std::uint32_t kFlag[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
  static constexpr std::uint32_t kKey[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
  static constexpr std::uint32_t kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  if (button < 0 || button > 2) return;
  State& s = S();
  s.cursor = MessagePoint(x, y);
  s.cursorKnown = true;
  if (down) s.buttons |= kFlag[button];
  else s.buttons &= ~kFlag[button];
  s.keyDown[kKey[button]] = down;
  // In the Win32 numbering each button's up message directly follows its down message, hence the +
  // 1.
  PostToMain(kDown[button] + (down ? 0 : 1), MouseFlags(), MakeLParam(s.cursor.x, s.cursor.y));
}

void MouseWheel(int notches, int x, int y) {
  if (notches == 0) return;
  // The delta has to fit a signed 16-bit half of wParam: 2 notches give 240, while 300 would give
  // 36000 and are held at 32767.
  const int delta = std::clamp(notches * WHEEL_DELTA, -32768, 32767);
  const Point point = MessagePoint(x, y);
  PostToMain(WM_MOUSEWHEEL, MakeWParam(MouseFlags(), static_cast<unsigned>(delta)), MakeLParam(point.x, point.y));
}

// Sets only the flags that mouse messages carry; what GetKeyState reports for Shift and Control is
// left as it was.
void Modifiers(bool shift, bool control) {
  S().shift = shift;
  S().control = control;
}

void Toggles(bool numLock, bool capsLock, bool scrollLock) {
  State& s = S();
  s.keyToggled[VK_NUMLOCK] = numLock;
  s.keyToggled[VK_CAPITAL] = capsLock;
  s.keyToggled[VK_SCROLL] = scrollLock;
}

void Activate(bool active) {
  State& s = S();
  // Repeated reports of the same state are swallowed, so the game sees WM_ACTIVATEAPP only on a
  // change.
  if (s.appActive == active) return;
  s.appActive = active;
  if (!active) {
    // Keys let go of in another window never come back as key-up messages.
    s.keyDown.fill(false);
    s.buttons = 0;
    s.shift = s.control = false;
  }
  PostToMain(WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

void Close() { PostToMain(WM_CLOSE, 0, 0); }

void Expose() {
  // Only marks the window; the WM_PAINT appears once the posted messages are used up.
  if (S().mainWindow != 0) InvalidateWindow(S().mainWindow);
}

}  // namespace input

}  // namespace platform
