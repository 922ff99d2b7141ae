#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "platform/sound/Mixer.h"
#include "soccer/sound/tests/SoundFixture.h"

using namespace soundtest;

namespace {

using SoundManagerTest = SoundTest;

TEST_F(SoundManagerTest, IdsStartAt10001AndAPlayedThroughSoundGoesAtTheNextFrame) {
  EXPECT_EQ(g_soundManager.PlaySound(g_audioLibrary, "KICK1.WAV", 0, kNoLifetime), 10001);
  EXPECT_EQ(g_soundManager.PlaySound(g_audioLibrary, "KICK2.WAV", 0, kNoLifetime), 10002);
  EXPECT_EQ(g_soundManager.m_count, 2);
  // 90 of its 100 ms: still there.
  EXPECT_NEAR(LeftDb(Pass(90)), 20 * std::log10(2.0), 0.01);  // two sounds add up
  EXPECT_EQ(g_soundManager.m_count, 2);
  // It ends inside the next 20 ms and is let go in the frame after.
  Pass(20);
  EXPECT_EQ(g_soundManager.m_count, 0);
  EXPECT_TRUE(g_soundManager.Sounds().empty());
  EXPECT_EQ(m_device.PlayingBuffers(), 0u);
}

TEST_F(SoundManagerTest, ALoopingChantIsFullFor8SecondsThenFallsTenDecibelsASecondAndIsGoneSixSecondsLater) {
  ASSERT_NE(g_soundManager.PlaySound(g_audioLibrary, "CHANT2.WAV", DSBPLAY_LOOPING, 8000), 0);
  std::vector<double> second;  // the level heard at the end of each second
  int goneAfterMs = -1;
  for (int ms = 20; ms <= 15000; ms += 20) {
    const std::vector<float> heard = Pass(20);
    if (ms % 1000 == 0) second.push_back(LeftDb(heard));
    if (goneAfterMs < 0 && g_soundManager.m_count == 0) goneAfterMs = ms;
  }
  for (int s = 0; s < 8; ++s) EXPECT_NEAR(second[std::size_t(s)], 0.0, 0.01) << s + 1 << " s";
  for (int s = 9; s <= 14; ++s) EXPECT_NEAR(second[std::size_t(s - 1)], -10.0 * (s - 8), 0.5) << s << " s";
  EXPECT_LT(second[14], -150);  // gone
  // Past -60 dB six seconds after the lifetime ran out, stopped and let go.
  EXPECT_GE(goneAfterMs, 14000);
  EXPECT_LE(goneAfterMs, 14060);
}

TEST_F(SoundManagerTest, RequestsThatCannotPlayLeaveNoSound) {
  struct Case {
    const char* what;
    const char* name;
    bool enabled;
    bool directSound;
  };
  const Case cases[] = {
      {"a name the library does not have", "NONE.WAV", true, true},
      {"a resource that is no WAV", "BROKEN.WAV", true, true},
      {"a disabled manager", "KICK1.WAV", false, true},
      {"no DirectSound", "KICK1.WAV", true, false},
      {"no name", nullptr, true, true},
  };
  for (const Case& c : cases) {
    g_soundManager.m_enabled = c.enabled;
    g_soundManager.m_directSound = c.directSound ? &g_directSound : nullptr;
    EXPECT_EQ(g_soundManager.PlaySound(g_audioLibrary, c.name, 0, kNoLifetime), 0) << c.what;
    EXPECT_EQ(g_soundManager.m_count, 0) << c.what;
    EXPECT_EQ(m_device.PlayingBuffers(), 0u) << c.what;
  }
  g_soundManager.m_directSound = &g_directSound;
  g_soundManager.m_enabled = true;
  // Nothing was taken from the ids.
  EXPECT_EQ(g_soundManager.PlaySound(g_audioLibrary, "KICK1.WAV", 0, kNoLifetime), 10001);
  g_audioLibrary.Free();
  EXPECT_EQ(g_soundManager.PlaySound(g_audioLibrary, "KICK1.WAV", 0, kNoLifetime), 0);
}

TEST_F(SoundManagerTest, StopAllSilencesAndLetsGoOfEverySound) {
  g_soundManager.PlaySound(g_audioLibrary, "CHANT1.WAV", DSBPLAY_LOOPING, kNoLifetime);
  PlayAmbience();
  EXPECT_EQ(g_soundManager.m_count, 3);
  g_soundManager.StopAll();
  EXPECT_EQ(g_soundManager.m_count, 0);
  EXPECT_LT(LeftDb(Pass(20)), -150);
}

TEST_F(SoundManagerTest, ThePrimaryVolumeIsTheMasterGainAndIsRestoredAtShutdown) {
  g_directSound.Shutdown();
  m_device.SetMasterVolume(-300);
  ASSERT_TRUE(platform::Succeeded(g_directSound.Initialize(&m_device)));
  EXPECT_EQ(g_directSound.PrimaryVolume(), -300);
  g_directSound.SetPrimaryVolume(-20000);
  EXPECT_EQ(g_directSound.PrimaryVolume(), -10000);
  g_directSound.SetPrimaryVolume(-600);
  PlayNamedSound("DIALOG3.WAV");
  EXPECT_NEAR(LeftDb(Pass(20)), -6.0, 0.01);
  g_directSound.Shutdown();
  EXPECT_EQ(m_device.MasterVolume(), -300);
}

TEST_F(SoundManagerTest, ASecondRequestSharesTheConvertedSamplesAndSoundsTheSame) {
  // At twice the sounds' rate, so that they are resampled, not only made float.
  platform::NullAudioDevice device(2 * kRate);
  ASSERT_TRUE(platform::Succeeded(g_directSound.Initialize(&device)));
  const auto tone = [](double hz) { return wavetest::MonoWave(wavetest::Sine(kRate / 10, hz, kRate, 0.5), kRate); };
  std::unique_ptr<CLibrary> library = ax2test::OpenLibrary({{"TONE.WAV", tone(440)}});
  constexpr std::size_t kFrames = 2 * kRate / 10 + 64;  // the whole sound and a little silence
  const auto samplesOf = [](const CSoundBuffer& sound) { return sound.DeviceBuffer()->Samples(); };

  ASSERT_EQ(g_soundManager.PlaySound(*library, "TONE.WAV", 0, kNoLifetime), 10001);
  const std::vector<float> first = device.Render(kFrames);
  ASSERT_EQ(g_soundManager.PlaySound(*library, "tone.wav", 0, kNoLifetime), 10002);
  const std::vector<float> second = device.Render(kFrames);
  const auto samples = samplesOf(g_soundManager.Sounds().front());
  EXPECT_EQ(samplesOf(g_soundManager.Sounds().back()), samples);
  EXPECT_GT(*std::max_element(first.begin(), first.end()), 0.45f);
  EXPECT_EQ(first, second);
  EXPECT_EQ(device.KeptSamples().Entries(), 1u);
  EXPECT_EQ(device.KeptSamples().Bytes(), samples->samples.size() * sizeof(float));

  // The library loaded again, with another sound of that name: it is not
  // taken for the one the device converted before, and the old samples go.
  ax2test::WriteLibrary({{"TONE.WAV", tone(660)}});
  ASSERT_TRUE(library->Load());
  ASSERT_NE(g_soundManager.PlaySound(*library, "TONE.WAV", 0, kNoLifetime), 0);
  const auto reloaded = samplesOf(g_soundManager.Sounds().back());
  EXPECT_NE(reloaded->samples, samples->samples);
  g_soundManager.Update(0);
  EXPECT_EQ(device.KeptSamples().Entries(), 1u);

  // Let go of the library, and the samples go with it at the next frame.
  library.reset();
  g_soundManager.Update(0);
  EXPECT_EQ(device.KeptSamples().Entries(), 0u);
  EXPECT_EQ(device.KeptSamples().Bytes(), 0u);
  g_soundManager.StopAll();
  g_directSound.Shutdown();
}

using GameSoundsTest = SoundTest;

TEST_F(GameSoundsTest, TheMatchCallPlaysAndForwardsButNeverTheDialogSignals) {
  std::vector<SoundRequest> sent;
  SetSoundForwarder([&](const SoundRequest& r) { sent.push_back(r); });
  PlayMatchSound(kSoundGoal, DSBPLAY_LOOPING, 4000);
  PlayMatchSound(kSoundDialog1, 0, kNoLifetime);
  PlayMatchSound(kSoundDialog2, 0, kNoLifetime);
  PlayMatchSound(kSoundTableSize, 0, kNoLifetime);
  // By name, as the match's host hands it on.
  PlayMatchSound("ooh.wav", false, 0, -600, 0);
  PlayMatchSound("DIALOG3.WAV", false, 0, 0, 0);
  EXPECT_EQ(sent, (std::vector<SoundRequest>{{kSoundGoal, DSBPLAY_LOOPING, 4000}, kOohSound}));
  EXPECT_EQ(g_soundManager.m_count, 5);  // goal, both dialog signals, ooh, the refusal
  EXPECT_EQ(std::next(g_soundManager.Sounds().begin(), 3)->m_volume, -600);
  EXPECT_EQ(std::next(g_soundManager.Sounds().begin(), 3)->m_lifetime, kNoLifetime);
}

TEST_F(GameSoundsTest, TheAmbienceIsTwoLoopsAtMinus9DecibelsOnEitherSide) {
  ASSERT_TRUE(PlayAmbience());
  ASSERT_EQ(g_soundManager.m_count, 2);
  const CSoundBuffer& left = g_soundManager.Sounds().front();
  const CSoundBuffer& right = g_soundManager.Sounds().back();
  EXPECT_EQ(left.m_volume, -900);
  EXPECT_EQ(left.m_pan, -600);
  EXPECT_EQ(right.m_pan, 600);
  EXPECT_EQ(left.m_playFlags, DSBPLAY_LOOPING);
  EXPECT_EQ(left.m_state, CSoundBuffer::kPlain);
  // Both loops sum: each side hears one at -9 dB and the other 6 dB lower.
  const std::vector<float> heard = Pass(1000);
  const double expected = 20 * std::log10(std::pow(10.0, -0.45) * (1 + std::pow(10.0, -0.3)));
  EXPECT_NEAR(LeftDb(heard), expected, 0.01);
  EXPECT_EQ(g_soundManager.m_count, 2);  // still looping after its 0.5 s
}

}  // namespace
