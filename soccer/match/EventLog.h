#pragma once
// The match's event log: one line per event, in the order they happen, each
// with the frame it happened in and the game time shown on the clock.
//
//   "  1523 12:34 goal OST Erik Brandt (13)"
//
// The kinds and their words are fixed, so that a recorded match can be
// compared line by line:
//   state S                 the match state S was installed
//   corner T left|right     a corner for team T (identifier) from that side
//   goal-kick T left|right  a goal kick for team T, the ball out on that side
//   throw-in T X Y          a throw-in for team T at pitch point (X, Y)
//   free-kick T X Y, penalty T
//   goal T NAME (MM)        team T scored; the scorer and the listed minute
//   foul T NAME, yellow T NAME, red T NAME, substitution T OUT IN
//   end-of-half N
//   stuck REASON            the watchdog stopped the match
#include <cstdint>
#include <string>
#include <vector>

class CEventLog {
 public:
  // Appends the line for `text` at `frame` and `gameTimeMs`; returns it.
  const std::string& Add(std::int64_t frame, std::int64_t gameTimeMs, const std::string& text);

  const std::vector<std::string>& Lines() const { return m_lines; }
  void Clear() { m_lines.clear(); }

  // The line as Add writes it.
  static std::string Format(std::int64_t frame, std::int64_t gameTimeMs, const std::string& text);

 private:
  std::vector<std::string> m_lines;
};
