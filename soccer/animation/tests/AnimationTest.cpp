/*
 * Checks how AX2 descriptions are loaded and how the resulting animations answer queries. The
 * loading tests build a Description, turn it into bytes, put those into an in-memory library and
 * read them back with LoadAnimation, so a change on either the building or the reading side shows
 * up here. Broken variants are derived from one good description, each with a single change. The
 * remaining tests fill animations, images and visuals directly to check direction search, hit
 * tests, the table of animations by id and the simple one-direction animation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "soccer/animation/Animation.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/animation/tests/Ax2Builder.h"
#include "soccer/animation/tests/LibraryFixture.h"

namespace {

using ax2test::Description;

// Two directions, three frames, every tag variant somewhere.
Description TwoByThree() {
  // The values differ between directions, frames and visuals on purpose, so that a block read from
  // the wrong place or in the wrong order gives a visible mismatch.
  Description d;
  d.flags = kAnimationLoops;
  d.defaultDuration = 80;
  d.directions = {{0.0, -1.0, 5}, {0.6, 0.8, 6}};
  d.frames = {{kFrameJunction, 1.0, 2.0, 0.0, 0, 7},
              {kFrameHold | kFrameEvent2, -0.5, 4.0, 1.5, 120, 8},
              {kFrameEvent3, 0.0, 3.0, -1.5, 0, 9}};
  // Six visuals are two directions times three frames. Visual i has its figure and shadow at x =
  // 16 * i on the sheet, so visual 2 covers 32 ... 47.
  for (std::uint32_t i = 0; i < 6; ++i) {
    ax2test::Visual v;
    v.tag = i % 2 == 0 ? 0x1401 : 0x1402;
    v.hit[0] = i;
    v.hit[2] = 10 + i;
    v.figure = {std::uint16_t(i % 3 == 0 ? 0x1302 : 0x1301), 16 * i, 0, 16 * i + 16, 20, 8, 18};
    v.shadow = {0x1301, 16 * i, 20, 16 * i + 16, 28, 8, 4};
    d.visuals.push_back(v);
  }
  return d;
}

// The parameter says whether the body is compressed; both forms must load to the same animation.
class Ax2Load : public ::testing::TestWithParam<bool> {};

TEST_P(Ax2Load, ReadsEveryBlock) {
  Description d = TwoByThree();
  d.compressed = GetParam();
  // The item is stored in capitals but asked for as "Run.ax2", so the lookup must ignore case.
  auto library = ax2test::OpenLibrary({{"RUN.AX2", ax2test::Build(d)}});
  CAnimation a;
  const char* why = nullptr;
  ASSERT_TRUE(LoadAnimation(a, *library, "Run.ax2", nullptr, &why)) << why;
  EXPECT_TRUE(a.IsValid());
  // The loader adds the valid bit to the flags from the description. The same holds for the flags
  // of directions and frames below.
  EXPECT_EQ(a.GetFlags(), kAnimationLoops | kValidBit);
  EXPECT_TRUE(a.HasFlags(kAnimationLoops));
  EXPECT_EQ(a.GetDirectionCount(), 2u);
  EXPECT_EQ(a.GetFrameCount(), 3u);
  EXPECT_EQ(a.GetLayerCount(), 2u);
  EXPECT_EQ(a.GetDefaultDuration(), 80u);

  const CView* view = a.GetDirection(1);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsValid());
  EXPECT_EQ(view->m_flags, 6u | kValidBit);
  EXPECT_DOUBLE_EQ(view->m_direction[0], 0.6);
  EXPECT_DOUBLE_EQ(view->m_direction[1], 0.8);

  const CFrame* frame = a.GetFrame(1);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->m_flags, kFrameHold | kFrameEvent2 | kValidBit);
  EXPECT_DOUBLE_EQ(frame->m_displacement[0], -0.5);
  EXPECT_DOUBLE_EQ(frame->m_displacement[1], 4.0);
  EXPECT_DOUBLE_EQ(frame->m_displacement[2], 1.5);
  EXPECT_EQ(frame->m_duration, 120u);
  EXPECT_EQ(frame->m_reserved, 8u);

  // The visual of frame f in direction d is the (d * F + f)-th.
  for (std::uint32_t dir = 0; dir < 2; ++dir) {
    for (std::uint32_t f = 0; f < 3; ++f) {
      const std::uint32_t i = dir * 3 + f;
      // GetVisual takes the frame first and the direction second, while the storage order runs
      // through all frames of one direction before the next.
      const auto* v = dynamic_cast<const CAnimVisual*>(a.GetVisual(f, dir));
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v, a.GetVisualAt(i));
      EXPECT_EQ(v->m_hitRect.left, std::int32_t(i));
      EXPECT_EQ(v->m_hitRect.right, std::int32_t(10 + i));
      EXPECT_EQ(v->m_figure.m_source.left, std::int32_t(16 * i));
      EXPECT_EQ(v->m_figure.m_source.bottom, 20);
      EXPECT_EQ(v->m_figure.m_hotSpot.y, 18);
      EXPECT_EQ(v->m_shadow.m_source.top, 20);
      EXPECT_EQ(v->m_shadow.m_hotSpot.y, 4);
      // No sheet was given: the pictures are there but cannot be drawn.
      EXPECT_FALSE(v->IsValid());
    }
  }
  // The first index past each end must give null: frame 3 of 3 and direction 2 of 2.
  EXPECT_EQ(a.GetVisual(3, 0), nullptr);
  EXPECT_EQ(a.GetVisual(0, 2), nullptr);
  EXPECT_EQ(a.GetFrame(3), nullptr);
}

INSTANTIATE_TEST_SUITE_P(PlainAndCompressed, Ax2Load, ::testing::Bool());

// One way to break a good item. `change` edits the description before it is built, `damage` the
// finished bytes; an empty function is skipped, and a case may use both.
struct BadCase {
  const char* name;
  std::function<void(Description&)> change;
  std::function<void(std::vector<std::uint8_t>&)> damage;  // on the built item
};

TEST(Ax2Load, BadInputFailsAndLeavesTheAnimationCleared) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  const BadCase cases[] = {
      {"wrong magic", [](Description& d) { d.magic = 0x5842; }, nullptr},
      {"header size 10", [](Description& d) { d.headerSize = 10; }, nullptr},
      {"unknown header flag", [](Description& d) { d.extraHeaderFlags = 2; }, nullptr},
      {"wrong animation tag", [](Description& d) { d.animationTag = 0x1002; }, nullptr},
      {"wrong direction tag", [](Description& d) { d.directions[1].tag = 0x1101; }, nullptr},
      {"non-unit direction", [](Description& d) { d.directions[1] = {0.6, 0.6}; }, nullptr},
      {"undefined direction", [](Description& d) { d.directions[0] = {nan, 1.0}; }, nullptr},
      {"wrong frame tag", [](Description& d) { d.frames[2].tag = 0x1201; }, nullptr},
      {"undefined displacement", [](Description& d) { d.frames[0].fy = nan; }, nullptr},
      {"absurd displacement", [](Description& d) { d.frames[0].fx = 1e300; }, nullptr},
      {"wrong visual tag", [](Description& d) { d.visuals[4].tag = 0x1403; }, nullptr},
      {"wrong image tag", [](Description& d) { d.visuals[5].shadow.tag = 0x1401; }, nullptr},
      {"more directions than a description holds",
       [](Description& d) { d.claimedDirections = 0xFFFFFFFFu; }, nullptr},
      {"more frames than a description holds", [](Description& d) { d.claimedFrames = 100000; },
       nullptr},
      {"more frames than the body holds", [](Description& d) { d.claimedFrames = 4; }, nullptr},
      {"header only", nullptr, [](std::vector<std::uint8_t>& b) { b.resize(8); }},
      {"short header", nullptr, [](std::vector<std::uint8_t>& b) { b.resize(7); }},
      {"body cut in a direction", nullptr, [](std::vector<std::uint8_t>& b) { b.resize(8 + 22 + 12); }},
      {"body cut in the last image", nullptr, [](std::vector<std::uint8_t>& b) { b.pop_back(); }},
      {"corrupt compressed body",
       [](Description& d) { d.compressed = true; },
       [](std::vector<std::uint8_t>& b) {
         // Starts behind the 8-byte header, so the item is still taken for a compressed
         // description and the failure has to come from its body.
         for (std::size_t i = 20; i < b.size(); i += 3) b[i] ^= 0x5A;
       }},
      {"compressed body cut short", [](Description& d) { d.compressed = true; },
       [](std::vector<std::uint8_t>& b) { b.resize(b.size() / 2); }},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Description d = TwoByThree();
    if (c.change) c.change(d);
    std::vector<std::uint8_t> bytes = ax2test::Build(d);
    if (c.damage) c.damage(bytes);
    auto library = ax2test::OpenLibrary({{"GOOD.AX2", ax2test::Build(TwoByThree())}, {"BAD.AX2", bytes}});
    CAnimation a;
    // A good load into the same object comes first. Otherwise the checks for emptiness below would
    // also pass if a failed load simply left the object alone.
    ASSERT_TRUE(LoadAnimation(a, *library, "GOOD.AX2", nullptr));
    const char* why = nullptr;
    EXPECT_FALSE(LoadAnimation(a, *library, "BAD.AX2", nullptr, &why));
    // `why` starts as null, so this shows that the failing load set a reason, and the next check
    // that the reason has some text.
    ASSERT_NE(why, nullptr);
    EXPECT_STRNE(why, "");
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(a.GetFlags(), 0u);
    EXPECT_EQ(a.GetFrameCount(), 0u);
    EXPECT_EQ(a.GetDirectionCount(), 0u);
    // The containers are checked as well as the counts, since the counts are fields of their own
    // and could be reset while old frames or visuals stay behind.
    EXPECT_TRUE(a.m_frames.empty() && a.m_directions.empty() && a.m_visuals.empty());
    EXPECT_EQ(a.GetVisualAt(0), nullptr);
  }
}

TEST(Ax2Load, PixelValuesAreHeldAsSignedWhateverTheyHold) {
  // Only tags, directions and short reads fail a load: a hot spot left of or
  // above its picture is stored as a u32 from 0x80000000 on and means a
  // negative offset; odd rectangles load and are left to the drawing.
  Description d = TwoByThree();
  d.visuals[0].figure.hotX = 0xFFFFFFFBu;  // -5
  d.visuals[0].shadow.hotY = 0x80000000u;
  d.visuals[1].hit[0] = 0xFFFFFFFEu;       // -2
  // The left edge of visual 2 is 16 * 2 = 32, so a right edge of 0 turns the rectangle inside out.
  d.visuals[2].figure.right = 0;           // left of its left edge
  d.visuals[3].hit[3] = 0x7FFFFFFFu;
  auto library = ax2test::OpenLibrary({{"ODD.AX2", ax2test::Build(d)}});
  CAnimation a;
  const char* why = nullptr;
  ASSERT_TRUE(LoadAnimation(a, *library, "ODD.AX2", nullptr, &why)) << why;
  EXPECT_TRUE(a.IsValid());
  const auto visual = [&](std::uint32_t i) { return dynamic_cast<const CAnimVisual*>(a.GetVisualAt(i)); };
  EXPECT_EQ(visual(0)->m_figure.m_hotSpot.x, -5);
  EXPECT_EQ(visual(0)->m_shadow.m_hotSpot.y, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(visual(1)->m_hitRect.left, -2);
  EXPECT_EQ(visual(2)->m_figure.m_source.right, 0);
  EXPECT_EQ(visual(2)->m_figure.m_source.left, 32);
  EXPECT_EQ(visual(3)->m_hitRect.bottom, std::numeric_limits<std::int32_t>::max());
  // The hit tests take such values as they are, without overflowing. Hit
  // rectangle (-2, 0) - (11, 16) with the figure's hot spot (8, 18) at
  // (100, 100): x 90 ... 102.
  EXPECT_TRUE(visual(1)->HitTest({90, 90}, {100, 100}));
  EXPECT_FALSE(visual(1)->HitTest({89, 90}, {100, 100}));
  // The hit rectangle starts at x = 3 and ends at 13, and the hot spot is 8: placed at the largest
  // 32-bit x, its right edge lies 5 beyond that value. Sums in 32 bits would wrap and miss the
  // point.
  EXPECT_TRUE(visual(3)->HitTest({std::numeric_limits<std::int32_t>::max() - 1, 1000},
                                 {std::numeric_limits<std::int32_t>::max(), 18}));
  // A negative hot spot puts the picture right of the position.
  EXPECT_TRUE(visual(0)->m_figure.HitTest({105, 100}, {100, 100}));
  EXPECT_FALSE(visual(0)->m_figure.HitTest({104, 100}, {100, 100}));
  // An inverted rectangle covers nothing.
  EXPECT_FALSE(visual(2)->m_figure.HitTest({100, 100}, {100, 100}));
}

TEST(Ax2Load, MissingResourceFails) {
  auto library = ax2test::OpenLibrary({{"RUN.AX2", ax2test::Build(TwoByThree())}});
  CAnimation a;
  // The reason argument is left out here, which a failing load must accept.
  EXPECT_FALSE(LoadAnimation(a, *library, "WALK.AX2", nullptr));
  EXPECT_FALSE(a.IsValid());
}

// A successful load and a playable animation are two things. The valid bit only says that the
// description was read; IsValid also asks for exactly the shape that playback needs, so callers
// have to check it after loading.
TEST(Ax2Load, LoadsButIsNotValidWithoutTwoLayersOrWithoutFramesOrDirections) {
  Description layers = TwoByThree();
  layers.layers = 3;
  Description noFrames;
  noFrames.frames.clear();
  Description noDirections;
  noDirections.directions.clear();
  auto library = ax2test::OpenLibrary({{"A.AX2", ax2test::Build(layers)},
                                       {"B.AX2", ax2test::Build(noFrames)},
                                       {"C.AX2", ax2test::Build(noDirections)}});
  for (const char* name : {"A.AX2", "B.AX2", "C.AX2"}) {
    SCOPED_TRACE(name);
    CAnimation a;
    EXPECT_TRUE(LoadAnimation(a, *library, name, nullptr));
    EXPECT_TRUE(a.HasFlags(kValidBit));
    EXPECT_FALSE(a.IsValid());
  }
}

TEST(Animation, FindDirection) {
  CAnimation a;
  // With no directions there is no nearest one, and the result is -1.
  EXPECT_EQ(a.FindDirection(0.0, 1.0), -1);
  // Eight directions at 45 degree steps from 22.5 degrees, written so that
  // the axes lie exactly between two of them.
  const double c = std::cos(3.1415926539 / 8.0), s = std::sin(3.1415926539 / 8.0);
  // Each axis has two neighbours built from the same c and s, so both are equally near without any
  // rounding difference, and the tie checks below are exact.
  const double dirs[8][2] = {{c, s}, {s, c}, {-s, c}, {-c, s}, {-c, -s}, {-s, -c}, {s, -c}, {c, -s}};
  for (const auto& d : dirs) {
    CAnimView v;
    v.m_direction = {d[0], d[1]};
    v.m_flags = kValidBit;
    a.m_directions.push_back(v);
  }
  EXPECT_EQ(a.FindDirection(s, c), 1);
  // A facing slightly off a stored direction still finds it; no exact match is needed.
  EXPECT_EQ(a.FindDirection(-c, -s + 0.01), 4);
  // Exactly between two directions the lower index wins.
  EXPECT_EQ(a.FindDirection(1.0, 0.0), 0);
  EXPECT_EQ(a.FindDirection(0.0, 1.0), 1);
  EXPECT_EQ(a.FindDirection(-1.0, 0.0), 3);
  EXPECT_EQ(a.FindDirection(0.0, -1.0), 5);
  a.m_directions.resize(1);
  // There is no largest angle: the only direction left is found even for a facing that points
  // almost the opposite way.
  EXPECT_EQ(a.FindDirection(-1.0, 0.0), 0);
}

TEST(Animation, HitTestIncludesLeftAndTopEdgesOnly) {
  // Source (10, 20) - (30, 50), hot spot (5, 8), drawn at (100, 200): the
  // picture covers x 105 ... 124 and y 212 ... 241.
  CImage image(nullptr, {10, 20, 30, 50}, {5, 8}, kNoColorKey);
  const PixelPoint at{100, 200};
  EXPECT_TRUE(image.HitTest({105, 212}, at));
  EXPECT_TRUE(image.HitTest({124, 241}, at));
  EXPECT_FALSE(image.HitTest({125, 220}, at));
  EXPECT_FALSE(image.HitTest({110, 242}, at));
  EXPECT_FALSE(image.HitTest({104, 220}, at));
  EXPECT_FALSE(image.HitTest({110, 211}, at));
  // A visual tests its hit rectangle placed by the figure's hot spot.
  CAnimVisual visual;
  visual.m_hitRect = {0, 0, 4, 4};
  visual.m_figure.m_hotSpot = {2, 2};
  // The 4 x 4 hit rectangle less the hot spot (2, 2) covers x 98 ... 101 and y 198 ... 201. The
  // figure's own source rectangle is left unset, as it plays no part in this test.
  EXPECT_TRUE(visual.HitTest({98, 198}, at));
  EXPECT_TRUE(visual.HitTest({101, 201}, at));
  EXPECT_FALSE(visual.HitTest({102, 200}, at));
  EXPECT_FALSE(visual.HitTest({100, 202}, at));
}

TEST(Animation, TableByIdAndMatchAnimations) {
  // Shows that slot 200 is free before the block below uses it, so that finding something there
  // later can only come from `extra`.
  EXPECT_EQ(CAnimationID::Find(200), nullptr);
  EXPECT_EQ(CAnimationID::Find(0), nullptr);
  EXPECT_EQ(CAnimationID::Find(1000), nullptr);
  {
    // The object registers itself when constructed and must leave the table when the block ends,
    // or Find would return a pointer to a dead object.
    CAnimationID extra(456);  // registered under 456 mod 256 = 200
    EXPECT_EQ(CAnimationID::Find(200), &extra);
  }
  EXPECT_EQ(CAnimationID::Find(200), nullptr);
  for (std::uint32_t id = 1; id <= 48; ++id) {
    SCOPED_TRACE(id);
    ASSERT_NE(MatchAnimation(id), nullptr);
    EXPECT_EQ(CAnimationID::Find(id), MatchAnimation(id));
    EXPECT_EQ(MatchAnimation(id)->m_id, id);
    // Ids count from 1 and table rows from 0, so id 1 is row 0 and id 48 is row 47. Rows must
    // therefore stay sorted by id without gaps.
    EXPECT_EQ(g_MatchAnimationTable[id - 1].id, id);
    ASSERT_NE(MatchAnimationSheet(id), nullptr);
    EXPECT_STREQ(MatchAnimationSheet(id)->m_name, g_MatchAnimationTable[id - 1].sheet);
  }
  // 0 and 49 are the ids just outside the range on either side.
  EXPECT_EQ(MatchAnimation(0), nullptr);
  EXPECT_EQ(MatchAnimation(49), nullptr);
  EXPECT_STREQ(g_MatchAnimationTable[kAnimRunAndFint - 1].ax2, "RunAndFint.AX2");
  // Sheets do not all use the same kind of surface memory: the ball's is a plain offscreen
  // surface, the referee card's is in system memory.
  EXPECT_EQ(MatchAnimationSheet(kAnimBall)->m_caps, platform::DDSCAPS_OFFSCREENPLAIN);
  EXPECT_EQ(MatchAnimationSheet(kAnimReferCard)->m_caps, platform::DDSCAPS_SYSTEMMEMORY);
}

TEST(Animation, SimpleAnimationIsValidOnceFilled) {
  // Room for two frames with a default duration of 100. The animation becomes valid only when both
  // have been added.
  CSimpleAnimation a(kAnimationLoops | kValidBit, 2, 100);
  EXPECT_FALSE(a.IsValid());  // the valid bit is not taken from the flags
  EXPECT_EQ(a.GetDirectionCount(), 1u);
  EXPECT_EQ(a.GetLayerCount(), 1u);
  // With a single direction every facing leads to index 0, even one at right angles to the stored
  // (0, -1).
  EXPECT_EQ(a.FindDirection(1.0, 0.0), 0);
  EXPECT_TRUE(a.Add(CFrame(), CImage()));
  EXPECT_FALSE(a.IsValid());
  EXPECT_TRUE(a.Add(CFrame(), CImage()));
  EXPECT_TRUE(a.IsValid());
  // A full animation refuses a further frame and reports it by returning false.
  EXPECT_FALSE(a.Add(CFrame(), CImage()));
  EXPECT_TRUE(a.GetFrame(1)->IsValid());
  EXPECT_EQ(a.GetDirection(0)->m_direction[1], -1.0);
  // Reset takes the validity away again, so the animation has to be filled anew before it can be
  // used.
  a.Reset();
  EXPECT_FALSE(a.IsValid());
}

}  // namespace
