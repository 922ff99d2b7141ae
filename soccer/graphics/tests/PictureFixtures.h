#pragma once
// Small pictures, palettes and resource libraries built in code for the
// picture and display tests, the fuzzers' seeds and the benchmarks.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "soccer/graphics/Library.h"

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

struct Bx2 {
  std::uint16_t magic = 0x5842;
  std::uint16_t headerSize = 24;
  std::uint32_t flags = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t bitsPerPixel = 8;
  std::uint32_t transparent = 0;
  Bytes pixels;  // width x height indices, top row first
};

// A recognisable picture: pixel (x, y) = (x + 3 y) mod 250 + 1 (never 0 or 254).
Bytes PatternPixels(std::uint32_t width, std::uint32_t height);
// The BX2 item; with flag bit 0 the pixels are deflated (zlib, default level).
Bytes MakeBx2(const Bx2& picture);
// An ACT palette of `size` bytes: entry i is (i, 255 - i, i / 2), then zeros.
Bytes MakeAct(std::size_t size);
// A packed DIB (BITMAPINFOHEADER, no file header), 24 bits, top row first in
// `rgb` (3 bytes a pixel, red first).
Bytes MakeDib24(std::int32_t width, std::int32_t height, const Bytes& rgb);

struct Item {
  std::string name;
  Bytes bytes;
  bool bitmap = false;  // RT_BITMAP instead of RT_RCDATA
};
// The DLL image holding the items.
Bytes MakeDll(const std::vector<Item>& items);
// A library loaded from such an image (not from a file).
std::unique_ptr<CLibrary> MakeLibrary(const std::vector<Item>& items);

}  // namespace fixtures
