/*
 * Wraps a single generator for the process, which starts from state 1 unless SRand sets another.
 */
#include "platform/base/Rand.h"

namespace platform {
namespace {
RandomGenerator g_generator;
}

void SRand(std::uint32_t seed) { g_generator.Seed(seed); }
int Rand() { return g_generator.Next(); }
std::uint32_t RandState() { return g_generator.State(); }

}  // namespace platform
