// The game's command line.
#include <gtest/gtest.h>

#include "platform/base/GameSettings.h"
#include "soccer/main/Options.h"

namespace {

// These tests feed argument lists to the option parser and check the fields it fills in or the
// message it leaves. Without a base, a parse starts from the built-in defaults. With one, it
// starts from values that OptionsFromSettings took out of the settings, and OverrideSettings then
// carries the outcome back into them. A refused list is recognised by the false return first and
// by a fragment of its message second.
TEST(SoccerOptions, GoodCommandLines) {
  SoccerOptions o;
  std::string error;
  ASSERT_TRUE(ParseSoccerOptions({"--data", "/d", "--fullscreen", "--scale", "3", "--no-vsync", "--no-intro",
                                  "--no-sound", "--seed=0", "--frames", "30", "--screenshot", "x.png"},
                                 o, error))
      << error;
  EXPECT_EQ(o.dataFolder, "/d");
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.scale, 3);
  EXPECT_FALSE(o.vsync);
  EXPECT_FALSE(o.intro);
  EXPECT_FALSE(o.sound);
  // The seed is optional because 0 is a valid seed and must differ from none given. The assertion
  // also stops the test before an empty value is dereferenced.
  ASSERT_TRUE(o.seed.has_value());
  EXPECT_EQ(*o.seed, 0u);
  EXPECT_EQ(o.frames, 30u);
  EXPECT_EQ(o.screenshot, "x.png");

  // The same object is reused while it still holds scale 3 and seed 0 from the parse above, so
  // this shows that a parse starts afresh and doesn't add to what was there.
  ASSERT_TRUE(ParseSoccerOptions({}, o, error));
  EXPECT_EQ(o.scale, 0);
  EXPECT_TRUE(o.vsync);
  EXPECT_FALSE(o.seed.has_value());
  EXPECT_EQ(o.frames, 0u);
  // 4294967295 is the largest 32-bit unsigned value, and 16 is the last scale before 17, which is
  // refused in the table below.
  ASSERT_TRUE(ParseSoccerOptions({"--seed", "4294967295", "--scale=16"}, o, error));
  EXPECT_EQ(*o.seed, 4294967295u);
  EXPECT_EQ(o.fixedStep, 0u);
  ASSERT_TRUE(ParseSoccerOptions({"--fixed-step", "20"}, o, error));
  EXPECT_EQ(o.fixedStep, 20u);
  // A recording plays at a fixed step, 20 ms unless another is given.
  ASSERT_TRUE(ParseSoccerOptions({"--record", "m.txt"}, o, error));
  EXPECT_EQ(o.recordPath, "m.txt");
  EXPECT_EQ(o.fixedStep, 20u);
  ASSERT_TRUE(ParseSoccerOptions({"--record=m.txt", "--fixed-step", "10"}, o, error));
  EXPECT_EQ(o.fixedStep, 10u);
  // Turning the sound off goes together with a replay, whereas a seed, a step or a second
  // recording is refused beside it.
  ASSERT_TRUE(ParseSoccerOptions({"--replay", "m.txt", "--no-sound"}, o, error));
  EXPECT_EQ(o.replayPath, "m.txt");
  EXPECT_EQ(o.fixedStep, 0u);  // the recording's
}

// The settings file gives the starting values; the command line overrides
// them for the run, and the run's settings then show what was chosen.
TEST(SoccerOptions, TheCommandLineOverridesTheSettings) {
  platform::SettingsFile settings = platform::GameSettings();
  // No intro key appears in this text, so the true expected for it below comes from a default.
  settings.Parse("[window]\nscale = 2\nfullscreen = 1\nvsync = 0\n[game]\nsound = 0\n", "soccer.ini", nullptr);
  const SoccerOptions base = OptionsFromSettings(settings);
  EXPECT_EQ(base.scale, 2);
  EXPECT_TRUE(base.fullscreen);
  EXPECT_FALSE(base.vsync);
  EXPECT_TRUE(base.intro);
  EXPECT_FALSE(base.sound);

  SoccerOptions o;
  std::string error;
  // The file asked for fullscreen, so --windowed is needed to undo it. Neither vsync nor sound is
  // named here, and both keep the file's 0.
  ASSERT_TRUE(ParseSoccerOptions({"--windowed", "--scale", "3", "--no-intro"}, base, o, error)) << error;
  EXPECT_FALSE(o.fullscreen);
  EXPECT_EQ(o.scale, 3);
  EXPECT_FALSE(o.vsync);
  EXPECT_FALSE(o.intro);
  EXPECT_FALSE(o.sound);
  OverrideSettings(o, settings);
  EXPECT_EQ(settings.Int("window", "scale"), 3);
  EXPECT_FALSE(settings.Bool("window", "fullscreen"));
  EXPECT_FALSE(settings.Bool("game", "intro"));
  // What is written stays the file's.
  EXPECT_NE(settings.Contents().find("scale = 2\n"), std::string::npos);

  ASSERT_TRUE(ParseSoccerOptions({"--version"}, o, error));
  EXPECT_TRUE(o.version);
}

TEST(SoccerOptions, BadCommandLinesNameTheProblem) {
  struct Case {
    std::vector<std::string> args;
    // A fragment to look for anywhere in the message, not the whole text.
    const char* mentions;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option"},
      {{"match.sdb"}, "unexpected argument"},
      {{"--scale"}, "--scale needs a value"},
      {{"--scale", "0"}, "--scale must be"},
      {{"--scale", "17"}, "--scale must be"},
      {{"--scale", "2x"}, "--scale must be"},
      {{"--scale", "-1"}, "--scale must be"},
      {{"--scale", ""}, "--scale must be"},
      {{"--frames", "0"}, "--frames must be"},
      {{"--frames", "4294967296"}, "--frames must be"},
      {{"--seed", "+5"}, "--seed must be"},
      {{"--seed", "99999999999999999999999"}, "--seed must be"},
      {{"--data="}, "--data needs a folder"},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--fullscreen=yes"}, "takes no value"},
      {{"--fixed-step", "0"}, "--fixed-step must be"},
      {{"--fixed-step", "1001"}, "--fixed-step must be"},
      {{"--fixed-step"}, "--fixed-step needs a value"},
      {{"--record"}, "--record needs a value"},
      {{"--replay="}, "--replay needs a file name"},
      {{"--replay", "m.txt", "--seed", "3"}, "--replay takes the match, its seed and its frame step"},
      {{"--replay", "m.txt", "--fixed-step", "20"}, "--replay takes"},
      {{"--replay", "m.txt", "--record", "n.txt"}, "--replay takes"},
  };
  for (const Case& c : cases) {
    // Each row gets a fresh error string, so a message left by the row before can't satisfy the
    // search.
    SoccerOptions o;
    std::string error;
    EXPECT_FALSE(ParseSoccerOptions(c.args, o, error)) << c.args[0];
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    // The program prints this message ahead of its usage text, and a line break inside would split
    // it.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  }
}

TEST(SoccerOptions, UsageListsEveryOption) {
  const std::string usage = SoccerUsage();
  // The placeholder after an option is part of the match. A new option has to be added to this
  // list by hand, since the loop can't notice one that is missing here.
  for (const char* option : {"--data DIR", "--fullscreen", "--windowed", "--scale N", "--no-vsync", "--no-intro",
                             "--no-sound", "--seed N", "--frames N", "--fixed-step MS", "--screenshot FILE",
                             "--record FILE", "--replay FILE", "--help", "--version"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
