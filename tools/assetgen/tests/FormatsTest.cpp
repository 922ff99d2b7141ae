// The byte layouts of the encoders, checked against the formats' field tables.
#include <gtest/gtest.h>

#include "tools/assetgen/Formats.h"

namespace assetgen {
namespace {

std::uint32_t U32(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24); }

TEST(Formats, Bx2HeaderAndPixels) {
  Image8 img(3, 2, 7);
  img.Set(2, 1, 9);
  for (bool compressed : {false, true}) {
    Bytes b = EncodeBx2(img, 254, compressed);
    ASSERT_GE(b.size(), 24u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'X');
    EXPECT_EQ(b[2] | (b[3] << 8), 24);
    EXPECT_EQ(U32(b, 4), compressed ? 1u : 0u);
    EXPECT_EQ(U32(b, 8), 3u);
    EXPECT_EQ(U32(b, 12), 2u);
    EXPECT_EQ(U32(b, 16), 8u);
    EXPECT_EQ(U32(b, 20), 254u);
    if (compressed) {
      // A zlib stream with its header (deflate, 32K window).
      EXPECT_EQ(b[24], 0x78);
    } else {
      ASSERT_EQ(b.size(), 30u);
      EXPECT_EQ(b[24 + 5], 9);  // rows top to bottom, no padding
    }
    auto back = DecodeBx2(b);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->image.Pixels(), img.Pixels());
  }
}

TEST(Formats, Bx2ReaderRefusesWhatTheGameRefuses) {
  Bytes good = EncodeBx2(Image8(4, 4, 1), 254, true);
  struct Damage {
    std::size_t at;
    std::uint8_t value;
  };
  // Magic, header size, an unknown flag bit, the bit depth.
  for (Damage d : {Damage{0, 'C'}, Damage{2, 25}, Damage{4, 3}, Damage{16, 16}}) {
    Bytes b = good;
    b[d.at] = d.value;
    EXPECT_FALSE(DecodeBx2(b).has_value()) << d.at;
  }
  // Pixel data that ends early, compressed or not.
  Image8 noisy(32, 32, 0);
  for (int i = 0; i < 32 * 32; ++i) noisy.Set(i % 32, i / 32, std::uint8_t(i * 37 % 251));
  for (bool compressed : {false, true}) {
    Bytes cut = EncodeBx2(noisy, 254, compressed);
    cut.resize(24 + (cut.size() - 24) / 2);
    EXPECT_FALSE(DecodeBx2(cut).has_value()) << compressed;
  }
}

TEST(Formats, Ax2BlocksInOrder) {
  Ax2Animation a;
  a.flags = 1;
  a.defaultDuration = 60;
  a.directions = {{0, 0.0, -1.0}, {0, 0.6, 0.8}};
  a.frames = {{kJunction, 1.5, -4.8, 0, 0, 0}};
  a.visuals = {{{1, 2, 3, 4}, {{1, 2, 3, 4}, 5, 6}, {{7, 8, 9, 10}, 11, 12}},
               {{1, 2, 3, 4}, {{1, 2, 3, 4}, 5, 6}, {{7, 8, 9, 10}, 11, 12}}};
  Bytes raw = EncodeAx2(a, false);
  EXPECT_EQ(raw[0], 'A');
  EXPECT_EQ(raw[1], 'X');
  EXPECT_EQ(raw[2], 8);
  EXPECT_EQ(U32(raw, 4), 0u);
  // Animation block: tag, flags, D, F, layers, default duration.
  EXPECT_EQ(raw[8] | (raw[9] << 8), 0x1001);
  EXPECT_EQ(U32(raw, 10), 1u);
  EXPECT_EQ(U32(raw, 14), 2u);
  EXPECT_EQ(U32(raw, 18), 1u);
  EXPECT_EQ(U32(raw, 22), 2u);
  EXPECT_EQ(U32(raw, 26), 60u);
  EXPECT_EQ(raw[30] | (raw[31] << 8), 0x1201);  // first direction block
  std::size_t frame = 30 + 2 * 22;
  EXPECT_EQ(raw[frame] | (raw[frame + 1] << 8), 0x1101);
  std::size_t visual = frame + 38;
  EXPECT_EQ(raw[visual] | (raw[visual + 1] << 8), 0x1402);
  EXPECT_EQ(raw.size(), visual + 2 * (2 + 16 + 2 * 26));
  for (bool compressed : {false, true}) {
    auto back = DecodeAx2(EncodeAx2(a, compressed));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->frames[0].fy, -4.8);
    EXPECT_EQ(back->Visual(0, 1).shadow.hotY, 12);
  }
  // A direction that is not a unit vector fails the load.
  a.directions[1] = {0, 0.6, 0.6};
  EXPECT_FALSE(DecodeAx2(EncodeAx2(a)).has_value());
}

TEST(Formats, WavIsPcmMono16) {
  Bytes w = EncodeWav({0, 1000, -1000}, 22050);
  ASSERT_EQ(w.size(), 44u + 6u);
  EXPECT_EQ(U32(w, 4), 36u + 6u);
  EXPECT_EQ(U32(w, 16), 16u);
  EXPECT_EQ(U32(w, 28), 44100u);  // bytes per second
  EXPECT_EQ(U32(w, 40), 6u);
  EXPECT_EQ(w[46] | (w[47] << 8), 1000);
}

}  // namespace
}  // namespace assetgen
