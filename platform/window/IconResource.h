#pragma once
// Cursor and icon resources in the Windows layout: a group (RT_GROUP_CURSOR 12,
// RT_GROUP_ICON 14) lists the images, each image (RT_CURSOR 1, RT_ICON 3) is a
// device-independent bitmap with its AND mask, a cursor's after its hot spot.
// The program's own cursors (the arrow, the wait cursor, the shot cursor ...)
// and its icon are stored so; this reads them into the window system's
// cursors and icons, and writes them for the program's compiled-in resources.
//
// Reading checks every size and count against the resource first; images
// larger than 256 pixels a side, other bit depths than 1, 4, 8, 24 and 32,
// compressed and PNG images are refused with a reason.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/pe/ResourceModule.h"
#include "platform/window/Cursor.h"
#include "platform/window/Image.h"

namespace platform {

constexpr int kMaxIconSize = 256;

// One image of an icon (the DIB with its mask) into 32-bit colour. Pixels the
// mask leaves out are transparent; the mask's "inverted" pixels show black.
bool DecodeIconImage(std::span<const std::uint8_t> data, ArgbImage& image, std::string* error = nullptr);
// One cursor image: the hot spot (two 16-bit words), then the icon image.
bool DecodeCursorImage(std::span<const std::uint8_t> data, ArgbImage& image, int& hotX, int& hotY,
                       std::string* error = nullptr);

struct IconGroupEntry {
  int width = 0, height = 0;  // pixels
  int bitCount = 0;
  std::uint16_t id = 0;       // the RT_ICON or RT_CURSOR resource
};
// The entries of a group resource; `cursor` says which kind is expected.
bool ReadIconGroup(std::span<const std::uint8_t> data, bool cursor, std::vector<IconGroupEntry>& entries,
                   std::string* error = nullptr);

// The cursor of a group: the 32-pixel image if there is one, else the largest,
// the deepest colours first. Null when the group or every image is missing or broken.
CursorHandle LoadCursorResource(const ResourceModule& module, const ResourceId& name, std::string* error = nullptr);
// The icon of a group: its largest image.
IconHandle LoadIconResource(const ResourceModule& module, const ResourceId& name, std::string* error = nullptr);

// Writing: a 32-bit image with its AND mask (transparent where alpha is below
// 128), a cursor image with its hot spot, and a group of one image.
std::vector<std::uint8_t> EncodeIconImage(const ArgbImage& image);
std::vector<std::uint8_t> EncodeCursorImage(const ArgbImage& image, int hotX, int hotY);
std::vector<std::uint8_t> EncodeIconGroup(bool cursor, const std::vector<IconGroupEntry>& entries);

}  // namespace platform
