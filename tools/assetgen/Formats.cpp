/*
 * Encodes pictures, palettes, animations and sounds into their file layouts, and decodes the BX2
 * and AX2 ones again. Both of those begin with a short plain header whose flag bit 0 says whether
 * the body is a zlib stream. Encoders append to a ByteWriter; decoders pull fields through a
 * Reader that remembers a failed read, so a run of fields can be read first and checked once. An
 * encoder and its decoder must keep the same field order.
 */
#include "tools/assetgen/Formats.h"

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace assetgen {

// compressBound gives the worst case, so one call is enough, and compress2 then sets size to the
// length used. An empty result means failure, since even empty input deflates to a few bytes.
Bytes Deflate(const Bytes& raw) {
  uLongf size = compressBound(uLong(raw.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, raw.data(), uLong(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK) return {};
  out.resize(size);
  return out;
}

std::optional<Bytes> Inflate(const std::uint8_t* data, std::size_t size, std::size_t expected) {
  Bytes out(expected);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = uInt(size);
  z.next_out = out.data();
  z.avail_out = uInt(expected);
  int rc = inflate(&z, Z_FINISH);
  std::size_t produced = expected - z.avail_out;
  inflateEnd(&z);
  // The byte count decides: a stream that has not reported its end still passes if it produced
  // exactly `expected` bytes.
  if ((rc != Z_STREAM_END && rc != Z_OK && rc != Z_BUF_ERROR) || produced != expected) return std::nullopt;
  return out;
}

// The header is 2 + 2 + 5 * 4 = 24 bytes, which is the value of its second field.
Bytes EncodeBx2(const Image8& img, std::uint8_t transparent, bool compressed) {
  ByteWriter w;
  w.U16(0x5842);
  w.U16(24);
  w.U32(compressed ? 1 : 0);
  w.U32(std::uint32_t(img.Width()));
  w.U32(std::uint32_t(img.Height()));
  w.U32(8);
  w.U32(transparent);
  if (compressed)
    w.Append(Deflate(img.Pixels()));
  else
    w.Append(img.Pixels());
  return w.Take();
}

namespace {

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  // m_pos never passes m_size, so the subtraction cannot wrap, whereas m_pos + n could.
  bool Has(std::size_t n) const { return m_size - m_pos >= n; }
  // Takes 1 to 4 bytes, low byte first: 34 12 gives 0x1234. If too few remain it returns 0, stays
  // where it is and sets a flag that is never cleared.
  std::uint32_t U(int bytes) {
    if (!Has(std::size_t(bytes))) {
      m_failed = true;
      return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= std::uint32_t(m_data[m_pos + i]) << (8 * i);
    m_pos += std::size_t(bytes);
    return v;
  }
  double F64() {
    // Declarators are evaluated left to right, so the low word is read first, as ByteWriter::F64
    // writes it.
    std::uint64_t lo = U(4), hi = U(4);
    std::uint64_t bits = lo | (hi << 32);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  bool Failed() const { return m_failed; }
  std::size_t Pos() const { return m_pos; }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size, m_pos = 0;
  bool m_failed = false;
};

}  // namespace

std::optional<Bx2Picture> DecodeBx2(const Bytes& data) {
  Reader r(data.data(), data.size());
  // The order of these declarators is the order of the fields in the header.
  std::uint32_t magic = r.U(2), header = r.U(2), flags = r.U(4), width = r.U(4), height = r.U(4), bpp = r.U(4), key = r.U(4);
  if (r.Failed() || magic != 0x5842 || header != 24 || bpp != 8 || (flags & ~1u)) return std::nullopt;
  // A picture larger than the pitch tiles' combined size is not one of ours.
  if (width > 4096 || height > 4096) return std::nullopt;
  std::size_t count = std::size_t(width) * height;
  Bx2Picture pic;
  pic.flags = flags;
  pic.transparent = key;
  pic.image = Image8(int(width), int(height), 0);
  // The header reads succeeded, so at least 24 bytes exist and the size below cannot wrap.
  const std::uint8_t* body = data.data() + 24;
  std::size_t bodySize = data.size() - 24;
  Bytes pixels;
  if (flags & 1) {
    // A compressed body must inflate to exactly width * height bytes; a raw one may be longer, and
    // the excess is ignored.
    auto inflated = Inflate(body, bodySize, count);
    if (!inflated) return std::nullopt;
    pixels = std::move(*inflated);
  } else {
    if (bodySize < count) return std::nullopt;
    pixels.assign(body, body + count);
  }
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) pic.image.Set(int(x), int(y), pixels[std::size_t(y) * width + x]);
  return pic;
}

// Three bytes per entry, with no header or count.
Bytes EncodeAct(const Palette& palette) {
  ByteWriter w;
  for (const Rgb& c : palette) {
    w.U8(c.r);
    w.U8(c.g);
    w.U8(c.b);
  }
  return w.Take();
}

// The body is built on its own because it is deflated as a whole behind the plain 8-byte header.
// The number of visuals is not stored: it must equal directions times frames, which is how many
// DecodeAx2 reads.
Bytes EncodeAx2(const Ax2Animation& anim, bool compressed) {
  ByteWriter body;
  body.U16(0x1001);
  body.U32(anim.flags);
  body.U32(std::uint32_t(anim.directions.size()));
  body.U32(std::uint32_t(anim.frames.size()));
  body.U32(anim.layers);
  body.U32(anim.defaultDuration);
  for (const Ax2Direction& d : anim.directions) {
    body.U16(0x1201);
    body.U32(d.flags);
    body.F64(d.dx);
    body.F64(d.dy);
  }
  for (const Ax2Frame& f : anim.frames) {
    body.U16(0x1101);
    body.U32(f.flags);
    body.F64(f.fx);
    body.F64(f.fy);
    body.F64(f.fz);
    body.U32(f.duration);
    body.U32(f.reserved);
  }
  auto image = [&](const Ax2Image& im) {
    body.U16(0x1302);
    body.I32(im.source.left);
    body.I32(im.source.top);
    body.I32(im.source.right);
    body.I32(im.source.bottom);
    body.I32(im.hotX);
    body.I32(im.hotY);
  };
  // A visual takes 2 + 16 bytes for its tag and hit box and 26 for each of its two images, 70 in
  // all.
  for (const Ax2Visual& v : anim.visuals) {
    body.U16(0x1402);
    body.I32(v.hit.left);
    body.I32(v.hit.top);
    body.I32(v.hit.right);
    body.I32(v.hit.bottom);
    image(v.figure);
    image(v.shadow);
  }
  ByteWriter w;
  w.U16(0x5841);
  w.U16(8);
  w.U32(compressed ? 1 : 0);
  w.Append(compressed ? Deflate(body.Data()) : body.Data());
  return w.Take();
}

std::optional<Ax2Animation> DecodeAx2(const Bytes& data) {
  Reader h(data.data(), data.size());
  std::uint32_t magic = h.U(2), header = h.U(2), flags = h.U(4);
  if (h.Failed() || magic != 0x5841 || header != 8 || (flags & ~1u)) return std::nullopt;
  Bytes body;
  if (flags & 1) {
    // The inflated size is not stored; grow until the stream ends.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    z.next_in = const_cast<Bytef*>(data.data() + 8);
    z.avail_in = uInt(data.size() - 8);
    std::uint8_t chunk[65536];
    int rc = Z_OK;
    // Inflates in 64 KB pieces. Truncated input ends the loop too, because inflate returns
    // Z_BUF_ERROR once it can make no progress, and the test after the loop refuses it.
    while (rc == Z_OK) {
      z.next_out = chunk;
      z.avail_out = sizeof chunk;
      rc = inflate(&z, Z_NO_FLUSH);
      body.insert(body.end(), chunk, chunk + (sizeof chunk - z.avail_out));
      // Caps the body at 64 MiB, so that a small file cannot expand without limit; the error code
      // ends the loop and fails the test below.
      if (body.size() > (64u << 20)) rc = Z_DATA_ERROR;
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
  } else {
    body.assign(data.begin() + 8, data.end());
  }
  Reader r(body.data(), body.size());
  Ax2Animation a;
  // A short read yields 0, which matches no tag, so it needs no check of its own.
  if (r.U(2) != 0x1001) return std::nullopt;
  a.flags = r.U(4);
  std::uint32_t d = r.U(4), f = r.U(4);
  a.layers = r.U(4);
  a.defaultDuration = r.U(4);
  // Each direction block is 22 bytes, each frame 38 and each visual at least 70:
  // counts that cannot fit in the body are refused before anything is allocated.
  if (r.Failed() || std::uint64_t(d) * 22 + std::uint64_t(f) * 38 + std::uint64_t(d) * f * 70 > body.size()) return std::nullopt;
  for (std::uint32_t i = 0; i < d; ++i) {
    if (r.U(2) != 0x1201) return std::nullopt;
    Ax2Direction dir;
    dir.flags = r.U(4);
    dir.dx = r.F64();
    dir.dy = r.F64();
    // The facing must be close to a unit vector: (0.6, 0.8) passes, (1, 0.2) gives 1.04 and is
    // refused. The negated comparison also refuses NaN.
    if (r.Failed() || !(std::fabs(dir.dx * dir.dx + dir.dy * dir.dy - 1.0) < 0.01)) return std::nullopt;
    a.directions.push_back(dir);
  }
  for (std::uint32_t i = 0; i < f; ++i) {
    if (r.U(2) != 0x1101) return std::nullopt;
    Ax2Frame fr;
    fr.flags = r.U(4);
    fr.fx = r.F64();
    fr.fy = r.F64();
    fr.fz = r.F64();
    fr.duration = r.U(4);
    fr.reserved = r.U(4);
    a.frames.push_back(fr);
  }
  // Tag 0x1301 carries one more 32-bit value, which is skipped; EncodeAx2 writes only 0x1302.
  // Returns false on another tag or when the data runs out.
  auto image = [&](Ax2Image& im) {
    std::uint32_t tag = r.U(2);
    if (tag == 0x1301)
      r.U(4);
    else if (tag != 0x1302)
      return false;
    im.source.left = std::int32_t(r.U(4));
    im.source.top = std::int32_t(r.U(4));
    im.source.right = std::int32_t(r.U(4));
    im.source.bottom = std::int32_t(r.U(4));
    im.hotX = std::int32_t(r.U(4));
    im.hotY = std::int32_t(r.U(4));
    return !r.Failed();
  };
  // The product is taken in 64 bits so that it cannot wrap.
  for (std::uint64_t i = 0; i < std::uint64_t(d) * f; ++i) {
    std::uint32_t tag = r.U(2);
    if (tag == 0x1401)
      r.U(4);
    else if (tag != 0x1402)
      return std::nullopt;
    Ax2Visual v;
    v.hit.left = std::int32_t(r.U(4));
    v.hit.top = std::int32_t(r.U(4));
    v.hit.right = std::int32_t(r.U(4));
    v.hit.bottom = std::int32_t(r.U(4));
    if (!image(v.figure) || !image(v.shadow)) return std::nullopt;
    a.visuals.push_back(v);
  }
  // Frames are not checked for short data one by one; without directions there are no visuals to
  // notice it, so this test does.
  if (r.Failed()) return std::nullopt;
  return a;
}

// The RIFF size of 36 + dataSize counts everything after its own field: 4 for WAVE, 24 for the
// format chunk, 8 for the data chunk's header, then the samples. 100 samples give 200 data bytes,
// a RIFF size of 236 and a file of 244 bytes.
Bytes EncodeWav(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
  ByteWriter w;
  std::uint32_t dataSize = std::uint32_t(samples.size() * 2);
  w.Tag("RIFF");
  w.U32(36 + dataSize);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(16);
  w.U16(1);  // PCM
  w.U16(1);  // mono
  w.U32(rate);
  // Bytes per second: one channel of two-byte samples, so 22050 Hz gives 44100.
  w.U32(rate * 2);
  w.U16(2);
  w.U16(16);
  w.Tag("data");
  w.U32(dataSize);
  for (std::int16_t s : samples) w.U16(std::uint16_t(s));
  return w.Take();
}

}  // namespace assetgen
