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

}  // namespace
