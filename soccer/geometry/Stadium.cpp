/*
 * Builds the default pitch record once and answers where a position lies relative to its lines.
 * The queries read nothing but the record's own dimensions and the position's x and y, so height
 * plays no part. Their ranges are half-open: a point on the halfway line belongs to the far half
 * alone.
 */
#include "soccer/geometry/Stadium.h"

#include <cstring>

namespace {

Stadium MakeDefaultStadium() {
  Stadium s;
  // m_name starts zeroed and the copy stops one byte short, so a terminator always remains.
  std::strncpy(s.m_name, "Default Stadium", Stadium::kNameSize - 1);
  s.m_width = 64.0;
  s.m_length = 100.0;
  s.m_penaltySpotDistance = 10.9728;  // 12 yards
  s.m_farGoalBox = GoalBox{15.2, 2.8, 4.8768};
  s.m_nearGoalBox = GoalBox{12.8, 0.0, 4.8768};
  s.m_goalAreaWidth = 18.288;      // 20 yards
  s.m_goalAreaDepth = 5.4864;      // 6 yards
  s.m_penaltyAreaWidth = 40.2336;  // 44 yards
  s.m_penaltyAreaDepth = 16.4592;  // 18 yards
  s.m_rollingDeceleration = 12.0;
  s.m_gravity = 9.81;
  s.m_bounceFactor = 0.3;
  return s;
}

}  // namespace

const Stadium& DefaultStadium() {
  // Built on the first call; later calls return the same object.
  static const Stadium stadium = MakeDefaultStadium();
  return stadium;
}

bool Stadium::IsOutOfBounds(const Vector3& p) const {
  double halfWidth = m_width / 2.0;
  return p.x < -halfWidth - kOutMargin || p.x >= halfWidth + kOutMargin || p.y < -kOutMargin ||
         p.y >= m_length + kOutMargin;
}

// With the default record x runs from -20.1168 to 20.1168, and the far area starts at y = 100 -
// 16.4592 = 83.5408.
bool Stadium::InPenaltyArea(bool nearGoal, const Vector3& p) const {
  const double halfWidth = m_penaltyAreaWidth / 2.0;
  // Written as a negated range so that a not-a-number x is rejected too.
  if (!(p.x >= -halfWidth && p.x < halfWidth)) return false;
  if (nearGoal) return p.y >= 0.0 && p.y < m_penaltyAreaDepth;
  return p.y >= m_length - m_penaltyAreaDepth && p.y < m_length;
}

bool Stadium::InHalf(bool nearGoal, const Vector3& p) const {
  const double halfWidth = m_width / 2.0;
  if (!(p.x >= -halfWidth && p.x < halfWidth)) return false;
  if (nearGoal) return p.y >= 0.0 && p.y < m_length / 2.0;
  return p.y >= m_length / 2.0 && p.y < m_length;
}

bool Stadium::OnPitch(const Vector3& p) const {
  return p.x >= -m_width / 2.0 && p.x < m_width / 2.0 && p.y >= 0.0 && p.y < m_length;
}

int Stadium::ThirdOf(const Vector3& p) const {
  double halfWidth = m_width / 2.0;
  if (p.x < -halfWidth || p.x >= halfWidth || p.y < 0.0 || p.y >= m_length) return -1;
  if (p.y < m_length / 3.0) return 0;
  if (p.y < 2.0 * m_length / 3.0) return 1;
  return 2;
}
