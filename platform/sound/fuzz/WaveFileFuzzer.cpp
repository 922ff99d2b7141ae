// Fuzzes the WAV reader, and the device's conversion of what it accepts.
#include <cstddef>
#include <cstdint>

#include "platform/sound/AudioDevice.h"
#include "platform/sound/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::WaveFile wave;
  if (!platform::ReadWaveFile(std::span<const std::uint8_t>(data, size), &wave)) return 0;
  // The data must lie inside the input.
  if (wave.data.data() < data || wave.data.data() + wave.data.size() > data + size) __builtin_trap();
  if (wave.data.size() % wave.blockAlign != 0) __builtin_trap();
  // Keep the conversion cheap: a short piece at a rate that resamples.
  static platform::NullAudioDevice device(44100);
  auto buffer = device.CreateBuffer(wave.format, wave.data.first(std::min<std::size_t>(wave.data.size(), 4096)));
  if (buffer) {
    buffer->Play(false);
    device.Render(64);
  }
  return 0;
}
