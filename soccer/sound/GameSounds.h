#pragma once
// The game's sounds: the table the match and the network name sounds by, the
// match's play-sound call with the hook a network server forwards it
// through, the random kick and chant, the crowd ambience, and the sounds the
// menus and dialogs play by name. Everything plays from the audio library
// through the process-wide sound manager; without sound (no device,
// --no-sound, no AUDIO.DLL) nothing is heard, but the random draws are made
// all the same, so that a silent match is the same match.
#include <cstdint>
#include <functional>

#include "soccer/sound/SoundBuffer.h"

// The sound table.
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

// The resource name of a table index ("KICK1.WAV" ...), null outside the table.
const char* SoundTableName(int index);

// One request of the match's play-sound call.
struct SoundRequest {
  int index = 0;
  std::uint32_t flags = 0;
  std::int32_t lifetime = kNoLifetime;
  bool operator==(const SoundRequest&) const = default;
};

// What the random kick and chant choose for a draw of the game's generator
// (0 ... 32767): one of the four kicks; one of the four chants, looping, for
// 4 s (the first) or 8 s (the others).
SoundRequest KickSound(int draw);
SoundRequest ChantSound(int draw);
constexpr SoundRequest kOohSound{kSoundOoh, 0, kNoLifetime};

// Plays a table sound here only (a network client does this with what the
// server sent). The id, or 0 when nothing plays.
std::int32_t PlayTableSound(int index, std::uint32_t flags, std::int32_t lifetime);

// The match's play-sound call: plays the table sound here and hands the
// request to the forwarder (a running network server sends it to the
// client). The dialog signals are never forwarded: they belong to the one
// who uses the dialog.
void PlayMatchSound(int index, std::uint32_t flags, std::int32_t lifetime);
void PlayMatchSound(const SoundRequest& request);
// The hook through which the network server forwards the play-sound call;
// an empty function removes it.
using SoundForwarder = std::function<void(const SoundRequest&)>;
void SetSoundForwarder(SoundForwarder forwarder);

// The random sounds of the match, each through PlayMatchSound. Without an
// argument they draw from the game's generator.
void PlayKick();
void PlayKick(int draw);
void PlayChant();
void PlayChant(int draw);
void PlayOoh();

// Plays a sound of the audio library by name (DIALOG1.WAV, DIALOG2.WAV,
// DIALOG3.WAV for the dialogs and the menus), here only, never forwarded.
std::int32_t PlayNamedSound(const char* name, std::uint32_t flags = 0, std::int32_t lifetime = kNoLifetime);

// The crowd ambience: AMBIENT1.WAV on the left and AMBIENT2.WAV on the right,
// both looping at -9 dB. False when nothing could play.
bool PlayAmbience();
