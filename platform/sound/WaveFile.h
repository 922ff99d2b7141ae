#pragma once
// The reader of RIFF/WAVE sound files: the sounds of the audio library and of
// the setup library. It takes PCM only (mono or stereo, 8 or 16 bits) and
// never reads outside the bytes it is given: chunk positions are 64-bit,
// odd-sized chunks are followed by their pad byte, a data chunk that claims
// more than the file holds is cut at the end of the file.
#include <cstdint>
#include <span>
#include <string>

#include "platform/sound/Pcm.h"

namespace platform {

struct WaveFile {
  PcmFormat format;
  std::uint16_t blockAlign = 0;
  std::uint32_t bytesPerSecond = 0;
  // The sample data, whole frames only, inside the bytes that were read.
  std::span<const std::uint8_t> data;
};

// Reads a RIFF/WAVE file held in memory: the header, then chunks until the
// "fmt " chunk (16 to 18 bytes, PCM, 1 or 2 channels, 8 or 16 bits, a block
// align of channels x bytes per sample, a rate of 1000 to 192000 Hz), then chunks until the
// "data" chunk. False with the reason in *error (when given).
bool ReadWaveFile(std::span<const std::uint8_t> bytes, WaveFile* wave, std::string* error = nullptr);

}  // namespace platform
