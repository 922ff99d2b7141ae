// Writes the seed corpus of the update fuzzer into the folder argv[1]: a ball
// passed between two players, players running and turning, and an update of
// the referee.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "soccer/ai/fuzz/UpdateBytes.h"
#include "soccer/animation/MatchAnimations.h"

namespace {

// Truncating lets a rerun replace the old seed instead of adding to it; binary mode keeps a byte
// 10 from being widened on platforms that translate line ends.
void Put(const std::filesystem::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(dir / name, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Everybody stands on the grass and faces +y with the unit vector (0, 1); the bookings keep the
// default of PlayerUpdate.
PlayerUpdate Runner(std::uint32_t sequence, std::uint8_t team, std::uint8_t index, float x, float y,
                    std::uint8_t animation) {
  PlayerUpdate u;
  u.sequence = sequence;
  u.position = {x, y, 0.0f};
  u.direction = {0.0f, 1.0f};
  u.timeScale = 1.0f;
  u.frame = 2;
  u.animationId = animation;
  u.team = team;
  u.playerIndex = index;
  return u;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  using namespace updatebytes;

  // Sequence numbers rise within a seed because a receiver refuses an older one. Each seed may
  // start at 1 again, since the fuzzer resets the counters for every input.
  std::vector<std::uint8_t> pass;
  WritePlayer(pass, Runner(1, 0, 5, 0.0f, 40.0f, kAnimRunWithBall));
  BallUpdate held;
  held.sequence = 2;
  // The same spot and the same owner, team 0 and index 5, as the runner written just before.
  held.position = {0.0f, 40.0f, 0.0f};
  held.ownerTeam = 0;
  held.ownerIndex = 5;
  WriteBall(pass, held);
  BallUpdate kicked = held;
  kicked.sequence = 3;
  kicked.velocity = {2.0f, 14.0f, 3.0f};
  kicked.ownerTeam = kNoPlayerByte;
  kicked.ownerIndex = kNoPlayerByte;
  WriteBall(pass, kicked);
  WritePlayer(pass, Runner(4, 1, 3, 2.0f, 55.0f, kAnimGet));
  Put(dir, "pass", pass);

  std::vector<std::uint8_t> turns;
  WritePlayer(turns, Runner(1, 0, 8, -30.0f, 90.0f, kAnimTurnLeft));
  WritePlayer(turns, Runner(2, 1, 10, 31.0f, 2.0f, kAnimRunAndFint));
  // Team index 2 is the referees', so this record reaches the referee.
  WritePlayer(turns, Runner(3, 2, 0, 0.0f, 50.0f, kAnimRun));
  Put(dir, "turns", turns);
  return 0;
}
