#pragma once
// PNG output of palette pictures for the review sheets.
#include <string>

#include "tools/assetgen/Formats.h"
#include "tools/assetgen/Image.h"

namespace assetgen {

// Writes the picture as an RGB PNG through the palette; `transparent` (when
// >= 0) is shown as a checker so that cut-outs are visible. False on failure.
bool WritePng(const std::string& path, const Image8& img, const Palette& palette, int transparent = -1);

}  // namespace assetgen
