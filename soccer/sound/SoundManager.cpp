/*
 * Carries a sound from request to release: PlaySound has CSoundBuffer::Create build it from the
 * library, Start plays it and puts a copy in m_sounds, and Update ages each entry until it no
 * longer plays. A request that fails on the way returns 0 and leaves the list alone. m_count
 * follows the length of m_sounds, so code that changes the list must change both.
 */
#include "soccer/sound/SoundManager.h"

#include <span>

#include "platform/pe/ResourceModule.h"
#include "platform/sound/AudioDevice.h"
#include "platform/sound/WaveFile.h"
#include "soccer/graphics/Library.h"

namespace {
// Set to null before any constructor runs, so the first manager's constructor can test it.
CSoundManager* g_firstSoundManager = nullptr;
}

CSoundManager g_soundManager;

CSoundManager* SoundManager() { return g_firstSoundManager; }

bool CSoundBuffer::Create(CDirectSound& directSound, CLibrary& library, const char* name, std::int32_t lifetime,
                          CSoundManager& manager) {
  // The resource is read in place: the reader checks every chunk against its
  // end, so a broken file is refused rather than read past.
  std::span<const std::uint8_t> bytes;
  if (library.m_instance == nullptr || name == nullptr ||
      !library.m_instance->FindData(platform::kRtRcData, name, &bytes)) {
    return false;
  }
  platform::WaveFile wave;
  if (!platform::ReadWaveFile(bytes, &wave)) return false;
  // The library owns the bytes: the device converts them on the first
  // request and shares the samples with every later one.
  CDirectSoundBuffer made;
  if (platform::Failed(directSound.CreateSoundBuffer({wave.format, wave.data, library.m_instance->Lifetime()}, &made))) {
    return false;
  }
  static_cast<CDirectSoundBuffer&>(*this) = made;
  GetVolume(&m_volume);
  GetPan(&m_pan);
  // Taken after the last step that can fail here, so a refused resource uses up no id.
  m_id = manager.NextId();
  m_lifetime = lifetime;
  m_state = lifetime >= 0 ? kCounting : kPlain;
  return true;
}

void CSoundBuffer::Update(std::uint32_t elapsed) {
  const auto ms = static_cast<std::int32_t>(elapsed);
  switch (m_state) {
    case kCounting:
      m_lifetime -= ms;
      // Strictly below zero: 8000 ms in frames of 20 reaches 0 at update 400, and update 401
      // switches to fading. The volume first drops one update later.
      if (m_lifetime < 0) m_state = kFading;
      break;
    case kFading:
      // One unit is a hundredth of a decibel, so 1000 ms take off 10 dB. From full volume in 20 ms
      // frames, update 301 of the fade reaches -6020 and stops the sound.
      m_volume -= ms;
      if (m_volume < -6000) {
        Stop();
        m_state = kPlain;
      } else {
        SetVolume(platform::ClampVolume(m_volume));
      }
      break;
    default:
      break;
  }
}

bool CSoundBuffer::IsPlaying() const {
  std::uint32_t status = 0;
  // A failed query counts as ended, so the manager drops the buffer.
  return platform::Succeeded(GetStatus(&status)) && (status & DSBSTATUS_PLAYING) != 0;
}

CSoundManager::CSoundManager() {
  if (g_firstSoundManager == nullptr) g_firstSoundManager = this;
}

CSoundManager::~CSoundManager() {
  StopAll();
  if (g_firstSoundManager == this) g_firstSoundManager = nullptr;
}

std::int32_t CSoundManager::PlaySound(CLibrary& library, const char* name, std::uint32_t flags, std::int32_t lifetime) {
  if (!CanPlay()) return 0;
  CSoundBuffer sound;
  if (!sound.Create(*m_directSound, library, name, lifetime, *this)) return 0;
  return Start(sound, flags);
}

std::int32_t CSoundManager::PlaySound(CLibrary& library, const char* name, std::uint32_t flags, std::int32_t lifetime,
                                      std::int32_t volume, std::int32_t pan) {
  if (!CanPlay()) return 0;
  CSoundBuffer sound;
  if (!sound.Create(*m_directSound, library, name, lifetime, *this)) return 0;
  // The clamped volume is also where a fade starts: from -900 it has about 5100 ms to go instead
  // of 6000.
  sound.m_volume = platform::ClampVolume(volume);
  sound.m_pan = platform::ClampPan(pan);
  sound.SetVolume(sound.m_volume);
  sound.SetPan(sound.m_pan);
  return Start(sound, flags);
}

std::int32_t CSoundManager::Start(CSoundBuffer& sound, std::uint32_t flags) {
  sound.m_playFlags = flags;
  if (platform::Failed(sound.Play(flags))) return 0;
  m_sounds.push_back(sound);
  ++m_count;
  return sound.m_id;
}

void CSoundManager::Update(std::uint32_t elapsed) {
  // The samples of a library that has been let go go with it.
  if (m_directSound != nullptr && m_directSound->Device() != nullptr) m_directSound->Device()->DropOrphanedSamples();
  for (auto it = m_sounds.begin(); it != m_sounds.end();) {
    it->Update(elapsed);
    if (!it->IsPlaying()) {
      it->Release();
      it = m_sounds.erase(it);
      --m_count;
    } else {
      ++it;
    }
  }
}

void CSoundManager::StopAll() {
  for (CSoundBuffer& sound : m_sounds) sound.Stop();
  for (CSoundBuffer& sound : m_sounds) sound.Release();
  m_sounds.clear();
  m_count = 0;
}

void CSoundManager::StopAllAtExit(std::uint32_t maxWaitMs) {
  // Loops do not end by themselves, so they are stopped before the wait.
  for (CSoundBuffer& sound : m_sounds) {
    if ((sound.m_playFlags & DSBPLAY_LOOPING) != 0) sound.Stop();
  }
  if (CanPlay() && m_directSound->Device() != nullptr) m_directSound->Device()->WaitWhilePlayingOnce(maxWaitMs);
  StopAll();
}
