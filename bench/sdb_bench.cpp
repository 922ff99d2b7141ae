// The team database readers on a database of the size the game ships: the
// catalogue scan at start-up and when the friendly menu opens, and the parse
// of one team chunk at match start (and of every chunk that arrives over the
// network).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "soccer/match/TeamDatabase.h"
#include "soccer/match/TeamParser.h"
#include "tools/sdbwriter/SdbWriter.h"

namespace {

std::vector<sdbwriter::Team> Teams(int count) {
  std::vector<sdbwriter::Team> teams;
  for (int i = 0; i < count; ++i) {
    std::string id = "T" + std::to_string(10 + i % 90);
    teams.push_back(sdbwriter::SampleTeam(id, "Team " + std::to_string(i + 1), 22));
  }
  return teams;
}

std::string DatabaseFile(int teams) {
  std::string path = (std::filesystem::temp_directory_path() /
                      ("korvalen-sdb-bench-" + std::to_string(teams) + ".sdb")).string();
  sdbwriter::Writer w;
  for (auto& t : Teams(teams)) w.AddTeam(t);
  w.Write(path);
  return path;
}

void BM_ScanTeamCatalogue(benchmark::State& state) {
  std::string path = DatabaseFile(static_cast<int>(state.range(0)));
  std::vector<TeamCatalogueEntry> catalogue;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScanTeamCatalogue(path, catalogue));
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ScanTeamCatalogue)->Arg(16)->Arg(256);

void BM_ParseChunk(benchmark::State& state) {
  std::vector<std::uint8_t> chunk = sdbwriter::TeamChunk(sdbwriter::SampleTeam("AJA", "Ajaxen", 22));
  CTeamParser parser;
  for (auto _ : state) {
    benchmark::DoNotOptimize(parser.Parse(chunk.data(), chunk.size()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chunk.size()));
}
BENCHMARK(BM_ParseChunk);

void BM_ParseAtOffset(benchmark::State& state) {
  std::string path = DatabaseFile(16);
  std::vector<TeamCatalogueEntry> catalogue;
  ScanTeamCatalogue(path, catalogue);
  CTeamParser parser;
  for (auto _ : state) {
    benchmark::DoNotOptimize(parser.ParseAt(path, catalogue.back().m_offset));
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ParseAtOffset);

}  // namespace
