#pragma once
// Encoders for the data formats of the resource libraries: BX2 pictures, AX2
// animation descriptions, ACT palettes and PCM WAV sounds, and strict decoders
// of the first two that the generator's own checks use.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetgen/ByteWriter.h"
#include "tools/assetgen/Image.h"

namespace assetgen {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};
using Palette = std::array<Rgb, 256>;

// zlib stream with the zlib header, deflate at its default level.
Bytes Deflate(const Bytes& raw);
std::optional<Bytes> Inflate(const std::uint8_t* data, std::size_t size, std::size_t expected);

Bytes EncodeBx2(const Image8& img, std::uint8_t transparent, bool compressed = true);
struct Bx2Picture {
  std::uint32_t flags = 0, transparent = 0;
  Image8 image;
};
// Rejects what the game's reader rejects (magic, header size, depth, flags, short data).
std::optional<Bx2Picture> DecodeBx2(const Bytes& data);

Bytes EncodeAct(const Palette& palette);

// Frame flag bits of an AX2 frame.
enum FrameFlag : std::uint32_t {
  kHold = 0x1,
  kJunction = 0x2,
  kBallContact = 0x4,  // event bit 2 alone
  kKick = 0x8,         // event bit 3 alone
  kStrike = 0xC,       // both event bits
};

struct Ax2Frame {
  std::uint32_t flags = 0;
  double fx = 0, fy = 0, fz = 0;  // tenths of a metre in the figure's own frame
  std::uint32_t duration = 0;     // 0: the animation's default
  std::uint32_t reserved = 0;
};
struct Ax2Direction {
  std::uint32_t flags = 0;
  double dx = 0, dy = 0;
};
struct Ax2Image {
  Rect source;
  int hotX = 0, hotY = 0;
};
struct Ax2Visual {
  Rect hit;
  Ax2Image figure, shadow;
};
struct Ax2Animation {
  std::uint32_t flags = 0;  // bit 0: loops
  std::uint32_t layers = 2;
  std::uint32_t defaultDuration = 100;
  std::vector<Ax2Direction> directions;
  std::vector<Ax2Frame> frames;
  std::vector<Ax2Visual> visuals;  // direction by direction, frame by frame within one
  const Ax2Visual& Visual(std::size_t frame, std::size_t direction) const { return visuals[direction * frames.size() + frame]; }
};

Bytes EncodeAx2(const Ax2Animation& anim, bool compressed = true);
// Reads back what EncodeAx2 writes (and the alternative tags of the format);
// fails on a wrong tag, a non-unit direction or short data, like the game's loader.
std::optional<Ax2Animation> DecodeAx2(const Bytes& data);

// Mono 16-bit PCM at the given rate.
Bytes EncodeWav(const std::vector<std::int16_t>& samples, std::uint32_t rate);

}  // namespace assetgen
