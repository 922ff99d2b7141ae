#include "tools/assetgen/Palette.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

const std::array<ColourRamp, 8> kKitColours = {{
    {"black", {0, 0, 0}, {64, 64, 64}},
    {"red", {32, 0, 0}, {255, 0, 0}},
    {"green", {0, 32, 0}, {0, 255, 0}},
    {"blue", {0, 0, 32}, {0, 0, 255}},
    {"cyan", {0, 32, 32}, {0, 255, 255}},
    {"magenta", {32, 0, 32}, {255, 0, 255}},
    {"yellow", {32, 32, 0}, {255, 255, 0}},
    {"white", {32, 32, 32}, {255, 255, 255}},
}};

const std::array<ColourRamp, 4> kSkinColours = {{
    {"white", {75, 50, 20}, {230, 155, 90}},
    {"black", {50, 25, 10}, {140, 75, 30}},
    {"brown", {64, 37, 15}, {185, 115, 60}},
    {"yellow", {75, 65, 20}, {255, 210, 90}},
}};

const std::array<ColourRamp, 6> kHairColours = {{
    {"black", {35, 18, 7}, {51, 26, 11}},
    {"white", {18, 18, 18}, {230, 230, 230}},
    {"gray", {18, 18, 18}, {160, 160, 160}},
    {"yellow", {181, 115, 29}, {246, 243, 148}},
    {"brown", {32, 32, 16}, {64, 64, 24}},
    {"red", {128, 64, 16}, {255, 128, 24}},
}};

namespace {

Rgb Mix(const double a[3], const double b[3], double t) {
  auto c = [&](int i) { return std::uint8_t(std::lround(a[i] * (1 - t) + b[i] * t)); };
  return Rgb{c(0), c(1), c(2)};
}

// Writes `count` shades of a ramp from dark to light, starting at `at`.
int PutRamp(Palette& p, int at, const ColourRamp& ramp, int count) {
  for (int i = 0; i < count; ++i) p[std::size_t(at + i)] = Mix(ramp.dark, ramp.light, count == 1 ? 0.5 : double(i) / (count - 1));
  return at + count;
}

}  // namespace

Palette MatchPalette() {
  Palette p{};
  p[pal::kBlack] = {0, 0, 0};
  p[pal::kOutline] = {22, 20, 18};
  for (int i = 0; i < 8; ++i) {
    auto v = std::uint8_t(40 + i * 26);
    p[std::size_t(pal::kGrey0 + i)] = {v, v, v};
  }
  p[pal::kUiBlue] = {16, 40, 110};
  p[pal::kUiLightBlue] = {90, 150, 230};
  p[pal::kUiYellow] = {250, 210, 40};
  p[pal::kUiRed] = {200, 40, 30};
  p[pal::kUiGreen] = {40, 190, 60};
  p[pal::kUiOrange] = {240, 140, 30};

  // The runs carry a default look (red shirt, white shorts, blue socks) so
  // that a sheet shown without recolouring still reads as a footballer.
  PutRamp(p, pal::kShirt, kKitColours[1], 16);
  PutRamp(p, pal::kSkin, kSkinColours[0], 16);
  PutRamp(p, pal::kShorts, kKitColours[7], 16);
  PutRamp(p, pal::kSocks, kKitColours[3], 16);
  PutRamp(p, pal::kHair, kHairColours[3], 16);

  // Ramps for the whole colour sets, so that every kit, skin and hair finds close matches.
  int at = pal::kRunEnd;
  const int kitSteps[8] = {4, 11, 11, 11, 11, 11, 11, 11};
  for (std::size_t i = 0; i < kKitColours.size(); ++i) at = PutRamp(p, at, kKitColours[i], kitSteps[i]);
  const int skinSteps[4] = {9, 6, 8, 9};
  for (std::size_t i = 0; i < kSkinColours.size(); ++i) at = PutRamp(p, at, kSkinColours[i], skinSteps[i]);
  // White and grey hair are served by the grey ramps.
  const int hairSteps[6] = {3, 0, 0, 7, 3, 6};
  for (std::size_t i = 0; i < kHairColours.size(); ++i)
    if (hairSteps[i] > 0) at = PutRamp(p, at, kHairColours[i], hairSteps[i]);
  // Whatever is left before the pitch colours becomes more greys.
  for (int i = at; i < pal::kGrassA; ++i) {
    auto v = std::uint8_t(20 + (i - at) * 235 / std::max(1, pal::kGrassA - at - 1));
    p[std::size_t(i)] = {v, v, v};
  }

  const Rgb grassA[5] = {{70, 140, 52}, {76, 148, 56}, {82, 156, 60}, {64, 132, 48}, {88, 162, 64}};
  const Rgb grassB[5] = {{56, 120, 42}, {62, 128, 46}, {68, 136, 50}, {50, 112, 38}, {74, 142, 54}};
  for (int i = 0; i < 5; ++i) {
    p[std::size_t(pal::kGrassA + i)] = grassA[i];
    p[std::size_t(pal::kGrassB + i)] = grassB[i];
  }
  p[pal::kLineSoft] = {170, 205, 160};
  p[pal::kLine] = {240, 245, 236};
  p[pal::kApron] = {48, 104, 40};
  p[pal::kTrack] = {150, 74, 50};
  p[pal::kTrackDark] = {118, 56, 40};
  p[pal::kShadow] = {30, 68, 26};
  p[pal::kBoard] = {30, 60, 140};
  p[pal::kBoardLight] = {235, 235, 240};
  p[pal::kNet] = {205, 205, 200};
  p[pal::kRedCard] = {220, 24, 24};
  p[pal::kFlagRed] = {235, 60, 20};
  p[pal::kYellowCard] = {250, 225, 0};
  p[pal::kTransparent] = {255, 0, 255};
  p[pal::kWhite] = {255, 255, 255};
  return p;
}

int FindNearest(const Palette& palette, const double c[3], int first, int end) {
  int best = -1;
  double bestDist = 1000000.0;
  for (int i = first; i < end; ++i) {
    const Rgb& e = palette[std::size_t(i)];
    double dr = e.r - c[0], dg = e.g - c[1], db = e.b - c[2];
    double d = dr * dr + dg * dg + db * db;
    if (d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  return best;
}

namespace {

void ApplyRamp(std::array<std::uint8_t, 256>& table, const Palette& palette, int first, const ColourRamp& ramp) {
  for (int i = first; i < first + 16; ++i) {
    double t = double(i - first) / 15.0;
    double c[3];
    for (int k = 0; k < 3; ++k) c[k] = ramp.dark[k] * (1 - t) + ramp.light[k] * t;
    table[std::size_t(i)] = std::uint8_t(FindNearest(palette, c));
  }
}

}  // namespace

std::array<std::uint8_t, 256> FigureTable(const Palette& palette, int shirt, int shorts, int socks, int skin, int hair) {
  std::array<std::uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[std::size_t(i)] = std::uint8_t(i);
  auto kit = [](int i) { return kKitColours[std::size_t(std::clamp(i, 0, 7))]; };
  ApplyRamp(t, palette, pal::kShirt, kit(shirt));
  ApplyRamp(t, palette, pal::kShorts, kit(shorts));
  ApplyRamp(t, palette, pal::kSocks, kit(socks));
  ApplyRamp(t, palette, pal::kSkin, kSkinColours[std::size_t(std::clamp(skin, 0, 3))]);
  ApplyRamp(t, palette, pal::kHair, kHairColours[std::size_t(std::clamp(hair, 0, 5))]);
  return t;
}

}  // namespace assetgen
