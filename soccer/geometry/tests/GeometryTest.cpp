/*
 * Checks the vector arithmetic, the default stadium's values and boundary rules, and the
 * conversion between pitch and picture in both directions. The stadium tests share one constant
 * record, so none can disturb another. Boundary cases sit on a limit and just beside it, to pin
 * which side owns the line. The projection tests go from known points to round trips and then to
 * extreme input.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "soccer/geometry/Projection.h"
#include "soccer/geometry/Stadium.h"
#include "soccer/geometry/Vector3.h"

namespace {

TEST(Vector3, Arithmetic) {
  Vector3 a(1.0, 2.0, 3.0);
  Vector3 b(-4.0, 0.5, 2.0);
  // Exact comparison works here because these operands and results are all representable in binary
  // without rounding; the tests that need a tolerance use EXPECT_DOUBLE_EQ.
  EXPECT_EQ(a + b, Vector3(-3.0, 2.5, 5.0));
  EXPECT_EQ(a - b, Vector3(5.0, 1.5, 1.0));
  EXPECT_EQ(a * 2.0, Vector3(2.0, 4.0, 6.0));
  EXPECT_EQ(0.5 * a, Vector3(0.5, 1.0, 1.5));
  EXPECT_DOUBLE_EQ(Dot(a, b), -4.0 + 1.0 + 6.0);
  EXPECT_DOUBLE_EQ(Vector3(3.0, 4.0, 12.0).Length(), 13.0);
  EXPECT_DOUBLE_EQ(Distance(Vector3(1.0, 1.0, 1.0), Vector3(4.0, 5.0, 1.0)), 5.0);
  EXPECT_EQ(Vector3(), Vector3(0.0, 0.0, 0.0));
}

TEST(Vector3, NormalisingZeroGivesZero) {
  // A division by the zero length would give not-a-number, which compares unequal even to itself
  // and would fail here.
  EXPECT_EQ(Vector3().Normalized(), Vector3());
  Vector3 n = Vector3(0.0, -3.0, 4.0).Normalized();
  EXPECT_DOUBLE_EQ(n.y, -0.6);
  EXPECT_DOUBLE_EQ(n.z, 0.8);
  EXPECT_EQ(MakeGroundDirection(0.0, 0.0), (GroundDirection{0.0, 0.0}));
  GroundDirection d = MakeGroundDirection(-3.0, 4.0);
  EXPECT_DOUBLE_EQ(d.x, -0.6);
  EXPECT_DOUBLE_EQ(d.y, 0.8);
}

// The values are stored without arithmetic, so each must equal its literal exactly.
TEST(Stadium, DefaultRecord) {
  const Stadium& s = DefaultStadium();
  EXPECT_STREQ(s.m_name, "Default Stadium");
  EXPECT_EQ(s.m_width, 64.0);
  EXPECT_EQ(s.m_length, 100.0);
  EXPECT_EQ(s.m_penaltySpotDistance, 10.9728);
  EXPECT_EQ(s.m_farGoalBox.m_width, 15.2);
  EXPECT_EQ(s.m_farGoalBox.m_spare, 2.8);
  EXPECT_EQ(s.m_farGoalBox.m_height, 4.8768);
  EXPECT_EQ(s.m_nearGoalBox.m_width, 12.8);
  EXPECT_EQ(s.m_nearGoalBox.m_spare, 0.0);
  EXPECT_EQ(s.m_nearGoalBox.m_height, 4.8768);
  EXPECT_EQ(s.m_goalAreaWidth, 18.288);
  EXPECT_EQ(s.m_goalAreaDepth, 5.4864);
  EXPECT_EQ(s.m_penaltyAreaWidth, 40.2336);
  EXPECT_EQ(s.m_penaltyAreaDepth, 16.4592);
  EXPECT_EQ(s.m_rollingDeceleration, 12.0);
  EXPECT_EQ(s.m_gravity, 9.81);
  EXPECT_EQ(s.m_bounceFactor, 0.3);
}

// The limits are x = 32 + 0.3 and y = 100 + 0.3. A ball exactly on an upper limit is out, while
// one exactly on a lower limit, such as x = -32.3, is still in.
TEST(Stadium, OutOfBoundsAtTheMargins) {
  const Stadium& s = DefaultStadium();
  struct Case {
    double x, y;
    bool out;
  } cases[] = {
      {32.29, 50.0, false}, {32.3, 50.0, true},   {-32.3, 50.0, false}, {-32.31, 50.0, true},
      {0.0, -0.3, false},   {0.0, -0.31, true},   {0.0, 100.29, false}, {0.0, 100.3, true},
      {0.0, 50.0, false},   {-32.0, 0.0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s.IsOutOfBounds(Vector3(c.x, c.y, 0.0)), c.out) << c.x << ", " << c.y;
  }
}

// The borders are written as 100/3 and 200/3 to hit the computed limits exactly, where the next
// third begins. The touchline x = -32 counts as inside, x = 32 does not.
TEST(Stadium, Thirds) {
  const Stadium& s = DefaultStadium();
  struct Case {
    double x, y;
    int third;
  } cases[] = {
      {0.0, 0.0, 0},   {0.0, 33.33, 0},  {0.0, 100.0 / 3.0, 1}, {0.0, 66.0, 1},  {0.0, 200.0 / 3.0, 2},
      {0.0, 99.9, 2},  {0.0, 100.0, -1}, {0.0, -0.1, -1},       {-32.0, 10.0, 0}, {32.0, 10.0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s.ThirdOf(Vector3(c.x, c.y, 0.0)), c.third) << c.x << ", " << c.y;
  }
}

// Worked corner: 13.546875 * -32 + 510.5 + 0.5 = 77.5, truncated to column 77. Height 2 lifts the
// near line's row to 1169 - 24.83 + 0.5 = 1144.67, hence 1144.
TEST(Projection, LinesAndCorners) {
  struct Case {
    Vector3 p;
    PicturePoint q;
  } cases[] = {
      {{0.0, 0.0, 0.0}, {511, 1169}},   {{0.0, 100.0, 0.0}, {511, 65}}, {{0.0, 50.0, 0.0}, {511, 571}},
      {{-32.0, 0.0, 0.0}, {77, 1169}},  {{32.0, 0.0, 0.0}, {944, 1169}}, {{-32.0, 100.0, 0.0}, {144, 65}},
      {{32.0, 100.0, 0.0}, {877, 65}},  {{0.0, 0.0, 2.0}, {511, 1144}},
  };
  for (const Case& c : cases) {
    PicturePoint q = PitchToPicture(c.p);
    EXPECT_EQ(q.x, c.q.x) << c.p.x << ", " << c.p.y << ", " << c.p.z;
    EXPECT_EQ(q.y, c.q.y) << c.p.x << ", " << c.p.y << ", " << c.p.z;
  }
}

TEST(Projection, GoalBoxesAreAsWideAsTheGoalPictures) {
  const Stadium& s = DefaultStadium();
  int nearWidth = PitchToPicture({s.m_nearGoalBox.m_width / 2, s.NearGoalPlane(), 0}).x -
                  PitchToPicture({-s.m_nearGoalBox.m_width / 2, s.NearGoalPlane(), 0}).x;
  int farWidth = PitchToPicture({s.m_farGoalBox.m_width / 2, s.FarGoalPlane(), 0}).x -
                 PitchToPicture({-s.m_farGoalBox.m_width / 2, s.FarGoalPlane(), 0}).x;
  EXPECT_NEAR(nearWidth, 174, 2);
  EXPECT_NEAR(farWidth, 174, 2);
}

TEST(Projection, InverseRoundTrip) {
  // Over the whole pitch and its surroundings, at several heights: back to
  // within one pixel's worth of metres, and back to the same pixel.
  for (double z : {0.0, 1.0, 2.5}) {
    // This grid stays at positive pixels, where adding 0.5 and truncating rounds to the nearest
    // one. The error is then about half a pixel: near the far line, roughly 0.5 / 11.45 = 0.044 m
    // across and 0.5 / 9.3 = 0.054 m along, within the tolerances below.
    for (double y = -3.0; y <= 104.0; y += 1.7) {
      for (double x = -35.0; x <= 35.0; x += 2.3) {
        Vector3 p(x, y, z);
        PicturePoint q = PitchToPicture(p);
        Vector3 back = PictureToPitch(q, z);
        EXPECT_NEAR(back.x, x, 0.05) << x << ", " << y << ", " << z;
        EXPECT_NEAR(back.y, y, 0.07) << x << ", " << y << ", " << z;
        EXPECT_EQ(back.z, z);
        EXPECT_EQ(PitchToPicture(back), q) << x << ", " << y << ", " << z;
      }
    }
  }
}

TEST(Projection, PositionsFarOffThePitchStayDefined) {
  // The pole of the depth curve, huge and non-finite values: no undefined
  // conversion, just points far outside the picture (or 0 for not-a-number).
  const double nan = std::nan("");
  // At y = -550 the divisor of the depth formula vanishes, so the row grows without bound and
  // saturates.
  EXPECT_EQ(PitchToPicture({0.0, -550.0, 0.0}).y, INT_MAX);
  EXPECT_EQ(PitchToPicture({1e300, 50.0, 0.0}).x, INT_MAX);
  EXPECT_EQ(PitchToPicture({-1e300, 50.0, 0.0}).x, INT_MIN);
  // Height is subtracted from the row, so a huge z saturates at the low end.
  EXPECT_EQ(PitchToPicture({0.0, 50.0, 1e300}).y, INT_MIN);
  EXPECT_EQ(PitchToPicture({nan, nan, nan}), (PicturePoint{0, 0}));
}

// The inverse leaves out the 0.5 that the forward conversion adds, so each result falls mid-pixel
// before truncation and small rounding errors cannot move it to a neighbour. The steps of 7 and 13
// sample the picture.
TEST(Projection, PicturePointsMapToTheirPixel) {
  // A click on any pixel of the picture lands on a pitch point drawn at it.
  for (int py = 0; py < kPitchPictureHeight; py += 7) {
    for (int px = 0; px < kPitchPictureWidth; px += 13) {
      PicturePoint q{px, py};
      EXPECT_EQ(PitchToPicture(PictureToPitch(q, 0.0)), q) << px << ", " << py;
    }
  }
}

}  // namespace
