#include "tools/assetgen/IntroVideo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "tools/assetgen/BallPatches.h"
#include "tools/assetgen/Image.h"
#include "tools/assetgen/BandPass.h"
#include "tools/assetgen/Noise.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFps = 25;
constexpr double kLength = 8.0;  // seconds
constexpr int kRate = 22050;

// ---- timing of the sequence (seconds) ----------------------------------------

constexpr double kFadeInEnd = 0.8;
constexpr double kBallStart = 1.0;
constexpr double kBallRest = 3.2;
constexpr double kTitleStart = 3.4;
constexpr double kLetterGap = 0.11;
constexpr double kLetterDrop = 0.45;
constexpr double kSweepStart = 4.7;
constexpr double kSweepEnd = 5.4;
constexpr double kSubtitleStart = 5.0;
constexpr double kWhistle = 6.4;
constexpr double kFadeOutStart = 7.25;

constexpr std::string_view kTitle = "KORVALEN";
constexpr std::string_view kSubtitle = "FUSSBALL";

// Bounces of the ball: start time, and the height (in pixels) of the arc that
// starts there. The first arc is the flight in, falling from above the picture.
struct Hop {
  double start, end, peak;
};
constexpr Hop kHops[] = {{kBallStart, 1.6, 260.0}, {1.6, 2.25, 95.0}, {2.25, 2.7, 34.0}, {2.7, 2.98, 10.0}};

// ---- colour helpers ------------------------------------------------------------

struct Colour {
  double r = 0, g = 0, b = 0;
};

Colour Mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour Scale(Colour c, double k) { return {c.r * k, c.g * k, c.b * k}; }
Colour Add(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double SmoothStep(double e0, double e1, double x) {
  const double t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

std::uint32_t Pack(Colour c) {
  auto channel = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0) + 0.5); };
  return channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// A hash for the crowd's colours and the flashes: the same numbers every run.
std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}
double Unit(std::uint32_t h) { return double(h & 0xFFFFFF) / double(0x1000000); }

// ---- the stadium ---------------------------------------------------------------

// A camera high on the near side at the halfway line, looking across the
// pitch: the horizon on row kHorizon, a pitch row y at a distance of
// kFocal × kCameraHeight / (y − kHorizon) metres.
constexpr double kHorizon = 180.0;
constexpr double kFocal = 400.0;
constexpr double kCameraHeight = 12.0;
constexpr double kFarEdge = 60.0;     // metres to the far touch line: row 260
constexpr double kCentreSpot = 25.0;  // metres to the centre spot: row 372
constexpr double kLine = 0.14;        // line width in metres

double RowForDistance(double d) { return kHorizon + kFocal * kCameraHeight / d; }
const double kPitchTop = RowForDistance(kFarEdge);
const double kSpotRow = RowForDistance(kCentreSpot);
constexpr double kStandsTop = 112.0;
constexpr int kBoardRows = 11;

// How much of a pixel a line of half-width `w` covers at distance `dist`
// from its middle, both in pixels.
double LineCover(double dist, double w) { return Clamp01(w + 0.5 - std::abs(dist)); }

Colour PitchColour(double x, double y) {
  const double d = kFocal * kCameraHeight / (y - kHorizon);
  const double across = (x - kWidth / 2.0) * d / kFocal;  // metres along the pitch from the halfway line
  const double metresPerPixelDown = d * d / (kFocal * kCameraHeight);
  const double metresPerPixelAcross = d / kFocal;
  // Mown stripes, 5.5 m wide, running towards the far touch line.
  const bool light = static_cast<int>(std::floor(across / 5.5 + 100)) % 2 == 0;
  Colour grass = light ? Colour{58, 138, 52} : Colour{46, 118, 44};
  // The floodlights leave the far side a little darker.
  grass = Scale(grass, 0.78 + 0.22 * SmoothStep(kFarEdge, 18.0, d));

  double cover = 0;
  // The far touch line.
  cover = std::max(cover, LineCover((d - kFarEdge) / metresPerPixelDown, kLine / 2 / metresPerPixelDown));
  // The halfway line, from the far touch line towards the camera.
  cover = std::max(cover, LineCover(across / metresPerPixelAcross, kLine / 2 / metresPerPixelAcross));
  // The centre circle, 9.15 m round the spot, and the spot.
  const double dz = d - kCentreSpot;
  const double r = std::sqrt(across * across + dz * dz);
  const double metresPerPixel = std::sqrt(metresPerPixelAcross * metresPerPixelAcross * across * across +
                                          metresPerPixelDown * metresPerPixelDown * dz * dz) /
                                std::max(r, 1e-6);
  cover = std::max(cover, LineCover((r - 9.15) / metresPerPixel, kLine / 2 / metresPerPixel));
  cover = std::max(cover, Clamp01((0.25 - r) / metresPerPixel + 0.5));
  return Mix(grass, Colour{235, 240, 235}, cover);
}

// Rows of spectators: a head in every cell of 5 × 6 pixels, in the colours of
// the two sets of supporters and their scarves, under the roof's shadow. The
// crowd sways a little once the title is there.
void PaintStands(std::vector<Colour>& px, double t) {
  static constexpr std::array<Colour, 6> kCrowd = {
      Colour{200, 40, 40}, Colour{230, 230, 230}, Colour{40, 70, 190}, Colour{220, 190, 60},
      Colour{120, 90, 70}, Colour{60, 60, 70}};
  const int top = static_cast<int>(kStandsTop);
  const int bottom = static_cast<int>(kPitchTop) - kBoardRows;
  for (int y = top; y < bottom; ++y) {
    const int row = (y - top) / 6, cy = (y - top) % 6;
    const int shift = (row % 2) * 2;
    const double light = 0.35 + 0.45 * double(y - top) / double(bottom - top);
    const Colour seat = Scale(Colour{22, 24, 34}, light);
    for (int x = 0; x < kWidth; ++x) {
      const int cell = (x + shift) / 5, cx = (x + shift) % 5;
      Colour& c = px[std::size_t(y) * kWidth + x];
      if (cx < 1 || cx > 3 || cy < 1 || cy > 3) {
        c = seat;
        continue;
      }
      const std::uint32_t h = Hash(static_cast<std::uint32_t>(row * 977 + cell * 131 + 7));
      const double wave = t > kTitleStart ? 0.5 + 0.5 * std::sin(t * 9.0 + cell * 0.7) : 0.5;
      c = Scale(kCrowd[h % kCrowd.size()], light * (0.75 + 0.25 * wave));
    }
  }
}

Colour BoardColour(int x, int y) {
  // Advertising boards: panels of alternating colours with a bright stripe.
  const int panel = x / 80;
  static constexpr std::array<Colour, 4> kPanels = {Colour{20, 60, 160}, Colour{200, 200, 200}, Colour{170, 30, 30},
                                                    Colour{30, 120, 60}};
  Colour c = kPanels[panel % kPanels.size()];
  const int inRow = y - static_cast<int>(kPitchTop - kBoardRows);
  if (inRow == 5 || inRow == 6) c = Mix(c, Colour{250, 250, 250}, 0.6);
  if (x % 80 == 0) c = Scale(c, 0.5);
  return c;
}

Colour SkyColour(int x, int y) {
  const double k = double(y) / kStandsTop;
  Colour c = Mix(Colour{6, 8, 24}, Colour{24, 38, 78}, k);
  // A few stars.
  const std::uint32_t h = Hash(static_cast<std::uint32_t>(y * kWidth + x));
  if ((h & 0x3FF) == 0 && y < kStandsTop - 30) c = Add(c, Scale(Colour{200, 200, 220}, Unit(h >> 10)));
  return c;
}

// The four floodlight masts: their lamps at these points glow over the sky
// and the stands.
constexpr std::array<std::pair<double, double>, 4> kLamps = {
    {{70.0, 52.0}, {210.0, 40.0}, {430.0, 40.0}, {570.0, 52.0}}};

Colour Floodlights(double x, double y, double on) {
  Colour glow;
  for (const auto& [lx, ly] : kLamps) {
    const double dx = x - lx, dy = (y - ly) * 1.3;
    const double r2 = dx * dx + dy * dy;
    const double core = std::exp(-r2 / 30.0);
    const double halo = 0.35 * std::exp(-r2 / 1800.0);
    glow = Add(glow, Scale(Colour{255, 250, 225}, on * (core + halo)));
  }
  return glow;
}

void DrawMasts(std::vector<Colour>& px) {
  for (const auto& [lx, ly] : kLamps) {
    // A lattice mast down to the stands' roof and a bank of lamps.
    for (int y = static_cast<int>(ly) + 6; y < static_cast<int>(kStandsTop); ++y) {
      for (int dx = -1; dx <= 1; ++dx) px[std::size_t(y) * kWidth + std::size_t(lx + dx)] = Colour{40, 44, 56};
    }
    for (int y = static_cast<int>(ly) - 5; y <= static_cast<int>(ly) + 5; ++y) {
      for (int x = static_cast<int>(lx) - 12; x <= static_cast<int>(lx) + 12; ++x) {
        px[std::size_t(y) * kWidth + std::size_t(x)] = (x + y) % 3 == 0 ? Colour{60, 60, 70} : Colour{120, 120, 110};
      }
    }
  }
}

// What does not move: sky, roof, masts, boards and pitch, and the light the
// floodlights throw at full strength. Made once for all the pictures.
struct StillScene {
  std::vector<Colour> background;
  std::vector<Colour> glow;  // rows above the pitch
};

const StillScene& Still() {
  static const StillScene scene = [] {
    StillScene s;
    s.background.resize(std::size_t(kWidth) * kHeight);
    const double boardsTop = kPitchTop - kBoardRows;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        Colour c;
        if (y < kStandsTop) {
          c = SkyColour(x, y);
        } else if (y >= boardsTop && y < kPitchTop) {
          c = BoardColour(x, y);
        } else if (y >= kPitchTop) {
          c = PitchColour(x + 0.5, y + 0.5);
        }
        s.background[std::size_t(y) * kWidth + x] = c;
      }
    }
    // The roof's edge over the stands.
    for (int y = static_cast<int>(kStandsTop) - 4; y < static_cast<int>(kStandsTop); ++y) {
      for (int x = 0; x < kWidth; ++x) s.background[std::size_t(y) * kWidth + x] = Colour{30, 32, 40};
    }
    DrawMasts(s.background);
    s.glow.resize(std::size_t(kWidth) * static_cast<std::size_t>(kPitchTop));
    for (int y = 0; y < static_cast<int>(kPitchTop); ++y) {
      for (int x = 0; x < kWidth; ++x) s.glow[std::size_t(y) * kWidth + x] = Floodlights(x + 0.5, y + 0.5, 1.0);
    }
    return s;
  }();
  return scene;
}

std::vector<Colour> PaintStadium(double t) {
  const StillScene& still = Still();
  std::vector<Colour> px = still.background;
  PaintStands(px, t);
  // The floodlights come on during the fade-in.
  const double on = SmoothStep(0.1, kFadeInEnd + 0.3, t);
  for (std::size_t i = 0; i < still.glow.size(); ++i) px[i] = Add(px[i], Scale(still.glow[i], on));
  return px;
}

// ---- the ball ------------------------------------------------------------------

struct BallState {
  double x = 0, y = 0;      // centre on the screen
  double ground = 0;         // the screen row of the point under it
  double height = 0;         // pixels above the ground
  double spin = 0;           // radians turned
  bool visible = false;
};

BallState BallAt(double t) {
  BallState b;
  if (t < kBallStart) return b;
  b.visible = true;
  // Across the picture from the left, slowing down to the centre spot.
  const double travel = Clamp01((t - kBallStart) / (kBallRest - kBallStart));
  const double eased = 1 - (1 - travel) * (1 - travel) * (1 - travel);
  b.x = -40 + (kWidth / 2.0 + 40) * eased;
  b.ground = kSpotRow + 36 * (1 - eased) - 2;
  for (const Hop& hop : kHops) {
    if (t >= hop.start && t < hop.end) {
      const double s = (t - hop.start) / (hop.end - hop.start);
      // The first arc comes down from the top; the others rise and fall.
      b.height = hop.start == kBallStart ? hop.peak * (1 - s * s) : hop.peak * 4 * s * (1 - s);
    }
  }
  b.spin = 14.0 * eased;
  b.y = b.ground - b.height;
  return b;
}

void DrawBall(std::vector<Colour>& px, const BallState& b) {
  if (!b.visible) return;
  constexpr double kRadius = 20.0;
  // The shadow on the grass: smaller and fainter the higher the ball is.
  const double shadowScale = 1.0 / (1.0 + b.height / 120.0);
  const double srx = kRadius * 1.1 * shadowScale, sry = kRadius * 0.35 * shadowScale;
  for (int y = static_cast<int>(b.ground - sry - 2); y <= static_cast<int>(b.ground + sry + 2); ++y) {
    for (int x = static_cast<int>(b.x - srx - 2); x <= static_cast<int>(b.x + srx + 2); ++x) {
      if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
      const double dx = (x + 0.5 - b.x) / srx, dy = (y + 0.5 - b.ground) / sry;
      const double a = 0.45 * shadowScale * Clamp01(1.0 - std::sqrt(dx * dx + dy * dy)) * 2.0;
      Colour& c = px[std::size_t(y) * kWidth + x];
      c = Scale(c, 1.0 - Clamp01(a));
    }
  }
  static const auto patches = BallPatchCentres();
  const double cs = std::cos(b.spin), sn = std::sin(b.spin);
  for (int y = static_cast<int>(b.y - kRadius - 1); y <= static_cast<int>(b.y + kRadius + 1); ++y) {
    for (int x = static_cast<int>(b.x - kRadius - 1); x <= static_cast<int>(b.x + kRadius + 1); ++x) {
      if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
      // Four samples a pixel for a smooth edge.
      Colour sum;
      int inside = 0;
      for (int s = 0; s < 4; ++s) {
        const double sx = (x + 0.25 + 0.5 * (s % 2) - b.x) / kRadius;
        const double sy = (y + 0.25 + 0.5 * (s / 2) - b.y) / kRadius;
        const double r2 = sx * sx + sy * sy;
        if (r2 >= 1.0) continue;
        ++inside;
        const double sz = std::sqrt(1.0 - r2);
        // Rolling to the right turns the ball about the vertical screen axis's
        // perpendicular: rotate the surface point about the y axis.
        const double rx = sx * cs + sz * sn, rz = -sx * sn + sz * cs;
        const double ry = sy * 0.94 + rz * 0.34, rz2 = -sy * 0.34 + rz * 0.94;
        double best = -1;
        for (const auto& p : patches) best = std::max(best, rx * p[0] + ry * p[1] + rz2 * p[2]);
        const bool patch = best > 0.93;
        const double light = 0.35 + 0.65 * Clamp01(-0.45 * sx - 0.6 * sy + 0.65 * sz);
        const double rim = best > 0.915 && best <= 0.93 ? 0.6 : 1.0;
        Colour base = patch ? Colour{30, 30, 38} : Colour{245, 245, 240};
        base = Scale(base, light * rim);
        // A highlight from the floodlights.
        const double spec = std::pow(Clamp01(-0.35 * sx - 0.55 * sy + 0.76 * sz), 24.0);
        sum = Add(sum, Add(base, Scale(Colour{255, 255, 255}, 0.5 * spec)));
      }
      if (inside == 0) continue;
      Colour& c = px[std::size_t(y) * kWidth + x];
      c = Mix(c, Scale(sum, 1.0 / inside), inside / 4.0);
    }
  }
}

// ---- the title ---------------------------------------------------------------

// The letters stand in the built-in pixel font, every font pixel a bevelled
// block, in gold with a dark outline and a shadow.
constexpr int kBlock = 10;
constexpr int kTitleTop = 70;

double DropOffset(double t, int letter) {
  const double start = kTitleStart + kLetterGap * letter;
  if (t < start) return -1;  // not there yet
  const double s = Clamp01((t - start) / kLetterDrop);
  // Falls in, lands, and settles with one small bounce.
  double fall;
  if (s < 0.6) {
    const double k = s / 0.6;
    fall = 1 - k * k;
  } else {
    const double k = (s - 0.6) / 0.4;
    fall = 0.08 * 4 * k * (1 - k);
  }
  return fall * (kTitleTop + 7 * kBlock + 20);
}

void DrawBlockLetter(std::vector<Colour>& px, int left, int top, char ch, int block, Colour topColour,
                     Colour bottomColour, double alpha, double sweep) {
  Image8 glyph(6, 7, 0);
  const char text[2] = {ch, 0};
  DrawText(glyph, 0, 0, std::string_view(text, 1), 1);
  const int height = 7 * block;
  auto put = [&](int x, int y, Colour c, double a) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || a <= 0) return;
    Colour& d = px[std::size_t(y) * kWidth + x];
    d = Mix(d, c, Clamp01(a));
  };
  // Shadow and outline first, under every block.
  for (int gy = 0; gy < 7; ++gy) {
    for (int gx = 0; gx < 5; ++gx) {
      if (glyph.At(gx, gy) == 0) continue;
      for (int y = -3; y < block + 3; ++y) {
        for (int x = -3; x < block + 3; ++x) {
          put(left + gx * block + x + 7, top + gy * block + y + 8, Colour{0, 0, 10}, 0.45 * alpha);
        }
      }
    }
  }
  for (int gy = 0; gy < 7; ++gy) {
    for (int gx = 0; gx < 5; ++gx) {
      if (glyph.At(gx, gy) == 0) continue;
      for (int y = -2; y < block + 2; ++y) {
        for (int x = -2; x < block + 2; ++x) put(left + gx * block + x, top + gy * block + y, Colour{50, 22, 4}, alpha);
      }
    }
  }
  for (int gy = 0; gy < 7; ++gy) {
    for (int gx = 0; gx < 5; ++gx) {
      if (glyph.At(gx, gy) == 0) continue;
      for (int y = 0; y < block; ++y) {
        for (int x = 0; x < block; ++x) {
          const int sx = left + gx * block + x, sy = top + gy * block + y;
          Colour c = Mix(topColour, bottomColour, double(gy * block + y) / height);
          // Bevel: light on the upper left of each block, shade on the lower right.
          if (x < 2 || y < 2) c = Mix(c, Colour{255, 255, 230}, 0.45);
          if (x >= block - 2 || y >= block - 2) c = Scale(c, 0.72);
          // The light sweeping over the title.
          const double band = std::abs(sx + 0.5 * sy - sweep);
          c = Add(c, Scale(Colour{255, 255, 255}, 0.55 * Clamp01(1 - band / 26.0)));
          put(sx, sy, c, alpha);
        }
      }
    }
  }
}

void DrawTitle(std::vector<Colour>& px, double t) {
  const int width = TextWidth(kTitle, kBlock);
  const int left = (kWidth - width) / 2;
  const double sweep = t >= kSweepStart && t <= kSweepEnd
                           ? -200 + (kWidth + 400) * (t - kSweepStart) / (kSweepEnd - kSweepStart)
                           : -1000;
  for (std::size_t i = 0; i < kTitle.size(); ++i) {
    const double offset = DropOffset(t, static_cast<int>(i));
    if (offset < 0) continue;
    DrawBlockLetter(px, left + static_cast<int>(i) * 6 * kBlock, kTitleTop - static_cast<int>(std::lround(offset)),
                    kTitle[i], kBlock, Colour{255, 226, 110}, Colour{214, 120, 18}, 1.0, sweep);
  }
  if (t >= kSubtitleStart) {
    const double alpha = SmoothStep(kSubtitleStart, kSubtitleStart + 0.6, t);
    constexpr int kSmall = 4;
    // Letters spaced wide, under a thin rule.
    const int spacing = 6 * kSmall + 10;
    const int total = static_cast<int>(kSubtitle.size()) * spacing - 10 - kSmall;
    const int sleft = (kWidth - total) / 2;
    const int stop = kTitleTop + 7 * kBlock + 26;
    for (std::size_t i = 0; i < kSubtitle.size(); ++i) {
      DrawBlockLetter(px, sleft + static_cast<int>(i) * spacing, stop, kSubtitle[i], kSmall, Colour{250, 250, 250},
                      Colour{190, 200, 215}, alpha, -1000);
    }
    const int ruleY = stop - 10;
    const double grow = SmoothStep(kSubtitleStart, kSubtitleStart + 0.8, t);
    const int half = static_cast<int>(grow * (total / 2.0 + 30));
    for (int x = kWidth / 2 - half; x < kWidth / 2 + half; ++x) {
      for (int y = ruleY; y < ruleY + 2; ++y) {
        Colour& c = px[std::size_t(y) * kWidth + x];
        c = Mix(c, Colour{255, 215, 90}, 0.9 * alpha);
      }
    }
  }
}

// Camera flashes in the stands once the title has landed.
void DrawFlashes(std::vector<Colour>& px, double t, int index) {
  if (t < kTitleStart + 0.5) return;
  for (int k = 0; k < 6; ++k) {
    const std::uint32_t h = Hash(static_cast<std::uint32_t>(index * 31 + k * 7919 + 3));
    if ((h & 3) != 0) continue;
    const double fx = Unit(h) * kWidth;
    const double fy = kStandsTop + 6 + Unit(Hash(h)) * (kPitchTop - kBoardRows - kStandsTop - 12);
    for (int y = static_cast<int>(fy) - 6; y <= static_cast<int>(fy) + 6; ++y) {
      for (int x = static_cast<int>(fx) - 6; x <= static_cast<int>(fx) + 6; ++x) {
        if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) continue;
        const double r2 = (x - fx) * (x - fx) + (y - fy) * (y - fy);
        Colour& c = px[std::size_t(y) * kWidth + x];
        c = Add(c, Scale(Colour{255, 255, 255}, std::exp(-r2 / 5.0)));
      }
    }
  }
}

// ---- the soundtrack ------------------------------------------------------------


double Envelope(double t, double start, double attack, double decay) {
  if (t < start) return 0;
  const double s = t - start;
  return s < attack ? s / attack : std::exp(-(s - attack) / decay);
}

}  // namespace

VideoSpec IntroSpec() {
  VideoSpec spec;
  spec.width = kWidth;
  spec.height = kHeight;
  spec.framesPerSecond = kFps;
  spec.sampleRate = kRate;
  spec.channels = 2;
  spec.quality = 3;
  spec.keyInterval = kFps;
  return spec;
}

int IntroPictureCount() { return static_cast<int>(kLength * kFps); }

void PaintIntroPicture(int index, std::vector<std::uint32_t>& pixels) {
  const double t = double(index) / kFps;
  std::vector<Colour> px = PaintStadium(t);
  DrawBall(px, BallAt(t));
  DrawFlashes(px, t, index);
  DrawTitle(px, t);
  const double fade = SmoothStep(0.0, kFadeInEnd, t) * (1.0 - SmoothStep(kFadeOutStart, kLength - 0.05, t));
  pixels.resize(px.size());
  for (std::size_t i = 0; i < px.size(); ++i) pixels[i] = Pack(Scale(px[i], fade));
}

std::vector<std::int16_t> IntroSoundtrack() {
  const int frames = static_cast<int>(kLength * kRate);
  std::vector<std::int16_t> out(std::size_t(frames) * 2);
  Noise noiseL(0x1234567u), noiseR(0x7654321u), noiseWhoosh(0xABCDEFu), noiseCheer(0x2468ACEu);
  BandPass crowdL(450, 0.7, kRate), crowdR(470, 0.7, kRate), cheerL(1300, 0.9, kRate), cheerR(1250, 0.9, kRate);
  BandPass cheerHighL(2900, 6.0, kRate), cheerHighR(3100, 6.0, kRate), whoosh(500, 1.6, kRate);
  double bassPhase = 0;
  // The times the ball meets the grass, and the letters land.
  std::vector<double> thuds;
  for (std::size_t i = 0; i + 1 < std::size(kHops); ++i) thuds.push_back(kHops[i].end);
  thuds.push_back(kHops[std::size(kHops) - 1].end);
  std::vector<double> landings;
  for (std::size_t i = 0; i < kTitle.size(); ++i) landings.push_back(kTitleStart + kLetterGap * double(i) + kLetterDrop * 0.6);
  const double titleDone = landings.back();
  // A bright major chord (A, C sharp, E, A) when the title is complete.
  static constexpr double kChord[] = {220.0, 277.18, 329.63, 440.0, 554.37};

  for (int n = 0; n < frames; ++n) {
    const double t = double(n) / kRate;
    // The crowd: a murmur that swells when the title lands.
    const double murmur = 0.10 + 0.10 * SmoothStep(0.0, 1.5, t);
    const double cheer = 0.30 * SmoothStep(titleDone - 0.2, titleDone + 0.4, t) *
                         (1.0 - 0.55 * SmoothStep(titleDone + 1.2, titleDone + 2.6, t));
    double l = murmur * crowdL(noiseL.White()) * 2.2 + cheer * cheerL(noiseCheer.White()) * 2.0;
    double r = murmur * crowdR(noiseR.White()) * 2.2 + cheer * cheerR(noiseCheer.White()) * 2.0;
    // Whistling fans in the cheer.
    const double shrill = cheer * 0.35;
    l += shrill * cheerHighL(noiseL.White());
    r += shrill * cheerHighR(noiseR.White());

    // The ball's flight in: a whoosh that rises and moves from left to middle.
    if (t >= kBallStart && t < kHops[0].end + 0.1) {
      const double s = (t - kBallStart) / (kHops[0].end + 0.1 - kBallStart);
      const double amount = std::sin(kPi * s) * 0.55;
      whoosh.Tune(500 + 1500 * s, 1.6);
      const double w = amount * whoosh(noiseWhoosh.White());
      l += w * (1.0 - 0.5 * s);
      r += w * (0.5 + 0.5 * s);
    }
    // Thuds of the bounces: a short low tone, quieter each time.
    for (std::size_t i = 0; i < thuds.size(); ++i) {
      const double e = Envelope(t, thuds[i], 0.003, 0.05);
      if (e <= 1e-4) continue;
      const double s = t - thuds[i];
      const double thud = e * 0.6 / double(i + 1) * std::sin(2 * kPi * (95.0 - 40.0 * s) * s);
      l += thud;
      r += thud;
    }
    // Each letter lands with a wooden knock, higher along the word, from its side.
    for (std::size_t i = 0; i < landings.size(); ++i) {
      const double e = Envelope(t, landings[i], 0.002, 0.04);
      if (e <= 1e-4) continue;
      const double s = t - landings[i];
      const double f = 330.0 * std::pow(2.0, double(i) / 12.0 * 2.0);
      const double knock = e * 0.28 * (std::sin(2 * kPi * f * s) + 0.4 * std::sin(2 * kPi * 2.7 * f * s));
      const double pan = double(i) / double(landings.size() - 1);
      l += knock * (1.0 - 0.6 * pan);
      r += knock * (0.4 + 0.6 * pan);
    }
    // The title's drum and chord.
    {
      const double e = Envelope(t, titleDone, 0.004, 0.18);
      if (e > 1e-4) {
        const double s = t - titleDone;
        bassPhase += 2 * kPi * (60.0 + 90.0 * std::exp(-s / 0.03)) / kRate;
        const double drum = e * 0.7 * std::sin(bassPhase);
        l += drum;
        r += drum;
      }
      const double pad = Envelope(t, titleDone, 0.05, 1.6) * 0.09;
      if (pad > 1e-4) {
        const double s = t - titleDone;
        double chord = 0;
        for (double f : kChord) {
          // A soft brass-like tone: a few harmonics falling off.
          for (int h = 1; h <= 4; ++h) chord += std::sin(2 * kPi * f * h * s + h) / (h * h);
        }
        l += pad * chord;
        r += pad * chord;
      }
    }
    // The referee's whistle: a pea whistle's trill, twice.
    for (double start : {kWhistle, kWhistle + 0.42}) {
      const double length = start == kWhistle ? 0.25 : 0.55;
      if (t < start || t > start + length) continue;
      const double s = t - start;
      const double env = SmoothStep(0, 0.02, s) * (1 - SmoothStep(length - 0.06, length, s));
      const double trill = 1.0 + 0.03 * std::sin(2 * kPi * 28 * s);
      const double whistle = env * 0.22 * std::sin(2 * kPi * 2750 * trill * s);
      l += whistle;
      r += whistle;
    }
    // Everything fades with the picture.
    const double fade = 1.0 - SmoothStep(kFadeOutStart, kLength, t);
    const double fadeIn = SmoothStep(0.0, 0.5, t);
    l = std::tanh(l * fade * fadeIn * 1.1);
    r = std::tanh(r * fade * fadeIn * 1.1);
    out[std::size_t(n) * 2] = static_cast<std::int16_t>(std::lround(l * 30000));
    out[std::size_t(n) * 2 + 1] = static_cast<std::int16_t>(std::lround(r * 30000));
  }
  return out;
}

Bytes MakeIntroVideo(std::string* error) {
  return EncodeAvi(IntroSpec(), IntroPictureCount(), &PaintIntroPicture, IntroSoundtrack(), error);
}

}  // namespace assetgen
