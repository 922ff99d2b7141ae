/*
 * Checks the order in which the 48 match animations load, how their sheets are registered, and
 * what stays valid after a full, partial or failed load. The loading tests write a small library
 * into their own folder, load it into the global g_videoLibrary, run InitAnimations and count the
 * valid animations. Animations and library are global state shared by these tests, so each loading
 * test frees the library at its end, and the failure tests clear leftover animations before they
 * start.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/base/DataPaths.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/animation/tests/Ax2Builder.h"
#include "soccer/animation/tests/LibraryFixture.h"
#include "soccer/graphics/Library.h"
#include "soccer/graphics/Surface.h"

namespace {

// A VIDEO.DLL in the test's data folder with "FLAG.AX2" and the match
// animations, leaving out the names in `missing`.
void WriteVideoLibrary(const std::set<std::string>& missing) {
  ax2test::Items items;
  const std::vector<std::uint8_t> description = ax2test::Build(ax2test::Description{});
  if (!missing.count("FLAG.AX2")) items.push_back({"FLAG.AX2", description});
  // One default description serves under every name, since the tests only ask whether an animation
  // became valid, not what it shows.
  for (const MatchAnimationInfo& info : g_MatchAnimationTable) {
    if (!missing.count(info.ax2)) items.push_back({info.ax2, description});
  }
  ax2test::WriteLibrary(items, "VIDEO.DLL");
  // The data folder has to point at the folder just written before Load() runs, or the library
  // would not be found there.
  platform::SetDataFolder(ax2test::TestFolder().string());
  ASSERT_TRUE(g_videoLibrary.Load()) << g_videoLibrary.LoadError();
}

int ValidCount() {
  int n = 0;
  for (std::uint32_t id = 1; id <= 48; ++id) n += MatchAnimation(id)->IsValid();
  return n;
}

TEST(MatchAnimations, LoadOrderCoversEveryIdOnce) {
  // 48 distinct values with smallest 1 and largest 48 can only be the ids 1 to 48 without a gap.
  std::set<std::uint32_t> ids(g_MatchAnimationLoadOrder.begin(), g_MatchAnimationLoadOrder.end());
  EXPECT_EQ(ids.size(), 48u);
  EXPECT_EQ(*ids.begin(), 1u);
  EXPECT_EQ(*ids.rbegin(), 48u);
  EXPECT_EQ(g_MatchAnimationLoadOrder[18], 40u);
  EXPECT_EQ(g_MatchAnimationLoadOrder[22], 19u);
  EXPECT_EQ(g_MatchAnimationLoadOrder[43], 44u);
}

TEST(MatchAnimations, SheetsRegisterWithTheYellowCardAfterId44) {
  CSurfaces registry(128);
  CSurface yellowCard(0, 0, 0, kNoColorKey);
  ASSERT_TRUE(RegisterMatchSheets(registry, yellowCard));
  ASSERT_EQ(registry.Count(), 49);
  // 0 stands for the yellow card, which has no animation id; it sits at index 44, right after id
  // 44 at index 43.
  const std::uint32_t expected[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                    18, 40, 41, 42, 43, 19, 21, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                                    31, 32, 33, 34, 35, 36, 37, 38, 39, 44, 0,  45, 46, 47, 48};
  for (int i = 0; i < 49; ++i) {
    const CSurface* want = expected[i] == 0 ? &yellowCard : MatchAnimationSheet(expected[i]);
    EXPECT_EQ(registry[i], want) << i;
  }
  // With room for only 10, registration reports failure but keeps the ten sheets already added.
  CSurfaces small(10);
  EXPECT_FALSE(RegisterMatchSheets(small, yellowCard));
  EXPECT_EQ(small.Count(), 10);
}

TEST(MatchAnimations, InitLoadsEverythingAndFreeClearsIt) {
  WriteVideoLibrary({});
  EXPECT_TRUE(InitAnimations({}));
  EXPECT_EQ(ValidCount(), 48);
  EXPECT_TRUE(g_FlagAnimation.IsValid());
  EXPECT_EQ(CAnimationID::Find(kAnimWalk), MatchAnimation(kAnimWalk));
  FreeAnimations();
  EXPECT_EQ(ValidCount(), 0);
  EXPECT_FALSE(g_FlagAnimation.IsValid());
  g_videoLibrary.Free();
}

TEST(MatchAnimations, FirstFailureEndsTheLoading) {
  // WALK.AX2 (id 42) is the 21st in load order: 1 to 18, 40 and 41 come first.
  WriteVideoLibrary({"WALK.AX2"});
  // Animations left valid by an earlier test in the same process would be counted by ValidCount().
  FreeAnimations();
  EXPECT_FALSE(InitAnimations({}));
  // Ids 1 to 18 plus 40 and 41 make 20; those loaded before the failure stay valid until they are
  // freed.
  EXPECT_EQ(ValidCount(), 20);
  for (std::uint32_t id : {1u, 18u, 40u, 41u}) EXPECT_TRUE(MatchAnimation(id)->IsValid()) << id;
  for (std::uint32_t id : {42u, 43u, 19u, 48u}) EXPECT_FALSE(MatchAnimation(id)->IsValid()) << id;
  FreeAnimations();
  g_videoLibrary.Free();
}

TEST(MatchAnimations, MissingCornerFlagStopsBeforeTheMatchAnimations) {
  WriteVideoLibrary({"FLAG.AX2"});
  FreeAnimations();
  EXPECT_FALSE(InitAnimations({}));
  EXPECT_EQ(ValidCount(), 0);
  EXPECT_TRUE(g_LocalMarker.IsValid());  // built before the flag is loaded
  g_videoLibrary.Free();
}

}  // namespace
