#pragma once
// Reads a video file through FFmpeg's libraries: the first video stream as
// 32-bit pictures with their presentation times, and the first sound stream
// as interleaved 16-bit samples in the format the caller asks for. Only local
// files are read and only ordinary single-file containers are opened, so a
// file that names other files or addresses (a playlist) is not followed.
// FFmpeg stays inside this service: nothing in the header names it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/Image.h"

namespace platform {

struct AudioFormat {
  int sampleRate = 22050;
  int channels = 2;  // 1 or 2
};

// The largest picture accepted (in pixels each way after the pixel aspect is
// applied); larger streams count as not decodable.
constexpr int kMaxVideoSide = 4096;

class VideoDecoder {
 public:
  enum class Item {
    kPicture,  // `picture` and `pictureTimeMs` hold the next picture
    kSound,    // `sound` holds the next samples (interleaved, in the asked format)
    kEnd,      // the streams have ended
    kError,    // the data is damaged beyond what the decoder can pass over
  };

  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Opens a file. `sound` is the format wanted for the sound stream; null
  // ignores any sound. False with a reason in *error when the file cannot be
  // read or holds no decodable video stream.
  bool Open(const std::string& path, const AudioFormat* sound, std::string* error);
  // The same over bytes in memory (kept by the caller while the decoder lives).
  bool OpenMemory(const std::uint8_t* data, std::size_t size, const AudioFormat* sound, std::string* error);

  int Width() const;
  int Height() const;
  // Pictures per second as the file states it (0 when it states none).
  double FrameRate() const;
  bool HasSound() const;

  // Decodes up to the next picture or block of samples.
  Item Next();

  // The last picture decoded, 0xFFRRGGBB pixels, and its time from the start
  // of the stream in milliseconds.
  const ArgbImage& Picture() const { return m_picture; }
  std::int64_t PictureTimeMs() const { return m_pictureTimeMs; }
  // The samples of the last kSound item (frames × channels values).
  const std::vector<std::int16_t>& Sound() const { return m_sound; }

 private:
  struct Impl;
  bool Start(const AudioFormat* sound, std::string* error);

  std::unique_ptr<Impl> m_impl;
  ArgbImage m_picture;
  std::int64_t m_pictureTimeMs = 0;
  std::vector<std::int16_t> m_sound;
};

}  // namespace platform
