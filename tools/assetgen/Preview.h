#pragma once
// Contact sheets for reviewers: the pitch, STATIC.BX2, every animation, and
// the menus' backgrounds, button pictures and two transitions caught midway.
#include <string>

namespace assetgen {

// Writes the PNG sheets into `dir` (created if missing); false on failure.
bool WritePreviews(const std::string& dir);

}  // namespace assetgen
