// The SDL2 back end: one window that shows the picture scaled by whole factors
// (sharp pixels, 4:3, black bars), and SDL's events turned into the game's
// messages.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "platform/window/Backend.h"
#include "platform/window/KeyMap.h"
#include "platform/window/Viewport.h"
#include "platform/window/Window.h"

namespace platform::detail {
namespace {

// Holds the SDL window, its renderer and one texture with the latest frame. Init has to succeed
// before CreateNativeWindow is called. Input runs from PumpEvents or WaitEvents through Handle to
// the input functions; pictures run from Show into the texture and through Render to the screen.
// Both directions use CurrentViewport, so a mouse position matches what is drawn.
class SdlBackend final : public IWindowBackend {
 public:
  ~SdlBackend() override;
  bool Init(const WindowOptions& options, std::string* error);

  bool CreateNativeWindow(WindowHandle handle, const std::string& title, const IconHandle& icon,
                          const CursorHandle& cursor) override;
  void DestroyNativeWindow(WindowHandle handle) override;
  void SetTitle(const std::string& title) override;
  void PumpEvents() override;
  void WaitEvents() override;
  void WakeUp() override;
  void ApplyCursor(const CursorHandle& cursor) override;
  int ShowMessageBox(const MessageBoxRequest& request) override;
  bool TakesUserInput() const override;
  void Show(const ArgbImage& frame) override;
  void SetFullscreen(bool fullscreen) override;
  bool IsFullscreen() const override;

 private:
  void Handle(const SDL_Event& event);
  void HandleKey(const SDL_KeyboardEvent& key);
  void Render();
  Viewport CurrentViewport(int* drawableWidth = nullptr, int* drawableHeight = nullptr) const;
  Point ToPicture(int x, int y) const;
  void ToggleFullscreen();
  SDL_Cursor* CursorFor(const Cursor& cursor, int scale);
  void ReleaseCursors();

  bool m_initialized = false;
  // Holds the wanted mode before the window exists and the last mode after it has gone; in
  // between, IsFullscreen asks SDL.
  bool m_fullscreen = false;
  // Between 0 and 16; 0 lets ChooseWindowScale take the largest scale that fits.
  int m_scale = 0;
  bool m_vsync = true;
  std::function<void(const std::string&)> m_notice;
  std::uint32_t m_wakeEvent = 0;
  bool m_pumping = false;

  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  // Both are 0 while there is no texture.
  int m_textureWidth = 0, m_textureHeight = 0;
  // Size of the latest valid frame, used for layout and mouse mapping; it outlives the texture.
  int m_frameWidth = kPictureWidth, m_frameHeight = kPictureHeight;
  // In picture pixels; wheel messages are sent with this position.
  Point m_lastMouse;
  // Set when Alt+Enter was taken, so that the release of Enter is dropped as well.
  bool m_swallowReturnUp = false;

  // Kept so that a change of window size can apply it again at the new scale.
  CursorHandle m_cursor;
  // Cursor id to the scale it was built for and the SDL cursor, so an id is held at one scale at a
  // time.
  std::map<std::uint64_t, std::pair<int, SDL_Cursor*>> m_cursors;
  SDL_Cursor* m_arrow = nullptr;
};

// The window goes first, then the cursors, and the video system last, since the others depend on
// it. After a failed Init there is nothing to give back.
SdlBackend::~SdlBackend() {
  if (m_window) DestroyNativeWindow(0);
  if (!m_initialized) return;
  ReleaseCursors();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlBackend::Init(const WindowOptions& options, std::string* error) {
  m_fullscreen = options.fullscreen;
  // A request of 40 becomes 16, and -3 becomes 0, the automatic choice.
  m_scale = std::clamp(options.scale, 0, 16);
  m_vsync = options.vsync;
  m_notice = options.notice;
  // SDL reads this hint when a texture is created, so it has to be set before Show makes one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Clicking into the window to activate it should not also be an order on the pitch.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  // Set only after success, because the destructor shuts the video subsystem down on the strength
  // of it.
  m_initialized = true;
  m_wakeEvent = SDL_RegisterEvents(1);
  return true;
}

bool SdlBackend::CreateNativeWindow(WindowHandle, const std::string& title, const IconHandle& icon,
                                    const CursorHandle& cursor) {
  if (m_window) return false;  // the game has one window
  // No larger than the desktop without its panels: a bigger window would put
  // its title bar off the screen and cost a great deal for every frame.
  SDL_Rect usable{0, 0, kPictureWidth, kPictureHeight};
  // If SDL cannot tell the usable area, the bare picture size stands in for it, and the scale
  // comes out as 1.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, kPictureWidth, kPictureHeight};
  const WindowScale chosen = ChooseWindowScale(m_scale, usable.w, usable.h);
  const int scale = chosen.scale;
  // In full screen the reduced scale is not visible, so nothing is reported.
  if (chosen.reduced && !m_fullscreen) {
    const std::string line = "the window scale " + std::to_string(m_scale) + " does not fit the display (" +
                             std::to_string(usable.w) + " x " + std::to_string(usable.h) +
                             " usable); using scale " + std::to_string(scale);
    if (m_notice) {
      m_notice(line);
    } else {
      std::fprintf(stderr, "%s\n", line.c_str());
    }
  }
  // With high DPI allowed, the drawable can have more pixels than the window has units; ToPicture
  // and ApplyCursor convert between the two.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (m_fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPictureWidth * scale,
                              kPictureHeight * scale, flags);
  if (!m_window) return false;
  // Below the full picture size ComputeViewport shrinks the picture by a fraction instead of a
  // whole factor.
  SDL_SetWindowMinimumSize(m_window, kPictureWidth / 2, kPictureHeight / 2);
  m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | (m_vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  // Without a usable graphics driver the picture is still drawn, by the processor.
  if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
  if (!m_renderer) {
    // Undone completely, so that a null m_window keeps meaning that there is no window and
    // creation can be tried again.
    SDL_DestroyWindow(m_window);
    m_window = nullptr;
    return false;
  }
  if (icon && !icon->system && icon->image.IsValid()) {
    // The surface borrows the icon's pixels, and freeing it leaves them alone; the window keeps
    // its own copy.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(icon->image.pixels.data()), icon->image.width, icon->image.height, 32,
        icon->image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
      SDL_SetWindowIcon(m_window, surface);
      SDL_FreeSurface(surface);
    }
  }
  // Needs the renderer, as the cursor's scale comes from the drawable size.
  ApplyCursor(cursor);
  SDL_StartTextInput();
  // Passes on the lock keys as they stand now; later changes are reported by HandleKey.
  const SDL_Keymod mod = SDL_GetModState();
  input::Toggles((mod & KMOD_NUM) != 0, (mod & KMOD_CAPS) != 0, (mod & KMOD_SCROLL) != 0);
  // There is no texture yet, so this paints the window black until the first Show.
  Render();
  return true;
}

void SdlBackend::DestroyNativeWindow(WindowHandle) {
  // Kept for IsFullscreen: the program asks at its end, after the window has gone.
  m_fullscreen = IsFullscreen();
  SDL_StopTextInput();
  // The texture goes before its renderer, because destroying a renderer frees its textures too,
  // and the renderer goes before its window.
  if (m_texture) SDL_DestroyTexture(m_texture);
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_window) SDL_DestroyWindow(m_window);
  m_texture = nullptr;
  m_renderer = nullptr;
  m_window = nullptr;
  m_textureWidth = m_textureHeight = 0;
}

void SdlBackend::SetTitle(const std::string& title) {
  if (m_window) SDL_SetWindowTitle(m_window, title.c_str());
}

void SdlBackend::PumpEvents() {
  // A box shown from inside an event would pump again; one level is enough.
  if (m_pumping) return;
  m_pumping = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  m_pumping = false;
}

void SdlBackend::WaitEvents() {
  // Waiting takes the event off the queue, so it must be handled here; any others stay for the
  // next pump.
  SDL_Event event;
  // A timeout keeps a lost wake-up from stalling the loop for good.
  if (SDL_WaitEventTimeout(&event, 500)) Handle(event);
}

void SdlBackend::WakeUp() {
  // 0 means Init has not registered an event type and -1 that SDL had none left. A waiting loop
  // then continues at its timeout.
  if (m_wakeEvent == static_cast<std::uint32_t>(-1) || m_wakeEvent == 0) return;
  SDL_Event event{};
  // Handle has no case for this type; the event exists to end the wait.
  event.type = m_wakeEvent;
  SDL_PushEvent(&event);
}

Viewport SdlBackend::CurrentViewport(int* drawableWidth, int* drawableHeight) const {
  int dw = 0, dh = 0;
  // Without a renderer the size stays 0 x 0, and ComputeViewport returns its default.
  if (m_renderer) SDL_GetRendererOutputSize(m_renderer, &dw, &dh);
  if (drawableWidth) *drawableWidth = dw;
  if (drawableHeight) *drawableHeight = dh;
  return ComputeViewport(dw, dh, m_frameWidth, m_frameHeight);
}

Point SdlBackend::ToPicture(int x, int y) const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  // Mouse positions come in window units while the viewport is in drawable pixels, so
  // WindowToPicture needs both sizes.
  if (m_window) SDL_GetWindowSize(m_window, &ww, &wh);
  const Viewport vp = CurrentViewport(&dw, &dh);
  return WindowToPicture(vp, ww, wh, dw, dh, x, y, m_frameWidth, m_frameHeight);
}

// Draws from the kept texture, so an exposed or resized window is repainted without a new frame
// from the game.
void SdlBackend::Render() {
  if (!m_renderer) return;
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  // Clearing to black is also what paints the bars around the picture.
  SDL_RenderClear(m_renderer);
  if (m_texture) {
    const Viewport vp = CurrentViewport();
    const SDL_Rect dst{vp.x, vp.y, vp.width, vp.height};
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &dst);
  }
  SDL_RenderPresent(m_renderer);
}

void SdlBackend::Show(const ArgbImage& frame) {
  if (!m_renderer || !frame.IsValid()) return;
  // The texture is reused until the frame size changes.
  if (!m_texture || m_textureWidth != frame.width || m_textureHeight != frame.height) {
    if (m_texture) SDL_DestroyTexture(m_texture);
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame.width,
                                  frame.height);
    // After a failed creation the sizes go back to 0, and the next Show tries again.
    m_textureWidth = m_texture ? frame.width : 0;
    m_textureHeight = m_texture ? frame.height : 0;
    m_frameWidth = frame.width;
    m_frameHeight = frame.height;
  }
  if (!m_texture) return;
  // The pitch is in bytes: rows are packed with four bytes per pixel.
  SDL_UpdateTexture(m_texture, nullptr, frame.pixels.data(), frame.width * 4);
  Render();
}

void SdlBackend::ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }

void SdlBackend::SetFullscreen(bool fullscreen) {
  if (!m_window) {
    // CreateNativeWindow turns this into the window flag.
    m_fullscreen = fullscreen;
    return;
  }
  if (fullscreen == IsFullscreen()) return;
  // If SDL refuses the switch, the old mode stays recorded.
  if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) m_fullscreen = fullscreen;
  Render();
}

void SdlBackend::HandleKey(const SDL_KeyboardEvent& key) {
  const bool down = key.type == SDL_KEYDOWN;
  const SDL_Keymod mod = static_cast<SDL_Keymod>(key.keysym.mod);
  const bool enter = key.keysym.scancode == SDL_SCANCODE_RETURN || key.keysym.scancode == SDL_SCANCODE_KP_ENTER;
  // Alt+Enter switches between the window and full screen; the game never sees it.
  if (enter && down && (mod & KMOD_ALT) != 0) {
    // Holding the keys down sends repeats, which would flip the mode back and forth.
    if (!key.repeat) ToggleFullscreen();
    input::KeyTakenByBackend();
    m_swallowReturnUp = true;
    return;
  }
  // Tested by the flag and not by Alt, which may have been let go before Enter.
  if (enter && !down && m_swallowReturnUp) {
    m_swallowReturnUp = false;
    return;
  }
  const std::uint32_t vk = VirtualKeyFromSdl(key.keysym.sym, key.keysym.scancode, (mod & KMOD_NUM) != 0);
  // Keys without a virtual key code are dropped.
  if (vk == 0) return;
  input::Modifiers((mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0);
  // The left Alt is the menu key; the right one is AltGr on most keyboards here.
  const bool altHeld = (mod & KMOD_LALT) != 0;
  // F10 counts as a system key even without Alt. The scancode is tested too because the modifier
  // bit is already cleared when Alt itself is released.
  const bool sys = altHeld || key.keysym.scancode == SDL_SCANCODE_LALT || vk == VK_F10;
  input::Key(vk, down, key.repeat != 0, altHeld || key.keysym.scancode == SDL_SCANCODE_LALT, sys);
  input::Toggles((mod & KMOD_NUM) != 0, (mod & KMOD_CAPS) != 0, (mod & KMOD_SCROLL) != 0);
}

void SdlBackend::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // Closing is only requested here; the window stays until DestroyNativeWindow is called.
      input::Close();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: input::Close(); break;
        // The screen saver may start only while the game is in the background.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SDL_DisableScreenSaver();
          input::Activate(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SDL_EnableScreenSaver();
          input::Activate(false);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          Render();
          input::Expose();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Render();
          if (m_cursor) ApplyCursor(m_cursor);  // the cursor grows with the picture
          break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event.key);
      break;
    case SDL_TEXTINPUT:
      if ((SDL_GetModState() & KMOD_LALT) != 0) break;  // Alt+letter is a system key, not a character
      // One event can carry several characters. The cast keeps codes above 127 positive: 0xE9 is
      // passed as 233, not -23.
      for (char c : Utf8ToWindows1252(event.text.text)) input::Char(static_cast<std::uint8_t>(c));
      break;
    case SDL_MOUSEMOTION: {
      // SDL also reports touches as mouse motion; those moves are left out.
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      m_lastMouse = ToPicture(event.motion.x, event.motion.y);
      input::MouseMove(m_lastMouse.x, m_lastMouse.y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = -1;
      if (event.button.button == SDL_BUTTON_LEFT) button = 0;
      if (event.button.button == SDL_BUTTON_RIGHT) button = 1;
      if (event.button.button == SDL_BUTTON_MIDDLE) button = 2;
      // Extra buttons such as the side buttons are ignored.
      if (button < 0) break;
      m_lastMouse = ToPicture(event.button.x, event.button.y);
      input::MouseButton(button, event.type == SDL_MOUSEBUTTONDOWN, m_lastMouse.x, m_lastMouse.y);
      break;
    }
    case SDL_MOUSEWHEEL: {
      int notches = event.wheel.y;
      // With reversed scrolling SDL flips the sign; this turns it back.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      input::MouseWheel(notches, m_lastMouse.x, m_lastMouse.y);
      break;
    }
    default:
      break;
  }
}

SDL_Cursor* SdlBackend::CursorFor(const Cursor& cursor, int scale) {
  auto it = m_cursors.find(cursor.id);
  if (it != m_cursors.end() && it->second.first == scale) return it->second.second;
  if (it != m_cursors.end()) {
    // Built for another scale, so it is replaced below.
    SDL_FreeCursor(it->second.second);
    m_cursors.erase(it);
  }
  // Bounds the cache at 64 cursors by emptying it; cursors are rebuilt when next asked for.
  if (m_cursors.size() >= 64) ReleaseCursors();
  const ArgbImage& image = cursor.image;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width * scale, image.height * scale, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    // The surface's pitch is in bytes and may include padding, so the row start is found in bytes.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      // Integer division repeats pixels: at scale 3, columns 0 to 2 read source column 0 and
      // columns 3 to 5 read column 1.
      row[x] = image.pixels[static_cast<std::size_t>(y / scale) * image.width + x / scale];
    }
  }
  SDL_UnlockSurface(surface);
  // The hot spot grows too: (5, 2) at scale 3 becomes (15, 6).
  SDL_Cursor* made = SDL_CreateColorCursor(surface, cursor.hotX * scale, cursor.hotY * scale);
  SDL_FreeSurface(surface);
  // A failure is not stored, so the next call tries again.
  if (made) m_cursors[cursor.id] = {scale, made};
  return made;
}

void SdlBackend::ReleaseCursors() {
  // Switches to the default first, so that no cursor is freed while in use.
  SDL_SetCursor(SDL_GetDefaultCursor());
  for (auto& [id, entry] : m_cursors) SDL_FreeCursor(entry.second);
  m_cursors.clear();
  if (m_arrow) SDL_FreeCursor(m_arrow);
  m_arrow = nullptr;
}

void SdlBackend::ApplyCursor(const CursorHandle& cursor) {
  // Stored even when null, so a later size change does not bring a hidden cursor back.
  m_cursor = cursor;
  if (!cursor) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_Cursor* sdl = nullptr;
  if (cursor->kind == Cursor::Kind::Arrow) {
    if (!m_arrow) m_arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    sdl = m_arrow ? m_arrow : SDL_GetDefaultCursor();
  } else {
    // Cursor pixels are picture pixels: scale them with the picture.
    int ww = 0, dw = 0;
    if (m_window) SDL_GetWindowSize(m_window, &ww, nullptr);
    const Viewport vp = CurrentViewport(&dw, nullptr);
    int scale = vp.scale;
    if (ww > 0 && dw > ww) scale = std::max(1, scale * ww / dw);  // SDL sizes cursors in window points
    // With scale 4, a window 1280 units wide and a drawable of 2560 pixels, the cursor is built at
    // scale 2. The clamp keeps it between 1 and 8.
    sdl = CursorFor(*cursor, std::clamp(scale, 1, 8));
  }
  if (sdl) SDL_SetCursor(sdl);
  SDL_ShowCursor(SDL_ENABLE);
}

bool SdlBackend::IsFullscreen() const {
  if (!m_window) return m_fullscreen;
  // The desktop mask contains the plain full-screen bit, so either mode gives true.
  return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlBackend::TakesUserInput() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  // These two drivers have no real screen or keyboard behind them; null means that no video driver
  // is running.
  return driver != nullptr && std::string_view(driver) != "dummy" && std::string_view(driver) != "offscreen";
}

int SdlBackend::ShowMessageBox(const MessageBoxRequest& request) {
  std::vector<SDL_MessageBoxButtonData> buttons;
  // A copy, so that an OK button can be added. The button data points into its strings, so it must
  // stay unchanged until the box closes.
  std::vector<MessageBoxButton> source = request.buttons;
  if (source.empty()) source.push_back(MessageBoxButton{IDOK, "OK"});
  for (const MessageBoxButton& b : source) {
    Uint32 flags = 0;
    if (b.id == request.defaultId) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (b.id == request.escapeId) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons.push_back(SDL_MessageBoxButtonData{flags, b.id, b.text.c_str()});
  }
  Uint32 flags = 0;
  switch (request.icon) {
    case MessageBoxIcon::Error: flags = SDL_MESSAGEBOX_ERROR; break;
    case MessageBoxIcon::Warning: flags = SDL_MESSAGEBOX_WARNING; break;
    case MessageBoxIcon::Information:
    case MessageBoxIcon::Question: flags = SDL_MESSAGEBOX_INFORMATION; break;
    case MessageBoxIcon::None: break;
  }
  flags |= SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  const SDL_MessageBoxData data{flags,
                                m_window,
                                request.title.c_str(),
                                request.text.c_str(),
                                static_cast<int>(buttons.size()),
                                buttons.data(),
                                nullptr};
  int chosen = -1;
  if (SDL_ShowMessageBox(&data, &chosen) != 0) return -1;
  // Closing the box without pressing a button leaves a negative id, which counts as the escape
  // choice.
  return chosen < 0 ? request.escapeId : chosen;
}

}  // namespace

// The caller owns the returned object; null means that Init failed and error, if given, holds the
// reason.
IWindowBackend* CreateSdlBackend(const WindowOptions& options, std::string* error) {
  auto* backend = new SdlBackend;
  if (!backend->Init(options, error)) {
    delete backend;
    return nullptr;
  }
  return backend;
}

}  // namespace platform::detail
