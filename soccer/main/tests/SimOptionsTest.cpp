// The simulator's command line.
#include <gtest/gtest.h>

#include "soccer/main/SimOptions.h"

namespace {

// These tests give the simulator's parser argument lists and check the resulting match set-up,
// batch and output choices, or the refusal. Words that don't belong to an option are taken as
// teams, and they come as a pair or not at all.
TEST(SimOptions, GoodCommandLines) {
  SimOptions o;
  std::string error;
  ASSERT_TRUE(ParseSimOptions({}, o, error)) << error;
  EXPECT_TRUE(o.match.home.empty());
  EXPECT_EQ(o.match.halfMinutes, 3);
  EXPECT_TRUE(o.match.autoPlay);
  EXPECT_EQ(o.seed, 1u);
  EXPECT_EQ(o.matches, 1u);
  EXPECT_EQ(o.stepMs, 20u);
  EXPECT_FALSE(o.json || o.events);

  ASSERT_TRUE(ParseSimOptions({"ald", "7", "--minutes", "45", "--seed=0", "--matches", "12", "--step", "33",
                               "--frames", "900", "--json", "--events", "--data", "/d"},
                              o, error))
      << error;
  EXPECT_EQ(o.match.home, "ald");
  EXPECT_EQ(o.match.away, "7");
  EXPECT_EQ(o.match.halfMinutes, 45);
  EXPECT_EQ(o.seed, 0u);
  EXPECT_EQ(o.matches, 12u);
  EXPECT_EQ(o.stepMs, 33u);
  EXPECT_EQ(o.frames, 900u);
  EXPECT_TRUE(o.json && o.events);
  EXPECT_EQ(o.dataFolder, "/d");
  // The teams may also stand after the options.
  ASSERT_TRUE(ParseSimOptions({"--minutes=5", "A", "B"}, o, error)) << error;
  // The value is attached to --minutes by the equals sign, so A is read as the home team.
  EXPECT_EQ(o.match.home, "A");
  EXPECT_EQ(o.match.halfMinutes, 5);
}

TEST(SimOptions, BadCommandLinesNameTheProblem) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // Four minutes is refused although 3 and 5 are accepted, so the half length is picked from a set
  // and not a range. In "20ms" the leading digits aren't enough, as the whole value must be a
  // number.
  const Case cases[] = {
      {{"ALD"}, "two teams"},
      {{"A", "B", "C"}, "two teams"},
      {{"--minutes", "4"}, "--minutes must be one of"},
      {{"--minutes"}, "--minutes needs a value"},
      {{"--matches", "0"}, "--matches must be"},
      {{"--matches", "100001"}, "--matches must be"},
      {{"--step", "0"}, "--step must be"},
      {{"--step", "20ms"}, "--step must be"},
      {{"--seed", "-1"}, "--seed must be"},
      {{"--frames", "0"}, "--frames must be"},
      {{"--json=1"}, "takes no value"},
      {{"--data="}, "--data needs a folder"},
      {{"--auto"}, "unknown option '--auto'"},
  };
  for (const Case& c : cases) {
    SimOptions o;
    std::string error;
    EXPECT_FALSE(ParseSimOptions(c.args, o, error)) << c.args[0];
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

}  // namespace
