/*
 * Translates between table indexes and resource names, and turns a random draw into a kick or
 * chant request.
 */
#include "soccer/sound/SoundTable.h"

namespace {

// The order follows SoundIndex, and the entries must stay in capitals, since SoundTableIndex
// raises only the name it is given.
constexpr const char* kTable[kSoundTableSize] = {
    "KICK1.WAV", "KICK2.WAV", "KICK3.WAV",   "KICK4.WAV", "CHANT1.WAV",  "CHANT2.WAV",  "CHANT3.WAV", "CHANT4.WAV",
    "GOAL.WAV",  "MISS.WAV",  "BOO.WAV",     "WHISTLE.WAV", "OOH.WAV",   "DIALOG1.WAV", "DIALOG2.WAV",
};

// 0 ... 3 from a draw of 0 ... 32767, as rand() * 4 / 32768.
int Quarter(int draw) { return static_cast<int>(static_cast<std::int64_t>(draw) * 4 / 32768); }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

const char* SoundTableName(int index) { return index >= 0 && index < kSoundTableSize ? kTable[index] : nullptr; }

int SoundTableIndex(std::string_view name) {
  for (int i = 0; i < kSoundTableSize; ++i) {
    const std::string_view entry = kTable[i];
    // Equal lengths keep entry[k] in range below.
    if (entry.size() != name.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < name.size() && same; ++k) same = Upper(name[k]) == entry[k];
    if (same) return i;
  }
  return -1;
}

bool IsDialogSound(int index) { return index == kSoundDialog1 || index == kSoundDialog2; }

SoundRequest KickSound(int draw) { return {kSoundKick1 + Quarter(draw), 0, kNoLifetime}; }

SoundRequest ChantSound(int draw) {
  const int i = Quarter(draw);
  // A draw of 8191 gives i = 0, the first chant for 4000 ms; 8192 gives 1, the second for 8000.
  return {kSoundChant1 + i, DSBPLAY_LOOPING, i == 0 ? 4000 : 8000};
}
