#include "setupaudio/SetupAudio.h"

#include <memory>
#include <mutex>
#include <span>
#include <string_view>

#include "platform/sound/AudioDevice.h"
#include "platform/sound/WaveFile.h"
#include "setupaudio/EmbeddedSounds.h"

namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

const EmbeddedSound* FindSound(const char* name) {
  for (unsigned i = 0; i < kEmbeddedSoundCount; ++i) {
    if (SameName(kEmbeddedSounds[i].name, name)) return &kEmbeddedSounds[i];
  }
  return nullptr;
}

// The library's own output and the one sound that plays on it. Its
// destructor runs when the library is unloaded or the process exits: the
// sound stops and the device closes, so no audio callback runs into code
// that is gone.
class SetupPlayer {
 public:
  ~SetupPlayer() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_playing.reset();
    m_device.reset();
  }

  int Play(const char* name) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (name == nullptr) {
      if (m_playing) m_playing->Stop();
      m_playing.reset();
      return 1;
    }
    const EmbeddedSound* sound = FindSound(name);
    if (sound == nullptr) return 0;
    platform::WaveFile wave;
    if (!platform::ReadWaveFile(std::span<const std::uint8_t>(sound->bytes, sound->size), &wave)) return 0;
    if (!m_device) m_device = platform::OpenSdlAudioDevice();
    if (!m_device) return 0;
    std::shared_ptr<platform::SoundBuffer> buffer = m_device->CreateBuffer(wave.format, wave.data);
    if (!buffer) return 0;
    if (m_playing) m_playing->Stop();
    m_playing = std::move(buffer);
    m_playing->Play(false);
    return 1;
  }

 private:
  std::mutex m_lock;
  std::unique_ptr<platform::AudioDevice> m_device;
  std::shared_ptr<platform::SoundBuffer> m_playing;
};

SetupPlayer g_player;

}  // namespace

extern "C" int setupPlaySound(const char* name) { return g_player.Play(name); }
