#pragma once
// The sounds of AUDIO.DLL, synthesised in code: mono 16-bit PCM at 22050 Hz.
#include <cstdint>
#include <string>
#include <vector>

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

}  // namespace assetgen
