// Writes the seed corpus of the team database fuzzer into the folder argv[1]:
// whole databases and single chunks made by the SDB writer.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/sdbwriter/SdbWriter.h"

namespace {

// The length is passed explicitly, so zero bytes inside a chunk are written like the others.
void Put(const std::filesystem::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(dir / name, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  using sdbwriter::SampleTeam;

  // The .sdb seeds are whole databases and the .bin seeds bare chunks, because the fuzzer reads
  // its input both ways.
  Put(dir, "two-teams.sdb", sdbwriter::FileBytes({SampleTeam("AJA", "Ajaxen", 11), SampleTeam("BOR", "Borgholm", 16)}));
  Put(dir, "with-referees.sdb",
      sdbwriter::FileBytes(
          {SampleTeam("TEN", "Tenby", 10), SampleTeam("REF", "Referees", 3), SampleTeam("CEL", "Celvik", 12)}));
  // Surplus bytes sit in the header and in the third player. A second team follows, so a scan has
  // to get past the surplus to find it.
  sdbwriter::Team surplus = SampleTeam("SUR", "Surplus", 11);
  surplus.extraHeaderBytes = 4;
  surplus.players[2].extraBytes = 2;
  Put(dir, "surplus.sdb", sdbwriter::FileBytes({surplus, SampleTeam("AJA", "Ajaxen", 11)}));
  Put(dir, "chunk.bin", sdbwriter::TeamChunk(SampleTeam("AJA", "Ajaxen", 2)));
  // With zero players the parser's player loop has nothing to read after the header.
  Put(dir, "empty-team.bin", sdbwriter::TeamChunk(SampleTeam("NUL", "", 0)));
  return 0;
}
