#pragma once
// The classic C library generator that every probability of the game is
// written against: results 0 ... 32767, state = state * 214013 + 2531011.
// The host C library's rand() differs in range and sequence, so the game
// never calls it.
#include <cstdint>

namespace platform {

constexpr int kRandMax = 32767;

// Seeds the generator (srand).
void SRand(std::uint32_t seed);
// Next value in 0 ... kRandMax (rand).
int Rand();
// The current state, for tests and for saving a replay's position.
std::uint32_t RandState();

}  // namespace platform
