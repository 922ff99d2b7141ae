/*
 * Plain rules over numbers the caller passes in, with no state kept between calls. Several of them
 * scale real seconds by the match's real length to the 5400 game seconds of the clock: the end of
 * a half, the shown time and the second of a goal. The others decide on a pause or format short
 * texts in a fixed buffer, which snprintf cuts when a text is too long.
 */
#include "soccer/match/MatchRules.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Truncation that stays defined for values an int cannot hold.
template <class Int>
Int TruncateClamped(double value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
  if (value <= lo) return std::numeric_limits<Int>::min();
  // For 64 bits hi rounds up to 2^63, one more than the type holds, so the test must be >= to keep
  // that value out of the cast.
  if (value >= hi) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}

std::string Cut(const char* text, std::size_t limit) {
  std::string s(text);
  if (s.size() > limit) s.resize(limit);
  return s;
}

}  // namespace

bool IsHalfOver(const HalfEndSituation& s) {
  const double halfEnd = s.half == 1 ? s.realMatchSeconds / 2 : s.realMatchSeconds;
  if (!(s.clockSeconds > halfEnd)) return false;
  // The three game minutes are a thirtieth of the real length. A 600 s match gets 20 s: its first
  // half can end once 300 s have passed, and after 320 s it ends wherever the ball is.
  const double stoppage = kStoppageGameSeconds / kGameMatchSeconds * s.realMatchSeconds;
  if (s.clockSeconds > halfEnd + stoppage) return true;
  return s.held && s.ballSpeed <= kHalfEndBallSpeed &&
         std::fabs(s.holderY - s.pitchLength / 2) < kHalfEndMiddleZone;
}

std::int64_t GameTimeMs(double clockSeconds, double realMatchSeconds, double gameMatchSeconds) {
  if (!(realMatchSeconds > 0.0)) return 0;
  return TruncateClamped<std::int64_t>(clockSeconds / realMatchSeconds * gameMatchSeconds * 1000.0);
}

int GoalSecond(double clockSeconds, double realMatchSeconds, int half) {
  const int limit = half * static_cast<int>(kGameMatchSeconds / 2);
  if (!(realMatchSeconds > 0.0)) return limit;
  int second = TruncateClamped<int>(clockSeconds * kGameMatchSeconds / realMatchSeconds);
  // Saturates before the added minute could overflow. In a 600 s match a goal at 299 s gives 2691,
  // then 2751, and the first half's limit makes it 2700, minute 45.
  second = second > std::numeric_limits<int>::max() - 60 ? std::numeric_limits<int>::max() : second + 60;
  return second > limit ? limit : second;
}

StatisticsLines BuildStatisticsLines(const MatchStatistics& s) {
  StatisticsLines lines;
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%s - %s", s.names[0].c_str(), s.names[1].c_str());
  lines[0] = buffer;
  std::snprintf(buffer, sizeof buffer, "%d : %d", s.goals[0], s.goals[1]);
  lines[1] = buffer;
  const double sum = s.possessionSeconds[0] + s.possessionSeconds[1];
  double share[2] = {0.0, 0.0};
  if (sum > 1.0) {
    share[0] = s.possessionSeconds[0] * 100.0 / sum;
    share[1] = s.possessionSeconds[1] * 100.0 / sum;
  }
  std::snprintf(buffer, sizeof buffer, "%2.0f%% : %2.0f%%", share[0], share[1]);
  lines[2] = buffer;
  std::snprintf(buffer, sizeof buffer, "%d : %d", s.shots[0], s.shots[1]);
  lines[3] = buffer;
  std::snprintf(buffer, sizeof buffer, "%d : %d", s.corners[0], s.corners[1]);
  lines[4] = buffer;
  return lines;
}

bool CanPause(int reason, const PauseSituation& s) {
  if (s.humanTeam == -1) return reason != kPauseDialog;
  switch (s.networkMode) {
    case kNetworkLocal:
      return true;
    case kNetworkClient:
      return reason == kPauseFromServer;
    default:
      break;
  }
  // The server stops the game only while a restart's taker holds the ball.
  if (s.holderTeam < 0 || s.ballInPlay) return false;
  const bool holderIsOurs = s.holderTeam == s.humanTeam;
  // A client's request passes when the holder is not on the server's own side; the other reasons
  // that get here need him to be on it.
  if (reason == kPauseFromClient) return !holderIsOurs;
  return holderIsOurs;
}

std::string ScoreboardTeamText(const std::string& identifier, int goals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s%2d", identifier.c_str(), goals);
  return Cut(buffer, 5);
}

std::string ScoreboardTimeText(std::int64_t gameTimeMs) {
  // Whole seconds are cut, not rounded: 1350999 ms shows 22:30.
  const std::int64_t seconds = gameTimeMs / 1000;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
  return Cut(buffer, 5);
}

std::string ScoreboardRateText(double framesPerSecond) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%5.2f", framesPerSecond);
  return Cut(buffer, 5);
}
