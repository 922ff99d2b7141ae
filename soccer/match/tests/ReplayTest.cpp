// The matches played at the screen: every file in soccer/match/replays is a
// recording the game wrote with --record (InputRecording.h) — the match, each
// input the person gave with its frame, and what the match gave. Each is one
// test case that replays the inputs headless and compares the result line by
// line. A change that is meant to alter play rewrites the results (bash
// scripts/record-matches.sh) in the same commit; the inputs stay as played.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/DataPaths.h"
#include "soccer/main/MatchOptions.h"
#include "soccer/match/InputRecording.h"
#include "soccer/match/MatchRecord.h"
#include "soccer/match/MatchRunner.h"
#include "soccer/match/tests/TrainingGround.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> ReplayFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(REPLAYS_DIR)) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Replays the recording headless and answers what it gave.
std::string Replay(const InputRecording& recording) {
  std::string why;
  EXPECT_TRUE(TrainingGround::LoadData(&why)) << why;
  MatchSettings settings;
  EXPECT_TRUE(RecordedMatchSettings(recording, platform::FindDataFile("SOCCER.SDB").value_or(""), settings, why))
      << why;
  const RunResult result = ReplayMatch(settings, recording, kRecordingCheckEvery);
  EXPECT_TRUE(result.started);
  return RecordingText(result.record);
}

class Replays : public ::testing::TestWithParam<fs::path> {};

TEST_P(Replays, GiveTheRecordedMatch) {
  InputRecording recording;
  std::string error;
  ASSERT_TRUE(ReadInputRecording(GetParam().string(), recording, error)) << error;
  ASSERT_GE(recording.endFrame, 0) << "the recording has no end";
  EXPECT_EQ(CompareRecordingResult(recording.result, Lines(Replay(recording))), "") << GetParam().filename();
}

INSTANTIATE_TEST_SUITE_P(Match, Replays, ::testing::ValuesIn(ReplayFiles()),
                         [](const ::testing::TestParamInfo<fs::path>& param) {
                           std::string name = param.param.stem().string();
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// Run only on request (scripts/record-matches.sh): replays every recording
// and writes what it gives after its end line; header and inputs stay.
TEST(ReplaysWriter, DISABLED_Rewrite) {
  for (const fs::path& file : ReplayFiles()) {
    InputRecording recording;
    std::string error;
    ASSERT_TRUE(ReadInputRecording(file.string(), recording, error)) << error;
    std::ifstream in(file);
    std::string kept;
    for (std::string line; std::getline(in, line);) {
      kept += line + "\n";
      if (line.rfind("end ", 0) == 0) break;
    }
    in.close();
    std::ofstream out(file, std::ios::trunc);
    out << kept << Replay(recording);
    ASSERT_TRUE(out.good()) << file;
  }
}

}  // namespace
