#pragma once
// What the two update messages of the moving objects carry: the ball's and
// one player's state, as a network server sends them to its client (reals in
// single precision, as on the wire). The network layer writes and reads the
// bytes and numbers the messages; the ball and the players make these records
// and apply them. A received record is outside input: its receiver checks
// every field before it takes any (CBall::ApplyUpdate, CPlayer::ApplyUpdate).
#include <array>
#include <cmath>
#include <cstdint>

#include "soccer/geometry/Vector3.h"

// A team or player byte of this value names nobody.
inline constexpr std::uint8_t kNoPlayerByte = 0xFF;
// No position or velocity of a pitch comes near this: a received number
// beyond it is refused with the update.
inline constexpr double kLargestUpdateValue = 10000.0;
inline bool IsPlausibleUpdateValue(const Vector3& v) {
  return IsFinite(v) && std::fabs(v.x) <= kLargestUpdateValue && std::fabs(v.y) <= kLargestUpdateValue &&
         std::fabs(v.z) <= kLargestUpdateValue;
}

struct BallUpdate {
  std::uint32_t sequence = 0;
  std::array<float, 3> position{};
  std::array<float, 3> velocity{};
  // The holder: team (0, 1, or 2 for the referee) and index in the team's
  // list of players on the pitch; kNoPlayerByte in either for nobody.
  std::uint8_t ownerTeam = kNoPlayerByte;
  std::uint8_t ownerIndex = kNoPlayerByte;
};

struct PlayerUpdate {
  std::uint32_t sequence = 0;
  std::array<float, 3> position{};
  // The animation cursor: facing, time scale, frame and animation id.
  std::array<float, 2> direction{};
  float timeScale = 1.0f;
  std::uint8_t frame = 0;
  std::uint8_t animationId = 0;
  // Who: team (0, 1, or 2 for the referee) and index on the pitch.
  std::uint8_t team = 0;
  std::uint8_t playerIndex = 0;
  std::uint8_t bookings = 0;
};
