/*
 * Plays one figure's animation: it turns elapsed milliseconds into frame steps and into movement
 * on the pitch. The constructor picks the nearest direction and times the start frame; from then
 * on Advance uses up that time, adds the displacement of each frame that ends and times the one
 * that follows. The cursor only points to the animation and looks frames, pictures and durations
 * up in it whenever they are needed.
 */
#include "soccer/animation/AnimPos.h"

#include <cstdint>
#include <limits>

#include "soccer/geometry/Vector3.h"

namespace {

// Advance sums in 64 bits and clamps here, so a very long stop stays at the limit instead of
// wrapping round.
std::int32_t Saturate(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return std::int32_t(v);
}

}  // namespace

// Facing (1, 0), a stored (0, -10, 0) becomes (1, 0, 0): a negative y is a move forward, here by
// one metre.
Vector3 FrameDisplacement(const CFrame& frame, double dx, double dy) {
  const double fx = frame.m_displacement[0];
  const double fy = frame.m_displacement[1];
  const double fz = frame.m_displacement[2];
  return Vector3(-((fy * dx + fx * dy) * 0.1), -((fy * dy - fx * dx) * 0.1), fz * 0.1);
}

CAnimPos::CAnimPos(const CAnimationBase* animation, double dx, double dy, int startFrame,
                   double timeScale)
    : m_animation(animation), m_frame(startFrame), m_timeScale(timeScale), m_direction{dx, dy} {
  m_directionIndex = animation != nullptr ? animation->FindDirection(dx, dy) : -1;
  // Needs the frame and the scale, both set above. In a constructor this class's FrameDuration
  // runs, even if a derived class overrides it.
  m_timeLeft = FrameDuration();
}

bool CAnimPos::IsValid() const {
  if (m_animation == nullptr || !m_animation->IsValid()) return false;
  if (m_frame < 0 || std::uint32_t(m_frame) >= m_animation->GetFrameCount()) return false;
  if (m_directionIndex < 0 || std::uint32_t(m_directionIndex) >= m_animation->GetDirectionCount())
    return false;
  return IsUnitDirection(m_direction[0], m_direction[1]);
}

const CFrame* CAnimPos::CurrentFrame() const {
  if (m_animation == nullptr || m_frame < 0) return nullptr;
  return m_animation->GetFrame(std::uint32_t(m_frame));
}

const CVisual* CAnimPos::CurrentVisual() const {
  if (m_animation == nullptr || m_frame < 0 || m_directionIndex < 0) return nullptr;
  return m_animation->GetVisual(std::uint32_t(m_frame), std::uint32_t(m_directionIndex));
}

std::int32_t CAnimPos::FrameDuration() const {
  const CFrame* frame = CurrentFrame();
  if (frame == nullptr) return 0;
  const std::uint32_t duration =
      frame->m_duration != 0 ? frame->m_duration : m_animation->GetDefaultDuration();
  const double scaled = double(duration) * m_timeScale;
  // A negative or undefined scale would make time run backwards and the
  // catching up in Advance never end; such a frame takes no time instead.
  if (!(scaled > 0.0)) return 0;
  // 100 ms at a scale of 0.75 last 75 ms. A product too big for the type is capped first, because
  // casting it would be undefined.
  if (scaled >= double(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return std::int32_t(scaled);
}

int CAnimPos::Advance(std::int32_t ms, Vector3& position) {
  if (m_stopped != 0) {
    m_stopped = Saturate(std::int64_t(m_stopped) + ms);
    return 0;
  }
  if (CurrentFrame() == nullptr) return 0;  // nothing to play
  // With 40 ms left and frames of 40 ms, a call with 100 gives -60, steps to -20, then to 20: two
  // frames ended. Exactly 0 left does not step yet.
  std::int64_t left = std::int64_t(m_timeLeft) - ms;
  if (left >= 0) {
    m_timeLeft = Saturate(left);
    return 0;
  }
  const std::int32_t frameCount = std::int32_t(m_animation->GetFrameCount());
  const double dx = m_direction[0], dy = m_direction[1];
  int stepped = 0;
  int framesWithoutTime = 0;
  for (;;) {
    const CFrame* frame = CurrentFrame();
    if (frame == nullptr) break;  // the animation cannot shrink under a cursor; just in case
    position += FrameDisplacement(*frame, dx, dy);
    ++stepped;
    ++m_frame;
    if (m_frame >= frameCount) {
      if (!m_animation->HasFlags(kAnimationLoops)) {
        m_stopped = 1;
        m_frame = frameCount - 1;
        left = 0;
        break;
      }
      m_frame = 0;
      ++m_loops;
    }
    const std::int32_t duration = FrameDuration();
    left += duration;
    // A loop of frames that take no time would never catch up: after a whole
    // round of them the rest waits for the next call.
    framesWithoutTime = duration > 0 ? 0 : framesWithoutTime + 1;
    // A hold frame ends the catching up even while left is negative; the debt is stored and the
    // next call goes on from it.
    const CFrame* next = CurrentFrame();
    if (next == nullptr || next->HasFlags(kFrameHold) || left >= 0 || framesWithoutTime >= frameCount)
      break;
  }
  m_timeLeft = Saturate(left);
  return stepped;
}

void CAnimPos::Draw(const CDrawTarget& target, int x, int y, int layer,
                    const std::uint8_t* table) const {
  if (const CVisual* visual = CurrentVisual()) visual->Draw(target, x, y, layer, table);
}
