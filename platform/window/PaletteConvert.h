#pragma once
// Turning a picture of palette indices into 32-bit colour, the one step every
// presented frame goes through: a 256-entry table built from the palette, then
// one table look-up per pixel, row by row.
#include <array>
#include <cstdint>

#include "platform/display/Presenter.h"

namespace platform {

using ArgbTable = std::array<std::uint32_t, 256>;

// 0xFFRRGGBB for every palette entry.
void BuildArgbTable(const Palette256& palette, ArgbTable& table);

// Converts `width` x `height` indices (rows `srcPitch` bytes apart) into
// pixels (rows `dstPitch` pixels apart).
void ConvertIndicesToArgb(const std::uint8_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int width,
                          int height, const ArgbTable& table);

}  // namespace platform
