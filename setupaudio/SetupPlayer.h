#pragma once
// The setup library's player: an output of its own, opened with the first
// sound, and the one sound that plays on it (a new one replaces it). The four
// sounds are compiled in and so stay in place while the library is loaded:
// the device converts each of them once and plays the kept samples after.
#include <functional>
#include <memory>
#include <mutex>

#include "platform/sound/AudioDevice.h"

class SetupPlayer {
 public:
  using OpenDevice = std::function<std::unique_ptr<platform::AudioDevice>()>;
  // `open` makes the output when the first sound is asked for; null (its
  // result) plays nothing and is tried again on the next sound.
  explicit SetupPlayer(OpenDevice open);
  // Stops the sound and closes the output, so that no audio callback runs
  // into a library that is being unloaded.
  ~SetupPlayer();
  SetupPlayer(const SetupPlayer&) = delete;
  SetupPlayer& operator=(const SetupPlayer&) = delete;

  // What setupPlaySound does: non-zero when the sound `name` plays; a null
  // name stops it (and succeeds), an unknown one plays nothing and is 0.
  int Play(const char* name);
  // The output, once opened.
  const platform::AudioDevice* Device() const { return m_device.get(); }

 private:
  OpenDevice m_open;
  std::mutex m_lock;
  // Stands for the compiled-in sounds as the owner of their bytes: they are
  // there as long as the player is.
  std::shared_ptr<const int> m_soundsOwner = std::make_shared<const int>(0);
  std::unique_ptr<platform::AudioDevice> m_device;
  std::shared_ptr<platform::SoundBuffer> m_playing;
};
