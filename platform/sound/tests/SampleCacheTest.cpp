/*
 * Exercises a cache that hands back the samples already made for a piece of PCM. A source matches
 * by the place and length of its bytes, its format and its owner, and the first test varies these
 * one at a time. Hits are compared by pointer, so what the samples contain does not matter, only
 * how many there are: the budget and Bytes count their storage, one float each.
 */
#include "platform/sound/SampleCache.h"

#include <gtest/gtest.h>

#include "platform/sound/Mixer.h"

using namespace platform;

namespace {

const PcmFormat kMono16{SampleType::kS16, 1, 22050};

// Asks for a capacity equal to the size, so that a total taken from either one is count x
// sizeof(float).
std::shared_ptr<const VoiceSamples> Samples(std::size_t count) {
  auto samples = std::make_shared<VoiceSamples>();
  samples->samples.resize(count);
  samples->samples.shrink_to_fit();
  return samples;
}

TEST(SampleCache, ASourceIsItsBytesItsFormatAndItsOwner) {
  const std::vector<std::uint8_t> pcm(400);
  // Equal contents at another address, to show that bytes are compared by place and not by value.
  const std::vector<std::uint8_t> copy = pcm;
  const auto owner = std::make_shared<int>(0);
  const auto other = std::make_shared<int>(0);
  SampleCache cache(1 << 20);
  const PcmSource source{kMono16, pcm, owner};
  const auto samples = Samples(100);
  cache.Insert(source, samples);
  EXPECT_EQ(cache.Find(source), samples);
  EXPECT_EQ(cache.Find(PcmSource{kMono16, pcm, owner}), samples) << "the same source again";
  const struct {
    const char* what;
    PcmSource source;
  } others[] = {
      {"another owner of the same bytes", {kMono16, pcm, other}},
      {"no owner", {kMono16, pcm, {}}},
      {"another format", {PcmFormat{SampleType::kU8, 1, 22050}, pcm, owner}},
      {"another rate", {PcmFormat{SampleType::kS16, 1, 11025}, pcm, owner}},
      {"part of the bytes", {kMono16, std::span(pcm).first(200), owner}},
      {"the same bytes elsewhere", {kMono16, copy, owner}},
  };
  for (const auto& c : others) EXPECT_EQ(cache.Find(c.source), nullptr) << c.what;
  // PCM without an owner is never kept: nothing vouches that its bytes stay.
  cache.Insert(PcmSource{kMono16, pcm, {}}, Samples(100));
  EXPECT_EQ(cache.Entries(), 1u);
  EXPECT_EQ(cache.Bytes(), 100 * sizeof(float));
}

TEST(SampleCache, PastItsBudgetTheLeastRecentlyUsedGo) {
  const std::vector<std::uint8_t> pcm(300);
  const auto owner = std::make_shared<int>(0);
  const PcmSource a{kMono16, std::span(pcm).first(100), owner};
  const PcmSource b{kMono16, std::span(pcm).subspan(100, 100), owner};
  const PcmSource c{kMono16, std::span(pcm).subspan(200), owner};
  // Room for 250 floats: two entries of 100 fit, and a third would make 300, so one has to go.
  SampleCache cache(250 * sizeof(float));
  cache.Insert(a, Samples(100));
  cache.Insert(b, Samples(100));
  // A lookup counts as a use. Finding b and then a leaves b the oldest, so c pushes out b although
  // a was inserted first.
  const auto playing = cache.Find(b);
  ASSERT_NE(cache.Find(a), nullptr);  // a is now the most recently used
  cache.Insert(c, Samples(100));
  EXPECT_NE(cache.Find(a), nullptr);
  EXPECT_EQ(cache.Find(b), nullptr);
  EXPECT_NE(cache.Find(c), nullptr);
  EXPECT_EQ(cache.Bytes(), 200 * sizeof(float));
  EXPECT_EQ(playing->samples.size(), 100u) << "a holder keeps samples the cache let go";
  // Samples larger than the whole budget are not kept, and push nothing out.
  cache.Insert(b, Samples(251));
  EXPECT_EQ(cache.Find(b), nullptr);
  EXPECT_EQ(cache.Entries(), 2u);
}

TEST(SampleCache, TheSamplesOfAnOwnerGoWithIt) {
  const std::vector<std::uint8_t> pcm(100);
  auto gone = std::make_shared<int>(0);
  const auto stays = std::make_shared<int>(0);
  SampleCache cache(1 << 20);
  cache.Insert(PcmSource{kMono16, pcm, gone}, Samples(100));
  cache.Insert(PcmSource{kMono16, pcm, stays}, Samples(50));
  // This must end the owner, so neither the cache nor a source may keep it alive. DropOrphans then
  // removes the 100-float entry and leaves the 50 floats of the other owner, although both came
  // from the same bytes.
  gone.reset();
  cache.DropOrphans();
  EXPECT_EQ(cache.Entries(), 1u);
  EXPECT_EQ(cache.Bytes(), 50 * sizeof(float));
  EXPECT_NE(cache.Find(PcmSource{kMono16, pcm, stays}), nullptr);
  // An owner that went before its samples were made leaves nothing either.
  auto late = std::make_shared<int>(0);
  const PcmSource lateSource{kMono16, pcm, late};
  late.reset();
  cache.Insert(lateSource, Samples(10));
  EXPECT_EQ(cache.Entries(), 1u);
}

}  // namespace
