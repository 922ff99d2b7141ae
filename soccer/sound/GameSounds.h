#pragma once
// The game's sounds: what the match's play-sound call plays (the match asks
// through its host, CSoccer, which lands here), with the hook a network
// server forwards it through; the crowd ambience; and the sounds the menus
// and dialogs play by name. Everything plays from the audio library through
// the process-wide sound manager; without sound (no device, --no-sound, no
// AUDIO.DLL) nothing is heard. The match draws its random sounds itself
// (CMatch::PlayKick), so a silent match is the same match.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "soccer/sound/SoundBuffer.h"
#include "soccer/sound/SoundTable.h"

// Plays a table sound here only (a network client does this with what the
// server sent). The id, or 0 when nothing plays.
std::int32_t PlayTableSound(int index, std::uint32_t flags, std::int32_t lifetime);

// The match's play-sound call: plays the table sound here and hands the
// request to the forwarder (a running network server sends it to the
// client). The dialog signals are never forwarded: they belong to the one
// who uses the dialog.
void PlayMatchSound(int index, std::uint32_t flags, std::int32_t lifetime);
void PlayMatchSound(const SoundRequest& request);
// The same for a request by resource name, as the match's host receives it
// (a duration of 0 or less: no lifetime), with a volume and a pan of its own.
// A name outside the table plays here only.
void PlayMatchSound(std::string_view name, bool loop, int durationMs, std::int32_t volume, std::int32_t pan);
// The hook through which the network server forwards the play-sound call;
// an empty function removes it.
using SoundForwarder = std::function<void(const SoundRequest&)>;
void SetSoundForwarder(SoundForwarder forwarder);

// Plays a sound of the audio library by name (DIALOG1.WAV, DIALOG2.WAV,
// DIALOG3.WAV for the dialogs and the menus), here only, never forwarded.
std::int32_t PlayNamedSound(const char* name, std::uint32_t flags = 0, std::int32_t lifetime = kNoLifetime);

// The crowd ambience: AMBIENT1.WAV on the left and AMBIENT2.WAV on the right,
// both looping at -9 dB. False when nothing could play.
bool PlayAmbience();
