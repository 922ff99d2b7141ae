#pragma once
// Where the black patches sit on a drawn ball: the twelve corners of an
// icosahedron, as unit vectors from the ball's centre. A surface point whose
// direction lies within about 20 degrees of one is black.
#include <array>
#include <cmath>

namespace assetgen {

using Direction = std::array<double, 3>;

inline std::array<Direction, 12> BallPatchCentres() {
  std::array<Direction, 12> v{};
  const double phi = (1 + std::sqrt(5.0)) / 2;
  const double n = std::sqrt(1 + phi * phi);
  int i = 0;
  for (int a : {-1, 1}) {
    for (int b : {-1, 1}) {
      v[i++] = {0, a / n, b * phi / n};
      v[i++] = {a / n, b * phi / n, 0};
      v[i++] = {b * phi / n, 0, a / n};
    }
  }
  return v;
}

}  // namespace assetgen
