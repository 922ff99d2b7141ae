// The player on a device that mixes only when asked: each of the four sounds
// is converted once, however often it is asked for and however it is spelt.
#include <gtest/gtest.h>

#include "platform/sound/AudioDevice.h"
#include "setupaudio/SetupPlayer.h"

namespace {

TEST(SetupPlayer, EachSoundIsConvertedOnceAndItsSamplesAreKept) {
  int opened = 0;
  platform::NullAudioDevice* device = nullptr;
  SetupPlayer player([&]() -> std::unique_ptr<platform::AudioDevice> {
    ++opened;
    auto made = std::make_unique<platform::NullAudioDevice>();
    device = made.get();
    return made;
  });
  EXPECT_EQ(player.Play("NONE.WAV"), 0);
  EXPECT_EQ(opened, 0) << "an unknown name opens no output";

  const char* const names[] = {"DIALOG1.WAV", "DIALOG2.WAV", "DIALOG3.WAV", "HOVERSEL.WAV"};
  for (const char* name : names) ASSERT_NE(player.Play(name), 0) << name;
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->KeptSamples().Entries(), 4u);
  const std::size_t bytes = device->KeptSamples().Bytes();
  EXPECT_GT(bytes, 0u);

  for (int round = 0; round < 3; ++round) {
    for (const char* name : names) ASSERT_NE(player.Play(name), 0) << name;
  }
  EXPECT_NE(player.Play("dialog1.wav"), 0);
  EXPECT_EQ(device->KeptSamples().Entries(), 4u);
  EXPECT_EQ(device->KeptSamples().Bytes(), bytes);
  EXPECT_EQ(device->PlayingBuffers(), 1u) << "a new sound replaces the one that played";
  EXPECT_EQ(opened, 1);
  EXPECT_NE(player.Play(nullptr), 0);
  EXPECT_EQ(device->PlayingBuffers(), 0u);
}

}  // namespace
