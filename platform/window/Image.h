#pragma once
// A picture in 32-bit colour: rows of 0xAARRGGBB pixels, no padding. Used for
// the presented frame, screenshots, cursors and the window icon.
#include <cstdint>
#include <vector>

namespace platform {

struct ArgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  bool IsValid() const {
    return width > 0 && height > 0 && pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
};

}  // namespace platform
