// Writes the seed corpus of the recording fuzzer into the folder argv[1]:
// recordings with every kind of input, one cut short, one with a result, and
// a few that are refused.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "soccer/match/InputRecording.h"

namespace {

// Binary mode keeps each newline a single byte on every platform. The stream is a temporary, so
// the file is flushed and closed when the statement ends.
void Put(const std::filesystem::path& dir, const std::string& name, const std::string& text) {
  std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  InputRecording r;
  r.home = "ALD";
  r.away = "BRI";
  r.seed = 4242;
  // The separator and settings come from the same function with which the fuzzer rebuilds a
  // recording, so these seeds follow its layout.
  const std::string header = RecordingHeaderText(r);
  // Frames may repeat but do not fall: two orders share frame 12. A lone "-" stands where an order
  // names no second player.
  const std::string inputs = "input 10 select 0:9\n"
                             "input 12 order pass 0:9 0:7 0 0 -1\n"
                             "input 12 order shoot 0:7 - -4.061913278442307 100.30030318944425 1.78816\n"
                             "input 40 order run 0:7 - 1.5e-3 65.9 0\n"
                             "input 41 order intercept-ball 0:6 0:7 3 70 0\n"
                             "input 50 order attack-ball-owner 0:6 1:4 0 0 0\n"
                             "input 51 order intercept-foe-player 0:5 1:4 0 0 0\n"
                             "input 60 command 0 3\n"
                             "input 61 substitution 0 2 5\n"
                             "input 62 formation 0 7\n"
                             "input 63 tactics 0 1 0 1\n"
                             "input 90 dialog 1\n";
  Put(dir, "every-input.txt", header + inputs + "end 100\nevent      0 00:00 state CStateStart\nrecord {}\n");
  // The same inputs as above, but the text stops before the "end" line.
  Put(dir, "cut-short.txt", header + inputs);
  // Written by hand instead of from r, because it needs human -1 and its own step.
  Put(dir, "computer-only.txt", "teams A B\nminutes 45\nseed 1\nstep 1000\nhuman -1\n---\ninput 5 dialog 2\nend 5\n");
  // Frame 9 follows frame 10, which breaks the rising order.
  Put(dir, "backwards.txt", header + "input 10 select 0:9\ninput 9 select 0:8\n");
  // The header stops before the "---" line.
  Put(dir, "no-separator.txt", "teams ALD BRI\nminutes 3\n");
  Put(dir, "bad-number.txt", header + "input 10 order run 0:9 - nan 1 0\n");
  return 0;
}
