#include "setupaudio/SetupAudio.h"

#include "setupaudio/SetupPlayer.h"

namespace {

// The library's one player on SDL's output. Its destructor runs when the
// library is unloaded or the process exits: the sound stops and the device
// closes first.
SetupPlayer g_player([] { return platform::OpenSdlAudioDevice(); });

}  // namespace

extern "C" int setupPlaySound(const char* name) { return g_player.Play(name); }
