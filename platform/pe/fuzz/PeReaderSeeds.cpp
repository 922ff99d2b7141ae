// Writes a few valid resource libraries as the fuzzer's seed corpus.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/respack/PeWriter.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Reports a failure on stderr under the file's name and leaves the decision to the caller.
bool Save(const std::string& folder, const char* name, const respack::PeWriter& writer) {
  std::string error;
  if (!writer.Write(folder + "/" + name)) {
    std::fprintf(stderr, "%s: %s\n", name, writer.Error().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS-DIR\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = true;

  respack::PeWriter empty;
  // &= does not short-circuit, so a seed that fails does not keep the later ones from being
  // written; the exit code still tells of it.
  ok &= Save(folder, "empty.dll", empty);

  respack::PeWriter one;
  one.AddRcData("PALETTE.ACT", std::vector<std::uint8_t>(768, 0x20));
  ok &= Save(folder, "one.dll", one);

  respack::PeWriter mixed;
  mixed.AddRcData("RUN.AX2", Bytes("AX2 animation"));
  mixed.AddRcData("Kick1.wav", Bytes("RIFF....WAVE"));
  mixed.AddRcData(127, Bytes("referee team"));
  mixed.AddBitmap("BALL", Bytes("(\0\0\0 dib"));
  mixed.Add(platform::ResourceId("CUSTOM"), "THING", Bytes("named type"));
  // Two languages under one name and neither of them neutral, so a lookup has to fall back on the
  // first in the file.
  mixed.Add(platform::kRtRcData, "MULTI", Bytes("de"), 0x407);
  mixed.Add(platform::kRtRcData, "MULTI", Bytes("en"), 0x409);
  // A resource of no bytes exercises the reader's separate rule for empty data.
  mixed.AddRcData("EMPTY", {});
  ok &= Save(folder, "mixed.dll", mixed);
  return ok ? 0 : 1;
}
