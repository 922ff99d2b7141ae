#pragma once
// How the update fuzzer reads its input: a run of records, each a kind byte
// (even: a player update, odd: the ball's) and the record's fields in order,
// little-endian, reals as single precision, as the network message carries
// them after its header. The seed writer writes the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "soccer/match/NetworkUpdates.h"

namespace updatebytes {

constexpr std::size_t kBallSize = 1 + 4 + 12 + 12 + 2;
constexpr std::size_t kPlayerSize = 1 + 4 + 12 + 8 + 4 + 5;

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool Has(std::size_t n) const { return m_size - m_at >= n; }
  std::uint8_t U8() { return m_data[m_at++]; }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(m_data[m_at++]) << (8 * i);
    return v;
  }
  float F32() {
    const std::uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
};

inline BallUpdate ReadBall(Reader& r) {
  BallUpdate u;
  u.sequence = r.U32();
  for (float& v : u.position) v = r.F32();
  for (float& v : u.velocity) v = r.F32();
  u.ownerTeam = r.U8();
  u.ownerIndex = r.U8();
  return u;
}

inline PlayerUpdate ReadPlayer(Reader& r) {
  PlayerUpdate u;
  u.sequence = r.U32();
  for (float& v : u.position) v = r.F32();
  for (float& v : u.direction) v = r.F32();
  u.timeScale = r.F32();
  u.frame = r.U8();
  u.animationId = r.U8();
  u.team = r.U8();
  u.playerIndex = r.U8();
  u.bookings = r.U8();
  return u;
}

inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
inline void PutF32(std::vector<std::uint8_t>& out, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  PutU32(out, bits);
}

inline void WriteBall(std::vector<std::uint8_t>& out, const BallUpdate& u) {
  out.push_back(1);
  PutU32(out, u.sequence);
  for (float v : u.position) PutF32(out, v);
  for (float v : u.velocity) PutF32(out, v);
  out.push_back(u.ownerTeam);
  out.push_back(u.ownerIndex);
}

inline void WritePlayer(std::vector<std::uint8_t>& out, const PlayerUpdate& u) {
  out.push_back(0);
  PutU32(out, u.sequence);
  for (float v : u.position) PutF32(out, v);
  for (float v : u.direction) PutF32(out, v);
  PutF32(out, u.timeScale);
  out.push_back(u.frame);
  out.push_back(u.animationId);
  out.push_back(u.team);
  out.push_back(u.playerIndex);
  out.push_back(u.bookings);
}

}  // namespace updatebytes
