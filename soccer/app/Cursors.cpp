/*
 * Draws the program's cursors and icon pixel by pixel from simple shapes, stores them as resources
 * of the program's module and loads them back by number. Shapes are tests on a point, which Paint
 * turns into an outlined picture; CursorImage pairs each picture with its hot spot.
 * RegisterProgramCursorsAndIcon must run before the first ProgramCursor call, because
 * ProgramCursor remembers its answer, including the system arrow it falls back on.
 */
#include "soccer/app/Cursors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "platform/pe/ResourceModule.h"
#include "platform/window/IconResource.h"
#include "soccer/match/Camera.h"

using platform::ArgbImage;
using platform::CursorHandle;

namespace {

constexpr std::uint32_t kClear = 0x00000000;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFD02020;
// The shapes below use literal coordinates for a 24 by 24 grid centred on (12, 12), so changing
// this value means redrawing them.
constexpr int kSize = 24;

struct Pt {
  double x, y;
};

// Twice the signed area of the triangle a, b, c; the sign tells on which side of the line from a
// to b the point c lies. For (0, 0), (2, 0), (0, 2) it is 4, and swapping the last two gives -4.
double Cross(Pt a, Pt b, Pt c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool InTriangle(Pt p, Pt a, Pt b, Pt c) {
  const double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
  const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
  // The point is outside only if it lies on different sides of two edges, so the corners may come
  // in either order. A point on an edge gives 0, which is neither sign, and counts as inside.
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
  // The whole shape is sampled before anything is drawn, because the outline test needs each
  // pixel's neighbours. Pixels outside the shape keep their colour.
  std::array<bool, kSize * kSize> in{};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) in[y * kSize + x] = inside(Pt{x + 0.5, y + 0.5});
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (!in[y * kSize + x]) continue;
      // Border pixels count as edge without a look at their neighbours, which keeps the indexes
      // below inside the array. The outline lies within the shape, so parts up to two pixels wide
      // come out all black.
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
  // Turns by half or quarter circles; dy is tested first, so a vertical direction wins. The tip
  // (12, 1) goes to (12, 23) for down, (1, 12) for left and (23, 12) for right.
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
    // Turning can swap which corner is smaller, so the bounds are sorted again. For right, the
    // corners become (5, 3) and (2, 21), giving x from 2 to 5 and y from 3 to 21. The bar lies
    // behind the triangle's base, at the end away from the tip.
    const double x0 = std::min(s0.x, s1.x), x1 = std::max(s0.x, s1.x);
    const double y0 = std::min(s0.y, s1.y), y1 = std::max(s0.y, s1.y);
    Paint(image, [&](Pt p) { return (p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1) || InTriangle(p, a, b, c); },
          kRed);
  }
  const Pt tip = Rotate({12, 1}, dx, dy);
  // The hot spot is the pixel holding the tip, kept within 0 to 23.
  hotX = std::min(kSize - 1, std::max(0, int(tip.x)));
  hotY = std::min(kSize - 1, std::max(0, int(tip.y)));
  return image;
}

ArgbImage NormalArrow() {
  ArgbImage image = Blank();
  // The tip sits at (0, 0), the hot spot CursorImage gives. That pixel's centre (0.5, 0.5) lies
  // exactly on the edge from a to c, which InTriangle counts as inside.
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

// An hourglass: two glass bulbs between a top and a bottom bar, sand below.
ArgbImage Hourglass() {
  ArgbImage image = Blank();
  Paint(image, [](Pt p) {
    const bool bars = p.x >= 4 && p.x <= 20 && ((p.y >= 1 && p.y <= 4) || (p.y >= 20 && p.y <= 23));
    // The two bulbs overlap between y 11.5 and 12.5, so the neck stays joined.
    const bool top = InTriangle(p, {5, 4}, {19, 4}, {12, 12.5});
    const bool bottom = InTriangle(p, {12, 11.5}, {5, 20}, {19, 20});
    return bars || top || bottom;
  });
  // The sand: the lower half of the bottom bulb and a thin stream down the neck.
  constexpr std::uint32_t kSand = 0xFFE0B040;
  for (int y = 5; y < 20; ++y) {
    for (int x = 5; x < 20; ++x) {
      const Pt p{x + 0.5, y + 0.5};
      const bool lower = y >= 15 && InTriangle(p, {12, 11.5}, {5, 20}, {19, 20});
      const bool stream = x == 12 && y >= 10 && y < 15;
      // Only white pixels turn to sand, which keeps the outline. Rows 11 and 12 of the neck are
      // two pixels wide and all outline, so the stream is broken there.
      if ((lower || stream) && image.pixels[y * kSize + x] == kWhite) image.pixels[y * kSize + x] = kSand;
    }
  }
  return image;
}

// A line from a to b thickened to radius r, with round ends.
struct Capsule {
  Pt a, b;
  double r;
  bool Contains(Pt p) const {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // t is how far along the line the nearest point lies, 0 at a and 1 at b. If a and b coincide
    // it is 0, which avoids dividing by zero and leaves a circle.
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    // Without the clamp the line would have no ends. For a finger from (7.5, 5) to (7.5, 12) with
    // radius 1.6, the point (9, 14) gives t of about 1.29, cut to 1; the squared distance 6.25
    // exceeds 2.56, so it is outside.
    t = std::clamp(t, 0.0, 1.0);
    const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
    return ex * ex + ey * ey <= r * r;
  }
};

// An aiming cross in a ring, red in the middle: the shot goes where it points.
ArgbImage AimingCross() {
  ArgbImage image = Blank();
  Paint(image, [](Pt p) {
    const double dx = p.x - 12, dy = p.y - 12;
    const double r = std::sqrt(dx * dx + dy * dy);
    const bool ring = r >= 6.5 && r <= 9.5;
    const bool cross = (std::fabs(dx) <= 1.5 && std::fabs(dy) >= 3.5 && std::fabs(dy) <= 12) ||
                       (std::fabs(dy) <= 1.5 && std::fabs(dx) >= 3.5 && std::fabs(dx) <= 12);
    return ring || cross;
  });
  // Painted over the gap the arms leave: a 4 by 4 block with a black rim and four red pixels
  // around the hot spot.
  for (int y = 10; y < 14; ++y)
    for (int x = 10; x < 14; ++x) image.pixels[y * kSize + x] = (x == 10 || x == 13 || y == 10 || y == 13) ? kBlack : kRed;
  return image;
}

// An open hand, four fingers up and the thumb to the side: grab and drag.
ArgbImage OpenHand() {
  ArgbImage image = Blank();
  const Capsule parts[] = {
      {{7.5, 5}, {7.5, 12}, 1.6},   {{10.5, 3}, {10.5, 12}, 1.6}, {{13.5, 3.5}, {13.5, 12}, 1.6},
      {{16.5, 6}, {16.5, 13}, 1.6}, {{4, 11}, {7.5, 16}, 1.7},    {{8, 14}, {15.5, 14}, 4.2},
      {{9.5, 18.5}, {14, 18.5}, 3},
  };
  // Testing all parts as one shape gives the hand a single outline instead of one around each
  // finger.
  Paint(image, [&](Pt p) {
    for (const Capsule& c : parts)
      if (c.Contains(p)) return true;
    return false;
  });
  return image;
}

// The normal arrow with a ball below it.
ArgbImage ArrowWithBall() {
  ArgbImage image = NormalArrow();
  constexpr double cx = 17.5, cy = 17.5, r = 5.5;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d > r) continue;
      const bool patch = d < 2.2 || (d > 3.6 && d < 4.6 && (dy < -2 || dx > 2.5));
      // The condition groups as (rim or patch) ? black : white. The ball covers the arrow where
      // they overlap.
      image.pixels[y * kSize + x] = d > r - 1.0 || patch ? kBlack : kWhite;
    }
  }
  return image;
}

// The image and hot spot of a cursor resource; false for a number the program has no cursor for.
bool CursorImage(int resource, ArgbImage& image, int& hx, int& hy) {
  switch (resource) {
    case kCursorNormal: image = NormalArrow(); hx = 0; hy = 0; return true;
    case kCursorDrag: image = DragCross(); hx = 12; hy = 12; return true;
    case kCursorWait: image = Hourglass(); hx = 12; hy = 12; return true;
    case kCursorShot: image = AimingCross(); hx = 12; hy = 12; return true;
    case kCursorTitle: image = OpenHand(); hx = 11; hy = 11; return true;
    case kCursorHoldingBall: image = ArrowWithBall(); hx = 0; hy = 0; return true;
    case kCursorScrollUp: image = ScrollArrow(0, -1, false, hx, hy); return true;
    case kCursorScrollDown: image = ScrollArrow(0, 1, false, hx, hy); return true;
    case kCursorScrollLeft: image = ScrollArrow(-1, 0, false, hx, hy); return true;
    case kCursorScrollRight: image = ScrollArrow(1, 0, false, hx, hy); return true;
    case kCursorNoScrollUp: image = ScrollArrow(0, -1, true, hx, hy); return true;
    case kCursorNoScrollDown: image = ScrollArrow(0, 1, true, hx, hy); return true;
    case kCursorNoScrollLeft: image = ScrollArrow(-1, 0, true, hx, hy); return true;
    case kCursorNoScrollRight: image = ScrollArrow(1, 0, true, hx, hy); return true;
    default: return false;
  }
}

// Keep this list in step with the switch in CursorImage: a number without a case there is skipped
// at registration, and a case not listed here is not registered.
constexpr int kCursorResources[] = {kCursorScrollUp,     kCursorScrollDown,  kCursorNoScrollUp,
                                    kCursorNoScrollDown, kCursorNoScrollRight, kCursorNoScrollLeft,
                                    kCursorScrollLeft,   kCursorScrollRight, kCursorNormal,
                                    kCursorDrag,         kCursorWait,         kCursorShot,
                                    kCursorTitle,        kCursorHoldingBall};

// A ball: white with black patches and outline.
ArgbImage BallIcon() {
  // Built by hand because Blank and Paint are fixed to kSize.
  ArgbImage image;
  image.width = 32;
  image.height = 32;
  image.pixels.assign(32 * 32, kClear);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
      const double r = std::sqrt(dx * dx + dy * dy);
      if (r > 15.0) continue;
      std::uint32_t colour = r > 13.8 ? kBlack : kWhite;
      // A triangle in the middle and three round patches near the rim, above and to the lower
      // right and left.
      const bool patch = InTriangle(Pt{x + 0.5, y + 0.5}, {16, 9}, {10, 20}, {22, 20}) ||
                         (dx * dx + (dy + 13) * (dy + 13) < 16) || ((dx - 12) * (dx - 12) + (dy - 6) * (dy - 6) < 14) ||
                         ((dx + 12) * (dx + 12) + (dy - 6) * (dy - 6) < 14);
      if (patch && colour == kWhite) colour = kBlack;
      image.pixels[y * 32 + x] = colour;
    }
  }
  return image;
}

}  // namespace

void RegisterProgramCursorsAndIcon() {
  using namespace platform;
  for (int resource : kCursorResources) {
    ArgbImage image;
    int hx = 0, hy = 0;
    if (!CursorImage(resource, image, hx, hy)) continue;
    const auto id = static_cast<std::uint16_t>(resource);
    // A cursor takes two resources under the same number: the picture with its hot spot, and a
    // group entry that names the picture by id.
    RegisterProgramResource(kRtCursor, id, EncodeCursorImage(image, hx, hy));
    RegisterProgramResource(kRtGroupCursor, id,
                            EncodeIconGroup(true, {IconGroupEntry{image.width, image.height, 32, id}}));
  }
  const ArgbImage icon = BallIcon();
  RegisterProgramResource(kRtIcon, kProgramIcon, EncodeIconImage(icon));
  RegisterProgramResource(kRtGroupIcon, kProgramIcon,
                          EncodeIconGroup(false, {IconGroupEntry{icon.width, icon.height, 32, kProgramIcon}}));
}

CursorHandle ProgramCursor(int resource) {
  static std::map<int, CursorHandle> cache;
  auto it = cache.find(resource);
  if (it != cache.end()) return it->second;
  CursorHandle cursor;
  // The range is checked before narrowing to 16 bits; otherwise 65651 would wrap to 115 and fetch
  // another cursor.
  if (resource > 0 && resource <= 0xFFFF) {
    cursor = platform::LoadCursorResource(*platform::ProgramModule(), static_cast<std::uint16_t>(resource));
  }
  if (!cursor) cursor = platform::SystemArrowCursor();
  // The fallback arrow is stored too, so a number that failed once is not looked up again.
  cache.emplace(resource, cursor);
  return cursor;
}

platform::IconHandle ProgramIcon() {
  // Loaded anew on each call, unlike the cursors.
  platform::IconHandle icon = platform::LoadIconResource(*platform::ProgramModule(), kProgramIcon);
  return icon ? icon : platform::SystemApplicationIcon();
}
