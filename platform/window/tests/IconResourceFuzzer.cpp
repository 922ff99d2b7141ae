// Feeds arbitrary bytes to the cursor, icon and group readers.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/window/IconResource.h"

// Hands the same bytes to each reader and ignores the results, since only crashes count. Image and
// entries are reused, so readers also meet output left by the call before.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  platform::ArgbImage image;
  platform::DecodeIconImage(bytes, image);
  int hotX = 0, hotY = 0;
  platform::DecodeCursorImage(bytes, image, hotX, hotY);
  std::vector<platform::IconGroupEntry> entries;
  platform::ReadIconGroup(bytes, true, entries);
  platform::ReadIconGroup(bytes, false, entries);
  return 0;
}
