#pragma once
// The frame clock: a 32-bit millisecond counter like the multimedia timer. It
// wraps after about 49.7 days; callers take differences in unsigned arithmetic.
#include <cstdint>
#include <functional>

namespace platform {

std::uint32_t TimeGetTime();

// Replaces the clock, for tests (null restores the real one).
void SetTimeSource(std::function<std::uint32_t()> source);

}  // namespace platform
