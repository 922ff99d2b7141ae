/*
 * Reduces a match to a plain MatchRecord and writes that record as one JSON object or as the
 * line-by-line text of a recording. RecordOf reads the match and takes its fingerprint from
 * MatchChecksum; ToJson and RecordingText then work from the record alone. The JSON is built by
 * appending to a single string that nested writers share, so its correctness rests on the order in
 * which they are opened and closed.
 */
#include "soccer/match/MatchRecord.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "soccer/ai/Ball.h"
#include "soccer/match/Match.h"
#include "soccer/match/Team.h"
#include "soccer/match/Windows1252.h"

namespace {

void AppendJsonString(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the test below 0x20;
    // the unsigned copy prevents that.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// Fixed notation, never an exponent: 57.14 with one decimal gives 57.1. The value must be finite,
// since JSON has no form for nan or inf.
std::string Number(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Writes one JSON object by scope: the constructor opens the brace and the destructor closes it.
// Nested objects append to the same string, so an inner one must be destroyed before the outer one
// gets its next key.
class JsonObject {
 public:
  explicit JsonObject(std::string& out) : m_out(out) { m_out += '{'; }
  ~JsonObject() { m_out += '}'; }
  // A copy would close the same object a second time.
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;

  // Writes the comma if needed, the name and the colon, and returns the whole output string. The
  // caller must append exactly one value before the next key.
  std::string& Key(const char* name) {
    if (!m_first) m_out += ',';
    m_first = false;
    AppendJsonString(m_out, name);
    m_out += ':';
    return m_out;
  }
  void Field(const char* name, const std::string& text) { AppendJsonString(Key(name), text); }
  // Callers cast their counts to long long because a plain int converts equally well to long long
  // and bool, which makes the call ambiguous.
  void Field(const char* name, long long value) { Key(name) += std::to_string(value); }
  // A string literal passed as the value would land here, since pointer to bool beats the
  // conversion to std::string; text has to arrive as a std::string.
  void Field(const char* name, bool value) { Key(name) += value ? "true" : "false"; }
  void Field(const char* name, double value, int decimals) { Key(name) += Number(value, decimals); }

 private:
  std::string& m_out;
  bool m_first = true;
};

void AppendTeam(std::string& out, const TeamRecord& team) {
  JsonObject o(out);
  o.Field("team", team.identifier);
  o.Field("goals", static_cast<long long>(team.goals));
  std::string& scorers = o.Key("scorers");
  scorers += '[';
  for (std::size_t i = 0; i < team.scorers.size(); ++i) {
    if (i > 0) scorers += ',';
    // Destroyed at the end of each pass, so its brace is closed before the next comma or the
    // closing bracket.
    JsonObject s(scorers);
    s.Field("name", team.scorers[i].name);
    s.Field("minute", static_cast<long long>(team.scorers[i].minute));
  }
  scorers += ']';
  o.Field("shots", static_cast<long long>(team.shots));
  o.Field("corners", static_cast<long long>(team.corners));
  o.Field("throw_ins", static_cast<long long>(team.throwIns));
  o.Field("goal_kicks", static_cast<long long>(team.goalKicks));
  o.Field("free_kicks", static_cast<long long>(team.freeKicks));
  o.Field("penalties", static_cast<long long>(team.penalties));
  o.Field("fouls", static_cast<long long>(team.fouls));
  o.Field("yellow_cards", static_cast<long long>(team.yellowCards));
  o.Field("red_cards", static_cast<long long>(team.redCards));
  o.Field("substitutions", static_cast<long long>(team.substitutions));
  o.Field("possession", team.possession, 1);
}

}  // namespace

namespace {

// FNV-1a over the bytes of each value.
class Fingerprint {
 public:
  // Hashes the object's raw bytes, so the type's width counts as well as its value, and 0.0
  // differs from -0.0. Pass single numbers, not structs, whose padding bytes are indeterminate.
  template <typename T>
  void Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) {
      m_hash ^= b;
      m_hash *= 1099511628211ull;
    }
  }
  std::uint64_t Value() const { return m_hash; }

 private:
  std::uint64_t m_hash = 14695981039346656037ull;
};

// Pads to 16 digits: 255 becomes 00000000000000ff.
std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

// The sequence of values is part of the result: adding, removing or reordering one changes the
// checksums, which then no longer match those in older recordings. The random generator's state is
// included, so matches that look alike but have drawn differently are told apart.
std::uint64_t MatchChecksum(const CMatch& match) {
  Fingerprint f;
  f.Add(match.Random().State());
  f.Add(match.m_matchClock.m_value);
  f.Add(match.m_goals[0]);
  f.Add(match.m_goals[1]);
  f.Add(match.m_half);
  const CSprites& sprites = match.Sprites();
  for (int i = 0; i < sprites.Count(); ++i) {
    const CSprite& s = *sprites[i];
    f.Add(s.m_position.x);
    f.Add(s.m_position.y);
    f.Add(s.m_position.z);
    f.Add(s.m_flags);
    f.Add(s.m_cursor.m_frame);
    f.Add(s.m_cursor.m_directionIndex);
    f.Add(s.m_cursor.m_timeLeft);
  }
  return f.Value();
}

// Leaves cpuSeconds, stuck, stuckReason and checkpoints at their defaults, as the match is not
// asked for them here.
MatchRecord RecordOf(const CMatch& match, bool withEvents) {
  MatchRecord r;
  r.seed = match.Seed();
  const double possessionSum = match.m_possessionSeconds[0] + match.m_possessionSeconds[1];
  for (int t = 0; t < 2; ++t) {
    TeamRecord& team = r.teams[t];
    // Converted here because the JSON writer copies non-ASCII bytes as they are.
    team.identifier = Windows1252ToUtf8(match.TeamText(0, t));
    team.goals = match.GetGoals(t);
    for (const GoalRecord& goal : match.m_scorers[t]) {
      team.scorers.push_back(TeamRecord::Scorer{Windows1252ToUtf8(goal.m_name), GoalMinute(goal.m_second)});
    }
    team.shots = match.m_shots[t];
    team.corners = match.m_corners[t];
    team.throwIns = match.m_throwIns[t];
    team.goalKicks = match.m_goalKicks[t];
    team.freeKicks = match.m_freeKicks[t];
    team.penalties = match.m_penalties[t];
    team.fouls = match.m_fouls[t];
    team.yellowCards = match.m_yellowCards[t];
    team.redCards = match.m_redCards[t];
    team.substitutions = match.m_substitutions[t];
    // Share of the two teams' summed possession: 30 s against 10 s gives 75 and 25. Up to one
    // second in total both get 0, which also avoids dividing by zero.
    team.possession = possessionSum > 1.0 ? 100.0 * match.m_possessionSeconds[t] / possessionSum : 0.0;
  }
  // The match counts its thirds from y = L; the record names them from the
  // home team's end.
  for (int i = 0; i < 3; ++i) r.thirdSeconds[i] = match.m_ballInThirdSeconds[2 - i];
  r.stateEntries = match.m_stateEntries;
  r.checksum = MatchChecksum(match);
  r.frames = match.FrameCount();
  r.simulatedSeconds = match.SimulatedMs() / 1000.0;
  if (withEvents) r.events = match.Events().Lines();
  return r;
}

std::string ToJson(const MatchRecord& record) {
  std::string out;
  {
    // The enclosing block destroys this object, and so writes the last brace, before out is
    // returned.
    JsonObject o(out);
    o.Field("seed", static_cast<long long>(record.seed));
    std::string& teams = o.Key("teams");
    teams += '[';
    AppendTeam(teams, record.teams[0]);
    teams += ',';
    AppendTeam(teams, record.teams[1]);
    teams += ']';
    std::string& thirds = o.Key("third_seconds");
    thirds += '[';
    for (int i = 0; i < 3; ++i) {
      if (i > 0) thirds += ',';
      thirds += Number(record.thirdSeconds[i], 2);
    }
    thirds += ']';
    std::string& states = o.Key("states");
    {
      // Needs its own block so that the brace closes before the checksum key is written.
      JsonObject s(states);
      for (const auto& [name, count] : record.stateEntries) s.Field(name.c_str(), static_cast<long long>(count));
    }
    // Written as a string, because many JSON readers hold numbers as doubles and lose digits above
    // 2^53.
    o.Field("checksum", Hex(record.checksum));
    o.Field("frames", static_cast<long long>(record.frames));
    o.Field("simulated_seconds", record.simulatedSeconds, 3);
    o.Field("cpu_seconds", record.cpuSeconds, 3);
    o.Field("stuck", record.stuck);
    o.Field("stuck_reason", record.stuckReason);
    // Without events the key is left out altogether, which RecordingText uses to keep them off its
    // record line.
    if (!record.events.empty()) {
      std::string& events = o.Key("events");
      events += '[';
      for (std::size_t i = 0; i < record.events.size(); ++i) {
        if (i > 0) events += ',';
        AppendJsonString(events, record.events[i]);
      }
      events += ']';
    }
  }
  return out;
}

// Merges two lists that must both be in ascending frame order. At equal frames the event comes
// first: events at 100 and 150 with checkpoints at 100 and 200 give event 100, check 100, event
// 150, check 200.
std::string RecordingText(const MatchRecord& record) {
  std::string out;
  auto line = [&out](const std::string& text) { out += text + "\n"; };
  // Events and checkpoints in the order of their frames; an event line starts
  // with its frame.
  std::size_t next = 0;
  for (const std::string& event : record.events) {
    // strtoll stops at the first character after the number, so the rest of the event line does no
    // harm.
    const std::int64_t frame = std::strtoll(event.c_str(), nullptr, 10);
    for (; next < record.checkpoints.size() && record.checkpoints[next].first < frame; ++next) {
      line("check " + std::to_string(record.checkpoints[next].first) + " " + Hex(record.checkpoints[next].second));
    }
    line("event " + event);
  }
  // Checkpoints at or after the last event's frame, or the whole list when there are no events.
  for (; next < record.checkpoints.size(); ++next) {
    line("check " + std::to_string(record.checkpoints[next].first) + " " + Hex(record.checkpoints[next].second));
  }
  // Works on a copy. Processor time differs between runs of the same match and would make equal
  // recordings differ; the events already have their own lines above.
  MatchRecord withoutTime = record;
  withoutTime.cpuSeconds = 0.0;
  withoutTime.events.clear();
  // Line breaks inside strings are escaped by the JSON writer, so the record stays on one line.
  line("record " + ToJson(withoutTime));
  return out;
}
