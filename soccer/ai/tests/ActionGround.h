#pragma once
// The training ground set up for the actions: open play (or a restart) that
// hands nobody an action and lets nobody decide for himself, so that each
// placed player does what the test gives him and nothing else; a host that
// keeps the sounds played; and the small steps the tests share.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "soccer/ai/Action.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/tests/AiFixture.h"
#include "soccer/match/Team.h"
#include "soccer/match/tests/TrainingGround.h"

// The state's answers.
struct PlayRules {
  bool inPlay = true;   // the ball may be taken, goes out and into the goals
  bool tackles = true;
};

class ActionGround {
 public:
  explicit ActionGround(std::uint32_t seed = 1, const PlayRules& rules = PlayRules())
      : m_ground(seed, &m_host) {
    auto state = std::make_unique<OpenPlayState>(&Match());
    state->m_inPlay = rules.inPlay;
    state->m_tackles = rules.tackles;
    state->m_freeMovement = false;
    Match().SetState(std::move(state), true);
  }

  CMatch& Match() { return m_ground.Match(); }
  CBall& Ball() { return m_ground.Ball(); }
  CPlayer& Player(int team, int index) { return m_ground.Player(team, index); }
  TrainingGround& Ground() { return m_ground; }

  // Brings a player on at `at` facing `heading` (normalised on the grass).
  CPlayer& Place(int team, int index, const Vector3& at, const Vector3& heading) {
    CPlayer& p = Player(team, index);
    m_ground.Place(p, at, Vector3(heading.x, heading.y, 0.0).Normalized());
    p.m_speed = 0.0;
    return p;
  }
  // The ball at his feet and his.
  void GiveBall(CPlayer& player) {
    m_ground.PlaceBall(player.m_position);
    Match().SetBallOwner(&player, false);
  }
  // Hands `player` an action as a state or the human controls do: it takes
  // over at his next decision point (his next update, while he stands or
  // runs).
  template <class A, class... Args>
  A& Give(CPlayer& player, Args&&... args) {
    auto action = std::make_unique<A>(&player, std::forward<Args>(args)...);
    A& ref = *action;
    player.SetForcedAction(std::move(action));
    return ref;
  }

  void Run(int frames) { m_ground.Run(frames); }
  // Frames of 20 ms until `done` holds, at most `seconds`; true when it held.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < int(seconds * 50.0); ++i) {
      if (done()) return true;
      m_ground.Run(1);
    }
    return done();
  }

  // The team that attacks the goal at y = L.
  int TeamAttackingFar() { return m_ground.Team(0).DefendsNearGoal() ? 0 : 1; }

  CountingHost m_host;

 private:
  TrainingGround m_ground;
};
