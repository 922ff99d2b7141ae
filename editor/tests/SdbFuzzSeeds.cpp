// Writes a few small databases as the fuzzer's seed corpus into argv[1].
#include <fstream>
#include <string>

#include "editor/doc/SdbFile.h"

int main(int argc, char **argv) {
  if (argc < 2) return 1;
  // Gives seed0.sdb to seed3.sdb, where the number is the count of teams. Team t has t * 4
  // players, so seed3 holds teams of 0, 4 and 8. The folder must exist, as the stream does not
  // create it.
  for (int teams = 0; teams < 4; ++teams) {
    TTeamList list;
    for (int t = 0; t < teams; ++t) {
      auto team = std::make_unique<TTeam>();
      team->m_name = "Team " + std::to_string(t + 1);
      team->m_id = "T" + std::to_string(t);
      for (int p = 0; p < t * 4; ++p) team->m_players.push_back(std::make_unique<TPlayer>(p + 1));
      list.push_back(std::move(team));
    }
    std::string bytes = EncodeDatabase(list);
    std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(teams) + ".sdb", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  return 0;
}
