// The match's play-sound call: what it asks of its host, and that the random
// sounds come from the match's own draws whatever the host does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "soccer/match/Match.h"
#include "soccer/sound/SoundTable.h"

namespace {

// Flattens each request into one string, such as "GOAL.WAV loop 4000", so that a single comparison
// checks name, looping, duration and order.
class SoundHost : public CMatchHost {
 public:
  void PlaySound(const Sound& sound) override {
    m_heard.push_back(sound.name + (sound.loop ? " loop " : " once ") + std::to_string(sound.durationMs));
  }
  std::vector<std::string> m_heard;
};

TEST(MatchSound, TableSoundsGoToTheHostByName) {
  SoundHost host;
  CMatch match(&host);
  match.PlaySound(kSoundWhistle, 0, kNoLifetime);
  match.PlaySound(kSoundGoal, DSBPLAY_LOOPING, 4000);
  // Must be dropped before it reaches the host: four calls leave three entries.
  match.PlaySound(kSoundTableSize, 0, kNoLifetime);  // no such sound
  match.PlayOoh();
  EXPECT_EQ(host.m_heard, (std::vector<std::string>{"WHISTLE.WAV once 0", "GOAL.WAV loop 4000", "OOH.WAV once 0"}));
}

TEST(MatchSound, KickAndChantFollowTheMatchsDrawsAndASilentMatchDrawsTheSame) {
  // The rows sit on the edges of equal quarters of 0 to 32767, each 8192 wide. 32767 / 8192 gives
  // 3, hence kick 3 and chant 4 + 3 = 7.
  const struct {
    int draw;
    SoundRequest kick, chant;
  } table[] = {
      {0, {0, 0, kNoLifetime}, {4, DSBPLAY_LOOPING, 4000}},
      {8191, {0, 0, kNoLifetime}, {4, DSBPLAY_LOOPING, 4000}},
      {8192, {1, 0, kNoLifetime}, {5, DSBPLAY_LOOPING, 8000}},
      {32767, {3, 0, kNoLifetime}, {7, DSBPLAY_LOOPING, 8000}},
  };
  for (const auto& c : table) {
    EXPECT_EQ(KickSound(c.draw), c.kick) << c.draw;
    EXPECT_EQ(ChantSound(c.draw), c.chant) << c.draw;
  }

  SoundHost host;
  CMatch heard(&host), silent;
  heard.Random().Seed(77);
  silent.Random().Seed(77);
  // Replays the draws beside the matches, one for the kick and then one for the chant; this order
  // has to be that of the calls in the loop below.
  platform::RandomGenerator expected(77);
  const SoundRequest kick = KickSound(expected.Next());
  const SoundRequest chant = ChantSound(expected.Next());
  for (CMatch* m : {&heard, &silent}) {
    m->PlayKick();
    m->PlayChant();
  }
  EXPECT_EQ(host.m_heard, (std::vector<std::string>{std::string(SoundTableName(kick.index)) + " once 0",
                                                    std::string(SoundTableName(chant.index)) + " loop " +
                                                        std::to_string(chant.lifetime)}));
  EXPECT_EQ(heard.Random().State(), expected.State());
  // Without a host the draws must still be used up, or a silent match would play on differently
  // from a heard one with the same seed.
  EXPECT_EQ(silent.Random().State(), expected.State());
}

TEST(MatchSound, TheTableKnowsItsNamesWithoutRegardToCase) {
  EXPECT_EQ(SoundTableIndex("whistle.wav"), kSoundWhistle);
  EXPECT_EQ(SoundTableIndex("AMBIENT1.WAV"), -1);
  // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
  EXPECT_STREQ(SoundTableName(kSoundDialog2), "DIALOG2.WAV");
  EXPECT_EQ(SoundTableName(-1), nullptr);
  EXPECT_TRUE(IsDialogSound(kSoundDialog1));
  EXPECT_FALSE(IsDialogSound(kSoundOoh));
}

}  // namespace
