#include "tools/assetgen/Palette.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

Rgb Mix(const ::Rgb& a, const ::Rgb& b, double t) {
  auto c = [&](double x, double y) { return std::uint8_t(std::lround(x * (1 - t) + y * t)); };
  return Rgb{c(a.r, b.r), c(a.g, b.g), c(a.b, b.b)};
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
  PutRamp(p, pal::kShirt, g_KitColours[1], 16);
  PutRamp(p, pal::kSkin, g_SkinColours[0], 16);
  PutRamp(p, pal::kShorts, g_KitColours[7], 16);
  PutRamp(p, pal::kSocks, g_KitColours[3], 16);
  PutRamp(p, pal::kHair, g_HairColours[3], 16);

  // Ramps for the whole colour sets, so that every kit, skin and hair finds close matches.
  int at = pal::kRunEnd;
  const int kitSteps[8] = {4, 11, 11, 11, 11, 11, 11, 11};
  for (std::size_t i = 0; i < g_KitColours.size(); ++i) at = PutRamp(p, at, g_KitColours[i], kitSteps[i]);
  const int skinSteps[4] = {9, 6, 8, 9};
  for (std::size_t i = 0; i < g_SkinColours.size(); ++i) at = PutRamp(p, at, g_SkinColours[i], skinSteps[i]);
  // White and grey hair are served by the grey ramps.
  const int hairSteps[6] = {3, 0, 0, 7, 3, 6};
  for (std::size_t i = 0; i < g_HairColours.size(); ++i)
    if (hairSteps[i] > 0) at = PutRamp(p, at, g_HairColours[i], hairSteps[i]);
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

std::array<std::uint8_t, 1024> PaletteEntries(const Palette& palette) {
  std::array<std::uint8_t, 1024> entries{};
  for (std::size_t i = 0; i < 256; ++i) {
    entries[4 * i] = palette[i].r;
    entries[4 * i + 1] = palette[i].g;
    entries[4 * i + 2] = palette[i].b;
  }
  return entries;
}

int FindNearest(const Palette& palette, const ::Rgb& colour, int first, int end) {
  const std::array<std::uint8_t, 1024> entries = PaletteEntries(palette);
  return ::FindNearest(colour, PaletteRange{entries.data(), first, end});
}

std::array<std::uint8_t, 256> FigureTable(const Palette& palette, int shirt, int shorts, int socks, int skin, int hair) {
  const std::array<std::uint8_t, 1024> entries = PaletteEntries(palette);
  const PaletteRange range{entries.data(), 0, 254};
  ColourTable table = IdentityTable();
  ApplyKit(Kit{std::uint8_t(shirt), std::uint8_t(shorts), std::uint8_t(socks), 0}, range, table);
  ApplySkinAndHair(table, range, std::uint8_t(skin), std::uint8_t(hair));
  return table;
}

}  // namespace assetgen
