// The back end without a window: nothing comes in but what is posted, and
// frames are only kept (by the window system) for screenshots.
#include <condition_variable>
#include <mutex>

#include "platform/window/Backend.h"

namespace platform::detail {
namespace {

class NullBackend final : public IWindowBackend {
 public:
  bool CreateNativeWindow(WindowHandle, const std::string&, const IconHandle&, const CursorHandle&) override {
    return true;
  }
  void DestroyNativeWindow(WindowHandle) override {}
  void SetTitle(const std::string&) override {}
  void PumpEvents() override {}
  void WaitEvents() override {
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_woken; });
    m_woken = false;
  }
  void WakeUp() override {
    {
      std::lock_guard lock(m_mutex);
      m_woken = true;
    }
    m_wake.notify_all();
  }
  void ApplyCursor(const CursorHandle&) override {}
  int ShowMessageBox(const MessageBoxRequest&) override { return -1; }
  bool TakesUserInput() const override { return false; }
  void Show(const ArgbImage&) override {}
  void SetFullscreen(bool fullscreen) override { m_fullscreen = fullscreen; }
  bool IsFullscreen() const override { return m_fullscreen; }

 private:
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_woken = false;
  bool m_fullscreen = false;
};

}  // namespace

IWindowBackend* CreateNullBackend() { return new NullBackend; }

}  // namespace platform::detail
