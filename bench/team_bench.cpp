// Building the two teams of a match at match start (players with their own
// colour tables, the kit clash) and the formation work that runs during play:
// fitting a formation after a sending-off and a phase change with a lateral
// shift, as a tactical command or a change of ball possession causes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>

#include "soccer/ai/Player.h"
#include "soccer/match/Team.h"
#include "soccer/match/TeamParser.h"
#include "tools/sdbwriter/SdbWriter.h"

namespace {

const PaletteRange& Palette() {
  static const std::array<std::uint8_t, 1024> entries = [] {
    std::array<std::uint8_t, 1024> e{};
    for (int i = 0; i < 1024; ++i) e[i] = std::uint8_t(i * 37);
    return e;
  }();
  static const PaletteRange range{entries.data(), 0, 254};
  return range;
}

CTeamParser Description(const char* id, int players) {
  const std::vector<std::uint8_t> chunk = sdbwriter::TeamChunk(sdbwriter::SampleTeam(id, id, players));
  CTeamParser description;
  description.Parse(chunk.data(), chunk.size());
  return description;
}

// Two teams of 22 (11 on the bench), the same home shirts so that the clash
// recolours team 1.
void BM_BuildMatchTeams(benchmark::State& state) {
  const CTeamParser home = Description("HOM", 22);
  const CTeamParser away = Description("AWY", 22);
  for (auto _ : state) {
    CTeam team0(nullptr, home, 0, CTeam::kDefendsNearGoal, Palette());
    CTeam team1(nullptr, away, 1, CTeam::kDefendsFarGoal, Palette());
    ResolveKitClash(team0, team1, Palette());
    team0.SelectFormation();
    team1.SelectFormation();
    benchmark::DoNotOptimize(team1.m_players.data());
  }
}
BENCHMARK(BM_BuildMatchTeams)->Unit(benchmark::kMillisecond);

void BM_PhaseChangeWithShift(benchmark::State& state) {
  const CTeamParser description = Description("HOM", 11);
  CTeam team(nullptr, description, 0, CTeam::kDefendsNearGoal, Palette());
  team.SelectFormation();
  team.SetPhase(1, true, false);
  team.Command(3);
  int phase = 0;
  for (auto _ : state) {
    team.SetPhase(phase, true, false);
    phase ^= 1;  // stays on the defending side, so the shift is kept
    benchmark::DoNotOptimize(team.m_players[5]->m_formationPosition);
  }
}
BENCHMARK(BM_PhaseChangeWithShift);

void BM_SelectFormation(benchmark::State& state) {
  const CTeamParser description = Description("HOM", 11);
  CTeam team(nullptr, description, 0, CTeam::kDefendsNearGoal, Palette());
  team.DeletePlayer(4);
  for (auto _ : state) benchmark::DoNotOptimize(team.SelectFormation());
}
BENCHMARK(BM_SelectFormation);

}  // namespace
