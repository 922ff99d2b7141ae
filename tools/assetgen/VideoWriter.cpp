/*
 * Turns painted RGB pictures and 16-bit PCM sound into an AVI file held in memory, with MPEG-4
 * video and uncompressed audio, through FFmpeg. EncodeAvi drives one Encoder: Open sets up the
 * muxer and codecs and writes the header, sound and pictures are then fed in by turns, and Finish
 * flushes both codecs and writes the trailer before Take hands over the bytes. Packets from either
 * codec pass through Drain to the interleaving muxer, whose output lands in an Output by way of
 * its write and seek callbacks.
 */
#include "tools/assetgen/VideoWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstring>

namespace assetgen {

namespace {

// Used twice, and both uses must agree: as the muxer's preload, in microseconds (250 * 1000), and
// as the lead with which EncodeAvi feeds sound before pictures.
constexpr int kSoundAheadMs = 250;

// The muxer writes through this into memory and seeks back to fill in sizes.
struct Output {
  Bytes bytes;
  // Where the next Write lands. Seek may set it past the end of bytes; the following Write then
  // grows the vector and the gap is filled with zeros.
  std::size_t position = 0;

  static int Write(void* opaque, std::uint8_t* data, int size) {  // not const before FFmpeg 6
    auto* o = static_cast<Output*>(opaque);
    const std::size_t end = o->position + static_cast<std::size_t>(size);
    // Grows only when the write passes the end, so patching a size field in the header overwrites
    // it in place and keeps what follows.
    if (o->bytes.size() < end) o->bytes.resize(end);
    std::memcpy(o->bytes.data() + o->position, data, static_cast<std::size_t>(size));
    o->position = end;
    return size;
  }

  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto* o = static_cast<Output*>(opaque);
    // AVSEEK_FORCE is only a hint ORed into whence; left in, it would make the comparisons below
    // fail.
    whence &= ~AVSEEK_FORCE;
    // A query for the size, not a move: position stays as it is.
    if (whence == AVSEEK_SIZE) return static_cast<std::int64_t>(o->bytes.size());
    std::int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<std::int64_t>(o->position);
    if (whence == SEEK_END) base = static_cast<std::int64_t>(o->bytes.size());
    if (base + offset < 0) return -1;
    o->position = static_cast<std::size_t>(base + offset);
    return base + offset;
  }
};

std::string AvError(const char* what, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return std::string(what) + ": " + text;
}

// BT.601 studio range, as decoders turn it back into colours.
void ToYuv420(const std::vector<std::uint32_t>& rgb, int width, int height, AVFrame* frame) {
  // Pixels are packed as 0xRRGGBB, row by row without padding; the top byte is ignored.
  auto r = [&](int x, int y) { return static_cast<int>((rgb[std::size_t(y) * width + x] >> 16) & 0xFF); };
  auto g = [&](int x, int y) { return static_cast<int>((rgb[std::size_t(y) * width + x] >> 8) & 0xFF); };
  auto b = [&](int x, int y) { return static_cast<int>(rgb[std::size_t(y) * width + x] & 0xFF); };
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = frame->data[0] + std::ptrdiff_t(y) * frame->linesize[0];
    for (int x = 0; x < width; ++x) {
      // Fixed point with 8 fraction bits; the 128 rounds. White gives (220 * 255 + 128) >> 8 =
      // 219, plus 16 is 235, and black gives 16, so the result stays within a byte.
      row[x] = static_cast<std::uint8_t>(((66 * r(x, y) + 129 * g(x, y) + 25 * b(x, y) + 128) >> 8) + 16);
    }
  }
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* u = frame->data[1] + std::ptrdiff_t(y) * frame->linesize[1];
    std::uint8_t* v = frame->data[2] + std::ptrdiff_t(y) * frame->linesize[2];
    for (int x = 0; x < width / 2; ++x) {
      // Each chroma sample covers a block of 2 by 2 pixels, averaged with rounding. The block is
      // complete only because Open refuses odd widths and heights.
      int sr = 0, sg = 0, sb = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          sr += r(2 * x + dx, 2 * y + dy);
          sg += g(2 * x + dx, 2 * y + dy);
          sb += b(2 * x + dx, 2 * y + dy);
        }
      }
      sr = (sr + 2) / 4;
      sg = (sg + 2) / 4;
      sb = (sb + 2) / 4;
      // The weights of each line add up to zero, so any grey gives exactly 128. Pure red gives v =
      // ((112 * 255 + 128) >> 8) + 128 = 240, the top of the range; negative sums rely on an
      // arithmetic right shift.
      u[x] = static_cast<std::uint8_t>(((-38 * sr - 74 * sg + 112 * sb + 128) >> 8) + 128);
      v[x] = static_cast<std::uint8_t>(((112 * sr - 94 * sg - 18 * sb + 128) >> 8) + 128);
    }
  }
}

// Owns the FFmpeg objects of one file. Call Open first, then AddPicture and AddSound with rising
// times, then Finish once, then Take. After a failed call the object is only fit to be destroyed.
class Encoder {
 public:
  // Also runs after an Open that stopped halfway: the pointers start out null, and these free
  // functions accept that. The format context does not own a custom I/O context, so that is freed
  // separately, and its buffer is taken from m_io because libavformat may have replaced the one
  // Open allocated.
  ~Encoder() {
    avcodec_free_context(&m_video);
    avcodec_free_context(&m_audio);
    av_frame_free(&m_picture);
    av_frame_free(&m_samples);
    av_packet_free(&m_packet);
    avformat_free_context(m_format);
    if (m_io != nullptr) {
      av_freep(&m_io->buffer);
      avio_context_free(&m_io);
    }
  }

  bool Open(const VideoSpec& spec, std::string* error);
  bool AddPicture(const std::vector<std::uint32_t>& rgb, std::int64_t index, std::string* error);
  bool AddSound(const std::int16_t* samples, int frames, std::int64_t firstFrame, std::string* error);
  bool Finish(std::string* error);
  // Useful only after Finish, which completes the sizes and flushes the I/O buffer into m_output.
  // Leaves the encoder without its bytes.
  Bytes Take() { return std::move(m_output.bytes); }

 private:
  bool Drain(AVCodecContext* codec, AVStream* stream, std::string* error);

  VideoSpec m_spec;
  // Open gives this member's address to the I/O context, so an Encoder must stay where it is from
  // then on.
  Output m_output;
  AVIOContext* m_io = nullptr;
  AVFormatContext* m_format = nullptr;
  AVCodecContext* m_video = nullptr;
  AVCodecContext* m_audio = nullptr;
  AVStream* m_videoStream = nullptr;
  AVStream* m_audioStream = nullptr;
  AVFrame* m_picture = nullptr;
  AVFrame* m_samples = nullptr;
  AVPacket* m_packet = nullptr;
};

bool Encoder::Open(const VideoSpec& spec, std::string* error) {
  m_spec = spec;
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // Later code relies on these checks: 4:2:0 chroma halves both dimensions, and EncodeAvi divides
  // by the channel count and the picture rate.
  if (spec.width <= 0 || spec.height <= 0 || spec.width % 2 != 0 || spec.height % 2 != 0 || spec.framesPerSecond <= 0 ||
      spec.sampleRate <= 0 || (spec.channels != 1 && spec.channels != 2)) {
    return fail("bad video format");
  }
  if (avformat_alloc_output_context2(&m_format, nullptr, "avi", nullptr) < 0 || m_format == nullptr) {
    return fail("no AVI muxer");
  }
  constexpr int kBlock = 64 * 1024;
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBlock));
  if (buffer == nullptr) return fail("out of memory");
  // On success the I/O context takes over the buffer; until then it belongs to this function,
  // hence the av_free on failure. The 1 makes the context writable.
  m_io = avio_alloc_context(buffer, kBlock, 1, &m_output, nullptr, &Output::Write, &Output::Seek);
  if (m_io == nullptr) {
    av_free(buffer);
    return fail("out of memory");
  }
  m_format->pb = m_io;
  m_format->flags |= AVFMT_FLAG_BITEXACT;
  // The sound lies a little ahead of the pictures in the file, so that a
  // player that reads in file order has it queued before it is heard.
  m_format->audio_preload = static_cast<int>(kSoundAheadMs * 1000);

  const AVCodec* mpeg4 = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
  if (mpeg4 == nullptr || pcm == nullptr) return fail("no MPEG-4 or PCM encoder");

  m_video = avcodec_alloc_context3(mpeg4);
  if (m_video == nullptr) return fail("out of memory");
  m_video->width = spec.width;
  m_video->height = spec.height;
  // One tick per picture, so a picture's index serves directly as its timestamp.
  m_video->time_base = AVRational{1, spec.framesPerSecond};
  m_video->framerate = AVRational{spec.framesPerSecond, 1};
  m_video->pix_fmt = AV_PIX_FMT_YUV420P;
  m_video->color_range = AVCOL_RANGE_MPEG;
  m_video->colorspace = AVCOL_SPC_SMPTE170M;
  m_video->gop_size = spec.keyInterval;
  // Without B-frames, packets leave the encoder in display order.
  m_video->max_b_frames = 0;
  m_video->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_QSCALE;
  // With the QSCALE flag this is a fixed quantiser instead of a bit rate, given in lambda units.
  // Lower is finer; values outside 2 to 31 are clamped.
  m_video->global_quality = FF_QP2LAMBDA * std::clamp(spec.quality, 2, 31);
  m_video->thread_count = 1;
  // The plain C transforms: the optimised ones may differ between processors.
  m_video->dct_algo = FF_DCT_INT;
  m_video->idct_algo = FF_IDCT_SIMPLE;
  // Must be set before avcodec_open2, which decides there where the codec headers go.
  if (m_format->oformat->flags & AVFMT_GLOBALHEADER) m_video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int r = avcodec_open2(m_video, mpeg4, nullptr);
  if (r < 0) return fail(AvError("MPEG-4 encoder", r));

  m_audio = avcodec_alloc_context3(pcm);
  if (m_audio == nullptr) return fail("out of memory");
  m_audio->sample_fmt = AV_SAMPLE_FMT_S16;
  m_audio->sample_rate = spec.sampleRate;
  av_channel_layout_default(&m_audio->ch_layout, spec.channels);
  m_audio->time_base = AVRational{1, spec.sampleRate};
  m_audio->flags |= AV_CODEC_FLAG_BITEXACT;
  r = avcodec_open2(m_audio, pcm, nullptr);
  if (r < 0) return fail(AvError("PCM encoder", r));

  m_videoStream = avformat_new_stream(m_format, nullptr);
  m_audioStream = avformat_new_stream(m_format, nullptr);
  if (m_videoStream == nullptr || m_audioStream == nullptr) return fail("out of memory");
  // Copied after the codecs are open, so that extradata made while opening reaches the stream.
  avcodec_parameters_from_context(m_videoStream->codecpar, m_video);
  avcodec_parameters_from_context(m_audioStream->codecpar, m_audio);
  // Only a wish: avformat_write_header may choose another time base, which is why Drain rescales
  // to the stream's own.
  m_videoStream->time_base = m_video->time_base;
  m_audioStream->time_base = m_audio->time_base;

  r = avformat_write_header(m_format, nullptr);
  if (r < 0) return fail(AvError("AVI header", r));

  m_picture = av_frame_alloc();
  m_samples = av_frame_alloc();
  m_packet = av_packet_alloc();
  if (m_picture == nullptr || m_samples == nullptr || m_packet == nullptr) return fail("out of memory");
  m_picture->format = AV_PIX_FMT_YUV420P;
  m_picture->width = spec.width;
  m_picture->height = spec.height;
  if (av_frame_get_buffer(m_picture, 0) < 0) return fail("out of memory");
  return true;
}

// Moves finished packets from a codec to the muxer. EAGAIN means the codec wants more input and
// EOF that it is fully flushed; both are the normal way out.
bool Encoder::Drain(AVCodecContext* codec, AVStream* stream, std::string* error) {
  for (;;) {
    const int r = avcodec_receive_packet(codec, m_packet);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) {
      if (error) *error = AvError("encoder", r);
      return false;
    }
    av_packet_rescale_ts(m_packet, codec->time_base, stream->time_base);
    m_packet->stream_index = stream->index;
    // Takes over the packet's reference and leaves the packet blank, so m_packet can be reused.
    // The muxer may hold packets back to order the two streams by time.
    const int w = av_interleaved_write_frame(m_format, m_packet);
    if (w < 0) {
      if (error) *error = AvError("muxer", w);
      return false;
    }
  }
}

bool Encoder::AddPicture(const std::vector<std::uint32_t>& rgb, std::int64_t index, std::string* error) {
  // The encoder may still hold a reference to the last picture's buffer; this gives the frame a
  // buffer of its own before it is painted over.
  if (av_frame_make_writable(m_picture) < 0) {
    if (error) *error = "out of memory";
    return false;
  }
  ToYuv420(rgb, m_spec.width, m_spec.height, m_picture);
  m_picture->pts = index;
  const int r = avcodec_send_frame(m_video, m_picture);
  if (r < 0) {
    if (error) *error = AvError("MPEG-4 encoder", r);
    return false;
  }
  return Drain(m_video, m_videoStream, error);
}

// Here a frame is one sample for each channel, and firstFrame counts such frames from the start of
// the sound, matching the codec's time base of 1 / sampleRate.
bool Encoder::AddSound(const std::int16_t* samples, int frames, std::int64_t firstFrame, std::string* error) {
  if (frames <= 0) return true;
  // Blocks differ in length, so the frame gets a new buffer each time. Unref also resets its
  // fields, so they are set again before av_frame_get_buffer reads them.
  av_frame_unref(m_samples);
  m_samples->format = AV_SAMPLE_FMT_S16;
  m_samples->sample_rate = m_spec.sampleRate;
  m_samples->nb_samples = frames;
  av_channel_layout_default(&m_samples->ch_layout, m_spec.channels);
  if (av_frame_get_buffer(m_samples, 0) < 0) {
    if (error) *error = "out of memory";
    return false;
  }
  std::memcpy(m_samples->data[0], samples, std::size_t(frames) * std::size_t(m_spec.channels) * sizeof(std::int16_t));
  m_samples->pts = firstFrame;
  const int r = avcodec_send_frame(m_audio, m_samples);
  if (r < 0) {
    if (error) *error = AvError("PCM encoder", r);
    return false;
  }
  return Drain(m_audio, m_audioStream, error);
}

bool Encoder::Finish(std::string* error) {
  // A null frame tells a codec that no more input comes; Drain then runs until EOF.
  avcodec_send_frame(m_video, nullptr);
  avcodec_send_frame(m_audio, nullptr);
  if (!Drain(m_video, m_videoStream, error) || !Drain(m_audio, m_audioStream, error)) return false;
  const int r = av_write_trailer(m_format);
  if (r < 0) {
    if (error) *error = AvError("AVI index", r);
    return false;
  }
  // The last bytes may still sit in the I/O buffer; this pushes them through Output::Write before
  // Take.
  avio_flush(m_io);
  return true;
}

}  // namespace

// Returns empty bytes on failure, with the reason in error if it is not null. Sound that runs on
// past the last picture and its lead is dropped unless soundPastPictures is set.
Bytes EncodeAvi(const VideoSpec& spec, int pictures, const PaintPicture& paint, const std::vector<std::int16_t>& sound,
                std::string* error) {
  Encoder encoder;
  if (!encoder.Open(spec, error)) return {};
  // Must follow Open, which has ruled out a channel count of zero. An incomplete last frame is
  // left off.
  const std::int64_t soundFrames = static_cast<std::int64_t>(sound.size()) / spec.channels;
  std::vector<std::uint32_t> pixels;
  std::int64_t soundDone = 0;
  // At 22050 Hz and 25 pictures a second, picture 0 is preceded by 882 + 5512 = 6394 sound frames
  // and picture 1 by the next 882. Multiplying by i + 1 before dividing keeps rounding errors from
  // adding up.
  for (int i = 0; i < pictures; ++i) {
    // The sound up to a little after the picture's time goes before it.
    const std::int64_t until = std::min<std::int64_t>(
        soundFrames, std::int64_t(i + 1) * spec.sampleRate / spec.framesPerSecond +
                         std::int64_t(spec.sampleRate) * kSoundAheadMs / 1000);
    if (until > soundDone &&
        !encoder.AddSound(sound.data() + soundDone * spec.channels, static_cast<int>(until - soundDone), soundDone,
                          error)) {
      return {};
    }
    soundDone = std::max(soundDone, until);
    // Each picture starts out black, with nothing left of the one before. The painter must keep
    // the vector's size, since the conversion indexes it by width and height.
    pixels.assign(std::size_t(spec.width) * std::size_t(spec.height), 0);
    paint(i, pixels);
    if (!encoder.AddPicture(pixels, i, error)) return {};
  }
  // The rest of the sound in blocks of a picture's time, as it would lie
  // between pictures.
  const std::int64_t block = std::max(1, spec.sampleRate / spec.framesPerSecond);
  // The block is at least one frame long, so soundDone advances on each pass and the loop ends.
  while (spec.soundPastPictures && soundDone < soundFrames) {
    const std::int64_t until = std::min(soundFrames, soundDone + block);
    if (!encoder.AddSound(sound.data() + soundDone * spec.channels, static_cast<int>(until - soundDone), soundDone,
                          error)) {
      return {};
    }
    soundDone = until;
  }
  if (!encoder.Finish(error)) return {};
  return encoder.Take();
}

}  // namespace assetgen
