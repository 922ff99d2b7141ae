#include "soccer/sound/GameSounds.h"

#include "platform/base/Rand.h"
#include "soccer/graphics/Library.h"
#include "soccer/sound/SoundManager.h"

namespace {

constexpr const char* kTable[kSoundTableSize] = {
    "KICK1.WAV",  "KICK2.WAV", "KICK3.WAV", "KICK4.WAV",   "CHANT1.WAV", "CHANT2.WAV",  "CHANT3.WAV",  "CHANT4.WAV",
    "GOAL.WAV",   "MISS.WAV",  "BOO.WAV",   "WHISTLE.WAV", "OOH.WAV",    "DIALOG1.WAV", "DIALOG2.WAV",
};

constexpr std::int32_t kAmbienceVolume = -900;
constexpr std::int32_t kAmbiencePan = 600;

SoundForwarder& Forwarder() {
  static SoundForwarder forwarder;
  return forwarder;
}

std::int32_t PlayFromAudioLibrary(const char* name, std::uint32_t flags, std::int32_t lifetime) {
  CSoundManager* manager = SoundManager();
  if (manager == nullptr || name == nullptr) return 0;
  return manager->PlaySound(g_audioLibrary, name, flags, lifetime);
}

// 0 ... 3 from a draw of 0 ... 32767, as rand() * 4 / 32768.
int Quarter(int draw) { return static_cast<int>(static_cast<std::int64_t>(draw) * 4 / (platform::kRandMax + 1)); }

}  // namespace

const char* SoundTableName(int index) { return index >= 0 && index < kSoundTableSize ? kTable[index] : nullptr; }

SoundRequest KickSound(int draw) { return {kSoundKick1 + Quarter(draw), 0, kNoLifetime}; }

SoundRequest ChantSound(int draw) {
  const int i = Quarter(draw);
  return {kSoundChant1 + i, DSBPLAY_LOOPING, i == 0 ? 4000 : 8000};
}

std::int32_t PlayTableSound(int index, std::uint32_t flags, std::int32_t lifetime) {
  return PlayFromAudioLibrary(SoundTableName(index), flags, lifetime);
}

void PlayMatchSound(int index, std::uint32_t flags, std::int32_t lifetime) {
  PlayTableSound(index, flags, lifetime);
  if (index == kSoundDialog1 || index == kSoundDialog2) return;
  if (SoundTableName(index) != nullptr && Forwarder()) Forwarder()({index, flags, lifetime});
}

void PlayMatchSound(const SoundRequest& request) { PlayMatchSound(request.index, request.flags, request.lifetime); }

void SetSoundForwarder(SoundForwarder forwarder) { Forwarder() = std::move(forwarder); }

void PlayKick() { PlayKick(platform::Rand()); }
void PlayKick(int draw) { PlayMatchSound(KickSound(draw)); }
void PlayChant() { PlayChant(platform::Rand()); }
void PlayChant(int draw) { PlayMatchSound(ChantSound(draw)); }
void PlayOoh() { PlayMatchSound(kOohSound); }

std::int32_t PlayNamedSound(const char* name, std::uint32_t flags, std::int32_t lifetime) {
  return PlayFromAudioLibrary(name, flags, lifetime);
}

bool PlayAmbience() {
  CSoundManager* manager = SoundManager();
  if (manager == nullptr) return false;
  const std::int32_t left =
      manager->PlaySound(g_audioLibrary, "AMBIENT1.WAV", DSBPLAY_LOOPING, kNoLifetime, kAmbienceVolume, -kAmbiencePan);
  const std::int32_t right =
      manager->PlaySound(g_audioLibrary, "AMBIENT2.WAV", DSBPLAY_LOOPING, kNoLifetime, kAmbienceVolume, kAmbiencePan);
  return left != 0 || right != 0;
}
