#pragma once
// Inside the window system: what a back end (SDL or null) provides. Not for
// the game; the window system calls these.
#include <string>

#include "platform/display/Presenter.h"
#include "platform/window/Cursor.h"
#include "platform/window/Image.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace platform::detail {

class IWindowBackend {
 public:
  virtual ~IWindowBackend() = default;
  // The real window for a top-level window; false when there can be no more.
  virtual bool CreateNativeWindow(WindowHandle handle, const std::string& title, const IconHandle& icon,
                                  const CursorHandle& cursor) = 0;
  virtual void DestroyNativeWindow(WindowHandle handle) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // Turns the pending native events into input (see Window.h's input functions).
  virtual void PumpEvents() = 0;
  // Blocks until native events may be pending or WakeUp was called.
  virtual void WaitEvents() = 0;
  // May be called from any thread.
  virtual void WakeUp() = 0;
  virtual void ApplyCursor(const CursorHandle& cursor) = 0;
  // Shows a box on the screen; -1 when that is not possible.
  virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
  // Whether a person can give input: false for a driver without a screen
  // (SDL's "dummy" and "offscreen") and for the null back end.
  virtual bool TakesUserInput() const = 0;
  // Shows a finished frame of 32-bit pixels.
  virtual void Show(const ArgbImage& frame) = 0;
  // Desktop full screen on or off for the game's window.
  virtual void SetFullscreen(bool fullscreen) = 0;
  // Whether the window is in full screen now.
  virtual bool IsFullscreen() const = 0;
};

// The back ends.
IWindowBackend* CreateNullBackend();
IWindowBackend* CreateSdlBackend(const WindowOptions& options, std::string* error);

// Draws the visible dialog windows over a frame (both back ends show them).
void DrawDialogs(ArgbImage& frame);
bool AnyDialogShown();

}  // namespace platform::detail
