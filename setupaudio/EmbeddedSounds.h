#pragma once
// The setup library's sounds, compiled in: complete WAV files by resource name.
#include <cstddef>

struct EmbeddedSound {
  const char* name;
  const unsigned char* bytes;
  std::size_t size;
};

extern const EmbeddedSound kEmbeddedSounds[];
extern const unsigned kEmbeddedSoundCount;
