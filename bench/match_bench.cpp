// The match with the generated data set: one whole frame (update and drawing
// at 640 x 480, without the flip) and the match start up to its first frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/base/DataPaths.h"
#include "platform/pe/ResourceModule.h"
#include "platform/window/Window.h"
#include "soccer/app/Cursors.h"
#include "soccer/app/FrontEndSettings.h"
#include "soccer/app/ProgramDialogs.h"
#include "soccer/graphics/Library.h"
#include "soccer/match/RefereeTeam.h"
#include "soccer/match/Soccer.h"
#include "soccer/match/TeamDatabase.h"

namespace {

CSoccer* Game() {
  static CSoccer* game = [] {
    platform::SetDataFolder(GENERATED_DATA_SET);
    LoadResourceLibraries();
    RegisterRefereeTeamResource();
    RegisterProgramDialogs();
    RegisterProgramCursorsAndIcon();
    g_MatchSeed = [] { return 1u; };
    g_DatabasePath = platform::FindDataFile("SOCCER.SDB").value_or("");
    std::vector<TeamCatalogueEntry> catalogue;
    if (ScanTeamCatalogue(g_DatabasePath, catalogue)) {
      g_FrontEndSettings.m_homeTeam = catalogue[0].m_offset;
      g_FrontEndSettings.m_awayTeam = catalogue[1].m_offset;
    }
    // The window system without a window on the screen; the program's start-up
    // makes the window, takes over the display and starts a first match.
    platform::WindowOptions options;
    options.headless = true;
    platform::InitWindowSystem(options);
    auto* soccer = new CSoccer;
    soccer->m_instance = platform::ProgramModule();
    soccer->m_flipFrames = false;
    if (soccer->Create(platform::ProgramModule(), nullptr, "", 1)) soccer->ReturnToFrontEnd(0);
    return soccer;
  }();
  return game;
}

void BM_MatchFrame(benchmark::State& state) {
  CSoccer* game = Game();
  if (!game->StartMatch()) {
    state.SkipWithError("the match did not start");
    return;
  }
  std::uint32_t now = 1000;
  for (auto _ : state) {
    now += 16;
    game->OnIdle(now, 16);
  }
  game->ReturnToFrontEnd(0);
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

void BM_StartMatch(benchmark::State& state) {
  CSoccer* game = Game();
  for (auto _ : state) {
    if (!game->StartMatch()) {
      state.SkipWithError("the match did not start");
      return;
    }
    game->OnIdle(2000, 16);
    state.PauseTiming();
    game->ReturnToFrontEnd(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartMatch)->Unit(benchmark::kMillisecond);

}  // namespace
