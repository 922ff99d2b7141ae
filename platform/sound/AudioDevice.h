#pragma once
// The sound device of the game: one audio output with a mixer of our own that
// offers what the game's sound calls need and no more:
//   - a master volume that is the program's own gain (the desktop's mixer is
//     never touched),
//   - static buffers filled once from PCM and converted once to the device
//     format, played once or looping, stopped, asked whether they play, with
//     a volume and a pan in hundredths of a decibel; PCM that its owner keeps
//     in place (a sound resource of a loaded library) is converted on the
//     first request only, and later buffers of it share those samples,
//   - streams that another source (music, a video's soundtrack) pushes PCM
//     into while they play.
// The output is SDL's audio device; NullAudioDevice mixes only when asked,
// for tests and programs without sound. Every call may come from any thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/sound/Pcm.h"
#include "platform/sound/SampleCache.h"

namespace platform {

class Mixer;
struct Voice;
struct VoiceSamples;
struct StreamQueue;

// A static buffer. Shared ownership stands for the references of the original
// interface: the sound stops when the last holder lets it go.
class SoundBuffer {
 public:
  SoundBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<Voice> voice);
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;
  ~SoundBuffer();

  // Starts (or goes on) from where it stopped; from the start after it played through.
  void Play(bool looping);
  // Stops at the current position.
  void Stop();
  bool IsPlaying() const;
  // 0 ... -10000 (clamped).
  void SetVolume(std::int32_t volume);
  std::int32_t Volume() const;
  // -10000 ... 10000 (clamped).
  void SetPan(std::int32_t pan);
  std::int32_t Pan() const;
  // Length in device frames.
  std::size_t Frames() const;
  // The converted samples it plays (shared with other buffers of the same PCM).
  std::shared_ptr<const VoiceSamples> Samples() const;

 private:
  // The channel gains from the volume and the pan (the mixer's lock held).
  void UpdateGainsLocked();

  std::shared_ptr<Mixer> m_mixer;
  std::shared_ptr<Voice> m_voice;
};

// PCM pushed in by a producer, converted to the device format as it comes and
// played as soon as it is queued. Running dry plays silence. One producer
// thread at a time: Push, Flush and Clear of one stream are not made to run
// side by side (the mixing side is locked against all of them).
//
// How another source plays through the program's output (the video's
// soundtrack, say): stream = OpenAudioOutput()->CreateStream(), then
// Push(format, samples, bytes) as the decoder delivers, keeping QueuedFrames()
// a little ahead of the picture; Flush() at the end, and let it go to stop.
class AudioStream {
 public:
  AudioStream(std::shared_ptr<Mixer> mixer, std::shared_ptr<StreamQueue> queue);
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;
  // Leaves the mixer; what is still queued is not played.
  ~AudioStream();

  // Queues PCM of the given format (which may change from one push to the
  // next: a new source's first samples simply follow the old ones). False
  // for a format the converter does not take.
  bool Push(const PcmFormat& format, const void* data, std::size_t bytes);
  // Frames (at the device rate) queued and not played yet.
  std::size_t QueuedFrames() const;
  // Pushes out the samples the converter still holds back (a resampler keeps
  // a few); call it when the source has ended.
  void Flush();
  // Drops everything queued.
  void Clear();
  // A gain of its own in hundredths of a decibel (the master volume does not apply).
  void SetVolume(std::int32_t volume);
  void SetPaused(bool paused);
  int DeviceRate() const;

 private:
  std::shared_ptr<Mixer> m_mixer;
  std::shared_ptr<StreamQueue> m_queue;
  struct Conversion;
  std::unique_ptr<Conversion> m_conversion;
};

// What the device keeps of converted samples: every sound of the game's
// audio library at 44.1 kHz (about 9 MB) with room to spare.
constexpr std::size_t kSampleCacheBytes = std::size_t{32} << 20;

class AudioDevice {
 public:
  virtual ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Frames per second of the output.
  int Rate() const;
  // Frames the output asks for at a time (its buffer).
  virtual std::size_t BufferFrames() const = 0;

  // The program's own master gain for the effects, 0 ... -10000.
  void SetMasterVolume(std::int32_t volume);
  std::int32_t MasterVolume() const;

  // A static buffer with this PCM, converted to the device format now. Null
  // (with the reason in *error) for an empty or unconvertible one.
  std::shared_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, std::span<const std::uint8_t> pcm,
                                            std::string* error = nullptr);
  // The same for PCM with an owner: converted once, then the samples are kept
  // (within kSampleCacheBytes) and shared by every later buffer of the same
  // bytes while the owner lives.
  std::shared_ptr<SoundBuffer> CreateBuffer(const PcmSource& source, std::string* error = nullptr);
  // Lets go of the kept samples whose owner has gone (requests do it too).
  void DropOrphanedSamples() { m_samples.DropOrphans(); }
  const SampleCache& KeptSamples() const { return m_samples; }
  // A new, empty stream, playing at once.
  std::unique_ptr<AudioStream> CreateStream();

  // Static buffers playing now, and those of them that play once (not looping).
  std::size_t PlayingBuffers() const;
  std::size_t PlayingOnce() const;
  // Waits until no static buffer plays once any more, `maxMs` at most: a
  // program that ends lets the click of the button that ended it be heard
  // before it stops everything. Returns at once when none plays; true when
  // they have all ended.
  bool WaitWhilePlayingOnce(std::uint32_t maxMs);
  // Frames the device has mixed so far.
  std::uint64_t FramesMixed() const;
  Mixer& GetMixer() { return *m_mixer; }
  // The mixer outlives the device for those who hold it (the master volume
  // can still be set while the program ends, after the output has closed).
  std::shared_ptr<Mixer> SharedMixer() const { return m_mixer; }

 protected:
  explicit AudioDevice(int rate);
  // Lets about `ms` of time pass for the output and returns how long it was
  // (at least `ms`): the real device sleeps while its own thread plays, the
  // null one mixes that much.
  virtual std::uint32_t Pass(std::uint32_t ms) = 0;
  std::shared_ptr<Mixer> m_mixer;

 private:
  SampleCache m_samples{kSampleCacheBytes};
};

// A device without output: it mixes exactly when Render is called, so that a
// test decides how much time passes.
class NullAudioDevice : public AudioDevice {
 public:
  explicit NullAudioDevice(int rate = 44100, std::size_t bufferFrames = 512);
  std::size_t BufferFrames() const override { return m_bufferFrames; }
  // Mixes the next `frames` frames and returns them (interleaved stereo).
  std::vector<float> Render(std::size_t frames);

 protected:
  // Time passes for it only as it mixes.
  std::uint32_t Pass(std::uint32_t ms) override;

 private:
  std::size_t m_bufferFrames;
  std::uint64_t m_passLeft = 0;  // thousandths of a frame not yet mixed by Pass
};

struct AudioOutputOptions {
  int rate = 44100;
  // 512 frames at 44.1 kHz are 11.6 ms: a kick is heard well inside a frame
  // or two of the request.
  int bufferFrames = 512;
};

// Opens SDL's audio output (the driver SDL_AUDIODRIVER names, else its
// default) and starts it. Null with the reason in *error when there is none.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(const AudioOutputOptions& options = {}, std::string* error = nullptr);

// The program's one output, shared by the effects, the music and the video:
// opened on the first call, the same device on every later one. Null (with
// the reason) when it cannot be opened; a failed open is tried again on the
// next call.
AudioDevice* OpenAudioOutput(std::string* error = nullptr);
// The output if it is open, else null.
AudioDevice* AudioOutput();
// Puts another device in place of the output (tests, a silent program); null
// closes it.
void SetAudioOutput(std::unique_ptr<AudioDevice> device);
// Stops and closes the output (also done at exit).
void CloseAudioOutput();

}  // namespace platform
