/*
 * Turns palette pictures and packed 32-bit pixels into 8-bit PNG files through libpng. The three
 * public writers differ only in the callback that converts one row to bytes; a shared routine owns
 * the file and the libpng structs, calls that callback from the top row down and reports success
 * as a bool.
 */
#include "tools/assetgen/Png.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace assetgen {

namespace {

// Writes an RGB PNG (or RGBA with `alpha`) whose rows `fill` makes (3 or 4 bytes a pixel).
bool WriteRows(const std::string& path, int width, int height,
               const std::function<void(int y, std::vector<png_byte>& row)>& fill, bool alpha = false) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // The order of the tests matters: png_jmpbuf needs a valid png, so the null checks come first.
  // With no error handlers passed in, libpng reports a failure by jumping back here.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // One buffer serves every row, so the callback must set all its bytes or the previous row's show
  // through.
  std::vector<png_byte> row(std::size_t(width) * (alpha ? 4 : 3));
  for (int y = 0; y < height; ++y) {
    fill(y, row);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only now, so a failed close counts as a failed write.
  return std::fclose(f) == 0;
}

}  // namespace

bool WritePng(const std::string& path, const Image8& img, const Palette& palette, int transparent) {
  return WriteRows(path, img.Width(), img.Height(), [&](int y, std::vector<png_byte>& row) {
    for (int x = 0; x < img.Width(); ++x) {
      std::uint8_t p = img.At(x, y);
      Rgb c = palette[p];
      if (transparent >= 0 && p == transparent) {
        // Integer division makes squares of 4 x 4 pixels: at y = 0, x = 3 gives 110 and x = 4
        // gives 150.
        std::uint8_t v = ((x / 4 + y / 4) & 1) ? 150 : 110;
        c = Rgb{v, v, v};
      }
      row[std::size_t(x) * 3] = c.r;
      row[std::size_t(x) * 3 + 1] = c.g;
      row[std::size_t(x) * 3 + 2] = c.b;
    }
  });
}

bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
  // The exact size match keeps the callback's indexing inside the vector.
  if (width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * std::size_t(height)) return false;
  return WriteRows(path, width, height, [&](int y, std::vector<png_byte>& row) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
      row[std::size_t(x) * 3] = png_byte(p >> 16);
      row[std::size_t(x) * 3 + 1] = png_byte(p >> 8);
      row[std::size_t(x) * 3 + 2] = png_byte(p);
    }
  });
}

bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
  if (width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * std::size_t(height)) return false;
  return WriteRows(
      path, width, height,
      [&](int y, std::vector<png_byte>& row) {
        for (int x = 0; x < width; ++x) {
          const std::uint32_t p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
          // Alpha moves from the top byte to last place: 0x80FF0000 becomes 255, 0, 0, 128.
          row[std::size_t(x) * 4] = png_byte(p >> 16);
          row[std::size_t(x) * 4 + 1] = png_byte(p >> 8);
          row[std::size_t(x) * 4 + 2] = png_byte(p);
          row[std::size_t(x) * 4 + 3] = png_byte(p >> 24);
        }
      },
      true);
}

}  // namespace assetgen
