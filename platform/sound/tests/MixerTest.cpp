/*
 * Checks the mixer through NullAudioDevice, whose Render hands back the mixed stereo frames as
 * floats, so that gains, positions and clipping can be compared with known numbers. Buffer makes a
 * sound from 16-bit samples, and Left and Right pick one channel out of the interleaved result.
 * Frames pass as a test renders or waits, so the outcomes do not hang on real time. Apart from the
 * conversion test, what is played has the device's own rate, so one sample is one frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/sound/AudioDevice.h"
#include "platform/sound/tests/WaveBuilder.h"

using namespace platform;

namespace {

constexpr int kRate = 22050;
const PcmFormat kMono16{SampleType::kS16, 1, kRate};

// The PCM bytes live only until this returns, while the tests play the buffer later, so the device
// must have its own samples by then.
std::shared_ptr<SoundBuffer> Buffer(AudioDevice& device, const std::vector<std::int16_t>& samples,
                                    const PcmFormat& format = kMono16) {
  const wavetest::Bytes pcm = wavetest::S16(samples);
  return device.CreateBuffer(format, pcm);
}

float Left(const std::vector<float>& out, std::size_t frame) { return out[2 * frame]; }
float Right(const std::vector<float>& out, std::size_t frame) { return out[2 * frame + 1]; }

TEST(Mixer, APlayOnceBufferPlaysItsSamplesThenStopsAndLeavesTheMix) {
  NullAudioDevice device(kRate);
  auto buffer = Buffer(device, {16384, -16384, 8192});
  buffer->Play(false);
  EXPECT_TRUE(buffer->IsPlaying());
  const std::vector<float> out = device.Render(5);
  // Samples are scaled by 1/32768: 16384 becomes 0.5 and 8192 becomes 0.25. A mono sample reaches
  // both sides at full level.
  EXPECT_FLOAT_EQ(Left(out, 0), 0.5f);
  EXPECT_FLOAT_EQ(Right(out, 1), -0.5f);
  EXPECT_FLOAT_EQ(Left(out, 2), 0.25f);
  EXPECT_EQ(Left(out, 3), 0.0f);
  EXPECT_FALSE(buffer->IsPlaying());
  EXPECT_EQ(device.PlayingBuffers(), 0u);
  // Played through, it starts again from the beginning.
  buffer->Play(false);
  EXPECT_FLOAT_EQ(Left(device.Render(1), 0), 0.5f);
}

TEST(Mixer, ALoopingBufferWrapsAndStopKeepsItsPosition) {
  NullAudioDevice device(kRate);
  auto buffer = Buffer(device, {8192, 16384});
  buffer->Play(true);
  std::vector<float> out = device.Render(5);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(Left(out, i), i % 2 == 0 ? 0.25f : 0.5f) << i;
  buffer->Stop();
  EXPECT_FALSE(buffer->IsPlaying());
  EXPECT_EQ(Left(device.Render(1), 0), 0.0f);
  buffer->Play(true);
  // Five frames over two samples left the position at 5 mod 2 = 1, and the frame rendered while
  // stopped did not move it, so the second sample comes first.
  EXPECT_FLOAT_EQ(Left(device.Render(1), 0), 0.5f);
}

TEST(Mixer, VolumePanAndMasterGainInHundredthsOfADecibel) {
  struct Case {
    std::int32_t volume, pan, master;
    float left, right;
  };
  // A level in hundredths of a decibel is a gain of 10^(level / 2000): -600 gives 10^-0.3, about
  // 0.501.
  const float minus6 = std::pow(10.0f, -0.3f);
  // Pan lowers only the side it turns away from: -600 keeps the left and takes 6 dB off the right.
  // Volume and master gain multiply, so -2000 with -600 gives 0.1 x 0.501. A level of -10000 is
  // expected as silence.
  const Case cases[] = {
      {0, 0, 0, 1.0f, 1.0f},
      {-600, 0, 0, minus6, minus6},
      {0, -600, 0, 1.0f, minus6},
      {0, 600, 0, minus6, 1.0f},
      {0, -10000, 0, 1.0f, 0.0f},
      {-2000, 0, -600, 0.1f * minus6, 0.1f * minus6},
      {-10000, 0, 0, 0.0f, 0.0f},
      {5000, 20000, 0, 0.0f, 1.0f},  // clamped to full volume, right only
  };
  for (const Case& c : cases) {
    NullAudioDevice device(kRate);
    device.SetMasterVolume(c.master);
    auto buffer = Buffer(device, {32767});
    buffer->SetVolume(c.volume);
    buffer->SetPan(c.pan);
    buffer->Play(false);
    const std::vector<float> out = device.Render(1);
    // The largest 16-bit sample is one step short of full scale, so even a gain of 1 gives
    // slightly less than 1.0.
    const float full = 32767.0f / 32768.0f;
    EXPECT_NEAR(Left(out, 0), c.left * full, 1e-5) << c.volume << " " << c.pan << " " << c.master;
    EXPECT_NEAR(Right(out, 0), c.right * full, 1e-5) << c.volume << " " << c.pan << " " << c.master;
  }
}

TEST(Mixer, TheLastHolderLettingGoStopsTheSound) {
  NullAudioDevice device(kRate);
  auto buffer = Buffer(device, std::vector<std::int16_t>(100, 1000));
  buffer->Play(true);
  // Two holders share one looping buffer. Releasing the first must leave it in the mix; releasing
  // the second takes it out without a call to Stop.
  auto copy = buffer;
  buffer.reset();
  EXPECT_EQ(device.PlayingBuffers(), 1u);
  copy.reset();
  EXPECT_EQ(device.PlayingBuffers(), 0u);
  EXPECT_EQ(Left(device.Render(1), 0), 0.0f);
}

// Time passes on the null device only as the wait mixes it, so the frames
// mixed tell how long the wait was.
TEST(Mixer, WaitingForTheSoundsThatPlayOnceEndsWithThemOrAtTheBound) {
  constexpr std::uint32_t kBoundMs = 250;
  const struct {
    const char* what;
    int onceMs;  // a sound played once of this length (0: none)
    bool loop;   // and a looping one beside it
    bool ended;
    double minMs, maxMs;  // how long the wait takes
  } cases[] = {
      {"nothing plays", 0, false, true, 0, 0},
      {"a loop alone is not waited for", 0, true, true, 0, 0},
      {"a click", 100, false, true, 100, 105},
      {"a click beside a loop", 100, true, true, 100, 105},
      {"a sound longer than the bound", 1000, false, false, kBoundMs, kBoundMs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NullAudioDevice device(kRate);
    // The length in samples is ms x 22050 / 1000, so 100 ms is 2205. With 0 ms there is no frame
    // to make a buffer from, so `once` must not be used then; the check on onceMs before Play sees
    // to that.
    auto once = Buffer(device, std::vector<std::int16_t>(static_cast<std::size_t>(c.onceMs * kRate / 1000), 1000));
    auto loop = Buffer(device, std::vector<std::int16_t>(100, 1000));
    if (c.onceMs > 0) once->Play(false);
    if (c.loop) loop->Play(true);
    EXPECT_EQ(device.PlayingOnce(), c.onceMs > 0 ? 1u : 0u);
    // True means that no sound played once is left; false means that the bound came first, as with
    // the 1000 ms sound, which still plays after 250 ms.
    EXPECT_EQ(device.WaitWhilePlayingOnce(kBoundMs), c.ended);
    const double waitedMs = static_cast<double>(device.FramesMixed()) * 1000.0 / kRate;
    // Within a frame (whole frames are mixed).
    EXPECT_GE(waitedMs, c.minMs - 0.05);
    // One frame at 22050 Hz lasts about 0.045 ms, hence the slack of 0.05 on both sides.
    EXPECT_LE(waitedMs, c.maxMs + 0.05);
    EXPECT_EQ(device.PlayingOnce(), c.ended ? 0u : 1u);
    EXPECT_EQ(loop->IsPlaying(), c.loop) << "a loop plays on: stopping it is the caller's";
  }
}

TEST(Mixer, SoundsAddUpAndClipAtFullScale) {
  NullAudioDevice device(kRate);
  auto a = Buffer(device, {24000, -24000});
  auto b = Buffer(device, {24000, 1000});
  a->Play(false);
  b->Play(false);
  const std::vector<float> out = device.Render(2);
  // 24000 + 24000 = 48000 is past 32768 and is held at 1.0. The next frame adds up to -23000 and
  // passes unchanged, so the limit acts on the sum and not on the single sounds.
  EXPECT_EQ(Left(out, 0), 1.0f);
  EXPECT_NEAR(Left(out, 1), -23000.0f / 32768.0f, 1e-6);
}

TEST(Mixer, BuffersAreConvertedOnceToTheDeviceRateAndSampleType) {
  NullAudioDevice device(44100);
  // Unsigned 8-bit at 11025 Hz (128 is silence): a 459.375 Hz tone keeps its pitch and level.
  std::vector<std::uint8_t> tone(11025);
  // One period is 24 samples, and the swing of 96 out of 128 gives the peak of 0.75 checked at the
  // end.
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<std::uint8_t>(std::lround(128 + 96 * std::sin(2 * 3.14159265358979 * double(i) / 24.0)));
  auto buffer = device.CreateBuffer(PcmFormat{SampleType::kU8, 1, 11025}, tone);
  ASSERT_NE(buffer, nullptr);
  // One second stays one second: 11025 frames become about 44100, with 64 frames of room for the
  // resampler.
  EXPECT_NEAR(static_cast<double>(buffer->Frames()), 44100.0, 64.0);
  buffer->Play(false);
  const std::vector<float> out = device.Render(44100);
  int crossings = 0;
  // A crossing is a change of sign between neighbouring frames; about 833 are expected. Both ends
  // of the sound are left out, so that edge effects of the resampling do not count.
  for (std::size_t i = 2000; i < 42000; ++i) crossings += (Left(out, i - 1) < 0) != (Left(out, i) < 0);
  // 459.4 Hz (11025 / 24) over 40000 frames: two crossings a period.
  EXPECT_NEAR(crossings, 2.0 * 459.375 * 40000 / 44100, 3.0);
  float peak = 0;
  for (std::size_t i = 2000; i < 42000; ++i) peak = std::max(peak, std::fabs(Left(out, i)));
  EXPECT_NEAR(peak, 0.75f, 0.02f);
}

TEST(Mixer, RefusesBuffersWithoutFramesOrWithMoreThanTwoChannels) {
  NullAudioDevice device(kRate);
  std::string error;
  // One byte is half a 16-bit sample, so it holds no whole frame.
  EXPECT_EQ(device.CreateBuffer(kMono16, std::vector<std::uint8_t>{1}, &error), nullptr);
  EXPECT_FALSE(error.empty());
  // Twelve bytes are two whole frames of three channels, so the channel count is what is refused
  // here; the next case has six mono frames and fails on its rate of 0.
  EXPECT_EQ(device.CreateBuffer(PcmFormat{SampleType::kS16, 3, kRate}, std::vector<std::uint8_t>(12)), nullptr);
  EXPECT_EQ(device.CreateBuffer(PcmFormat{SampleType::kS16, 1, 0}, std::vector<std::uint8_t>(12)), nullptr);
  // Eleven minutes at 1 kHz: small as PCM, too long for a static buffer.
  EXPECT_EQ(device.CreateBuffer(PcmFormat{SampleType::kU8, 1, 1000}, std::vector<std::uint8_t>(660000)), nullptr);
}

TEST(Mixer, AStreamPlaysWhatIsPushedInOrderAcrossFormatsAndIgnoresTheMasterGain) {
  NullAudioDevice device(kRate);
  // This master gain would silence an ordinary buffer, so whatever is heard below shows that the
  // stream does not go through it.
  device.SetMasterVolume(-10000);
  std::unique_ptr<AudioStream> stream = device.CreateStream();
  const std::vector<float> first = {0.5f, -0.5f, 0.25f, -0.25f};
  ASSERT_TRUE(stream->Push(PcmFormat{SampleType::kF32, 2, kRate}, first.data(), first.size() * sizeof(float)));
  const wavetest::Bytes mono = wavetest::S16({8192, 8192});
  ASSERT_TRUE(stream->Push(kMono16, mono.data(), mono.size()));
  stream->Flush();
  // Two stereo frames and two mono ones: the queue counts frames, whatever format they were pushed
  // in.
  EXPECT_EQ(stream->QueuedFrames(), 4u);
  const std::vector<float> out = device.Render(6);
  EXPECT_FLOAT_EQ(Left(out, 0), 0.5f);
  EXPECT_FLOAT_EQ(Right(out, 1), -0.25f);
  EXPECT_NEAR(Left(out, 2), 0.25f, 1e-3);
  EXPECT_NEAR(Right(out, 3), 0.25f, 1e-3);
  // Run dry: silence until more comes.
  EXPECT_EQ(Left(out, 4), 0.0f);
  EXPECT_EQ(stream->QueuedFrames(), 0u);
  stream->SetVolume(-600);
  ASSERT_TRUE(stream->Push(kMono16, mono.data(), mono.size()));
  stream->Flush();
  // The stream's own volume does apply: 0.25 x 0.501 is about 0.125.
  EXPECT_NEAR(Left(device.Render(1), 0), 0.25f * std::pow(10.0f, -0.3f), 1e-3);
  // One of the two frames pushed last is still queued here; the silence after it shows that a
  // destroyed stream takes its queue along.
  stream.reset();
  EXPECT_EQ(Left(device.Render(1), 0), 0.0f);
}

}  // namespace
