/*
 * Finds a compiled-in sound by name, decodes it and plays it on an output opened on demand. Play
 * does everything that can fail before it touches m_playing, so a call that returns 0 leaves the
 * earlier sound playing. One mutex covers Play and the destructor.
 */
#include "setupaudio/SetupPlayer.h"

#include <span>
#include <string_view>
#include <utility>

#include "platform/sound/WaveFile.h"
#include "setupaudio/EmbeddedSounds.h"

namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Folds ASCII letters only, whatever the locale: "dialog1.wav" matches "DIALOG1.WAV".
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

}  // namespace

SetupPlayer::SetupPlayer(OpenDevice open) : m_open(std::move(open)) {}

SetupPlayer::~SetupPlayer() {
  std::lock_guard<std::mutex> hold(m_lock);
  // The buffer was made by the device, so it is let go first.
  m_playing.reset();
  m_device.reset();
}

int SetupPlayer::Play(const char* name) {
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
  if (!m_device && m_open) m_device = m_open();
  if (!m_device) return 0;
  std::shared_ptr<platform::SoundBuffer> buffer = m_device->CreateBuffer({wave.format, wave.data, m_soundsOwner});
  if (!buffer) return 0;
  // The old sound stops only now that its replacement exists.
  if (m_playing) m_playing->Stop();
  m_playing = std::move(buffer);
  m_playing->Play(false);
  return 1;
}
