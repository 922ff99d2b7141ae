#pragma once
// PCM sample formats and the gain rules of the sound device: volumes and pans
// in hundredths of a decibel, as the game's sound calls give them.
#include <cstdint>

namespace platform {

enum class SampleType : std::uint8_t {
  kU8,   // unsigned 8-bit, silence at 128
  kS16,  // signed 16-bit, native byte order (little-endian here, as in WAV files)
  kF32,  // 32-bit float, -1 ... 1
};

struct PcmFormat {
  SampleType type = SampleType::kS16;
  int channels = 1;
  int rate = 22050;

  int BytesPerSample() const { return type == SampleType::kU8 ? 1 : type == SampleType::kS16 ? 2 : 4; }
  int BytesPerFrame() const { return BytesPerSample() * channels; }
  bool operator==(const PcmFormat&) const = default;
};

// Volumes: 0 is full level, -10000 (and below) silence; pans: -10000 is the
// left side only, 10000 the right side only.
constexpr std::int32_t kVolumeFull = 0;
constexpr std::int32_t kVolumeSilent = -10000;
constexpr std::int32_t kPanLeft = -10000;
constexpr std::int32_t kPanRight = 10000;

std::int32_t ClampVolume(std::int32_t volume);
std::int32_t ClampPan(std::int32_t pan);
// The amplitude factor of an attenuation in hundredths of a decibel; exactly 0
// at kVolumeSilent, so that a silent sound adds nothing.
float AttenuationGain(std::int32_t hundredthsDb);
// A pan attenuates the far side only: -600 leaves the left channel at full
// level and lowers the right one by 6 dB.
void PanGains(std::int32_t pan, float* left, float* right);

}  // namespace platform
