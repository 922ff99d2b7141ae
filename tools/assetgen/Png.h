#pragma once
// PNG output of palette pictures for the review sheets.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/Formats.h"
#include "tools/assetgen/Image.h"

namespace assetgen {

// Writes the picture as an RGB PNG through the palette; `transparent` (when
// >= 0) is shown as a checker so that cut-outs are visible. False on failure.
bool WritePng(const std::string& path, const Image8& img, const Palette& palette, int transparent = -1);

// Writes 0x00RRGGBB pixels, row by row, as an RGB PNG.
bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels);
// Writes 0xAARRGGBB pixels (straight alpha) as an RGBA PNG.
bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels);

}  // namespace assetgen
