// Writes ACT palettes of 768 and 772 bytes as the ACT fuzzer's seeds.
#include <fstream>
#include <string>

#include "soccer/graphics/tests/PictureFixtures.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  for (std::size_t size : {768u, 772u}) {
    const fixtures::Bytes act = fixtures::MakeAct(size);
    std::ofstream(std::string(argv[1]) + "/palette" + std::to_string(size) + ".act", std::ios::binary)
        .write(reinterpret_cast<const char*>(act.data()), static_cast<std::streamsize>(act.size()));
  }
  return 0;
}
