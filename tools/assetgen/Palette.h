#pragma once
// The match palette PALETTE.ACT and the colour sets that recolour the figures.
//
// Indices 16-95 are the five recolourable runs of the figures (T-shirt, skin,
// shorts, socks, hair; sixteen shades each, dark to light). The rest holds
// what the pitch, the ball, the interface and the kit, skin and hair ramps
// need, so that every ramp of the colour sets finds near colours.
#include <array>
#include <cstdint>

#include "soccer/animation/TeamColours.h"
#include "tools/assetgen/Formats.h"

namespace assetgen {

namespace pal {
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kOutline = 1;   // dark outline of figures
constexpr std::uint8_t kGrey0 = 2;     // 2 ... 9: grey ramp, dark to light
constexpr std::uint8_t kUiBlue = 10;
constexpr std::uint8_t kUiLightBlue = 11;
constexpr std::uint8_t kUiYellow = 12;
constexpr std::uint8_t kUiRed = 13;
constexpr std::uint8_t kUiGreen = 14;
constexpr std::uint8_t kUiOrange = 15;

constexpr std::uint8_t kShirt = 16;   // runs of sixteen, dark to light
constexpr std::uint8_t kSkin = 32;
constexpr std::uint8_t kShorts = 48;
constexpr std::uint8_t kSocks = 64;
constexpr std::uint8_t kHair = 80;
constexpr std::uint8_t kRunEnd = 96;

constexpr std::uint8_t kGrassA = 232;  // five shades of the lighter stripe
constexpr std::uint8_t kGrassB = 237;  // five shades of the darker stripe
constexpr std::uint8_t kLineSoft = 242;
constexpr std::uint8_t kLine = 243;
constexpr std::uint8_t kApron = 244;
constexpr std::uint8_t kTrack = 245;
constexpr std::uint8_t kTrackDark = 246;
constexpr std::uint8_t kShadow = 247;
constexpr std::uint8_t kBoard = 248;
constexpr std::uint8_t kBoardLight = 249;
constexpr std::uint8_t kNet = 250;
constexpr std::uint8_t kRedCard = 251;
constexpr std::uint8_t kFlagRed = 252;
constexpr std::uint8_t kYellowCard = 253;
constexpr std::uint8_t kTransparent = 254;
constexpr std::uint8_t kWhite = 255;
}  // namespace pal

// The colour sets the figures are recoloured with are the game's own
// (g_KitColours, g_SkinColours, g_HairColours): the palette is built so that
// every shade of them finds a close colour.

Palette MatchPalette();

// The palette as the game's colour routines read it: four bytes an entry.
std::array<std::uint8_t, 1024> PaletteEntries(const Palette& palette);

// Nearest palette colour among indices [first, end), the lowest index winning a
// tie (the game's search).
int FindNearest(const Palette& palette, const ::Rgb& colour, int first = 0, int end = 254);

// A figure's translation table for one kit (shirt, shorts, socks colour indices),
// skin and hair, built by the game's own table routines.
std::array<std::uint8_t, 256> FigureTable(const Palette& palette, int shirt, int shorts, int socks, int skin, int hair);

}  // namespace assetgen
