// korvalen-res png: a picture and a palette in libraries written by the tests,
// rendered to a PNG file that is read back with libpng.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "soccer/graphics/tests/PictureFixtures.h"
#include "tools/respack/FileUtil.h"

namespace {

// Pixels are four bytes each in the order R, G, B, A, row after row without padding, so a 3 by 2
// picture fills 24 bytes.
struct Rgba {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

bool ReadPng(const std::string& path, Rgba* image) {
  png_image png{};
  // libpng rejects the structure unless its version is set before the read begins.
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGBA;
  image->width = png.width;
  image->height = png.height;
  // The size depends on the chosen format, so the format has to be set first; libpng then converts
  // whatever the file stores to 8-bit RGBA.
  image->pixels.resize(PNG_IMAGE_SIZE(png));
  return png_image_finish_read(&png, nullptr, image->pixels.data(), 0, nullptr) != 0;
}

// Returns the wait status of the shell, not a plain exit code, so callers only compare it with 0.
// The arguments are not quoted, so a path in them must not contain a space.
int RunTool(const std::string& arguments) {
  const std::string command = std::string(KORVALEN_RES) + " " + arguments + " 2>/dev/null";
  return std::system(command.c_str());
}

}  // namespace

TEST(PngCommand, RendersThroughThePaletteWithTheKeyAsAlpha) {
  // The process id keeps test runs at the same time out of each other's folders.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kv-png-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  fixtures::Bx2 picture;
  picture.flags = 1;
  picture.width = 3;
  picture.height = 2;
  picture.transparent = 254;
  picture.pixels = {0, 1, 2, 254, 10, 255};
  std::string error;
  const auto video = fixtures::MakeDll({{"FIG.BX2", fixtures::MakeBx2(picture)}});
  const auto palettes = fixtures::MakeDll({{"PALETTE.ACT", fixtures::MakeAct(772)}});
  ASSERT_TRUE(respack::WriteWholeFile((dir / "VIDEO.DLL").string(), video, &error)) << error;
  ASSERT_TRUE(respack::WriteWholeFile((dir / "PAL.DLL").string(), palettes, &error)) << error;

  const std::string out = (dir / "fig.png").string();
  // The library stores FIG.BX2 but the command asks for fig.bx2, so the lookup has to ignore case.
  const std::string libs = (dir / "VIDEO.DLL").string() + " fig.bx2 " + (dir / "PAL.DLL").string();
  ASSERT_EQ(RunTool("png " + libs + " PALETTE.ACT " + out), 0);
  Rgba image;
  ASSERT_TRUE(ReadPng(out, &image));
  ASSERT_EQ(image.width, 3u);
  ASSERT_EQ(image.height, 2u);
  // Palette entry i is (i, 255 - i, i / 2); 254 is the transparent colour.
  const std::vector<std::uint8_t> expected = {0,  255, 0, 255, 1,   254, 0, 255, 2,   253, 1,   255,
                                              254, 1,  127, 0, 10, 245, 5, 255, 255, 0,   127, 255};
  // Index 254 keeps its colour (254, 1, 127) and only its alpha becomes 0, while index 255 stays
  // opaque.
  EXPECT_EQ(image.pixels, expected);

  // Failures name their reason and leave no output file behind.
  const std::string bad = (dir / "bad.png").string();
  // The three failures are a palette name that its library lacks, a picture name that its library
  // lacks, and a command line that ends before the palette name and the output.
  EXPECT_NE(RunTool("png " + libs + " NOPE.ACT " + bad), 0);
  EXPECT_NE(RunTool("png " + (dir / "VIDEO.DLL").string() + " NONE.BX2 " + (dir / "PAL.DLL").string() + " PALETTE.ACT " + bad), 0);
  EXPECT_NE(RunTool("png " + libs), 0);
  EXPECT_FALSE(std::filesystem::exists(bad));
  std::filesystem::remove_all(dir);
}
