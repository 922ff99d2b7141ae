#pragma once
// The game's animations: the 48 of the animation table and the corner flag,
// each an AX2 description with its sprite sheet.
#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/Figure.h"
#include "tools/assetgen/Formats.h"

namespace assetgen {

struct AnimationSpec {
  int id = 0;  // 0 for the corner flag, which has none
  std::string ax2, sheet;
  bool loops = false;
  int directions = 16;
  int defaultDuration = 100;
  std::vector<Ax2Frame> frames;
  std::function<Pose(int frame)> pose;  // null for the ball and the flag
};

// Timing, flags and root motion of every animation (cheap: no pictures).
std::vector<AnimationSpec> AnimationSpecs();

struct BuiltAnimation {
  AnimationSpec spec;
  Ax2Animation ax2;
  Image8 sheet;  // transparent colour 254
};

// Renders the pictures of one animation and lays out its sheet.
BuiltAnimation BuildAnimation(const AnimationSpec& spec);

// The unit ground direction of picture set d of n.
void DirectionOf(int d, int n, double& dx, double& dy);

}  // namespace assetgen
