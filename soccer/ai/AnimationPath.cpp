/*
 * Adds up the displacements of an animation's frames to tell where it carries a figure; without an
 * animation the offset is zero.
 */
#include "soccer/ai/AnimationPath.h"

#include <algorithm>

#include "soccer/animation/AnimPos.h"
#include "soccer/animation/Animation.h"

int ClampFrame(const CAnimationBase* animation, int frame) {
  if (animation == nullptr || animation->GetFrameCount() == 0) return 0;
  return std::clamp(frame, 0, int(animation->GetFrameCount()) - 1);
}

Vector3 OffsetUntilFrame(const CAnimationBase* animation, double dx, double dy, int frame) {
  Vector3 offset;
  if (animation == nullptr) return offset;
  // The end is exclusive and may equal the frame count: with 20 frames, frame 25 becomes 20 and
  // frames 0 to 19 are summed.
  const int end = std::clamp(frame, 0, int(animation->GetFrameCount()));
  for (int i = 0; i < end; ++i) {
    if (const CFrame* f = animation->GetFrame(std::uint32_t(i))) offset += FrameDisplacement(*f, dx, dy);
  }
  return offset;
}

Vector3 OffsetOfAnimation(const CAnimationBase* animation, double dx, double dy) {
  return animation != nullptr ? OffsetUntilFrame(animation, dx, dy, int(animation->GetFrameCount())) : Vector3();
}
