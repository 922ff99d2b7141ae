#include "tools/assetgen/Pitch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/assetgen/Palette.h"

namespace assetgen {

namespace {

const double kK1 = (571.0 - 1169.0) / (65.0 - 1169.0);
const double kK0 = (1.0 - kK1) / (1.0 - 2.0 * kK1);
constexpr double kHeightPixels = 12.41276041667;

// Small deterministic hash for the grass texture.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y) {
  std::uint32_t h = x * 374761393u + y * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Distance in metres from (x, y) to the nearest marking, negative never.
double MarkingDistance(const PitchMarkings& m, double x, double y) {
  const double hw = m.width / 2, L = m.length;
  auto segH = [](double px, double py, double x0, double x1, double yy) {
    double cx = std::clamp(px, x0, x1);
    return std::hypot(px - cx, py - yy);
  };
  auto segV = [](double px, double py, double xx, double y0, double y1) {
    double cy = std::clamp(py, y0, y1);
    return std::hypot(px - xx, py - cy);
  };
  double d = 1e9;
  // Touchlines, goal lines, halfway line.
  d = std::min(d, segV(x, y, -hw, 0, L));
  d = std::min(d, segV(x, y, hw, 0, L));
  d = std::min(d, segH(x, y, -hw, hw, 0));
  d = std::min(d, segH(x, y, -hw, hw, L));
  d = std::min(d, segH(x, y, -hw, hw, L / 2));
  // Centre circle and spot.
  d = std::min(d, std::fabs(std::hypot(x, y - L / 2) - m.circleRadius));
  d = std::min(d, std::max(0.0, std::hypot(x, y - L / 2) - 0.2));
  for (int end = 0; end < 2; ++end) {
    // Distances measured from this end's goal line, towards the middle.
    double yy = end == 0 ? y : L - y;
    double pa = m.penaltyAreaWidth / 2, ga = m.goalAreaWidth / 2;
    d = std::min(d, segH(x, yy, -pa, pa, m.penaltyAreaDepth));
    d = std::min(d, segV(x, yy, -pa, 0, m.penaltyAreaDepth));
    d = std::min(d, segV(x, yy, pa, 0, m.penaltyAreaDepth));
    d = std::min(d, segH(x, yy, -ga, ga, m.goalAreaDepth));
    d = std::min(d, segV(x, yy, -ga, 0, m.goalAreaDepth));
    d = std::min(d, segV(x, yy, ga, 0, m.goalAreaDepth));
    d = std::min(d, std::max(0.0, std::hypot(x, yy - m.penaltySpot) - 0.2));
    // The arc: the part of the circle round the spot that lies outside the area.
    if (yy > m.penaltyAreaDepth) d = std::min(d, std::fabs(std::hypot(x, yy - m.penaltySpot) - m.circleRadius));
    // Corner arcs, quarter circles inside the pitch.
    for (double cx : {-hw, hw}) {
      double dx = x - cx, dy = yy;
      if (dx * cx <= 0 && dy >= 0) d = std::min(d, std::fabs(std::hypot(dx, dy) - m.cornerRadius));
    }
  }
  return d;
}

std::uint8_t GroundColour(const PitchMarkings& m, double x, double y, int px, int py) {
  const double hw = m.width / 2, L = m.length;
  std::uint32_t h = Hash(std::uint32_t(px), std::uint32_t(py));
  // Grass reaches 3 m beyond the lines; then the track of the stadium.
  double out = std::max({-hw - x, x - hw, -y, y - L, 0.0});
  if (out > 3.0) {
    double lane = std::fmod(out - 3.0, 1.2);
    if (lane < 0.08) return pal::kLineSoft;
    return (h & 7) == 0 ? pal::kTrackDark : pal::kTrack;
  }
  if (out > 0.0) return (h & 3) == 0 ? pal::kGrassB + 3 : pal::kApron;
  // Mown stripes across the pitch, twenty of them, with a little texture.
  int stripe = int(std::floor(y / (L / 20.0)));
  std::uint8_t base = (stripe & 1) ? pal::kGrassB : pal::kGrassA;
  int shade = int(h % 16);
  int offset = shade < 10 ? 1 : shade < 13 ? 0 : shade < 15 ? 2 : (shade == 15 ? 3 : 4);
  return std::uint8_t(base + offset);
}

}  // namespace

PicturePixel PitchToPicture(double x, double y, double z) {
  double t = (1 - kK0) * y / (y - 100.0 * kK0);
  double scale = (11.453125 - 13.546875) * t + 13.546875;
  int px = int(scale * x + 510.5 + 0.5);
  int py = int((65.0 - 1169.0) * t + 1169.0 - kHeightPixels * z + 0.5);
  return {px, py};
}

void PictureToPitch(double px, double py, double z, double& x, double& y) {
  double t = (py - 1169.0 + kHeightPixels * z) / (65.0 - 1169.0);
  x = (px - 510.5) / ((11.453125 - 13.546875) * t + 13.546875);
  y = 100.0 * kK0 * t / (kK0 + t - 1.0);
}

Image8 PaintPitch(const PitchMarkings& m) {
  Image8 img(kPitchWidth, kPitchHeight, pal::kGrassA);
  // Each pixel is sampled 3 x 3 times; a pixel mostly covered by a line is
  // white, one partly covered is the soft line colour, the rest is ground.
  // Pixel (px, py) covers picture coordinates px - 0.5 ... px + 0.5 because
  // the projection rounds to the nearest pixel.
  for (int py = 0; py < kPitchHeight; ++py) {
    for (int px = 0; px < kPitchWidth; ++px) {
      int covered = 0;
      double cx = 0, cy = 0;
      for (int sy = 0; sy < 3; ++sy)
        for (int sx = 0; sx < 3; ++sx) {
          double x, y;
          PictureToPitch(px - 0.5 + (sx + 0.5) / 3.0, py - 0.5 + (sy + 0.5) / 3.0, 0.0, x, y);
          if (sx == 1 && sy == 1) {
            cx = x;
            cy = y;
          }
          if (MarkingDistance(m, x, y) <= m.lineWidth / 2) ++covered;
        }
      std::uint8_t c;
      if (covered >= 4)
        c = pal::kLine;
      else if (covered >= 2)
        c = pal::kLineSoft;
      else
        c = GroundColour(m, cx, cy, px, py);
      img.Row(py)[px] = c;
    }
  }
  return img;
}

Image8 PitchTile(const Image8& pitch, int k) {
  int top = k * kTileHeight;
  // The last tile takes every row that is left (1200 = 3 x 256 + 432).
  int bottom = k == 3 ? pitch.Height() : std::min(pitch.Height(), top + kTileHeight);
  return pitch.Crop(Rect{0, top, pitch.Width(), bottom});
}

}  // namespace assetgen
