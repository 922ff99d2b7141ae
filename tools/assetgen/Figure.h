#pragma once
// The articulated figure the player, goalkeeper and referee animations are
// rendered from: capsules for torso, limbs and boots, spheres for head, hands
// and ball, posed by joint angles, lit, and painted into the reserved runs of
// the palette (T-shirt, skin, shorts, socks, hair) from dark to light.
#include <cstdint>

#include "tools/assetgen/Image.h"

namespace assetgen {

// Joint angles in degrees, lengths in pitch metres. The figure stands about
// 3.2 m tall in pitch height units (the game's figures are drawn large).
struct Pose {
  // Whole body: turn (positive to the left), tilt forward, tilt to the left,
  // and the pelvis offset from the figure's position (forward, left, up).
  double yaw = 0, pitch = 0, roll = 0;
  double fwd = 0, left = 0, lift = 0;
  // Rests on the ground at its lowest point plus `lift`; otherwise `lift` is
  // the pelvis height over its standing height.
  bool grounded = true;
  double lean = 0, side = 0, twist = 0;  // spine against the pelvis
  double nod = 0;                        // head forward
  // Legs and arms: index 0 left, 1 right.
  double hip[2] = {0, 0}, hipOut[2] = {4, 4}, knee[2] = {0, 0};
  double shoulder[2] = {0, 0}, shoulderOut[2] = {8, 8}, elbow[2] = {10, 10};
  // A ball drawn with the figure (while he holds it the ball sprite is hidden).
  bool ball = false;
  double ballFwd = 0, ballLeft = 0, ballUp = 0;  // ball centre in the figure's frame
  bool ballInHands = false;                      // placed between the hands instead
  bool card = false;                             // a card in the right hand
  bool gloves = false;                           // the goalkeeper's gloves
};

Pose Lerp(const Pose& a, const Pose& b, double t);
// The same pose seen in a mirror: left and right exchanged.
Pose Mirror(const Pose& p);

struct RenderedFigure {
  Image8 figure, shadow;   // transparent colour 254
  int hotX = 0, hotY = 0;  // the figure's ground position in `figure`
  int shadowHotX = 0, shadowHotY = 0;
};

// Renders the pose facing (dx, dy) on the pitch (a unit vector; (0, 1) faces
// up the picture, away from the viewer).
RenderedFigure RenderFigure(const Pose& pose, double dx, double dy);

// The rolling ball seen along (dx, dy), turned by `spin` (radians).
RenderedFigure RenderBall(double dx, double dy, double spin);

}  // namespace assetgen
