#include "platform/base/Rand.h"

namespace platform {
namespace {
std::uint32_t g_state = 1;  // the C library's state before any srand
}

void SRand(std::uint32_t seed) { g_state = seed; }

int Rand() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

std::uint32_t RandState() { return g_state; }

}  // namespace platform
