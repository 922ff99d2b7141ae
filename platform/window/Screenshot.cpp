/*
 * Packs a 32-bit picture into RGB bytes and writes them to disk through libpng. SaveScreenshot
 * takes the last presented frame to WritePng, which builds the pixel buffer and row pointers and
 * opens the file before Encode makes the libpng calls. A failure returns false, with a reason if
 * the caller passed a string.
 */
#include "platform/window/Screenshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Only plain values live in this frame, so libpng's error return by longjmp
// skips no destructor.
bool Encode(std::FILE* file, png_bytep* rows, png_uint_32 width, png_uint_32 height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  // libpng reports errors by jumping back here with a nonzero value, so this has to be set before
  // the calls below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const ArgbImage& image, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!image.IsValid()) return fail("no picture to save");
  std::vector<png_byte> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const std::uint32_t p = image.pixels[i];
    // The casts keep the low byte, so 0xFF123456 is stored as 0x12, 0x34, 0x56 and alpha is
    // dropped.
    rgb[i * 3 + 0] = static_cast<png_byte>(p >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(p >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(p);
  }
  // The row pointers lead into rgb, which must not be resized before Encode is done.
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) rows[y] = rgb.data() + static_cast<std::size_t>(y) * image.width * 3;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return fail("cannot write " + path + ": " + std::strerror(errno));
  const bool encoded = Encode(file, rows.data(), static_cast<png_uint_32>(image.width),
                              static_cast<png_uint_32>(image.height));
  // Closing flushes buffered data, so a full disk may show up only here.
  const bool closed = std::fclose(file) == 0;
  if (!encoded || !closed) {
    // Leaves no half-written picture behind.
    std::remove(path.c_str());
    return fail("cannot write " + path);
  }
  return true;
}

bool SaveScreenshot(const std::string& path, std::string* error) {
  const ArgbImage& frame = LastPresentedFrame();
  if (!frame.IsValid()) {
    if (error) *error = "no frame was shown, nothing to save";
    return false;
  }
  return WritePng(path, frame, error);
}

}  // namespace platform
