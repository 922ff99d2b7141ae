#pragma once
// The generators' own noise source: a 32-bit xorshift, so that every sound and
// track comes out the same on every machine.
#include <cstdint>

namespace assetgen {

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : m_state(seed | 1u) {}
  // -1 ... 1.
  double White() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return double(m_state) / 2147483648.0 - 1.0;
  }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * (White() * 0.5 + 0.5); }

 private:
  std::uint32_t m_state;
};

}  // namespace assetgen
