#pragma once
// The mixer behind the sound device: it adds the playing sounds and the PCM
// streams into blocks of interleaved stereo float frames at the device rate.
// It knows no audio system; the device calls Mix from its audio thread, and
// every other call comes from other threads, so each of them takes the lock.
//
// Effects (voices) are scaled by the master gain, the game's own "primary
// volume"; streams (music, a video's soundtrack) are not, as the CD and the
// video played beside the effects and not through them.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// Samples of one static buffer, converted once to the device rate: float,
// interleaved when stereo.
struct VoiceSamples {
  std::vector<float> samples;
  int channels = 1;
  std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// One static buffer's play state. Fields are guarded by the mixer's lock.
struct Voice {
  std::shared_ptr<const VoiceSamples> data;
  std::size_t position = 0;
  bool playing = false;
  bool looping = false;
  std::int32_t volume = 0;
  std::int32_t pan = 0;
  float gainLeft = 1.0f;
  float gainRight = 1.0f;
};

// The source side of a stream: a queue of device-rate stereo float frames.
// Fields are guarded by the mixer's lock.
struct StreamQueue {
  std::vector<float> frames;   // interleaved stereo, from `read` on
  std::size_t read = 0;        // samples already taken
  float gain = 1.0f;
  bool paused = false;
  std::size_t QueuedFrames() const { return (frames.size() - read) / 2; }
};

class Mixer {
 public:
  explicit Mixer(int rate);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int Rate() const { return m_rate; }
  // Held by everything that reads or writes a voice, a stream or the master.
  std::mutex& Lock() const { return m_lock; }

  // Adds `frames` stereo frames of everything playing into `out` (which it
  // clears first) and moves every voice and stream on. Takes the lock.
  void Mix(float* out, std::size_t frames);
  // Frames mixed since the mixer was made (for latency measurements).
  std::uint64_t FramesMixed() const { return m_framesMixed.load(std::memory_order_relaxed); }

  // With the lock held.
  void StartLocked(const std::shared_ptr<Voice>& voice, bool looping);
  void StopLocked(const Voice* voice);
  void AddStreamLocked(const std::shared_ptr<StreamQueue>& stream);
  void RemoveStreamLocked(const StreamQueue* stream);
  std::size_t PlayingLocked() const { return m_voices.size(); }
  // Of those, the ones that play once (not looping).
  std::size_t PlayingOnceLocked() const;

  void SetMasterVolume(std::int32_t volume);
  std::int32_t MasterVolume() const;

 private:
  void MixVoice(Voice& voice, float* out, std::size_t frames, float master);
  static void MixStream(StreamQueue& stream, float* out, std::size_t frames);

  const int m_rate;
  mutable std::mutex m_lock;
  std::vector<std::shared_ptr<Voice>> m_voices;
  std::vector<std::shared_ptr<StreamQueue>> m_streams;
  std::int32_t m_masterVolume = 0;
  float m_masterGain = 1.0f;
  std::atomic<std::uint64_t> m_framesMixed{0};
};

}  // namespace platform
