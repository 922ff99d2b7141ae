#pragma once
// Where an animation carries a figure: the sum of its frames' displacements,
// as the animation cursor would move the figure facing a direction, without
// playing it. The feints and the evasion test where a turn would end; the
// header, the running shot and the goalkeeper find where their contact frame
// happens. Frame numbers written for the game's own animations are clamped to
// the animation at hand, which may have fewer frames.
#include <cstdint>

#include "soccer/geometry/Vector3.h"

class CAnimationBase;

// `frame` clamped to 0 ... frame count - 1 (0 for an animation without frames
// or none at all).
int ClampFrame(const CAnimationBase* animation, int frame);
// How far the figure has moved, facing (dx, dy), when frame `frame` begins:
// the displacements of frames 0 ... frame - 1 (frame clamped to 0 ... frame
// count). Zero for no animation.
Vector3 OffsetUntilFrame(const CAnimationBase* animation, double dx, double dy, int frame);
// How far one play through the whole animation moves the figure.
Vector3 OffsetOfAnimation(const CAnimationBase* animation, double dx, double dy);
