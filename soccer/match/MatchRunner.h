#pragma once
// Playing matches without a screen: loading what the simulation needs of the
// data set, the watchdog that stops a match that hangs, and one whole match at
// a fixed step. The simulator, the tests and the benchmarks run matches this
// way; the game runs the same CMatch frame by frame on the screen.
#include <cstdint>
#include <string>

#include "soccer/match/MatchRecord.h"

class CMatch;
struct InputRecording;
struct MatchSettings;

// Loads the resource libraries from the data folder and the animation
// descriptions (frame times, displacements, events) of every figure, without
// their pictures, and registers the program's own referee team. False with a
// reason when the animations cannot be read.
bool LoadSimulationData(std::string& error);

// A match must end within three times its normal number of frames, and no
// state but open play may last longer than 120 simulated seconds; until the
// match has a state, having none counts as such a state.
class CWatchdog {
 public:
  static constexpr double kLongestStateSeconds = 120.0;

  // Watches `match` from now on, played at `stepMs` a frame.
  CWatchdog(const CMatch& match, std::uint32_t stepMs);

  // Looks at the match after a frame; true when it is stuck (Reason says why).
  bool Check(const CMatch& match);
  const std::string& Reason() const { return m_reason; }
  std::int64_t FrameLimit() const { return m_frameLimit; }

 private:
  std::int64_t m_frameLimit;
  std::uint64_t m_stateSerial;
  std::int64_t m_stateSinceMs;
  std::string m_reason;
};

struct RunOptions {
  std::uint32_t stepMs = 20;
  // Stop after this many frames (0: play until the final whistle).
  std::int64_t frameLimit = 0;
  bool withEvents = false;
  // Every this many frames the match's checksum is noted (0: never).
  std::int64_t checkEvery = 0;
};

struct RunResult {
  bool started = false;  // false: the match could not be set up
  MatchRecord record;
};

// Sets up a computer-against-computer match with the null host and plays it
// at the fixed step until it is over, the frame limit is reached or the
// watchdog stops it (record.stuck, with an event line naming the state).
RunResult RunMatch(const MatchSettings& settings, const RunOptions& options);

// Plays a recorded match (InputRecording.h) without a screen, as the game
// played it: the match set up from `settings` (the recording's teams, length,
// seed and human side), every input applied just before the frame it came
// before, the statistics dialog waiting for its recorded answer, a checksum
// every `checkEvery` frames and the event log. It stops at the recorded end,
// or at an answer that leaves the match; a recording cut short plays until
// the match is over after its last input, or until the watchdog's frame
// limit. record.stuck is never set.
RunResult ReplayMatch(const MatchSettings& settings, const InputRecording& recording, std::int64_t checkEvery);
