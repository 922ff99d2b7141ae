// korvalen-res png FILE.DLL PICTURE.BX2 PALETTE-LIB PALETTE.ACT OUT.png
// Renders a picture of a resource library through an ACT palette of another
// (or the same) library the way the game loads and shows it; the picture's
// transparent colour becomes alpha 0.
#include <png.h>

#include <csetjmp>
#include <memory>
#include <string>
#include <vector>

#include "platform/pe/ResourceModule.h"
#include "soccer/graphics/Display.h"
#include "soccer/graphics/Library.h"
#include "soccer/graphics/Surface.h"
#include "tools/respack/FileUtil.h"
#include "tools/respack/Subcommand.h"

namespace {

// Loads the module here so that the caller gets the loader's error text. The library should be
// constructed Deferred, because its m_instance is simply overwritten; on failure it stays as it
// was.
bool OpenLibrary(const std::string& path, CLibrary& library, std::string* error) {
  auto module = platform::ResourceModule::LoadFile(path, error);
  if (!module) return false;
  library.m_instance = module.release();  // freed by the library
  return true;
}

// libpng calls this for each piece of output; the io pointer is the vector given to
// png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Memory needs no flushing, but a null callback would make libpng fall back to its stdio flush and
// treat the vector as a FILE.
void FlushNothing(png_structp) {}

// Encodes RGBA rows (width * 4 bytes each) as a PNG file image.
bool EncodePng(const std::vector<std::uint8_t>& rgba, std::uint32_t width, std::uint32_t height,
               std::vector<std::uint8_t>* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Filled before setjmp and not changed after it, so the vector is still intact and destroyed
  // normally when a libpng error jumps back.
  std::vector<png_const_bytep> rows(height);
  for (std::uint32_t y = 0; y < height; ++y) rows[y] = rgba.data() + static_cast<std::size_t>(y) * width * 4;
  // Returns 0 when first called; an error in any libpng call below lands here again with a
  // non-zero value.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendBytes, FlushNothing);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_rows(png, const_cast<png_bytepp>(rows.data()), height);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Eight digits with the prefix and the NUL take 11 of the 16 characters.
std::string Hex(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(hr));
  return text;
}

}  // namespace

int Command_png(const respack::SubcommandArgs& args) {
  if (args.size() != 5)
    return respack::UsageError("png", "png takes a library, a picture, a palette library, a palette and an output file");
  std::string error;
  CLibrary pictures(args[0].c_str(), CLibrary::Deferred{});
  if (!OpenLibrary(args[0], pictures, &error)) return respack::Fail(error);
  CLibrary palettes(args[2].c_str(), CLibrary::Deferred{});
  if (!OpenLibrary(args[2], palettes, &error)) return respack::Fail(error);

  // The order matters from here: the palette needs the display object, the primary surface needs
  // the palette, and the picture is loaded only once both are in place.
  CDirectDraw& directDraw = g_DirectDraw;
  if (HRESULT hr = directDraw.Create(0, platform::DDSCL_NORMAL); platform::Failed(hr))
    return respack::Fail("no display: " + Hex(hr));
  CDirectDrawPalette palette;
  if (platform::Failed(palette.Load(palettes, args[3].c_str(), directDraw)))
    return respack::Fail("no palette " + args[3] + " (at least 768 bytes) in " + args[2]);
  // A primary surface carries the palette, so that a Windows bitmap picture is
  // matched to its colours as the game would.
  CDirectDrawSurface primary;
  platform::SurfaceDesc desc;
  desc.flags = platform::DDSD_CAPS;
  desc.caps = platform::DDSCAPS_PRIMARYSURFACE;
  if (platform::Failed(directDraw->CreateSurface(&desc, primary.Out(), nullptr)) ||
      platform::Failed(primary->SetPalette(palette.Get())))
    return respack::Fail("no primary surface");

  const std::string name = args[1];
  CBitmapSurface picture(pictures, name.c_str(), platform::DDSCAPS_SYSTEMMEMORY);
  if (HRESULT hr = picture.Create(directDraw); platform::Failed(hr))
    return respack::Fail("cannot load picture " + name + " from " + args[0] + " (" + Hex(hr) + ")");

  const platform::PaletteEntry* colours = palette->Entries();
  const std::uint32_t width = picture.m_width, height = picture.m_height;
  // An empty picture is refused here, before any buffer is made or the encoder sees a zero size.
  if (width == 0 || height == 0) return respack::Fail("picture " + name + " is empty");
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  const platform::Surface* surface = picture.Get();
  for (std::uint32_t y = 0; y < height; ++y) {
    // Surface rows are Pitch() bytes apart, which may be more than the width, while the output
    // rows are packed. With width 30 and pitch 32, row 2 starts at byte 64 of the surface and at
    // byte 240 of the output.
    const std::uint8_t* row = surface->Pixels() + static_cast<std::size_t>(y) * surface->Pitch();
    std::uint8_t* out = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    for (std::uint32_t x = 0; x < width; ++x, out += 4) {
      const platform::PaletteEntry& c = colours[row[x]];
      out[0] = c.red;
      out[1] = c.green;
      out[2] = c.blue;
      // Transparency goes by palette index, not by colour: another index with the same red, green
      // and blue stays opaque. The transparent pixels keep their colour bytes.
      out[3] = picture.m_colorKey == row[x] ? 0 : 255;
    }
  }
  std::vector<std::uint8_t> file;
  // The PNG is finished in memory first, so an encoding error leaves no partial output file.
  if (!EncodePng(rgba, width, height, &file)) return respack::Fail("PNG encoding failed");
  if (!respack::WriteWholeFile(args[4], file, &error)) return respack::Fail(error);
  return respack::kExitOk;
}
