// Fuzzes the building of a match team from a team chunk as a network peer
// could send it: parse, build, then put the team through formation fitting,
// phases, commands and the list changes of a match. Unusual kits, skins, hair
// colours, formation bytes and player counts must neither crash nor read past
// a list.
#include <array>
#include <cstddef>
#include <cstdint>

#include "soccer/ai/Player.h"
#include "soccer/match/Team.h"
#include "soccer/match/TeamParser.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CTeamParser description;
  if (!description.Parse(data, size)) return 0;
  // The last byte picks the goal line, so both mirrorings are reached.
  const bool far = size > 0 && (data[size - 1] & 1) != 0;
  CTeam team(nullptr, description, far ? 1 : 0, far ? CTeam::kDefendsFarGoal : CTeam::kDefendsNearGoal,
             Palette());
  if (!team.IsValid()) return 0;
  team.SelectFormation();
  for (int phase = -1; phase <= 4; ++phase) team.SetPhase(phase, true, true);
  for (int code = -1; code <= 4; ++code) team.Command(code);
  team.NearestPlayerTo(Vector3(0, 50, 0));
  if (team.ReserveCount() > 0) team.ReserveToPlayer(0, 3);
  team.DeletePlayer(team.PlayerCount() - 1);
  team.DeletePlayer(0);
  team.SelectFormation();
  team.SetPhase(2, true, false);
  team.AllAtHomePositions(1.0);
  return 0;
}
