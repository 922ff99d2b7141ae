#pragma once
// The programs' icons for the desktop's menus, in the layout of the hicolor
// icon theme: icons/hicolor/<N>x<N>/apps/<program>.png. The game shows a
// ball, the team editor a clipboard with the team sheet and a ball.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// The sizes written, in pixels.
const std::vector<int>& IconSizes();

// One icon: size × size pixels 0xAARRGGBB (straight alpha). `program` is
// "soccer" or "KADERED"; anything else gives an empty picture.
std::vector<std::uint32_t> PaintIcon(const std::string& program, int size);

// Writes every icon of both programs below `dir` (dir/icons/hicolor/...).
bool WriteIcons(const std::string& dir);

}  // namespace assetgen
