// Writes a few dialog templates of both layouts as the fuzzer's seed corpus.
#include <fstream>
#include <string>

#include "platform/window/tests/DialogFixtures.h"

// Writes three seeds, seed0 to seed2, into the directory named by the first argument: the loading
// notice in the classic layout, the same notice extended, and a bare popup without controls.
// Without an argument it returns 2.
int main(int argc, char** argv) {
  if (argc < 2) return 2;
  using namespace platform;
  using namespace platform::testing;
  int n = 0;
  auto write = [&](const DialogSpec& spec) {
    const auto bytes = WriteDialogTemplate(spec);
    std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(n++), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  DialogSpec notice = LoadingNoticeSpec();
  write(notice);
  notice.extended = true;
  write(notice);
  DialogSpec plain;
  plain.style = platform::WS_POPUP;
  write(plain);
  return 0;
}
