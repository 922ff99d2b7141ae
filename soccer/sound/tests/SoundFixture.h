#pragma once
// A test's audio library and a sound device that mixes only when the test
// asks: AUDIO.DLL in the test's own folder with a WAV for every name the
// game plays, g_audioLibrary loaded from it, and the process-wide
// DirectSound object and sound manager on a NullAudioDevice.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/base/DataPaths.h"
#include "platform/sound/AudioDevice.h"
#include "platform/sound/tests/WaveBuilder.h"
#include "soccer/animation/tests/LibraryFixture.h"
#include "soccer/graphics/Library.h"
#include "soccer/sound/DirectSound.h"
#include "soccer/sound/GameSounds.h"
#include "soccer/sound/SoundManager.h"

namespace soundtest {

constexpr int kRate = 22050;
// Every sound is a constant level of half scale, so the heard level is its gain.
constexpr std::int16_t kLevel = 16384;

inline wavetest::Bytes Flat(double seconds) {
  return wavetest::MonoWave(std::vector<std::int16_t>(static_cast<std::size_t>(seconds * kRate), kLevel), kRate);
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ax2test::Items items;
    for (int i = 0; i < kSoundTableSize; ++i) items.emplace_back(SoundTableName(i), Flat(0.1));
    for (const char* name : {"DIALOG3.WAV", "AMBIENT1.WAV", "AMBIENT2.WAV"}) items.emplace_back(name, Flat(0.5));
    items.emplace_back("BROKEN.WAV", wavetest::Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
    const std::string path = ax2test::WriteLibrary(items, "AUDIO.DLL");
    platform::SetDataFolder(std::filesystem::path(path).parent_path().string());
    ASSERT_TRUE(g_audioLibrary.Load()) << g_audioLibrary.LoadError();
    ASSERT_TRUE(platform::Succeeded(g_directSound.Initialize(&m_device)));
    g_soundManager.m_directSound = &g_directSound;
    g_soundManager.m_enabled = true;
    g_soundManager.m_lastId = 10000;
  }
  void TearDown() override {
    g_soundManager.StopAll();
    g_soundManager.m_directSound = nullptr;
    g_directSound.Shutdown();
    g_audioLibrary.Free();
    platform::SetDataFolder("");
    SetSoundForwarder({});
  }

  // Lets `ms` of time pass: the device mixes it, then the manager has its frame.
  std::vector<float> Pass(std::uint32_t ms) {
    std::vector<float> heard = m_device.Render(static_cast<std::size_t>(ms) * kRate / 1000);
    g_soundManager.Update(ms);
    return heard;
  }

  platform::NullAudioDevice m_device{kRate};
};

// The level of the left channel in decibels, from its peak.
inline double LeftDb(const std::vector<float>& stereo) {
  float peak = 0;
  for (std::size_t i = 0; i < stereo.size(); i += 2) peak = std::max(peak, std::fabs(stereo[i]));
  return peak <= 0.0f ? -200.0 : 20.0 * std::log10(double(peak) / (kLevel / 32768.0));
}

}  // namespace soundtest
