/*
 * Draws the menu screens of the game from code and turns them into one palette, a set of pictures
 * and a set of moving elements. Static tables give each control's place and captions, and Pieces
 * turns them into named drawing jobs in screen coordinates. MakeFrontEnd runs the jobs, builds one
 * palette from all the canvases, reduces each canvas to it, composes the page backgrounds and
 * makes the arrival and departure animations. FrontEndResources then encodes the finished set.
 * Tables, pieces and pages refer to each other by name, so a renamed piece must be renamed in each
 * of them.
 */
#include "tools/assetgen/FrontEnd.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "tools/assetgen/FrontEndArt.h"

namespace assetgen {

namespace {

using fe::Canvas;
using fe::Colour;
using fe::Paint;
using fe::TextStyle;
using fe::Vec2;

// ---------------------------------------------------------------------------
// Colours of the menus: a floodlit night, white lettering, gold for what the
// mouse is over, orange for what is pressed.

constexpr Colour kNightTop{7, 12, 34};
constexpr Colour kNightBottom{18, 44, 98};
// Serves both as the outline of light lettering and as the fill of lettering on gold, where white
// would be hard to read.
constexpr Colour kInk{8, 14, 38};
constexpr Colour kShadow{3, 5, 16};
constexpr Colour kWhite{250, 250, 250};
constexpr Colour kGold{255, 204, 48};
constexpr Colour kGoldLight{255, 236, 150};
constexpr Colour kOrange{246, 126, 24};
constexpr Colour kOrangeDark{196, 78, 10};
constexpr Colour kOrangeLight{255, 196, 130};
constexpr Colour kBlueTop{34, 74, 158};
constexpr Colour kBlueBottom{16, 38, 98};
constexpr Colour kBlueEdge{116, 168, 246};
constexpr Colour kGreenTop{38, 150, 76};
constexpr Colour kGreenBottom{16, 96, 44};
constexpr Colour kGreenEdge{150, 230, 160};
constexpr Colour kPanelTop{250, 252, 255};
constexpr Colour kPanelBottom{206, 216, 232};
constexpr Colour kPanelHiTop{255, 248, 200};
constexpr Colour kPanelHiBottom{255, 210, 80};

enum class Look { kNormal, kHi, kDown };
// Matters for the normal look only, since ColoursOf gives highlighted and pressed controls the
// same colours in either scheme. Among the plates only F_PLAY is green.
enum class Scheme { kBlue, kGreen };

// Edges rather than a size, and doubles rather than integers, so that the drawing code can inset a
// border by 1.5 pixels.
struct ScreenRect {
  double left, top, right, bottom;
};

// A control's bounds in screen pixels.
ScreenRect At(int x, int y, int l, int t, int r, int b) { return ScreenRect{double(x + l), double(y + t), double(x + r), double(y + b)}; }

// Derives outline, shadow and tracking from the cap height, with a step at 16: a title of cap 21
// gets a 2 pixel outline, a 3 pixel shadow and tracking 2, while a button of cap 13 gets 1.25, 2
// and 1. Without a shadow the offset is zero.
TextStyle Lettering(double cap, Colour fill = kWhite, bool shadow = true) {
  TextStyle s;
  s.capHeight = cap;
  s.fill = fill;
  s.outline = kInk;
  s.outlineWidth = cap >= 16 ? 2.0 : 1.25;
  s.shadow = kShadow;
  s.shadowOffset = shadow ? Vec2{cap >= 16 ? 3.0 : 2.0, cap >= 16 ? 3.0 : 2.0} : Vec2{0, 0};
  s.tracking = cap >= 16 ? 2.0 : 1.0;
  return s;
}

// ---------------------------------------------------------------------------
// Parts

// The colours of a control in one of its looks, and the lettering on it.
struct LookColours {
  // The face runs as a vertical gradient from top to bottom; edge is the border left showing
  // around it.
  Colour top, bottom, edge;
  TextStyle text;
};

// Starts from the scheme's normal colours, then replaces gradient and border for the other two
// looks. The lettering is made without a shadow and carried over, so only its fill or outline
// changes.
LookColours ColoursOf(Look look, Scheme scheme, double cap) {
  LookColours c{scheme == Scheme::kGreen ? kGreenTop : kBlueTop, scheme == Scheme::kGreen ? kGreenBottom : kBlueBottom,
                scheme == Scheme::kGreen ? kGreenEdge : kBlueEdge, Lettering(cap, kWhite, false)};
  if (look == Look::kHi) {
    // The new value copies c.text before c is assigned, so the lettering made above survives.
    c = LookColours{kGoldLight, kGold, kWhite, c.text};
    c.text.fill = kInk;
    // The outline has the same dark colour as the fill here, so leaving it on would only thicken
    // the letters.
    c.text.outlineWidth = 0.0;
  } else if (look == Look::kDown) {
    c = LookColours{kOrange, kOrangeDark, kOrangeLight, c.text};
    c.text.outline = kOrangeDark;
  }
  return c;
}

// A slanted plate with a caption: the buttons.
void Plate(Canvas& c, ScreenRect r, const char* text, Look look, Scheme scheme, double cap = 13) {
  // The slant grows with the height up to 8 pixels: a plate 22 high leans 7.7, one 17 high leans
  // 5.95.
  const double slant = std::min(8.0, (r.bottom - r.top) * 0.35);
  // The shadow reaches 3 pixels past the right and bottom edges; the pieces add 6 to their size to
  // leave room for it.
  c.Slanted(r.left + 3, r.top + 3, r.right + 3, r.bottom + 3, slant, kShadow);
  const LookColours colours = ColoursOf(look, scheme, cap);
  // A pressed plate moves its caption one pixel right and down while the plate itself stays put.
  const double shift = look == Look::kDown ? 1 : 0;
  // Border by overpainting: the whole plate in the edge colour first, then the gradient plate 1.5
  // pixels smaller on each side.
  c.Slanted(r.left, r.top, r.right, r.bottom, slant, colours.edge);
  c.Slanted(r.left + 1.5, r.top + 1.5, r.right - 1.5, r.bottom - 1.5, slant,
            Paint::Vertical(colours.top, colours.bottom, r.top, r.bottom));
  // A sheen over the upper half.
  const double mid = (r.top + r.bottom) / 2;
  c.Polygon({{r.left + 1.5 + slant, r.top + 1.5}, {r.right - 1.5, r.top + 1.5}, {r.right - 1.5 - slant / 2, mid},
             {r.left + 1.5 + slant / 2, mid}},
            kWhite, 0.12);
  // The text box leaves out half the slant and 4 pixels at either side, which keeps the caption
  // off the leaning ends.
  fe::DrawTextCentred(c, text, r.left + slant / 2 + 4 + shift, r.top + shift, r.right - slant / 2 - 4 + shift,
                      r.bottom + shift, colours.text);
}

// The tab at the top right that leads back to the main menu.
void MenuTab(Canvas& c, Look look) {
  // Fixed screen coordinates. The right and bottom edges agree with the BACKTOMM pieces in Pieces
  // (386 + 79 = 465, 0 + 37 = 37), so both places have to change together.
  const double l = 395, r = 465, b = 37;
  auto shape = [&](double dx, double dy, double inset) {
    // A tab with its two lower corners cut off. The top lies at -2, above the screen, so no border
    // shows there; that is why the inset applies to the sides and the bottom but not to the top.
    return std::vector<Vec2>{{l + inset + dx, -2 + dy},     {r - inset + dx, -2 + dy},     {r - inset + dx, b - 8 + dy},
                             {r - 8 + dx, b - inset + dy}, {l + 8 + dx, b - inset + dy}, {l + inset + dx, b - 8 + dy}};
  };
  const LookColours colours = ColoursOf(look, Scheme::kBlue, 11);
  c.Polygon(shape(3, 3, 0), kShadow);
  c.Polygon(shape(0, 0, 0), colours.edge);
  c.Polygon(shape(0, 0, 1.5), Paint::Vertical(colours.top, colours.bottom, 0, b));
  fe::DrawTextCentred(c, "MENÜ", l + 4, 6, r - 4, b - 2, colours.text);
}

// The page title on its banner across the top left.
void Title(Canvas& c, const char* text, bool withTab) {
  // Begins at x = -10, outside the screen, so that the banner seems to come out of the left edge.
  // Only its right end is seen to slant.
  const std::vector<Vec2> banner{{-10, 6}, {372, 6}, {358, 44}, {-10, 44}};
  std::vector<Vec2> shadow = banner;
  for (Vec2& p : shadow) {
    p.x += 4;
    p.y += 4;
  }
  c.Polygon(shadow, kShadow);
  c.Polygon(banner, Paint::Vertical(Colour{26, 52, 118}, Colour{10, 20, 56}, 6, 44));
  // The right end follows the slope of the banner, which loses 14 pixels over 38 rows: at y = 42
  // its edge stands at about 358.7.
  c.Polygon({{-10, 42}, {358.8, 42}, {357.6, 46}, {-10, 46}}, kGold);
  c.Polygon({{8, 6}, {22, 6}, {12, 44}, {-2, 44}}, kGold);
  fe::DrawText(c, text, 34, 35, Lettering(21));
  // The tab's normal look is part of the title picture and has no piece of its own; only its HI
  // and DOWN looks are separate pictures.
  if (withTab) MenuTab(c, Look::kNormal);
}

// The light field a chooser or an edit field writes into.
void Panel(Canvas& c, ScreenRect r, Look look) {
  // Three layers from back to front: the shadow, a dark frame, and the field inset by 2 pixels so
  // that the frame remains visible.
  c.Chamfered(r.left + 3, r.top + 3, r.right + 3, r.bottom + 3, 5, kShadow);
  c.Chamfered(r.left, r.top, r.right, r.bottom, 5, kInk);
  // Any look other than normal gives the highlighted field; a panel has no pressed colours of its
  // own.
  const bool hi = look != Look::kNormal;
  c.Chamfered(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2, 4,
              Paint::Vertical(hi ? kPanelHiTop : kPanelTop, hi ? kPanelHiBottom : kPanelBottom, r.top, r.bottom));
}

// An arrow button of a chooser.
void Arrow(Canvas& c, ScreenRect r, bool right, Look look) {
  // The cap height is of no account here, as no text is drawn; only the fill colour of the
  // lettering is used, for the triangle.
  const LookColours colours = ColoursOf(look, Scheme::kBlue, 10);
  const Colour mark = colours.text.fill;
  c.Chamfered(r.left + 2, r.top + 2, r.right + 2, r.bottom + 2, 3, kShadow);
  c.Chamfered(r.left, r.top, r.right, r.bottom, 3, colours.edge);
  c.Chamfered(r.left + 1.5, r.top + 1.5, r.right - 1.5, r.bottom - 1.5, 2.5,
              Paint::Vertical(colours.top, colours.bottom, r.top, r.bottom));
  // The inset comes from the shorter side, the triangle's size from the height. For a button of 21
  // by 15 the inset is 4.05 and half is 3.45, so the tip lies about 3.1 pixels to one side of the
  // centre and the base about 2.4 to the other.
  const double inset = std::min(r.right - r.left, r.bottom - r.top) * 0.27;
  const double mid = (r.top + r.bottom) / 2, cx = (r.left + r.right) / 2, half = (r.bottom - r.top) / 2 - inset;
  const double tip = right ? cx + half * 0.9 : cx - half * 0.9, base = right ? cx - half * 0.7 : cx + half * 0.7;
  c.Polygon({{base, mid - half}, {tip, mid}, {base, mid + half}}, mark);
}

// A labelled check box of the connection choice.
void CheckBox(Canvas& c, ScreenRect r, const char* text, Look look) {
  // The box is 3 pixels lower than the control but at most 20: a control 24 high gets 20, one 21
  // high gets 18. CheckMark repeats this formula and the 1 pixel margin, and its dot is centred
  // only while the two agree.
  const double size = std::min(20.0, r.bottom - r.top - 3);
  const double bx = r.left + 1, by = (r.top + r.bottom) / 2 - size / 2;
  Colour edge = kWhite, fill = kBlueBottom, label = kWhite;
  if (look == Look::kHi) {
    edge = kGold;
    label = kGold;
  } else if (look == Look::kDown) {
    edge = kOrange;
    fill = kOrangeDark;
    label = kOrange;
  }
  c.Rect(bx + 2, by + 2, bx + size + 2, by + size + 2, kShadow);
  c.Rect(bx, by, bx + size, by + size, edge);
  c.Rect(bx + 2, by + 2, bx + size - 2, by + size - 2, fill);
  TextStyle style = Lettering(12, label);
  // The label starts 6 pixels after the box and has the rest of the control's width. For IPX the
  // control ends at 85 and the text starts at 56, which leaves 29 pixels.
  style.capHeight = fe::FitCapHeight(text, style, r.right - (bx + size + 6));
  // Centres the capitals on the control: the baseline lies half a cap height below the middle. It
  // must follow the fitting, because it uses the fitted cap height.
  fe::DrawText(c, text, bx + size + 6, std::round((r.top + r.bottom + style.capHeight) / 2), style);
}

// The mark of the chosen connection, inside the box.
void CheckMark(Canvas& c, ScreenRect r) {
  // Same box size as in CheckBox, so that the mark falls on the middle of the box drawn there.
  const double size = std::min(20.0, r.bottom - r.top - 3);
  const double cx = r.left + 1 + size / 2, cy = (r.top + r.bottom) / 2;
  // A dark rim, a gold dot and a small light spot up and to the left, each painted over the one
  // before.
  c.Ellipse(cx, cy, size * 0.32, size * 0.32, kInk);
  c.Ellipse(cx, cy, size * 0.25, size * 0.25, kGold);
  c.Ellipse(cx - size * 0.07, cy - size * 0.07, size * 0.09, size * 0.09, kGoldLight);
}

// x is where the text starts and baseline the line the letters stand on; LabelEndingAt is the
// counterpart for text aligned at its end.
void Label(Canvas& c, const char* text, double x, double baseline, double cap, Colour colour = kGold) {
  fe::DrawText(c, text, x, baseline, Lettering(cap, colour));
}

// A credits line on its slanted strip: what was done, and by whom.
void Strip(Canvas& c, double x, double y, double w, double h, const char* role, const char* name) {
  // The strip leans by 12 pixels over its height. The shadow is the same shape moved by 3 each
  // way, which is why the pieces are made larger than w and h.
  c.Polygon({{x + 16, y + 3}, {x + w + 3, y + 3}, {x + w - 9, y + h + 3}, {x + 3, y + h + 3}}, kShadow);
  c.Polygon({{x + 12, y}, {x + w, y}, {x + w - 12, y + h}, {x, y + h}}, Paint::Vertical(Colour{26, 52, 120}, Colour{12, 24, 64}, y, y + h));
  c.Polygon({{x + 12, y}, {x + 20, y}, {x + 8, y + h}, {x, y + h}}, kGold);
  TextStyle roleStyle = Lettering(9, kGold, false);
  TextStyle nameStyle = Lettering(14);
  // The name starts 22 pixels in and is fitted to w - 40, leaving 18 at the right. On the 164
  // pixel strip that is 124 pixels for the name.
  nameStyle.capHeight = fe::FitCapHeight(name, nameStyle, w - 40);
  fe::DrawText(c, role, x + 24, y + 16, roleStyle);
  fe::DrawText(c, name, x + 22, y + h - 8, nameStyle);
}

// The night stadium every menu screen stands on: floodlights over a dusky
// pitch.
void Backdrop(Canvas& c) {
  // Covers the whole screen first, as everything after it is laid over it, mostly with low
  // opacity.
  c.Rect(0, 0, 640, 480, Paint::Vertical(kNightTop, kNightBottom, 0, 480));
  // The pitch in perspective, striped, with its lines.
  const Vec2 farLeft{300, 246}, farRight{700, 246}, nearRight{780, 480}, nearLeft{110, 480};
  const int bands = 10;
  // Each stripe joins the same fractions of the far and near edges, which makes the stripes widen
  // towards the viewer: the first spans 300 to 340 at the top and 110 to 177 at the bottom.
  for (int k = 0; k < bands; ++k) {
    auto lerp = [](Vec2 a, Vec2 b, double t) { return Vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
    const double t0 = double(k) / bands, t1 = double(k + 1) / bands;
    c.Polygon({lerp(farLeft, farRight, t0), lerp(farLeft, farRight, t1), lerp(nearLeft, nearRight, t1), lerp(nearLeft, nearRight, t0)},
              Paint::Vertical((k & 1) ? Colour{18, 84, 48} : Colour{22, 98, 56}, Colour{30, 120, 64}, 246, 480), 0.6);
  }
  auto line = [&](Vec2 a, Vec2 b, double width, double opacity) {
    // Draws a line as a thin quadrilateral by moving both ends half the width along the normal.
    // The ends must differ, because the normal is divided by their distance.
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    c.Polygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, kWhite, opacity);
  };
  line(farLeft, farRight, 1.5, 0.3);
  line(farLeft, nearLeft, 2.0, 0.3);
  // The halfway line, joining the middle of the far edge, (300 + 700) / 2 = 500, to the middle of
  // the near one, (110 + 780) / 2 = 445.
  line(Vec2{500, 246}, Vec2{445, 480}, 2.0, 0.3);
  // The centre circle, squashed by the perspective.
  for (int i = 0; i < 48; ++i) {
    // Each of the 48 chords ends where the next begins, so the ring closes. Its centre at x = 474
    // lies close to the halfway line, which passes y = 346 at about 476.5.
    const double a0 = i * 3.14159265358979 * 2 / 48, a1 = (i + 1) * 3.14159265358979 * 2 / 48;
    const Vec2 p0{474 + 70 * std::cos(a0), 346 + 30 * std::sin(a0)}, p1{474 + 70 * std::cos(a1), 346 + 30 * std::sin(a1)};
    line(p0, p1, 2.0, 0.3);
  }
  // Floodlight beams from the top corners.
  c.Polygon({{660, -40}, {150, 480}, {330, 480}}, kWhite, 0.05);
  c.Polygon({{660, -40}, {420, 480}, {520, 480}}, kWhite, 0.04);
  c.Polygon({{-30, -40}, {330, 480}, {450, 480}}, kWhite, 0.04);
  for (Vec2 lamp : {Vec2{640, 0}, Vec2{0, 0}}) {
    // Centred on the corners of the screen, so just a quarter of each glow is seen. The smaller,
    // stronger one over the larger gives a brighter core.
    c.Ellipse(lamp.x, lamp.y, 90, 60, kWhite, 0.05);
    c.Ellipse(lamp.x, lamp.y, 40, 28, kWhite, 0.08);
  }
  // Thin diagonal stripes down the left, where the menus stand.
  for (int k = 0; k < 14; ++k) {
    // x is the foot of a stripe at the bottom edge and its top stands 200 further right: the first
    // runs from 80 at the top to -120, the last from 418 to 218.
    const double x = -120 + k * 26;
    c.Polygon({{x + 200, 0}, {x + 208, 0}, {x + 8, 480}, {x, 480}}, Colour{60, 120, 220}, 0.05);
  }
}

// Sets the name flush right by measuring it first. The slant times the cap height is added to the
// width, because the leaning letters reach that much further at the top.
void LogoWordmark(Canvas& c) {
  TextStyle style = Lettering(40);
  style.tracking = 2.5;
  const double width = fe::TextWidth("KORVALEN", style) + style.slant * style.capHeight;
  fe::DrawText(c, "KORVALEN", std::round(622 - width), 370, style);
  c.Polygon({{356, 377}, {626, 377}, {622, 384}, {352, 384}}, kShadow);
  c.Polygon({{354, 375}, {624, 375}, {620, 381}, {350, 381}}, kGold);
}

// Placed like the wordmark, ending at x = 620. It is a piece of its own so that it can arrive
// later than the name.
void LogoTagline(Canvas& c) {
  TextStyle style = Lettering(15, kGold);
  style.tracking = 3;
  const double width = fe::TextWidth("ELF GEGEN ELF", style) + style.slant * style.capHeight;
  fe::DrawText(c, "ELF GEGEN ELF", std::round(620 - width), 424, style);
}

// ---------------------------------------------------------------------------
// The pieces: every picture drawn on its own canvas at its screen place.

struct Piece {
  // Key for the lookups in MakeFrontEnd, so it must be unique: a second piece of the same name
  // would replace the first one's image. A name ending in .BX2 also makes the piece a picture of
  // the set.
  std::string name;
  // Top left corner on the screen, and the size of the canvas. The size has to hold the shadow as
  // well as the control.
  int x, y, w, h;
  // Draws in screen coordinates, not relative to x and y. It runs after Pieces has returned, so a
  // closure must hold copies of what it needs.
  std::function<void(Canvas&)> draw;
};

// A button's HI and DOWN pictures drawn at its position.
void AddLooks(std::vector<Piece>& out, const char* hi, const char* down, int x, int y, int r, int b,
              const std::function<void(Canvas&, Look)>& draw) {
  // r and b count from x and y, so with 6 added they are the canvas size: the F_PLAY plate with 66
  // and 34 gets 72 by 40. The closure copies draw, which may be a temporary of the caller.
  out.push_back({hi, x, y, r + 6, b + 6, [draw](Canvas& c) { draw(c, Look::kHi); }});
  out.push_back({down, x, y, r + 6, b + 6, [draw](Canvas& c) { draw(c, Look::kDown); }});
}

// One row yields three pieces of the same place and size: normal, highlighted and pressed. They
// can therefore be exchanged on the screen without the button moving.
struct PlateButton {
  const char* item;  // the element's piece
  const char* hi;
  const char* down;
  const char* text;
  // x and y place the picture on the screen; l, t, r and b are the plate's edges within it. F_PLAY
  // thus has its plate from (59, 357) to (109, 379).
  int x, y, l, t, r, b;
  Scheme scheme;
  double cap;
};

// The positions are repeated in kItems and must agree with it. Backgrounds take them from here and
// elements from there, so a difference would make a button jump when its transition ends.
constexpr PlateButton kPlates[] = {
    {"M_FRIENDLY", "M_FRIENDLYHI.BX2", "M_FRIENDLYDOWN.BX2", "TESTSPIEL", 38, 64, 20, 12, 122, 34, Scheme::kBlue, 13},
    {"M_MULTIPLAYER", "M_MULTIPLAYERHI.BX2", "M_MULTIPLAYERDOWN.BX2", "MEHRSPIELER", 38, 134, 20, 12, 141, 34,
     Scheme::kBlue, 13},
    {"M_AUTO", "M_AUTOHI.BX2", "M_AUTODOWN.BX2", "ZUSCHAUEN", 38, 204, 20, 12, 153, 34, Scheme::kBlue, 13},
    {"M_KADEREDOR", "M_TEHI.BX2", "M_TEDOWN.BX2", "KADER-EDITOR", 41, 280, 10, 7, 120, 24, Scheme::kBlue, 10},
    {"M_QUIT", "M_QUITHI.BX2", "M_QUITDOWN.BX2", "BEENDEN", 38, 416, 20, 12, 106, 34, Scheme::kBlue, 13},
    {"F_PLAY", "PLAYHI.BX2", "PLAYDOWN.BX2", "LOS!", 43, 345, 16, 12, 66, 34, Scheme::kGreen, 13},
    {"F_BACK", "BACKHI.BX2", "BACKDOWN.BX2", "ZURÜCK", 38, 416, 22, 12, 96, 34, Scheme::kBlue, 12},
    {"MP_NEXT", "MP_NEXTHI.BX2", "MP_NEXTDOWN.BX2", "WEITER", 43, 345, 11, 15, 80, 36, Scheme::kBlue, 12},
};

struct ArrowButton {
  // Also the key under which FindArrow looks up the button's geometry.
  const char* hi;
  const char* down;
  int x, y, l, t, r, b;
  bool right;
};

// The normal look of an arrow is no piece of its own; Chooser paints it into the picture of the
// whole chooser.
constexpr ArrowButton kArrows[] = {
    {"F_HALF_LHI.BX2", "F_HALF_LDOWN.BX2", 84, 270, 19, 16, 40, 31, false},
    {"F_HALF_RHI.BX2", "F_HALF_RDOWN.BX2", 308, 259, 10, 21, 31, 36, true},
    {"F_TEAM1_LHI.BX2", "F_TEAM1_LDOWN.BX2", 17, 60, 21, 18, 42, 33, false},
    {"F_TEAM1_RHI.BX2", "F_TEAM1_RDOWN.BX2", 241, 53, 10, 20, 32, 34, true},
    {"F_TEAM2_LHI.BX2", "F_TEAM2_LDOWN.BX2", 174, 166, 21, 17, 41, 31, false},
    {"F_TEAM2_RHI.BX2", "F_TEAM2_RDOWN.BX2", 397, 155, 11, 22, 33, 36, true},
    {"MP_HOST_LHI.BX2", "MP_HOST_LDOWN.BX2", 6, 52, 10, 12, 30, 28, false},
    {"MP_HOST_RHI.BX2", "MP_HOST_RDOWN.BX2", 132, 46, 9, 14, 30, 28, true},
    {"MP_PORT_LHI.BX2", "MP_PORT_LDOWN.BX2", 47, 275, 12, 9, 32, 26, false},
    {"MP_PORT_RHI.BX2", "MP_PORT_RDOWN.BX2", 176, 265, 9, 15, 29, 31, true},
};

// Compares the text of the names, not the pointers. An unknown name is not reported: it gives the
// first arrow of the table.
const ArrowButton& FindArrow(const char* hi) {
  for (const ArrowButton& a : kArrows)
    if (std::string(a.hi) == hi) return a;
  return kArrows[0];
}

// Uses the same table row as the HI and DOWN pieces, so those cover the arrow in the chooser
// exactly.
void DrawArrowButton(Canvas& c, const char* hi, Look look) {
  const ArrowButton& a = FindArrow(hi);
  Arrow(c, At(a.x, a.y, a.l, a.t, a.r, a.b), a.right, look);
}

// Declared ahead because Chooser needs it before the table of panels is defined.
ScreenRect PanelRect(const char* hi);

// A chooser's normal look: its field and its two arrows.
void Chooser(Canvas& c, const char* panelHi, const char* leftHi, const char* rightHi) {
  Panel(c, PanelRect(panelHi), Look::kNormal);
  DrawArrowButton(c, leftHi, Look::kNormal);
  DrawArrowButton(c, rightHi, Look::kNormal);
}

// A label whose end stands at `right`.
void LabelEndingAt(Canvas& c, const char* text, double right, double baseline, double cap) {
  // The text's width and the overhang of its slant are taken off the right end. This lets labels
  // of different length end at the same distance from the field beside them.
  const TextStyle s = Lettering(cap, kGold);
  fe::DrawText(c, text, std::round(right - fe::TextWidth(text, s) - s.slant * cap), baseline, s);
}

struct PanelControl {
  const char* hi;
  int x, y, l, t, r, b;
};

// Only the highlighted field becomes a piece from this table; the normal one is drawn by Chooser
// or by the MP_EDIT piece through PanelRect.
constexpr PanelControl kPanels[] = {
    {"F_HALFHI.BX2", 121, 264, 12, 13, 189, 37}, {"F_TEAM1HI.BX2", 55, 58, 11, 12, 189, 36},
    {"F_TEAM2HI.BX2", 212, 161, 12, 12, 183, 35}, {"MP_HOSTHI.BX2", 33, 46, 9, 9, 102, 35},
    {"MP_EDITHI.BX2", 132, 265, 20, 11, 234, 36}, {"MP_PORTHI.BX2", 78, 265, 8, 11, 100, 37},
};

// Turns a row into screen edges: F_TEAM1HI.BX2 gives 66, 70, 244, 94. An unknown name gives a
// single pixel square in the corner of the screen.
ScreenRect PanelRect(const char* hi) {
  for (const PanelControl& p : kPanels)
    if (std::string(p.hi) == hi) return At(p.x, p.y, p.l, p.t, p.r, p.b);
  return ScreenRect{0, 0, 1, 1};
}

struct BoxControl {
  const char* item;
  const char* hi;
  const char* down;
  // Holds the dot alone, without box or label, so it can lie over any of the other three looks.
  const char* checked;
  const char* text;
  int x, y, l, t, r, b;
};

constexpr BoxControl kBoxes[] = {
    {"MP_IPX", "MP_IPXHI.BX2", "MP_IPXDOWN.BX2", "MP_IPXCHECKED.BX2", "IPX", 24, 109, 5, 3, 61, 27},
    {"MP_TCP", "MP_TCPHI.BX2", "MP_TCPDOWN.BX2", "MP_TCPCHECKED.BX2", "TCP/IP", 24, 148, 5, 3, 87, 29},
    {"MP_MODEM", "MP_MODEMHI.BX2", "MP_MODEMDOWN.BX2", "MP_MODEMCHECKED.BX2", "MODEM", 24, 190, 7, 5, 101, 26},
    {"MP_SERIAL", "MP_SERIALHI.BX2", "MP_SERIALDOWN.BX2", "MP_SERIALCHECKED.BX2", "SERIELLES KABEL", 24, 230, 7, 2,
     194, 26},
};

// How an element arrives and leaves.
enum class Motion { kFromLeft, kFromTop, kFromRight, kFromBelow, kWipe };

// One row makes up to two elements, an arrival and a departure, which share picture and resting
// place.
struct Item {
  const char* piece;     // the picture
  const char* inName;    // its in-element, or null
  const char* outName;   // its out-element, or null
  int x, y;
  Motion motion;
  int delayMs;  // when it starts moving in; out it starts at half of that
};

// The delays rise down each page, so its items arrive one after another. The logos have no
// departure, since every page background keeps them. F_BACK and M_QUIT are listed once although
// the MULTIPLAYER and CREDITS pages use them too.
constexpr Item kItems[] = {
    {"M_TITLE", "M_IN_TITLE", "M_OUT_TITLE", 0, 0, Motion::kFromTop, 0},
    {"LOGO0", "M_IN_LOGO0", nullptr, 340, 324, Motion::kFromRight, 240},
    {"LOGO1", "M_IN_LOGO1", nullptr, 340, 402, Motion::kFromRight, 360},
    {"M_FRIENDLY", "M_IN_FRIENDLY", "M_OUT_FRIENDLY", 38, 64, Motion::kFromLeft, 60},
    {"M_MULTIPLAYER", "M_IN_MULTIPLAYER", "M_OUT_MULTIPLAYER", 38, 134, Motion::kFromLeft, 110},
    {"M_AUTO", "M_IN_AUTO", "M_OUT_AUTO", 38, 204, Motion::kFromLeft, 160},
    {"M_KADEREDOR", "M_IN_KADEREDOR", "M_OUT_KADEREDOR", 41, 280, Motion::kFromLeft, 210},
    {"M_QUIT", "M_IN_QUIT", "M_OUT_QUIT", 38, 416, Motion::kFromLeft, 260},
    {"F_TITLE", "F_IN_TITLE", "F_OUT_TITLE", 0, 0, Motion::kFromTop, 0},
    {"F_TEAM1", "F_IN_TEAM1", "F_OUT_TEAM1", 24, 60, Motion::kFromLeft, 60},
    {"F_TEAM2", "F_IN_TEAM2", "F_OUT_TEAM2", 178, 122, Motion::kFromLeft, 110},
    {"F_HALF", "F_IN_HALF", "F_OUT_HALF", 86, 238, Motion::kFromLeft, 160},
    {"F_PLAY", "F_IN_PLAY", "F_OUT_PLAY", 43, 345, Motion::kFromLeft, 210},
    {"F_BACK", "F_IN_BACK", "F_OUT_BACK", 38, 416, Motion::kFromLeft, 260},
    {"MP_TITLE", "MP_IN_TITLE", "MP_OUT_TITLE", 0, 0, Motion::kFromTop, 0},
    {"MP_HOST", "MP_IN_HOST", "MP_OUT_HOST", 10, 47, Motion::kFromLeft, 60},
    {"MP_IPX", "MP_IN_IPX", "MP_OUT_IPX", 24, 109, Motion::kFromLeft, 100},
    {"MP_TCP", "MP_IN_TCP", "MP_OUT_TCP", 24, 148, Motion::kFromLeft, 140},
    {"MP_MODEM", "MP_IN_MODEM", "MP_OUT_MODEM", 24, 190, Motion::kFromLeft, 180},
    {"MP_SERIAL", "MP_IN_SERIAL", "MP_OUT_SERIAL", 24, 230, Motion::kFromLeft, 220},
    {"MP_NEXT", "MP_IN_NEXT", "MP_OUT_NEXT", 43, 345, Motion::kFromLeft, 260},
    {"CR_TITLE", "CR_IN_TITLE", "CR_OUT_TITLE", 0, 0, Motion::kFromTop, 0},
    {"CR_PRODUCTION", "CR_IN_PRODUCTION", "CR_OUT_PRODUCTION", 131, 50, Motion::kWipe, 80},
    {"CR_1STRIP", "CR_IN_1STRIP", "CR_OUT_1STRIP", 31, 122, Motion::kWipe, 140},
    {"CR_2STRIP", "CR_IN_2STRIP", "CR_OUT_2STRIP", 98, 177, Motion::kWipe, 200},
    {"CR_3STRIP", "CR_IN_3STRIP", "CR_OUT_3STRIP", 105, 245, Motion::kWipe, 260},
    {"CR_4STRIP", "CR_IN_4STRIP", "CR_OUT_4STRIP", 171, 312, Motion::kWipe, 320},
    {"CR_WWW", "CR_IN_WWW", "CR_OUT_WWW", 476, 457, Motion::kFromBelow, 380},
};

// The pieces of every page, in the order they are laid on its background.
const std::map<std::string, std::vector<std::string>>& PageLayers() {
  // Built on the first call and kept. Each entry must name a piece, or the lookup in MakeFrontEnd
  // throws. The logos are left out because the common background already carries them.
  static const std::map<std::string, std::vector<std::string>> layers{
      {"MAINMENU.BX2", {"M_TITLE", "M_FRIENDLY", "M_MULTIPLAYER", "M_AUTO", "M_KADEREDOR", "M_QUIT"}},
      {"FRIENDLY.BX2", {"F_TITLE", "F_TEAM1", "F_TEAM2", "F_HALF", "F_PLAY", "F_BACK"}},
      {"MULTIPLAYER.BX2", {"MP_TITLE", "MP_HOST", "MP_IPX", "MP_TCP", "MP_MODEM", "MP_SERIAL", "MP_NEXT", "F_BACK"}},
      {"CREDITS.BX2",
       {"CR_TITLE", "CR_PRODUCTION", "CR_1STRIP", "CR_2STRIP", "CR_3STRIP", "CR_4STRIP", "CR_WWW", "M_QUIT"}},
  };
  return layers;
}

// Collects all drawing jobs without drawing anything. The order does not affect how pages are
// layered, which PageLayers decides, but it does set the order of the .BX2 pieces in the finished
// set.
std::vector<Piece> Pieces() {
  std::vector<Piece> out;
  out.push_back({"BACKDROP", 0, 0, 640, 480, Backdrop});
  out.push_back({"LOGO0", 340, 324, 296, 66, LogoWordmark});
  out.push_back({"LOGO1", 340, 402, 290, 30, LogoTagline});

  // Titles.
  out.push_back({"M_TITLE", 0, 0, 384, 52, [](Canvas& c) { Title(c, "HAUPTMENÜ", false); }});
  // 472 wide instead of the main menu's 384, to take in the tab, whose shadow ends at x = 468.
  out.push_back({"F_TITLE", 0, 0, 472, 52, [](Canvas& c) { Title(c, "SPIELPAARUNG", true); }});
  out.push_back({"MP_TITLE", 0, 0, 472, 52, [](Canvas& c) { Title(c, "MEHRSPIELER", true); }});
  out.push_back({"CR_TITLE", 0, 0, 472, 52, [](Canvas& c) { Title(c, "MITWIRKENDE", true); }});
  AddLooks(out, "BACKTOMMHI.BX2", "BACKTOMMDOWN.BX2", 386, 0, 79, 37, [](Canvas& c, Look look) { MenuTab(c, look); });

  // Plate buttons: the normal look is the element's piece.
  for (const PlateButton& p : kPlates) {
    const ScreenRect r = At(p.x, p.y, p.l, p.t, p.r, p.b);
    // Holds copies of the row and the rectangle, and is shared by the three looks, so they differ
    // in nothing but the look.
    auto draw = [p, r](Canvas& c, Look look) { Plate(c, r, p.text, look, p.scheme, p.cap); };
    out.push_back({p.item, p.x, p.y, p.r + 6, p.b + 6, [draw](Canvas& c) { draw(c, Look::kNormal); }});
    AddLooks(out, p.hi, p.down, p.x, p.y, p.r, p.b, draw);
  }

  // Arrows and panels.
  for (const ArrowButton& a : kArrows) {
    AddLooks(out, a.hi, a.down, a.x, a.y, a.r, a.b,
             [a](Canvas& c, Look look) { Arrow(c, At(a.x, a.y, a.l, a.t, a.r, a.b), a.right, look); });
  }
  for (const PanelControl& p : kPanels) {
    out.push_back({p.hi, p.x, p.y, p.r + 6, p.b + 6,
                   [p](Canvas& c) { Panel(c, At(p.x, p.y, p.l, p.t, p.r, p.b), Look::kHi); }});
  }

  // The friendly page's choosers with their arrows and labels.
  out.push_back({"F_TEAM1", 24, 60, 306, 40, [](Canvas& c) {
                   // The HI names serve only to find the geometry; Chooser draws everything in the
                   // normal look.
                   Chooser(c, "F_TEAM1HI.BX2", "F_TEAM1_LHI.BX2", "F_TEAM1_RHI.BX2");
                   Label(c, "HEIM", 284, 89, 14);
                 }});
  out.push_back({"F_TEAM2", 178, 122, 258, 80, [](Canvas& c) {
                   Label(c, "GAST", 226, 163, 14);
                   Chooser(c, "F_TEAM2HI.BX2", "F_TEAM2_LHI.BX2", "F_TEAM2_RHI.BX2");
                 }});
  out.push_back({"F_HALF", 86, 238, 258, 68, [](Canvas& c) {
                   Label(c, "HALBZEIT", 135, 270, 13);
                   Chooser(c, "F_HALFHI.BX2", "F_HALF_LHI.BX2", "F_HALF_RHI.BX2");
                 }});

  // The network page: the role chooser, the connection boxes, the extras.
  out.push_back({"MP_HOST", 10, 47, 236, 40, [](Canvas& c) {
                   Chooser(c, "MP_HOSTHI.BX2", "MP_HOST_LHI.BX2", "MP_HOST_RHI.BX2");
                   Label(c, "ROLLE", 174, 76, 13);
                 }});
  for (const BoxControl& b : kBoxes) {
    const ScreenRect r = At(b.x, b.y, b.l, b.t, b.r, b.b);
    out.push_back({b.item, b.x, b.y, b.r + 6, b.b + 6, [b, r](Canvas& c) { CheckBox(c, r, b.text, Look::kNormal); }});
    AddLooks(out, b.hi, b.down, b.x, b.y, b.r, b.b, [b, r](Canvas& c, Look look) { CheckBox(c, r, b.text, look); });
    // Gets the same rectangle as the box, which is what lines the mark up with it.
    out.push_back({b.checked, b.x, b.y, b.r + 6, b.b + 6, [r](Canvas& c) { CheckMark(c, r); }});
  }
  // This label and the next share place and size and both end at x = 147, just before the edit
  // field that starts at 152, so either can stand in front of it.
  out.push_back({"MP_SERVER.BX2", 51, 278, 100, 22, [](Canvas& c) { LabelEndingAt(c, "SERVER:", 147, 295, 12); }});
  out.push_back({"MP_PHONE.BX2", 51, 278, 100, 22, [](Canvas& c) { LabelEndingAt(c, "TELEFON:", 147, 295, 12); }});
  out.push_back({"MP_EDIT.BX2", 132, 265, 240, 42,
                 [](Canvas& c) { Panel(c, PanelRect("MP_EDITHI.BX2"), Look::kNormal); }});
  out.push_back({"MP_PORT.BX2", 52, 265, 260, 42, [](Canvas& c) {
                   Chooser(c, "MP_PORTHI.BX2", "MP_PORT_LHI.BX2", "MP_PORT_RHI.BX2");
                   Label(c, "ANSCHLUSS", 214, 294, 12);
                 }});

  // The credits.
  out.push_back({"CR_PRODUCTION", 131, 50, 420, 30, [](Canvas& c) {
                   Label(c, "EINE PRODUKTION DES KORVALEN-PROJEKTS", 134, 70, 12);
                 }});
  // Canvas of a strip: 8 wider and 6 higher than the strip itself, for its shadow.
  out.push_back({"CR_1STRIP", 31, 122, 348, 50,
                 [](Canvas& c) { Strip(c, 31, 122, 340, 44, "PROGRAMM", "DAS KORVALEN-TEAM"); }});
  out.push_back({"CR_2STRIP", 98, 177, 368, 50,
                 [](Canvas& c) { Strip(c, 98, 177, 360, 44, "GRAFIK UND ANIMATION", "AUS PROGRAMMCODE GEZEICHNET"); }});
  out.push_back({"CR_3STRIP", 105, 245, 318, 50,
                 [](Canvas& c) { Strip(c, 105, 245, 310, 44, "KLANG", "SYNTHETISCH ERZEUGT"); }});
  // Short enough to stay clear of the logo below it on the right.
  out.push_back({"CR_4STRIP", 171, 312, 168, 50,
                 [](Canvas& c) { Strip(c, 171, 312, 164, 44, "MANNSCHAFTEN", "FREI ERFUNDEN"); }});
  out.push_back({"CR_WWW", 476, 457, 160, 20, [](Canvas& c) {
                   fe::DrawText(c, "FREIE SOFTWARE", 480, 470, Lettering(9, kWhite));
                 }});
  return out;
}

// ---------------------------------------------------------------------------
// Element animations

constexpr std::uint32_t kFrameMs = 20;
// Length of the movement itself in milliseconds; the item's delay comes on top.
constexpr int kInMs = 340;
constexpr int kOutMs = 260;

// Runs from 0 to 1 but overshoots on the way: it peaks at about 1.06 near p = 0.62 and then
// settles back. A caller must expect values above 1.
double EaseOutBack(double p) {
  const double c1 = 1.3, c3 = c1 + 1, q = p - 1;
  return 1 + c3 * q * q * q + c1 * q * q;
}

// Starts slowly and speeds up: halfway through the time only an eighth of the way is done.
double EaseIn(double p) { return p * p * p; }

// Frames of 20 ms: the picture arrives at (or leaves from) its place by its
// hot spot, the whole of it or (for a wipe) a growing part.
Ax2Animation ElementAnimation(const Image8& picture, int x, int y, Motion motion, bool in, int delayMs) {
  const int w = picture.Width(), h = picture.Height();
  const int delay = in ? delayMs : delayMs / 2;
  const int travel = in ? kInMs : kOutMs;
  // A wipe exists for arrivals only; on the way out such an item slides off to the left. This has
  // to come before the offset below, which depends on the motion.
  if (!in && motion == Motion::kWipe) motion = Motion::kFromLeft;
  // Offset from the resting place to a point 16 pixels beyond the screen edge. A button at x = 38
  // with width 128 gets -182, which puts its right edge at -16. A wipe moves just 40 pixels, as it
  // mainly uncovers the picture.
  auto far = [&]() -> Vec2 {
    switch (motion) {
      case Motion::kFromTop: return Vec2{0, -double(y + h + 16)};
      case Motion::kFromRight: return Vec2{double(640 - x + 16), 0};
      case Motion::kFromBelow: return Vec2{0, double(480 - y + 16)};
      case Motion::kWipe: return Vec2{-40, 0};
      case Motion::kFromLeft: break;
    }
    return Vec2{-double(x + w + 16), 0};
  }();
  Ax2Animation a;
  a.flags = 0;  // played once: a looping element would never end its transition
  a.layers = 2;
  a.defaultDuration = kFrameMs;
  // The single direction is a unit vector, as the format demands. With one direction, the visuals
  // are simply in frame order.
  a.directions.push_back(Ax2Direction{0, 0.0, -1.0});
  // The two extra frames make sure that the end is reached even when the division rounds down.
  // With delay 60 and travel 340 there are 22 frames, and the last two both stand at p = 1.
  const int frames = (delay + travel) / int(kFrameMs) + 2;
  for (int f = 0; f < frames; ++f) {
    // Stays 0 during the delay, so an arriving item waits at its far point and a leaving one at
    // its place.
    const double p = std::clamp(double(f * int(kFrameMs) - delay) / travel, 0.0, 1.0);
    double dx = 0, dy = 0, reveal = 1;
    if (in) {
      const double e = EaseOutBack(p);
      // The offset shrinks to zero as e reaches 1. Where e exceeds 1 it changes sign, so an item
      // coming 182 pixels from the left passes its place by about 11 before it settles.
      dx = far.x * (1 - e);
      dy = far.y * (1 - e);
      if (motion == Motion::kWipe) {
        // Uncovers quickly at first: half the time shows three quarters of the width.
        reveal = 1 - (1 - p) * (1 - p);
        // A wipe starts only 40 pixels from its place and shows at least one column, which would
        // be visible during the delay. Until it starts, the picture is therefore held off the
        // screen.
        if (p <= 0) dx = -double(x + w + 16);  // not yet there
      }
    } else {
      const double e = EaseIn(p);
      dx = far.x * e;
      dy = far.y * e;
    }
    Ax2Frame frame;
    frame.duration = kFrameMs;
    a.frames.push_back(frame);
    Ax2Image image;
    // Never narrower than one column, so that the source rectangle is not empty at the start of a
    // wipe.
    image.source = Rect{0, 0, std::max(1, int(std::lround(w * reveal))), h};
    // The hot spot is the point of the picture that falls on the element's place, so it moves
    // against the offset: 182 pixels to the left means a hot spot of +182.
    image.hotX = -int(std::lround(dx));
    image.hotY = -int(std::lround(dy));
    // Hit area, figure and shadow all use the same part of the picture, and the last two the same
    // hot spot. One visual per frame keeps the index used by Visual valid.
    a.visuals.push_back(Ax2Visual{image.source, image, image});
  }
  return a;
}

}  // namespace

// Works in two passes, because the palette depends on all pieces: first every canvas is drawn and
// counted, then each is reduced to the finished palette. Only the reduced images are combined, so
// pages and moving elements share the same colour indices.
FrontEndSet MakeFrontEnd() {
  std::vector<Piece> pieces = Pieces();
  // Keeps the canvases until the second pass, in the same order as pieces, so that one index
  // serves both.
  std::vector<std::unique_ptr<Canvas>> canvases;
  fe::PaletteBuilder builder;
  for (const Piece& p : pieces) {
    canvases.push_back(std::make_unique<Canvas>(p.x, p.y, p.w, p.h));
    p.draw(*canvases.back());
    // All canvases have to be added before Build is called; a piece left out would have no say in
    // the choice of colours.
    builder.Add(*canvases.back());
  }
  FrontEndSet set;
  set.palette = builder.Build();
  const fe::Quantizer quantizer(set.palette);
  std::map<std::string, Image8> images;
  std::map<std::string, std::pair<int, int>> places;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // The stadium's gradients are dithered; lettering and plates stay clean.
    images[pieces[i].name] = quantizer.Resolve(*canvases[i], pieces[i].name == "BACKDROP" ? 12.0 : 0.0);
    places[pieces[i].name] = {pieces[i].x, pieces[i].y};
  }
  auto layer = [&](Image8& onto, const std::string& piece) {
    // Throws if the name is not that of a piece, so a misspelt entry in PageLayers stops the
    // generator.
    const auto [x, y] = places.at(piece);
    // Passes the same key index that FrontEndResources encodes as the transparent one, so a piece
    // looks the same in a background as when laid over it.
    onto.Blit(images.at(piece), x, y, fe::kKey);
  };

  // The backgrounds: the stadium, with the logos once they have arrived, and
  // each page with its items where its in-transition leaves them.
  Image8 title = images.at("BACKDROP");
  // The logos go onto this copy, and title remains the bare stadium for TRANSITION0.
  Image8 common = title;
  layer(common, "LOGO0");
  layer(common, "LOGO1");
  set.pictures.push_back({"TRANSITION0.BX2", title});
  set.pictures.push_back({"TRANSITION1.BX2", common});
  for (const auto& [page, items] : PageLayers()) {
    // Each page starts from a fresh copy, so nothing of one page gets into the next.
    Image8 background = common;
    for (const std::string& item : items) layer(background, item);
    set.pictures.push_back({page, background});
  }
  // Every picture named like a file of the library goes in as it is.
  for (const Piece& p : pieces) {
    // The length test comes first because size() - 4 would wrap around for a shorter name.
    // MP_SERVER.BX2 passes, while MP_HOST is used only for the backgrounds and its elements.
    if (p.name.size() > 4 && p.name.compare(p.name.size() - 4, 4, ".BX2") == 0) set.pictures.push_back({p.name, images.at(p.name)});
  }
  for (const Item& item : kItems) {
    const Image8& picture = images.at(item.piece);
    for (const char* name : {item.inName, item.outName}) {
      if (name == nullptr) continue;
      // Compares pointers, not text: name is a copy of one of the two fields, so it equals inName
      // exactly on the first turn of the loop.
      const bool in = name == item.inName;
      set.elements.push_back(FrontEndElement{name, item.x, item.y, picture,
                                             ElementAnimation(picture, item.x, item.y, item.motion, in, item.delayMs)});
    }
  }
  return set;
}

// Puts the palette first, then the pictures under their own names, then two files per element with
// the same base name: the animation and the picture its rectangles refer to. An item's picture is
// thus written once for its arrival and again for its departure.
std::vector<Resource> FrontEndResources(const FrontEndSet& set) {
  std::vector<Resource> out;
  out.push_back({"FRONTEND.ACT", EncodeAct(set.palette)});
  for (const FrontEndPicture& p : set.pictures) out.push_back({p.name, EncodeBx2(p.image, fe::kKey)});
  for (const FrontEndElement& e : set.elements) {
    out.push_back({e.name + ".AX2", EncodeAx2(e.animation)});
    out.push_back({e.name + ".BX2", EncodeBx2(e.picture, fe::kKey)});
  }
  return out;
}

// Wants the full name including .BX2 and returns null if there is none; element pictures are not
// searched. The pointer leads into the set, so it is good only while the set lives and its
// pictures are unchanged.
const Image8* FindFrontEndPicture(const FrontEndSet& set, const std::string& name) {
  for (const FrontEndPicture& p : set.pictures)
    if (p.name == name) return &p.image;
  return nullptr;
}

}  // namespace assetgen
