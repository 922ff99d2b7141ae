#pragma once
// Builds AX2 descriptions (and small BX2 sheets) in code for the tests, the
// fuzzer's seeds and the benchmarks. Every tag is a field so that a test can
// break exactly one thing.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace ax2test {

struct Image {
  std::uint16_t tag = 0x1301;  // 0x1301 is followed by one skipped u32, 0x1302 is not
  std::uint32_t left = 0, top = 0, right = 16, bottom = 16;
  std::uint32_t hotX = 8, hotY = 16;
};

struct Visual {
  std::uint16_t tag = 0x1401;  // 0x1401 is followed by one skipped u32, 0x1402 is not
  std::uint32_t hit[4] = {0, 0, 16, 16};
  Image figure;
  Image shadow{0x1302, 16, 0, 32, 16, 8, 16};
};

struct Frame {
  std::uint32_t flags = 0;
  double fx = 0.0, fy = 0.0, fz = 0.0;
  std::uint32_t duration = 0;
  std::uint32_t reserved = 0;
  std::uint16_t tag = 0x1101;
};

struct Direction {
  double dx = 0.0, dy = -1.0;
  std::uint32_t flags = 0;
  std::uint16_t tag = 0x1201;
};

struct Description {
  std::uint16_t magic = 0x5841;
  std::uint16_t headerSize = 8;
  std::uint16_t animationTag = 0x1001;
  bool compressed = false;
  std::uint32_t extraHeaderFlags = 0;
  std::uint32_t flags = 0;
  std::uint32_t layers = 2;
  std::uint32_t defaultDuration = 100;
  std::vector<Direction> directions{Direction{}};
  std::vector<Frame> frames{Frame{}};
  // D x F visuals, direction by direction; missing ones are default visuals.
  std::vector<Visual> visuals;
  // Counts written into the animation block instead of the real ones (0: real).
  std::uint32_t claimedDirections = 0;
  std::uint32_t claimedFrames = 0;
};

class Writer {
 public:
  void U16(std::uint16_t v) {
    m_bytes.push_back(std::uint8_t(v));
    m_bytes.push_back(std::uint8_t(v >> 8));
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) m_bytes.push_back(std::uint8_t(v >> (8 * i)));
  }
  void F64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) m_bytes.push_back(std::uint8_t(bits >> (8 * i)));
  }
  void Bytes(const std::vector<std::uint8_t>& b) { m_bytes.insert(m_bytes.end(), b.begin(), b.end()); }
  std::vector<std::uint8_t>& Data() { return m_bytes; }

 private:
  std::vector<std::uint8_t> m_bytes;
};

inline void WriteImage(Writer& w, const Image& image) {
  w.U16(image.tag);
  if (image.tag == 0x1301) w.U32(0xDEADBEEF);
  w.U32(image.left);
  w.U32(image.top);
  w.U32(image.right);
  w.U32(image.bottom);
  w.U32(image.hotX);
  w.U32(image.hotY);
}

inline std::vector<std::uint8_t> Body(const Description& d) {
  Writer w;
  w.U16(d.animationTag);
  w.U32(d.flags);
  w.U32(d.claimedDirections != 0 ? d.claimedDirections : std::uint32_t(d.directions.size()));
  w.U32(d.claimedFrames != 0 ? d.claimedFrames : std::uint32_t(d.frames.size()));
  w.U32(d.layers);
  w.U32(d.defaultDuration);
  for (const Direction& dir : d.directions) {
    w.U16(dir.tag);
    w.U32(dir.flags);
    w.F64(dir.dx);
    w.F64(dir.dy);
  }
  for (const Frame& f : d.frames) {
    w.U16(f.tag);
    w.U32(f.flags);
    w.F64(f.fx);
    w.F64(f.fy);
    w.F64(f.fz);
    w.U32(f.duration);
    w.U32(f.reserved);
  }
  const std::size_t count = d.directions.size() * d.frames.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Visual v = i < d.visuals.size() ? d.visuals[i] : Visual{};
    w.U16(v.tag);
    if (v.tag == 0x1401) w.U32(0xCAFEF00D);
    for (std::uint32_t c : v.hit) w.U32(c);
    WriteImage(w, v.figure);
    WriteImage(w, v.shadow);
  }
  return std::move(w.Data());
}

inline std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& raw) {
  uLongf size = compressBound(uLong(raw.size()));
  std::vector<std::uint8_t> out(size);
  compress2(out.data(), &size, raw.data(), uLong(raw.size()), Z_DEFAULT_COMPRESSION);
  out.resize(size);
  return out;
}

// The whole AX2 item: header and (compressed) body.
inline std::vector<std::uint8_t> Build(const Description& d) {
  Writer w;
  w.U16(d.magic);
  w.U16(d.headerSize);
  w.U32((d.compressed ? 1u : 0u) | d.extraHeaderFlags);
  const std::vector<std::uint8_t> body = Body(d);
  w.Bytes(d.compressed ? Compress(body) : body);
  return std::move(w.Data());
}

// An uncompressed BX2 picture with the given pixels (row by row).
inline std::vector<std::uint8_t> Bx2(std::uint32_t width, std::uint32_t height,
                                     std::uint8_t transparent, const std::vector<std::uint8_t>& pixels) {
  Writer w;
  w.U16(0x5842);
  w.U16(24);
  w.U32(0);
  w.U32(width);
  w.U32(height);
  w.U32(8);
  w.U32(transparent);
  w.Bytes(pixels);
  return std::move(w.Data());
}

}  // namespace ax2test
