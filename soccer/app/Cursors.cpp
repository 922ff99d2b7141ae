#include "soccer/app/Cursors.h"

#include <algorithm>
#include <array>
#include <map>

#include "soccer/match/Camera.h"

using platform::ArgbImage;
using platform::CursorHandle;

namespace {

constexpr std::uint32_t kClear = 0x00000000;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFD02020;
constexpr int kSize = 24;

struct Pt {
  double x, y;
};

double Cross(Pt a, Pt b, Pt c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool InTriangle(Pt p, Pt a, Pt b, Pt c) {
  const double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
  const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

ArgbImage Blank() {
  ArgbImage image;
  image.width = kSize;
  image.height = kSize;
  image.pixels.assign(kSize * kSize, kClear);
  return image;
}

// A white shape with a one-pixel black outline: `inside` tells the shape.
template <class Inside>
void Paint(ArgbImage& image, Inside inside, std::uint32_t colour = kWhite) {
  std::array<bool, kSize * kSize> in{};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) in[y * kSize + x] = inside(Pt{x + 0.5, y + 0.5});
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (!in[y * kSize + x]) continue;
      bool edge = x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
      if (!edge) edge = !in[y * kSize + x - 1] || !in[y * kSize + x + 1] || !in[(y - 1) * kSize + x] ||
                        !in[(y + 1) * kSize + x];
      image.pixels[y * kSize + x] = edge ? kBlack : colour;
    }
  }
}

// A triangle pointing in direction (dx, dy) with its tip at the edge.
Pt Rotate(Pt p, int dx, int dy) {
  // p is given for an arrow pointing up around the centre (12, 12).
  const double x = p.x - 12, y = p.y - 12;
  if (dy < 0) return {12 + x, 12 + y};
  if (dy > 0) return {12 - x, 12 - y};
  if (dx < 0) return {12 + y, 12 - x};
  return {12 - y, 12 + x};
}

ArgbImage ScrollArrow(int dx, int dy, bool blocked, int& hotX, int& hotY) {
  ArgbImage image = Blank();
  const Pt a = Rotate({12, 1}, dx, dy), b = Rotate({2, 15}, dx, dy), c = Rotate({22, 15}, dx, dy);
  Paint(image, [&](Pt p) { return InTriangle(p, a, b, c); }, blocked ? kRed : kWhite);
  if (blocked) {
    // A bar across the tip: the view cannot go further this way.
    const Pt s0 = Rotate({3, 19}, dx, dy), s1 = Rotate({21, 22}, dx, dy);
    const double x0 = std::min(s0.x, s1.x), x1 = std::max(s0.x, s1.x);
    const double y0 = std::min(s0.y, s1.y), y1 = std::max(s0.y, s1.y);
    Paint(image, [&](Pt p) { return (p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1) || InTriangle(p, a, b, c); },
          kRed);
  }
  const Pt tip = Rotate({12, 1}, dx, dy);
  hotX = std::min(kSize - 1, std::max(0, int(tip.x)));
  hotY = std::min(kSize - 1, std::max(0, int(tip.y)));
  return image;
}

ArgbImage NormalArrow() {
  ArgbImage image = Blank();
  const Pt a{0, 0}, b{0, 17}, c{12, 12};
  Paint(image, [&](Pt p) {
    const bool head = InTriangle(p, a, b, c);
    const bool tail = p.x >= 4 && p.x <= 8 && p.y >= 10 && p.y <= 21 && p.y - 10 <= 1.6 * (p.x + 3);
    return head || tail;
  });
  return image;
}

ArgbImage DragCross() {
  ArgbImage image = Blank();
  Paint(image, [](Pt p) {
    const bool bar = (p.x >= 9 && p.x <= 15 && p.y >= 3 && p.y <= 21) || (p.y >= 9 && p.y <= 15 && p.x >= 3 && p.x <= 21);
    const bool up = InTriangle(p, {12, 0}, {6, 6}, {18, 6});
    const bool down = InTriangle(p, {12, 24}, {6, 18}, {18, 18});
    const bool left = InTriangle(p, {0, 12}, {6, 6}, {6, 18});
    const bool right = InTriangle(p, {24, 12}, {18, 6}, {18, 18});
    return bar || up || down || left || right;
  });
  return image;
}

CursorHandle Make(int resource) {
  int hx = 0, hy = 0;
  switch (resource) {
    case kCursorNormal: return platform::CreateImageCursor(NormalArrow(), 0, 0);
    case kCursorDrag: return platform::CreateImageCursor(DragCross(), 12, 12);
    case kCursorScrollUp: { auto i = ScrollArrow(0, -1, false, hx, hy); return platform::CreateImageCursor(i, hx, hy); }
    case kCursorScrollDown: { auto i = ScrollArrow(0, 1, false, hx, hy); return platform::CreateImageCursor(i, hx, hy); }
    case kCursorScrollLeft: { auto i = ScrollArrow(-1, 0, false, hx, hy); return platform::CreateImageCursor(i, hx, hy); }
    case kCursorScrollRight: { auto i = ScrollArrow(1, 0, false, hx, hy); return platform::CreateImageCursor(i, hx, hy); }
    case kCursorNoScrollUp: { auto i = ScrollArrow(0, -1, true, hx, hy); return platform::CreateImageCursor(i, hx, hy); }
    case kCursorNoScrollDown: { auto i = ScrollArrow(0, 1, true, hx, hy); return platform::CreateImageCursor(i, hx, hy); }
    case kCursorNoScrollLeft: { auto i = ScrollArrow(-1, 0, true, hx, hy); return platform::CreateImageCursor(i, hx, hy); }
    case kCursorNoScrollRight: { auto i = ScrollArrow(1, 0, true, hx, hy); return platform::CreateImageCursor(i, hx, hy); }
    default: return platform::SystemArrowCursor();
  }
}

}  // namespace

CursorHandle ProgramCursor(int resource) {
  static std::map<int, CursorHandle> cache;
  auto it = cache.find(resource);
  if (it != cache.end()) return it->second;
  CursorHandle cursor = Make(resource);
  if (!cursor) cursor = platform::SystemArrowCursor();
  cache.emplace(resource, cursor);
  return cursor;
}
