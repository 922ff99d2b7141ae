#pragma once
// The interface pictures of VIDEO.DLL: the STATIC.BX2 sheet (markers, the
// scoreboard panel, indicator icons and the three goal pictures), the pause
// banner, the splash picture and the yellow card.
#include <string>
#include <vector>

#include "tools/assetgen/Image.h"

namespace assetgen {

struct SheetImage {
  std::string name;
  Rect rect;
  int anchorX = 0, anchorY = 0;
};

struct StaticSheet {
  Image8 image;
  // Every image the game cuts from the sheet, with the rectangle it uses.
  std::vector<SheetImage> images;
};

// The goal pictures stand in STATIC.BX2 below the interface images; their
// anchors are the projection of the goal sprite's position (near goal (0, 0, 0),
// far goal (0, 100, 0), the net behind the far goal (0, 103.3, 0)).
StaticSheet MakeStaticSheet();
Image8 MakeGamePaused();
Image8 MakeSplash();
Image8 MakeYellowCard();

}  // namespace assetgen
