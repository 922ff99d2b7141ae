// korvalen-sim as a user runs it, on the generated data set: the same
// arguments give the same bytes, a batch gives what separate runs give, and
// the game at a fixed step plays the simulator's match frame for frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "soccer/main/tests/ProgramRunner.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The processor time is the one thing that may differ between two runs.
std::string WithoutCpuTime(const std::string& text) {
  static const std::regex json("\"cpu_seconds\":[0-9.]+");
  return std::regex_replace(text, json, "\"cpu_seconds\":-");
}

class SimProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() /
            ("korvalen-sim-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(std::random_device()()));
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  ProgramResult Sim(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data", GENERATED_DATA_SET});
    return RunProgram(KORVALEN_SIM, args, m_dir);
  }

  fs::path m_dir;
};

TEST_F(SimProgramTest, SameArgumentsSameBytes) {
  const ProgramResult a = Sim({"ALD", "BRI", "--seed", "4", "--matches", "2", "--json", "--events"});
  const ProgramResult b = Sim({"ALD", "BRI", "--seed", "4", "--matches", "2", "--json", "--events"});
  // Both matches play to the final whistle.
  EXPECT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(Lines(a.out).size(), 2u) << a.out;
  EXPECT_EQ(WithoutCpuTime(a.out), WithoutCpuTime(b.out));
  EXPECT_NE(a.out.find("\"events\":[\"     0 00:00 state CStateStart\""), std::string::npos) << a.out;
  EXPECT_NE(a.out.find("end-of-half 2\"]"), std::string::npos) << a.out;

  // The table: a header, a row per match and a row of means.
  const ProgramResult table = Sim({"--matches", "3"});
  const std::vector<std::string> rows = Lines(table.out);
  ASSERT_EQ(rows.size(), 5u) << table.out;
  EXPECT_EQ(rows[0].rfind("seed", 0), 0u);
  EXPECT_EQ(rows[1].rfind("1 ", 0), 0u);
  EXPECT_NE(rows[1].find("ALD"), std::string::npos);
  EXPECT_EQ(rows[4].rfind("mean", 0), 0u);
  EXPECT_NE(rows[4].find("0 stuck"), std::string::npos);
  // Not on a terminal: no progress line.
  EXPECT_EQ(table.err.find("match 1 of 3"), std::string::npos);
}

// On a terminal a progress line runs on standard error while the batch plays,
// and is cleared before each row. script(1) gives the program a terminal.
TEST_F(SimProgramTest, ProgressLineOnATerminal) {
  const std::string command = "script -qec '" + std::string(KORVALEN_SIM) + " --data " + GENERATED_DATA_SET +
                              " --matches 2' /dev/null";
  const ProgramResult onTerminal = RunProgram("/bin/sh", {"-c", command}, m_dir);
  ASSERT_EQ(onTerminal.status, 0) << onTerminal.err;
  EXPECT_NE(onTerminal.out.find("\rmatch 1 of 2 (seed 1)"), std::string::npos) << onTerminal.out;
  EXPECT_NE(onTerminal.out.find("\rmatch 2 of 2 (seed 2)\r\033[K2 "), std::string::npos) << onTerminal.out;
}

TEST_F(SimProgramTest, ABatchGivesTheRecordsOfSeparateRuns) {
  const ProgramResult batch = Sim({"VEN", "QUI", "--minutes", "5", "--seed", "10", "--matches", "3", "--json"});
  const std::vector<std::string> lines = Lines(WithoutCpuTime(batch.out));
  ASSERT_EQ(lines.size(), 3u) << batch.out << batch.err;
  for (int k = 0; k < 3; ++k) {
    const ProgramResult one = Sim({"VEN", "QUI", "--minutes", "5", "--seed", std::to_string(10 + k), "--json"});
    EXPECT_EQ(WithoutCpuTime(one.out), lines[std::size_t(k)] + "\n") << k;
  }
}

TEST_F(SimProgramTest, BadCommandLinesAndDataAreRefused) {
  const ProgramResult lone = Sim({"ALD"});
  EXPECT_EQ(lone.status, 2);
  EXPECT_NE(lone.err.find("two teams"), std::string::npos) << lone.err;
  const ProgramResult unknown = Sim({"ALD", "XYZ"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("no team 'XYZ'"), std::string::npos) << unknown.err;
  const ProgramResult empty = RunProgram(KORVALEN_SIM, {"--data", m_dir.string()}, m_dir);
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.err.find("no SOCCER.SDB"), std::string::npos) << empty.err;
  const ProgramResult version = RunProgram(KORVALEN_SIM, {"--version"}, m_dir);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("korvalen-sim (Korvalen) ") + KORVALEN_VERSION + "\n");
}

// The game, computer against computer at a fixed step, writes its event log
// and its record with KORVALEN_TRACE=1; the simulator plays the same frames of
// the same seed and must give the same lines.
TEST_F(SimProgramTest, TheGameAtAFixedStepPlaysTheSimulatorsMatch) {
  const ProgramResult game =
      RunProgram(SOCCER_PROGRAM,
                 {"--data", GENERATED_DATA_SET, "--no-vsync", "--match", "KOR", "LIS", "--auto", "--seed", "11",
                  "--fixed-step", "20", "--frames", "240"},
                 m_dir, {{"KORVALEN_TRACE", "1"}});
  ASSERT_EQ(game.status, 0) << game.err;
  std::vector<std::string> gameEvents;
  std::string gameRecord;
  for (const std::string& line : Lines(game.err)) {
    if (line.rfind("event ", 0) == 0) gameEvents.push_back(line.substr(6));
    if (line.rfind("record ", 0) == 0) gameRecord = line.substr(7);
  }
  ASSERT_FALSE(gameRecord.empty()) << game.err;
  std::smatch frames;
  ASSERT_TRUE(std::regex_search(gameRecord, frames, std::regex("\"frames\":([0-9]+)")));
  EXPECT_GT(std::stoi(frames[1]), 200);

  const std::vector<std::string> args = {"KOR", "LIS", "--seed", "11", "--step", "20", "--frames", frames[1]};
  std::vector<std::string> json = args;
  json.push_back("--json");
  const ProgramResult sim = Sim(json);
  EXPECT_EQ(WithoutCpuTime(sim.out), WithoutCpuTime(gameRecord) + "\n");
  std::vector<std::string> events = args;
  events.push_back("--events");
  std::vector<std::string> simEvents;
  for (const std::string& line : Lines(Sim(events).out)) {
    if (line.rfind("# ", 0) == 0) simEvents.push_back(line.substr(2));
  }
  EXPECT_EQ(gameEvents, simEvents);
}

}  // namespace
