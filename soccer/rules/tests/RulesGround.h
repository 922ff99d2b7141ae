#pragma once
// What the tests of the match states share: the current state as the class a
// test expects, running frames until something holds, everybody placed on
// the pitch, and a host that writes down what the match plays, shows and
// sends.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "soccer/ai/Player.h"
#include "soccer/ai/Referee.h"
#include "soccer/match/Match.h"
#include "soccer/match/MatchHost.h"
#include "soccer/match/Team.h"
#include "soccer/match/tests/TrainingGround.h"

template <class State>
State* Current(CMatch& m) {
  return dynamic_cast<State*>(m.GetState());
}

// Runs frames until `done` holds; false when it did not within `seconds`.
inline bool RunUntil(TrainingGround& ground, double seconds, const std::function<bool()>& done) {
  for (int frame = 0; frame < int(seconds * 50); ++frame) {
    if (done()) return true;
    ground.Run(1);
  }
  return done();
}

// Both teams on the pitch at the homes of formation phase `phase`, the
// referee at the centre spot: the play a restart interrupts.
inline void PlaceEverybodyInPhase(TrainingGround& ground, int phase) {
  for (int t = 0; t < 2; ++t) {
    CTeam& team = ground.Team(t);
    team.SetPhase(phase, true, false);
    for (CPlayer* p : team.m_players) ground.Place(*p, p->m_formationPosition);
  }
  ground.Place(*ground.Match().m_referee, Vector3(0.0, 50.0, 0.0));
}

class RulesHost : public CMatchHost {
 public:
  void PlaySound(const Sound& sound) override { m_sounds.push_back(sound.name); }
  void ShowMessage(int number, int) override { m_messages.push_back(number); }
  void SendReserveToPlayer(int team, int benchIndex, int fieldIndex) override {
    m_sends.push_back("reserve " + std::to_string(team) + " " + std::to_string(benchIndex) + " " +
                      std::to_string(fieldIndex));
  }
  void SendDeletePlayer(int team, int index) override {
    m_sends.push_back("delete " + std::to_string(team) + " " + std::to_string(index));
  }
  void SendSubstitutionDone() override { m_sends.push_back("done"); }
  void SendCardColour(int colour) override { m_sends.push_back("card " + std::to_string(colour)); }
  void SendIconMessage(int number, int) override { m_sends.push_back("icon " + std::to_string(number)); }
  int OpenStatisticsDialog(bool) override { return kDialogPending; }

  int Count(const std::string& sound) const {
    int n = 0;
    for (const std::string& s : m_sounds) n += s == sound;
    return n;
  }

  std::vector<std::string> m_sounds;
  std::vector<int> m_messages;
  std::vector<std::string> m_sends;
};
