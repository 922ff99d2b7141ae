#pragma once
// The game's view of the sound device, in the shape it was written against:
// a DirectSound object with a primary buffer whose volume is the game's
// master volume, and secondary buffers that play PCM. Underneath is the
// program's one audio output of the platform layer.
#include <cstdint>
#include <memory>

#include "platform/base/HResult.h"
#include "platform/sound/Pcm.h"
#include "platform/sound/SampleCache.h"
#include "soccer/sound/SoundTable.h"

namespace platform {
class AudioDevice;
class Mixer;
class SoundBuffer;
}  // namespace platform

// Status bits of a buffer.
constexpr std::uint32_t DSBSTATUS_PLAYING = 0x1;
constexpr std::uint32_t DSBSTATUS_LOOPING = 0x4;
// The cooperative level the application asks for.
constexpr int DSSCL_PRIORITY = 2;
constexpr platform::HRESULT DSERR_NODRIVER = static_cast<platform::HRESULT>(0x88780078u);
constexpr platform::HRESULT DSERR_UNINITIALIZED = static_cast<platform::HRESULT>(0x887800AAu);
constexpr platform::HRESULT DSERR_BADFORMAT = static_cast<platform::HRESULT>(0x88780064u);

// A secondary buffer. Copies share the buffer, as references to one
// interface did; the sound stops when the last copy lets it go.
class CDirectSoundBuffer {
 public:
  CDirectSoundBuffer() = default;
  explicit CDirectSoundBuffer(std::shared_ptr<platform::SoundBuffer> buffer) : m_buffer(std::move(buffer)) {}
  virtual ~CDirectSoundBuffer() = default;
  CDirectSoundBuffer(const CDirectSoundBuffer&) = default;
  CDirectSoundBuffer& operator=(const CDirectSoundBuffer&) = default;

  platform::HRESULT Play(std::uint32_t flags);
  platform::HRESULT Stop();
  platform::HRESULT GetStatus(std::uint32_t* status) const;
  platform::HRESULT SetVolume(std::int32_t volume);
  platform::HRESULT GetVolume(std::int32_t* volume) const;
  platform::HRESULT SetPan(std::int32_t pan);
  platform::HRESULT GetPan(std::int32_t* pan) const;
  // Lets this reference go.
  void Release() { m_buffer.reset(); }
  explicit operator bool() const { return m_buffer != nullptr; }
  // The device's buffer underneath, or null.
  const platform::SoundBuffer* DeviceBuffer() const { return m_buffer.get(); }

 protected:
  std::shared_ptr<platform::SoundBuffer> m_buffer;
};

class CDirectSound {
 public:
  // The first instance made is the process-wide DirectSound object.
  CDirectSound();
  ~CDirectSound();
  CDirectSound(const CDirectSound&) = delete;
  CDirectSound& operator=(const CDirectSound&) = delete;

  // Opens the program's audio output (the window and cooperative level have
  // no meaning for it) and reads the primary volume and pan, and the volume
  // once more as the value to restore at shutdown.
  platform::HRESULT Initialize(std::uint32_t window, int cooperativeLevel);
  // The same on a device of the caller's (tests); the device must outlive this.
  platform::HRESULT Initialize(platform::AudioDevice* device);
  // Sets the saved primary volume again and lets the device go.
  void Shutdown();
  bool IsValid() const { return m_device != nullptr; }

  // The format asked of the primary buffer. The mixer works at the output's
  // own rate and converts every buffer to it, so any PCM format is accepted.
  platform::HRESULT SetPrimaryFormat(const platform::PcmFormat& format);
  // The primary volume: the game's master gain, 0 ... -10000.
  platform::HRESULT SetPrimaryVolume(std::int32_t volume);
  std::int32_t PrimaryVolume() const { return m_primaryVolume; }
  std::int32_t PrimaryPan() const { return m_primaryPan; }

  // A secondary buffer filled with this PCM. PCM with an owner (a sound
  // resource of a loaded library) is converted to the device format once;
  // later buffers of it share the converted samples.
  platform::HRESULT CreateSoundBuffer(const platform::PcmSource& source, CDirectSoundBuffer* buffer);

  platform::AudioDevice* Device() const { return m_device; }

 private:
  platform::AudioDevice* m_device = nullptr;
  // The primary volume lives in the mixer, which stays valid when the
  // program's output closes before this object goes at exit.
  std::shared_ptr<platform::Mixer> m_mixer;
  std::int32_t m_primaryVolume = 0;
  std::int32_t m_primaryPan = 0;
  std::int32_t m_savedVolume = 0;
};

// The process-wide DirectSound object (the first one made), or null.
CDirectSound* DirectSound();
// The program's own: the application initialises it at start-up.
extern CDirectSound g_directSound;
