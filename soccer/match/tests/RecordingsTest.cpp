// The recorded matches: every file in soccer/match/recordings names a match
// (teams, half length, seed, step, frames) and holds what playing it gave —
// the event log, a checksum every 500 frames and the record. Each file is one
// test case that plays the match again and compares the text line by line, as
// a game port replays its recorded demos. A change that is meant to alter
// play rewrites them (bash scripts/record-matches.sh) in the same commit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/DataPaths.h"
#include "soccer/main/MatchOptions.h"
#include "soccer/match/Match.h"
#include "soccer/match/MatchRunner.h"
#include "soccer/match/tests/TrainingGround.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kCheckEvery = 500;
constexpr const char* kSeparator = "---";

struct Recording {
  std::string header;                       // everything up to and with the separator
  std::map<std::string, std::string> keys;  // teams, minutes, seed, step, frames
  std::string body;
};

std::vector<fs::path> RecordingFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(RECORDINGS_DIR)) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

Recording Read(const fs::path& file) {
  std::ifstream in(file);
  Recording r;
  std::string line;
  bool inBody = false;
  while (std::getline(in, line)) {
    if (inBody) {
      r.body += line + "\n";
      continue;
    }
    r.header += line + "\n";
    if (line == kSeparator) {
      inBody = true;
    } else if (!line.empty() && line.front() != '#') {
      const auto space = line.find(' ');
      r.keys[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
  }
  return r;
}

// Plays the match the header names and writes what it gave.
std::string Play(const Recording& r) {
  std::string why;
  EXPECT_TRUE(TrainingGround::LoadData(&why)) << why;
  MatchOptions options;
  std::istringstream teams(r.keys.count("teams") ? r.keys.at("teams") : "");
  teams >> options.home >> options.away;
  options.match = true;
  options.halfMinutes = std::stoi(r.keys.count("minutes") ? r.keys.at("minutes") : "3");
  options.autoPlay = true;
  FrontEndSettings chosen;
  const std::string database = platform::FindDataFile("SOCCER.SDB").value_or("");
  std::string error;
  EXPECT_TRUE(ResolveMatchSettings(options, database, chosen, error)) << error;
  const MatchSettings settings = MatchSettingsFor(
      chosen, database, static_cast<std::uint32_t>(std::stoul(r.keys.count("seed") ? r.keys.at("seed") : "1")));
  RunOptions run;
  run.stepMs = static_cast<std::uint32_t>(std::stoul(r.keys.count("step") ? r.keys.at("step") : "20"));
  run.frameLimit = std::stoll(r.keys.count("frames") ? r.keys.at("frames") : "0");
  run.withEvents = true;
  run.checkEvery = kCheckEvery;
  const RunResult result = RunMatch(settings, run);
  EXPECT_TRUE(result.started);
  return RecordingText(result.record);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Recordings : public ::testing::TestWithParam<fs::path> {};

TEST_P(Recordings, ReplayGivesTheRecordedMatch) {
  const Recording recorded = Read(GetParam());
  ASSERT_FALSE(recorded.body.empty()) << "not recorded yet: run bash scripts/record-matches.sh";
  const std::vector<std::string> expected = Lines(recorded.body);
  const std::vector<std::string> played = Lines(Play(recorded));
  // The first line that differs says where the match went another way.
  for (std::size_t i = 0; i < std::min(expected.size(), played.size()); ++i) {
    ASSERT_EQ(played[i], expected[i]) << "line " << i + 1 << " of " << GetParam().filename();
  }
  EXPECT_EQ(played.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Match, Recordings, ::testing::ValuesIn(RecordingFiles()),
                         [](const ::testing::TestParamInfo<fs::path>& param) {
                           std::string name = param.param.stem().string();
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// Run only on request (scripts/record-matches.sh): plays every recording's
// match again and writes the result into its file.
TEST(RecordingsWriter, DISABLED_Rewrite) {
  for (const fs::path& file : RecordingFiles()) {
    const Recording r = Read(file);
    std::ofstream out(file, std::ios::trunc);
    out << r.header << Play(r);
    ASSERT_TRUE(out.good()) << file;
  }
}

}  // namespace
