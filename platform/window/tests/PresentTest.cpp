// Presenting: the palette conversion, the presenter's kept frame and frame
// limit, and screenshots as PNG files.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/window/PaletteConvert.h"
#include "platform/window/Screenshot.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

// The members left at their defaults are enough for registration; the frame limit test needs
// nothing more than a name and a procedure.
WindowClass Cls(const char* name, WindowProc proc) {
  WindowClass c;
  c.name = name;
  c.procedure = proc;
  return c;
}

// The three channels run differently, so swapped ones show up. Blue wraps at 256: entry 255 gets
// 1785 mod 256 = 249, the 0xF9 expected below.
Palette256 TestPalette() {
  Palette256 p;
  for (int i = 0; i < 256; ++i) {
    p[i] = PaletteColor{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                        static_cast<std::uint8_t>(i * 7)};
  }
  return p;
}

TEST(PaletteConvert, EveryPixelGoesThroughTheTableRowByRow) {
  ArgbTable table;
  BuildArgbTable(TestPalette(), table);
  // Table entries are 0xAARRGGBB with full alpha, although the palette itself has no alpha.
  EXPECT_EQ(table[0], 0xFF00FF00u);
  EXPECT_EQ(table[1], 0xFF01FE07u);
  EXPECT_EQ(table[255], 0xFFFF00F9u);
  // Widths around the eight-pixel step, and source rows with padding.
  for (int width : {1, 7, 8, 9, 17, 640}) {
    // The source pitch counts bytes and has 5 of padding filled with 0xEE. The target's counts
    // pixels and leaves one per row as a guard, so that mixing up the two pitches or overrunning a
    // row is noticed.
    const int height = 3, pitch = width + 5;
    std::vector<std::uint8_t> src(static_cast<std::size_t>(pitch) * height, 0xEE);
    for (int y = 0; y < height; ++y) {
      // Values wrap at 256. As 3 shares no factor with 256, a row of 640 pixels runs through the
      // whole table.
      for (int x = 0; x < width; ++x) src[y * pitch + x] = static_cast<std::uint8_t>(x * 3 + y * 11);
    }
    std::vector<std::uint32_t> dst(static_cast<std::size_t>(width + 1) * height, 0xDEADBEEF);
    ConvertIndicesToArgb(src.data(), pitch, dst.data(), width + 1, width, height, table);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        ASSERT_EQ(dst[y * (width + 1) + x], table[src[y * pitch + x]]) << width << " " << x << "," << y;
      }
      EXPECT_EQ(dst[y * (width + 1) + width], 0xDEADBEEFu) << "wrote past the row";
    }
  }
}

// Reads an 8-bit RGB file into tightly packed rows. It answers false for a file that cannot be
// opened, an error from libpng or another pixel format; in the last case the size is set all the
// same.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handler given, libpng reports errors by jumping back here, so this must be set
  // before the first call that reads. The branch then frees the structures and closes the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  width = static_cast<int>(png_get_image_width(png, info));
  height = static_cast<int>(png_get_image_height(png, info));
  const bool isRgb = png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8;
  rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
  std::vector<png_bytep> rows(height);
  // The row pointers lead into `rgb`, which must not be resized after this: row y starts at y *
  // width * 3, so row 1 of a 640-pixel image at byte 1920.
  for (int y = 0; y < height; ++y) rows[y] = rgb.data() + static_cast<std::size_t>(y) * width * 3;
  // Another format could need more than the three bytes per pixel set aside, so it is not read.
  if (isRgb) png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return isRgb;
}

class PresentTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(InitWindowSystem(WindowOptions{.headless = true})); }
  void TearDown() override { ShutdownWindowSystem(); }
  std::string TempPath(const char* name) {
    return (std::filesystem::path(::testing::TempDir()) / name).string();
  }
};

TEST_F(PresentTest, ScreenshotOfTheLastFrameReadsBack) {
  std::string error;
  // Nothing has been presented yet, so there is no frame to save and the call must say why.
  EXPECT_FALSE(SaveScreenshot(TempPath("none.png"), &error));
  EXPECT_FALSE(error.empty());

  std::vector<std::uint8_t> picture(640 * 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) picture[y * 640 + x] = static_cast<std::uint8_t>(x / 3 + y);
  }
  const Palette256 palette = TestPalette();
  // A flat frame goes first, so the file shows whether the later frame replaced it.
  std::vector<std::uint8_t> first(640 * 480, 9);
  GetWindowPresenter().Present(first.data(), 640, 640, 480, palette);
  GetWindowPresenter().Present(picture.data(), 640, 640, 480, palette);
  const std::string path = TempPath("shot.png");
  ASSERT_TRUE(SaveScreenshot(path, &error)) << error;
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(ReadPng(path, w, h, rgb));
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  // Three corners and one inner point, enough to notice rows that are flipped or shifted. At
  // 123,456 the index is 41 + 456 = 497, which wraps to 241.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{639, 0}, std::pair{123, 456}, std::pair{639, 479}}) {
    const PaletteColor& c = palette[picture[y * 640 + x]];
    const std::size_t i = (static_cast<std::size_t>(y) * 640 + x) * 3;
    EXPECT_EQ(rgb[i], c.r);
    EXPECT_EQ(rgb[i + 1], c.g);
    EXPECT_EQ(rgb[i + 2], c.b);
  }
}

TEST_F(PresentTest, WritingIntoAMissingFolderFailsWithAReason) {
  ArgbImage image{2, 2, {0, 0, 0, 0}};
  std::string error;
  EXPECT_FALSE(WritePng(TempPath("no/such/folder/x.png"), image, &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
  // The path can be written to; it is the image, with one pixel where 2 x 2 needs four, that is
  // refused.
  EXPECT_FALSE(WritePng(TempPath("bad.png"), ArgbImage{2, 2, {0}}, &error));  // pixels missing
}

TEST_F(PresentTest, BadPicturesAreIgnored) {
  const Palette256 palette{};
  // Just 16 bytes, so the calls with larger sizes must be turned away before a pixel is read.
  std::vector<std::uint8_t> small(16, 1);
  GetWindowPresenter().Present(nullptr, 640, 640, 480, palette);
  GetWindowPresenter().Present(small.data(), 2, 4, 4, palette);  // rows overlap
  GetWindowPresenter().Present(small.data(), 4, 0, 4, palette);
  GetWindowPresenter().Present(small.data(), 100000, 100000, 1, palette);
  EXPECT_FALSE(LastPresentedFrame().IsValid());
  // A refused picture does not count as a frame either, so it cannot use up the frame limit.
  EXPECT_EQ(PresentedFrames(), 0u);
}

LResult PlainProc(WindowHandle w, std::uint32_t m, WParam wp, LParam lp) { return DefWindowProc(w, m, wp, lp); }

TEST_F(PresentTest, FrameLimitClosesTheMainWindowOnce) {
  ASSERT_TRUE(RegisterWindowClass(Cls("P", PlainProc)));
  const WindowHandle w = CreateWindowEx(0, "P", "", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0, nullptr);
  SetFrameLimit(3);
  std::vector<std::uint8_t> picture(640 * 480, 0);
  int closes = 0;
  // The queue is emptied after each frame, which ties the close to the present that caused it.
  // Frame 3 reaches the limit and posts WM_CLOSE, and dispatching that destroys the window.
  for (int frame = 1; frame <= 5; ++frame) {
    GetWindowPresenter().Present(picture.data(), 640, 640, 480, Palette256{});
    Message m;
    while (PeekMessage(m, PM_REMOVE)) {
      if (m.message == WM_CLOSE) {
        ++closes;
        EXPECT_EQ(frame, 3);
        EXPECT_EQ(m.window, w);
      }
      DispatchMessage(m);
    }
  }
  EXPECT_EQ(closes, 1);
  // Presenting goes on after the close: frames 4 and 5 are still counted but do not ask for
  // another one.
  EXPECT_EQ(PresentedFrames(), 5u);
}

}  // namespace
}  // namespace platform
