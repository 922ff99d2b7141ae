// The match's inputs as text and the recordings made of them: every input
// comes back from its line to the last bit, what is not an input or not a
// recording is refused with the line it is on, and the recorder has each line
// on the disk as soon as it is written.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/pe/tests/TestFiles.h"
#include "soccer/match/InputRecording.h"
#include "soccer/match/MatchInput.h"

namespace {

// The fields are filled straight from the arguments and nothing is checked, so a test can build
// whatever combination it needs. An empty target, written {}, stands for nobody.
MatchInput Order(int order, PlayerRef actor, PlayerRef target, Vector3 point) {
  MatchInput input;
  input.kind = InputKind::kOrder;
  input.order = order;
  input.actor = actor;
  input.target = target;
  input.point = point;
  return input;
}

// The selected player travels in actor, the same field that holds the ordered player in an order.
// The other fields keep their defaults, so the result can be compared whole with a parsed input.
MatchInput Select(PlayerRef player) {
  MatchInput input;
  input.kind = InputKind::kSelect;
  input.actor = player;
  return input;
}

TEST(MatchInputText, EveryInputComesBackFromItsLine) {
  // The numbers are picked to be hard to write as text: 0.1 + 0.2 is 0.30000000000000004 and needs
  // 17 significant digits, 1e-300 would vanish in a fixed number of decimals, and -0.0 has a sign
  // to keep.
  const MatchInput inputs[] = {
      Order(kOrderShoot, {0, 9}, {}, {-4.061913278442307, 100.30030318944425, 1.7881600000000002}),
      Order(kOrderPass, {0, 9}, {0, 7}, {0.0, 0.0, -1.0}),
      Order(kOrderRun, {1, 10}, {}, {0.1 + 0.2, 1e-300, -0.0}),
      Order(kOrderAttackBallOwner, {0, 3}, {1, 4}, {}),
      Order(kOrderInterceptBall, {0, 6}, {0, 9}, {3.0, 70.0, 0.0}),
      Order(kOrderInterceptFoePlayer, {0, 5}, {1, 0}, {}),
      Select({1, 2}),
      MakeTeamCommand(0, 3),
      MakeSubstitution(1, 2, 5),
      MakeFormationChoice(0, 7),
      MakeTacticsChoice(0, 1, 0, 1),
      MakeDialogResult(1),
  };
  for (const MatchInput& input : inputs) {
    const std::string line = FormatInput(input);
    MatchInput back;
    std::string error;
    ASSERT_TRUE(ParseInput(line, back, error)) << line << ": " << error;
    EXPECT_EQ(back, input) << line;
    // Formatting the parsed input again has to give the same text, so each input has one spelling
    // and a recording does not change by being read and written.
    EXPECT_EQ(FormatInput(back), line);
  }
  // This pins the spelling itself. The round trip above would still pass if the writer and the
  // reader changed together, but recordings already on disk would then no longer read.
  EXPECT_EQ(FormatInput(inputs[1]), "order pass 0:9 0:7 0 0 -1");
  MatchInput back;
  std::string error;
  ASSERT_TRUE(ParseInput(FormatInput(inputs[2]), back, error));
  // Minus zero equals zero under ==, so a comparison of the values cannot show a lost sign; only
  // the sign bit can.
  EXPECT_TRUE(std::signbit(back.point.z));
}

TEST(MatchInputText, WhatIsNotAnInputIsRefused) {
  // Several of these are numbers a lenient reader such as strtod would take: nan, inf, 1e999,
  // which overflows to infinity, and 0x1p3, which is 8 in hexadecimal. A nan would also never
  // compare equal to itself after a round trip.
  const char* lines[] = {
      "",
      "kick 0:9",
      "order lob 0:9 - 0 0 0",
      "order pass - 0:7 0 0 -1",        // nobody ordered
      "order pass 2:0 0:7 0 0 -1",      // the referee's team
      "order pass 0:255 - 0 0 -1",      // beyond any team
      "order pass 0:9 - 0 0",           // a coordinate short
      "order pass 0:9 - 0 0 -1 4",      // one too many
      "order run 0:9 - nan 1 0",
      "order run 0:9 - inf 1 0",
      "order run 0:9 - 1e999 1 0",
      "order run 0:9 - 0x1p3 1 0",
      "order run 0:9 - 1,5 1 0",
      "order run 09 - 1 1 0",
      "select -",
      "select 0:-1",
      "command 2 0",
      "command 0 -1",
      "substitution 0 1",
      "tactics 0 1 0 99999",
      "dialog 4",
      "dialog +1",
  };
  for (const char* line : lines) {
    MatchInput input;
    std::string error;
    EXPECT_FALSE(ParseInput(line, input, error)) << "\"" << line << "\"";
    // A refusal must also give a reason. The string is new for each line, so a message from an
    // earlier line cannot satisfy the check.
    EXPECT_FALSE(error.empty()) << line;
  }
}

constexpr const char* kHeader =
    "# a comment\n"
    "teams ALD BRI\n"
    "minutes 3\n"
    "seed 4242\n"
    "step 20\n"
    "human 0\n"
    "---\n";

TEST(InputRecordingText, HeaderInputsEndAndResult) {
  InputRecording r;
  std::string error;
  // The first input ends in a carriage return and line feed, and two inputs share frame 10: both
  // are accepted, since frames may repeat but not go back.
  ASSERT_TRUE(ParseInputRecording(std::string(kHeader) +
                                      "input 10 select 0:9\r\n"
                                      "# a note between the inputs\n"
                                      "input 10 command 0 1\n"
                                      "input 300 dialog 1\n"
                                      "end 400\n"
                                      "event      0 00:00 state CStateStart\n"
                                      "\n"
                                      "record {}\n",
                                  r, error))
      << error;
  EXPECT_EQ(r.home, "ALD");
  EXPECT_EQ(r.away, "BRI");
  EXPECT_EQ(r.halfMinutes, 3);
  EXPECT_EQ(r.seed, 4242u);
  EXPECT_EQ(r.stepMs, 20u);
  EXPECT_EQ(r.humanTeam, 0);
  // The size is asserted rather than expected, so that a short list ends the test before the
  // indexing below reads past it.
  ASSERT_EQ(r.inputs.size(), 3u);
  EXPECT_EQ(r.inputs[0].frame, 10);
  EXPECT_EQ(r.inputs[0].input, Select({0, 9}));
  EXPECT_EQ(r.inputs[2].input, MakeDialogResult(1));
  EXPECT_EQ(r.endFrame, 400);
  // After the end everything is the result, as it stands.
  EXPECT_EQ(r.result, (std::vector<std::string>{"event      0 00:00 state CStateStart", "", "record {}"}));

  // The header the recorder writes reads back.
  InputRecording again;
  // The input line is joined directly to the header text, so that text must end with the separator
  // and its line break.
  ASSERT_TRUE(ParseInputRecording(RecordingHeaderText(r) + RecordingInputLine(5, MakeTeamCommand(0, 2)), again, error))
      << error;
  EXPECT_EQ(again.seed, 4242u);
  EXPECT_EQ(again.endFrame, -1);  // cut short
  ASSERT_EQ(again.inputs.size(), 1u);
  EXPECT_EQ(again.inputs[0].frame, 5);
}

TEST(InputRecordingText, WhatIsNotARecordingIsRefusedWithItsLine) {
  const std::string header = kHeader;
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "line 0: no \"---\""},
      {"hello\n", "line 1: unknown header line"},
      {"teams ALD BRI\nminutes 3\nseed 1\nstep 20\n---\n", "line 5: the header has no human"},
      {"teams ALD BRI\nteams ALD BRI\n", "line 2: \"teams\" is given twice"},
      {"teams ALD\n", "line 1: teams takes two team identifiers"},
      {"teams ALD BRI X\n", "line 1: teams takes two"},
      {"teams ALDO BRI\n", "line 1: teams takes two"},
      {"minutes 0\n", "line 1: minutes must be 1 to 45"},
      {"minutes 46\n", "line 1: minutes"},
      {"seed 4294967296\n", "line 1: seed"},
      {"seed -1\n", "line 1: seed"},
      {"step 0\n", "line 1: step"},
      {"step 1001\n", "line 1: step"},
      {"human 1\n", "line 1: human"},
      {header + "input x select 0:9\n", "line 8: a frame must be a whole number"},
      {header + "input 10 select 0:9\ninput 9 select 0:8\n", "line 9: the frames go backwards"},
      {header + "input 10 select 0:9\nend 9\n", "line 9: the frames go backwards"},
      {header + "input 10 kick 0:9\n", "line 8: unknown input"},
      {header + "input 10\n", "line 8: an empty input"},
      {header + "end 10 11\n", "line 8: end takes one frame"},
      {header + "start 10\n", "line 8: unknown line"},
  };
  for (const auto& c : cases) {
    InputRecording r;
    std::string error;
    EXPECT_FALSE(ParseInputRecording(c.text, r, error)) << c.text;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "\"" << error << "\" for\n" << c.text;
  }
}

TEST(InputRecordingText, FilesAreReadWithTheirPathInTheReason) {
  TempFolder dir;
  InputRecording r;
  std::string error;
  EXPECT_FALSE(ReadInputRecording(dir.File("missing.txt"), r, error));
  EXPECT_NE(error.find("missing.txt"), std::string::npos);
  const std::string bad = dir.Write("bad.txt", std::string(kHeader) + "input 1 dialog 9\n");
  EXPECT_FALSE(ReadInputRecording(bad, r, error));
  // The path comes first, then the line within the file. The string still held the message about
  // the missing file, so the prefix also shows that a new error replaces the old one.
  EXPECT_EQ(error.rfind(bad + ": line 8: ", 0), 0u) << error;
}

TEST(InputRecorder, EachLineIsOnTheDiskAsSoonAsItIsWritten) {
  TempFolder dir;
  // Minutes, step and human team keep their defaults. The file is read back below, so those
  // defaults must lie in the ranges the reader accepts.
  InputRecording header;
  header.home = "NHF";
  header.away = "OST";
  header.seed = 7;
  CInputRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Open(dir.File("match.txt"), header, error)) << error;
  recorder.Record(12, MakeTeamCommand(0, 1));
  // A run that ends here still leaves a recording of what it took.
  InputRecording cut;
  // The recorder still has the file open here, so a line waiting in its buffer would be missing
  // from what this reads.
  ASSERT_TRUE(ReadInputRecording(dir.File("match.txt"), cut, error)) << error;
  ASSERT_EQ(cut.inputs.size(), 1u);
  EXPECT_EQ(cut.endFrame, -1);

  recorder.Record(15, MakeDialogResult(1));
  // Finish writes the end frame and the result after it, then closes the file. The two result
  // lines each end in a line break, and the last break does not add a third, empty line.
  recorder.Finish(20, "event      0 00:00 state CStateStart\nrecord {}\n");
  EXPECT_FALSE(recorder.IsOpen());
  EXPECT_TRUE(recorder.Good());
  InputRecording whole;
  ASSERT_TRUE(ReadInputRecording(dir.File("match.txt"), whole, error)) << error;
  EXPECT_EQ(whole.home, "NHF");
  EXPECT_EQ(whole.seed, 7u);
  ASSERT_EQ(whole.inputs.size(), 2u);
  EXPECT_EQ(whole.inputs[1].frame, 15);
  EXPECT_EQ(whole.endFrame, 20);
  EXPECT_EQ(whole.result.size(), 2u);

  // Open does not create missing folders; it fails and gives the reason.
  EXPECT_FALSE(CInputRecorder().Open(dir.File("no/such/folder/match.txt"), header, error));
  EXPECT_NE(error.find("cannot be written"), std::string::npos);
}

TEST(InputRecordingText, TheFirstDifferenceOfAResultIsNamed) {
  const std::vector<std::string> recorded{"event 1", "record {\"goals\":2,\"shots\":5}"};
  EXPECT_EQ(CompareRecordingResult(recorded, recorded), "");
  // Columns count from 1: "record " takes seven characters, the brace is the eighth, "goals" with
  // its quotes fills 9 to 15, the colon is 16, and the differing digit is 17.
  EXPECT_EQ(CompareRecordingResult(recorded, {"event 1", "record {\"goals\":1,\"shots\":5}"}),
            "line 2 of the result, column 17: recorded \"record {\"goals\":2,\"shots\":5}\", replayed "
            "\"record {\"goals\":1,\"shots\":5}\"");
  // The one line both have is equal, so the difference left to name is the number of lines.
  EXPECT_EQ(CompareRecordingResult(recorded, {"event 1"}), "the recorded result has 2 lines, the replay 1");
}

}  // namespace
