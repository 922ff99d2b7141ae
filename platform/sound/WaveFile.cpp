#include "platform/sound/WaveFile.h"

#include <algorithm>

namespace platform {

namespace {

constexpr std::uint32_t kRiff = 0x46464952;  // "RIFF"
constexpr std::uint32_t kWave = 0x45564157;  // "WAVE"
constexpr std::uint32_t kFmt = 0x20746D66;   // "fmt "
constexpr std::uint32_t kData = 0x61746164;  // "data"
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint32_t kMinFormatSize = 16;
constexpr std::uint32_t kMaxFormatSize = 18;
constexpr std::uint32_t kMinRate = 1000;
constexpr std::uint32_t kMaxRate = 192000;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool Fail(std::string* error, const char* reason) {
  if (error != nullptr) *error = reason;
  return false;
}

// Walks the chunks of the file from a position; 64-bit arithmetic, so no size
// can wrap the position round.
class ChunkWalker {
 public:
  explicit ChunkWalker(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  // Finds the next chunk with this tag, skipping the others; its body is the
  // part of the file after the header, at most `size` bytes of it.
  bool Find(std::uint32_t tag, std::uint32_t* size, std::uint64_t* body) {
    while (m_position + 8 <= m_bytes.size()) {
      const std::uint8_t* header = m_bytes.data() + m_position;
      const std::uint32_t chunkTag = U32(header);
      const std::uint32_t chunkSize = U32(header + 4);
      const std::uint64_t start = m_position + 8;
      // The body and its pad byte: odd-sized chunks keep the next one even.
      m_position = start + chunkSize + (chunkSize & 1u);
      if (chunkTag == tag) {
        *size = chunkSize;
        *body = start;
        return true;
      }
    }
    return false;
  }

  std::uint64_t Left(std::uint64_t from) const { return from < m_bytes.size() ? m_bytes.size() - from : 0; }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::uint64_t m_position = 12;
};

}  // namespace

bool ReadWaveFile(std::span<const std::uint8_t> bytes, WaveFile* wave, std::string* error) {
  if (bytes.size() < 12) return Fail(error, "shorter than a RIFF header");
  if (U32(bytes.data()) != kRiff || U32(bytes.data() + 8) != kWave) return Fail(error, "not a RIFF/WAVE file");

  ChunkWalker chunks(bytes);
  std::uint32_t size = 0;
  std::uint64_t body = 0;
  if (!chunks.Find(kFmt, &size, &body)) return Fail(error, "no format chunk");
  if (size < kMinFormatSize || size > kMaxFormatSize) return Fail(error, "format chunk of a wrong size");
  if (chunks.Left(body) < kMinFormatSize) return Fail(error, "format chunk cut off");
  const std::uint8_t* f = bytes.data() + body;
  const std::uint16_t tag = U16(f);
  const std::uint16_t channels = U16(f + 2);
  const std::uint32_t rate = U32(f + 4);
  const std::uint32_t perSecond = U32(f + 8);
  const std::uint16_t blockAlign = U16(f + 12);
  const std::uint16_t bits = U16(f + 14);
  if (tag != kFormatPcm) return Fail(error, "not PCM");
  if (channels < 1 || channels > 2) return Fail(error, "not mono or stereo");
  if (bits != 8 && bits != 16) return Fail(error, "not 8 or 16 bits per sample");
  if (blockAlign != channels * (bits / 8)) return Fail(error, "block align does not fit the format");
  // The rates a sound card plays: a tiny rate would turn a few bytes into
  // gigabytes once converted to the device's.
  if (rate < kMinRate || rate > kMaxRate) return Fail(error, "sample rate out of range");

  if (!chunks.Find(kData, &size, &body)) return Fail(error, "no data chunk");
  std::uint64_t dataBytes = std::min<std::uint64_t>(size, chunks.Left(body));
  dataBytes -= dataBytes % blockAlign;
  if (dataBytes == 0) return Fail(error, "no sample data");

  wave->format.type = bits == 8 ? SampleType::kU8 : SampleType::kS16;
  wave->format.channels = channels;
  wave->format.rate = static_cast<int>(rate);
  wave->blockAlign = blockAlign;
  wave->bytesPerSecond = perSecond;
  wave->data = bytes.subspan(static_cast<std::size_t>(body), static_cast<std::size_t>(dataBytes));
  return true;
}

}  // namespace platform
