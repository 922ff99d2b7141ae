#include "platform/window/Clock.h"

#include <chrono>
#include <utility>

namespace platform {
namespace {

std::function<std::uint32_t()>& Source() {
  static std::function<std::uint32_t()> source;
  return source;
}

}  // namespace

std::uint32_t TimeGetTime() {
  if (Source()) return Source()();
  // The monotonic clock, cut to 32 bits exactly as the multimedia timer wraps.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SetTimeSource(std::function<std::uint32_t()> source) { Source() = std::move(source); }

}  // namespace platform
