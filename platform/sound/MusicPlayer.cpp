/*
 * Plays numbered tracks in order from a decoding thread that keeps a device stream about half a
 * second ahead. Play opens the first track itself and hands its decoder to Run, which opens the
 * later ones. m_lock guards the flags and the track number; m_stream is set before the thread
 * starts and reset only after it is joined, so Run uses it without the lock. Play and Stop handle
 * m_thread outside the lock, so calls to them must not overlap.
 */
#include "platform/sound/MusicPlayer.h"

#include <sndfile.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/base/DataPaths.h"
#include "platform/sound/AudioDevice.h"

namespace platform {

namespace {

// Decoding stays this far ahead of what is heard: enough for a busy machine,
// little enough that a stop is quick.
constexpr double kAheadSeconds = 0.5;
constexpr sf_count_t kChunkFrames = 4096;
constexpr int kLastTrack = 99;

}  // namespace

std::optional<std::string> FindMusicTrack(int track) {
  if (track < 1 || track > kLastTrack) return std::nullopt;
  char stem[32];
  std::snprintf(stem, sizeof stem, "MUSIC/TRACK%02d", track);
  for (const char* extension : {".WAV", ".OGG", ".FLAC"}) {
    if (std::optional<std::string> found = FindDataFile(std::string(stem) + extension)) return found;
  }
  return std::nullopt;
}

struct MusicPlayer::Decoder {
  SNDFILE* file = nullptr;
  SF_INFO info{};
  ~Decoder() {
    if (file != nullptr) sf_close(file);
  }
  static std::unique_ptr<Decoder> Open(const std::string& path) {
    auto d = std::make_unique<Decoder>();
    d->file = sf_open(path.c_str(), SFM_READ, &d->info);
    // A file that opened but has an unusable format is closed by the destructor as `d` goes.
    if (d->file == nullptr || d->info.channels < 1 || d->info.channels > 8 || d->info.samplerate <= 0) return nullptr;
    return d;
  }
};

MusicPlayer::MusicPlayer(TrackFinder find) : m_find(find ? std::move(find) : TrackFinder(&FindMusicTrack)) {}

MusicPlayer::~MusicPlayer() { Stop(); }

MusicResult MusicPlayer::Play(AudioDevice* device, int track) {
  // The old thread must be joined first: clearing m_stop below could let it run on, and assigning
  // over a joinable std::thread ends the program.
  Stop();
  if (device == nullptr) return MusicResult::kNoDevice;
  const std::optional<std::string> path = m_find(track);
  if (!path) return MusicResult::kNoTrack;
  std::unique_ptr<Decoder> first = Decoder::Open(*path);
  if (!first) return MusicResult::kUnreadable;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_stream = device->CreateStream();
    m_stop = false;
    m_playing = true;
    m_track = track;
  }
  m_thread = std::thread(&MusicPlayer::Run, this, std::move(first), track);
  return MusicResult::kPlaying;
}

void MusicPlayer::Run(std::unique_ptr<Decoder> decoder, int track) {
  std::vector<float> chunk;
  // For a device at 48000 Hz this is 24000 frames.
  const std::size_t ahead = static_cast<std::size_t>(kAheadSeconds * m_stream->DeviceRate());
  while (true) {
    if (!decoder) {
      // The next number, or the end of the "disc".
      std::optional<std::string> path = ++track <= kLastTrack ? m_find(track) : std::nullopt;
      if (path) decoder = Decoder::Open(*path);
      if (!decoder) break;
      std::lock_guard<std::mutex> hold(m_lock);
      m_track = track;
    }
    {
      std::unique_lock<std::mutex> hold(m_lock);
      if (m_stop) return;
      if (m_stream->QueuedFrames() > ahead) {
        // Only Stop notifies m_wake, so the wait is timed, to look again at a queue that drains
        // meanwhile. The lock is free during the wait.
        m_wake.wait_for(hold, std::chrono::milliseconds(20));
        continue;
      }
    }
    const int channels = decoder->info.channels;
    chunk.resize(static_cast<std::size_t>(kChunkFrames * channels));
    const sf_count_t got = sf_readf_float(decoder->file, chunk.data(), kChunkFrames);
    const PcmFormat format{SampleType::kF32, channels, decoder->info.samplerate};
    // The end of the file, a read error and a refused push all end the track alike; the next pass
    // tries the following number.
    if (got <= 0 || !m_stream->Push(format, chunk.data(), static_cast<std::size_t>(got) * channels * sizeof(float))) {
      decoder.reset();
    }
  }
  m_stream->Flush();
  std::lock_guard<std::mutex> hold(m_lock);
  // The stream itself stays, so QueuedFrames still counts the tail until Stop.
  m_playing = false;
  m_track = 0;
}

void MusicPlayer::Stop() {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_stop = true;
  }
  m_wake.notify_all();
  // Joined without the lock, which Run needs in order to see m_stop; holding it here would
  // deadlock.
  if (m_thread.joinable()) m_thread.join();
  std::lock_guard<std::mutex> hold(m_lock);
  m_stream.reset();
  m_playing = false;
  m_track = 0;
}

bool MusicPlayer::IsPlaying() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_playing;
}

std::size_t MusicPlayer::QueuedFrames() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_stream ? m_stream->QueuedFrames() : 0;
}

int MusicPlayer::CurrentTrack() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_track;
}

}  // namespace platform
