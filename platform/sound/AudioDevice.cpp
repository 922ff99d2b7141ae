/*
 * Turns PCM into float samples at the device rate and hands them to a Mixer, either as a finished
 * sound or as a growing queue. ConvertSamples makes the shared samples of a static buffer in one
 * go, while an AudioStream keeps its Converter from push to push so that the resampler runs on
 * without a seam. Voices and queues are shared with the mixer and are touched under its lock;
 * methods ending in Locked expect the caller to hold it. Conversion runs outside that lock, so a
 * long one doesn't hold up the mixing. Buffers and streams hold the mixer themselves and may
 * outlive the device.
 */
#include "platform/sound/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/sound/Mixer.h"

namespace platform {

namespace {

SDL_AudioFormat SdlFormat(SampleType type) {
  switch (type) {
    case SampleType::kU8: return AUDIO_U8;
    case SampleType::kS16: return AUDIO_S16LSB;
    case SampleType::kF32: return AUDIO_F32SYS;
  }
  // Reached just by a value outside the enumerators, which a cast could produce.
  return AUDIO_S16LSB;
}

// Callers may pass no error string; the reason is then dropped.
bool Fail(std::string* error, std::string reason) {
  if (error != nullptr) *error = std::move(reason);
  return false;
}

// One SDL audio stream from a PCM format to float at the device rate.
class Converter {
 public:
  // SDL returns null when it can't make the stream, so Ok() has to be asked before anything is put
  // in. The narrowing casts lose nothing, because callers check the format with ValidFormat first
  // and ask for at most two output channels.
  Converter(const PcmFormat& from, int outChannels, int outRate)
      : m_stream(SDL_NewAudioStream(SdlFormat(from.type), static_cast<Uint8>(from.channels), from.rate, AUDIO_F32SYS,
                                    static_cast<Uint8>(outChannels), outRate)),
        m_from(from),
        m_outChannels(outChannels),
        m_outRate(outRate) {}
  ~Converter() {
    if (m_stream != nullptr) SDL_FreeAudioStream(m_stream);
  }
  // A copy would free the same SDL stream twice.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Ok() const { return m_stream != nullptr; }
  const PcmFormat& From() const { return m_from; }
  // Takes whole frames only.
  bool Put(const void* data, std::size_t bytes) {
    const std::size_t frameBytes = static_cast<std::size_t>(m_from.BytesPerFrame());
    // SDL refuses partial frames. With 4-byte frames, 10 bytes become 8; the 2 left over are
    // dropped and not kept for the next call.
    bytes -= bytes % frameBytes;
    m_inFrames += bytes / frameBytes;
    return PutBytes(data, bytes);
  }
  // Appends every converted sample to `out`.
  void Take(std::vector<float>* out) {
    // SDL hands its queue out in pieces: ask until nothing is left.
    for (int available = SDL_AudioStreamAvailable(m_stream); available > 0;
         available = SDL_AudioStreamAvailable(m_stream)) {
      const std::size_t at = out->size();
      // Grown to what SDL promises, then cut to what it delivered; a negative result, SDL's error,
      // counts as nothing.
      out->resize(at + static_cast<std::size_t>(available) / sizeof(float));
      const int got = SDL_AudioStreamGet(m_stream, out->data() + at, available);
      out->resize(at + static_cast<std::size_t>(std::max(got, 0)) / sizeof(float));
      // Without this, a failing read would loop for ever while SDL still reports data as
      // available.
      if (got <= 0) break;
      m_outFrames += static_cast<std::size_t>(got) / (sizeof(float) * static_cast<std::size_t>(m_outChannels));
    }
  }
  // Pushes out what the resampler still holds back and appends it. SDL's
  // own flush keeps up to one block of a resampled stream, so the end is fed
  // with silence instead and cut to the length the input calls for.
  void Finish(std::vector<float>* out) {
    // The length is counted over everything put in since the last Finish, not just this call. 100
    // frames at 48000 Hz make 91.875 at 44100 Hz, rounded up to 92.
    const std::size_t want = static_cast<std::size_t>(
        std::ceil(static_cast<double>(m_inFrames) * m_outRate / m_from.rate));
    // Unsigned 8-bit samples rest at 128; zeros there would be a full negative swing.
    const std::vector<std::uint8_t> silence(kTailFrames * static_cast<std::size_t>(m_from.BytesPerFrame()),
                                            m_from.type == SampleType::kU8 ? 128 : 0);
    const std::size_t startFrames = m_outFrames;
    const std::size_t startSize = out->size();
    // Goes past Put so that the silence doesn't count as input.
    PutBytes(silence.data(), silence.size());
    SDL_AudioStreamFlush(m_stream);
    Take(out);
    if (m_outFrames > want) {
      // Frames handed out earlier can't be taken back, so the cut reaches no further than
      // startFrames. With 2000 wanted, 1990 out before and 2100 now, 100 are cut and 10 new ones
      // stay. As `extra` is never more than this call added, the subtraction below can't wrap.
      const std::size_t extra = m_outFrames - std::max(want, startFrames);
      out->resize(std::max(startSize, out->size() - extra * static_cast<std::size_t>(m_outChannels)));
    }
    // Emptied and counted from zero, the converter can take a new sound of the same format.
    SDL_AudioStreamClear(m_stream);
    m_inFrames = 0;
    m_outFrames = 0;
  }

 private:
  static constexpr std::size_t kTailFrames = 2048;

  bool PutBytes(const void* data, std::size_t bytes) {
    // SDL takes an int count: feed large buffers in pieces.
    const auto* p = static_cast<const std::uint8_t*>(data);
    const std::size_t frameBytes = static_cast<std::size_t>(m_from.BytesPerFrame());
    // The largest whole number of frames within 16 MiB, so that no piece splits a frame: for
    // 6-byte frames 16777212 bytes.
    const std::size_t piece = (std::size_t{1} << 24) - (std::size_t{1} << 24) % frameBytes;
    while (bytes > 0) {
      const std::size_t n = std::min(bytes, piece);
      // On failure the pieces already accepted stay in the stream.
      if (SDL_AudioStreamPut(m_stream, p, static_cast<int>(n)) != 0) return false;
      p += n;
      bytes -= n;
    }
    return true;
  }

  SDL_AudioStream* m_stream;
  PcmFormat m_from;
  int m_outChannels;
  int m_outRate;
  // Both count frames since the last Finish, this one at the source's rate and the next at the
  // device's.
  std::size_t m_inFrames = 0;
  std::size_t m_outFrames = 0;
};

// Callers check this before they divide by the rate or the frame size and before the channel count
// is narrowed for SDL.
bool ValidFormat(const PcmFormat& f) { return f.channels >= 1 && f.channels <= 8 && f.rate >= 1000 && f.rate <= 384000; }

// A static buffer holds at most ten minutes once converted (about 100 MB of
// mono floats at 44.1 kHz); a longer sound is no effect.
constexpr double kMaxBufferSeconds = 600.0;

// The samples of a static buffer: the PCM converted to float at `rate`, its
// channels kept.
std::shared_ptr<const VoiceSamples> ConvertSamples(const PcmFormat& format, std::span<const std::uint8_t> pcm, int rate,
                                                   std::string* error) {
  // Static buffers keep their channels, so mono and stereo are all they take; a stream accepts up
  // to eight because its converter folds them to two.
  if (!ValidFormat(format) || format.channels > 2) {
    Fail(error, "unsupported PCM format");
    return nullptr;
  }
  const std::size_t frames = pcm.size() / static_cast<std::size_t>(format.BytesPerFrame());
  if (frames == 0) {
    Fail(error, "no sample data");
    return nullptr;
  }
  // Measured at the source's own rate, before any memory is spent on the result. At 8000 Hz,
  // 4800000 frames still pass and one more is refused.
  if (static_cast<double>(frames) / format.rate > kMaxBufferSeconds) {
    Fail(error, "longer than a sound effect can be");
    return nullptr;
  }
  auto samples = std::make_shared<VoiceSamples>();
  samples->channels = format.channels;
  // Nothing to convert. The bytes are copied with memcpy because a byte span needn't be aligned
  // for float, and a partial frame at the end is left out.
  if (format.type == SampleType::kF32 && format.rate == rate) {
    samples->samples.resize(frames * static_cast<std::size_t>(format.channels));
    std::memcpy(samples->samples.data(), pcm.data(), samples->samples.size() * sizeof(float));
  } else {
    Converter converter(format, format.channels, rate);
    if (!converter.Ok() || !converter.Put(pcm.data(), frames * static_cast<std::size_t>(format.BytesPerFrame()))) {
      Fail(error, std::string("cannot convert the samples: ") + SDL_GetError());
      return nullptr;
    }
    // The converter ends the sound at exactly this many frames.
    const auto outFrames = static_cast<std::size_t>(std::ceil(static_cast<double>(frames) * rate / format.rate));
    // Spares most of the regrowth; the silent tail that Finish adds before its cut may still go
    // past it.
    samples->samples.reserve(outFrames * static_cast<std::size_t>(format.channels));
    converter.Take(&samples->samples);
    converter.Finish(&samples->samples);
    // Kept samples count by what they hold.
    samples->samples.shrink_to_fit();
  }
  // Checked again because a conversion can come out empty even though the input wasn't.
  if (samples->Frames() == 0) {
    Fail(error, "no sample data");
    return nullptr;
  }
  return samples;
}

}  // namespace

// SoundBuffer.

SoundBuffer::SoundBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<Voice> voice)
    : m_mixer(std::move(mixer)), m_voice(std::move(voice)) {}

// The mixer may still hold the voice, so it has to be stopped and not just released. The lock is
// let go at the end of the body, before m_mixer is, so the mutex is still there to unlock.
SoundBuffer::~SoundBuffer() {
  std::lock_guard<std::mutex> hold(m_mixer->Lock());
  m_mixer->StopLocked(m_voice.get());
}

void SoundBuffer::Play(bool looping) {
  std::lock_guard<std::mutex> hold(m_mixer->Lock());
  m_mixer->StartLocked(m_voice, looping);
}

void SoundBuffer::Stop() {
  std::lock_guard<std::mutex> hold(m_mixer->Lock());
  m_mixer->StopLocked(m_voice.get());
}

bool SoundBuffer::IsPlaying() const {
  std::lock_guard<std::mutex> hold(m_mixer->Lock());
  return m_voice->playing;
}

// The clamped value is stored, so Volume() may differ from what was asked. The gains change under
// the same hold of the lock, and no mix sees a new volume with old gains.
void SoundBuffer::SetVolume(std::int32_t volume) {
  std::lock_guard<std::mutex> hold(m_mixer->Lock());
  m_voice->volume = ClampVolume(volume);
  UpdateGainsLocked();
}

std::int32_t SoundBuffer::Volume() const {
  std::lock_guard<std::mutex> hold(m_mixer->Lock());
  return m_voice->volume;
}

void SoundBuffer::SetPan(std::int32_t pan) {
  std::lock_guard<std::mutex> hold(m_mixer->Lock());
  m_voice->pan = ClampPan(pan);
  UpdateGainsLocked();
}

// Takes no lock itself, since both callers hold it and a std::mutex can't be locked twice by one
// thread. Volume and pan multiply: a gain of 0.5 with pan gains of 1.0 and 0.2 gives 0.5 and 0.1.
void SoundBuffer::UpdateGainsLocked() {
  float left = 1.0f, right = 1.0f;
  PanGains(m_voice->pan, &left, &right);
  const float gain = AttenuationGain(m_voice->volume);
  m_voice->gainLeft = gain * left;
  m_voice->gainRight = gain * right;
}

std::int32_t SoundBuffer::Pan() const {
  std::lock_guard<std::mutex> hold(m_mixer->Lock());
  return m_voice->pan;
}

std::size_t SoundBuffer::Frames() const { return m_voice->data->Frames(); }

// The samples are set when the buffer is made and never change.
std::shared_ptr<const VoiceSamples> SoundBuffer::Samples() const { return m_voice->data; }

// AudioStream.

struct AudioStream::Conversion {
  // Null before the first Push and after Clear; the vector below is scratch space, reused to spare
  // allocations.
  std::unique_ptr<Converter> converter;
  std::vector<float> converted;
};

AudioStream::AudioStream(std::shared_ptr<Mixer> mixer, std::shared_ptr<StreamQueue> queue)
    : m_mixer(std::move(mixer)), m_queue(std::move(queue)), m_conversion(std::make_unique<Conversion>()) {}

// Defined here because destroying m_conversion needs the complete Conversion type, which the
// header just declares.
AudioStream::~AudioStream() {
  std::lock_guard<std::mutex> hold(m_mixer->Lock());
  m_mixer->RemoveStreamLocked(m_queue.get());
}

bool AudioStream::Push(const PcmFormat& format, const void* data, std::size_t bytes) {
  if (!ValidFormat(format)) return false;
  Conversion& c = *m_conversion;
  c.converted.clear();
  if (!c.converter || !(c.converter->From() == format)) {
    // The old format's tail goes into `converted` first, ahead of the new samples, so the change
    // of source loses no end and keeps the order.
    if (c.converter) c.converter->Finish(&c.converted);
    // Two channels whatever the source has, because the queue holds interleaved stereo.
    c.converter = std::make_unique<Converter>(format, 2, m_mixer->Rate());
    if (!c.converter->Ok()) {
      c.converter.reset();
      return false;
    }
  }
  if (!c.converter->Put(data, bytes)) return false;
  c.converter->Take(&c.converted);
  // A resampler may hold back all of a short push. That is a success, and the samples follow with
  // a later Push or Flush.
  if (c.converted.empty()) return true;
  std::lock_guard<std::mutex> hold(m_mixer->Lock());
  m_queue->frames.insert(m_queue->frames.end(), c.converted.begin(), c.converted.end());
  return true;
}

// The converter stays, emptied, so a later Push of the same format starts afresh with it.
void AudioStream::Flush() {
  Conversion& c = *m_conversion;
  if (!c.converter) return;
  c.converted.clear();
  c.converter->Finish(&c.converted);
  std::lock_guard<std::mutex> hold(m_mixer->Lock());
  m_queue->frames.insert(m_queue->frames.end(), c.converted.begin(), c.converted.end());
}

// Frames the converter still holds back aren't counted.
std::size_t AudioStream::QueuedFrames() const {
  std::lock_guard<std::mutex> hold(m_mixer->Lock());
  return m_queue->QueuedFrames();
}

void AudioStream::Clear() {
  // Dropped without Finish, or the tail of the old sound would be heard before the next one. It
  // needs no lock, as the converter belongs to the producer's side.
  m_conversion->converter.reset();
  std::lock_guard<std::mutex> hold(m_mixer->Lock());
  m_queue->frames.clear();
  // Goes back together with the frames; a read position left over would point past the emptied
  // queue.
  m_queue->read = 0;
}

void AudioStream::SetVolume(std::int32_t volume) {
  const float gain = AttenuationGain(volume);
  std::lock_guard<std::mutex> hold(m_mixer->Lock());
  m_queue->gain = gain;
}

// Push doesn't look at this, so a paused stream goes on filling if its producer keeps pushing.
void AudioStream::SetPaused(bool paused) {
  std::lock_guard<std::mutex> hold(m_mixer->Lock());
  m_queue->paused = paused;
}

int AudioStream::DeviceRate() const { return m_mixer->Rate(); }

// AudioDevice.

AudioDevice::AudioDevice(int rate) : m_mixer(std::make_shared<Mixer>(rate)) {}
AudioDevice::~AudioDevice() = default;

int AudioDevice::Rate() const { return m_mixer->Rate(); }
void AudioDevice::SetMasterVolume(std::int32_t volume) { m_mixer->SetMasterVolume(volume); }
std::int32_t AudioDevice::MasterVolume() const { return m_mixer->MasterVolume(); }

std::shared_ptr<SoundBuffer> AudioDevice::CreateBuffer(const PcmFormat& format, std::span<const std::uint8_t> pcm,
                                                       std::string* error) {
  // An empty owner counts as expired, so this PCM is converted anew on each call and never kept.
  return CreateBuffer(PcmSource{format, pcm, {}}, error);
}

std::shared_ptr<SoundBuffer> AudioDevice::CreateBuffer(const PcmSource& source, std::string* error) {
  const bool owned = !source.owner.expired();
  std::shared_ptr<const VoiceSamples> samples = owned ? m_samples.Find(source) : nullptr;
  if (!samples) {
    samples = ConvertSamples(source.format, source.pcm, Rate(), error);
    if (!samples) return nullptr;
    // Reached after a successful conversion, so a failure is never remembered and the next request
    // tries again.
    if (owned) m_samples.Insert(source, samples);
  }
  // Buffers of the same PCM share samples but not a voice, so each plays, stops and pans by
  // itself.
  auto voice = std::make_shared<Voice>();
  voice->data = std::move(samples);
  return std::make_shared<SoundBuffer>(m_mixer, std::move(voice));
}

std::unique_ptr<AudioStream> AudioDevice::CreateStream() {
  auto queue = std::make_shared<StreamQueue>();
  {
    // Held just for the registration; the new queue is empty and adds no sound until the first
    // Push.
    std::lock_guard<std::mutex> hold(m_mixer->Lock());
    m_mixer->AddStreamLocked(queue);
  }
  return std::make_unique<AudioStream>(m_mixer, std::move(queue));
}

std::size_t AudioDevice::PlayingBuffers() const {
  std::lock_guard<std::mutex> hold(m_mixer->Lock());
  return m_mixer->PlayingLocked();
}

std::size_t AudioDevice::PlayingOnce() const {
  std::lock_guard<std::mutex> hold(m_mixer->Lock());
  return m_mixer->PlayingOnceLocked();
}

bool AudioDevice::WaitWhilePlayingOnce(std::uint32_t maxMs) {
  // Looked at every few milliseconds: the wait ends within a slice of the
  // sound's end and never runs past the bound by more than one.
  constexpr std::uint32_t kSliceMs = 5;
  // The bound is checked before the step runs, so maxMs - waited can't wrap. With maxMs 12 and
  // exact passes the slices are 5, 5 and 2. The sounds are looked at before the bound, so one that
  // ends in the last slice still gives true. The lock isn't held during Pass, which leaves the
  // output free to mix.
  for (std::uint32_t waited = 0; PlayingOnce() > 0; waited += Pass(std::min(kSliceMs, maxMs - waited))) {
    if (waited >= maxMs) return false;
  }
  return true;
}

std::uint64_t AudioDevice::FramesMixed() const { return m_mixer->FramesMixed(); }

// NullAudioDevice.

NullAudioDevice::NullAudioDevice(int rate, std::size_t bufferFrames) : AudioDevice(rate), m_bufferFrames(bufferFrames) {}

std::vector<float> NullAudioDevice::Render(std::size_t frames) {
  std::vector<float> out(frames * 2);
  m_mixer->Mix(out.data(), frames);
  return out;
}

std::uint32_t NullAudioDevice::Pass(std::uint32_t ms) {
  // Whole frames are mixed; the part of a frame left over goes with the next pass.
  const std::uint64_t thousandths = std::uint64_t{ms} * static_cast<std::uint64_t>(Rate()) + m_passLeft;
  // At 44100 Hz, 5 ms are 220500 thousandths: 220 frames now and 500 left. The next 5 ms make
  // 221000, so 221 frames and nothing left, and short passes don't drift.
  m_passLeft = thousandths % 1000;
  Render(static_cast<std::size_t>(thousandths / 1000));
  return ms;
}

}  // namespace platform
