#pragma once
// The animation cursor: the playing position of one figure in an animation.
// Every sprite embeds one; its Advance plays the animation and moves the
// sprite by the displacement stored in the frames (root motion), so a
// player's speed only chooses the animation and its rate.
#include <array>
#include <cstdint>

#include "soccer/animation/Animation.h"

struct Vector3;

class CAnimPos {
 public:
  // The empty cursor: no animation, frame and direction index -1, never valid.
  CAnimPos() = default;
  // Plays `animation` facing (dx, dy) from `startFrame` at `timeScale`; the
  // direction index and the time left in the start frame are set at once.
  CAnimPos(const CAnimationBase* animation, double dx, double dy, int startFrame,
           double timeScale);
  virtual ~CAnimPos() = default;
  CAnimPos(const CAnimPos&) = default;
  CAnimPos& operator=(const CAnimPos&) = default;

  // The animation exists and is valid, frame and direction index lie within
  // its counts and the facing is a unit vector.
  virtual bool IsValid() const;
  // The current frame's duration (or the animation's default for 0) times the
  // time scale, truncated; 0 without a frame to time.
  virtual std::int32_t FrameDuration() const;
  // Plays `ms` milliseconds and moves `position` by every frame that ends.
  // Returns the number of frames stepped.
  virtual int Advance(std::int32_t ms, Vector3& position);
  // Draws the picture of the current frame and direction with its hot spot
  // at (x, y).
  virtual void Draw(const CDrawTarget& target, int x, int y, int layer,
                    const std::uint8_t* table) const;

  // The picture of the current frame and direction, or null.
  const CVisual* CurrentVisual() const;
  const CFrame* CurrentFrame() const;

  const CAnimationBase* m_animation = nullptr;
  std::int32_t m_frame = -1;
  std::int32_t m_directionIndex = -1;
  double m_timeScale = 1.0;
  std::array<double, 2> m_direction{};
  std::int32_t m_timeLeft = 0;
  // 0 while playing; once a non-looping animation has ended, the milliseconds
  // since it stopped (starting at 1).
  std::int32_t m_stopped = 0;
  std::int32_t m_loops = 0;
};

// How far `frame` moves a figure facing (dx, dy), in metres on the pitch: the
// frame's displacement (tenths of a metre across and against the facing, and
// up) turned onto the pitch axes.
Vector3 FrameDisplacement(const CFrame& frame, double dx, double dy);
