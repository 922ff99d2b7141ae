#include "tools/assetgen/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>

#include "tools/assetgen/BallPatches.h"
#include "tools/assetgen/Png.h"

namespace assetgen {

namespace {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;  // straight colour, alpha 0..1
};

// Paints `over` on `under` (both straight alpha).
Rgba Over(Rgba under, Rgba over) {
  const double a = over.a + under.a * (1 - over.a);
  if (a <= 0) return {};
  auto mix = [&](double o, double u) { return (o * over.a + u * under.a * (1 - over.a)) / a; };
  return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), a};
}

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Inside a rectangle with rounded corners (unit coordinates).
bool InRoundRect(double x, double y, double left, double top, double right, double bottom, double radius) {
  if (x < left || x > right || y < top || y > bottom) return false;
  const double cx = std::clamp(x, left + radius, right - radius);
  const double cy = std::clamp(y, top + radius, bottom - radius);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// A ball centred on (cx, cy), radius r: white with black patches, lit from
// the upper left, with a dark rim. Transparent outside.
Rgba Ball(double x, double y, double cx, double cy, double r) {
  const double sx = (x - cx) / r, sy = (y - cy) / r;
  const double r2 = sx * sx + sy * sy;
  if (r2 > 1.0) return {};
  if (r2 > 0.86) return {25, 25, 30, 1};  // the outline
  const double sz = std::sqrt(1.0 - r2);
  // The twelve patch centres (an icosahedron's corners), turned so that one
  // faces the viewer.
  static const std::array<Direction, 12> patches = [] {
    std::array<Direction, 12> v = BallPatchCentres();
    // Turn the corner (0, 1, phi) onto the view axis (0, 0, 1): about the x axis.
    const double angle = std::atan2(1.0, (1 + std::sqrt(5.0)) / 2);
    for (auto& p : v) {
      const double y2 = p[1] * std::cos(angle) - p[2] * std::sin(angle);
      const double z2 = p[1] * std::sin(angle) + p[2] * std::cos(angle);
      p = {p[0], y2, z2};
    }
    return v;
  }();
  double best = -1;
  for (const auto& p : patches) best = std::max(best, sx * p[0] + sy * p[1] + sz * p[2]);
  const double light = 0.45 + 0.55 * Clamp01(-0.4 * sx - 0.55 * sy + 0.73 * sz);
  const double spec = std::pow(Clamp01(-0.35 * sx - 0.5 * sy + 0.79 * sz), 30.0);
  const double base = best > 0.945 ? 35 : 248;
  const double v = base * light + 255 * 0.45 * spec;
  return {v, v, v * (best > 0.945 ? 1.1 : 0.98), 1};
}

Rgba SoccerIcon(double x, double y) { return Ball(x, y, 0.5, 0.5, 0.47); }

Rgba EditorIcon(double x, double y) {
  Rgba c;
  // The board with a darker edge.
  if (InRoundRect(x, y, 0.12, 0.07, 0.84, 0.97, 0.06)) {
    const bool edge = !InRoundRect(x, y, 0.145, 0.095, 0.815, 0.945, 0.04);
    c = edge ? Rgba{95, 58, 26, 1} : Rgba{165, 112, 56, 1};
  }
  // The sheet: a team list, each row a shirt colour and a name.
  if (x >= 0.2 && x <= 0.76 && y >= 0.17 && y <= 0.9) {
    c = {250, 250, 246, 1};
    static constexpr std::array<std::array<double, 3>, 6> kShirts = {
        {{200, 40, 40}, {40, 70, 190}, {200, 40, 40}, {230, 190, 40}, {40, 70, 190}, {40, 140, 60}}};
    for (int row = 0; row < 6; ++row) {
      const double top = 0.25 + row * 0.1;
      if (y < top || y > top + 0.055) continue;
      if (x >= 0.25 && x <= 0.31) c = {kShirts[row][0], kShirts[row][1], kShirts[row][2], 1};
      const double length = 0.62 - 0.05 * (row % 3);
      if (x >= 0.35 && x <= length) c = {70, 74, 86, 1};
    }
  }
  // The clip.
  if (InRoundRect(x, y, 0.33, 0.02, 0.63, 0.16, 0.04)) {
    const bool hole = InRoundRect(x, y, 0.44, 0.05, 0.52, 0.09, 0.02);
    if (!hole) c = Over(c, Rgba{150, 156, 166, 1});
    if (!hole && y < 0.06) c = Over(c, Rgba{205, 210, 220, 1});
  }
  // And the ball, over the corner of the sheet.
  return Over(c, Ball(x, y, 0.73, 0.77, 0.21));
}

std::vector<std::uint32_t> Render(int size, const std::function<Rgba(double, double)>& shape) {
  std::vector<std::uint32_t> pixels(std::size_t(size) * std::size_t(size));
  constexpr int kSamples = 4;  // a side: 16 samples a pixel
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Rgba c = shape((px + (sx + 0.5) / kSamples) / size, (py + (sy + 0.5) / kSamples) / size);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      std::uint32_t out = 0;
      if (a > 0) {
        auto channel = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0) + 0.5); };
        out = channel(255 * a / (kSamples * kSamples)) << 24 | channel(r / a) << 16 | channel(g / a) << 8 |
              channel(b / a);
      }
      pixels[std::size_t(py) * std::size_t(size) + std::size_t(px)] = out;
    }
  }
  return pixels;
}

}  // namespace

const std::vector<int>& IconSizes() {
  static const std::vector<int> sizes = {16, 32, 48, 64, 128, 256};
  return sizes;
}

std::vector<std::uint32_t> PaintIcon(const std::string& program, int size) {
  if (size <= 0) return {};
  if (program == "soccer") return Render(size, &SoccerIcon);
  if (program == "KADERED") return Render(size, &EditorIcon);
  return {};
}

bool WriteIcons(const std::string& dir) {
  bool ok = true;
  for (const char* program : {"soccer", "KADERED"}) {
    for (int size : IconSizes()) {
      const std::string folder = dir + "/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
      ok = ok && WriteRgbaPng(folder + "/" + program + ".png", size, size, PaintIcon(program, size));
    }
  }
  return ok;
}

}  // namespace assetgen
