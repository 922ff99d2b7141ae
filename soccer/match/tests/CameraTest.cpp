#include <gtest/gtest.h>

#include "soccer/match/Camera.h"

namespace {

TEST(CameraTest, ClampAndCentre) {
  CCamera camera;
  camera.CenterOn({512, 600});
  EXPECT_EQ(camera.m_cameraX, 192.0);
  EXPECT_EQ(camera.m_cameraY, 360.0);
  camera.CenterOn({0, 5000});
  EXPECT_EQ(camera.m_cameraX, 0.0);
  EXPECT_EQ(camera.m_cameraY, 720.0);
  camera.CenterOn({5000, -10});
  EXPECT_EQ(camera.m_cameraX, 384.0);
  EXPECT_EQ(camera.m_cameraY, 0.0);
}

TEST(CameraTest, KeyScrollingKeepsFractions) {
  CCamera camera;
  camera.m_cameraX = 100.0;
  camera.m_scrollFlags = kScrollKeyRight;
  EXPECT_EQ(camera.Scroll(33, false), kNoCursorChange);
  EXPECT_NEAR(camera.m_cameraX, 123.1, 1e-9);
  EXPECT_EQ(camera.OriginX(), 123);
  // Opposite keys move there and back in the same frame.
  camera.m_scrollFlags = kScrollKeyUp | kScrollKeyDown;
  camera.m_cameraY = 50.0;
  camera.Scroll(10, false);
  EXPECT_NEAR(camera.m_cameraY, 50.0, 1e-9);
}

TEST(CameraTest, BottomRightCornerStaysAndShowsTheEdgeCursor) {
  CCamera camera;
  camera.m_cameraX = 384.0;
  camera.m_cameraY = 720.0;
  camera.m_scrollFlags = kScrollKeyRight;
  EXPECT_EQ(camera.Scroll(100, false), kNoCursorChange);
  EXPECT_EQ(camera.m_cameraX, 384.0);
  // The mouse at the right edge: the cannot-scroll cursor, both on moving
  // there and on every frame that pushes against the edge.
  EXPECT_EQ(camera.SetMouseEdges(639, 200), kCursorNoScrollRight);
  EXPECT_EQ(camera.Scroll(100, false), kCursorNoScrollRight);
  EXPECT_EQ(camera.Scroll(100, true), kNoCursorChange);
  EXPECT_EQ(camera.m_cameraX, 384.0);
}

TEST(CameraTest, MouseEdges) {
  struct Case {
    int x, y;
    double camX, camY;
    std::uint8_t flags;
    int cursor;
  } cases[] = {
      {320, 240, 100, 100, 0, kNoCursorChange},
      {0, 240, 100, 100, kScrollMouseLeft, kCursorScrollLeft},
      {3, 240, 0, 100, kScrollMouseLeft, kCursorNoScrollLeft},
      {4, 240, 0, 100, 0, kNoCursorChange},
      {636, 240, 100, 100, kScrollMouseRight, kCursorScrollRight},
      {635, 240, 100, 100, 0, kNoCursorChange},
      {320, 0, 100, 0, kScrollMouseTop, kCursorNoScrollUp},
      {320, 479, 100, 100, kScrollMouseBottom, kCursorScrollDown},
      {320, 479, 100, 720, kScrollMouseBottom, kCursorNoScrollDown},
      // In a corner the vertical cursor replaces the horizontal one.
      {0, 0, 100, 100, kScrollMouseLeft | kScrollMouseTop, kCursorScrollUp},
  };
  for (const Case& c : cases) {
    CCamera camera;
    camera.m_cameraX = c.camX;
    camera.m_cameraY = c.camY;
    camera.m_scrollFlags = kScrollKeyDown | kScrollMouseRight;
    const int cursor = camera.SetMouseEdges(c.x, c.y);
    EXPECT_EQ(cursor, c.cursor) << c.x << "," << c.y;
    // The key bits survive; only the edge bits are recomputed.
    EXPECT_EQ(camera.m_scrollFlags, c.flags | kScrollKeyDown) << c.x << "," << c.y;
  }
}

TEST(CameraTest, DragMovesAgainstTheMouseAndClamps) {
  CCamera camera;
  camera.m_cameraX = 200.0;
  camera.m_cameraY = 200.0;
  EXPECT_FALSE(camera.DragTo(0, 0));
  camera.BeginDrag(300, 300);
  EXPECT_TRUE(camera.DragTo(250, 320));
  EXPECT_EQ(camera.m_cameraX, 250.0);
  EXPECT_EQ(camera.m_cameraY, 180.0);
  EXPECT_TRUE(camera.DragTo(-1000, 1000));
  EXPECT_EQ(camera.m_cameraX, 384.0);
  EXPECT_EQ(camera.m_cameraY, 0.0);
  camera.EndDrag();
  EXPECT_FALSE(camera.DragTo(0, 0));
}

TEST(CameraTest, FollowingStartsBeyondTheSlackAndClosesIn) {
  CCamera camera;
  camera.CenterOn({512, 600});
  PicturePoint centre;
  // 150 pixels right of the centre, 100 ms: 30 pixels towards it.
  ASSERT_TRUE(camera.FollowBall({662, 600}, 0.1, centre));
  EXPECT_EQ(centre, (PicturePoint{542, 600}));
  camera.CenterOn(centre);
  // Still following: a ball within the slack is chased until reached.
  ASSERT_TRUE(camera.FollowBall({562, 600}, 0.1, centre));
  EXPECT_EQ(centre, (PicturePoint{562, 600}));
  camera.CenterOn(centre);
  EXPECT_FALSE(camera.m_followingX);
  // Stopped, then the ball rests 20 pixels off centre: nothing moves.
  EXPECT_FALSE(camera.FollowBall({582, 600}, 0.1, centre));
  EXPECT_EQ(camera.ViewCentre(), (PicturePoint{562, 600}));
}

}  // namespace
