#pragma once
// SDL's disk audio driver as the listener: the device writes what it mixes
// into a file, in real time, and the test reads it back as stereo frames.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/AudioDevice.h"

namespace disktest {

class DiskAudio {
 public:
  DiskAudio() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_path = (std::filesystem::temp_directory_path() /
              (std::string("korvalen-disk-") + info->test_suite_name() + "-" + info->name() + ".raw"))
                 .string();
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", m_path.c_str(), 1);
  }
  ~DiskAudio() {
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  const std::string& Path() const { return m_path; }

  // Reads what the device wrote (after it was closed).
  std::vector<float> Heard() const {
    std::ifstream f(m_path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<float> out(bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return out;
  }

 private:
  std::string m_path;
};

// Root mean square of one channel (0 left, 1 right) over frames [from, to).
inline double Rms(const std::vector<float>& stereo, int channel, std::size_t from, std::size_t to) {
  to = std::min(to, stereo.size() / 2);
  if (to <= from) return 0.0;
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) {
    const auto v = static_cast<double>(stereo[2 * i + static_cast<std::size_t>(channel)]);
    sum += v * v;
  }
  return std::sqrt(sum / double(to - from));
}

// The first frame at which either channel is louder than `level`, or npos.
inline std::size_t FirstAudible(const std::vector<float>& stereo, float level = 1e-3f) {
  for (std::size_t i = 0; i < stereo.size(); ++i)
    if (std::fabs(stereo[i]) > level) return i / 2;
  return std::string::npos;
}

}  // namespace disktest
