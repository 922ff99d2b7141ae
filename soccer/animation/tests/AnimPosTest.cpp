/*
 * Checks the playback cursor CAnimPos: when frames end, how far the position moves, and how
 * looping, holding and stopping change that. Most tests build a small animation in memory with
 * Fill, set a cursor on it and compare the number of ended frames that Advance returns with the
 * cursor's fields. The time left in a frame carries over between calls, so the Advance calls
 * within a test depend on their order. The last test uses the global markers and their cursors
 * instead.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "soccer/animation/AnimPos.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/geometry/Vector3.h"

namespace {

// A duration of 0 makes the frame use the animation's default. The displacement is in tenths of a
// position unit, so fy = 10 moves the figure by 1.
struct FrameSpec {
  std::uint32_t flags = 0;
  std::uint32_t duration = 0;
  double fx = 0.0, fy = 0.0, fz = 0.0;
};

// A valid one-direction animation (facing (0, -1)) built in memory.
void Fill(CAnimation& a, const std::vector<FrameSpec>& frames, bool loops,
          std::uint32_t defaultDuration = 100) {
  a.Clear();
  // No loader runs here, so the valid bits of the animation, its frames and its direction are set
  // by hand.
  a.m_flags = (loops ? kAnimationLoops : 0) | kValidBit;
  a.m_frameCount = std::uint32_t(frames.size());
  a.m_directionCount = 1;
  a.m_layerCount = 2;
  a.m_defaultDuration = defaultDuration;
  for (const FrameSpec& s : frames) {
    CAnimFrame f;
    f.m_flags = s.flags | kValidBit;
    f.m_duration = s.duration;
    f.m_displacement = {s.fx, s.fy, s.fz};
    a.m_frames.push_back(f);
  }
  CAnimView v;
  v.m_flags = kValidBit;
  v.m_direction = {0.0, -1.0};
  a.m_directions.push_back(v);
  // One direction times the frame count gives the number of visuals.
  a.m_visuals.resize(frames.size());
}

TEST(AnimPos, EmptyAndInvalidCursors) {
  CAnimPos empty;
  EXPECT_FALSE(empty.IsValid());
  EXPECT_EQ(empty.m_frame, -1);
  EXPECT_EQ(empty.m_directionIndex, -1);
  EXPECT_EQ(empty.m_timeScale, 1.0);
  EXPECT_EQ(empty.FrameDuration(), 0);
  Vector3 p(1, 2, 3);
  EXPECT_EQ(empty.Advance(1000, p), 0);
  EXPECT_EQ(p, Vector3(1, 2, 3));

  CAnimation a;
  Fill(a, {{}, {}}, true);
  // With two frames, 1 is the last start frame that is accepted.
  EXPECT_TRUE(CAnimPos(&a, 0.0, -1.0, 1, 1.0).IsValid());
  EXPECT_FALSE(CAnimPos(&a, 0.0, -1.0, 2, 1.0).IsValid());   // frame beyond the count
  EXPECT_FALSE(CAnimPos(&a, 0.5, -0.5, 0, 1.0).IsValid());   // facing not a unit vector
  CAnimation cleared;
  EXPECT_FALSE(CAnimPos(&cleared, 0.0, -1.0, 0, 1.0).IsValid());
  EXPECT_EQ(CAnimPos(&cleared, 0.0, -1.0, 0, 1.0).m_directionIndex, -1);
  // A start frame outside the animation neither plays nor moves anything.
  CAnimPos outside(&a, 0.0, -1.0, 7, 1.0);
  EXPECT_EQ(outside.Advance(1000, p), 0);
  EXPECT_EQ(p, Vector3(1, 2, 3));
}

TEST(AnimPos, FrameDuration) {
  CAnimation a;
  // Frame 0 has no duration of its own and takes the default 100; frame 1 lasts 33. At a scale of
  // 1e12 the product no longer fits 32 bits and must saturate instead of wrapping.
  Fill(a, {{0, 0}, {0, 33}}, true, 100);
  struct Case {
    int frame;
    double scale;
    std::int32_t expected;
  } cases[] = {
      {0, 1.0, 100},  // 0 takes the default
      {0, 0.55, 55},
      {1, 1.5, 49},   // 49.5 truncated
      {1, 2.0, 66},
      {1, -1.0, 0},   // time never runs backwards
      {1, std::numeric_limits<double>::quiet_NaN(), 0},
      {1, 1e12, std::numeric_limits<std::int32_t>::max()},
  };
  for (const Case& c : cases) {
    const CAnimPos cursor(&a, 0.0, -1.0, c.frame, c.scale);
    EXPECT_EQ(cursor.FrameDuration(), c.expected) << c.frame << " x " << c.scale;
    // A new cursor starts with the whole scaled duration of its start frame still to run.
    EXPECT_EQ(cursor.m_timeLeft, c.expected);
  }
}

TEST(AnimPos, RootMotionTurnsWithTheFacing) {
  CAnimation a;
  Fill(a, {{0, 100, 2.0, 5.0, 1.0}}, true);
  CAnimPos cursor(&a, 0.6, 0.8, 0, 1.0);
  Vector3 p(10.0, 20.0, 0.0);
  EXPECT_EQ(cursor.Advance(100, p), 0);  // exactly used up: the frame has not ended yet
  EXPECT_EQ(cursor.Advance(1, p), 1);
  // x -= (fy dx + fx dy) / 10, y -= (fy dy - fx dx) / 10, z += fz / 10
  EXPECT_NEAR(p.x, 10.0 - 0.46, 1e-12);
  EXPECT_NEAR(p.y, 20.0 - 0.28, 1e-12);
  EXPECT_NEAR(p.z, 0.1, 1e-12);
  EXPECT_EQ(cursor.m_loops, 1);
  // One millisecond past the end leaves -1, and the 100 of the restarted frame is added to it.
  EXPECT_EQ(cursor.m_timeLeft, 99);
}

TEST(AnimPos, LoopsAndCatchesUpOverSeveralFrames) {
  CAnimation a;
  Fill(a, {{0, 100, 0, 10}, {0, 100, 0, 10}, {0, 100, 0, 10}}, true);
  CAnimPos cursor(&a, 0.0, -1.0, 0, 1.0);
  Vector3 p;
  EXPECT_EQ(cursor.Advance(40, p), 0);
  EXPECT_EQ(cursor.m_timeLeft, 60);
  // 500 ms in all: the frames ending at 100 ... 400 are stepped; the fifth
  // has used up its time exactly and ends with the next millisecond.
  EXPECT_EQ(cursor.Advance(460, p), 4);
  EXPECT_EQ(cursor.m_frame, 1);
  EXPECT_EQ(cursor.m_loops, 1);
  EXPECT_EQ(cursor.m_timeLeft, 0);
  EXPECT_NEAR(p.y, 4.0, 1e-12);  // fy runs against the facing (0, -1)
  EXPECT_EQ(cursor.Advance(1, p), 1);
  EXPECT_EQ(cursor.m_frame, 2);
  EXPECT_EQ(cursor.m_timeLeft, 99);
  EXPECT_EQ(cursor.m_stopped, 0);
}

TEST(AnimPos, HoldFrameStopsTheCatchingUpUntilTheNextCall) {
  CAnimation a;
  Fill(a, {{}, {kFrameHold}, {}, {}}, false);
  CAnimPos cursor(&a, 0.0, -1.0, 0, 1.0);
  Vector3 p;
  // 100 - 350 is -250, and entering the hold frame adds 100. The debt of 150 is kept, not dropped.
  EXPECT_EQ(cursor.Advance(350, p), 1);
  EXPECT_EQ(cursor.m_frame, 1);
  EXPECT_EQ(cursor.m_timeLeft, -150);
  // No new time is needed to go on: -150 becomes -50 in frame 2 and 50 in frame 3.
  EXPECT_EQ(cursor.Advance(0, p), 2);
  EXPECT_EQ(cursor.m_frame, 3);
  EXPECT_EQ(cursor.m_timeLeft, 50);
}

TEST(AnimPos, NonLoopingAnimationStopsOnItsLastFrameAndCounts) {
  CAnimation a;
  Fill(a, {{0, 100, 0, 10}, {0, 100, 0, 10}}, false);
  CAnimPos cursor(&a, 0.0, -1.0, 0, 1.0);
  Vector3 p;
  // Ending the last frame still counts and still moves the figure, hence 2 frames and y = 2,
  // although the cursor stays on frame 1.
  EXPECT_EQ(cursor.Advance(1000, p), 2);
  EXPECT_EQ(cursor.m_frame, 1);
  EXPECT_EQ(cursor.m_stopped, 1);
  EXPECT_EQ(cursor.m_timeLeft, 0);
  EXPECT_EQ(cursor.m_loops, 0);
  EXPECT_NEAR(p.y, 2.0, 1e-12);
  EXPECT_TRUE(cursor.IsValid());
  EXPECT_EQ(cursor.Advance(40, p), 0);
  EXPECT_EQ(cursor.m_stopped, 41);
  EXPECT_NEAR(p.y, 2.0, 1e-12);
  // The stopped counter already holds 41, so adding the maximum would overflow; it has to stick at
  // the maximum.
  cursor.Advance(std::numeric_limits<std::int32_t>::max(), p);
  EXPECT_EQ(cursor.m_stopped, std::numeric_limits<std::int32_t>::max());
}

TEST(AnimPos, FramesWithoutTimeDoNotHang) {
  CAnimation a;
  Fill(a, {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}}, true, 0);
  CAnimPos cursor(&a, 0.0, -1.0, 0, 1.0);
  Vector3 p;
  // Without a limit a looping animation of zero-length frames would never use up the 10 ms. A call
  // ends at most as many frames as the animation has.
  EXPECT_EQ(cursor.Advance(10, p), 3);  // one round, the rest waits
  EXPECT_EQ(cursor.Advance(10, p), 3);
  CAnimation b;
  Fill(b, {{0, 100}, {0, 100}}, true);
  CAnimPos backwards(&b, 0.0, -1.0, 0, -1.0);
  // A negative scale makes each duration 0, so the same limit applies, here with two frames.
  EXPECT_EQ(backwards.Advance(10, p), 2);
}

TEST(AnimPos, MarkersBobEvery800Milliseconds) {
  // Without "FLAG.AX2" in reach the set-up fails, but the markers are built.
  EXPECT_FALSE(InitApplicationAnimations({}));
  for (const CSimpleAnimation* marker : {&g_LocalMarker, &g_OtherMarker}) {
    EXPECT_TRUE(marker->IsValid());
    EXPECT_TRUE(marker->HasFlags(kAnimationLoops));
    ASSERT_EQ(marker->GetFrameCount(), 8u);
    // The picture is drawn at the position minus the hot spot, so a smaller y puts the marker
    // lower: it sinks four pixels and rises again.
    const std::int32_t hotY[8] = {8, 7, 6, 5, 4, 5, 6, 7};
    for (std::uint32_t f = 0; f < 8; ++f) {
      const auto* image = dynamic_cast<const CImage*>(marker->GetVisual(f, 0));
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->m_hotSpot.x, 7);
      EXPECT_EQ(image->m_hotSpot.y, hotY[f]);
      EXPECT_EQ(image->m_source.left, 236);
      EXPECT_EQ(image->m_source.right, 251);
      EXPECT_EQ(image->m_source.top, marker == &g_LocalMarker ? 30 : 40);
    }
  }
  // At 100 ms a frame, 799 ms end seven frames and leave 1 ms in frame 7. The next 2 ms then wrap
  // to frame 0 and complete the first loop.
  AdvanceMarkers(799);
  EXPECT_EQ(g_LocalMarkerCursor.m_frame, 7);
  AdvanceMarkers(2);
  EXPECT_EQ(g_LocalMarkerCursor.m_frame, 0);
  EXPECT_EQ(g_OtherMarkerCursor.m_loops, 1);
  EXPECT_EQ(g_OtherMarkerCursor.m_stopped, 0);
}

}  // namespace
