#pragma once
// The music: numbered tracks played one after the other through a stream of
// the sound device, as a CD plays from a track to the end of the disc. Each
// track is a WAV, FLAC or Ogg Vorbis file, decoded with libsndfile on a
// thread of its own, so the music goes on whatever the game's frames do.
// The sequence ends at the first number without a playable file.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform {

class AudioDevice;
class AudioStream;

enum class MusicResult {
  kPlaying = 0,
  kNoDevice,    // there is no sound output
  kNoTrack,     // no file for the first track
  kUnreadable,  // the first track's file cannot be decoded
};

// The file of a track in the data folder: MUSIC/TRACKnn.WAV, .OGG or .FLAC,
// in that order (names without regard to case), or nothing. The data set's
// own tracks are FLAC, so a WAV or Ogg file of the same number comes first.
std::optional<std::string> FindMusicTrack(int track);

class MusicPlayer {
 public:
  using TrackFinder = std::function<std::optional<std::string>(int track)>;

  // Tracks come from `find` (FindMusicTrack when empty).
  explicit MusicPlayer(TrackFinder find = {});
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Stops what plays and starts `track` on the device, followed by the
  // tracks after it. The first track is opened before this returns, so that
  // its failure is told.
  MusicResult Play(AudioDevice* device, int track);
  // Stops at once (what is queued is dropped).
  void Stop();
  // True from a successful Play until the last track has been decoded, or Stop.
  bool IsPlaying() const;
  // The track being decoded (0 when none).
  int CurrentTrack() const;
  // Frames decoded and not yet heard.
  std::size_t QueuedFrames() const;

 private:
  struct Decoder;
  void Run(std::unique_ptr<Decoder> first, int track);

  TrackFinder m_find;
  std::unique_ptr<AudioStream> m_stream;
  std::thread m_thread;
  mutable std::mutex m_lock;
  std::condition_variable m_wake;
  bool m_stop = false;
  bool m_playing = false;
  int m_track = 0;
};

}  // namespace platform
