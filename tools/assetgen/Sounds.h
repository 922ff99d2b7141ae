#pragma once
// The sounds of AUDIO.DLL, synthesised in code: mono 16-bit PCM at 22050 Hz.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/ByteWriter.h"

namespace assetgen {

constexpr std::uint32_t kSampleRate = 22050;

struct Sound {
  std::string name;  // resource name, e.g. "KICK1.WAV"
  std::vector<std::int16_t> samples;
  bool loops = false;  // made to be played looping without a seam
};

// Every sound of the game's sound table, the three dialog signals and the two
// crowd loops, in a fixed order.
std::vector<Sound> MakeSounds();

// The installation program's four sounds, carried by the setup library:
// complete RIFF/WAVE files, mono, in that library's own formats (8-bit at
// 11025 Hz for DIALOG1 and DIALOG2, 16-bit at 11025 Hz for DIALOG3, 16-bit at
// 22050 Hz with a LIST chunk for HOVERSEL).
struct SetupSound {
  std::string name;
  Bytes wav;
};
std::vector<SetupSound> MakeSetupSounds();

}  // namespace assetgen
