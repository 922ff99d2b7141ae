#pragma once
// FRONTEND.DLL: the menus' palette FRONTEND.ACT, the six backgrounds, every
// button picture the pages name and the transition elements (each an AX2 on
// its BX2 picture), drawn in code.
#include <string>
#include <vector>

#include "tools/assetgen/DataSet.h"
#include "tools/assetgen/Formats.h"
#include "tools/assetgen/Image.h"

namespace assetgen {

struct FrontEndPicture {
  std::string name;  // "MAINMENU.BX2", ...
  Image8 image;      // transparent colour 254
};

// One transition element as it was built: where the game places it, its
// picture and its animation.
struct FrontEndElement {
  std::string name;  // "M_IN_TITLE"
  int x = 0, y = 0;
  Image8 picture;
  Ax2Animation animation;
};

struct FrontEndSet {
  Palette palette;
  std::vector<FrontEndPicture> pictures;  // backgrounds, button looks, extras
  std::vector<FrontEndElement> elements;
};

FrontEndSet MakeFrontEnd();
std::vector<Resource> FrontEndResources(const FrontEndSet& set);

// The picture of `name` in the set, or null.
const Image8* FindFrontEndPicture(const FrontEndSet& set, const std::string& name);

}  // namespace assetgen
