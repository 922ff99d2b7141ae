#pragma once
// The game's command line: what `soccer --help` lists.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
  bool help = false;                     // --help
};

// Largest window scale accepted.
constexpr int kMaxScale = 16;
// Longest fixed frame step accepted, in milliseconds.
constexpr std::uint32_t kMaxFixedStep = 1000;

// A whole decimal number from 0 to `maximum`, nothing else (no sign, no space).
bool ParseWholeNumber(const std::string& text, std::uint64_t maximum, std::uint64_t& value);

// Reads the arguments after the program name. False with a one-line reason in
// `error` for an unknown option, a missing or bad value or a stray argument.
bool ParseSoccerOptions(const std::vector<std::string>& args, SoccerOptions& options, std::string& error);

// The usage text, one option a line.
std::string SoccerUsage();
