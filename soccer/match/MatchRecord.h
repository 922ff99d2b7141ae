#pragma once
// The record of one played match, as the simulator prints it and the tests
// compare it: seed, teams, score, scorers, every count of the match per team,
// possession, where the ball was, which states were entered, how long it
// took. Counts of parts of the game that are not built yet stay 0.
#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <vector>

class CMatch;

struct TeamRecord {
  std::string identifier;  // UTF-8
  int goals = 0;
  struct Scorer {
    std::string name;  // UTF-8
    int minute = 0;
  };
  std::vector<Scorer> scorers;
  int shots = 0;
  int corners = 0;
  int throwIns = 0;
  int goalKicks = 0;
  int freeKicks = 0;
  int penalties = 0;
  int fouls = 0;
  int yellowCards = 0;
  int redCards = 0;
  int substitutions = 0;
  // Share of the summed possession time in percent (0 for both until more
  // than a second of possession has been counted, as on the statistics page).
  double possession = 0.0;
};

struct MatchRecord {
  std::uint32_t seed = 0;
  TeamRecord teams[2];
  // Seconds the ball was in play in the home team's third (nearest y = 0),
  // the middle third and the away team's third.
  double thirdSeconds[3] = {0.0, 0.0, 0.0};
  std::map<std::string, int> stateEntries;
  // A fingerprint of where everything stands (MatchChecksum).
  std::uint64_t checksum = 0;
  std::int64_t frames = 0;
  double simulatedSeconds = 0.0;
  double cpuSeconds = 0.0;
  // Set when the watchdog stopped the match; the reason names the state.
  bool stuck = false;
  std::string stuckReason;
  // The event log, when it was asked for.
  std::vector<std::string> events;
  // (frame, checksum) every so many frames, when it was asked for.
  std::vector<std::pair<std::int64_t, std::uint64_t>> checkpoints;
};

// A fingerprint of the match as it stands: the generator's state, the clock
// and the score, then every sprite in the list's order with its position,
// flags and animation cursor. Two runs of a match that agree here have played
// the same frames in the same order.
std::uint64_t MatchChecksum(const CMatch& match);

// The readable text of a recorded match: the event log, the checkpoints and
// every field of the record but the processor time, one per line.
std::string RecordingText(const MatchRecord& record);

// The record of the match as it stands (cpuSeconds and the watchdog's fields
// are the runner's to fill; events only when `withEvents`).
MatchRecord RecordOf(const CMatch& match, bool withEvents);

// One JSON object on one line, the fields always in the same order and the
// numbers always in the same form, so equal matches give equal bytes.
std::string ToJson(const MatchRecord& record);
