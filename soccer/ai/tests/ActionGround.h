#pragma once
// The training ground set up for the actions: a match state whose answers a
// test chooses (open play by default: the ball may be taken, goes out and
// into the goals, tackles are allowed) and that hands nobody an action, so
// that each placed player does what the test gives him and nothing else;
// a host that keeps the sounds played; and the small steps the tests share.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "soccer/ai/Action.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/match/MatchHost.h"
#include "soccer/match/Team.h"
#include "soccer/match/tests/TrainingGround.h"
#include "soccer/rules/State.h"

// The state's answers.
struct PlayRules {
  bool openPlay = true;   // the ball may be taken (and challenged for)
  bool ballInPlay = true;  // lines and goals count
  bool tackles = true;
};

class TestState : public CState {
 public:
  TestState(CMatch* match, const PlayRules& rules) : CState(match), m_rules(rules) {}
  CAction* GetAction(CPlayer*, std::int32_t&) override { return nullptr; }
  bool AllowsShots() override { return m_rules.openPlay; }
  bool AllowsChallenge() override { return m_rules.openPlay; }
  bool IsOpenPlay() override { return m_rules.openPlay; }
  bool AllowsTackle() override { return m_rules.tackles; }
  bool IsBallInPlay() override { return m_rules.ballInPlay; }

  PlayRules m_rules;
};

// Keeps the names of the sounds the match plays.
class SoundHost : public CMatchHost {
 public:
  void PlaySound(const Sound& sound) override { m_sounds.push_back(sound.name); }
  int Count(const std::string& name) const {
    int n = 0;
    for (const std::string& s : m_sounds) n += s == name;
    return n;
  }
  std::vector<std::string> m_sounds;
};

class ActionGround {
 public:
  explicit ActionGround(std::uint32_t seed = 1, const PlayRules& rules = PlayRules())
      : m_ground(seed, &m_host) {
    Match().SetState(std::make_unique<TestState>(&Match(), rules), true);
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

  SoundHost m_host;

 private:
  TrainingGround m_ground;
};
