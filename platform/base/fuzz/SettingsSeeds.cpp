// Writes a few settings files as the fuzzer's seed corpus: the defaults, one
// with every kind of line, and one with bad values.
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/base/GameSettings.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS-DIR\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const std::string seeds[] = {
      platform::GameSettings().Contents(),
      "; comment\r\n# other comment\n[window]\nscale = 2\nfullscreen = yes\n[game]\nsound=off\n[x]\ny = z\n",
      "[window\nscale = 99\n= 1\nvsync\n[data]\nfolder = ~/games/korvalen\n",
  };
  int n = 0;
  for (const std::string& seed : seeds) {
    std::ofstream(folder + "/seed" + std::to_string(n++) + ".ini", std::ios::binary) << seed;
  }
  return 0;
}
