// Writes a few cursor and icon images and groups as the fuzzer's seed corpus.
#include <fstream>
#include <string>
#include <vector>

#include "platform/window/IconResource.h"

// Encodes one small half-transparent image as icon and as cursor, then a cursor group of two
// entries and an icon group of one, and writes them as seed0 to seed3 into the directory given as
// first argument.
int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int n = 0;
  auto write = [&](const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(n++), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  const platform::ArgbImage image{4, 3, std::vector<std::uint32_t>(12, 0x80FF00FF)};
  write(platform::EncodeIconImage(image));
  write(platform::EncodeCursorImage(image, 1, 2));
  write(platform::EncodeIconGroup(true, {{32, 32, 32, 1}, {16, 16, 32, 2}}));
  write(platform::EncodeIconGroup(false, {{32, 32, 32, 1}}));
  return 0;
}
