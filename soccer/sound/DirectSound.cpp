/*
 * Wraps the platform's audio device, mixer and sound buffers in DirectSound-style calls that
 * answer with HRESULT codes. CDirectSound must be initialised before it makes buffers or sets the
 * primary volume; until then those calls answer DSERR_UNINITIALIZED, as do calls on an empty
 * buffer object. The primary volume is the shared mixer's master volume, which is saved at
 * initialisation and put back at shutdown.
 */
#include "soccer/sound/DirectSound.h"

#include "platform/base/Trace.h"
#include "platform/sound/AudioDevice.h"
#include "platform/sound/Mixer.h"

using platform::HRESULT;

namespace {
// Constant-initialised to null before any constructor runs, so instances in other source files can
// register in whatever order they are built.
CDirectSound* g_firstDirectSound = nullptr;
}

CDirectSound g_directSound;

CDirectSound* DirectSound() { return g_firstDirectSound; }

HRESULT CDirectSoundBuffer::Play(std::uint32_t flags) {
  if (!m_buffer) return DSERR_UNINITIALIZED;
  m_buffer->Play((flags & DSBPLAY_LOOPING) != 0);
  return platform::S_OK;
}

HRESULT CDirectSoundBuffer::Stop() {
  if (!m_buffer) return DSERR_UNINITIALIZED;
  m_buffer->Stop();
  return platform::S_OK;
}

HRESULT CDirectSoundBuffer::GetStatus(std::uint32_t* status) const {
  if (status == nullptr) return platform::E_POINTER;
  if (!m_buffer) return DSERR_UNINITIALIZED;
  *status = 0;
  if (m_buffer->IsPlaying()) *status |= DSBSTATUS_PLAYING;
  return platform::S_OK;
}

HRESULT CDirectSoundBuffer::SetVolume(std::int32_t volume) {
  if (!m_buffer) return DSERR_UNINITIALIZED;
  // A value out of range is refused and the old volume stays, whereas SetPrimaryVolume clamps.
  if (volume < platform::kVolumeSilent || volume > platform::kVolumeFull) return platform::E_INVALIDARG;
  m_buffer->SetVolume(volume);
  return platform::S_OK;
}

HRESULT CDirectSoundBuffer::GetVolume(std::int32_t* volume) const {
  if (volume == nullptr) return platform::E_POINTER;
  if (!m_buffer) return DSERR_UNINITIALIZED;
  *volume = m_buffer->Volume();
  return platform::S_OK;
}

HRESULT CDirectSoundBuffer::SetPan(std::int32_t pan) {
  if (!m_buffer) return DSERR_UNINITIALIZED;
  if (pan < platform::kPanLeft || pan > platform::kPanRight) return platform::E_INVALIDARG;
  m_buffer->SetPan(pan);
  return platform::S_OK;
}

HRESULT CDirectSoundBuffer::GetPan(std::int32_t* pan) const {
  if (pan == nullptr) return platform::E_POINTER;
  if (!m_buffer) return DSERR_UNINITIALIZED;
  *pan = m_buffer->Pan();
  return platform::S_OK;
}

CDirectSound::CDirectSound() {
  if (g_firstDirectSound == nullptr) g_firstDirectSound = this;
}

CDirectSound::~CDirectSound() {
  Shutdown();
  // A later instance that is still alive does not take over; DirectSound() then answers null.
  if (g_firstDirectSound == this) g_firstDirectSound = nullptr;
}

HRESULT CDirectSound::Initialize(std::uint32_t, int) {
  std::string error;
  platform::AudioDevice* device = platform::OpenAudioOutput(&error);
  if (device == nullptr) {
    platform::Trace("CDirectSound: %s\n", error.c_str());
    return DSERR_NODRIVER;
  }
  return Initialize(device);
}

HRESULT CDirectSound::Initialize(platform::AudioDevice* device) {
  // Must come before the master volume is read. If the mixer stood at 0 and the game set -600,
  // this puts 0 back, so 0 is saved again and not -600. A null device therefore also ends the
  // earlier session.
  Shutdown();
  if (device == nullptr) return DSERR_NODRIVER;
  m_device = device;
  m_mixer = device->SharedMixer();
  m_primaryVolume = m_mixer->MasterVolume();
  m_primaryPan = 0;
  m_savedVolume = m_primaryVolume;
  return platform::S_OK;
}

void CDirectSound::Shutdown() {
  // Makes repeated calls harmless: Initialize and the destructor both come through here.
  if (!m_mixer) return;
  m_mixer->SetMasterVolume(platform::ClampVolume(m_savedVolume));
  m_mixer.reset();
  m_device = nullptr;
}

HRESULT CDirectSound::SetPrimaryFormat(const platform::PcmFormat& format) {
  if (m_device == nullptr) return DSERR_UNINITIALIZED;
  // Only checks the format; nothing is stored or passed to the device.
  if (format.channels < 1 || format.channels > 2 || format.rate <= 0) return DSERR_BADFORMAT;
  return platform::S_OK;
}

HRESULT CDirectSound::SetPrimaryVolume(std::int32_t volume) {
  if (m_device == nullptr) return DSERR_UNINITIALIZED;
  m_primaryVolume = platform::ClampVolume(volume);
  m_mixer->SetMasterVolume(m_primaryVolume);
  return platform::S_OK;
}

HRESULT CDirectSound::CreateSoundBuffer(const platform::PcmSource& source, CDirectSoundBuffer* buffer) {
  if (buffer == nullptr) return platform::E_POINTER;
  if (m_device == nullptr) return DSERR_UNINITIALIZED;
  std::string error;
  std::shared_ptr<platform::SoundBuffer> made = m_device->CreateBuffer(source, &error);
  // On failure the caller's buffer object keeps what it held, and the reason goes only to the
  // trace.
  if (!made) {
    platform::Trace("CDirectSound: no buffer: %s\n", error.c_str());
    return DSERR_BADFORMAT;
  }
  *buffer = CDirectSoundBuffer(std::move(made));
  return platform::S_OK;
}
