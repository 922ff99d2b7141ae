/*
 * Sums voices and streams into one stereo block per Mix call, then clamps the sum. Under one hold
 * of the lock, voices are mixed first, finished ones leave the list, and streams follow. The
 * methods ending in Locked edit those same lists for a caller that already holds the lock; the
 * master volume methods take it themselves, so they must not be called with it held.
 */
#include "platform/sound/Mixer.h"

#include <algorithm>

#include "platform/sound/Pcm.h"

namespace platform {

Mixer::Mixer(int rate) : m_rate(rate) {}

void Mixer::Mix(float* out, std::size_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  {
    std::lock_guard<std::mutex> hold(m_lock);
    for (const std::shared_ptr<Voice>& voice : m_voices) MixVoice(*voice, out, frames, m_masterGain);
    // A voice that played through leaves the list; it stays stopped at its end.
    std::erase_if(m_voices, [](const std::shared_ptr<Voice>& v) { return !v->playing; });
    for (const std::shared_ptr<StreamQueue>& stream : m_streams) MixStream(*stream, out, frames);
  }
  // Clamped only once everything is added, and outside the lock, as only the caller's buffer is
  // touched: 0.8 and 0.5 sum to 1.3 and leave as 1.
  for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  m_framesMixed.fetch_add(frames, std::memory_order_relaxed);
}

void Mixer::MixVoice(Voice& voice, float* out, std::size_t frames, float master) {
  const VoiceSamples& data = *voice.data;
  const std::size_t length = data.Frames();
  const float left = voice.gainLeft * master;
  const float right = voice.gainRight * master;
  std::size_t done = 0;
  while (done < frames && voice.playing) {
    if (voice.position >= length) {
      // An empty buffer stops even when looping; otherwise each run would be 0 frames and the loop
      // would never end.
      if (!voice.looping || length == 0) {
        voice.playing = false;
        break;
      }
      voice.position = 0;
    }
    // A run ends with the block or with the samples, whichever is nearer. A looping voice of 100
    // frames at position 90 fills a 256-frame block in runs of 10, 100, 100 and 46.
    const std::size_t run = std::min(frames - done, length - voice.position);
    float* o = out + done * 2;
    if (data.channels == 1) {
      const float* s = data.samples.data() + voice.position;
      for (std::size_t i = 0; i < run; ++i) {
        o[2 * i] += s[i] * left;
        o[2 * i + 1] += s[i] * right;
      }
    } else {
      const float* s = data.samples.data() + voice.position * 2;
      for (std::size_t i = 0; i < run; ++i) {
        o[2 * i] += s[2 * i] * left;
        o[2 * i + 1] += s[2 * i + 1] * right;
      }
    }
    voice.position += run;
    done += run;
    if (voice.position >= length && !voice.looping) voice.playing = false;
  }
}

void Mixer::MixStream(StreamQueue& stream, float* out, std::size_t frames) {
  if (stream.paused) return;
  // A stream that runs dry plays silence until more arrives.
  const std::size_t take = std::min(frames, stream.QueuedFrames());
  const float* s = stream.frames.data() + stream.read;
  for (std::size_t i = 0; i < take * 2; ++i) out[i] += s[i] * stream.gain;
  stream.read += take * 2;
  // Drop what was played once it is the bigger part, so that the queue does
  // not grow without end while the front is kept cheap to read.
  if (stream.read > 0 && stream.read * 2 >= stream.frames.size()) {
    // No more samples move down than were played since `read` was last 0: with 6000 of 10000
    // taken, 4000 move.
    stream.frames.erase(stream.frames.begin(), stream.frames.begin() + static_cast<std::ptrdiff_t>(stream.read));
    stream.read = 0;
  }
}

// The playing flag mirrors membership in m_voices, so starting a playing voice adds no second
// entry, which would mix it twice. A voice stopped midway resumes there; one at its end starts
// over.
void Mixer::StartLocked(const std::shared_ptr<Voice>& voice, bool looping) {
  voice->looping = looping;
  if (voice->position >= voice->data->Frames()) voice->position = 0;
  if (!voice->playing) {
    voice->playing = true;
    m_voices.push_back(voice);
  }
}

// The position is kept, for StartLocked to resume from; a voice that is not in the list is left
// alone.
void Mixer::StopLocked(const Voice* voice) {
  std::erase_if(m_voices, [voice](const std::shared_ptr<Voice>& v) {
    if (v.get() != voice) return false;
    v->playing = false;
    return true;
  });
}

std::size_t Mixer::PlayingOnceLocked() const {
  return static_cast<std::size_t>(
      std::count_if(m_voices.begin(), m_voices.end(), [](const std::shared_ptr<Voice>& v) { return !v->looping; }));
}

void Mixer::AddStreamLocked(const std::shared_ptr<StreamQueue>& stream) { m_streams.push_back(stream); }

void Mixer::RemoveStreamLocked(const StreamQueue* stream) {
  std::erase_if(m_streams, [stream](const std::shared_ptr<StreamQueue>& s) { return s.get() == stream; });
}

void Mixer::SetMasterVolume(std::int32_t volume) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_masterVolume = ClampVolume(volume);
  m_masterGain = AttenuationGain(m_masterVolume);
}

std::int32_t Mixer::MasterVolume() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_masterVolume;
}

}  // namespace platform
