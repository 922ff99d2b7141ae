/*
 * Maps CD-style commands onto one shared music player and turns its results into 0 or a kCdError
 * code.
 */
#include "soccer/sound/CdAudio.h"

#include "platform/sound/AudioDevice.h"
#include "platform/sound/MusicPlayer.h"

namespace {

// Built on first use, so the order of static initialisation does not matter.
platform::MusicPlayer& Player() {
  static platform::MusicPlayer player;
  return player;
}

}  // namespace

int PlayCdTrack(std::uint8_t track) {
  // The music shares the effects' output: one device for the whole program.
  switch (Player().Play(platform::OpenAudioOutput(), track)) {
    case platform::MusicResult::kPlaying: return 0;
    case platform::MusicResult::kNoDevice: return kCdErrorNoDevice;
    case platform::MusicResult::kNoTrack: return kCdErrorNoTrack;
    case platform::MusicResult::kUnreadable: return kCdErrorBadTrack;
  }
  // Reached only if Play returns a value outside the four cases.
  return kCdErrorBadTrack;
}

int StopCd() {
  if (platform::AudioOutput() == nullptr) return kCdErrorNoDevice;
  Player().Stop();
  return 0;
}

bool IsCdPlaying() { return Player().IsPlaying(); }
