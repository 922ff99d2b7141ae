#pragma once
// One sound effect that plays: a secondary buffer made from a WAV resource,
// with the volume, pan and play flags it was started with, its id, and the
// lifetime after which it fades out.
#include <cstdint>

#include "soccer/sound/DirectSound.h"

class CLibrary;
class CSoundManager;

class CSoundBuffer : public CDirectSoundBuffer {
 public:
  enum State : int {
    kPlain = 0,     // nothing to count
    kCounting = 1,  // counting its lifetime down
    kFading = 2,    // fading out by 10 dB a second
  };

  // Makes the buffer from the WAV resource `name` of the library: the file is
  // read in place, its PCM goes to a new buffer of the DirectSound object,
  // the buffer's volume and pan are read, the next id is taken from the
  // manager. A negative lifetime means none. False leaves no sound.
  bool Create(CDirectSound& directSound, CLibrary& library, const char* name, std::int32_t lifetime,
              CSoundManager& manager);

  // Moves the lifetime on by `elapsed` ms; a sound past its lifetime fades
  // 10 dB a second and is stopped once it is below -60 dB.
  void Update(std::uint32_t elapsed);
  bool IsPlaying() const;

  std::int32_t m_volume = 0;
  std::int32_t m_pan = 0;
  std::int32_t m_id = 0;
  std::uint32_t m_playFlags = 0;
  int m_state = kPlain;
  std::int32_t m_lifetime = kNoLifetime;
};
