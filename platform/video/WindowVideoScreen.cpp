/*
 * Connects the video player to the window's message queue, the picture output and the system
 * clock. Poll empties the queue and reduces it to one answer, in which closing outranks Escape.
 */
#include "platform/video/WindowVideoScreen.h"

#include <chrono>
#include <thread>

#include "platform/window/Clock.h"
#include "platform/window/Window.h"

namespace platform {

namespace {

// Covers the keyboard and mouse message ranges; Poll looks for Escape before it asks this.
bool IsInput(std::uint32_t message) {
  return (message >= WM_KEYDOWN && message <= WM_SYSCHAR) || (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL);
}

}  // namespace

void WindowVideoScreen::Show(const ArgbImage& picture) { ShowPicture(picture); }

IVideoScreen::Input WindowVideoScreen::Poll() {
  Input input = Input::kNone;
  Message message;
  while (PeekMessage(message, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The message was removed by the peek, so it is posted again for the program's own loop.
      // Returning at once matters: another round here would fetch it again.
      PostQuitMessage(static_cast<int>(message.wParam));
      return Input::kClose;
    }
    if (message.message == WM_CLOSE) {
      PostMessage(message.window, WM_CLOSE, message.wParam, message.lParam);
      return Input::kClose;
    }
    if ((message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && message.wParam == VK_ESCAPE) {
      input = Input::kSkip;
      continue;  // the rest of the queue's input goes with it
    }
    if (IsInput(message.message)) continue;
    DispatchMessage(message);
  }
  // A key held down since before the video started sends no new message.
  if ((GetKeyState(VK_ESCAPE) & 0x8000) != 0) input = Input::kSkip;
  return input;
}

std::uint32_t SystemVideoClock::NowMs() { return TimeGetTime(); }

void SystemVideoClock::SleepMs(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace platform
