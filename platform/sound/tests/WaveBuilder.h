#pragma once
// Builds RIFF/WAVE files for the sound tests, chunk by chunk, so that a test
// can make exactly the layout (or the fault) it needs.
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/assetgen/ByteWriter.h"

namespace wavetest {

using Bytes = std::vector<std::uint8_t>;

struct Format {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  int blockAlign = -1;      // -1: channels x bytes per sample
  std::uint32_t size = 16;  // 16, or 18 with a zero cbSize
};

class WaveBuilder {
 public:
  WaveBuilder& Chunk(std::string_view tag, const Bytes& body, std::int64_t claimedSize = -1) {
    m_body.Tag(tag);
    m_body.U32(static_cast<std::uint32_t>(claimedSize >= 0 ? claimedSize : static_cast<std::int64_t>(body.size())));
    m_body.Append(body);
    if (body.size() % 2 == 1) m_body.U8(0);
    return *this;
  }
  WaveBuilder& Fmt(const Format& f) {
    assetgen::ByteWriter w;
    const int align = f.blockAlign >= 0 ? f.blockAlign : f.channels * (f.bits / 8);
    w.U16(f.tag);
    w.U16(f.channels);
    w.U32(f.rate);
    w.U32(f.rate * static_cast<std::uint32_t>(align));
    w.U16(static_cast<std::uint32_t>(align));
    w.U16(f.bits);
    for (std::uint32_t i = 16; i < f.size; ++i) w.U8(0);
    return Chunk("fmt ", w.Take());
  }
  WaveBuilder& Data(const Bytes& samples, std::int64_t claimedSize = -1) { return Chunk("data", samples, claimedSize); }
  Bytes Build() const {
    assetgen::ByteWriter w;
    w.Tag("RIFF");
    w.U32(static_cast<std::uint32_t>(m_body.Size() + 4));
    w.Tag("WAVE");
    w.Append(m_body.Data());
    return w.Take();
  }

 private:
  assetgen::ByteWriter m_body;
};

// 16-bit little-endian samples.
inline Bytes S16(const std::vector<std::int16_t>& samples) {
  assetgen::ByteWriter w;
  for (std::int16_t s : samples) w.U16(static_cast<std::uint16_t>(s));
  return w.Take();
}

// A sine of `frames` mono 16-bit samples at `amplitude` (0 ... 1).
inline std::vector<std::int16_t> Sine(std::size_t frames, double hz, int rate, double amplitude) {
  std::vector<std::int16_t> out(frames);
  for (std::size_t i = 0; i < frames; ++i)
    out[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(2 * 3.14159265358979 * hz * double(i) / rate)));
  return out;
}

// A complete mono 16-bit WAV file.
inline Bytes MonoWave(const std::vector<std::int16_t>& samples, std::uint32_t rate = 22050) {
  Format f;
  f.rate = rate;
  return WaveBuilder().Fmt(f).Data(S16(samples)).Build();
}

}  // namespace wavetest
