// Cursor and icon resources: images of every bit depth with their masks, the
// checks on broken ones, and the choice of image from a group.
#include <gtest/gtest.h>

#include "platform/pe/ResourceModule.h"
#include "platform/window/IconResource.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

// Low byte first. The casts drop everything above bit 15, so a wider value is cut rather than
// refused: 0x12345 gives the bytes 45 23.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, so the red entry 0x00FF0000 becomes the bytes 00 00 FF 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A palette DIB with its mask: `indices` and `mask` rows top-down, written
// bottom-up as the format has them.
std::vector<std::uint8_t> PaletteDib(int width, int height, int bits, const std::vector<std::uint32_t>& palette,
                                     const std::vector<std::vector<int>>& indices,
                                     const std::vector<std::vector<int>>& mask, std::uint32_t colorsUsed = 0) {
  // The index and mask lists must hold `height` rows of `width` entries, and an index must fit in
  // `bits` bits: nothing is masked, so a larger one would spill into its neighbour's bits.
  std::vector<std::uint8_t> out;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  // An icon's header counts the colour rows and the mask rows together, so a picture 2 high stores
  // 4.
  Put32(out, static_cast<std::uint32_t>(height * 2));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bits));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, colorsUsed);
  Put32(out, 0);
  for (std::uint32_t rgb : palette) Put32(out, rgb);  // 0x00RRGGBB is B, G, R, 0 in the file
  // Rows are padded to whole 32-bit units: 2 pixels of 8 bits are 16 bits, and (16 + 31) / 32 * 4
  // gives 4 bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  for (int row = height - 1; row >= 0; --row) {
    std::vector<std::uint8_t> line(stride, 0);
    for (int x = 0; x < width; ++x) {
      const std::size_t bit = static_cast<std::size_t>(x) * bits;
      // The leftmost pixel takes the highest bits of its byte. At 4 bits, x = 0 shifts by 4 and x
      // = 1 by 0; at 8 bits the shift is 0 throughout.
      line[bit / 8] = static_cast<std::uint8_t>(line[bit / 8] | (indices[row][x] << (8 - bits - bit % 8)));
    }
    out.insert(out.end(), line.begin(), line.end());
  }
  // The mask has one bit per pixel whatever the colour depth, with the same padding to 4 bytes.
  const std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
  for (int row = height - 1; row >= 0; --row) {
    std::vector<std::uint8_t> line(maskStride, 0);
    for (int x = 0; x < width; ++x) {
      // Pixel 9 sets 0x40 in byte 1, the second bit from the left.
      if (mask[row][x]) line[x / 8] = static_cast<std::uint8_t>(line[x / 8] | (0x80 >> (x % 8)));
    }
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

TEST(IconImage, PaletteImagesTakeTheirMask) {
  for (int bits : {1, 4, 8}) {
    SCOPED_TRACE(bits);
    // Opaque red, opaque black, transparent (mask 1 over black), inverted (mask 1 over white).
    const std::vector<std::uint32_t> palette =
        bits == 1 ? std::vector<std::uint32_t>{0x000000, 0xFF0000} : std::vector<std::uint32_t>{0x000000, 0xFF0000, 0xFFFFFF};
    // A 1-bit table has no third entry for white, so the inverted pixel uses red there; a
    // non-black colour under a set mask bit gives the same result. The table size is passed
    // because 0 would announce a full table of 16 or 256 entries.
    const auto dib = PaletteDib(2, 2, bits, palette, {{1, 0}, {0, bits == 1 ? 1 : 2}}, {{0, 0}, {1, 1}},
                                static_cast<std::uint32_t>(palette.size()));
    ArgbImage image;
    std::string error;
    ASSERT_TRUE(DecodeIconImage(dib, image, &error)) << error;
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels[0], 0xFFFF0000u);
    EXPECT_EQ(image.pixels[1], 0xFF000000u);
    // Transparent means all four bytes are zero, which sets this pixel apart from the opaque black
    // ones beside it.
    EXPECT_EQ(image.pixels[2], 0x00000000u);
    EXPECT_EQ(image.pixels[3], 0xFF000000u) << "an inverted pixel shows black";
  }
}

TEST(IconImage, AnIndexPastTheTableShowsBlack) {
  // The table has one entry, so index 0 is green and index 200 points at nothing. The picture must
  // still decode, with that pixel opaque black.
  const auto dib = PaletteDib(2, 1, 8, {0x00FF00}, {{0, 200}}, {{0, 0}}, 1);
  ArgbImage image;
  ASSERT_TRUE(DecodeIconImage(dib, image));
  EXPECT_EQ(image.pixels[0], 0xFF00FF00u);
  EXPECT_EQ(image.pixels[1], 0xFF000000u);
}

TEST(IconImage, ThirtyTwoBitImagesRoundTripWithTheirAlpha) {
  // The alpha values cover both ends and the two sides of the middle, 0x7F and 0x80, so a decoder
  // that reduced alpha to on or off would fail.
  ArgbImage image{3, 2, {0xFF102030, 0x00000000, 0x80FFFFFF, 0xFF000000, 0x7F445566, 0xFFABCDEF}};
  const auto bytes = EncodeCursorImage(image, 2, 1);
  ArgbImage back;
  // Starting at -1 makes a hot spot that was not written show up. The one encoded, 2,1, is the
  // last pixel of the 3 x 2 image and so the largest allowed.
  int hotX = -1, hotY = -1;
  std::string error;
  ASSERT_TRUE(DecodeCursorImage(bytes, back, hotX, hotY, &error)) << error;
  EXPECT_EQ(back.pixels, image.pixels);
  EXPECT_EQ(hotX, 2);
  EXPECT_EQ(hotY, 1);
}

TEST(IconImage, BrokenImagesAreRefused) {
  const std::vector<std::uint8_t> good = EncodeIconImage(ArgbImage{2, 2, {1, 2, 3, 4}});
  // Gives a copy of the good image with `bytes` bytes at offset `at` replaced, low byte first. The
  // offsets are those of the header PaletteDib writes: 4 width, 8 doubled height, 12 planes, 14
  // depth, 16 compression.
  auto with = [&](std::size_t at, std::uint32_t value, int bytes) {
    std::vector<std::uint8_t> b = good;
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return b;
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  // Each entry breaks one thing. 0xFFFFFFFC is -4 as a signed height, and 17 colours are one more
  // than 4 bits can index.
  std::vector<Case> cases = {
      {"header size too small", with(0, 12, 4)},
      {"header larger than the data", with(0, 4000, 4)},
      {"width 0", with(4, 0, 4)},
      {"width past 256", with(4, 257, 4)},
      {"negative height", with(8, 0xFFFFFFFC, 4)},
      {"odd height", with(8, 3, 4)},
      {"two planes", with(12, 2, 2)},
      {"16 bits", with(14, 16, 2)},
      {"compressed", with(16, 1, 4)},
      {"too many colours", PaletteDib(1, 1, 4, {}, {{0}}, {{0}}, 17)},
      {"PNG", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0}},
  };
  // Adds each proper prefix of the good image, from no bytes at all to one byte short. They share
  // a name, so the failure text also prints the length.
  for (std::size_t size = 0; size < good.size(); ++size) {
    cases.push_back({"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + size)});
  }
  for (const Case& c : cases) {
    ArgbImage image;
    std::string error;
    EXPECT_FALSE(DecodeIconImage(c.bytes, image, &error)) << c.name << " " << c.bytes.size();
    EXPECT_FALSE(error.empty()) << c.name;
    // A refusal must not leave a half-filled image that a caller could take for a usable one.
    EXPECT_FALSE(image.IsValid()) << c.name;
  }
  ArgbImage image;
  int x = 0, y = 0;
  // The encoder writes the hot spot as given; it is the decoder that refuses x = 2 in an image 2
  // wide, where 0 and 1 are the valid columns.
  std::vector<std::uint8_t> cursor = EncodeCursorImage(ArgbImage{2, 2, {1, 2, 3, 4}}, 2, 0);
  EXPECT_FALSE(DecodeCursorImage(cursor, image, x, y)) << "hot spot outside";
  // Three bytes cannot hold the two 16-bit hot spot coordinates that stand before a cursor's
  // image.
  EXPECT_FALSE(DecodeCursorImage(std::span(cursor.data(), 3), image, x, y));
}

class IconResourceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(InitWindowSystem(WindowOptions{.headless = true})); }
  void TearDown() override { ShutdownWindowSystem(); }
  static ArgbImage Solid(int size, std::uint32_t argb) {
    return ArgbImage{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size, argb)};
  }
};

// Each image has its own size, colour and hot spot, so the loaded cursor tells which one was
// chosen. In group 116 the 32-pixel entry is neither first nor largest, which rules out both of
// those choices as the reason for the result.
TEST_F(IconResourceTest, CursorGroupsPreferTheirStandardSizeAndSkipMissingImages) {
  RegisterProgramResource(kRtCursor, std::uint16_t{901}, EncodeCursorImage(Solid(16, 0xFF0000FF), 3, 4));
  RegisterProgramResource(kRtCursor, std::uint16_t{902}, EncodeCursorImage(Solid(32, 0xFF00FF00), 5, 6));
  RegisterProgramResource(kRtCursor, std::uint16_t{903}, EncodeCursorImage(Solid(48, 0xFFFF0000), 7, 8));
  RegisterProgramResource(kRtGroupCursor, std::uint16_t{116},
                          EncodeIconGroup(true, {{16, 16, 32, 901}, {48, 48, 32, 903}, {32, 32, 32, 902}}));
  // No cursor 999 is registered, so the loader has to pass over the entry of the preferred size
  // and take the 16-pixel one.
  RegisterProgramResource(kRtGroupCursor, std::uint16_t{117},
                          EncodeIconGroup(true, {{32, 32, 32, 999}, {16, 16, 32, 901}}));
  std::string error;
  const CursorHandle arrow = LoadCursorResource(*ProgramModule(), std::uint16_t{116}, &error);
  ASSERT_NE(arrow, nullptr) << error;
  EXPECT_EQ(arrow->image.width, 32);
  EXPECT_EQ(arrow->hotX, 5);
  EXPECT_EQ(arrow->hotY, 6);
  const CursorHandle fallback = LoadCursorResource(*ProgramModule(), std::uint16_t{117}, &error);
  ASSERT_NE(fallback, nullptr) << error;
  EXPECT_EQ(fallback->image.width, 16);
  EXPECT_EQ(LoadCursorResource(*ProgramModule(), std::uint16_t{4242}, &error), nullptr);
  EXPECT_EQ(error, "no such cursor");
}

// The larger image stands second in group 101, so taking the first entry would fail. Group 102
// names icon 2, which exists and loads through group 101, leaving the kind in the group's header
// as the reason for the refusal.
TEST_F(IconResourceTest, IconGroupsGiveTheirLargestImageAndKindsAreNotMixed) {
  RegisterProgramResource(kRtIcon, std::uint16_t{1}, EncodeIconImage(Solid(16, 0xFF112233)));
  RegisterProgramResource(kRtIcon, std::uint16_t{2}, EncodeIconImage(Solid(32, 0xFF445566)));
  RegisterProgramResource(kRtGroupIcon, std::uint16_t{101}, EncodeIconGroup(false, {{16, 16, 32, 1}, {32, 32, 32, 2}}));
  // A cursor group filed as an icon group is refused.
  RegisterProgramResource(kRtGroupIcon, std::uint16_t{102}, EncodeIconGroup(true, {{32, 32, 32, 2}}));
  std::string error;
  const IconHandle icon = LoadIconResource(*ProgramModule(), std::uint16_t{101}, &error);
  ASSERT_NE(icon, nullptr) << error;
  EXPECT_FALSE(icon->system);
  EXPECT_EQ(icon->image.width, 32);
  EXPECT_EQ(icon->image.pixels[0], 0xFF445566u);
  EXPECT_EQ(LoadIconResource(*ProgramModule(), std::uint16_t{102}, &error), nullptr);
  EXPECT_FALSE(error.empty());
  std::vector<IconGroupEntry> entries;
  // Without its last byte the data is shorter than the one entry its header announces, and the
  // reader has to notice.
  const std::vector<std::uint8_t> group = EncodeIconGroup(false, {{16, 16, 32, 1}});
  EXPECT_FALSE(ReadIconGroup(std::span(group.data(), group.size() - 1), false, entries));
}

}  // namespace
}  // namespace platform
