/*
 * Runs an editor with an in-memory view and scripted dialogs through loading, saving, editing, the
 * clipboard, dragging and restoring, then compares the documents, the view's rows and the encoded
 * database. Control goes from the fixture into the editor's team list and from there into the
 * players document of one team. The view holds the rows of one list at a time, so a test shows a
 * document, selects rows in the view and only then calls the command. Names in the team objects
 * are Windows-1252 bytes, while the view and the rename command use UTF-8.
 */
#include <gtest/gtest.h>

#include "editor/doc/Documents.h"
#include "editor/doc/SdbFile.h"
#include "editor/tests/FakeView.h"
#include "editor/tests/SdbFixture.h"

namespace {

// googletest builds a new fixture object for each test, so no clipboard, selection or title
// carries over from one test to the next.
class EditorDocuments : public ::testing::Test {
 protected:
  EditorDocuments() : m_editor(m_view, m_dialogs) {
    // Set in the constructor body, when m_titles exists too; a title set while the editor was
    // being built is not recorded.
    m_editor.m_onTitle = [this] { m_titles.push_back(m_editor.Title()); };
  }
  // Two teams of five players, shown.
  void Fill() {
    // The players of both teams are called P1 to P5 and wear 1 to 5, so a player taken across
    // meets his own name and number in the other team.
    m_editor.Teams().Append(MakeTeam("Nordstadt", "NOR", 5));
    m_editor.Teams().Append(MakeTeam("Suedhafen", "SUE", 5));
    m_editor.Teams().Show();
  }
  // Showing the list is part of the job: afterwards the view holds this team's rows, and a
  // selection made for another list is gone.
  TPlayers &Players(int team) {
    auto &doc = m_editor.Teams().PlayersOf(m_editor.Teams().Team(team));
    doc.Show();
    return doc;
  }
  // Reads the team itself and not the view, so it also works for a team that is not on show.
  std::vector<std::string> Names(int team) {
    std::vector<std::string> n;
    for (const auto &p : m_editor.Teams().Team(team).m_players) n.push_back(p->m_name);
    return n;
  }
  // The numbers are widened to int so that a failed comparison prints them as numbers and not as
  // characters.
  std::vector<int> Numbers(int team) {
    std::vector<int> n;
    for (const auto &p : m_editor.Teams().Team(team).m_players) n.push_back(p->m_number);
    return n;
  }

  // The view and the dialogs stand before the editor because members are built in order of
  // declaration and destroyed in reverse: both must exist when the editor is constructed with
  // them, and go after it.
  FakeView m_view;
  FakeDialogs m_dialogs;
  TEditor m_editor;
  std::vector<std::string> m_titles;
};

}  // namespace

// The star appears with the first change, without a separate call to refresh the title.
TEST_F(EditorDocuments, TitleFollowsTheModifiedFlag) {
  m_editor.NewDocument();
  EXPECT_EQ(m_titles.back(), "Untitled - Team Editor");
  m_editor.Teams().New();
  EXPECT_EQ(m_titles.back(), "Untitled * - Team Editor");
  EXPECT_TRUE(m_editor.Modified());
}

// Covers both directions: the title, path and rows after a load, then the cleared flag and the new
// document name after a save under another path.
TEST_F(EditorDocuments, LoadShowsTheFileAndSaveWritesItBack) {
  const std::string dir = TempFolder("docs-load");
  TTeamList teams;
  teams.push_back(MakeTeam("Nordstadt", "NOR", 12));
  teams.push_back(MakeTeam("Suedhafen", "SUE", 11));
  const std::string bytes = EncodeDatabase(teams);
  WriteFile(dir + "/league.sdb", bytes);

  m_editor.Load(dir + "/league.sdb");
  EXPECT_EQ(m_editor.Title(), "league.sdb - Team Editor");
  EXPECT_EQ(m_editor.Path(), dir + "/league.sdb");
  EXPECT_EQ(m_view.Captions(), (std::vector<std::string>{"Nordstadt", "Suedhafen"}));
  // Identifier, formation, number of players and strength. The team has twelve players, but the
  // strength sums only the first eleven.
  EXPECT_EQ(m_view.m_rows[0].m_subItems,
            (std::vector<std::string>{"NOR", "4-4-2", "12", std::to_string(teams[0]->Strength())}));
  m_editor.Teams().New();
  m_editor.Save(dir + "/copy.sdb");
  EXPECT_FALSE(m_editor.Modified());
  EXPECT_EQ(m_editor.DocumentName(), "copy.sdb");
  m_editor.Load(dir + "/copy.sdb");
  EXPECT_EQ(m_editor.Teams().Count(), 3);
}

// The two failures differ in what they leave behind: one happens before the old document is
// touched, the other after it has been given up.
TEST_F(EditorDocuments, LoadFailures) {
  const std::string dir = TempFolder("docs-fail");
  Fill();
  m_editor.Teams().New();
  // A file that cannot be opened leaves the document as it was.
  EXPECT_THROW(m_editor.Load(dir + "/none.sdb"), EditorError);
  EXPECT_EQ(m_editor.Teams().Count(), 3);
  EXPECT_TRUE(m_editor.Modified());
  // A file that breaks while read leaves the unnamed document with what was read.
  TTeamList teams;
  teams.push_back(MakeTeam("Nordstadt", "NOR", 2));
  teams.push_back(MakeTeam("Suedhafen", "SUE", 2));
  std::string bytes = EncodeDatabase(teams);
  // The first team takes 72 + 2 x 52 = 176 bytes after the 12 of the file header, so this clears
  // the lowest byte of the second team's tag.
  bytes[12 + 176] = 0;  // second team's tag
  WriteFile(dir + "/bad.sdb", bytes);
  try {
    m_editor.Load(dir + "/bad.sdb");
    ADD_FAILURE() << "bad file loaded";
  } catch (const EditorError &e) {
    EXPECT_STREQ(e.what(), "Invalid file format");
  }
  EXPECT_EQ(m_editor.Title(), "Untitled - Team Editor");
  EXPECT_EQ(m_editor.Path(), "");
  // The first team was complete before the bad tag, so it is kept and shown, although the document
  // has no name or path.
  EXPECT_EQ(m_view.Captions(), std::vector<std::string>{"Nordstadt"});
}

// Opening, renaming and properties need exactly one selected team; cloning and deleting accept
// several. Cutting, copying, pasting and renumbering are refused in the team list.
TEST_F(EditorDocuments, QueriesFollowTheSelection) {
  Fill();
  TTeams &teams = m_editor.Teams();
  m_view.Select({});
  EXPECT_FALSE(teams.CanOpen() || teams.CanClone() || teams.CanDelete() || teams.CanRename());
  EXPECT_TRUE(teams.CanNew() && teams.CanAddWithProperties() && teams.CanSort());
  EXPECT_FALSE(teams.CanCut() || teams.CanCopy() || teams.CanPaste() || teams.CanGoUp() || teams.CanRenumber());
  m_view.Select({0});
  EXPECT_TRUE(teams.CanOpen() && teams.CanEditProperties() && teams.CanRename() && teams.CanClone());
  m_view.Select({0, 1});
  EXPECT_FALSE(teams.CanOpen() || teams.CanEditProperties() || teams.CanRename());
  EXPECT_TRUE(teams.CanClone() && teams.CanDelete());

  // Showing the players rebuilds the view with nothing selected, so cutting is refused until the
  // next Select.
  TPlayers &players = Players(0);
  EXPECT_TRUE(players.CanGoUp() && players.CanNew() && players.CanSort() && players.CanRenumber());
  EXPECT_FALSE(players.CanCut() || players.CanPaste() || players.CanOpen());
  m_view.Select({1, 2});
  EXPECT_TRUE(players.CanCut() && players.CanCopy() && players.CanDelete() && players.CanClone());
  EXPECT_FALSE(players.CanOpen() || players.CanRename());
  // A document that is not shown has no selection.
  m_editor.Teams().Show();
  EXPECT_FALSE(players.CanCut());
}

// Follows identifiers and copy names through a series of changes; each expectation depends on the
// teams left by the steps before it.
TEST_F(EditorDocuments, NewClonedAndRenamedTeams) {
  m_editor.NewDocument();
  TTeams &teams = m_editor.Teams();
  teams.New();
  teams.New();
  EXPECT_EQ(m_view.Captions(), (std::vector<std::string>{"Team 1", "Team 2"}));
  EXPECT_EQ(teams.Team(0).m_id, "TEA");
  // "Team 2" gives TEA as well, which the first team has, so the last character is advanced to 0.
  EXPECT_EQ(teams.Team(1).m_id, "TE0");
  // Renaming makes the identifier anew; a team never collides with itself.
  teams.ItemRenamed(0, "Ajax");
  EXPECT_EQ(teams.Team(0).m_id, "AJA");
  // The team's own identifier must be left out of those taken, or renaming to the same name would
  // turn AJA into AJ0.
  teams.ItemRenamed(0, "Ajax");
  EXPECT_EQ(teams.Team(0).m_id, "AJA");
  teams.ItemRenamed(1, "Ajax");
  teams.New();
  teams.ItemRenamed(2, "Ajax");
  // AJA belongs to the first team, so the second gets AJ0 and the third, finding both taken, AJ1.
  EXPECT_EQ(teams.Team(1).m_id, "AJ0");
  EXPECT_EQ(teams.Team(2).m_id, "AJ1");
  teams.ItemRenamed(2, "");  // an empty text changes nothing
  EXPECT_EQ(teams.Team(2).m_name, "Ajax");
  // Cloning "Team 3" twice gives Team 2 and then Team 4.
  teams.ItemRenamed(0, "Team 3");
  // The base of "Team 3" is "Team" and counting starts at 2. The first copy takes 2; the second
  // finds 2 and 3 in use and takes 4.
  m_view.Select({0});
  teams.Clone();
  m_view.Select({0});
  teams.Clone();
  EXPECT_EQ(teams.Team(3).m_name, "Team 2");
  EXPECT_EQ(teams.Team(4).m_name, "Team 4");
  EXPECT_EQ(teams.Team(3).m_players.size(), teams.Team(0).m_players.size());
  EXPECT_EQ(teams.Team(3).m_id, "TE0");
  EXPECT_EQ(teams.Team(4).m_id, "TE1");
}

// A refused name must throw before anything is stored, so the old name is still there afterwards.
TEST_F(EditorDocuments, NamesTheDatabaseCannotStoreAreRefused) {
  Fill();
  EXPECT_THROW(m_editor.Teams().ItemRenamed(0, "Ωmega"), EditorError);
  EXPECT_EQ(m_editor.Teams().Team(0).m_name, "Nordstadt");
  m_editor.Teams().ItemRenamed(0, "Müllerheim");
  EXPECT_EQ(m_editor.Teams().Team(0).m_name, "M\xFCllerheim");
  // The row shows UTF-8 again, while the team keeps the single byte FC for the same letter.
  EXPECT_EQ(m_view.m_rows[0].m_caption, "Müllerheim");
  EXPECT_EQ(m_editor.Teams().Team(0).m_id, "M\xFCL");  // only ASCII letters are upper-cased
}

// An identifier typed in the dialog goes through the same uniqueness rule as one made from a name.
TEST_F(EditorDocuments, TeamPropertiesFixTheIdentifier) {
  Fill();
  // SUE is the second team's identifier, so confirming it for the first must end in SU0.
  m_dialogs.m_team = [](TTeam &t) { t.m_id = "SUE"; };
  m_view.Select({0});
  m_editor.Teams().EditProperties();
  EXPECT_EQ(m_editor.Teams().Team(0).m_id, "SU0");
  EXPECT_EQ(m_view.m_rows[0].m_subItems[0], "SU0");
  // Cancel adds nothing.
  m_dialogs.m_ok = false;
  m_editor.Teams().AddWithProperties();
  EXPECT_EQ(m_editor.Teams().Count(), 2);
  m_dialogs.m_ok = true;
  // Upper-casing comes before the comparison: "sue" becomes SUE, which is taken, as is SU0 since
  // the edit above, leaving SU1.
  m_dialogs.m_team = [](TTeam &t) { t.m_id = "sue"; };
  m_editor.Teams().AddWithProperties();
  EXPECT_EQ(m_editor.Teams().Team(2).m_id, "SU1");
}

// The tree's Properties may change the team whose players are on show.
TEST_F(EditorDocuments, TeamPropertiesRefreshTheTeamsPlayersOnShow) {
  Fill();
  Players(0);
  m_dialogs.m_team = [](TTeam &t) { t.SetFormationValue(0x01030601); };  // 6-3-1
  ASSERT_TRUE(m_editor.Teams().EditTeamProperties(0));
  // The command belongs to the team list, yet the view must still show players afterwards.
  EXPECT_EQ(m_view.m_kind, TItemKind::kPlayer);
  EXPECT_EQ(m_view.m_rows[4].m_subItems[2], "Defender");
  m_dialogs.m_team = [](TTeam &t) { t.m_id = "REF"; };
  ASSERT_TRUE(m_editor.Teams().EditTeamProperties(0));
  // Becoming the referees' team changes the function text of its players, so their rows must be
  // rebuilt at once.
  EXPECT_EQ(m_view.m_rows[0].m_subItems[1], "Referee");
}

// A player row holds number, function, position and rating; in the referees' team the position is
// a dash and the rating is the referee's.
TEST_F(EditorDocuments, PlayerRowsAndTheReferees) {
  Fill();
  TPlayers &players = Players(0);
  EXPECT_EQ(m_view.m_kind, TItemKind::kPlayer);
  EXPECT_EQ(m_view.m_rows[1].m_subItems[1], "Midfield");  // his function
  EXPECT_EQ(m_view.m_rows[1].m_subItems[2], "Defender");  // his position
  m_editor.Teams().Team(0).m_id = "REF";
  // The identifier was written directly into the team, so the rows have to be rebuilt by showing
  // the list again.
  players.Show();
  const TPlayer &p = *m_editor.Teams().Team(0).m_players[1];
  EXPECT_EQ(m_view.m_rows[1].m_subItems,
            (std::vector<std::string>{"2", "Referee", "-", std::to_string(p.Rating(kReferee))}));
  m_editor.Teams().Show();
  EXPECT_EQ(m_view.m_rows[0].m_subItems[1], "-");
  EXPECT_EQ(m_view.m_rows[0].m_subItems[3], "-");
  // The referees' formation cannot be set.
  EXPECT_FALSE(players.SetFormation(0x03030401));
}

TEST_F(EditorDocuments, FormationChangesPositions) {
  Fill();
  TPlayers &players = Players(0);
  // The result tells whether the formation changed, which is why the same value is answered with
  // false the second time.
  EXPECT_TRUE(players.SetFormation(0x01030601));  // 6-3-1
  EXPECT_EQ(m_view.m_rows[4].m_subItems[2], "Defender");
  EXPECT_FALSE(players.SetFormation(0x01030601));
}

TEST_F(EditorDocuments, NewPlayersAndShirtNumbers) {
  Fill();
  TPlayers &players = Players(0);
  players.New();
  EXPECT_EQ(Names(0).back(), "Player 1");
  // One more than the highest number, 5; the clone below gets 7 in the same way.
  EXPECT_EQ(Numbers(0).back(), 6);
  m_view.Select({0});
  players.Clone();
  // The copy of P1 is "P 2" with a space. That is a different name from P2, so the existing P2
  // does not push the number up.
  EXPECT_EQ(Names(0).back(), "P 2");
  EXPECT_EQ(Numbers(0).back(), 7);
  // A duplicated number stays until the player's properties are confirmed.
  m_editor.Teams().Team(0).m_players[2]->m_number = 1;
  m_dialogs.m_player = [](TPlayer &) {};
  m_view.Select({1});
  players.EditProperties();
  // Only the player whose dialog was confirmed is checked, so the duplicate on the other row is
  // left alone.
  EXPECT_EQ(Numbers(0)[2], 1);
  m_view.Select({2});
  players.EditProperties();
  // His 1 is taken by the first player; the highest number is 7, so he gets 8.
  EXPECT_EQ(Numbers(0)[2], 8);
  // A number of 0 after the dialog is replaced too; the referee flag is passed.
  m_dialogs.m_player = [](TPlayer &p) { p.m_number = 0; };
  players.AddWithProperties();
  EXPECT_EQ(Numbers(0).back(), 9);
  EXPECT_FALSE(m_dialogs.m_lastReferee);
  players.Renumber();
  // Five players, one new, one cloned and one added through the dialog make eight, numbered in
  // list order.
  EXPECT_EQ(Numbers(0), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(EditorDocuments, SortKeepsTheSelectionWithItsElements) {
  Fill();
  TPlayers &players = Players(0);
  auto &list = m_editor.Teams().Team(0).m_players;
  // Sorted, these are 1, 3, 3, 7 and 9, the two 3s being P2 and P5, which come out in that order.
  const int numbers[] = {9, 3, 7, 1, 3};
  for (int i = 0; i < 5; ++i) list[i]->m_number = static_cast<std::uint8_t>(numbers[i]);
  players.Show();
  m_view.Select({0});  // P1, number 9
  players.Sort();
  EXPECT_EQ(Names(0), (std::vector<std::string>{"P4", "P2", "P5", "P3", "P1"}));
  // The selection belongs to P1, not to row 0: with number 9 he ends in the last row.
  EXPECT_EQ(players.SelectedRows(), std::vector<int>{4});

  m_editor.Teams().Team(0).m_name = "beta";
  m_editor.Teams().Team(1).m_name = "Alpha";
  m_editor.Teams().Show();
  m_editor.Teams().Sort();
  EXPECT_EQ(m_view.Captions(), (std::vector<std::string>{"Alpha", "beta"}));
}

TEST_F(EditorDocuments, CutAndPaste) {
  Fill();
  // A name the second team lacks, to show a moved player who keeps his name beside one who must be
  // renamed.
  m_editor.Teams().Team(0).m_players[3]->m_name = "Zed";
  TPlayers &first = Players(0);
  m_view.Select({1, 3});
  first.Cut();
  // A cut only marks the rows; the players stay in their team until they are pasted elsewhere.
  EXPECT_TRUE(m_view.m_rows[1].m_marked && m_view.m_rows[3].m_marked && !m_view.m_rows[2].m_marked);
  // Pasting a cut into the team it was cut from is refused.
  EXPECT_FALSE(first.CanPaste());
  first.Paste();
  EXPECT_EQ(Names(0).size(), 5u);

  TPlayers &second = Players(1);
  ASSERT_TRUE(second.CanPaste());
  second.Paste();
  EXPECT_EQ(Names(0), (std::vector<std::string>{"P1", "P3", "P5"}));
  // A moved player keeps his name where nobody has it; P2 meets another P2.
  EXPECT_EQ(Names(1), (std::vector<std::string>{"P1", "P2", "P3", "P4", "P5", "P 2", "Zed"}));
  // The moved players arrive with 2 and 4, both taken there, and get the next free 6 and 7.
  EXPECT_EQ(Numbers(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  // The pasted players are the clipboard now, as a copy from this team, and
  // look like any other rows.
  EXPECT_EQ(m_editor.m_clipSource, &second);
  EXPECT_FALSE(m_editor.m_clipIsCut);
  EXPECT_FALSE(m_view.m_rows[5].m_marked || m_view.m_rows[6].m_marked);
  second.Paste();
  // The first paste turned the cut into a copy, so pasting again into the same team is allowed and
  // adds two more.
  EXPECT_EQ(Names(1).size(), 9u);
  // Copied rows are not drawn as cut either.
  m_view.Select({0});
  second.Copy();
  EXPECT_FALSE(m_view.m_rows[0].m_marked);
}

// Every change hands on the states before and after it; going back to one
// gives exactly the database (and clipboard) there was.
TEST_F(EditorDocuments, ChangesCanBeTakenBack) {
  std::vector<TChange> changes;
  // The callback is in place before the database is filled, so the count of one below also proves
  // that filling and NewDocument report nothing.
  m_editor.m_onChange = [&](const TChange &change) { changes.push_back(change); };
  Fill();
  m_editor.NewDocument();  // the state changes start from
  Fill();
  m_editor.ClipboardChanged();
  const std::string start = EncodeDatabase(m_editor.Teams().List());

  TPlayers &first = Players(0);
  m_view.Select({0, 2});
  first.Cut();
  TPlayers &second = Players(1);
  second.Paste();
  // The paste is the only change reported; the cut before it changed the clipboard but not the
  // database.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].m_what, "Paste");
  // The index of the team whose players were on show; -1, as for the deletion below, stands for
  // the team list.
  EXPECT_EQ(changes[0].m_where, 1);
  const std::string pasted = EncodeDatabase(m_editor.Teams().List());

  m_editor.Restore(changes[0].m_before, changes[0].m_where);
  EXPECT_EQ(EncodeDatabase(m_editor.Teams().List()), start);
  // The cut players are on the clipboard again, and the list shown is where the paste was.
  ASSERT_NE(m_editor.m_clipSource, nullptr);
  // Team and document are looked up anew after Restore instead of using the references taken
  // before it.
  EXPECT_EQ(&m_editor.m_clipSource->Team(), &m_editor.Teams().Team(0));
  EXPECT_TRUE(m_editor.m_clipIsCut);
  EXPECT_EQ(m_editor.Current(), &m_editor.Teams().PlayersOf(m_editor.Teams().Team(1)));
  m_editor.Restore(changes[0].m_after, changes[0].m_where);
  EXPECT_EQ(EncodeDatabase(m_editor.Teams().List()), pasted);

  m_editor.Teams().Show();
  m_view.Select({0});
  m_editor.Teams().Delete();
  // Neither of the two Restore calls was reported as a change; only the deletion was added.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].m_where, -1);
  m_editor.Restore(changes[1].m_before, changes[1].m_where);
  EXPECT_EQ(EncodeDatabase(m_editor.Teams().List()), pasted);
  EXPECT_EQ(m_editor.Current(), &m_editor.Teams());
  EXPECT_EQ(m_view.Captions(), (std::vector<std::string>{"Nordstadt", "Suedhafen"}));
}

TEST_F(EditorDocuments, CopyAndPasteIntoTheSameTeamAddsRenamedCopies) {
  Fill();
  TPlayers &first = Players(0);
  m_view.Select({0});
  first.Copy();
  ASSERT_TRUE(first.CanPaste());
  first.Paste();
  // Unlike a cut, a copy may go back into its own team, where the taken name P1 becomes "P 2" and
  // the number 6.
  EXPECT_EQ(Names(0).back(), "P 2");
  EXPECT_EQ(Numbers(0).back(), 6);
  // A new cut elsewhere clears the old marks.
  TPlayers &second = Players(1);
  m_view.Select({0});
  second.Cut();
  EXPECT_FALSE(first.HasMarks());
}

// The clipboard refers to players in a team, so it must be emptied when those players, their team
// or the whole document go.
TEST_F(EditorDocuments, ClipboardIsForgottenWithItsPlayers) {
  Fill();
  TPlayers &first = Players(0);
  m_view.Select({0});
  first.Copy();
  first.Delete();
  EXPECT_EQ(m_editor.m_clipSource, nullptr);

  m_view.Select({0});
  first.Copy();
  m_editor.Teams().Show();
  m_view.Select({0});
  m_editor.Teams().Delete();
  EXPECT_EQ(m_editor.m_clipSource, nullptr);
  EXPECT_EQ(m_editor.Teams().Count(), 1);

  // With Nordstadt deleted, index 0 is now Suedhafen.
  TPlayers &other = Players(0);
  m_view.Select({0});
  other.Copy();
  m_editor.NewDocument();
  EXPECT_EQ(m_editor.m_clipSource, nullptr);
}

// Dropping inside a list: the rows go to the row under the point in their order.
TEST_F(EditorDocuments, DropInsideTheList) {
  Fill();
  TPlayers &players = Players(0);
  // For {0, 1} dropped on row 4, P1 and P2 go in front of P5, the player who stood there before
  // the move. Row -1 means below the last row and appends. In the copying case the copies of P1
  // and P5 go in front of P2.
  struct Case {
    std::vector<int> rows;
    int dropRow;
    bool copy;
    std::vector<std::string> names;
  } cases[] = {
      {{0, 1}, 4, false, {"P3", "P4", "P1", "P2", "P5"}},
      {{3, 4}, 0, false, {"P4", "P5", "P1", "P2", "P3"}},
      {{1}, -1, false, {"P1", "P3", "P4", "P5", "P2"}},
      {{2}, 2, false, {"P1", "P2", "P3", "P4", "P5"}},
      {{0, 4}, 1, true, {"P1", "P 2", "P 3", "P2", "P3", "P4", "P5"}},
  };
  for (const auto &c : cases) {
    auto &list = m_editor.Teams().Team(0).m_players;
    // Each case starts from P1 to P5 again, since the one before it reordered or enlarged the
    // list.
    list.clear();
    auto fresh = MakeTeam("x", "X", 5);
    for (auto &p : fresh->m_players) list.push_back(std::move(p));
    players.Show();
    // The selection must be made before StartDrag, which takes no rows of its own.
    m_view.Select(c.rows);
    auto drag = players.StartDrag();
    EXPECT_TRUE(players.DragOver(*drag, 0, c.dropRow));
    players.DragDrop(*drag, 0, c.dropRow, c.copy);
    EXPECT_EQ(Names(0), c.names) << c.dropRow;
    EXPECT_EQ(m_view.Captions(), c.names);
    // The dragged rows stay selected where they went.
    for (int r : c.rows) {
      // Row r held P(r + 1) before the drop. When copying, these are the originals, which stay
      // selected. The const reference keeps the temporary string alive to the end of the block.
      const std::string &name = "P" + std::to_string(r + 1);
      int at = 0;
      while (Names(0)[at] != name) ++at;
      EXPECT_TRUE(m_view.IsSelected(at)) << name;
    }
  }
  // A team drag is not accepted by players, nor the other way round.
  auto teamDrag = m_editor.Teams().StartDrag();
  EXPECT_FALSE(players.DragOver(*teamDrag, 0, 0));
}

TEST_F(EditorDocuments, DropPlayersOnAnotherTeam) {
  Fill();
  TPlayers &players = Players(0);
  m_view.Select({0, 1, 2});
  players.DropOnTeam(m_editor.Teams().Team(1), true);
  // The copies count on from 2 as each one is added, so P1, P2 and P3 become "P 2", "P 3" and "P
  // 4".
  EXPECT_EQ(Names(1), (std::vector<std::string>{"P1", "P2", "P3", "P4", "P5", "P 2", "P 3", "P 4"}));
  EXPECT_EQ(Names(0).size(), 5u);
  m_view.Select({3, 4});
  m_editor.Teams().Team(0).m_players[4]->m_name = "Zed";
  players.DropOnTeam(m_editor.Teams().Team(1), false);
  EXPECT_EQ(Names(0), (std::vector<std::string>{"P1", "P2", "P3"}));
  // Moved: a free name stays, a taken one is made a copy's.
  EXPECT_EQ(Names(1)[8], "P 5");
  EXPECT_EQ(Names(1).back(), "Zed");
  EXPECT_EQ(m_view.Captions(), Names(0));
  // The three copies got 6 to 8 and the two moved players 9 and 10.
  EXPECT_EQ(Numbers(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // Onto its own team nothing happens.
  m_view.Select({0});
  players.DropOnTeam(m_editor.Teams().Team(0), false);
  EXPECT_EQ(Names(0).size(), 3u);
}

TEST_F(EditorDocuments, TeamRowsMoveAndCopy) {
  Fill();
  m_editor.Teams().Append(MakeTeam("Westfeld", "WES", 1));
  m_editor.Teams().Show();
  m_view.Select({2});
  auto drag = m_editor.Teams().StartDrag();
  m_editor.Teams().DragDrop(*drag, 0, 0, false);
  EXPECT_EQ(m_view.Captions(), (std::vector<std::string>{"Westfeld", "Nordstadt", "Suedhafen"}));
  // After the move Westfeld stands in row 0, so this selects the same team again for the copy.
  m_view.Select({0});
  m_editor.Teams().DragDrop(*drag, 0, -1, true);
  EXPECT_EQ(m_view.Captions(), (std::vector<std::string>{"Westfeld", "Nordstadt", "Suedhafen", "Westfeld 2"}));
  // The copy cannot share WES with the original, so its last character is advanced to 0.
  EXPECT_EQ(m_editor.Teams().Team(3).m_id, "WE0");
}
