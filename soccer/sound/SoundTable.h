#pragma once
// The sound table the match and the network name sounds by, and what the
// random kick and chant choose for a draw of the game's generator. Nothing
// here plays anything: the match draws and asks, the program plays.
#include <cstdint>
#include <string_view>

enum SoundIndex : int {
  kSoundKick1 = 0,
  kSoundKick2 = 1,
  kSoundKick3 = 2,
  kSoundKick4 = 3,
  kSoundChant1 = 4,
  kSoundChant2 = 5,
  kSoundChant3 = 6,
  kSoundChant4 = 7,
  kSoundGoal = 8,
  kSoundMiss = 9,
  kSoundBoo = 10,
  kSoundWhistle = 11,
  kSoundOoh = 12,
  kSoundDialog1 = 13,
  kSoundDialog2 = 14,
  kSoundTableSize = 15,
};

// Play flag: loop until stopped.
constexpr std::uint32_t DSBPLAY_LOOPING = 0x1;
// No lifetime: the sound plays until it ends or is stopped.
constexpr std::int32_t kNoLifetime = -1;

// The resource name of a table index ("KICK1.WAV" ...), null outside the table.
const char* SoundTableName(int index);
// The index of a resource name (without regard to case), -1 when the table
// does not hold it.
int SoundTableIndex(std::string_view name);
// The dialog signals are played by name where the dialog is and never sent
// over the network, although the table holds two of them.
bool IsDialogSound(int index);

// One request of the match's play-sound call.
struct SoundRequest {
  int index = 0;
  std::uint32_t flags = 0;
  std::int32_t lifetime = kNoLifetime;
  bool operator==(const SoundRequest&) const = default;
};

// For a draw of 0 ... 32767: one of the four kicks; one of the four chants,
// looping, for 4 s (the first) or 8 s (the others).
SoundRequest KickSound(int draw);
SoundRequest ChantSound(int draw);
constexpr SoundRequest kOohSound{kSoundOoh, 0, kNoLifetime};
