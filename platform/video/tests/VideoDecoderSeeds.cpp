// Writes the seed corpus of the video decoder fuzzer: small AVIs as the data
// set's writer makes them.
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/video/tests/VideoFixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const struct {
    const char* name;
    int pictures, fps, width, height;
  } seeds[] = {{"ramp.avi", 6, 10, 32, 24}, {"one.avi", 1, 25, 16, 16}};
  for (const auto& s : seeds) {
    const assetgen::Bytes bytes = GreyRampAvi(s.pictures, s.fps, s.width, s.height);
    std::ofstream out(std::string(argv[1]) + "/" + s.name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return 1;
  }
  return 0;
}
