#pragma once
// The fixed perspective between pitch space and the 1024 × 1200 pitch picture.
// It does not follow the stadium record: the picture is drawn for the one
// 64 × 100 m pitch. Which part of the picture is on screen is the camera's
// business.
#include "soccer/geometry/Vector3.h"

// A pixel of the pitch picture.
struct PicturePoint {
  int x = 0;
  int y = 0;

  constexpr bool operator==(const PicturePoint&) const = default;
};

inline constexpr int kPitchPictureWidth = 1024;
inline constexpr int kPitchPictureHeight = 1200;

// The pixel a pitch position is drawn at; height lifts it up the picture.
PicturePoint PitchToPicture(const Vector3& p);
// The pitch position on the horizontal plane at height z that is drawn at q.
Vector3 PictureToPitch(const PicturePoint& q, double z);
