#pragma once
// What the ball and player tests share: a state of open play that hands
// nobody an action, and a host that counts what the match sends and plays.
#include <cstdint>
#include <string>
#include <vector>

#include "soccer/match/MatchHost.h"
#include "soccer/rules/State.h"

// Open play as every question of the ball and the players asks it: the ball
// is in play and may be taken, everybody decides for himself. `inPlay` can
// be switched off to stand for a restart, `tackles` to forbid tackling, and
// `freeMovement` to keep every player at what a test gives him.
class OpenPlayState : public CState {
 public:
  using CState::CState;
  CAction* GetAction(CPlayer*, std::int32_t&) override { return nullptr; }
  bool AllowsShots() override { return m_shots; }
  bool AllowsChallenge() override { return true; }
  bool IsOpenPlay() override { return m_inPlay; }
  bool IsUnrestricted() override { return true; }
  bool AllowsTackle() override { return m_tackles; }
  bool AllowsControl() override { return true; }
  bool AllowsFreeMovement() override { return m_freeMovement; }
  bool IsBallInPlay() override { return m_inPlay; }
  bool IsPlayerFree(CPlayer*) override { return true; }

  bool m_inPlay = true;
  bool m_shots = true;
  bool m_tackles = true;
  bool m_freeMovement = true;
};

class CountingHost : public CMatchHost {
 public:
  void PlaySound(const Sound& sound) override { m_sounds.push_back(sound.name); }
  void SendBallUpdate(const BallUpdate& update) override { m_ballUpdates.push_back(update); }
  void SendPlayerUpdate(const PlayerUpdate& update, bool highPriority) override {
    m_playerUpdates.push_back(update);
    m_highPriority.push_back(highPriority);
  }

  // How often the sound `name` was played.
  int Count(const std::string& name) const {
    int n = 0;
    for (const std::string& s : m_sounds) n += s == name;
    return n;
  }

  std::vector<std::string> m_sounds;
  std::vector<BallUpdate> m_ballUpdates;
  std::vector<PlayerUpdate> m_playerUpdates;
  std::vector<bool> m_highPriority;
};
