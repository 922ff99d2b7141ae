#pragma once
// An 8-bit palette-index picture and the few drawing helpers the generators use.
#include <cstdint>
#include <string_view>
#include <vector>

namespace assetgen {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
};

class Image8 {
 public:
  Image8() = default;
  Image8(int width, int height, std::uint8_t fill) : m_width(width), m_height(height), m_pixels(std::size_t(width) * height, fill) {}

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
  std::uint8_t* Row(int y) { return m_pixels.data() + std::size_t(y) * m_width; }
  const std::uint8_t* Row(int y) const { return m_pixels.data() + std::size_t(y) * m_width; }

  std::uint8_t At(int x, int y) const { return m_pixels[std::size_t(y) * m_width + x]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
  void Set(int x, int y, std::uint8_t c) {
    if (Inside(x, y)) m_pixels[std::size_t(y) * m_width + x] = c;
  }
  void Fill(const Rect& r, std::uint8_t c);
  void Frame(const Rect& r, std::uint8_t c);
  void Line(int x0, int y0, int x1, int y1, std::uint8_t c);
  // Filled ellipse centred on (cx, cy) with radii rx, ry (pixel centres inside are set).
  void Ellipse(double cx, double cy, double rx, double ry, std::uint8_t c);
  // Ring between two ellipses with the same centre.
  void Ring(double cx, double cy, double rx, double ry, double thickness, std::uint8_t c);
  // Filled convex or concave polygon by the even-odd rule over pixel centres.
  void Polygon(const std::vector<std::pair<double, double>>& points, std::uint8_t c);
  // Copies src into this picture at (x, y); pixels equal to `transparent` are skipped when it is >= 0.
  void Blit(const Image8& src, int x, int y, int transparent = -1);
  Image8 Crop(const Rect& r) const;
  // Bounding box of the pixels that differ from `background`; empty when there are none.
  Rect Bounds(std::uint8_t background) const;

 private:
  int m_width = 0, m_height = 0;
  std::vector<std::uint8_t> m_pixels;
};

// A small built-in 5 x 7 pixel font (capitals, digits and a few signs) for the
// few texts the pictures carry. `scale` multiplies every pixel.
void DrawText(Image8& img, int x, int y, std::string_view text, std::uint8_t colour, int scale = 1);
int TextWidth(std::string_view text, int scale = 1);

}  // namespace assetgen
