// Fuzzes what a network client does with the server's ball and player
// updates: every record of the input is handed to the ball or to the player
// it names, as the network layer would, and the match plays a frame after
// each. Nothing may crash, and no position may stop being a number: a ball
// or a player lost at NaN would be lost for the rest of the match.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/DataPaths.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/Referee.h"
#include "soccer/ai/fuzz/UpdateBytes.h"
#include "soccer/match/Match.h"
#include "soccer/match/MatchRunner.h"
#include "soccer/match/Team.h"
#include "soccer/match/TeamDatabase.h"

namespace {

// One client match of the generated data set for the whole run, with every
// player on the pitch running his action cycle.
CMatch* ClientMatch() {
  static std::unique_ptr<CMatch> match = [] {
    platform::SetDataFolder(GENERATED_DATA_SET);
    std::string error;
    if (!LoadSimulationData(error)) std::abort();
    MatchSettings settings;
    settings.databasePath = platform::FindDataFile("SOCCER.SDB").value_or("");
    std::vector<TeamCatalogueEntry> catalogue;
    if (!ScanTeamCatalogue(settings.databasePath, catalogue) || catalogue.size() < 2) std::abort();
    settings.homeTeam = catalogue[0].m_offset;
    settings.awayTeam = catalogue[1].m_offset;
    settings.autoPlay = true;
    settings.networkMode = kNetworkClient;
    auto m = std::make_unique<CMatch>();
    if (!m->Start(settings)) std::abort();
    for (CTeam* team : m->m_teams)
      for (CPlayer* p : team->m_players) p->m_frozen = false;
    m->m_referee->m_frozen = false;
    return m;
  }();
  return match.get();
}

void CheckFinite(const CMatch& match) {
  if (!IsFinite(match.m_ball->m_position) || !std::isfinite(match.m_ball->m_speed)) __builtin_trap();
  for (const CTeam* team : match.m_teams)
    for (const CPlayer* p : team->m_players)
      if (!IsFinite(p->m_position) || !IsFinite(p->m_heading)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CMatch& match = *ClientMatch();
  // Every input starts from a fresh sequence, so that its updates are heard.
  match.m_ball->m_lastUpdateSequence = 0;
  for (CTeam* team : match.m_teams)
    for (CPlayer* p : team->m_players) p->m_lastUpdateSequence = 0;
  match.m_referee->m_lastUpdateSequence = 0;

  updatebytes::Reader reader(data, size);
  while (reader.Has(1)) {
    const bool ball = (reader.U8() & 1) != 0;
    if (ball) {
      if (!reader.Has(updatebytes::kBallSize - 1)) break;
      match.m_ball->ApplyUpdate(updatebytes::ReadBall(reader));
    } else {
      if (!reader.Has(updatebytes::kPlayerSize - 1)) break;
      const PlayerUpdate update = updatebytes::ReadPlayer(reader);
      if (CPlayer* player = match.FindPlayer(update.team, update.playerIndex)) player->ApplyUpdate(update);
    }
    match.Frame(20);
    CheckFinite(match);
  }
  return 0;
}
