// What the application does with the sound: the ambience of a running match,
// wanted and playing kept apart across a focus loss; the master volume keys;
// no music and no sound with the sound switched off.
#include <gtest/gtest.h>

#include "platform/window/Messages.h"
#include "soccer/app/SoccerApp.h"
#include "soccer/sound/CdAudio.h"
#include "soccer/sound/tests/SoundFixture.h"

using namespace soundtest;

namespace {

using SoundWiring = SoundTest;

TEST_F(SoundWiring, TheAmbienceComesBackWithTheFocusWhileItIsWanted) {
  CSoccerApp app;
  app.StartAmbience();
  EXPECT_EQ(g_soundManager.m_count, 0);  // no match runs
  app.m_matchRunning = true;
  app.StartAmbience();
  EXPECT_TRUE(app.m_ambiencePlaying);
  EXPECT_EQ(g_soundManager.m_count, 2);

  app.OnActivateApp(false);
  EXPECT_EQ(g_soundManager.m_count, 0);
  EXPECT_FALSE(app.m_ambiencePlaying);
  EXPECT_TRUE(app.m_ambienceOn);
  app.OnActivateApp(true);
  EXPECT_TRUE(app.m_ambiencePlaying);
  EXPECT_EQ(g_soundManager.m_count, 2);

  // Numeric pad *: off stops every sound, on starts the loops again.
  app.OnKeyDown(platform::VK_MULTIPLY);
  EXPECT_FALSE(app.m_ambienceOn);
  EXPECT_EQ(g_soundManager.m_count, 0);
  app.OnActivateApp(false);
  app.OnActivateApp(true);
  EXPECT_EQ(g_soundManager.m_count, 0);
  app.OnKeyDown(platform::VK_MULTIPLY);
  EXPECT_EQ(g_soundManager.m_count, 2);
}

TEST_F(SoundWiring, TheMasterVolumeKeysMoveThePrimaryVolumeInSteps) {
  CSoccerApp app;
  app.OnKeyDown(platform::VK_ADD);
  EXPECT_EQ(g_directSound.PrimaryVolume(), 0);
  for (int i = 0; i < 3; ++i) app.OnKeyDown(platform::VK_SUBTRACT);
  EXPECT_EQ(g_directSound.PrimaryVolume(), -300);
  EXPECT_EQ(m_device.MasterVolume(), -300);
  for (int i = 0; i < 200; ++i) app.OnKeyDown(platform::VK_SUBTRACT);
  EXPECT_EQ(g_directSound.PrimaryVolume(), -10000);
}

TEST_F(SoundWiring, WithoutSoundNothingPlaysAndNoMusicStarts) {
  CSoccerApp app;
  app.m_noSound = true;
  app.m_matchRunning = true;
  app.StartAmbience();
  app.StartMusic();
  EXPECT_EQ(g_soundManager.m_count, 0);
  EXPECT_EQ(app.m_music, 1);
  EXPECT_FALSE(IsCdPlaying());
}

// The program's end: the click of the button that ended it is heard out, a
// quarter of a second at most, while the loops stop at once; without a
// device nothing waits. The null device mixes only as the wait lets time pass.
TEST_F(SoundWiring, TheProgramsEndHearsTheLastClickOutAndStopsTheLoopsAtOnce) {
  const struct {
    const char* what;
    const char* once;  // played once before the end (null: none)
    bool device;
    double minMs, maxMs;  // how long the end waits
  } cases[] = {
      {"the ambience alone", nullptr, true, 0, 0},
      {"a 100 ms click", "DIALOG1.WAV", true, 100, 105},
      {"a 500 ms signal", "DIALOG3.WAV", true, 250, 250},
      {"no device", "DIALOG1.WAV", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CSoccerApp app;
    app.m_matchRunning = true;
    app.StartAmbience();
    if (c.once != nullptr) {
      ASSERT_NE(PlayNamedSound(c.once), 0);
    }
    if (!c.device) g_soundManager.m_directSound = nullptr;
    const std::uint64_t before = m_device.FramesMixed();
    app.Terminate();
    const double waitedMs = static_cast<double>(m_device.FramesMixed() - before) * 1000.0 / kRate;
    // Within a frame (whole frames are mixed).
    EXPECT_GE(waitedMs, c.minMs - 0.05);
    EXPECT_LE(waitedMs, c.maxMs + 0.05);
    EXPECT_EQ(g_soundManager.m_count, 0);
    EXPECT_EQ(m_device.PlayingBuffers(), 0u);
    EXPECT_FALSE(app.m_ambiencePlaying);
    g_soundManager.m_directSound = &g_directSound;
    ASSERT_TRUE(platform::Succeeded(g_directSound.Initialize(&m_device)));
  }
}

}  // namespace
