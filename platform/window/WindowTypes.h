#pragma once
// The few window-system types that other platform services share with the
// window system: the window handle and the point and rectangle of the
// picture's coordinates.
#include <cstdint>

namespace platform {

// A window of the window system; 0 is "no window". 32 bits wide, like the
// handles the game's messages carry in their parameters.
using WindowHandle = std::uint32_t;

struct Point {
  std::int32_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

}  // namespace platform
