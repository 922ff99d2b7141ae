#pragma once
// Saving pictures: the last presented frame of the window system as a PNG.
#include <string>

#include "platform/window/Image.h"

namespace platform {

// Writes an image as an 8-bit RGB PNG; false with a reason in `error` otherwise.
bool WritePng(const std::string& path, const ArgbImage& image, std::string* error = nullptr);

// The last frame shown (with any dialog drawn over it); empty before the first.
const ArgbImage& LastPresentedFrame();

// WritePng of the last frame; fails when nothing was presented yet.
bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

}  // namespace platform
