#pragma once
// The classic C library generator that every probability of the game is
// written against: results 0 ... 32767, state = state * 214013 + 2531011.
// The host C library's rand() differs in range and sequence, so the game
// never calls it.
//
// Each match owns a RandomGenerator of its own, so that several matches in
// one process (a simulator batch, a test) never draw from each other's
// sequence. The free functions are one generator for the whole process, for
// tools, tests and benchmarks that want no match.
#include <cstdint>

namespace platform {

constexpr int kRandMax = 32767;

class RandomGenerator {
 public:
  // The C library's state before any srand is 1.
  explicit RandomGenerator(std::uint32_t seed = 1) : m_state(seed) {}

  // srand.
  void Seed(std::uint32_t seed) { m_state = seed; }
  // rand: the next value in 0 ... kRandMax.
  int Next() {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFFu);
  }
  // rand() * n / 32768: one of 0 ... n - 1, for n up to 65536.
  int Below(int n) { return static_cast<int>(static_cast<std::int64_t>(Next()) * n / (kRandMax + 1)); }
  // The probability test rand() / 32768 < p.
  bool Chance(double p) { return Next() / 32768.0 < p; }
  // A normal draw: the sum of twelve values rand() / 16384 - 1.
  double Normal() {
    double sum = 0.0;
    for (int i = 0; i < 12; ++i) sum += Next() / 16384.0 - 1.0;
    return sum;
  }
  std::uint32_t State() const { return m_state; }

 private:
  std::uint32_t m_state;
};

// The process's generator.
void SRand(std::uint32_t seed);
int Rand();
// Its current state, for tests.
std::uint32_t RandState();

}  // namespace platform
