#pragma once
// A recorded match with a person playing it, as game ports record demos: the
// match (teams, half length, seed, frame step, the human side), every input
// the match took with the frame it came before, the frame the run ended at,
// and what the run gave (event log, checksums, record). Played again at the
// same step with the same inputs before the same frames, the match is the
// same, to the last bit: `soccer --replay` does so on the screen and the
// tests headless (ReplayMatch in MatchRunner.h).
//
// The text, one item a line ('#' lines are comments):
//
//   teams ALD BRI
//   minutes 3
//   seed 4242
//   step 20
//   human 0
//   ---
//   input 152 select 0:9
//   input 310 order pass 0:9 0:7 0 0 -1
//   end 9000
//   event   ...          what the run gave, as RecordingText writes it
//   record {...}
//
// The game writes it as it plays (CInputRecorder): the header first, each
// input when it comes, the end and the result when the match is released. A
// run that was cut short leaves a recording without an end.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "soccer/match/MatchInput.h"

struct InputRecording {
  // The two teams by identifier (home first) and the length of a half in minutes.
  std::string home, away;
  int halfMinutes = 3;
  std::uint32_t seed = 0;
  std::uint32_t stepMs = 20;
  // The side the person played, -1 for a computer-only match.
  int humanTeam = 0;

  struct Entry {
    std::int64_t frame = 0;  // the number of frames played before it came
    MatchInput input;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> inputs;
  // The frame the recorded run ended at; -1 for a recording cut short.
  std::int64_t endFrame = -1;
  // What the run gave, one line each (RecordingText of its record).
  std::vector<std::string> result;
};

// The longest frame step and the longest half a recording may name.
inline constexpr std::uint32_t kMaxRecordingStepMs = 1000;
inline constexpr int kMaxRecordingHalfMinutes = 45;
// A recording's result notes the match's checksum every so many frames.
inline constexpr std::int64_t kRecordingCheckEvery = 500;
// Recordings larger than this are refused before they are read.
inline constexpr std::uint64_t kMaxRecordingBytes = 64u << 20;

// The lines of the text.
std::string RecordingHeaderText(const InputRecording& recording);
std::string RecordingInputLine(std::int64_t frame, const MatchInput& input);
std::string RecordingEndLine(std::int64_t frame);

// Reads the text. False with "line N: reason" for anything that is not a
// recording: an unknown or repeated header key, a value out of range, a
// missing header key or separator, an input that does not parse, frames that
// go backwards (the end's included). Everything after the end is the result.
bool ParseInputRecording(std::string_view text, InputRecording& recording, std::string& error);
// The same from a file (at most kMaxRecordingBytes); the reason starts with the path.
bool ReadInputRecording(const std::string& path, InputRecording& recording, std::string& error);

// The first difference between what a replay gave and what the recording
// says it gave, as a sentence; empty when they agree line for line.
std::string CompareRecordingResult(const std::vector<std::string>& recorded, const std::vector<std::string>& replayed);

// Writes a recording while the match is played. Every line goes to the disk
// when it is written, so that a run that ends unexpectedly keeps its inputs.
class CInputRecorder {
 public:
  // Creates (or replaces) the file and writes the header. False with a reason.
  bool Open(const std::string& path, const InputRecording& header, std::string& error);
  bool IsOpen() const { return m_out.is_open(); }
  void Record(std::int64_t frame, const MatchInput& input);
  // The end and the run's result (RecordingText); the file is closed.
  void Finish(std::int64_t frame, const std::string& resultText);
  // False once a write has failed.
  bool Good() const { return m_good; }
  const std::string& Path() const { return m_path; }

 private:
  void Write(const std::string& text);

  std::ofstream m_out;
  std::string m_path;
  bool m_good = true;
};
