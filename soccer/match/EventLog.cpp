/*
 * Formats match events into text lines and keeps them in order of arrival.
 */
#include "soccer/match/EventLog.h"

#include <cstdio>

std::string CEventLog::Format(std::int64_t frame, std::int64_t gameTimeMs, const std::string& text) {
  // 754000 ms is 754 s, printed as 12:34; a negative time prints as 00:00.
  const std::int64_t seconds = gameTimeMs > 0 ? gameTimeMs / 1000 : 0;
  char prefix[48];
  std::snprintf(prefix, sizeof prefix, "%6lld %02lld:%02lld ", static_cast<long long>(frame),
                static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
  return prefix + text;
}

const std::string& CEventLog::Add(std::int64_t frame, std::int64_t gameTimeMs, const std::string& text) {
  m_lines.push_back(Format(frame, gameTimeMs, text));
  // The reference holds only until the next Add or Clear, as growth may move the strings.
  return m_lines.back();
}
