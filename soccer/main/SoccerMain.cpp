// The front door of the game: reads the command line, opens the window system
// and runs the application.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/DataPaths.h"
#include "platform/base/Rand.h"
#include "platform/display/Presenter.h"
#include "platform/pe/ResourceModule.h"
#include "platform/window/Screenshot.h"
#include "platform/window/Window.h"
#include "soccer/app/Application.h"
#include "soccer/graphics/Display.h"
#include "soccer/graphics/Library.h"
#include "soccer/main/Options.h"

namespace {

// Until the game's own application takes its place: the window, the display
// in 640 x 480 x 8 and frames that clear the back buffer and flip it.
class CFrontDoorApp : public CApplication {
 public:
  const char* GetTitle() override { return "Korvalen"; }

  bool Initialize() override {
    using namespace platform;
    if (Failed(g_DirectDraw.Create(m_window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWREBOOT))) return false;
    if (Failed(g_DirectDraw->SetDisplayMode(640, 480, 8))) return false;
    return !Failed(g_Screen.CreatePrimary(1, g_DirectDraw));
  }

  void OnIdle(std::uint32_t, std::uint32_t) override {
    if (!g_Screen || !g_Screen.m_backBuffer) return;
    ClearSurface(g_Screen.m_backBuffer, 0);
    g_Screen->Flip(nullptr, platform::DDFLIP_WAIT);
  }

  void Terminate() override {
    g_Screen.m_backBuffer.Release();
    g_Screen.Release();
    g_DirectDraw.Release();
  }
};

CFrontDoorApp g_frontDoorApp;

std::string JoinCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (!line.empty()) line += ' ';
    line += argv[i];
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  SoccerOptions options;
  std::string error;
  if (!ParseSoccerOptions(args, options, error)) {
    std::fprintf(stderr, "soccer: %s\n%s", error.c_str(), SoccerUsage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(SoccerUsage().c_str(), stdout);
    return 0;
  }

  if (!options.dataFolder.empty()) platform::SetDataFolder(options.dataFolder);
  if (options.seed) platform::SRand(*options.seed);
  LoadResourceLibraries();

  platform::WindowOptions window;
  window.fullscreen = options.fullscreen;
  window.scale = options.scale;
  window.vsync = options.vsync;
  if (!platform::InitWindowSystem(window, &error)) {
    std::fprintf(stderr, "soccer: %s\n", error.c_str());
    return 1;
  }
  platform::SetPresenter(&platform::GetWindowPresenter());
  platform::SetFrameLimit(options.frames);

  const int result = g_application->Run(platform::ProgramModule(), nullptr, JoinCommandLine(argc, argv), 1);

  int status = result;
  if (!options.screenshot.empty() && !platform::SaveScreenshot(options.screenshot, &error)) {
    std::fprintf(stderr, "soccer: %s\n", error.c_str());
    status = 1;
  }
  platform::SetPresenter(nullptr);
  platform::ShutdownWindowSystem();
  return status;
}
