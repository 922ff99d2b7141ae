/*
 * Writes a match recording as text, reads it back, and compares a replay's result with the
 * recorded one. CInputRecorder puts the text pieces into an open file in the order header, inputs,
 * end with result; ParseInputRecording takes them in that order and refuses an input before the
 * separator. What one side writes the other must accept, so a changed key or line form has to
 * change in both.
 */
#include "soccer/match/InputRecording.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "platform/base/FileIo.h"

namespace {

constexpr std::string_view kSeparator = "---";

// Takes the text only if the whole of it is a number in range: from_chars skips no spaces and
// stops at the first foreign character, so "20" gives 20 while "20ms", " 20" and an empty text
// fail. On failure value keeps what it had.
bool ParseWhole(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& value) {
  std::int64_t v = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || v < low || v > high) return false;
  value = v;
  return true;
}

// A team identifier: one to three printable characters without spaces.
bool IsIdentifier(std::string_view text) {
  if (text.empty() || text.size() > 3) return false;
  for (char c : text) {
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
  }
  return true;
}

// The first word of a line and the rest after one space.
void Split(std::string_view line, std::string_view& word, std::string_view& rest) {
  // For "input 152 select 0:9" the word is "input" and the rest "152 select 0:9". With no space
  // the word is the whole line and the rest is empty. Both are views into the caller's text and
  // live no longer than it.
  const std::size_t space = line.find(' ');
  word = line.substr(0, space);
  rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
}

}  // namespace

std::string RecordingHeaderText(const InputRecording& r) {
  return "# A match played at the screen: every input it took and what it gave.\n"
         "# Play it again with: soccer --replay FILE\n"
         "teams " +
         r.home + " " + r.away + "\nminutes " + std::to_string(r.halfMinutes) + "\nseed " + std::to_string(r.seed) +
         "\nstep " + std::to_string(r.stepMs) + "\nhuman " + std::to_string(r.humanTeam) + "\n" +
         std::string(kSeparator) + "\n";
}

std::string RecordingInputLine(std::int64_t frame, const MatchInput& input) {
  return "input " + std::to_string(frame) + " " + FormatInput(input) + "\n";
}

std::string RecordingEndLine(std::int64_t frame) { return "end " + std::to_string(frame) + "\n"; }

bool ParseInputRecording(std::string_view text, InputRecording& recording, std::string& error) {
  // Everything is gathered here and moved out at the end, so a failed parse leaves the caller's
  // recording as it was.
  InputRecording r;
  std::set<std::string, std::less<>> seen;
  bool inHeader = true;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A parsed frame is never negative, so endFrame doubles as the mark that the end line was
    // read. The test stands before the skipping of blank and '#' lines, which belong to the result
    // from there on.
    if (r.endFrame >= 0) {
      // After the end: what the run gave, kept as it stands.
      r.result.emplace_back(line);
      continue;
    }
    if (line.empty() || line.front() == '#') continue;
    std::string_view word, rest;
    Split(line, word, rest);
    if (inHeader) {
      if (line == kSeparator) {
        for (const char* key : {"teams", "minutes", "seed", "step", "human"}) {
          if (seen.count(key) == 0) return fail(std::string("the header has no ") + key);
        }
        inHeader = false;
        continue;
      }
      if (seen.count(word) != 0) return fail("\"" + std::string(word) + "\" is given twice");
      std::int64_t value = 0;
      if (word == "teams") {
        std::string_view home, away;
        Split(rest, home, away);
        if (!IsIdentifier(home) || !IsIdentifier(away)) return fail("teams takes two team identifiers");
        r.home = home;
        r.away = away;
      } else if (word == "minutes") {
        if (!ParseWhole(rest, 1, kMaxRecordingHalfMinutes, value)) return fail("minutes must be 1 to 45");
        r.halfMinutes = int(value);
      } else if (word == "seed") {
        if (!ParseWhole(rest, 0, 0xFFFFFFFFll, value)) return fail("seed must be 0 to 4294967295");
        r.seed = std::uint32_t(value);
      } else if (word == "step") {
        if (!ParseWhole(rest, 1, kMaxRecordingStepMs, value)) return fail("step must be 1 to 1000 ms");
        r.stepMs = std::uint32_t(value);
      } else if (word == "human") {
        if (!ParseWhole(rest, -1, 0, value)) return fail("human must be 0 or -1");
        r.humanTeam = int(value);
      } else {
        return fail("unknown header line \"" + std::string(word) + "\"");
      }
      seen.emplace(word);
      continue;
    }
    std::string_view frameText, body;
    Split(rest, frameText, body);
    std::int64_t frame = 0;
    // Frames of a match of 45-minute halves at 1 ms, and more.
    constexpr std::int64_t kMaxFrame = 1'000'000'000'000;
    if (!ParseWhole(frameText, 0, kMaxFrame, frame)) return fail("a frame must be a whole number");
    const std::int64_t last = r.inputs.empty() ? 0 : r.inputs.back().frame;
    // Equal frames pass, since several inputs may come before the same frame: 152, 152, 310 is
    // accepted, 152, 151 is not.
    if (frame < last) return fail("the frames go backwards");
    if (word == "end") {
      if (!body.empty()) return fail("end takes one frame");
      r.endFrame = frame;
      continue;
    }
    if (word != "input") return fail("unknown line \"" + std::string(word) + "\"");
    InputRecording::Entry entry;
    entry.frame = frame;
    std::string why;
    if (!ParseInput(body, entry.input, why)) return fail(why);
    r.inputs.push_back(entry);
  }
  if (inHeader) {
    lineNumber = 0;
    return fail("no \"---\" after the header: not a recording");
  }
  // A last empty line is the end of the file's last line.
  if (!r.result.empty() && r.result.back().empty()) r.result.pop_back();
  recording = std::move(r);
  return true;
}

bool ReadInputRecording(const std::string& path, InputRecording& recording, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!platform::ReadWholeFile(path, &bytes, &error, kMaxRecordingBytes)) return false;
  std::string why;
  if (!ParseInputRecording(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), recording,
                           why)) {
    error = path + ": " + why;
    return false;
  }
  return true;
}

namespace {

// The part of a line around `at` that a message can show.
std::string Excerpt(const std::string& line, std::size_t at) {
  constexpr std::size_t kBefore = 20, kLength = 60;
  // For a difference at 50 the excerpt starts at 30 and shows up to 60 characters; at 20 or less
  // it starts with the line. The position is at most the line's length, so substr cannot throw.
  const std::size_t start = at > kBefore ? at - kBefore : 0;
  std::string part = line.substr(start, kLength);
  if (start > 0) part = "..." + part;
  if (start + kLength < line.size()) part += "...";
  return "\"" + part + "\"";
}

}  // namespace

// Stops at the first line that differs and counts from one in the message: "goal 1" against "goal
// 2" differ at index 5, reported as column 6. When one line is the beginning of the other, the
// column is just past the shorter one. The line counts are compared last, so a missing tail is
// reported only if all common lines agree.
std::string CompareRecordingResult(const std::vector<std::string>& recorded,
                                   const std::vector<std::string>& replayed) {
  const std::size_t n = std::min(recorded.size(), replayed.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& a = recorded[i];
    const std::string& b = replayed[i];
    if (a == b) continue;
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return "line " + std::to_string(i + 1) + " of the result, column " + std::to_string(at + 1) + ": recorded " +
           Excerpt(a, at) + ", replayed " + Excerpt(b, at);
  }
  if (recorded.size() != replayed.size()) {
    return "the recorded result has " + std::to_string(recorded.size()) + " lines, the replay " +
           std::to_string(replayed.size());
  }
  return {};
}

bool CInputRecorder::Open(const std::string& path, const InputRecording& header, std::string& error) {
  // Binary mode keeps the line ends as written, without a carriage return added on Windows.
  m_out.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!m_out.is_open()) {
    error = path + ": cannot be written";
    return false;
  }
  m_path = path;
  m_good = true;
  Write(RecordingHeaderText(header));
  if (!m_good) error = path + ": cannot be written";
  return m_good;
}

void CInputRecorder::Record(std::int64_t frame, const MatchInput& input) { Write(RecordingInputLine(frame, input)); }

void CInputRecorder::Finish(std::int64_t frame, const std::string& resultText) {
  Write(RecordingEndLine(frame) + resultText);
  m_out.close();
}

void CInputRecorder::Write(const std::string& text) {
  // Without an open file, as before Open or after Finish, the text is dropped and Good keeps its
  // answer.
  if (!m_out.is_open()) return;
  m_out << text;
  m_out.flush();
  if (!m_out.good()) m_good = false;
}
