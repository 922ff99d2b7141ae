/*
 * Draws shapes and text into an 8-bit index picture by setting whole pixels, with no blending.
 * Shapes, blits and crops write through Set, which drops points outside the picture, while Fill
 * clamps its rectangle and writes the pixels directly. Curved shapes and polygons test pixel
 * centres, hence the 0.5 offsets throughout. Bounds returns a rectangle with exclusive right and
 * bottom edges that can go straight to Crop. Text is looked up glyph by glyph in a constant table,
 * and each lit bit becomes one Fill.
 */
#include "tools/assetgen/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace assetgen {

void Image8::Fill(const Rect& r, std::uint8_t c) {
  // The clamping has to stay, because the write below bypasses Set and its range check.
  for (int y = std::max(0, r.top); y < std::min(m_height, r.bottom); ++y)
    for (int x = std::max(0, r.left); x < std::min(m_width, r.right); ++x) m_pixels[std::size_t(y) * m_width + x] = c;
}

void Image8::Frame(const Rect& r, std::uint8_t c) {
  for (int x = r.left; x < r.right; ++x) {
    Set(x, r.top, c);
    // The bottom edge is exclusive, so the last row is bottom - 1: {0, 0, 4, 3} gets rows 0 and 2,
    // columns 0 and 3.
    Set(x, r.bottom - 1, c);
  }
  for (int y = r.top; y < r.bottom; ++y) {
    Set(r.left, y, c);
    Set(r.right - 1, y, c);
  }
}

void Image8::Line(int x0, int y0, int x1, int y1, std::uint8_t c) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // Bresenham's error term. From (0,0) to (3,1) it starts at 3 - 1 = 2 and the pixels are (0,0),
  // (1,0), (2,1), (3,1).
  int err = dx + dy;
  for (;;) {
    Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    // Taken once before both tests, so that one pass can step in x and y together for a diagonal
    // move.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Image8::Ellipse(double cx, double cy, double rx, double ry, std::uint8_t c) {
  // Zero radii would divide by zero below.
  if (rx <= 0 || ry <= 0) return;
  for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
    for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
      double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
      if (u * u + v * v <= 1.0) Set(x, y, c);
    }
}

void Image8::Ring(double cx, double cy, double rx, double ry, double thickness, std::uint8_t c) {
  for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
    for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
      double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
      double ui = (x + 0.5 - cx) / (rx - thickness), vi = (y + 0.5 - cy) / (ry - thickness);
      // When the thickness reaches either radius there is no hole and the whole ellipse is filled.
      // With radius 10 and thickness 3, centres more than 7 and up to 10 from the middle are set
      // along an axis.
      if (u * u + v * v <= 1.0 && (rx <= thickness || ry <= thickness || ui * ui + vi * vi > 1.0)) Set(x, y, c);
    }
}

void Image8::Polygon(const std::vector<std::pair<double, double>>& pts, std::uint8_t c) {
  if (pts.size() < 3) return;
  double minY = pts[0].second, maxY = pts[0].second;
  for (auto& p : pts) {
    minY = std::min(minY, p.second);
    maxY = std::max(maxY, p.second);
  }
  for (int y = int(std::floor(minY)); y <= int(std::ceil(maxY)); ++y) {
    double sy = y + 0.5;
    std::vector<double> xs;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      auto a = pts[i], b = pts[(i + 1) % pts.size()];
      // The half-open test counts a vertex lying on the scan line once per crossing and skips
      // horizontal edges, so the crossings come in pairs and the division is never by zero.
      if ((a.second <= sy && b.second > sy) || (b.second <= sy && a.second > sy))
        xs.push_back(a.first + (sy - a.second) / (b.second - a.second) * (b.first - a.first));
    }
    std::sort(xs.begin(), xs.end());
    // Fills between crossings 0-1, 2-3 and so on. A span from 1.2 to 4.5 sets pixels 1 to 3:
    // centre 4.5 is excluded, so shapes sharing an edge don't overlap.
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = int(std::ceil(xs[i] - 0.5)); x + 0.5 < xs[i + 1]; ++x) Set(x, y, c);
  }
}

void Image8::Blit(const Image8& src, int x, int y, int transparent) {
  for (int j = 0; j < src.Height(); ++j)
    for (int i = 0; i < src.Width(); ++i) {
      std::uint8_t p = src.At(i, j);
      // Index 0 can be the transparent one; a negative value copies every pixel.
      if (transparent >= 0 && p == transparent) continue;
      Set(x + i, y + j, p);
    }
}

// The rectangle must lie inside this picture, since At does no range check.
Image8 Image8::Crop(const Rect& r) const {
  Image8 out(r.Width(), r.Height(), 0);
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) out.Set(x, y, At(r.left + x, r.top + y));
  return out;
}

Rect Image8::Bounds(std::uint8_t background) const {
  // Starts inside out so that the first differing pixel sets all four edges; a lone pixel at (3,5)
  // gives {3, 5, 4, 6}. If none differs, the box stays empty and is returned as all zeros.
  Rect r{m_width, m_height, 0, 0};
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x)
      if (At(x, y) != background) {
        r.left = std::min(r.left, x);
        r.top = std::min(r.top, y);
        r.right = std::max(r.right, x + 1);
        r.bottom = std::max(r.bottom, y + 1);
      }
  if (r.Empty()) return Rect{};
  return r;
}

namespace {

// Seven rows of five bits per glyph, the most significant of the five on the left.
struct Glyph {
  char ch;
  // 0x11 is binary 10001, which lights the leftmost and rightmost columns.
  std::uint8_t rows[7];
};

constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}}, {' ', {0, 0, 0, 0, 0, 0, 0}},
};

const Glyph* FindGlyph(char c) {
  // The table holds capitals only, so lower case is folded first.
  if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  for (const Glyph& g : kGlyphs)
    if (g.ch == c) return &g;
  return nullptr;
}

}  // namespace

void DrawText(Image8& img, int x, int y, std::string_view text, std::uint8_t colour, int scale) {
  for (char ch : text) {
    if (const Glyph* g = FindGlyph(ch))
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g->rows[row] & (0x10 >> col)) img.Fill(Rect{x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale}, colour);
    // Advances for unknown characters too, leaving a blank cell, which keeps the drawn text in
    // step with TextWidth. The cell is five columns plus one of spacing.
    x += 6 * scale;
  }
}

// The spacing after the last character is not counted: "PAUSE" at scale 5 is 5 * 6 * 5 - 5 = 145.
// Empty text needs its own case, or the width would be negative.
int TextWidth(std::string_view text, int scale) { return text.empty() ? 0 : int(text.size()) * 6 * scale - scale; }

}  // namespace assetgen
