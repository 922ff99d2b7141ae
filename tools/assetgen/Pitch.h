#pragma once
// The pitch picture (1024 x 1200, four tiles of 256 rows stacked from the top)
// painted through the game's fixed perspective projection.
#include <array>

#include "tools/assetgen/Image.h"

namespace assetgen {

// The game's projection from pitch metres to pitch-picture pixels.
struct PicturePixel {
  int x, y;
};
PicturePixel PitchToPicture(double x, double y, double z = 0.0);
// Exact inverse on the plane of height z, without rounding.
void PictureToPitch(double px, double py, double z, double& x, double& y);

// The stadium's markings in metres (width 64, length 100, areas in yards).
struct PitchMarkings {
  double width = 64.0, length = 100.0;
  double penaltySpot = 10.9728;
  double goalAreaWidth = 18.288, goalAreaDepth = 5.4864;
  double penaltyAreaWidth = 40.2336, penaltyAreaDepth = 16.4592;
  double circleRadius = 9.15, cornerRadius = 1.0;
  double lineWidth = 0.18;
};

constexpr int kPitchWidth = 1024;
constexpr int kPitchHeight = 1200;
constexpr int kTileHeight = 256;

Image8 PaintPitch(const PitchMarkings& m = {});
// Tile k of the picture starts at row 256k; tiles 0-2 are 256 rows high and
// tile 3 holds the remaining 432.
Image8 PitchTile(const Image8& pitch, int k);

}  // namespace assetgen
