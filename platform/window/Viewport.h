#pragma once
// Where the 640 x 480 picture sits in the window: scaled by the largest whole
// factor that fits (sharp pixels, 4:3 kept), centred, with black bars around.
// A window smaller than the picture shows it shrunk to fit, aspect kept.
#include "platform/window/Messages.h"

namespace platform {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;

struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;  // in the window's drawable pixels
  int scale = 0;                            // whole factor, 0 when shrunk
  bool operator==(const Viewport&) const = default;
};

Viewport ComputeViewport(int drawableWidth, int drawableHeight, int pictureWidth = kPictureWidth,
                         int pictureHeight = kPictureHeight);

// The scale of a new window on a display whose usable area (the desktop
// without its panels) is usableWidth x usableHeight: the largest whole
// multiple of the picture that fits with room for the window's frame, at
// least 1. A requested scale (0 = none) larger than that is cut down to it,
// so that the title bar stays on the screen.
struct WindowScale {
  int scale = 1;
  bool reduced = false;  // the requested scale did not fit
};
WindowScale ChooseWindowScale(int requested, int usableWidth, int usableHeight);

// A mouse position in window coordinates (which differ from drawable pixels on
// HiDPI screens) to picture coordinates, bars and scale removed. Positions on
// the bars or outside land on the nearest picture edge, so that the game's edge
// scrolling works in a window too.
Point WindowToPicture(const Viewport& viewport, int windowWidth, int windowHeight, int drawableWidth,
                      int drawableHeight, int windowX, int windowY, int pictureWidth = kPictureWidth,
                      int pictureHeight = kPictureHeight);

}  // namespace platform
