// Writes the seed corpus of the team-building fuzzer into the folder argv[1]:
// single team chunks made by the SDB writer, with full and short line-ups,
// benches of several lengths and formations the table has and has not.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/sdbwriter/SdbWriter.h"

namespace {

void Put(const std::filesystem::path& dir, const std::string& name, const sdbwriter::Team& team) {
  const std::vector<std::uint8_t> bytes = sdbwriter::TeamChunk(team);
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

  Put(dir, "eleven.bin", SampleTeam("AJA", "Ajaxen", 11));
  Put(dir, "ten.bin", SampleTeam("TEN", "Tenby", 10));
  sdbwriter::Team bench = SampleTeam("BEN", "Bench", 30);
  bench.formation = {1, 5, 3, 2};
  Put(dir, "long-bench.bin", bench);
  sdbwriter::Team odd = SampleTeam("ODD", "Odd", 12);
  odd.formation = {1, 9, 0, 7};
  odd.homeKit = {7, 9, 200, 0};
  odd.players[1].skin = 17;
  odd.players[2].hair = 99;
  Put(dir, "odd-bytes.bin", odd);
  return 0;
}
