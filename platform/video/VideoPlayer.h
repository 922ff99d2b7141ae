#pragma once
// Plays a video file to its end or until the user stops it: pictures shown
// at the times the file gives them, sound handed to the game's sound device
// as it is decoded but never more than 2 s ahead of its time, input looked at
// on every round. The end of the streams,
// a decoder error and a picture more than 10 s after the one before (times
// gone wrong) all end the play, and no picture stays up longer than that, so
// a damaged file can never hold the caller up; a file that cannot be opened
// plays nothing at all.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/video/VideoDecoder.h"
#include "platform/window/Image.h"

namespace platform {

// Where a video's sound goes: a stream of interleaved 16-bit samples played
// by the sound device after what was queued before.
class IVideoAudioSink {
 public:
  virtual ~IVideoAudioSink() = default;
  // The format the device takes; the player converts to it.
  virtual AudioFormat Format() const = 0;
  // Starts a stream; false when there is no device to hear it on.
  virtual bool Begin() = 0;
  virtual void Queue(const std::int16_t* samples, std::size_t frames) = 0;
  // Ends the stream, dropping whatever has not been heard yet.
  virtual void End() = 0;
};

// Where the pictures are shown and where the user's wishes come from.
class IVideoScreen {
 public:
  enum class Input {
    kNone,
    kSkip,   // the user asked to skip (Escape)
    kClose,  // the window is being closed
  };
  virtual ~IVideoScreen() = default;
  virtual void Show(const ArgbImage& picture) = 0;
  // Takes the input that came in since the last call; never waits.
  virtual Input Poll() = 0;
};

// The player's sense of time.
class IVideoClock {
 public:
  virtual ~IVideoClock() = default;
  virtual std::uint32_t NowMs() = 0;
  virtual void SleepMs(std::uint32_t ms) = 0;
};

enum class VideoEnd {
  kNotPlayable,  // missing, unreadable or without a decodable video stream
  kEnded,        // played to its end
  kDamaged,      // stopped at data the decoder could not pass, or at times no picture can keep
  kSkipped,
  kClosed,
};

struct VideoResult {
  VideoEnd end = VideoEnd::kNotPlayable;
  int picturesShown = 0;
  int picturesDropped = 0;  // decoded too late to be worth showing
  std::int64_t soundFrames = 0;  // sample frames handed to the sink
  std::string error;        // why a file was not playable
};

// Plays a file; `sink` may be null (the video is then silent).
VideoResult PlayVideo(const std::string& path, IVideoScreen& screen, IVideoAudioSink* sink, IVideoClock& clock);
// The same for a decoder already opened.
VideoResult PlayVideo(VideoDecoder& decoder, IVideoScreen& screen, IVideoAudioSink* sink, IVideoClock& clock);

}  // namespace platform
