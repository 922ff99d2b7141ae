// The real output, heard through SDL's disk driver.
#include "platform/sound/tests/DiskAudio.h"

#include <sndfile.h>

#include <chrono>
#include <thread>

#include "platform/base/DataPaths.h"
#include "platform/sound/MusicPlayer.h"
#include "platform/sound/tests/WaveBuilder.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

const PcmFormat kMono16{SampleType::kS16, 1, 22050};

std::shared_ptr<SoundBuffer> Tone(AudioDevice& device, double seconds, double hz) {
  const wavetest::Bytes pcm = wavetest::S16(wavetest::Sine(std::size_t(seconds * 22050), hz, 22050, 0.5));
  return device.CreateBuffer(kMono16, pcm);
}

TEST(DiskAudio, AKickIsHeardWithinTheNextBufferOfItsRequest) {
  disktest::DiskAudio disk;
  std::string error;
  std::unique_ptr<AudioDevice> device = OpenSdlAudioDevice({}, &error);
  ASSERT_NE(device, nullptr) << error;
  auto kick = Tone(*device, 0.1, 200);
  std::this_thread::sleep_for(60ms);
  // Read before and after the request: on a loaded machine the test itself
  // may be held up between the two, and the bound is on the mixer, not on it.
  const std::uint64_t before = device->FramesMixed();
  kick->Play(false);
  const std::uint64_t requested = device->FramesMixed();
  std::this_thread::sleep_for(150ms);
  device.reset();
  const std::vector<float> heard = disk.Heard();
  const std::size_t first = disktest::FirstAudible(heard);
  ASSERT_NE(first, std::string::npos);
  // The buffer being mixed when the request came, and the next one: at most
  // two buffers of 11.6 ms, well inside two frames of the game.
  EXPECT_GE(first + 1, before);
  EXPECT_LE(first, requested + 2 * 512);
}

TEST(DiskAudio, PanAndMasterGainAreHeard) {
  disktest::DiskAudio disk;
  std::unique_ptr<AudioDevice> device = OpenSdlAudioDevice();
  ASSERT_NE(device, nullptr);
  auto left = Tone(*device, 0.1, 440);
  left->SetPan(-600);
  auto quiet = Tone(*device, 0.1, 440);
  left->Play(false);
  std::this_thread::sleep_for(200ms);
  device->SetMasterVolume(-600);
  quiet->Play(false);
  std::this_thread::sleep_for(200ms);
  device.reset();
  const std::vector<float> heard = disk.Heard();
  const std::size_t first = disktest::FirstAudible(heard);
  ASSERT_NE(first, std::string::npos);
  const double l = disktest::Rms(heard, 0, first, first + 4000), r = disktest::Rms(heard, 1, first, first + 4000);
  EXPECT_NEAR(r / l, 0.501, 0.01);  // -6 dB on the right
  const std::size_t second = first + 4410 + disktest::FirstAudible(std::vector<float>(heard.begin() + 2 * (first + 4410), heard.end()));
  ASSERT_LT(second, heard.size() / 2);
  EXPECT_NEAR(disktest::Rms(heard, 0, second, second + 4000) / l, 0.501, 0.01);  // the master at -6 dB
}

// Writes a 0.2 s tone as a track file through libsndfile.
void WriteTrack(const std::filesystem::path& path, int format, int channels, int rate, double hz) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  std::vector<float> samples(std::size_t(rate / 5 * channels));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.5f * float(std::sin(2 * 3.14159265358979 * hz * double(i / std::size_t(channels)) / rate));
  sf_writef_float(f, samples.data(), rate / 5);
  sf_close(f);
}

// Zero crossings a second of the left channel over [from, to).
double Pitch(const std::vector<float>& stereo, std::size_t from, std::size_t to) {
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) crossings += (stereo[2 * i - 2] < 0) != (stereo[2 * i] < 0);
  return crossings / 2.0 * 44100.0 / double(to - from);
}

TEST(DiskAudio, TracksFollowEachOtherUntilANumberIsMissing) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "korvalen-music-sequence";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "music");
  WriteTrack(folder / "music" / "TRACK01.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 300);
  WriteTrack(folder / "music" / "track02.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 44100, 600);
  WriteTrack(folder / "music" / "Track03.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 48000, 900);
  WriteTrack(folder / "music" / "TRACK05.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 1500);
  SetDataFolder(folder.string());
  ASSERT_TRUE(FindMusicTrack(2));
  EXPECT_FALSE(FindMusicTrack(4));

  disktest::DiskAudio disk;
  std::unique_ptr<AudioDevice> device = OpenSdlAudioDevice();
  ASSERT_NE(device, nullptr);
  MusicPlayer music;
  EXPECT_EQ(music.Play(device.get(), 4), MusicResult::kNoTrack);
  EXPECT_EQ(music.Play(nullptr, 1), MusicResult::kNoDevice);
  ASSERT_EQ(music.Play(device.get(), 1), MusicResult::kPlaying);
  for (int i = 0; i < 200 && (music.IsPlaying() || music.QueuedFrames() > 0); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(music.IsPlaying());
  std::this_thread::sleep_for(100ms);
  device.reset();
  SetDataFolder("");
  std::filesystem::remove_all(folder);

  const std::vector<float> heard = disk.Heard();
  const std::size_t first = disktest::FirstAudible(heard);
  ASSERT_NE(first, std::string::npos);
  // Three tracks of 0.2 s (8820 frames) each, then silence: track 5 is never reached.
  const std::size_t track = 8820;
  EXPECT_NEAR(Pitch(heard, first + 400, first + track - 400), 300, 15);
  EXPECT_NEAR(Pitch(heard, first + track + 400, first + 2 * track - 400), 600, 15);
  EXPECT_NEAR(Pitch(heard, first + 2 * track + 400, first + 3 * track - 400), 900, 15);
  EXPECT_LT(disktest::Rms(heard, 0, first + 3 * track + 400, heard.size() / 2), 1e-3);
}

}  // namespace
