// Writes the WAV reader's seed corpus into the folder given as argument.
#include <fstream>
#include <string>

#include "platform/sound/tests/WaveBuilder.h"

using namespace wavetest;

// Writes seed0.wav to seed2.wav, files the reader accepts: plain mono 16-bit; 8-bit stereo with an
// odd-sized LIST chunk, an 18-byte format chunk and a fact chunk; and 6 bytes of data that claim
// to be 4000. Any other argument count returns 2.
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  Format stereo8;
  stereo8.channels = 2;
  stereo8.bits = 8;
  stereo8.rate = 11025;
  stereo8.size = 18;
  const Bytes seeds[] = {
      MonoWave(Sine(64, 440, 22050, 0.5)),
      WaveBuilder().Chunk("LIST", Bytes(5, 'x')).Fmt(stereo8).Chunk("fact", Bytes(4, 0)).Data(Bytes(32, 128)).Build(),
      WaveBuilder().Fmt(Format{}).Data(S16({1, 2, 3}), 4000).Build(),
  };
  int n = 0;
  for (const Bytes& seed : seeds) {
    std::ofstream f(dir + "/seed" + std::to_string(n++) + ".wav", std::ios::binary);
    f.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
  }
  return 0;
}
