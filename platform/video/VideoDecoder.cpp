/*
 * Turns a video container, read from a file or from memory, into 32-bit pictures and blocks of
 * 16-bit samples with FFmpeg. Open and OpenMemory differ only in where the bytes come from; both
 * hand over to Start, which sets up the decoders and the resampler. Next then moves packets from
 * the container into the decoders and returns one item per call, leaving the result in m_picture
 * or m_sound. All FFmpeg state sits in Impl; a failed open drops it, after which the size and rate
 * read 0 and Next gives kError.
 */
#include "platform/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <mutex>

#include "platform/base/Trace.h"

namespace platform {

namespace {

// Containers that hold their streams in the one file. Playlists and
// concatenation lists are left out: they would make the decoder open other
// files named inside the data.
constexpr const char* kContainers = "avi,mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,ogg,mpeg,mpegts,flv,asf";

// The read buffer for input from memory.
constexpr int kMemoryBlock = 32 * 1024;

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// FFmpeg's own messages about a damaged file are diagnostics like the
// game's trace lines: seen only with KORVALEN_TRACE=1.
void LogToTrace(void* context, int level, const char* format, va_list args) {
  // FFmpeg's levels grow as messages matter less, so this keeps warnings and errors and drops
  // information and debug output.
  if (level > AV_LOG_WARNING || !TraceEnabled()) return;
  char line[1024];
  // Set anew for each call, so every message gets the prefix naming its FFmpeg component. A
  // message longer than the line is cut off.
  int prefix = 1;
  av_log_format_line2(context, level, format, args, line, sizeof line, &prefix);
  Trace("%s", line);
}

void RouteLogOnce() {
  // The log callback is one setting for the whole process, and decoders may be opened on several
  // threads, so it is installed a single time.
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_callback(&LogToTrace); });
}

// A read position over bytes that belong to the caller; nothing is copied up front. Position never
// exceeds size, which keeps the unsigned subtraction in Read from wrapping.
struct MemoryInput {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;

  static int Read(void* opaque, std::uint8_t* buffer, int wanted) {
    auto* m = static_cast<MemoryInput*>(opaque);
    const std::size_t left = m->size - m->position;
    // FFmpeg wants the end reported as this code, not as a read of 0 bytes.
    if (left == 0) return AVERROR_EOF;
    // A negative count has to become 0 before the cast, or it would turn into a huge unsigned
    // number.
    const std::size_t n = std::min(left, static_cast<std::size_t>(std::max(wanted, 0)));
    std::memcpy(buffer, m->data + m->position, n);
    m->position += n;
    return static_cast<int>(n);
  }

  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto* m = static_cast<MemoryInput*>(opaque);
    // FFmpeg may add this flag to any origin; left in, it would defeat the comparisons below.
    whence &= ~AVSEEK_FORCE;
    // Asks for the total size and must leave the position alone.
    if (whence == AVSEEK_SIZE) return static_cast<std::int64_t>(m->size);
    std::int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<std::int64_t>(m->position);
    if (whence == SEEK_END) base = static_cast<std::int64_t>(m->size);
    // Bounding the offset by the size first keeps the sum below from overflowing. With 100 bytes
    // at position 40, an offset of -50 passes here, gives target -10 and is refused below, the
    // position unchanged.
    if (offset > static_cast<std::int64_t>(m->size) || offset < -static_cast<std::int64_t>(m->size)) return -1;
    const std::int64_t target = base + offset;
    if (target < 0 || target > static_cast<std::int64_t>(m->size)) return -1;
    m->position = static_cast<std::size_t>(target);
    return target;
  }
};

}  // namespace

// Owns every FFmpeg object of one opened video. The I/O context keeps a pointer to `memory`, so an
// Impl must stay at its address while open; the unique_ptr sees to that.
struct VideoDecoder::Impl {
  AVFormatContext* format = nullptr;
  AVIOContext* io = nullptr;
  MemoryInput memory;

  int videoStream = -1;
  AVCodecContext* video = nullptr;
  int audioStream = -1;
  AVCodecContext* audio = nullptr;

  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  // Meaningful only while `audio` and `resampler` are set; Start fills the three together.
  AudioFormat soundFormat;

  AVPacket* packet = nullptr;
  // Shared by both decoders, so Next releases its contents before returning or going round again.
  AVFrame* frame = nullptr;

  int displayWidth = 0;
  int displayHeight = 0;
  double frameRate = 0.0;
  // The zero point of the picture times: the timestamp of the first picture that has one.
  std::int64_t firstTimestamp = AV_NOPTS_VALUE;
  std::int64_t picturesDecoded = 0;

  bool inputEnded = false;   // no more packets: the decoders are being drained
  bool inputFailed = false;  // ... because reading failed
  bool videoDrained = false;
  bool audioDrained = false;
  bool resamplerFlushed = false;

  // Runs after a half-finished open too, since each of these calls accepts null. The format
  // context goes before the I/O context it reads through. The buffer is freed through io because
  // FFmpeg may have replaced the one first allocated.
  ~Impl() {
    sws_freeContext(scaler);
    swr_free(&resampler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_close_input(&format);
    if (io != nullptr) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& path, const AudioFormat* sound, std::string* error) {
  RouteLogOnce();
  m_impl = std::make_unique<Impl>();
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set(&options, "format_whitelist", kContainers, 0);
  // The "file:" scheme keeps a colon in the path from being read as another protocol.
  const std::string url = "file:" + path;
  const int opened = avformat_open_input(&m_impl->format, url.c_str(), nullptr, &options);
  // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success and
  // failure alike.
  av_dict_free(&options);
  if (opened < 0) {
    if (error) *error = path + ": " + AvError(opened);
    m_impl.reset();
    return false;
  }
  return Start(sound, error);
}

bool VideoDecoder::OpenMemory(const std::uint8_t* data, std::size_t size, const AudioFormat* sound,
                              std::string* error) {
  RouteLogOnce();
  m_impl = std::make_unique<Impl>();
  m_impl->memory = MemoryInput{data, size, 0};
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kMemoryBlock));
  m_impl->io = buffer ? avio_alloc_context(buffer, kMemoryBlock, 0, &m_impl->memory, &MemoryInput::Read, nullptr,
                                           &MemoryInput::Seek)
                      : nullptr;
  m_impl->format = m_impl->io ? avformat_alloc_context() : nullptr;
  if (m_impl->format == nullptr) {
    // Until an I/O context exists the buffer is still ours; afterwards ~Impl frees it through that
    // context.
    if (m_impl->io == nullptr) av_free(buffer);
    if (error) *error = "out of memory";
    m_impl.reset();
    return false;
  }
  m_impl->format->pb = m_impl->io;
  // Marks the I/O context as the caller's, so closing the format leaves it for ~Impl.
  m_impl->format->flags |= AVFMT_FLAG_CUSTOM_IO;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "format_whitelist", kContainers, 0);
  const int opened = avformat_open_input(&m_impl->format, nullptr, nullptr, &options);
  av_dict_free(&options);
  if (opened < 0) {
    // A failed open frees the format context but not our I/O context.
    if (error) *error = AvError(opened);
    m_impl.reset();
    return false;
  }
  return Start(sound, error);
}

// Finishes either kind of open. `fail` destroys the Impl that `d` refers to, so its result must be
// returned at once with no further use of `d`.
bool VideoDecoder::Start(const AudioFormat* sound, std::string* error) {
  Impl& d = *m_impl;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    m_impl.reset();
    return false;
  };
  const int info = avformat_find_stream_info(d.format, nullptr);
  if (info < 0) return fail("no stream information: " + AvError(info));

  const AVCodec* videoCodec = nullptr;
  d.videoStream = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &videoCodec, 0);
  if (d.videoStream < 0 || videoCodec == nullptr) return fail("no decodable video stream");
  AVStream* stream = d.format->streams[d.videoStream];
  const AVCodecParameters* par = stream->codecpar;
  // Checked before a decoder is allocated; Next checks again, because a frame can have another
  // size than the header states.
  if (par->width <= 0 || par->height <= 0 || par->width > kMaxVideoSide || par->height > kMaxVideoSide) {
    return fail("unsupported picture size");
  }
  d.video = avcodec_alloc_context3(videoCodec);
  if (d.video == nullptr || avcodec_parameters_to_context(d.video, par) < 0) return fail("out of memory");
  // Tells the decoder which unit the packets' timestamps are in.
  d.video->pkt_timebase = stream->time_base;
  const int videoOpen = avcodec_open2(d.video, videoCodec, nullptr);
  if (videoOpen < 0) return fail("cannot open the video decoder: " + AvError(videoOpen));

  AVRational rate = av_guess_frame_rate(d.format, stream, nullptr);
  // An unknown rate stays 0, and Next then counts time at 25 pictures a second.
  if (rate.num > 0 && rate.den > 0) d.frameRate = av_q2d(rate);

  if (sound != nullptr && sound->sampleRate > 0 && (sound->channels == 1 || sound->channels == 2)) {
    const AVCodec* audioCodec = nullptr;
    const int found = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, d.videoStream, &audioCodec, 0);
    if (found >= 0 && audioCodec != nullptr) {
      AVStream* as = d.format->streams[found];
      AVCodecContext* ac = avcodec_alloc_context3(audioCodec);
      if (ac != nullptr && avcodec_parameters_to_context(ac, as->codecpar) >= 0 &&
          avcodec_open2(ac, audioCodec, nullptr) >= 0) {
        AVChannelLayout in{};
        // Some streams give only a channel count; the resampler needs a real layout, so the usual
        // one for that count is taken.
        if (ac->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
          av_channel_layout_default(&in, ac->ch_layout.nb_channels);
        } else {
          av_channel_layout_copy(&in, &ac->ch_layout);
        }
        AVChannelLayout out{};
        av_channel_layout_default(&out, sound->channels);
        SwrContext* swr = nullptr;
        if (ac->sample_rate > 0 && in.nb_channels > 0 &&
            swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, sound->sampleRate, &in, ac->sample_fmt,
                                ac->sample_rate, 0, nullptr) >= 0 &&
            swr_init(swr) >= 0) {
          // Ownership passes to Impl only when every step has worked. The nulls then turn the
          // clean-up below into a no-op; after a failure it frees what was made.
          d.audio = ac;
          d.audioStream = found;
          d.resampler = swr;
          d.soundFormat = *sound;
          ac = nullptr;
          swr = nullptr;
        }
        swr_free(&swr);
        av_channel_layout_uninit(&in);
        av_channel_layout_uninit(&out);
      }
      // A sound stream that cannot be decoded leaves the video silent.
      avcodec_free_context(&ac);
    }
  }
  // Without sound this side counts as finished from the start; otherwise Next would ask a null
  // decoder for frames.
  if (d.audio == nullptr) d.audioDrained = true;

  d.packet = av_packet_alloc();
  d.frame = av_frame_alloc();
  if (d.packet == nullptr || d.frame == nullptr) return fail("out of memory");
  d.displayWidth = par->width;
  d.displayHeight = par->height;
  return true;
}

int VideoDecoder::Width() const { return m_impl ? m_impl->displayWidth : 0; }
int VideoDecoder::Height() const { return m_impl ? m_impl->displayHeight : 0; }
double VideoDecoder::FrameRate() const { return m_impl ? m_impl->frameRate : 0.0; }
bool VideoDecoder::HasSound() const { return m_impl && m_impl->audio != nullptr; }

// Each round first empties the decoders and only then reads one more packet. The picture stays
// until the next kPicture and the samples until the next sound frame is converted. Calls after the
// end give the same kEnd or kError again.
VideoDecoder::Item VideoDecoder::Next() {
  if (!m_impl) return Item::kError;
  Impl& d = *m_impl;
  for (;;) {
    // Pictures first, then samples, from what the decoders already hold.
    if (!d.videoDrained) {
      const int got = avcodec_receive_frame(d.video, d.frame);
      if (got == 0) {
        const AVFrame* f = d.frame;
        int width = f->width;
        const int height = f->height;
        const AVRational sar = av_guess_sample_aspect_ratio(d.format, d.format->streams[d.videoStream], d.frame);
        // Non-square pixels are evened out by changing the width alone: 720 pixels at 16:15 become
        // 768. An unknown aspect has a zero part and changes nothing.
        if (sar.num > 0 && sar.den > 0 && sar.num != sar.den) {
          width = static_cast<int>(av_rescale(width, sar.num, sar.den));
        }
        // The aspect can push a width past the limit: 4000 at 2:1 would be 8000, over 4096.
        if (width <= 0 || height <= 0 || width > kMaxVideoSide || height > kMaxVideoSide) {
          av_frame_unref(d.frame);
          return Item::kError;
        }
        // Nearest-pixel scaling: only the pixel aspect changes the size, and
        // the window scales by whole factors, so the picture stays sharp.
        d.scaler = sws_getCachedContext(d.scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), width,
                                        height, AV_PIX_FMT_RGB32, SWS_POINT, nullptr, nullptr, nullptr);
        // The cached context is reused while sizes and format stay the same and replaced when they
        // change, so a size change in mid-stream needs no other handling.
        if (d.scaler == nullptr) {
          av_frame_unref(d.frame);
          return Item::kError;
        }
        m_picture.width = width;
        m_picture.height = height;
        m_picture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(m_picture.pixels.data()), nullptr, nullptr, nullptr};
        // Rows are packed without padding, 4 bytes a pixel, to match the vector.
        int strides[4] = {width * 4, 0, 0, 0};
        sws_scale(d.scaler, f->data, f->linesize, 0, height, planes, strides);
        // Makes every pixel opaque, whatever the conversion left in the top byte.
        for (std::uint32_t& p : m_picture.pixels) p |= 0xFF000000u;

        std::int64_t ts = f->best_effort_timestamp;
        const AVRational tb = d.format->streams[d.videoStream]->time_base;
        if (ts != AV_NOPTS_VALUE && d.firstTimestamp == AV_NOPTS_VALUE) d.firstTimestamp = ts;
        if (ts != AV_NOPTS_VALUE && tb.num > 0 && tb.den > 0) {
          // In units of 1/25 s with a first timestamp of 50, a picture at 53 gets 3 × 1000 / 25 =
          // 120 ms.
          m_pictureTimeMs = av_rescale_q(ts - d.firstTimestamp, tb, AVRational{1, 1000});
        } else {
          const double rate = d.frameRate > 0 ? d.frameRate : 25.0;
          // Without a timestamp the count of earlier pictures sets the time: after 7 pictures at
          // 10 a second, 700 ms.
          m_pictureTimeMs = static_cast<std::int64_t>(static_cast<double>(d.picturesDecoded) * 1000.0 / rate);
        }
        // A timestamp before the first one would give a negative time.
        m_pictureTimeMs = std::max<std::int64_t>(m_pictureTimeMs, 0);
        ++d.picturesDecoded;
        av_frame_unref(d.frame);
        return Item::kPicture;
      }
      // After the end of input EAGAIN counts as drained too: no packet will come to satisfy it,
      // and the loop would spin.
      if (got == AVERROR_EOF || (got == AVERROR(EAGAIN) && d.inputEnded)) {
        d.videoDrained = true;
      } else if (got != AVERROR(EAGAIN)) {
        return Item::kError;
      }
    }
    if (!d.audioDrained) {
      const int got = avcodec_receive_frame(d.audio, d.frame);
      if (got == 0) {
        // An upper bound that includes samples the resampler still holds from earlier frames.
        const int capacity = swr_get_out_samples(d.resampler, d.frame->nb_samples);
        if (capacity < 0) {
          av_frame_unref(d.frame);
          return Item::kError;
        }
        m_sound.resize(static_cast<std::size_t>(capacity) * static_cast<std::size_t>(d.soundFormat.channels));
        std::uint8_t* out = reinterpret_cast<std::uint8_t*>(m_sound.data());
        const int made = swr_convert(d.resampler, &out, capacity, const_cast<const std::uint8_t**>(d.frame->extended_data),
                                     d.frame->nb_samples);
        av_frame_unref(d.frame);
        if (made < 0) return Item::kError;
        // Cut to what was really made: 512 stereo frames are 1024 values.
        m_sound.resize(static_cast<std::size_t>(made) * static_cast<std::size_t>(d.soundFormat.channels));
        // The resampler may keep all of a short frame for later; no empty block is returned then.
        if (made > 0) return Item::kSound;
        continue;
      }
      if (got == AVERROR_EOF || (got == AVERROR(EAGAIN) && d.inputEnded)) {
        d.audioDrained = true;
      } else if (got != AVERROR(EAGAIN)) {
        return Item::kError;
      }
    }
    if (d.videoDrained && d.audioDrained) {
      if (d.resampler != nullptr && !d.resamplerFlushed) {
        // Set before the flush, so the tail comes out once and the next call reaches the end.
        d.resamplerFlushed = true;
        const int capacity = swr_get_out_samples(d.resampler, 0);
        if (capacity > 0) {
          m_sound.resize(static_cast<std::size_t>(capacity) * static_cast<std::size_t>(d.soundFormat.channels));
          std::uint8_t* out = reinterpret_cast<std::uint8_t*>(m_sound.data());
          const int made = swr_convert(d.resampler, &out, capacity, nullptr, 0);
          if (made > 0) {
            m_sound.resize(static_cast<std::size_t>(made) * static_cast<std::size_t>(d.soundFormat.channels));
            return Item::kSound;
          }
        }
      }
      // A read error is reported only now, after everything decoded before it has been handed out.
      return d.inputFailed ? Item::kError : Item::kEnd;
    }

    // Once the input has ended every pass above takes a picture or marks a
    // decoder drained, so this ends.
    if (d.inputEnded) continue;

    const int read = av_read_frame(d.format, d.packet);
    if (read < 0) {
      d.inputEnded = true;
      d.inputFailed = read != AVERROR_EOF;
      // What the decoders still hold is shown before the end.
      avcodec_send_packet(d.video, nullptr);
      // A null packet switches a decoder to draining, which makes it release the frames it was
      // holding back.
      if (d.audio != nullptr) avcodec_send_packet(d.audio, nullptr);
      continue;
    }
    int sent = 0;
    // Packets of other streams are sent nowhere; `sent` stays 0 and they are just released.
    if (d.packet->stream_index == d.videoStream) {
      sent = avcodec_send_packet(d.video, d.packet);
    } else if (d.packet->stream_index == d.audioStream && d.audio != nullptr) {
      sent = avcodec_send_packet(d.audio, d.packet);
    }
    av_packet_unref(d.packet);
    // EAGAIN cannot happen here: every frame the decoder held was taken above.
    if (sent < 0 && sent != AVERROR(EAGAIN)) return Item::kError;
  }
}

}  // namespace platform
