/*
 * Expands the 256 palette entries into opaque colour words once, so that converting a pixel costs
 * one read from that table. A changed palette shows only after BuildArgbTable has run again on the
 * table that is passed in.
 */
#include "platform/window/PaletteConvert.h"

#include <bit>
#include <cstring>

namespace platform {

void BuildArgbTable(const Palette256& palette, ArgbTable& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    const PaletteColor& c = palette[i];
    // Red 0x12, green 0x34 and blue 0x56 become 0xFF123456.
    table[i] = 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
  }
}

void ConvertIndicesToArgb(const std::uint8_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int width,
                          int height, const ArgbTable& table) {
  const std::uint32_t* lut = table.data();
  for (int y = 0; y < height; ++y) {
    // The source pitch counts bytes and the target pitch counts pixels; widening first keeps y *
    // pitch from overflowing int.
    const std::uint8_t* s = src + static_cast<std::ptrdiff_t>(y) * srcPitch;
    std::uint32_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
    // Eight pixels per step from one 64-bit load; the look-ups are independent,
    // so the processor overlaps them.
    for (; x + 8 <= width; x += 8) {
      std::uint64_t eight;
      // memcpy allows any alignment of the row.
      std::memcpy(&eight, s + x, sizeof eight);
      d[x + 0] = lut[eight & 0xFF];
      d[x + 1] = lut[(eight >> 8) & 0xFF];
      d[x + 2] = lut[(eight >> 16) & 0xFF];
      d[x + 3] = lut[(eight >> 24) & 0xFF];
      d[x + 4] = lut[(eight >> 32) & 0xFF];
      d[x + 5] = lut[(eight >> 40) & 0xFF];
      d[x + 6] = lut[(eight >> 48) & 0xFF];
      d[x + 7] = lut[eight >> 56];
    }
    }
    // Width 13 leaves five pixels here; big-endian machines do the whole row.
    for (; x < width; ++x) d[x] = lut[s[x]];
  }
}

}  // namespace platform
