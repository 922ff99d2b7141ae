/*
 * Turns sound requests from the match, the menus and the dialogs into calls on the sound manager,
 * with g_audioLibrary as the source. A match request plays here first, then goes to the forwarder
 * if one is set, the table holds the sound and it is no dialog signal. The id of the local play is
 * not looked at, so a request is forwarded even when nothing could be heard here.
 */
#include "soccer/sound/GameSounds.h"

#include "soccer/graphics/Library.h"
#include "soccer/sound/SoundManager.h"

namespace {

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

}  // namespace

std::int32_t PlayTableSound(int index, std::uint32_t flags, std::int32_t lifetime) {
  return PlayFromAudioLibrary(SoundTableName(index), flags, lifetime);
}

void PlayMatchSound(int index, std::uint32_t flags, std::int32_t lifetime) {
  PlayTableSound(index, flags, lifetime);
  if (IsDialogSound(index)) return;
  if (SoundTableName(index) != nullptr && Forwarder()) Forwarder()({index, flags, lifetime});
}

void PlayMatchSound(std::string_view name, bool loop, int durationMs, std::int32_t volume, std::int32_t pan) {
  const std::uint32_t flags = loop ? DSBPLAY_LOOPING : 0;
  // Zero must not pass through: CSoundBuffer::Create counts down from 0, so the sound would begin
  // to fade almost at once.
  const std::int32_t lifetime = durationMs > 0 ? durationMs : kNoLifetime;
  // PlaySound needs a terminated string, which a string_view does not promise.
  const std::string resource(name);
  if (CSoundManager* manager = SoundManager()) {
    manager->PlaySound(g_audioLibrary, resource.c_str(), flags, lifetime, volume, pan);
  }
  const int index = SoundTableIndex(name);
  // SoundRequest has no volume or pan, so the forwarder gets neither.
  if (index >= 0 && !IsDialogSound(index) && Forwarder()) Forwarder()({index, flags, lifetime});
}

void PlayMatchSound(const SoundRequest& request) { PlayMatchSound(request.index, request.flags, request.lifetime); }

void SetSoundForwarder(SoundForwarder forwarder) { Forwarder() = std::move(forwarder); }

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
