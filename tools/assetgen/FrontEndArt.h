#pragma once
// The drawing kit of the menu pictures: a supersampled colour canvas for
// smooth edges, a bold italic block lettering of our own for every text the
// pictures carry, and the reduction of the finished art to the one 256-colour
// palette the menus show (FRONTEND.ACT).
#include <array>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "tools/assetgen/Formats.h"
#include "tools/assetgen/Image.h"

namespace assetgen::fe {

struct Vec2 {
  double x = 0, y = 0;
};

struct Colour {
  double r = 0, g = 0, b = 0;  // 0 ... 255
};
Colour Mix(Colour a, Colour b, double t);

// Colours at a point of the screen, for gradients.
class Paint {
 public:
  Paint(Colour c) : m_a(c), m_b(c) {}  // NOLINT: a plain colour is a paint
  // From `a` at y0 to `b` at y1 (clamped outside).
  static Paint Vertical(Colour a, Colour b, double y0, double y1);
  Colour At(double x, double y) const;

 private:
  Paint(Colour a, Colour b, double y0, double y1) : m_a(a), m_b(b), m_y0(y0), m_y1(y1) {}
  Colour m_a, m_b;
  double m_y0 = 0, m_y1 = 1;
};

// A screen rectangle painted with four samples a pixel each way. Every shape
// covers the samples whose centres lie inside it; `opacity` below 1 blends
// it over what is there.
class Canvas {
 public:
  static constexpr int kSamples = 4;

  // The canvas covers the screen pixels [left, left + width) x [top, top + height).
  Canvas(int left, int top, int width, int height);

  int Left() const { return m_left; }
  int Top() const { return m_top; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }

  // Points in screen pixels (fractions allowed), even-odd rule.
  void Polygon(const std::vector<Vec2>& points, const Paint& paint, double opacity = 1.0);
  void Rect(double left, double top, double right, double bottom, const Paint& paint, double opacity = 1.0);
  // A rectangle with its corners cut off by `chamfer` pixels.
  void Chamfered(double left, double top, double right, double bottom, double chamfer, const Paint& paint,
                 double opacity = 1.0);
  // A parallelogram whose top edge is shifted right by `slant`.
  void Slanted(double left, double top, double right, double bottom, double slant, const Paint& paint,
               double opacity = 1.0);
  void Ellipse(double cx, double cy, double rx, double ry, const Paint& paint, double opacity = 1.0);
  // Copies another canvas's covered samples over this one at its screen place.
  void Draw(const Canvas& other);

  struct Pixel {
    Colour colour;
    double coverage = 0;  // 0 ... 1
  };
  // The pixel at screen (x, y): the mean colour of its covered samples.
  Pixel At(int x, int y) const;

 private:
  struct Sample {
    std::uint8_t r = 0, g = 0, b = 0, covered = 0;
  };
  template <class Inside>
  void Fill(double left, double top, double right, double bottom, Inside inside, const Paint& paint, double opacity);

  int m_left, m_top, m_width, m_height;
  std::vector<Sample> m_samples;
};

// The lettering: capitals, digits, umlauts and a few signs, drawn with a
// square pen and sheared into italics.
struct TextStyle {
  double capHeight = 14;  // pixels from the top of a capital to the baseline
  Colour fill{255, 255, 255};
  Colour outline{8, 14, 38};
  double outlineWidth = 1.5;  // pixels around every stroke; 0 for none
  Colour shadow{4, 6, 18};
  Vec2 shadowOffset{2, 2};  // (0, 0) for none
  double slant = 0.2;       // italic shear
  double tracking = 1.0;    // extra pixels between letters
};

// The width the text takes (without outline and shadow).
double TextWidth(std::string_view text, const TextStyle& style);
// Draws the text with the baseline's left end at (x, baseline).
void DrawText(Canvas& canvas, std::string_view text, double x, double baseline, const TextStyle& style);
// The largest cap height at most `capHeight` at which the text fits `width`.
double FitCapHeight(std::string_view text, const TextStyle& style, double width);
// The text centred in a box, at most `capHeight` high and shrunk to fit.
void DrawTextCentred(Canvas& canvas, std::string_view text, double left, double top, double right, double bottom,
                     TextStyle style);

bool LetteringHas(char32_t c);
// The characters texts asked for that the lettering has not (they were left
// out of what was drawn).
std::set<char32_t> MissingLetters();

// The palette of the menus made from the finished art: black at 0, white at
// 255, the transparent key at 254, and the 253 colours between chosen by a
// median cut of every colour the art uses, weighted by how often.
class PaletteBuilder {
 public:
  void Add(const Canvas& canvas);
  Palette Build() const;

 private:
  std::vector<std::uint32_t> m_counts = std::vector<std::uint32_t>(1u << 15, 0);
};

inline constexpr std::uint8_t kKey = 254;

// Turns a canvas into palette indices: pixels covered at least half take the
// nearest palette colour (0 ... 253 and 255), the others the key. `dither`
// spreads smooth gradients over neighbouring colours (its size in colour
// levels; 0 for none).
class Quantizer {
 public:
  explicit Quantizer(const Palette& palette);
  Image8 Resolve(const Canvas& canvas, double dither = 0.0) const;
  std::uint8_t Nearest(Colour c) const;

 private:
  const Palette& m_palette;
  mutable std::vector<std::int16_t> m_cache;  // 6 bits a channel
};

}  // namespace assetgen::fe
