#pragma once
// The simulator's command line:
//   korvalen-sim [HOME AWAY] [--minutes N] [--seed N] [--matches K] [--step MS]
//                [--frames N] [--json] [--events] [--data DIR]
#include <cstdint>
#include <string>
#include <vector>

#include "soccer/main/MatchOptions.h"

struct SimOptions {
  MatchOptions match;              // HOME AWAY and --minutes, as in soccer --match
  std::uint32_t seed = 1;          // --seed N: the first match's seed; the next ones N+1, N+2, ...
  std::uint32_t matches = 1;       // --matches K
  std::uint32_t stepMs = 20;       // --step MS
  std::uint64_t frames = 0;        // --frames N: stop every match after N frames (0: play it out)
  bool json = false;               // --json: JSON Lines instead of the table
  bool events = false;             // --events: the event log of every match
  std::string dataFolder;          // --data DIR
  bool help = false;
  bool version = false;            // --version
};

// Largest batch and frame step accepted.
constexpr std::uint32_t kMaxMatches = 100000;
constexpr std::uint32_t kMaxStepMs = 1000;

// False with a one-line reason for an unknown option, a bad value or a lone team.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error);
std::string SimUsage();
