// The team editor's database reading and writing, and a refresh of a big players
// list through the documents, on a database of 100 teams of 40 players.
#include <benchmark/benchmark.h>

#include <sstream>

#include "editor/doc/Documents.h"
#include "editor/doc/SdbFile.h"

namespace {

// Times the encoding and decoding of a made-up database and the filling of list views from it.
// BigDatabase makes the same 4,000 players on each call, so runs can be compared; its result is
// encoded in the loop, encoded once and parsed repeatedly, or moved team by team into an editor.
// The editor gets a stub view and stub dialogs, which keeps real windows out of the measurement.
TTeamList BigDatabase() {
  TTeamList teams;
  for (int t = 0; t < 100; ++t) {
    auto team = std::make_unique<TTeam>();
    team->m_name = "Team " + std::to_string(t + 1);
    team->m_id = "T" + std::to_string(t);
    for (int p = 0; p < 40; ++p) {
      auto player = std::make_unique<TPlayer>(static_cast<std::uint8_t>(p + 1));
      player->m_name = "Player " + std::to_string(p + 1);
      team->m_players.push_back(std::move(player));
    }
    teams.push_back(std::move(team));
  }
  return teams;
}

void BM_EncodeDatabase(benchmark::State &state) {
  TTeamList teams = BigDatabase();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeDatabase(teams));
}
BENCHMARK(BM_EncodeDatabase);

void BM_ReadDatabase(benchmark::State &state) {
  const std::string bytes = EncodeDatabase(BigDatabase());
  for (auto _ : state) {
    // Reading uses up the stream, so each round needs a fresh one; copying the bytes into it is
    // timed too.
    std::istringstream in(bytes);
    TTeamList teams;
    ReadDatabase(in, bytes.size(), [&](std::unique_ptr<TTeam> t) { teams.push_back(std::move(t)); });
    benchmark::DoNotOptimize(teams.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadDatabase);

// A list view that only counts, so that the documents' own work is measured.
class CountingView : public IListView {
 public:
  void Reset(TItemKind, const std::vector<TListColumn> &) override { m_rows = 0; }
  int RowCount() const override { return m_rows; }
  void SetRow(int row, const TListRow &) override {
    // Only a write just past the end adds a row: after rows 0, 1 and 2 the count is 3, and writing
    // row 1 again leaves it at 3.
    if (row == m_rows) ++m_rows;
  }
  void RemoveRow(int) override { --m_rows; }
  // Rows 0, 3, 6 and so on report as selected, so a caller that asks row by row meets both
  // answers.
  bool IsSelected(int row) const override { return row % 3 == 0; }
  void SetSelected(int, bool) override {}
  void EditCaption(int) override {}
  int DropRowAt(int, int) const override { return -1; }
  int m_rows = 0;
};

class NoDialogs : public IPropertyDialogs {
 public:
  bool EditPlayer(TPlayer &, bool) override { return false; }
  bool EditTeam(TTeam &) override { return false; }
};

void BM_ShowTeamsAndPlayers(benchmark::State &state) {
  CountingView view;
  NoDialogs dialogs;
  TEditor editor(view, dialogs);
  for (auto &t : BigDatabase()) editor.Teams().Append(std::move(t));
  for (auto _ : state) {
    editor.Teams().Show();
    editor.Teams().PlayersOf(editor.Teams().Team(50)).Show();
  }
}
BENCHMARK(BM_ShowTeamsAndPlayers);

}  // namespace
