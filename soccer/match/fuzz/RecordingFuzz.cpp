// Fuzzes the reading of a recorded match, a file anybody may hand to
// `soccer --replay`: header, inputs, end and result. Whatever it is given it
// must neither crash nor read past its text, and every input it accepts must
// come back unchanged from its own line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "soccer/match/InputRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputRecording recording;
  std::string error;
  if (!ParseInputRecording(std::string_view(reinterpret_cast<const char*>(data), size), recording, error)) return 0;
  for (const InputRecording::Entry& entry : recording.inputs) {
    MatchInput again;
    if (!ParseInput(FormatInput(entry.input), again, error) || !(again == entry.input)) std::abort();
  }
  InputRecording reread;
  std::string text = RecordingHeaderText(recording);
  for (const InputRecording::Entry& entry : recording.inputs) text += RecordingInputLine(entry.frame, entry.input);
  if (!ParseInputRecording(text, reread, error) || !(reread.inputs == recording.inputs)) std::abort();
  return 0;
}
