#pragma once
// The game's command line: what `soccer --help` lists.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class SettingsFile;
}

struct SoccerOptions {
  std::string dataFolder;                // --data DIR
  bool fullscreen = false;               // --fullscreen
  int scale = 0;                         // --scale N; 0 = the largest that fits the desktop
  bool vsync = true;                     // --no-vsync clears it
  bool intro = true;                     // --no-intro clears it
  bool sound = true;                     // --no-sound clears it
  std::optional<std::uint32_t> seed;     // --seed N
  std::uint32_t frames = 0;              // --frames N; 0 = run until closed
  std::uint32_t fixedStep = 0;           // --fixed-step MS; 0 = real time
  std::string screenshot;                // --screenshot FILE.png
  std::string recordPath;                // --record FILE
  std::string replayPath;                // --replay FILE
  bool help = false;                     // --help
  bool version = false;                  // --version
};

// Largest window scale accepted.
constexpr int kMaxScale = 16;
// Longest fixed frame step accepted, in milliseconds.
constexpr std::uint32_t kMaxFixedStep = 1000;
// The frame step of a recording when none is given.
constexpr std::uint32_t kDefaultRecordingStep = 20;

// A whole decimal number from 0 to `maximum`, nothing else (no sign, no space).
bool ParseWholeNumber(const std::string& text, std::uint64_t maximum, std::uint64_t& value);

// Reads the arguments after the program name over `base` (the values of the
// settings file). False with a one-line reason in `error` for an unknown
// option, a missing or bad value, a stray argument, or a replay with its own
// seed, frame step or recording. A recording without a frame step gets the
// default one.
bool ParseSoccerOptions(const std::vector<std::string>& args, const SoccerOptions& base, SoccerOptions& options,
                        std::string& error);
// The same over the built-in defaults.
bool ParseSoccerOptions(const std::vector<std::string>& args, SoccerOptions& options, std::string& error);

// The options the settings file sets: scale, full screen, vsync, intro, sound
// (its data folder is one of the places the data paths search by themselves).
SoccerOptions OptionsFromSettings(const platform::SettingsFile& settings);
// Makes the run's values the settings of this run, for whoever reads them
// there; nothing of it is written to the file. (--data is the data paths'
// own: platform::SetDataFolder.)
void OverrideSettings(const SoccerOptions& options, platform::SettingsFile& settings);

// The usage text, one option a line.
std::string SoccerUsage();
// The paragraph on the settings file that ends the usage.
std::string SettingsUsage();
