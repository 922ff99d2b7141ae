/*
 * Passes a video's 16-bit stereo sound to a stream on the program's audio output. Begin opens the
 * output and fixes the rate that Queue then pushes at; End drops what has not been played.
 */
#include "platform/video/SoundDeviceSink.h"

#include "platform/base/Trace.h"
#include "platform/sound/AudioDevice.h"

namespace platform {

SoundDeviceSink::SoundDeviceSink() = default;
SoundDeviceSink::~SoundDeviceSink() { End(); }

AudioFormat SoundDeviceSink::Format() const {
  if (m_rate > 0) return AudioFormat{m_rate, 2};
  const AudioDevice* device = AudioOutput();
  return AudioFormat{device != nullptr ? device->Rate() : 44100, 2};
}

bool SoundDeviceSink::Begin() {
  std::string error;
  AudioDevice* device = OpenAudioOutput(&error);
  if (device == nullptr) {
    Trace("video sound: %s\n", error.c_str());
    return false;
  }
  m_rate = device->Rate();
  m_stream = device->CreateStream();
  return m_stream != nullptr;
}

void SoundDeviceSink::Queue(const std::int16_t* samples, std::size_t frames) {
  if (!m_stream || frames == 0) return;
  m_stream->Push(PcmFormat{SampleType::kS16, 2, m_rate}, samples, frames * 2 * sizeof(std::int16_t));
}

void SoundDeviceSink::End() {
  // Without a stream there is nothing to end, so the destructor may follow an earlier End.
  if (!m_stream) return;
  m_stream->Clear();
  m_stream.reset();
}

}  // namespace platform
