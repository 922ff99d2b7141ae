#pragma once
// The training ground: a match built from the generated data set (the first
// two teams of its database, the animations of its VIDEO.DLL) with no match
// state running, in which a test puts players and the ball where it wants
// them and runs frames. Nobody moves unless the test lets him: the players
// wait frozen beside the pitch until Place brings them on.
//
//   TrainingGround ground;
//   CPlayer& striker = ground.Player(0, 9);
//   ground.Place(striker, {0.0, 80.0, 0.0});
//   ground.PlaceBall({0.0, 81.0, 0.0});
//   ground.Match().SetState(std::make_unique<MyState>(&ground.Match()), true);
//   ground.Run(50);
//
// Tests that use it link soccer_training_ground; the data set is built first.
#include <cstdint>
#include <memory>
#include <string>

#include "soccer/geometry/Vector3.h"
#include "soccer/match/Match.h"

class CBall;
class CPlayer;
class CTeam;

class TrainingGround {
 public:
  // A computer-only match of `minutes` real minutes (both halves) with `seed`;
  // `host` may be null (the null host). The match is set up but not begun
  // (Match().BeginMatch() lets the teams walk on under the match's own
  // states); a failure to read the data set fails the running test.
  explicit TrainingGround(std::uint32_t seed = 1, CMatchHost* host = nullptr, int minutes = 6);

  CMatch& Match() { return *m_match; }
  CTeam& Team(int team);
  CPlayer& Player(int team, int index);
  CBall& Ball();

  // Brings the player onto the pitch at `at`, facing `heading`, visible and
  // free to move.
  void Place(CPlayer& player, const Vector3& at, const Vector3& heading = Vector3(0.0, 1.0, 0.0));
  // Puts the ball there, loose and at rest.
  void PlaceBall(const Vector3& at);
  // Whole frames of `stepMs` milliseconds.
  void Run(int frames, std::uint32_t stepMs = 20);
  void RunSeconds(double seconds, std::uint32_t stepMs = 20);

  // The settings the ground starts its match with.
  static MatchSettings Settings(std::uint32_t seed, int minutes = 6);
  // Loads the data set's libraries and animations once per process; false
  // (with the reason) when they cannot be read.
  static bool LoadData(std::string* why = nullptr);

 private:
  std::unique_ptr<CMatch> m_match;
};
