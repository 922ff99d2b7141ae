// The menus with the generated data set: one frame of a running transition
// (elements advanced, background and elements drawn, the flip), and the
// program's start-up up to the first frame of the title transition, without
// the intro.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/base/DataPaths.h"
#include "platform/pe/ResourceModule.h"
#include "platform/window/Window.h"
#include "soccer/app/Cursors.h"
#include "soccer/app/ProgramDialogs.h"
#include "soccer/frontend/FETransition.h"
#include "soccer/frontend/FrontEnd.h"
#include "soccer/graphics/Library.h"
#include "soccer/match/RefereeTeam.h"
#include "soccer/match/Soccer.h"

namespace {

CSoccer g_game;

// What the front door does before the application runs, and the window system.
void Prepare() {
  static const bool once = [] {
    // The sound device of a machine without one: SDL's silent driver.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::SetDataFolder(GENERATED_DATA_SET);
    RegisterRefereeTeamResource();
    RegisterProgramDialogs();
    RegisterProgramCursorsAndIcon();
    return true;
  }();
  (void)once;
  platform::InitWindowSystem(platform::WindowOptions{.headless = true});
  g_game.m_directMatch = false;
  g_game.m_frontEnd = &FrontEndForApplication();
}

void Stop() {
  g_game.Terminate();
  LeaveFrontEnd();
  g_game.m_created = false;
  g_game.m_window = 0;
  platform::ShutdownWindowSystem();
}

// Libraries loaded, window made, start-up run (catalogue, display, palette,
// the title transition started) and its first frame drawn and flipped.
void BM_StartUpToFirstMenuFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Prepare();
    state.ResumeTiming();
    LoadResourceLibraries();
    if (!g_game.Create(platform::ProgramModule(), nullptr, "", 1) || g_game.m_idleHandler == nullptr) {
      state.SkipWithError("the menus did not start");
      break;
    }
    g_game.m_idleHandler->OnIdle(1000, 16);
    state.PauseTiming();
    Stop();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpToFirstMenuFrame)->Unit(benchmark::kMillisecond);

void BM_TransitionFrame(benchmark::State& state) {
  Prepare();
  LoadResourceLibraries();
  if (!g_game.Create(platform::ProgramModule(), nullptr, "", 1)) {
    state.SkipWithError("the menus did not start");
    return;
  }
  CFETransition& title = FrontEnd().mainIn0;
  std::uint32_t now = 1000;
  for (auto _ : state) {
    if (g_game.m_idleHandler != &title) {
      state.PauseTiming();
      title.Start();
      title.Install();
      state.ResumeTiming();
    }
    now += 16;
    title.OnIdle(now, 16);
  }
  Stop();
}
BENCHMARK(BM_TransitionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
