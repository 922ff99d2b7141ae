/*
 * Works out where the picture lies in the drawable area, which whole factor a new window starts
 * with, and which picture pixel a window position falls on. WindowToPicture needs the viewport
 * computed for the same drawable and picture sizes.
 */
#include "platform/window/Viewport.h"

#include <algorithm>
#include <cstdint>

namespace platform {

Viewport ComputeViewport(int drawableWidth, int drawableHeight, int pictureWidth, int pictureHeight) {
  Viewport v;
  if (drawableWidth <= 0 || drawableHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return v;
  // For 640 x 480 in 1920 x 1080 the factors are 3 and 2, so 2 is taken: 1280 x 960, placed at
  // (320, 60).
  const int scale = std::min(drawableWidth / pictureWidth, drawableHeight / pictureHeight);
  if (scale >= 1) {
    v.scale = scale;
    v.width = pictureWidth * scale;
    v.height = pictureHeight * scale;
  } else if (std::int64_t{drawableWidth} * pictureHeight <= std::int64_t{drawableHeight} * pictureWidth) {
    // Width is the tighter side: 640 x 480 in 600 x 480 becomes 600 x 450. The 64-bit products
    // cannot overflow.
    v.width = drawableWidth;
    v.height = std::max(1, static_cast<int>(std::int64_t{drawableWidth} * pictureHeight / pictureWidth));
  } else {
    v.height = drawableHeight;
    v.width = std::max(1, static_cast<int>(std::int64_t{drawableHeight} * pictureWidth / pictureHeight));
  }
  v.x = (drawableWidth - v.width) / 2;
  v.y = (drawableHeight - v.height) / 2;
  return v;
}

WindowScale ChooseWindowScale(int requested, int usableWidth, int usableHeight) {
  // Room for the window manager's frame and title bar.
  constexpr int kFrameWidth = 32, kFrameHeight = 64;
  // At least 1, even if the display is too small for that.
  const int fits = std::max(1, std::min((usableWidth - kFrameWidth) / kPictureWidth,
                                        (usableHeight - kFrameHeight) / kPictureHeight));
  if (requested <= 0) return WindowScale{fits, false};
  if (requested > fits) return WindowScale{fits, true};
  return WindowScale{requested, false};
}

namespace {

int MapAxis(int windowPos, int windowSize, int drawableSize, int viewOffset, int viewSize, int pictureSize) {
  if (windowSize <= 0 || viewSize <= 0 || pictureSize <= 0) return 0;
  // Window coordinates to drawable pixels, then into the picture; floor division
  // so that positions left of the picture stay negative until clamped.
  const std::int64_t pixel = std::int64_t{windowPos} * drawableSize / windowSize;
  const std::int64_t inView = (pixel - viewOffset) * pictureSize;
  std::int64_t p = inView / viewSize;
  if (inView < 0 && inView % viewSize != 0) --p;
  // Positions on the bars land on the nearest edge pixel.
  return static_cast<int>(std::clamp<std::int64_t>(p, 0, pictureSize - 1));
}

}  // namespace

Point WindowToPicture(const Viewport& viewport, int windowWidth, int windowHeight, int drawableWidth,
                      int drawableHeight, int windowX, int windowY, int pictureWidth, int pictureHeight) {
  return Point{MapAxis(windowX, windowWidth, drawableWidth, viewport.x, viewport.width, pictureWidth),
               MapAxis(windowY, windowHeight, drawableHeight, viewport.y, viewport.height, pictureHeight)};
}

}  // namespace platform
