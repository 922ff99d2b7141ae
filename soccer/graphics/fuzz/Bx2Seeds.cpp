// Writes small valid BX2 pictures (and one DIB) as the BX2 fuzzer's seeds.
#include <fstream>
#include <string>

#include "soccer/graphics/tests/PictureFixtures.h"

using namespace fixtures;

static void Write(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  Bx2 plain;
  plain.width = 7;
  plain.height = 5;
  plain.transparent = 254;
  plain.pixels = PatternPixels(7, 5);
  Write(dir + "/plain.bx2", MakeBx2(plain));
  Bx2 packed = plain;
  // Flag bit 0 makes MakeBx2 deflate the pixels, so this seed takes the compressed reading path;
  // the key 254 is kept from the copy.
  packed.flags = 1;
  packed.width = 32;
  packed.height = 16;
  packed.pixels = PatternPixels(32, 16);
  Write(dir + "/compressed.bx2", MakeBx2(packed));
  Bx2 empty;
  empty.width = 3;
  // Height stays 0 and there are no pixels, so the item is the bare 24-byte header.
  Write(dir + "/empty.bx2", MakeBx2(empty));
  // The 18 bytes are 3 x 2 pixels of 3 bytes, all the same grey.
  Write(dir + "/bitmap.dib", MakeDib24(3, 2, Bytes(18, 200)));
  return 0;
}
