#pragma once
// A video's sound on the program's one sound output: a stream of the sound
// device's mixer, opened when the video starts and dropped when it ends, so
// that skipping the video silences it at once. The player converts the sound
// to the device's rate, so the stream plays it as it comes.
#include <memory>

#include "platform/video/VideoPlayer.h"

namespace platform {

class AudioStream;

class SoundDeviceSink final : public IVideoAudioSink {
 public:
  SoundDeviceSink();
  ~SoundDeviceSink() override;

  AudioFormat Format() const override;
  // Opens the program's output (the same one the game's sounds use later);
  // false when there is none.
  bool Begin() override;
  void Queue(const std::int16_t* samples, std::size_t frames) override;
  void End() override;

 private:
  std::unique_ptr<AudioStream> m_stream;
  int m_rate = 0;
};

}  // namespace platform
