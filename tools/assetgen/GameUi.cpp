/*
 * Draws the pictures of the match dialogs: six backgrounds with their controls in the normal look,
 * and separate pictures for the lit, pressed and disabled looks. The same drawing functions serve
 * both, working in dialog coordinates on a canvas that Builder opens over the wanted rectangle and
 * resolves to the match palette. The help and credits texts are written afterwards by TextWriter,
 * as palette indices straight into the resolved picture. MakeGameUi makes those two first because
 * they fail without a font, and GameUiResources encodes the finished list.
 */
#include "tools/assetgen/GameUi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/display/Gdi.h"
#include "soccer/dialogs/DialogLayout.h"
#include "tools/assetgen/Formats.h"
#include "tools/assetgen/FrontEndArt.h"
#include "tools/assetgen/Palette.h"

namespace assetgen {

namespace {

namespace dl = dialoglayout;
using fe::Canvas;
using fe::Colour;
using fe::Paint;
using fe::TextStyle;
using fe::Vec2;

// ---------------------------------------------------------------------------
// The look: deep blue plates and title bars with light blue edges, white
// lettering; gold for what the mouse is over, orange for what is pressed, as
// in the menus. The colours are the match palette's own, so flat areas keep
// them exactly.

constexpr Colour kBarTop{0, 0, 166};
constexpr Colour kBarBottom{0, 0, 77};
constexpr Colour kEdge{90, 150, 230};
constexpr Colour kInk{20, 20, 20};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kPlateTop{0, 0, 144};
constexpr Colour kPlateBottom{0, 0, 54};
constexpr Colour kGoldTop{255, 210, 90};
constexpr Colour kGold{250, 210, 40};
constexpr Colour kOrangeTop{255, 128, 24};
constexpr Colour kOrange{204, 102, 21};
constexpr Colour kGreyTop{77, 77, 77};
constexpr Colour kGrey{54, 54, 54};
constexpr Colour kGreyText{144, 144, 144};
constexpr Colour kFieldTop{233, 233, 233};
constexpr Colour kField{210, 210, 210};
constexpr Colour kFieldHiTop{246, 243, 148};

// Backgrounds show controls in kNormal only; the other looks exist as pictures of their own.
enum class Look { kNormal, kHi, kDown, kDisabled };

// Edges in dialog pixels, with right and bottom exclusive as in Canvas::Rect.
struct Box {
  double left, top, right, bottom;
};
// A place's bounds are relative to its position, so both are added. A place at x = 20 with left =
// 5 and right = 30 spans 25 to 50.
Box BoundsOf(const dl::Place& p) {
  return Box{double(p.x + p.left), double(p.y + p.top), double(p.x + p.right), double(p.y + p.bottom)};
}

// The gradient's two ends, the one-pixel edge, and the colour of captions and marks.
struct Scheme {
  Colour top, bottom, edge, text;
};
Scheme SchemeOf(Look look) {
  switch (look) {
    case Look::kHi: return Scheme{kGoldTop, kGold, kWhite, kInk};
    case Look::kDown: return Scheme{kOrangeTop, kOrange, kGoldTop, kInk};
    case Look::kDisabled: return Scheme{kGreyTop, kGrey, kGreyText, kGreyText};
    // The normal look is returned after the switch, so the function also ends properly for a value
    // outside the enum.
    case Look::kNormal: break;
  }
  return Scheme{kPlateTop, kPlateBottom, kEdge, kWhite};
}

TextStyle Lettering(double cap, Colour fill, bool outlined = true) {
  TextStyle s;
  s.capHeight = cap;
  s.fill = fill;
  s.outline = kInk;
  // An outline in kInk suits light lettering. Around text that is itself kInk it would only
  // thicken the letters, so the lit and pressed captions go without.
  s.outlineWidth = outlined ? 1.0 : 0.0;
  s.shadowOffset = Vec2{0, 0};
  s.slant = 0.15;
  s.tracking = 1.0;
  return s;
}

// A plate with a one-pixel edge and corners cut by `chamfer`.
void Plate(Canvas& c, Box b, Look look, double chamfer) {
  const Scheme s = SchemeOf(look);
  // The whole shape is painted in the edge colour and a smaller one laid over it, which leaves the
  // edge showing. The inner corners are cut half a pixel less, and never by less than 0 for square
  // plates.
  c.Chamfered(b.left, b.top, b.right, b.bottom, chamfer, s.edge);
  c.Chamfered(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1, std::max(0.0, chamfer - 0.5),
              Paint::Vertical(s.top, s.bottom, b.top, b.bottom));
}

// A plate with its caption centred on it, pressed a pixel down and right.
void CaptionPlate(Canvas& c, Box b, const char* caption, Look look, double cap) {
  Plate(c, b, look, 3);
  // Only the caption moves when pressed; the plate stays put, so it still covers its bounds.
  const double shift = look == Look::kDown ? 1 : 0;
  // Three pixels are kept free on either side, and a longer caption is shrunk to fit between them.
  fe::DrawTextCentred(c, caption, b.left + 3 + shift, b.top + shift, b.right - 3 + shift, b.bottom + shift,
                      Lettering(cap, SchemeOf(look).text, look == Look::kNormal));
}

// The close button: a cross on a small square plate, which fills its bounds
// on the title bar.
void CloseButton(Canvas& c, const dl::Place& p, Look look) {
  const Box b = BoundsOf(p);
  Plate(c, b, look, 0);
  const Colour mark = SchemeOf(look).text;
  const double inset = 3.2, w = 1.1;
  const double l = b.left + inset, r = b.right - inset, t = b.top + inset + 0.5, d = b.bottom - inset - 0.5;
  // The strokes are two polygons because one self-crossing polygon would have a hole in the middle
  // under the even-odd rule.
  c.Polygon({{l, t + w}, {l + w, t}, {r, d - w}, {r - w, d}}, mark);
  c.Polygon({{r - w, t}, {r, t + w}, {l + w, d}, {l, d - w}}, mark);
}

// A menu entry: a ball-like bullet in the margin left of its bounds and the
// plate with the caption in them.
void MenuEntry(Canvas& c, const dl::Place& p, const char* caption, Look look) {
  const Scheme s = SchemeOf(look);
  // The bullet is centred 10 pixels right of the place's position, not of its bounds, and reaches
  // from 3.5 to 16.5. The place's left margin has to be wide enough for it, as the plate is drawn
  // afterwards.
  const double cx = p.x + 10, cy = p.y + (p.top + p.bottom) / 2.0;
  c.Ellipse(cx, cy, 6.5, 6.5, s.edge);
  c.Ellipse(cx, cy, 5.2, 5.2, look == Look::kNormal ? Paint(kWhite) : Paint(s.top));
  c.Ellipse(cx - 1.2, cy - 1.2, 1.8, 1.8, look == Look::kNormal ? Paint(kPlateBottom) : Paint(s.bottom));
  Plate(c, BoundsOf(p), look, 4);
  const Box b = BoundsOf(p);
  TextStyle style = Lettering(11, s.text, look == Look::kNormal);
  // Captions are left-aligned, so that the entries line up, with 6 pixels kept free on either
  // side. A caption too long at 11 is drawn smaller.
  style.capHeight = fe::FitCapHeight(caption, style, b.right - b.left - 12);
  const double shift = look == Look::kDown ? 1 : 0;
  fe::DrawText(c, caption, b.left + 6 + shift, std::round((b.top + b.bottom + style.capHeight) / 2) + shift, style);
}

enum class Direction { kLeft, kRight, kUp, kDown };

// An arrow button: a triangle on a plate filling the bounds.
void ArrowButton(Canvas& c, const dl::Place& p, Direction d, Look look) {
  const Box b = BoundsOf(p);
  Plate(c, b, look, 2);
  const Colour mark = SchemeOf(look).text;
  const double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
  // The size follows the shorter side, so the triangle fits plates that are not square. With 14
  // pixels h is 3.92: the base is 7.84 wide and the point lies 6.27 from it, measured from 0.7 h
  // behind the centre to 0.9 h ahead.
  const double h = std::min(b.right - b.left, b.bottom - b.top) * 0.28;
  switch (d) {
    case Direction::kLeft: c.Polygon({{cx + h * 0.7, cy - h}, {cx + h * 0.7, cy + h}, {cx - h * 0.9, cy}}, mark); break;
    case Direction::kRight: c.Polygon({{cx - h * 0.7, cy - h}, {cx - h * 0.7, cy + h}, {cx + h * 0.9, cy}}, mark); break;
    case Direction::kUp: c.Polygon({{cx - h, cy + h * 0.7}, {cx + h, cy + h * 0.7}, {cx, cy - h * 0.9}}, mark); break;
    case Direction::kDown: c.Polygon({{cx - h, cy - h * 0.7}, {cx + h, cy - h * 0.7}, {cx, cy + h * 0.9}}, mark); break;
  }
}

// The light field a chooser writes its black text into.
void ChooserField(Canvas& c, const dl::Place& p, bool hi) {
  const Box b = BoundsOf(p);
  // The edge lies one pixel outside the bounds, so the whole of the bounds is left as a light
  // field for the text.
  c.Rect(b.left - 1, b.top - 1, b.right + 1, b.bottom + 1, hi ? kWhite : kInk);
  c.Rect(b.left, b.top, b.right, b.bottom, Paint::Vertical(hi ? kFieldHiTop : kFieldTop, hi ? kGold : kField, b.top, b.bottom));
}

// A thumb's groove in the background and the thumb itself: narrow, so that
// the scroll arrows beside the groove's foot stay clear of it.
constexpr int kGrooveWidth = 6;
// The thumb is as wide as the groove, so it hides the groove's edges where it stands.
constexpr int kThumbHeight = 14;
void Groove(Canvas& c, const dl::Place& p) {
  // The groove starts at the place's position and is as long as its bottom value; the width is
  // fixed, and the place's left and right are not used.
  c.Rect(p.x, p.y, p.x + kGrooveWidth, p.y + p.bottom, kEdge);
  c.Rect(p.x + 1, p.y + 1, p.x + kGrooveWidth - 1, p.y + p.bottom - 1, kInk);
}
void Thumb(Canvas& c, int x, int y) {
  c.Rect(x, y, x + kGrooveWidth, y + kThumbHeight, kWhite);
  c.Rect(x + 1, y + 1, x + kGrooveWidth - 1, y + kThumbHeight - 1, Paint::Vertical(kFieldTop, kEdge, y, y + kThumbHeight));
}

// A title bar from x = 2 to `right`, with its text.
void TitleBar(Canvas& c, double right, const char* text, Colour textColour) {
  // The bar spans y = 2 to 31. At a cap height of 13 the umlaut dots of a title reach up to about
  // y = 6, still inside it.
  c.Rect(2, 2, right, 31, Paint::Vertical(kBarTop, kBarBottom, 2, 31));
  fe::DrawText(c, text, 12, 22, Lettering(13, textColour));
}

// The frame of a dialog: an edge around the whole picture, the title bar
// across its top with a rule below; the inside stays transparent.
void Window(Canvas& c, int width, int height, const char* title) {
  const double w = width, h = height;
  c.Rect(0, 0, w, 2, kEdge);
  c.Rect(0, h - 2, w, h, kEdge);
  c.Rect(0, 0, 2, h, kEdge);
  c.Rect(w - 2, 0, w, h, kEdge);
  // Dark lines inside the light edge. The title bar is painted over those in its area, so they
  // show only below it.
  c.Rect(2, 2, w - 2, 3, kInk);
  c.Rect(2, h - 3, w - 2, h - 2, kInk);
  c.Rect(2, 2, 3, h - 2, kInk);
  c.Rect(w - 3, 2, w - 2, h - 2, kInk);
  // The bar must follow the edge lines and the rule must follow the bar, as each covers part of
  // what was drawn before. Nothing is painted further in, so those pixels stay uncovered and
  // resolve to the transparent key.
  TitleBar(c, w - 2, title, kWhite);
  c.Rect(2, 31, w - 2, 33, kEdge);
}

void Label(Canvas& c, const char* text, double x, double baseline, double cap = 9, Colour colour = kGoldTop) {
  fe::DrawText(c, text, x, baseline, Lettering(cap, colour));
}

// A label right-aligned so that it ends at `right`.
void LabelBefore(Canvas& c, const char* text, double right, double baseline) {
  const TextStyle style = Lettering(9, kGoldTop);
  // The width is measured with the height 9 that Label takes by default; the two must stay the
  // same or the label misses its end. The italic overhang, 0.15 x 9 = 1.35 pixels, counts as part
  // of the label.
  Label(c, text, std::round(right - fe::TextWidth(text, style) - style.slant * style.capHeight), baseline);
}

// A label centred over a span.
void LabelCentred(Canvas& c, const char* text, double left, double right, double baseline) {
  const TextStyle style = Lettering(9, kGoldTop);
  // Measured at Label's default height, and with the overhang, as in LabelBefore.
  const double width = fe::TextWidth(text, style) + style.slant * style.capHeight;
  Label(c, text, std::round((left + right - width) / 2), baseline);
}

// ---------------------------------------------------------------------------
// Body text: written with the game's own text renderer in the fonts the game
// maps its face names to, without smoothing, white with a black shadow, as
// the game writes its own texts over the darkened pitch.

class TextWriter {
 public:
  // Makes a font and an off-screen surface to write on. Any step that fails returns early with
  // m_ok still false; the pointers not yet set are null, so the destructor releases just what was
  // made.
  TextWriter(const char* face, int height, int weight) {
    platform::LogFont log;
    log.height = height;
    log.weight = weight;
    log.pitchAndFamily = platform::FF_SWISS;
    std::strncpy(log.faceName, face, sizeof log.faceName - 1);
    m_font = platform::CreateFontIndirectA(&log);
    if (platform::DirectDrawCreate(nullptr, &m_directDraw, nullptr) != platform::DD_OK) return;
    platform::SurfaceDesc desc;
    desc.flags = platform::DDSD_CAPS | platform::DDSD_WIDTH | platform::DDSD_HEIGHT;
    desc.width = kWidth;
    desc.height = kHeight;
    if (m_directDraw->CreateSurface(&desc, &m_surface, nullptr) != platform::DD_OK) return;
    // Black and white only: a written pixel is white, whatever the font.
    platform::PaletteEntry entries[256] = {};
    entries[255] = platform::PaletteEntry{255, 255, 255, platform::PC_NOCOLLAPSE};
    if (m_directDraw->CreatePalette(platform::DDPCAPS_8BIT, entries, &m_palette, nullptr) != platform::DD_OK) return;
    m_surface->SetPalette(m_palette);
    // Set last, so Ok() being true means that surface, palette and font are all there. A font
    // object without a file behind it does not count.
    m_ok = m_font != nullptr && !m_font->FilePath().empty();
  }
  ~TextWriter() {
    if (m_palette != nullptr) m_palette->Release();
    if (m_surface != nullptr) m_surface->Release();
    if (m_directDraw != nullptr) m_directDraw->Release();
    if (m_font != nullptr) platform::DeleteObject(m_font);
  }
  // The object owns what it holds, and a copy would release it a second time.
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  bool Ok() const { return m_ok; }

  // Writes `text` with its cell's top left corner at (x, top); its width.
  int Write(Image8& img, int x, int top, const char* text, std::uint8_t colour) {
    // The text is rendered once into a mask, and both passes read it.
    const std::vector<std::uint8_t> mask = Render(text);
    const int width = Width(text);
    // The shadow goes down first, one pixel right and below, and the text over it. In the other
    // order a letter's shadow would blacken parts of the letters beside it.
    for (int pass = 0; pass < 2; ++pass) {
      const int d = pass == 0 ? 1 : 0;
      // Two columns beyond the measured width are copied too, for letters that lean out past it,
      // but never more than the mask has.
      for (int y = 0; y < int(kHeight); ++y)
        for (int i = 0; i < std::min(width + 2, int(kWidth)); ++i)
          if (mask[std::size_t(y) * kWidth + std::size_t(i)] != 0) img.Set(x + i + d, top + y + d, pass == 0 ? pal::kBlack : colour);
    }
    return width;
  }
  // Centred between left and right.
  void WriteCentred(Image8& img, int left, int right, int top, const char* text, std::uint8_t colour) {
    // Whole-pixel division: a text 100 wide in a span of 385 starts at 142.
    Write(img, left + (right - left - Width(text)) / 2, top, text, colour);
  }
  int Width(const char* text) {
    platform::Size size;
    platform::HDC dc = nullptr;
    // An unusable writer measures 0, so callers have to ask Ok() to tell a missing font from an
    // empty text.
    if (!m_ok || m_surface->GetDC(&dc) != platform::DD_OK) return 0;
    platform::SelectObject(dc, m_font);
    platform::GetTextExtentPoint32A(dc, text, -1, &size);
    m_surface->ReleaseDC(dc);
    return size.cx;
  }

 private:
  // The size of the writing surface. Text running past 640 pixels, or below 32, is cut off.
  static constexpr std::uint32_t kWidth = 640, kHeight = 32;

  std::vector<std::uint8_t> Render(const char* text) {
    // An unusable writer returns an empty mask, from which Write sets nothing.
    std::vector<std::uint8_t> mask(std::size_t(kWidth) * kHeight, 0);
    platform::HDC dc = nullptr;
    if (!m_ok || m_surface->GetDC(&dc) != platform::DD_OK) return mask;
    platform::Rect all{0, 0, int(kWidth), int(kHeight)};
    platform::LogBrush black;
    platform::HBRUSH brush = platform::CreateBrushIndirect(&black);
    // The surface is used for one text after another, so it is cleared first; otherwise the last
    // text would show through.
    platform::FillRect(dc, &all, brush);
    platform::SelectObject(dc, m_font);
    platform::SetBkMode(dc, platform::TRANSPARENT);
    platform::SetTextColor(dc, platform::RGB(255, 255, 255));
    platform::TextOutA(dc, 0, 0, text, -1);
    m_surface->ReleaseDC(dc);
    platform::DeleteObject(brush);
    const std::uint8_t* pixels = m_surface->Pixels();
    // Rows of the surface are Pitch() bytes apart, which need not be 640, while the mask is
    // packed. Index 255 is the one white entry of the palette and marks a written pixel.
    for (std::uint32_t y = 0; y < kHeight; ++y)
      for (std::uint32_t x = 0; x < kWidth; ++x) mask[y * kWidth + x] = pixels[y * std::uint32_t(m_surface->Pitch()) + x] == 255;
    return mask;
  }

  platform::HFONT m_font = nullptr;
  platform::DirectDraw* m_directDraw = nullptr;
  platform::Surface* m_surface = nullptr;
  platform::Palette* m_palette = nullptr;
  bool m_ok = false;
};

// ---------------------------------------------------------------------------
// Pictures

class Builder {
 public:
  Builder() : m_palette(MatchPalette()), m_quantizer(m_palette) {}

  // A picture covering (left, top) to (left + width, top + height) of the
  // dialog, drawn by `draw` in dialog coordinates.
  Image8 Picture(int left, int top, int width, int height, const std::function<void(Canvas&)>& draw) const {
    // The canvas carries the rectangle's place, so `draw` uses the same dialog coordinates for a
    // whole background and for one control. Whatever it paints outside the rectangle is clipped.
    Canvas c(left, top, width, height);
    draw(c);
    return m_quantizer.Resolve(c);
  }
  // A control's look: from its position to the far corner of its bounds.
  Image8 Look(const dl::Place& p, const std::function<void(Canvas&)>& draw) const {
    // Starts at the position rather than at the bounds' left edge, so the margin is included and
    // with it a menu entry's bullet. p.right and p.bottom are relative to the position and so are
    // the width and height.
    return Picture(p.x, p.y, p.right, p.bottom, draw);
  }

  void Add(std::vector<GameUiPicture>& out, const char* name, Image8 image) const {
    out.push_back(GameUiPicture{name, std::move(image)});
  }

 private:
  // The quantizer keeps a reference to this palette. It is therefore declared first, and a Builder
  // should not be copied: the copy's quantizer would still point at the first one's palette.
  Palette m_palette;
  fe::Quantizer m_quantizer;
};

// The captions of the menu's entries, in the order of the layout.
constexpr const char* kMenuCaptions[] = {"HILFE", "AUSWECHSELN", "TAKTIK", "STATISTIK", "INFO", "SPIEL BEENDEN"};
// Captions and buttons are paired by index. The check catches a missing caption, but not two in
// the wrong order.
static_assert(std::size(kMenuCaptions) == std::size(dl::kMenuButtons));

// Picture sizes in pixels. Controls placed outside them by the layout are clipped away.
constexpr int kMenuWidth = 274, kMenuHeight = 258;
constexpr int kHelpWidth = 611, kHelpHeight = 366;
constexpr int kSubstitutionWidth = 274, kSubstitutionHeight = 152;
constexpr int kStrategyWidth = 270, kStrategyHeight = 226;
constexpr int kStatisticsWidth = 386, kStatisticsHeight = 418;
constexpr int kCreditsWidth = 385, kCreditsHeight = 300;

// Paired by index with the rows StrategyLeft, StrategyChooser and StrategyRight give.
constexpr const char* kStrategyLabels[dl::kStrategyChoosers] = {"FORMATION", "EIGENE HÄLFTE", "GEGNERHÄLFTE",
                                                                 "REAKTION"};
constexpr const char* kStatisticsLabels[3] = {"BALLBESITZ", "TORSCHÜSSE", "ECKEN"};
// Indexed like dl::kBanners. Slot 0 has no text, and Buttons makes no picture for it.
constexpr const char* kBannerTexts[4] = {nullptr, "HALBZEIT", "SPIELENDE", "VERBINDUNG BEENDET"};

// Adds the looks that are not in the backgrounds. The lambdas capture by reference, which is fine
// as Look and Picture run them before returning.
void Buttons(std::vector<GameUiPicture>& out, const Builder& b) {
  // Controls not tied to one dialog are drawn with their place at (0, 0); the menu's entries
  // further down use their real places, since each has its own caption.
  const dl::Place close = dl::ClosePlace(0, 0);
  b.Add(out, dl::kCloseHi, b.Look(close, [&](Canvas& c) { CloseButton(c, close, Look::kHi); }));
  b.Add(out, dl::kCloseDown, b.Look(close, [&](Canvas& c) { CloseButton(c, close, Look::kDown); }));
  for (std::size_t i = 0; i < std::size(dl::kMenuButtons); ++i) {
    const dl::MenuButton& m = dl::kMenuButtons[i];
    b.Add(out, m.hi, b.Look(m.place, [&](Canvas& c) { MenuEntry(c, m.place, kMenuCaptions[i], Look::kHi); }));
    b.Add(out, m.down, b.Look(m.place, [&](Canvas& c) { MenuEntry(c, m.place, kMenuCaptions[i], Look::kDown); }));
    // A null name marks an entry that is never shown disabled, and no picture is made for it.
    if (m.disabled != nullptr) {
      b.Add(out, m.disabled,
            b.Look(m.place, [&](Canvas& c) { MenuEntry(c, m.place, kMenuCaptions[i], Look::kDisabled); }));
    }
  }
  const dl::Place ok = dl::OkPlace(0, 0), cancel = dl::CancelPlace(0, 0);
  b.Add(out, dl::kOkHi, b.Look(ok, [&](Canvas& c) { CaptionPlate(c, BoundsOf(ok), "OK", Look::kHi, 9); }));
  b.Add(out, dl::kOkDown, b.Look(ok, [&](Canvas& c) { CaptionPlate(c, BoundsOf(ok), "OK", Look::kDown, 9); }));
  b.Add(out, dl::kCancelHi,
        b.Look(cancel, [&](Canvas& c) { CaptionPlate(c, BoundsOf(cancel), "ABBRECHEN", Look::kHi, 9); }));
  b.Add(out, dl::kCancelDown,
        b.Look(cancel, [&](Canvas& c) { CaptionPlate(c, BoundsOf(cancel), "ABBRECHEN", Look::kDown, 9); }));
  const dl::Place left = dl::LeftArrowPlace(0, 0), right = dl::RightArrowPlace(0, 0);
  b.Add(out, dl::kLeftArrowHi, b.Look(left, [&](Canvas& c) { ArrowButton(c, left, Direction::kLeft, Look::kHi); }));
  b.Add(out, dl::kLeftArrowDown,
        b.Look(left, [&](Canvas& c) { ArrowButton(c, left, Direction::kLeft, Look::kDown); }));
  b.Add(out, dl::kRightArrowHi,
        b.Look(right, [&](Canvas& c) { ArrowButton(c, right, Direction::kRight, Look::kHi); }));
  b.Add(out, dl::kRightArrowDown,
        b.Look(right, [&](Canvas& c) { ArrowButton(c, right, Direction::kRight, Look::kDown); }));
  // The chooser has a lit look but no pressed one.
  const dl::Place chooser = dl::ChooserPlace(0, 0);
  b.Add(out, dl::kChooserHi, b.Look(chooser, [&](Canvas& c) { ChooserField(c, chooser, true); }));
  const dl::Place up = dl::UpArrowPlace(0, 0), down = dl::DownArrowPlace(0, 0);
  b.Add(out, dl::kUpArrowHi, b.Look(up, [&](Canvas& c) { ArrowButton(c, up, Direction::kUp, Look::kHi); }));
  b.Add(out, dl::kUpArrowDown, b.Look(up, [&](Canvas& c) { ArrowButton(c, up, Direction::kUp, Look::kDown); }));
  b.Add(out, dl::kDownArrowHi, b.Look(down, [&](Canvas& c) { ArrowButton(c, down, Direction::kDown, Look::kHi); }));
  b.Add(out, dl::kDownArrowDown,
        b.Look(down, [&](Canvas& c) { ArrowButton(c, down, Direction::kDown, Look::kDown); }));
  b.Add(out, dl::kThumb, b.Picture(0, 0, kGrooveWidth, kThumbHeight, [](Canvas& c) { Thumb(c, 0, 0); }));
  // A banner repeats the statistics title bar with another text in gold. It is drawn in the
  // dialog's own coordinates, so the two pixels at the left and top and the row at y = 31 stay
  // transparent.
  for (int mode = 1; mode < 4; ++mode) {
    b.Add(out, dl::kBanners[mode], b.Picture(0, 0, dl::kStatisticsTitle.right, 32, [mode](Canvas& c) {
      TitleBar(c, dl::kStatisticsTitle.right, kBannerTexts[mode], kGoldTop);
    }));
  }
}

Image8 MenuBackground(const Builder& b) {
  return b.Picture(0, 0, kMenuWidth, kMenuHeight, [](Canvas& c) {
    Window(c, kMenuWidth, kMenuHeight, "MENÜ");
    CloseButton(c, dl::kMenuClose, Look::kNormal);
    // The same places and captions as in Buttons, so an entry's lit picture matches the normal one
    // under it.
    for (std::size_t i = 0; i < std::size(dl::kMenuButtons); ++i) {
      MenuEntry(c, dl::kMenuButtons[i].place, kMenuCaptions[i], Look::kNormal);
    }
  });
}

Image8 SubstitutionBackground(const Builder& b) {
  return b.Picture(0, 0, kSubstitutionWidth, kSubstitutionHeight, [](Canvas& c) {
    Window(c, kSubstitutionWidth, kSubstitutionHeight, "AUSWECHSELN");
    CloseButton(c, dl::kSubstitutionClose, Look::kNormal);
    // Each row holds the left arrow, the field and the right arrow, in that order.
    const dl::Place rows[2][3] = {{dl::kPlayersLeft, dl::kPlayersChooser, dl::kPlayersRight},
                                  {dl::kReservesLeft, dl::kReservesChooser, dl::kReservesRight}};
    const char* labels[2] = {"RAUS", "REIN"};
    for (int r = 0; r < 2; ++r) {
      ArrowButton(c, rows[r][0], Direction::kLeft, Look::kNormal);
      ChooserField(c, rows[r][1], false);
      ArrowButton(c, rows[r][2], Direction::kRight, Look::kNormal);
      const Box field = BoundsOf(rows[r][1]);
      // The label ends 8 pixels before the left arrow and stands 3 pixels above the foot of the
      // field.
      LabelBefore(c, labels[r], BoundsOf(rows[r][0]).left - 8, field.bottom - 3);
    }
    CaptionPlate(c, BoundsOf(dl::kSubstitutionOk), "OK", Look::kNormal, 9);
    CaptionPlate(c, BoundsOf(dl::kSubstitutionCancel), "ABBRECHEN", Look::kNormal, 9);
  });
}

Image8 StrategyBackground(const Builder& b) {
  return b.Picture(0, 0, kStrategyWidth, kStrategyHeight, [](Canvas& c) {
    Window(c, kStrategyWidth, kStrategyHeight, "TAKTIK");
    CloseButton(c, dl::kStrategyClose, Look::kNormal);
    // The rows differ only in the index, so another chooser needs a label in kStrategyLabels and
    // enough height in the picture.
    for (int i = 0; i < dl::kStrategyChoosers; ++i) {
      ArrowButton(c, dl::StrategyLeft(i), Direction::kLeft, Look::kNormal);
      ChooserField(c, dl::StrategyChooser(i), false);
      ArrowButton(c, dl::StrategyRight(i), Direction::kRight, Look::kNormal);
      LabelBefore(c, kStrategyLabels[i], BoundsOf(dl::StrategyLeft(i)).left - 6,
                  BoundsOf(dl::StrategyChooser(i)).bottom - 3);
    }
    CaptionPlate(c, BoundsOf(dl::kStrategyOk), "OK", Look::kNormal, 9);
    CaptionPlate(c, BoundsOf(dl::kStrategyCancel), "ABBRECHEN", Look::kNormal, 9);
  });
}

Image8 StatisticsBackground(const Builder& b) {
  return b.Picture(0, 0, kStatisticsWidth, kStatisticsHeight, [](Canvas& c) {
    Window(c, kStatisticsWidth, kStatisticsHeight, "STATISTIK");
    CloseButton(c, dl::kStatisticsClose, Look::kNormal);
    // Draws what stays fixed in each scorer list: a rule above and below, the groove and the
    // arrows. The thumb is a picture of its own, so that it can move.
    for (const dl::ScorerColumn& column : dl::kScorerColumns) {
      const Box list = BoundsOf(column.list);
      c.Rect(list.left - 4, list.top - 2, list.right + 4, list.top - 1, kEdge);
      c.Rect(list.left - 4, list.bottom + 2, list.right + 4, list.bottom + 3, kEdge);
      Groove(c, column.thumb);
      ArrowButton(c, column.up, Direction::kUp, Look::kNormal);
      ArrowButton(c, column.down, Direction::kDown, Look::kNormal);
    }
    // One heading for both lists, centred from the start of the first to 132 pixels past the start
    // of the second.
    LabelCentred(c, "TORSCHÜTZEN", dl::kScorerColumns[0].list.x, dl::kScorerColumns[1].list.x + 132, 104);
    for (int i = 0; i < 3; ++i) {
      // The three labelled values are places 2 to 4 of the table; places 0 and 1 get no label
      // here. Each label stands 8 pixels above its value, with a short rule between them.
      const Box value = BoundsOf(dl::kStatisticsTextPlaces[2 + i]);
      LabelCentred(c, kStatisticsLabels[i], value.left, value.right, value.top - 8);
      c.Rect(value.left + 20, value.top - 4, value.right - 20, value.top - 3, kEdge);
    }
  });
}

// The help picture: the keys in two columns, then the mouse gestures as a
// table with and without the ball.
bool HelpBackground(const Builder& b, Image8* out, std::string* error) {
  // Short enough to leave the pause picture at the foot of the screen free.
  constexpr int kLine = 14, kKeysTop = 56, kKeyWidth = 92, kColumn2 = 312;
  const std::vector<KeyHelp>& keys = HelpKeys();
  const std::vector<GestureHelp>& gestures = HelpGestures();
  // Rounded up, so an odd key goes into the left column. The 14 keys make 7 rows.
  const int keyRows = int(keys.size() + 1) / 2;
  // What follows moves down with the number of keys. Seven rows put the heading at 56 + 98 + 10 =
  // 164, the gestures at 184 and, after 11 of them, the closing line at 344. A fifteenth key would
  // push that line to 358, into the frame of the 366 pixel picture.
  const int mouseHeading = kKeysTop + keyRows * kLine + 10;
  const int gesturesTop = mouseHeading + 20;
  constexpr int kWithBall = 262, kWithoutBall = 440;
  Image8 image = b.Picture(0, 0, kHelpWidth, kHelpHeight, [&](Canvas& c) {
    Window(c, kHelpWidth, kHelpHeight, "HILFE");
    CloseButton(c, dl::kHelpClose, Look::kNormal);
    Label(c, "TASTEN", 14, kKeysTop - 6, 10);
    c.Rect(14, kKeysTop - 3, kHelpWidth - 14, kKeysTop - 2, kEdge);
    Label(c, "MAUS", 14, mouseHeading + 10, 10);
    Label(c, "MIT BALL", kWithBall, mouseHeading + 10, 8, kEdge);
    Label(c, "OHNE BALL", kWithoutBall, mouseHeading + 10, 8, kEdge);
    c.Rect(14, mouseHeading + 13, kHelpWidth - 14, mouseHeading + 14, kEdge);
  });
  // The text is added after the picture is resolved, because TextWriter sets palette indices and
  // cannot draw on a canvas.
  TextWriter bold("MS Sans Serif", 12, 700), plain("MS Sans Serif", 12, 400);
  if (!bold.Ok() || !plain.Ok()) {
    *error = "no font for the help text (install fonts-liberation2 or fonts-dejavu-core)";
    return false;
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // With 7 rows, key 7 starts the second column, and the remainder brings it back to the top
    // row.
    const int x = i < std::size_t(keyRows) ? 14 : kColumn2;
    const int top = kKeysTop + int(i % std::size_t(keyRows)) * kLine;
    bold.Write(image, x, top, keys[i].key, pal::kWhite);
    plain.Write(image, x + kKeyWidth, top, keys[i].effect, pal::kWhite);
  }
  for (std::size_t i = 0; i < gestures.size(); ++i) {
    const int top = gesturesTop + int(i) * kLine;
    bold.Write(image, 14, top, gestures[i].gesture, pal::kWhite);
    plain.Write(image, kWithBall, top, gestures[i].withBall, pal::kWhite);
    // An empty string leaves the cell of the table blank.
    plain.Write(image, kWithoutBall, top, gestures[i].withoutBall, pal::kWhite);
  }
  plain.Write(image, 14, gesturesTop + int(gestures.size()) * kLine + 6,
              "Die Höhe eines Schusses folgt der Stelle im Tor, an der die Taste losgelassen wird.",
              pal::kUiYellow);
  *out = std::move(image);
  return true;
}

bool CreditsBackground(const Builder& b, Image8* out, std::string* error) {
  Image8 image = b.Picture(0, 0, kCreditsWidth, kCreditsHeight, [](Canvas& c) {
    Window(c, kCreditsWidth, kCreditsHeight, "INFO");
    CloseButton(c, dl::kCreditsClose, Look::kNormal);
    const TextStyle title = Lettering(20, kGoldTop);
    // Includes the italic overhang, 0.15 x 20 = 3 pixels, so that the title looks centred.
    const double width = fe::TextWidth("KORVALEN", title) + title.slant * title.capHeight;
    fe::DrawText(c, "KORVALEN", std::round((kCreditsWidth - width) / 2), 68, title);
  });
  TextWriter plain("MS Sans Serif", 12, 400);
  // Returning here leaves *out untouched; only the error text is set.
  if (!plain.Ok()) {
    *error = "no font for the credits (install fonts-liberation2 or fonts-dejavu-core)";
    return false;
  }
  int top = 84;
  for (const CreditsLine& line : CreditsLines()) {
    if (*line.text != '\0') {
      plain.WriteCentred(image, 0, kCreditsWidth, top, line.text, line.heading ? pal::kUiYellow : pal::kWhite);
    }
    // An empty line is a gap of 9 pixels, a written one takes 15. The 11 written lines and 5 gaps
    // end at 84 + 165 + 45 = 294, just above the frame of the 300 pixel picture, so another line
    // needs a taller one.
    top += *line.text != '\0' ? 15 : 9;
  }
  *out = std::move(image);
  return true;
}

}  // namespace

// The list fills the left column first and then the right, so its order is the reading order. It
// is built once, and the reference stays valid for the rest of the run.
const std::vector<KeyHelp>& HelpKeys() {
  static const std::vector<KeyHelp> keys = {
      {"Leertaste", "Ansicht zum Ball, nächster Spieler"},
      {"Pfeiltasten", "Ansicht verschieben"},
      {"Rollen", "Ansicht folgt dem Ball"},
      {"Pos1 / Ende", "Mannschaft vor / zurück"},
      {"Entf / Bild ab", "Mannschaft nach links / rechts"},
      {"Tab", "Anzeigetafel ein / aus"},
      {"Pause", "Spiel anhalten / weiter"},
      {"Esc", "Menü"},
      {"F1 / F2 / F3", "Hilfe / Auswechseln / Taktik"},
      {"F4 / F5", "Statistik / Info"},
      {"F9", "Bilder pro Sekunde ein / aus"},
      {"Num *", "Zuschauer ein / aus"},
      {"Num + / Num -", "lauter / leiser"},
      {"Alt + Eingabe", "Fenster / Vollbild"},
  };
  return keys;
}

// Each row gives the gesture, what it does with the ball and what it does without; an empty text
// means that it has no entry there.
const std::vector<GestureHelp>& HelpGestures() {
  static const std::vector<GestureHelp> gestures = {
      {"Links auf freien Platz", "dorthin dribbeln", "dorthin laufen"},
      {"Links auf Mitspieler", "Pass zu ihm", "ihn steuern"},
      {"Links auf dem Tor loslassen", "Schuss dorthin", ""},
      {"Links von Mitspieler ziehen", "Steilpass, er läuft hin", ""},
      {"Links auf Gegner", "", "angreifen oder verfolgen"},
      {"Rechts auf freien Platz", "Pass in den Raum", "nächsten Spieler steuern"},
      {"Rechts auf Mitspieler", "Pass zu ihm", "ihn steuern"},
      {"Rechts auf dem Tor loslassen", "Schuss dorthin", ""},
      {"Rechts von Mitspieler ziehen", "Steilpass (ab 3 m)", ""},
      {"Rechts auf Gegner", "", "Nächster greift ihn an"},
      {"Mittlere Taste ziehen", "Ansicht verschieben", "Ansicht verschieben"},
  };
  return gestures;
}

// The flag marks a heading, written in yellow. An empty text is a gap between groups.
const std::vector<CreditsLine>& CreditsLines() {
  static const std::vector<CreditsLine> lines = {
      {"Fußball für Linux, frei und offen", false},
      {"", false},
      {"Programm", true},
      {"die Korvalen-Entwickler", false},
      {"", false},
      {"Bilder, Figuren, Klänge und Musik", true},
      {"aus Programmcode erzeugt", false},
      {"", false},
      {"Mannschaften und Spieler", true},
      {"frei erfunden", false},
      {"", false},
      {"Mit", true},
      {"SDL2, SDL2_ttf, zlib, libpng, libsndfile, FFmpeg und Qt 6", false},
      {"Schriften: DejaVu und Liberation", false},
      {"", false},
      {"Viel Spaß beim Spielen!", true},
  };
  return lines;
}

// Returns false with *error set when a font is missing. *pictures is replaced only on success, so
// after a failure the caller still has its old list.
bool MakeGameUi(std::vector<GameUiPicture>* pictures, std::string* error) {
  const Builder b;
  std::vector<GameUiPicture> out;
  Image8 help, credits;
  // Done before the other pictures, so that a missing font ends the work early. The two are added
  // to the list further down, in their places among the backgrounds.
  if (!HelpBackground(b, &help, error) || !CreditsBackground(b, &credits, error)) return false;
  b.Add(out, dl::kMenuBackground, MenuBackground(b));
  b.Add(out, dl::kHelpBackground, std::move(help));
  b.Add(out, dl::kSubstitutionBackground, SubstitutionBackground(b));
  b.Add(out, dl::kStrategyBackground, StrategyBackground(b));
  b.Add(out, dl::kStatisticsBackground, StatisticsBackground(b));
  b.Add(out, dl::kCreditsBackground, std::move(credits));
  Buttons(out, b);
  *pictures = std::move(out);
  return true;
}

// Keeps the order and names of the pictures; the palette index pal::kTransparent is passed to the
// encoder as the transparent one.
std::vector<Resource> GameUiResources(const std::vector<GameUiPicture>& pictures) {
  std::vector<Resource> out;
  for (const GameUiPicture& p : pictures) out.push_back({p.name, EncodeBx2(p.image, pal::kTransparent)});
  return out;
}

// Compares names exactly and returns the first match, or null. The pointer leads into `pictures`
// and holds only as long as that list is neither changed nor destroyed.
const Image8* FindGameUiPicture(const std::vector<GameUiPicture>& pictures, const std::string& name) {
  for (const GameUiPicture& p : pictures)
    if (p.name == name) return &p.image;
  return nullptr;
}

}  // namespace assetgen
