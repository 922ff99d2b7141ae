// One whole match in the simulation library, as korvalen-sim plays it: a
// computer-against-computer match of 3-minute halves at 20 ms a frame (18000
// frames), without a window. Frames per second of processor time are the
// items processed; the time per iteration is one match.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/base/DataPaths.h"
#include "soccer/match/Match.h"
#include "soccer/match/MatchRunner.h"
#include "soccer/match/TeamDatabase.h"

namespace {

bool Load(MatchSettings& settings) {
  static bool loaded = [] {
    platform::SetDataFolder(GENERATED_DATA_SET);
    std::string error;
    return LoadSimulationData(error);
  }();
  settings.databasePath = platform::FindDataFile("SOCCER.SDB").value_or("");
  std::vector<TeamCatalogueEntry> catalogue;
  if (!loaded || !ScanTeamCatalogue(settings.databasePath, catalogue)) return false;
  settings.homeTeam = catalogue[0].m_offset;
  settings.awayTeam = catalogue[1].m_offset;
  settings.matchMinutes = 6;
  settings.autoPlay = true;
  return true;
}

void BM_WholeMatch(benchmark::State& state) {
  MatchSettings settings;
  if (!Load(settings)) {
    state.SkipWithError("the generated data set cannot be read");
    return;
  }
  constexpr std::uint32_t kStepMs = 20;
  std::int64_t frames = 0;
  for (auto _ : state) {
    settings.seed = static_cast<std::uint32_t>(frames);
    CMatch match;
    if (!match.Start(settings)) {
      state.SkipWithError("the match did not start");
      return;
    }
    const std::int64_t count = static_cast<std::int64_t>(match.m_realMatchSeconds * 1000.0 / kStepMs);
    for (std::int64_t i = 0; i < count && !match.IsOver(); ++i) match.Frame(kStepMs);
    frames += match.FrameCount();
    benchmark::DoNotOptimize(match.m_goals);
  }
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond);

}  // namespace
