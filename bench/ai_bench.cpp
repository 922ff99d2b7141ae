// The ball and the players of a match of the generated data set: one ball
// step, each prediction query (the decisions ask them many times a frame),
// one frame of 22 players running across the pitch with their action
// cycles, steering and avoidance, and one frame of a computer match in open
// play, where all 22 decide for themselves.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/DataPaths.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/MovementActions.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/tests/AiFixture.h"
#include "soccer/match/Match.h"
#include "soccer/match/MatchRunner.h"
#include "soccer/match/Team.h"
#include "soccer/match/TeamDatabase.h"
#include "soccer/rules/StateNormal.h"

namespace {

std::unique_ptr<CMatch> StartMatch(bool openPlay = true) {
  static bool loaded = [] {
    platform::SetDataFolder(GENERATED_DATA_SET);
    std::string error;
    return LoadSimulationData(error);
  }();
  MatchSettings settings;
  settings.databasePath = platform::FindDataFile("SOCCER.SDB").value_or("");
  std::vector<TeamCatalogueEntry> catalogue;
  if (!loaded || !ScanTeamCatalogue(settings.databasePath, catalogue) || catalogue.size() < 2) return nullptr;
  settings.homeTeam = catalogue[0].m_offset;
  settings.awayTeam = catalogue[1].m_offset;
  settings.autoPlay = true;
  auto match = std::make_unique<CMatch>();
  if (!match->Start(settings)) return nullptr;
  if (openPlay) match->SetState(std::make_unique<OpenPlayState>(match.get()), true);
  return match;
}

// A ball in flight that lands, bounces and rolls; placed again when it stops.
void BM_BallStep(benchmark::State& state) {
  auto match = StartMatch();
  if (match == nullptr) {
    state.SkipWithError("the generated data set cannot be read");
    return;
  }
  CBall& ball = *match->m_ball;
  for (auto _ : state) {
    if (ball.m_speed == 0.0) {
      ball.SetPosition(Vector3(0, 30, 0.5));
      ball.Kick(Vector3(3, 14, 6));
    }
    ball.Step(20);
    benchmark::DoNotOptimize(ball.m_position);
  }
}
BENCHMARK(BM_BallStep);

// Each query on a ball in the air and on a rolling one.
template <class Query>
void RunQuery(benchmark::State& state, Query query) {
  auto match = StartMatch();
  if (match == nullptr) {
    state.SkipWithError("the generated data set cannot be read");
    return;
  }
  CBall& ball = *match->m_ball;
  ball.SetPosition(Vector3(-5, 40, 1.0));
  ball.Kick(Vector3(2, 12, 4));
  CBall rolling(match.get(), Vector3(5, 40, 0));
  rolling.Kick(Vector3(-1, 9, 0));
  Vector3 point(3, 55, 0);
  for (auto _ : state) {
    point.x = -point.x;  // a new question every time
    benchmark::DoNotOptimize(query(ball, point));
    benchmark::DoNotOptimize(query(rolling, point));
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

void BM_VelocityToReach(benchmark::State& s) {
  RunQuery(s, [](const CBall& b, const Vector3& p) { return b.VelocityToReach(p, 1.1); });
}
void BM_RollVelocityTo(benchmark::State& s) {
  RunQuery(s, [](const CBall& b, const Vector3& p) { return b.RollVelocityTo(p); });
}
void BM_RangeFor(benchmark::State& s) {
  RunQuery(s, [](const CBall& b, const Vector3& p) { return b.RangeFor(22.0 + p.x * 0.01, 0.5236); });
}
void BM_PositionAfter(benchmark::State& s) {
  RunQuery(s, [](const CBall& b, const Vector3& p) { return b.PositionAfter(0.62 + p.x * 0.01); });
}
void BM_LandingPoint(benchmark::State& s) {
  RunQuery(s, [](const CBall& b, const Vector3& p) { return b.LandingPoint(p.x > 0 ? 0.0 : 3.22); });
}
void BM_TimeToReach(benchmark::State& s) {
  RunQuery(s, [](const CBall& b, const Vector3& p) { return b.TimeToReach(p); });
}
void BM_InterceptPoint(benchmark::State& s) {
  RunQuery(s, [](const CBall& b, const Vector3& p) { return b.InterceptPoint(p); });
}
void BM_NearestPointOnLastStep(benchmark::State& s) {
  RunQuery(s, [](const CBall& b, const Vector3& p) { return b.NearestPointOnLastStep(p); });
}
BENCHMARK(BM_VelocityToReach);
BENCHMARK(BM_RollVelocityTo);
BENCHMARK(BM_RangeFor);
BENCHMARK(BM_PositionAfter);
BENCHMARK(BM_LandingPoint);
BENCHMARK(BM_TimeToReach);
BENCHMARK(BM_InterceptPoint);
BENCHMARK(BM_NearestPointOnLastStep);

// One whole frame of the match (timers, ball, the teams' position ratings,
// every sprite's update) with the 22 players running to points across the
// pitch and crossing each other's paths; a player who arrives is sent on.
void BM_FrameOf22Runners(benchmark::State& state) {
  auto match = StartMatch();
  if (match == nullptr) {
    state.SkipWithError("the generated data set cannot be read");
    return;
  }
  std::vector<CPlayer*> players;
  for (CTeam* team : match->m_teams)
    for (CPlayer* p : team->m_players) players.push_back(p);
  auto sendOn = [&](CPlayer& p, std::size_t i, int leg) {
    const double x = (double(i % 11) - 5.0) * 5.0;
    const double y = leg % 2 == 0 ? 15.0 + double(i) : 85.0 - double(i);
    p.SetAction(std::make_unique<CActionRunTo>(&p, x, y, 6.0 + double(i % 3), 2.0, i % 2 == 0));
  };
  std::vector<int> legs(players.size(), 0);
  for (std::size_t i = 0; i < players.size(); ++i) {
    CPlayer& p = *players[i];
    p.PlaceAt(Vector3((double(i % 11) - 5.0) * 5.0, i < 11 ? 20.0 : 80.0, 0.0));
    p.m_frozen = false;
    sendOn(p, i, i < 11 ? 1 : 0);
  }
  match->m_ball->SetPosition(Vector3(-30, 2, 0));
  for (auto _ : state) {
    match->Frame(20);
    for (std::size_t i = 0; i < players.size(); ++i) {
      if (players[i]->m_action != nullptr && players[i]->m_action->IsDone()) sendOn(*players[i], i, ++legs[i]);
    }
  }
}
BENCHMARK(BM_FrameOf22Runners)->Unit(benchmark::kMicrosecond);

// One whole frame of a computer match once the kick-off has been taken: the
// 22 players rate their candidates at every decision point (every frame
// while they stand or run) and build the best. A match that leaves open play
// is played on to its next open play outside the timing.
void BM_FrameOf22DecidingPlayers(benchmark::State& state) {
  auto match = StartMatch(false);
  if (match == nullptr) {
    state.SkipWithError("the generated data set cannot be read");
    return;
  }
  auto inOpenPlay = [&] { return dynamic_cast<CStateNormal*>(match->GetState()) != nullptr; };
  auto toOpenPlay = [&] {
    for (int i = 0; i < 20000 && !inOpenPlay() && !match->IsOver(); ++i) match->Frame(20);
  };
  toOpenPlay();
  for (auto _ : state) {
    match->Frame(20);
    if (!inOpenPlay()) {
      state.PauseTiming();
      toOpenPlay();
      if (match->IsOver()) {
        match = StartMatch(false);
        toOpenPlay();
      }
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FrameOf22DecidingPlayers)->Unit(benchmark::kMicrosecond);

}  // namespace
