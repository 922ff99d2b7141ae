// The editor writes, the game reads: a database made with the editor's documents
// is read back by the game's catalogue scan and team parser.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/doc/Documents.h"
#include "editor/doc/SdbFile.h"
#include "editor/tests/FakeView.h"
#include "editor/tests/SdbFixture.h"
#include "soccer/match/TeamDatabase.h"
#include "soccer/match/TeamParser.h"

TEST(CrossProgram, TheGameReadsWhatTheEditorWrites) {
  FakeView view;
  FakeDialogs dialogs;
  TEditor editor(view, dialogs);
  editor.NewDocument();
  TTeams &teams = editor.Teams();
  // Three playable teams made with the editor's commands, one too small to
  // play, and the referees.
  for (int t = 0; t < 5; ++t) teams.New();
  teams.ItemRenamed(0, "Nordstadt");
  teams.ItemRenamed(1, "Müllerheim");
  teams.ItemRenamed(2, "Suedhafen");
  teams.ItemRenamed(3, "Zehnerbande");
  teams.ItemRenamed(4, "Referees");
  teams.Team(4).m_id = "REF";
  const int counts[] = {11, 14, 12, 10, 1};
  for (int t = 0; t < 5; ++t) {
    TPlayers &players = teams.PlayersOf(teams.Team(t));
    players.Show();
    for (int p = 0; p < counts[t]; ++p) players.New();
  }
  teams.Team(1).m_players[3]->m_name = "J\xF6rg \x8Avarc";
  teams.Team(1).m_players[3]->m_abilities = {1, 2, 3, 4, 5, 6, 7, 100};
  teams.Team(1).m_players[3]->m_function = kForward;
  teams.Team(1).m_kits = {1, 2, 3, 0, 4, 5, 6, 0, 7, 0, 1, 0, 2, 3, 4, 0};
  teams.PlayersOf(teams.Team(2)).Show();
  teams.PlayersOf(teams.Team(2)).SetFormation(0x01030601);

  const std::string path = TempFolder("cross") + "/SOCCER.SDB";
  editor.Save(path);

  std::vector<TeamCatalogueEntry> catalogue;
  ASSERT_TRUE(ScanTeamCatalogue(path, catalogue));
  ASSERT_EQ(catalogue.size(), 3u);  // neither ten players nor the referees
  const char *names[] = {"Nordstadt", "M\xFCllerheim", "Suedhafen"};
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(catalogue[t].m_name, names[t]);
    CTeamParser parser;
    ASSERT_TRUE(parser.ParseAt(path, catalogue[t].m_offset)) << t;
    const TTeam &team = teams.Team(t);
    EXPECT_EQ(parser.Identifier(), team.m_id);
    EXPECT_EQ(parser.Name(), team.m_name);
    EXPECT_EQ(std::memcmp(parser.m_formation, team.m_formation.data(), 4), 0);
    EXPECT_EQ(std::memcmp(parser.m_kits, team.m_kits.data(), 16), 0);
    ASSERT_EQ(parser.Players().size(), team.m_players.size());
    for (std::size_t p = 0; p < team.m_players.size(); ++p) {
      const SdbPlayerRecord &r = parser.Players()[p];
      const TPlayer &e = *team.m_players[p];
      EXPECT_EQ(r.Name(), e.m_name);
      EXPECT_EQ(r.m_number, e.m_number);
      EXPECT_EQ(r.m_function, e.m_function);
      const std::uint8_t abilities[] = {r.m_speed,          r.m_acceleration,    r.m_dribbleSpeed, r.m_shootingAccuracy,
                                        r.m_groundPassAccuracy, r.m_airPassAccuracy, r.m_dribbling,    r.m_defence};
      EXPECT_EQ(std::memcmp(abilities, e.m_abilities.data(), 8), 0);
    }
  }
  // The referees are found by identifier in any case.
  CTeamParser referees;
  ASSERT_TRUE(referees.Parse(path, "ref"));
  EXPECT_EQ(referees.Name(), "Referees");
  EXPECT_EQ(referees.Players().size(), 1u);

  // And the editor reads back exactly what it wrote.
  editor.Load(path);
  EXPECT_EQ(EncodeDatabase(editor.Teams().List()), ReadFile(path));
}
