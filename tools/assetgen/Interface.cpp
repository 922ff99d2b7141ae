#include "tools/assetgen/Interface.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Pitch.h"

namespace assetgen {

namespace {

using Pts = std::vector<std::pair<double, double>>;

// A marker ring on the grass: 28 x 15 pixels, centred.
void MarkerRing(Image8& img, const Rect& r, std::uint8_t outer, std::uint8_t inner, bool doubleRing) {
  double cx = r.left + r.Width() / 2.0, cy = r.top + r.Height() / 2.0;
  double rx = r.Width() / 2.0, ry = r.Height() / 2.0;
  img.Ring(cx, cy, rx, ry, 1.0, pal::kOutline);
  img.Ring(cx, cy, rx - 1, ry - 1, 2.0, outer);
  if (doubleRing) img.Ring(cx, cy, rx - 3.5, ry - 3.5, 1.0, inner);
}

// A triangle pointing down filling the rectangle (the bobbing marker over a player).
void DownTriangle(Image8& img, const Rect& r, std::uint8_t fill) {
  Pts outer{{r.left, r.top}, {r.right, r.top}, {r.left + r.Width() / 2.0, r.bottom}};
  img.Polygon(outer, pal::kOutline);
  Pts inner{{r.left + 1.8, r.top + 1}, {r.right - 1.8, r.top + 1}, {r.left + r.Width() / 2.0, r.bottom - 2}};
  img.Polygon(inner, fill);
}

// An arrow head of height h in a 15-pixel-wide cell; up or down.
void Chevron(Image8& img, int left, int top, int h, bool up, std::uint8_t fill) {
  double l = left, rgt = left + 15.0, t = top, b = top + h;
  Pts outer = up ? Pts{{l + 7.5, t}, {rgt, b}, {l, b}} : Pts{{l, t}, {rgt, t}, {l + 7.5, b}};
  img.Polygon(outer, pal::kOutline);
  Pts inner = up ? Pts{{l + 7.5, t + 1.5}, {rgt - 2, b - 1}, {l + 2, b - 1}} : Pts{{l + 2, t + 1}, {rgt - 2, t + 1}, {l + 7.5, b - 1.5}};
  img.Polygon(inner, fill);
}

void SideArrow(Image8& img, int left, int top, bool toLeft, std::uint8_t fill) {
  double l = left, r = left + 8.0, t = top, b = top + 15.0;
  Pts outer = toLeft ? Pts{{r, t}, {r, b}, {l, t + 7.5}} : Pts{{l, t}, {r, t + 7.5}, {l, b}};
  img.Polygon(outer, pal::kOutline);
  Pts inner = toLeft ? Pts{{r - 1, t + 2}, {r - 1, b - 2}, {l + 1.5, t + 7.5}} : Pts{{l + 1, t + 2}, {r - 1.5, t + 7.5}, {l + 1, b - 2}};
  img.Polygon(inner, fill);
}

// Draws a 3-D polyline of the goal through the pitch projection onto a canvas
// whose origin is picture point (ox, oy).
struct GoalCanvas {
  Image8 img{400, 240, pal::kTransparent};
  int ox, oy;
  void Seg(double x0, double y0, double z0, double x1, double y1, double z1, std::uint8_t c, int thick) {
    PicturePixel a = PitchToPicture(x0, y0, z0), b = PitchToPicture(x1, y1, z1);
    for (int dx = 0; dx < thick; ++dx)
      for (int dy = 0; dy < thick; ++dy) img.Line(a.x - ox + dx, a.y - oy + dy, b.x - ox + dx, b.y - oy + dy, c);
  }
  // A net panel spanned by two edges, drawn as a mesh of n x m cells.
  void Net(const double p00[3], const double p10[3], const double p01[3], const double p11[3], int n, int m) {
    auto lerp = [](const double a[3], const double b[3], double t, double out[3]) {
      for (int k = 0; k < 3; ++k) out[k] = a[k] + (b[k] - a[k]) * t;
    };
    for (int i = 0; i <= n; ++i) {
      double a[3], b[3];
      lerp(p00, p10, double(i) / n, a);
      lerp(p01, p11, double(i) / n, b);
      Seg(a[0], a[1], a[2], b[0], b[1], b[2], pal::kNet, 1);
    }
    for (int j = 0; j <= m; ++j) {
      double a[3], b[3];
      lerp(p00, p01, double(j) / m, a);
      lerp(p10, p11, double(j) / m, b);
      Seg(a[0], a[1], a[2], b[0], b[1], b[2], pal::kNet, 1);
    }
  }
};

// Which parts of a goal a picture shows.
enum class GoalPart { Near, FarFront, FarBack };

// Returns the goal picture cropped to what was drawn, and its anchor.
Image8 GoalPicture(GoalPart part, int& anchorX, int& anchorY) {
  const double h = 4.8768;
  double width = part == GoalPart::Near ? 12.8 : 15.2;
  double w = width / 2;
  double line = part == GoalPart::Near ? -0.3 : 100.3;
  double back = part == GoalPart::Near ? -2.3 : 102.9;
  double backH = 3.4;
  double anchorPitchY = part == GoalPart::Near ? 0.0 : part == GoalPart::FarFront ? 100.0 : 103.3;
  PicturePixel anchor = PitchToPicture(0, anchorPitchY, 0);
  GoalCanvas c;
  c.ox = anchor.x - 200;
  c.oy = anchor.y - 150;
  double bl[3] = {-w, back, 0}, br[3] = {w, back, 0}, tl[3] = {-w, back, backH}, tr[3] = {w, back, backH};
  double pl[3] = {-w, line, 0}, pr[3] = {w, line, 0}, xl[3] = {-w, line, h}, xr[3] = {w, line, h};
  if (part != GoalPart::FarFront) {
    // The net: back wall, roof and both sides.
    c.Net(bl, br, tl, tr, 24, 6);
    c.Net(xl, xr, tl, tr, 24, 4);
    c.Net(pl, bl, xl, tl, 4, 7);
    c.Net(pr, br, xr, tr, 4, 7);
    c.Seg(-w, back, 0, w, back, 0, pal::kGrey0 + 5, 1);
    c.Seg(-w, back, backH, w, back, backH, pal::kGrey0 + 6, 1);
  }
  if (part != GoalPart::FarBack) {
    // Posts and crossbar, outlined so that they stand out on the grass.
    c.Seg(-w, line, 0, -w, line, h, pal::kOutline, 4);
    c.Seg(w, line, 0, w, line, h, pal::kOutline, 4);
    c.Seg(-w, line, h, w, line, h, pal::kOutline, 4);
    c.Seg(-w, line, 0, -w, line, h, pal::kWhite, 3);
    c.Seg(w, line, 0, w, line, h, pal::kWhite, 3);
    c.Seg(-w, line, h, w, line, h, pal::kWhite, 3);
  }
  Rect b = c.img.Bounds(pal::kTransparent);
  anchorX = 200 - b.left;
  anchorY = 150 - b.top;
  return c.img.Crop(b);
}

}  // namespace

StaticSheet MakeStaticSheet() {
  StaticSheet s;
  s.image = Image8(640, 320, pal::kTransparent);
  Image8& img = s.image;

  // Markers on the grass under players, 28 x 15, anchored at their middle.
  const Rect sel{205, 30, 233, 45}, hover1{205, 46, 233, 61}, selHover{205, 62, 233, 77}, hover2{205, 78, 233, 93};
  MarkerRing(img, sel, pal::kUiYellow, 0, false);
  MarkerRing(img, hover1, pal::kUiRed, 0, false);
  MarkerRing(img, selHover, pal::kUiYellow, pal::kWhite, true);
  MarkerRing(img, hover2, pal::kUiLightBlue, 0, false);
  s.images.push_back({"selection marker", sel, 14, 7});
  s.images.push_back({"hover marker 1", hover1, 14, 7});
  s.images.push_back({"selection and hover marker", selHover, 14, 7});
  s.images.push_back({"hover marker 2", hover2, 14, 7});

  // The bobbing markers over the players' heads.
  const Rect local{236, 30, 251, 38}, other{236, 40, 251, 48};
  DownTriangle(img, local, pal::kUiYellow);
  DownTriangle(img, other, pal::kUiLightBlue);
  s.images.push_back({"player marker local", local, 7, 8});
  s.images.push_back({"player marker other", other, 7, 8});

  // Team depth: two arrows down (rows 50-66) and two arrows up (rows 67-83);
  // icons 3 and 1 are the first arrow of each pair.
  Chevron(img, 236, 50, 8, false, pal::kUiOrange);
  Chevron(img, 236, 58, 8, false, pal::kUiOrange);
  Chevron(img, 236, 67, 8, true, pal::kUiGreen);
  Chevron(img, 236, 75, 8, true, pal::kUiGreen);
  s.images.push_back({"icon 1", {236, 67, 251, 75}, 7, 8});
  s.images.push_back({"icon 2", {236, 67, 251, 83}, 7, 16});
  s.images.push_back({"icon 3", {236, 50, 251, 58}, 7, 0});
  s.images.push_back({"icon 4", {236, 50, 251, 66}, 7, 0});
  // Lateral shift: left arrow, a middle bar, right arrow.
  SideArrow(img, 257, 30, true, pal::kUiLightBlue);
  img.Fill(Rect{265, 33, 267, 42}, pal::kOutline);
  SideArrow(img, 267, 30, false, pal::kUiLightBlue);
  s.images.push_back({"icon 5", {257, 30, 265, 45}, 9, 7});
  s.images.push_back({"icon 6", {257, 30, 275, 45}, 9, 7});
  s.images.push_back({"icon 7", {267, 30, 275, 45}, -1, 7});
  // 8: a match is set up (a ball on its spot).
  img.Ellipse(266.5, 58, 7.5, 7.5, pal::kOutline);
  img.Ellipse(266.5, 58, 6.3, 6.3, pal::kWhite);
  img.Polygon(Pts{{266.5, 54}, {270, 57}, {268.5, 61}, {264.5, 61}, {263, 57}}, pal::kGrey0 + 1);
  s.images.push_back({"icon 8", {259, 50, 274, 66}, 7, 8});
  // 9: waiting for the other machine (an hourglass).
  img.Polygon(Pts{{260, 69}, {274, 69}, {267.8, 77}, {274, 85}, {260, 85}, {266.2, 77}}, pal::kOutline);
  img.Polygon(Pts{{261.5, 70}, {272.5, 70}, {267, 76.5}}, pal::kUiYellow);
  img.Polygon(Pts{{267, 78.5}, {272.5, 84}, {261.5, 84}}, pal::kUiYellow);
  s.images.push_back({"icon 9", {259, 69, 274, 85}, 7, 8});
  // 10: substitution (green arrow up, red arrow down).
  img.Polygon(Pts{{277, 37}, {280.5, 30}, {284, 37}}, pal::kUiGreen);
  img.Fill(Rect{279, 37, 282, 45}, pal::kUiGreen);
  img.Polygon(Pts{{282, 39}, {289, 39}, {285.5, 46}}, pal::kUiRed);
  img.Fill(Rect{284, 31, 287, 39}, pal::kUiRed);
  s.images.push_back({"icon 10", {277, 30, 289, 46}, 6, 8});
  // 11: free kick (a whistle).
  img.Ellipse(195, 89, 5, 4.5, pal::kOutline);
  img.Ellipse(195, 89, 3.8, 3.4, pal::kUiYellow);
  img.Fill(Rect{196, 82, 202, 87}, pal::kOutline);
  img.Fill(Rect{197, 83, 201, 86}, pal::kUiYellow);
  s.images.push_back({"icon 11", {190, 81, 202, 94}, 6, 6});

  // Scoreboard panel, drawn darkened under the white score text. The match
  // view places it at the view's corner and writes the two score lines and the
  // clock in rows 10-57 from column 15, the frame rate from row 64: the rule
  // that sets the frame rate apart lies between them, clear of the text.
  const Rect board{527, 14, 591, 81};
  img.Fill(Rect{board.left + 1, board.top, board.right - 1, board.bottom}, pal::kGrey0 + 4);
  img.Fill(Rect{board.left, board.top + 1, board.right, board.bottom - 1}, pal::kGrey0 + 4);
  img.Frame(Rect{board.left + 1, board.top + 1, board.right - 1, board.bottom - 1}, pal::kGrey0 + 7);
  img.Fill(Rect{board.left + 3, board.top + 60, board.right - 3, board.top + 61}, pal::kGrey0 + 6);
  s.images.push_back({"scoreboard panel", board, 10, 10});

  // The goal pictures, side by side under the interface images.
  int x = 0;
  const std::pair<GoalPart, const char*> goals[] = {
      {GoalPart::Near, "goal near"}, {GoalPart::FarFront, "goal far"}, {GoalPart::FarBack, "goal far net"}};
  for (auto [part, name] : goals) {
    int ax = 0, ay = 0;
    Image8 g = GoalPicture(part, ax, ay);
    img.Blit(g, x, 110);
    s.images.push_back({name, Rect{x, 110, x + g.Width(), 110 + g.Height()}, ax, ay});
    x += g.Width() + 8;
  }
  return s;
}

Image8 MakeGamePaused() {
  Image8 img(240, 56, pal::kTransparent);
  img.Fill(Rect{2, 0, 238, 56}, pal::kOutline);
  img.Fill(Rect{0, 2, 240, 54}, pal::kOutline);
  img.Fill(Rect{3, 3, 237, 53}, pal::kUiBlue);
  img.Frame(Rect{5, 5, 235, 51}, pal::kUiLightBlue);
  const char* text = "PAUSE";
  int w = TextWidth(text, 5);
  DrawText(img, (240 - w) / 2 + 2, 12 + 2, text, pal::kOutline, 5);
  DrawText(img, (240 - w) / 2, 12, text, pal::kWhite, 5);
  return img;
}

Image8 MakeSplash() {
  Image8 img(640, 480, pal::kUiBlue);
  // Evening sky over a stadium: bands of blue, the stands, the lit pitch.
  for (int y = 0; y < 480; ++y) {
    std::uint8_t c = y < 120 ? pal::kUiBlue : y < 200 ? std::uint8_t(pal::kGrey0 + ((y / 4 + (y % 2)) % 3)) : y < 212 ? pal::kBoard : 0;
    if (c) img.Fill(Rect{0, y, 640, y + 1}, c);
  }
  for (int y = 212; y < 480; ++y) {
    int stripe = (y - 212) / 24;
    img.Fill(Rect{0, y, 640, y + 1}, (stripe & 1) ? pal::kGrassB + 1 : pal::kGrassA + 1);
  }
  // Pitch lines in perspective: halfway line and centre circle.
  img.Fill(Rect{0, 330, 640, 333}, pal::kLine);
  img.Ring(320, 331, 150, 60, 3, pal::kLine);
  img.Ellipse(320, 331, 6, 3, pal::kLine);
  // Floodlights.
  for (int lx : {60, 580}) {
    img.Fill(Rect{lx - 2, 40, lx + 2, 200}, pal::kGrey0 + 2);
    img.Fill(Rect{lx - 22, 28, lx + 22, 44}, pal::kGrey0 + 6);
    for (int k = 0; k < 4; ++k) img.Ellipse(lx - 15 + k * 10, 36, 4, 4, pal::kUiYellow);
  }
  const char* title = "KORVALEN";
  int w = TextWidth(title, 9);
  DrawText(img, (640 - w) / 2 + 4, 56 + 4, title, pal::kOutline, 9);
  DrawText(img, (640 - w) / 2, 56, title, pal::kUiYellow, 9);
  const char* sub = "FUSSBALL";
  int ws = TextWidth(sub, 4);
  DrawText(img, (640 - ws) / 2 + 2, 136 + 2, sub, pal::kOutline, 4);
  DrawText(img, (640 - ws) / 2, 136, sub, pal::kWhite, 4);
  // A ball on the centre spot.
  img.Ellipse(320, 405, 30, 30, pal::kOutline);
  img.Ellipse(320, 405, 28, 28, pal::kWhite);
  img.Polygon(Pts{{320, 392}, {332, 401}, {327, 415}, {313, 415}, {308, 401}}, pal::kGrey0);
  return img;
}

Image8 MakeYellowCard() {
  // Shown beside a booked player's name in the substitution dialog, drawn at
  // the top-left of the chooser's 15 pixel high text band: it fits in it.
  Image8 img(12, 15, pal::kTransparent);
  img.Fill(Rect{1, 0, 11, 15}, pal::kOutline);
  img.Fill(Rect{2, 1, 10, 14}, pal::kYellowCard);
  return img;
}

}  // namespace assetgen
