/*
 * Sets up a match from the loaded data, then lets tests arrange it and step it. The constructor
 * loads the data, resets the match and creates its sprites, in that order. The accessors hand out
 * the match's own objects, so placements act directly on what Run later advances.
 */
#include "soccer/match/tests/TrainingGround.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/DataPaths.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/match/MatchRunner.h"
#include "soccer/match/Team.h"
#include "soccer/match/TeamDatabase.h"

bool TrainingGround::LoadData(std::string* why) {
  static std::string error;
  // Both statics last for the process: the first call loads, and later calls return the same
  // result and reason, so a failed load is not retried.
  static const bool loaded = LoadSimulationData(error);
  if (why != nullptr) *why = error;
  return loaded;
}

MatchSettings TrainingGround::Settings(std::uint32_t seed, int minutes) {
  MatchSettings settings;
  settings.databasePath = platform::FindDataFile("SOCCER.SDB").value_or("");
  std::vector<TeamCatalogueEntry> catalogue;
  if (ScanTeamCatalogue(settings.databasePath, catalogue)) {
    settings.homeTeam = catalogue[0].m_offset;
    settings.awayTeam = catalogue[1].m_offset;
  }
  settings.matchMinutes = minutes;
  settings.autoPlay = true;
  settings.seed = seed;
  return settings;
}

TrainingGround::TrainingGround(std::uint32_t seed, CMatchHost* host, int minutes)
    : m_match(std::make_unique<CMatch>(host)) {
  std::string why;
  // EXPECT rather than ASSERT, since a constructor cannot use a fatal assertion; construction
  // carries on after a failure.
  EXPECT_TRUE(LoadData(&why)) << why;
  // Set up, but not begun: no state runs and the players wait frozen.
  m_match->ResetMatch(Settings(seed, minutes));
  EXPECT_TRUE(m_match->InitSprites(MatchLook{})) << "the generated data set does not make a match";
}

// The mask keeps the index to 0 or 1, so 2 gives team 0.
CTeam& TrainingGround::Team(int team) { return *m_match->m_teams[team & 1]; }

// at() throws on an index outside the line-up, including a negative one, which converts to a huge
// size_t.
CPlayer& TrainingGround::Player(int team, int index) { return *Team(team).m_players.at(std::size_t(index)); }

CBall& TrainingGround::Ball() { return *m_match->m_ball; }

void TrainingGround::Place(CPlayer& player, const Vector3& at, const Vector3& heading) {
  player.PlaceAt(at);
  player.m_heading = heading;
  player.m_flags &= ~kSpriteHidden;
  player.m_frozen = false;
}

void TrainingGround::PlaceBall(const Vector3& at) {
  if (m_match->GetBallOwner() != nullptr) m_match->SetBallOwner(nullptr, false);
  CBall& ball = Ball();
  ball.SetPosition(at);
  ball.m_speed = 0.0;
  ball.m_direction = Vector3();
}

void TrainingGround::Run(int frames, std::uint32_t stepMs) {
  for (int i = 0; i < frames; ++i) m_match->Frame(stepMs);
}

void TrainingGround::RunSeconds(double seconds, std::uint32_t stepMs) {
  // Rounds to the nearest frame: 0.25 s at 20 ms is 12.5, so 13 frames run. A zero step runs none
  // and avoids the division.
  const int frames = stepMs > 0 ? int(seconds * 1000.0 / stepMs + 0.5) : 0;
  Run(frames, stepMs);
}
