#pragma once
// Mouse cursors and the window icon as small value types. A cursor is the
// system arrow or a colour image with a hot spot; the window shows it scaled
// with the picture so that it stays as large as the game drew it.
#include <cstdint>
#include <memory>

#include "platform/window/Image.h"
#include "platform/window/Messages.h"

namespace platform {

struct Cursor {
  enum class Kind { Arrow, Image };
  Kind kind = Kind::Arrow;
  ArgbImage image;
  int hotX = 0, hotY = 0;
  std::uint64_t id = 0;  // unique per cursor made, for the back end's cache
};
// Null means "no cursor": the pointer is hidden over the window.
using CursorHandle = std::shared_ptr<const Cursor>;

struct Icon {
  bool system = true;  // the system's standard application icon
  ArgbImage image;
};
using IconHandle = std::shared_ptr<const Icon>;

// Largest cursor image accepted, in pixels per side.
constexpr int kMaxCursorSize = 256;

CursorHandle SystemArrowCursor();
// A colour cursor; null when the image is empty, larger than kMaxCursorSize or
// the hot spot lies outside it.
CursorHandle CreateImageCursor(ArgbImage image, int hotX, int hotY);
// Shows `cursor` over the window from now on and answers the one shown before.
CursorHandle SetCursor(CursorHandle cursor);
CursorHandle GetCurrentCursor();

// The mouse position in picture coordinates (0 ... 639, 0 ... 479), as the last
// mouse event left it. Answers false when the window system never saw the mouse.
bool GetCursorPos(Point& point);

IconHandle SystemApplicationIcon();
// An icon from an image; null when the image is not valid.
IconHandle CreateIconFromImage(ArgbImage image);

}  // namespace platform
