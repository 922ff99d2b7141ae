#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "platform/pe/tests/TestFiles.h"
#include "platform/sound/AudioDevice.h"
#include "platform/video/IntroVideo.h"
#include "platform/video/SoundDeviceSink.h"
#include "platform/video/VideoPlayer.h"
#include "platform/video/WindowVideoScreen.h"
#include "platform/video/tests/VideoFixtures.h"
#include "platform/window/Screenshot.h"
#include "platform/window/Window.h"

namespace {

using platform::IVideoScreen;
using platform::VideoEnd;

// Time passes only when the player sleeps (or a screen says it took time).
class FakeClock final : public platform::IVideoClock {
 public:
  std::uint32_t NowMs() override { return m_now; }
  void SleepMs(std::uint32_t ms) override { m_now += ms; }
  std::uint32_t m_now = 1000;
};

struct Shown {
  std::uint32_t atMs;
  int index;
  int width, height;
};

class RecordingScreen final : public IVideoScreen {
 public:
  explicit RecordingScreen(FakeClock& clock) : m_clock(clock) {}
  void Show(const platform::ArgbImage& picture) override {
    const std::uint32_t centre = picture.pixels[picture.pixels.size() / 2 + static_cast<std::size_t>(picture.width) / 2];
    m_shown.push_back({m_clock.m_now, PictureIndexOf(centre), picture.width, picture.height});
    m_clock.m_now += m_showCostMs;
  }
  Input Poll() override {
    ++m_polls;
    if (m_inputAfter >= 0 && static_cast<int>(m_shown.size()) >= m_inputAfter) return m_input;
    if (m_inputAtMs > 0 && m_clock.m_now >= m_inputAtMs) return m_input;
    return Input::kNone;
  }
  FakeClock& m_clock;
  std::vector<Shown> m_shown;
  int m_polls = 0;
  int m_inputAfter = -1;  // the input comes once this many pictures are shown,
  std::uint32_t m_inputAtMs = 0;  // or once the clock reads this
  Input m_input = Input::kNone;
  std::uint32_t m_showCostMs = 0;
};

class RecordingSink final : public platform::IVideoAudioSink {
 public:
  RecordingSink() = default;
  // With the clock, how far the sound runs ahead of it is kept as well.
  explicit RecordingSink(FakeClock& clock) : m_clock(&clock) {}
  platform::AudioFormat Format() const override { return {22050, 2}; }
  bool Begin() override {
    ++m_begun;
    if (m_clock != nullptr) m_beganAtMs = m_clock->m_now;
    return true;
  }
  void Queue(const std::int16_t*, std::size_t frames) override {
    m_frames += frames;
    if (m_clock == nullptr) return;
    const auto aheadMs = static_cast<std::int64_t>(m_frames * 1000 / 22050) -
                         static_cast<std::int64_t>(m_clock->m_now - m_beganAtMs);
    m_mostAheadMs = std::max(m_mostAheadMs, aheadMs);
  }
  void End() override { ++m_ended; }
  int m_begun = 0, m_ended = 0;
  std::size_t m_frames = 0;
  std::int64_t m_mostAheadMs = 0;

 private:
  FakeClock* m_clock = nullptr;
  std::uint32_t m_beganAtMs = 0;
};

TEST(VideoPlayerTest, PicturesAreShownInOrderAtTheFilesFrameRateWithTheSound) {
  TempFolder folder;
  const std::string path = folder.Write("Intro.avi", GreyRampAvi(12, 10));
  FakeClock clock;
  RecordingScreen screen(clock);
  RecordingSink sink;
  const platform::VideoResult result = platform::PlayVideo(path, screen, &sink, clock);

  EXPECT_EQ(result.end, VideoEnd::kEnded);
  ASSERT_EQ(screen.m_shown.size(), 12u);
  for (std::size_t i = 0; i < screen.m_shown.size(); ++i) {
    EXPECT_EQ(screen.m_shown[i].index, static_cast<int>(i));
    EXPECT_EQ(screen.m_shown[i].atMs, 1000 + 100 * i) << "picture " << i;
    EXPECT_EQ(screen.m_shown[i].width, 64);
    EXPECT_EQ(screen.m_shown[i].height, 48);
  }
  // The last picture stays for its time, and the sound (1.2 s, resampled to
  // the device's rate) is all handed over before the play ends.
  EXPECT_EQ(clock.m_now, 1000u + 1200u);
  EXPECT_NEAR(static_cast<double>(sink.m_frames), 1.2 * 22050, 64);
  EXPECT_EQ(sink.m_begun, 1);
  EXPECT_EQ(sink.m_ended, 1);
}

TEST(VideoPlayerTest, SkipAndCloseStopAtOnceAndEndTheSound) {
  TempFolder folder;
  const std::string path = folder.Write("Intro.avi", GreyRampAvi(12, 10));
  const struct {
    IVideoScreen::Input input;
    VideoEnd end;
  } cases[] = {{IVideoScreen::Input::kSkip, VideoEnd::kSkipped}, {IVideoScreen::Input::kClose, VideoEnd::kClosed}};
  for (const auto& c : cases) {
    FakeClock clock;
    RecordingScreen screen(clock);
    screen.m_inputAfter = 3;
    screen.m_input = c.input;
    RecordingSink sink;
    const platform::VideoResult result = platform::PlayVideo(path, screen, &sink, clock);
    EXPECT_EQ(result.end, c.end);
    EXPECT_EQ(screen.m_shown.size(), 3u);
    // Within one input slice of the third picture.
    EXPECT_LE(clock.m_now, 1000u + 200u + 10u);
    EXPECT_EQ(sink.m_ended, 1);
  }
}

TEST(VideoPlayerTest, ASlowScreenDropsLatePicturesAndKeepsTheFilesTime) {
  TempFolder folder;
  const std::string path = folder.Write("Intro.avi", GreyRampAvi(20, 25));
  FakeClock clock;
  RecordingScreen screen(clock);
  screen.m_showCostMs = 100;  // two and a half frames
  const platform::VideoResult result = platform::PlayVideo(path, screen, nullptr, clock);
  EXPECT_EQ(result.end, VideoEnd::kEnded);
  EXPECT_GT(result.picturesDropped, 0);
  EXPECT_EQ(result.picturesShown + result.picturesDropped, 20);
  for (std::size_t i = 1; i < screen.m_shown.size(); ++i) EXPECT_GT(screen.m_shown[i].index, screen.m_shown[i - 1].index);
  // 0.8 s of video takes about as long as the last picture shown plus its cost.
  EXPECT_LE(clock.m_now - 1000u, 800u + 100u + 40u);
}

// Two pictures and half a minute of sound (a cover picture over a long
// soundtrack): the sound is handed over as it becomes due, never much more
// than 2 s ahead, so that the device does not hold the whole soundtrack; the
// picture stays up until the sound has played, and Escape still answers.
TEST(VideoPlayerTest, ALongSoundtrackIsHandedOverAsItBecomesDue) {
  TempFolder folder;
  const std::string path = folder.Write("Intro.avi", GreyRampAvi(2, 10, 64, 48, 30000));
  for (const std::uint32_t skipAtMs : {0u, 1000u + 12000u}) {
    SCOPED_TRACE(skipAtMs);
    FakeClock clock;
    RecordingScreen screen(clock);
    screen.m_inputAtMs = skipAtMs;
    screen.m_input = IVideoScreen::Input::kSkip;
    RecordingSink sink(clock);
    const platform::VideoResult result = platform::PlayVideo(path, screen, &sink, clock);
    EXPECT_EQ(screen.m_shown.size(), 2u);
    EXPECT_EQ(sink.m_ended, 1);
    EXPECT_GT(sink.m_mostAheadMs, 1500) << "the sound is queued ahead of its time";
    EXPECT_LE(sink.m_mostAheadMs, 2000 + 100) << "at most one block of sound past the bound";
    if (skipAtMs == 0) {
      EXPECT_EQ(result.end, VideoEnd::kEnded);
      EXPECT_NEAR(static_cast<double>(sink.m_frames), 30.0 * 22050, 64);
      EXPECT_NEAR(static_cast<double>(clock.m_now), 1000.0 + 30000.0, 20.0);
    } else {
      EXPECT_EQ(result.end, VideoEnd::kSkipped);
      EXPECT_LE(clock.m_now, skipAtMs + 10u);
      EXPECT_LE(static_cast<double>(sink.m_frames), 14.1 * 22050);
    }
  }
}

// The AVI with its picture stream's time scale set to one picture an hour
// (the stream header's rate and scale fields, one damaged word).
assetgen::Bytes OnePictureAnHour(assetgen::Bytes avi) {
  for (std::size_t i = 0; i + 36 <= avi.size(); ++i) {
    if (std::memcmp(&avi[i], "strh", 4) != 0 || std::memcmp(&avi[i + 8], "vids", 4) != 0) continue;
    const auto put = [&](std::size_t at, std::uint32_t value) {
      for (int k = 0; k < 4; ++k) avi[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
    };
    put(i + 28, 3600);  // dwScale
    put(i + 32, 1);     // dwRate
  }
  return avi;
}

TEST(VideoPlayerTest, DamagedOrForeignFilesReturnAtOnce) {
  TempFolder folder;
  const assetgen::Bytes good = GreyRampAvi(12, 10);
  ASSERT_GT(good.size(), 2048u);
  assetgen::Bytes header(good.begin(), good.begin() + 600);
  assetgen::Bytes half(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  assetgen::Bytes scrambled = good;
  for (std::size_t i = scrambled.size() / 3; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5A;
  const struct {
    std::string name;
    std::string path;
    bool playable;
    int maxPictures;
    std::uint32_t maxMs = 1200;  // how long the play may take
  } cases[] = {
      {"missing", folder.File("nothing/Intro.avi"), false, 0},
      {"empty", folder.Write("empty/Intro.avi", std::string()), false, 0},
      {"text", folder.Write("text/Intro.avi", std::string("This is not a video.\nJust some words.\n")), false, 0},
      {"playlist", folder.Write("list/Intro.avi", std::string("#EXTM3U\n#EXTINF:10,\nhttp://127.0.0.1:9/x.ts\n")), false,
       0},
      {"header only", folder.Write("header/Intro.avi", header), false, 0},
      {"half", folder.Write("half/Intro.avi", half), true, 11},
      {"scrambled", folder.Write("scrambled/Intro.avi", scrambled), true, 12},
      // Twelve pictures an hour apart: the first, then the times are given up.
      {"one picture an hour", folder.Write("hourly/Intro.avi", OnePictureAnHour(good)), true, 1},
      // A single such picture is held no longer than any picture may be.
      {"a single picture for an hour", folder.Write("single/Intro.avi", OnePictureAnHour(GreyRampAvi(1, 10))), true, 1,
       10000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeClock clock;
    RecordingScreen screen(clock);
    RecordingSink sink;
    const platform::VideoResult result = platform::PlayVideo(c.path, screen, &sink, clock);
    if (!c.playable) {
      EXPECT_EQ(result.end, VideoEnd::kNotPlayable);
      EXPECT_FALSE(result.error.empty());
      EXPECT_EQ(clock.m_now, 1000u);
      EXPECT_EQ(sink.m_begun, 0);
    } else {
      EXPECT_TRUE(result.end == VideoEnd::kEnded || result.end == VideoEnd::kDamaged);
      EXPECT_LE(clock.m_now, 1000u + c.maxMs);
      EXPECT_EQ(sink.m_ended, sink.m_begun);
    }
    EXPECT_LE(static_cast<int>(screen.m_shown.size()), c.maxPictures);
  }
}

// The sound reaches the program's output: a device that mixes as the clock
// moves on hears the video's tone while it plays and nothing once it is skipped.
class MixingClock final : public platform::IVideoClock {
 public:
  explicit MixingClock(platform::NullAudioDevice& device) : m_device(device) {}
  std::uint32_t NowMs() override { return m_now; }
  void SleepMs(std::uint32_t ms) override {
    m_now += ms;
    for (float v : m_device.Render(static_cast<std::size_t>(ms) * 44100 / 1000)) m_heard = std::max(m_heard, std::abs(v));
  }
  float TakeLoudest() { return std::exchange(m_heard, 0.0f); }
  std::uint32_t m_now = 0;

 private:
  platform::NullAudioDevice& m_device;
  float m_heard = 0;
};

TEST(VideoPlayerTest, TheSoundPlaysThroughTheProgramsOutputUntilTheVideoStops) {
  TempFolder folder;
  const std::string path = folder.Write("Intro.avi", GreyRampAvi(12, 10));
  auto owned = std::make_unique<platform::NullAudioDevice>(44100, 512);
  platform::NullAudioDevice& device = *owned;
  platform::SetAudioOutput(std::move(owned));
  MixingClock clock(device);
  FakeClock pictures;
  RecordingScreen screen(pictures);
  screen.m_inputAfter = 6;
  screen.m_input = IVideoScreen::Input::kSkip;
  platform::SoundDeviceSink sink;
  EXPECT_EQ(sink.Format().sampleRate, 44100) << "the player converts to the device's rate";
  const platform::VideoResult result = platform::PlayVideo(path, screen, &sink, clock);
  EXPECT_EQ(result.end, VideoEnd::kSkipped);
  // The fixture's square wave is at 4000 / 32768 of full scale.
  EXPECT_GT(clock.TakeLoudest(), 0.08f);
  clock.SleepMs(200);
  EXPECT_EQ(clock.TakeLoudest(), 0.0f) << "a skipped video falls silent at once";
  platform::CloseAudioOutput();
}

// The window's side, on the null back end: Escape skips and its character
// goes with it, closing stops and stays queued for the program, and whatever
// else comes is dispatched to its window.
class WindowVideoScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InitWindowSystem(platform::WindowOptions{true});
    platform::WindowClass cls;
    cls.name = "VideoTest";
    cls.procedure = &Procedure;
    ASSERT_TRUE(platform::RegisterWindowClass(cls));
    m_window = platform::CreateWindowEx(0, "VideoTest", "Video", platform::WS_POPUP | platform::WS_VISIBLE, 0, 0, 640,
                                        480, 0, nullptr);
    ASSERT_NE(m_window, 0u);
    Drain();
    s_seen.clear();
  }
  void TearDown() override { platform::ShutdownWindowSystem(); }

  static platform::LResult Procedure(platform::WindowHandle w, std::uint32_t m, platform::WParam wp,
                                     platform::LParam lp) {
    s_seen.push_back(m);
    return platform::DefWindowProc(w, m, wp, lp);
  }
  static void Drain() {
    platform::Message m;
    while (platform::PeekMessage(m, platform::PM_REMOVE)) platform::DispatchMessage(m);
  }
  static std::vector<std::uint32_t> Queued() {
    std::vector<std::uint32_t> queued;
    platform::Message m;
    while (platform::PeekMessage(m, platform::PM_REMOVE)) queued.push_back(m.message);
    return queued;
  }

  platform::WindowHandle m_window = 0;
  static inline std::vector<std::uint32_t> s_seen;
};

TEST_F(WindowVideoScreenTest, EscapeSkipsAndTakesTheKeysWithIt) {
  platform::WindowVideoScreen screen;
  const std::uint32_t custom = platform::WM_USER + 5;
  platform::PostMessage(m_window, custom, 0, 0);
  platform::input::Key('A', true, false, false);
  platform::input::MouseButton(0, true, 10, 10);
  EXPECT_EQ(screen.Poll(), IVideoScreen::Input::kNone);
  EXPECT_EQ(s_seen, std::vector<std::uint32_t>{custom});
  platform::input::Key('A', false, false, false);

  platform::input::Key(platform::VK_ESCAPE, true, false, false);
  EXPECT_EQ(screen.Poll(), IVideoScreen::Input::kSkip);
  EXPECT_TRUE(Queued().empty()) << "the Escape character would reach the menus";
  // Still held: the next look skips again.
  EXPECT_EQ(screen.Poll(), IVideoScreen::Input::kSkip);
  platform::input::Key(platform::VK_ESCAPE, false, false, false);
  EXPECT_EQ(screen.Poll(), IVideoScreen::Input::kNone);
}

TEST_F(WindowVideoScreenTest, ClosingStopsAndStaysQueued) {
  platform::WindowVideoScreen screen;
  platform::input::Close();
  EXPECT_EQ(screen.Poll(), IVideoScreen::Input::kClose);
  EXPECT_EQ(Queued(), std::vector<std::uint32_t>{platform::WM_CLOSE});
  EXPECT_TRUE(platform::IsWindow(m_window));
}

TEST_F(WindowVideoScreenTest, PicturesReachTheWindow) {
  TempFolder folder;
  const std::string path = folder.Write("Intro.avi", GreyRampAvi(3, 25));
  platform::WindowVideoScreen screen;
  FakeClock clock;
  const platform::VideoResult result = platform::PlayVideo(path, screen, nullptr, clock);
  EXPECT_EQ(result.end, VideoEnd::kEnded);
  const platform::ArgbImage& last = platform::LastPresentedFrame();
  ASSERT_EQ(last.width, 64);
  ASSERT_EQ(last.height, 48);
  EXPECT_EQ(PictureIndexOf(last.pixels[0]), 2);
  EXPECT_EQ(last.pixels[0] >> 24, 0xFFu);
}

TEST_F(WindowVideoScreenTest, TheIntroNeedsAScreenAndAFile) {
  // The null back end has no screen: nothing is shown, not even a good file.
  TempFolder folder;
  const std::string path = folder.Write("Intro.avi", GreyRampAvi(3, 25));
  EXPECT_EQ(platform::PlayIntroVideo(path, true), platform::S_FALSE);
  EXPECT_EQ(platform::PlayIntroVideo("", true), platform::VFW_E_NOT_FOUND);
}

}  // namespace
