// The application's loop on the SDL back end (dummy video driver): SDL's quit
// event and the window's close button end the run cleanly.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/window/Window.h"
#include "soccer/app/Application.h"

namespace {

// Runs the application's loop until an SDL event ends it, first a plain quit and then a window
// close. The subclass pushes that event itself on its third idle call and logs the closing hooks,
// whose order the test compares. Each run has its own start and shutdown of the window system.
class QuittingApp : public CApplication {
 public:
  explicit QuittingApp(Uint8 windowEvent) : m_windowEvent(windowEvent) {}
  void OnIdle(std::uint32_t, std::uint32_t) override {
    if (++m_frames != 3) return;
    SDL_Event e{};
    if (m_windowEvent == 0) {
      e.type = SDL_QUIT;
    } else {
      e.type = SDL_WINDOWEVENT;
      e.window.event = m_windowEvent;
    }
    SDL_PushEvent(&e);
  }
  void OnClose() override { m_log.push_back("OnClose"); }
  void OnDestroy() override { m_log.push_back("OnDestroy"); }
  void Terminate() override { m_log.push_back("Terminate"); }

  Uint8 m_windowEvent;
  int m_frames = 0;
  std::vector<std::string> m_log;
};

TEST(SdlLoop, QuitAndTheCloseButtonEndTheRunWithZero) {
  // The final 0 keeps a driver already chosen in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  for (Uint8 event : {Uint8{0}, Uint8{SDL_WINDOWEVENT_CLOSE}}) {
    std::string error;
    ASSERT_TRUE(platform::InitWindowSystem(platform::WindowOptions{.vsync = false}, &error)) << error;
    {
      // The inner block destroys the application before the window system shuts down.
      QuittingApp app(event);
      EXPECT_EQ(app.Run(nullptr, nullptr, "", 1), 0);
      EXPECT_EQ(app.m_frames, 3);
      const std::vector<std::string> expected = {"OnClose", "OnDestroy", "Terminate"};
      EXPECT_EQ(app.m_log, expected);
      EXPECT_EQ(platform::GetMainWindow(), 0u);
    }
    platform::ShutdownWindowSystem();
  }
}

}  // namespace
