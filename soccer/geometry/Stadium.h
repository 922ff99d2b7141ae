#pragma once
// The stadium record: the pitch and goal dimensions and the ball's physical
// constants. The match copies the built-in default at set-up and every match
// object reads it from there.
#include "soccer/geometry/Vector3.h"

// A goal mouth as the ball and the controls see it: a rectangle standing on its
// goal line, from x = -width/2 to +width/2 and from z = 0 up to z = height.
struct GoalBox {
  double m_width = 0.0;
  // Travels with the box when it is copied; nothing reads it.
  double m_spare = 0.0;
  double m_height = 0.0;
};

struct Stadium {
  static constexpr int kNameSize = 32;

  char m_name[kNameSize] = {};
  double m_width = 0.0;   // W, between the touchlines
  double m_length = 0.0;  // L, between the goal lines
  double m_penaltySpotDistance = 0.0;
  GoalBox m_farGoalBox;   // the goal at y = L
  GoalBox m_nearGoalBox;  // the goal at y = 0
  double m_goalAreaWidth = 0.0;
  double m_goalAreaDepth = 0.0;
  double m_penaltyAreaWidth = 0.0;
  double m_penaltyAreaDepth = 0.0;
  double m_rollingDeceleration = 0.0;  // m/s² on a ball on the grass
  double m_gravity = 0.0;              // m/s² on a ball in the air
  double m_bounceFactor = 0.0;         // share of vertical speed kept on a bounce

  // How far beyond a line the ball may go before it is out.
  static constexpr double kOutMargin = 0.3;

  // Plane of the near (y = 0) and far (y = L) goal mouths.
  double NearGoalPlane() const { return -kOutMargin; }
  double FarGoalPlane() const { return m_length + kOutMargin; }

  // Whether a ball at p has left the field over a touchline or a goal line.
  // The lower bounds include the margin, the upper bounds exclude it.
  bool IsOutOfBounds(const Vector3& p) const;

  // Third of the pitch p lies in, counted from the near goal line: 0 for
  // 0 <= y < L/3, 1 for the middle, 2 up to the far goal line; -1 outside the
  // width or the length.
  int ThirdOf(const Vector3& p) const;

  // Whether p lies in the penalty area at the goal at y = 0 (`nearGoal`) or at
  // y = L: within half the area's width of the middle and its depth of the
  // goal line, lower bounds included, upper bounds excluded.
  bool InPenaltyArea(bool nearGoal, const Vector3& p) const;
  // Whether p lies in the half at the goal at y = 0 (`nearGoal`) or at y = L,
  // between the touch lines; lower bounds included, upper bounds excluded.
  bool InHalf(bool nearGoal, const Vector3& p) const;
  // Whether p lies on the pitch: -W/2 <= x < W/2 and 0 <= y < L.
  bool OnPitch(const Vector3& p) const;
};

// The one stadium the game has, "Default Stadium".
const Stadium& DefaultStadium();

// The fixed places of the match furniture.
inline constexpr Vector3 kCornerFlagPositions[4] = {
    {-32.0, 0.0, 0.0}, {32.0, 0.0, 0.0}, {-32.0, 100.0, 0.0}, {32.0, 100.0, 0.0}};
inline constexpr GroundDirection kCornerFlagFacing{0.0, -1.0};
inline constexpr Vector3 kNearGoalPosition{0.0, 0.0, 0.0};
inline constexpr Vector3 kFarGoalPosition{0.0, 100.0, 0.0};
// The picture drawn behind the far goal.
inline constexpr Vector3 kFarGoalBackPosition{0.0, 103.3, 0.0};
