// Fuzzes the team database readers: the input is parsed as one team chunk (as
// it would arrive over the network) and, written to a file, scanned as a whole
// database whose teams are then read back and parsed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "soccer/match/TeamDatabase.h"
#include "soccer/match/TeamParser.h"

namespace {

// The file the input is written to, removed again when the fuzzer exits.
struct Scratch {
  Scratch() {
    std::random_device rd;
    m_path = (std::filesystem::temp_directory_path() / ("korvalen-sdb-fuzz-" + std::to_string(rd()) + ".sdb")).string();
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
  }
  std::string m_path;
};

const std::string& ScratchFile() {
  static const Scratch scratch;
  return scratch.m_path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CTeamParser chunk;
  chunk.Parse(data, size);

  const std::string& path = ScratchFile();
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::vector<TeamCatalogueEntry> catalogue;
  ScanTeamCatalogue(path, catalogue);
  CTeamParser team;
  for (const TeamCatalogueEntry& e : catalogue) team.ParseAt(path, e.m_offset);
  team.Parse(path, "ref");
  std::vector<std::uint8_t> bytes;
  ReadTeamChunkAt(path, 12, bytes);
  return 0;
}
