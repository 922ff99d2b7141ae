#include "platform/video/VideoPlayer.h"

#include <algorithm>

namespace platform {

namespace {

// How long the player sleeps at most between two looks at the input, so
// that Escape and closing the window answer at once.
constexpr std::uint32_t kInputSliceMs = 10;
// No picture is held longer than this. A file whose times put the next picture
// further away (one damaged field of a stream header can turn 10 pictures a
// second into one an hour) has no timing worth following: its play ends there
// instead of keeping the start-up waiting on a still picture.
constexpr std::int64_t kMaxPictureGapMs = 10000;
// The sound is handed to the device at most this far ahead of the clock. A
// file with a long soundtrack over few pictures (a cover picture and an hour
// of music) would otherwise have all of it decoded into the device's queue at
// once; the decoder holds back the rest until it is due.
constexpr std::int64_t kSoundAheadMs = 2000;

// Waits until `due` (in the clock's milliseconds), looking at the input all
// the while; the input that ends the wait, or kNone.
IVideoScreen::Input WaitUntil(std::uint32_t due, IVideoScreen& screen, IVideoClock& clock) {
  for (;;) {
    const IVideoScreen::Input input = screen.Poll();
    if (input != IVideoScreen::Input::kNone) return input;
    const std::uint32_t now = clock.NowMs();
    const auto left = static_cast<std::int32_t>(due - now);  // the clock wraps
    if (left <= 0) return IVideoScreen::Input::kNone;
    clock.SleepMs(std::min<std::uint32_t>(static_cast<std::uint32_t>(left), kInputSliceMs));
  }
}

VideoEnd EndFor(IVideoScreen::Input input) {
  return input == IVideoScreen::Input::kClose ? VideoEnd::kClosed : VideoEnd::kSkipped;
}

}  // namespace

VideoResult PlayVideo(const std::string& path, IVideoScreen& screen, IVideoAudioSink* sink, IVideoClock& clock) {
  VideoDecoder decoder;
  AudioFormat format;
  if (sink != nullptr) format = sink->Format();
  VideoResult result;
  if (!decoder.Open(path, sink != nullptr ? &format : nullptr, &result.error)) return result;
  return PlayVideo(decoder, screen, sink, clock);
}

VideoResult PlayVideo(VideoDecoder& decoder, IVideoScreen& screen, IVideoAudioSink* sink, IVideoClock& clock) {
  VideoResult result;
  const bool sound = sink != nullptr && decoder.HasSound() && sink->Begin();
  const AudioFormat format = sound ? sink->Format() : AudioFormat{};
  const double frameRate = decoder.FrameRate() > 0 ? decoder.FrameRate() : 25.0;
  const auto frameMs = std::min(static_cast<std::int64_t>(1000.0 / frameRate + 0.5), kMaxPictureGapMs);

  const std::uint32_t start = clock.NowMs();
  auto dueAt = [start](std::int64_t ms) {
    return static_cast<std::uint32_t>(start + static_cast<std::uint32_t>(std::max<std::int64_t>(ms, 0)));
  };
  std::int64_t endMs = 0;  // when the last picture and the last sample have been seen and heard
  std::int64_t latestPictureMs = 0;
  for (;;) {
    const IVideoScreen::Input input = screen.Poll();
    if (input != IVideoScreen::Input::kNone) {
      result.end = EndFor(input);
      break;
    }
    const VideoDecoder::Item item = decoder.Next();
    if (item == VideoDecoder::Item::kPicture) {
      const std::int64_t at = decoder.PictureTimeMs();
      if (at - latestPictureMs > kMaxPictureGapMs) {
        result.end = VideoEnd::kDamaged;
        break;
      }
      latestPictureMs = std::max(latestPictureMs, at);
      endMs = std::max(endMs, at + frameMs);
      const std::uint32_t due = dueAt(at);
      const IVideoScreen::Input waited = WaitUntil(due, screen, clock);
      if (waited != IVideoScreen::Input::kNone) {
        result.end = EndFor(waited);
        break;
      }
      // A picture whose time has passed by more than a frame is left out, so
      // that a slow machine keeps up with the sound; the first never is.
      const auto late = static_cast<std::int32_t>(clock.NowMs() - due);
      if (result.picturesShown > 0 && late > frameMs) {
        ++result.picturesDropped;
        continue;
      }
      screen.Show(decoder.Picture());
      ++result.picturesShown;
    } else if (item == VideoDecoder::Item::kSound) {
      if (!sound) continue;
      const std::uint32_t due = dueAt(result.soundFrames * 1000 / format.sampleRate - kSoundAheadMs);
      if (static_cast<std::int32_t>(due - clock.NowMs()) > 0) {
        const IVideoScreen::Input waited = WaitUntil(due, screen, clock);
        if (waited != IVideoScreen::Input::kNone) {
          result.end = EndFor(waited);
          break;
        }
      }
      const std::vector<std::int16_t>& samples = decoder.Sound();
      const std::size_t frames = samples.size() / static_cast<std::size_t>(format.channels);
      sink->Queue(samples.data(), frames);
      result.soundFrames += static_cast<std::int64_t>(frames);
      endMs = std::max(endMs, result.soundFrames * 1000 / format.sampleRate);
    } else if (item == VideoDecoder::Item::kError) {
      result.end = VideoEnd::kDamaged;
      break;
    } else {
      // The last picture stays up for its time and the sound plays out.
      const IVideoScreen::Input waited = WaitUntil(dueAt(endMs), screen, clock);
      result.end = waited == IVideoScreen::Input::kNone ? VideoEnd::kEnded : EndFor(waited);
      break;
    }
  }
  if (sound) sink->End();
  return result;
}

}  // namespace platform
