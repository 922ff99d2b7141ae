#pragma once
// The sound manager: every sound effect that plays. A play request reads its
// WAV resource into a fresh buffer (on the samples the device converted at
// the resource's first request), starts it and keeps it here; every frame
// the manager moves the sounds' lifetimes on, fades out the ones past theirs
// and lets go of the ones that have ended.
#include <cstdint>
#include <list>

#include "soccer/sound/SoundBuffer.h"

class CLibrary;

class CSoundManager {
 public:
  // The first instance made is the process-wide sound manager.
  CSoundManager();
  ~CSoundManager();
  CSoundManager(const CSoundManager&) = delete;
  CSoundManager& operator=(const CSoundManager&) = delete;

  // Plays the WAV resource `name` of the library with the play flags
  // (DSBPLAY_LOOPING) and a lifetime in ms (kNoLifetime: none); a volume and
  // a pan other than the buffer's own are set before it starts. Only when the
  // manager is enabled and has a DirectSound object; the id of the sound, or
  // 0 when nothing plays.
  std::int32_t PlaySound(CLibrary& library, const char* name, std::uint32_t flags, std::int32_t lifetime);
  std::int32_t PlaySound(CLibrary& library, const char* name, std::uint32_t flags, std::int32_t lifetime,
                         std::int32_t volume, std::int32_t pan);
  // Every frame: each sound's Update, then the ones that do not play any more
  // are let go.
  void Update(std::uint32_t elapsed);
  // Stops every sound and lets all of them go.
  void StopAll();
  // The same when the program ends: the looping sounds stop at once, the ones
  // that play once (the click of the button that ended it) are heard out for
  // `maxWaitMs` at most, then everything stops. No wait without sound.
  void StopAllAtExit(std::uint32_t maxWaitMs);
  // The next id (the first sound gets 10001).
  std::int32_t NextId() { return ++m_lastId; }
  bool CanPlay() const { return m_enabled && m_directSound != nullptr && m_directSound->IsValid(); }
  const std::list<CSoundBuffer>& Sounds() const { return m_sounds; }

  std::int32_t m_lastId = 10000;
  CDirectSound* m_directSound = nullptr;
  bool m_enabled = true;
  int m_count = 0;

 private:
  std::int32_t Start(CSoundBuffer& sound, std::uint32_t flags);

  std::list<CSoundBuffer> m_sounds;
};

// The process-wide sound manager (the first one made), or null.
CSoundManager* SoundManager();
// The program's own; the application gives it the DirectSound object.
extern CSoundManager g_soundManager;
