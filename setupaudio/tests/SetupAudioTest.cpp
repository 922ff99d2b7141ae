// The setup library as the installation program uses it: loaded with dlopen,
// called by name, heard through SDL's disk driver, and unloaded while its
// device is open.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/sound/tests/DiskAudio.h"

using namespace std::chrono_literals;

namespace {

using PlayFunction = int (*)(const char*);

TEST(SetupAudio, PlaysByNameReplacesStopsAndClosesItsDeviceWhenUnloaded) {
  disktest::DiskAudio disk;
  void* library = dlopen(SETUP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto play = reinterpret_cast<PlayFunction>(dlsym(library, "setupPlaySound"));
  ASSERT_NE(play, nullptr);

  EXPECT_EQ(play("SETUP.WAV"), 0);
  EXPECT_EQ(play(""), 0);
  EXPECT_NE(play("dialog3.wav"), 0);  // a 0.61 s buzz with a pause at 0.25 s
  std::this_thread::sleep_for(100ms);
  EXPECT_NE(play("HOVERSEL.WAV"), 0);  // replaces it with a 31 ms tick
  std::this_thread::sleep_for(500ms);
  EXPECT_NE(play("DIALOG1.WAV"), 0);  // a 0.64 s chime
  std::this_thread::sleep_for(100ms);
  EXPECT_NE(play(nullptr), 0);
  std::this_thread::sleep_for(700ms);
  EXPECT_NE(play("DIALOG2.WAV"), 0);
  // Unloaded while it plays: the device is stopped and closed first.
  ASSERT_EQ(dlclose(library), 0);

  const std::vector<float> heard = disk.Heard();
  const std::size_t start = disktest::FirstAudible(heard);
  ASSERT_NE(start, std::string::npos);
  auto rms = [&](double from, double to) {
    return disktest::Rms(heard, 0, start + std::size_t(from * 44100), start + std::size_t(to * 44100));
  };
  EXPECT_GT(rms(0.0, 0.08), 0.05);
  // Where the rest of the buzz would have been, the tick came and went.
  EXPECT_LT(rms(0.36, 0.58), 1e-3);
  const std::size_t chime = start + 26460 + disktest::FirstAudible(std::vector<float>(heard.begin() + 2 * (start + 26460), heard.end()));
  ASSERT_LT(chime, heard.size() / 2);
  EXPECT_GT(disktest::Rms(heard, 0, chime, chime + 2000), 0.05);
  // Stopped by the null name well before its end.
  EXPECT_LT(disktest::Rms(heard, 0, chime + 13230, chime + 26460), 1e-3);
}

}  // namespace
