#pragma once
// The match object's bookkeeping rules that need nothing but numbers: the shown
// time, the minute of a goal, the statistics lines, the ball-claim test and
// when the game may be paused. CSoccer applies them to its fields.
#include <array>
#include <cstdint>
#include <string>

// 90 minutes on the clock, whatever the real length of the match.
inline constexpr double kGameMatchSeconds = 5400.0;

// A claim of the ball from farther than this always succeeds (a hand-over
// from a distance); nearer ones must beat the frame's best claim.
inline constexpr double kHandOverDistance = 5.0;
// What the claim distance is reset to every frame and when the ball gets loose.
inline constexpr double kNoClaim = 1000000.0;

// The milliseconds of game time shown for `clockSeconds` of real play:
// truncate(clock / real × game × 1000). A match without length shows 0.
std::int64_t GameTimeMs(double clockSeconds, double realMatchSeconds, double gameMatchSeconds);

// The game second a goal is listed with: truncate(clock × 5400 / real) + 60,
// never beyond the end of the current half (half × 2700). So goals count from
// minute 1 and never show more than 45 in the first half or 90 in the second.
int GoalSecond(double clockSeconds, double realMatchSeconds, int half);
inline int GoalMinute(int goalSecond) { return goalSecond / 60; }

// When open play ends a half: once the half's time is up (the first half at
// half the real length, the second at the whole), at the first moment a
// player holds a slow ball (at most 3 m/s) within 20 m of the halfway line.
// An attack near either penalty area is so played out; but a half whose ball
// never comes back to the middle ends at the latest after a fixed stoppage
// time of three minutes on the clock.
inline constexpr double kHalfEndBallSpeed = 3.0;
inline constexpr double kHalfEndMiddleZone = 20.0;
inline constexpr double kStoppageGameSeconds = 180.0;
struct HalfEndSituation {
  int half = 1;
  double clockSeconds = 0.0;
  double realMatchSeconds = 0.0;
  bool held = false;          // a player holds the ball
  double ballSpeed = 0.0;
  double holderY = 0.0;       // the holder's y
  double pitchLength = 100.0;
};
bool IsHalfOver(const HalfEndSituation& situation);

// Whether a claim from `distance` metres is refused while the frame's best
// claim was made from `claimDistance`.
inline bool IsClaimRefused(double distance, double claimDistance) {
  return distance >= claimDistance && distance <= kHandOverDistance;
}

// The five statistics lines of the statistics dialog.
struct MatchStatistics {
  std::string names[2];
  int goals[2] = {0, 0};
  double possessionSeconds[2] = {0.0, 0.0};
  int shots[2] = {0, 0};
  int corners[2] = {0, 0};
};
using StatisticsLines = std::array<std::string, 5>;
// "%s - %s" names, "%d : %d" goals, "%2.0f%% : %2.0f%%" possession shares (both
// 0 until more than one second of possession has been counted), "%d : %d"
// shots and "%d : %d" corners.
StatisticsLines BuildStatisticsLines(const MatchStatistics& statistics);

// Why the game is asked to pause or resume.
enum PauseReason : int {
  kPauseFromServer = 0,  // the network server's announcement
  kPauseKey = 1,         // the Pause key
  kPauseDialog = 2,      // an in-game dialog opens
  kPauseFromClient = 3,  // the network client asks
};

enum NetworkMode : int { kNetworkLocal = 0, kNetworkServer = 1, kNetworkClient = 2 };

// What CanPause looks at.
struct PauseSituation {
  int humanTeam = 0;           // -1 in a computer-only match
  int networkMode = kNetworkLocal;
  int holderTeam = -1;         // team of the ball holder, -1 while the ball is loose
  bool ballInPlay = false;     // the current state's IsBallInPlay
};
// A computer-only match pauses for anything but a dialog; a local match for
// everything; a client only on the server's word; a server only while a
// restart's taker holds the ball, and then for the side whose restart it is.
bool CanPause(int reason, const PauseSituation& situation);

// The scoreboard texts, each cut to at most five characters: identifier and
// goals ("%s%2d"), the clock shown ("%02d:%02d") and the frame rate ("%5.2f").
std::string ScoreboardTeamText(const std::string& identifier, int goals);
std::string ScoreboardTimeText(std::int64_t gameTimeMs);
std::string ScoreboardRateText(double framesPerSecond);
