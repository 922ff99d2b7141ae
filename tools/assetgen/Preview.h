#pragma once
// Contact sheets for reviewers: the pitch, STATIC.BX2 and every animation.
#include <string>

namespace assetgen {

// Writes the PNG sheets into `dir` (created if missing); false on failure.
bool WritePreviews(const std::string& dir);

}  // namespace assetgen
