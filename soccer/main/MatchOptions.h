#pragma once
// The command line's direct match start, which skips the menus:
//   --match [HOME AWAY]  the two teams by identifier or catalogue position
//                        (1 is the first playable team); alone: the first two
//   --minutes N          length of a half: 3, 5, 10, 15, 30 or 45 (default 3)
//   --auto               the computer plays both teams
#include <cstdint>
#include <string>
#include <vector>

#include "soccer/app/FrontEndSettings.h"

struct MatchOptions {
  bool match = false;
  std::string home, away;  // empty: the first two playable teams
  int halfMinutes = 3;
  bool autoPlay = false;
};

// Takes the match options out of `args`, leaving the others. False with a
// one-line reason for a bad value.
bool TakeMatchOptions(std::vector<std::string>& args, MatchOptions& options, std::string& error);

// The usage lines of these options.
std::string MatchUsage();

// Fills the match settings: the length, the computer-only flag and the two
// teams' catalogue offsets, looked up in the database. False with a reason
// when a team is not in the catalogue, both are the same team, or the
// catalogue has fewer than two teams.
bool ResolveMatchSettings(const MatchOptions& options, const std::string& databasePath, FrontEndSettings& settings,
                          std::string& error);

struct InputRecording;

// The direct match start of a recorded match: its two teams, its half length
// and whether a person played in it.
MatchOptions RecordedMatchOptions(const InputRecording& recording);
// The settings of a recorded match, its teams looked up in the database.
// False with a reason when a team is not there.
bool RecordedMatchSettings(const InputRecording& recording, const std::string& databasePath, MatchSettings& settings,
                           std::string& error);
