/*
 * Checks the rules of the team model without a window: how a player is rated in a role, which role
 * a place in the list has, and how new names, identifiers and numbers are chosen. Expected values
 * are mostly written out as literals; the strength test instead adds up Rating over RoleAt, so it
 * relies on the two tests before it.
 */
#include <gtest/gtest.h>

#include "editor/doc/Team.h"
#include "editor/tests/SdbFixture.h"

namespace {
TPlayer Sample(std::uint8_t function) {
  TPlayer p;
  p.m_function = function;
  p.m_abilities = {60, 70, 40, 80, 50, 30, 90, 20};
  return p;
}
}  // namespace

TEST(EditorRating, EveryRole) {
  // The abilities are the same in each row, so the differences come from function and role alone.
  // As goalkeeper, function 3 gives 260 and function 0 gives 560. A reserve is rated by his own
  // function: 3 gives the forward's 480, 1 the defender's 333.
  struct Case {
    std::uint8_t function;
    TRole role;
    int rating;
  } cases[] = {
      {3, kGoalkeeper, 20 + 40 + 200}, {0, kGoalkeeper, 20 + 40 + 500}, {3, kDefender, 333},
      {3, kMidfield, 440},             {3, kForward, 480},              {3, kReferee, 520},
      {3, kReserve, 480},              {1, kReserve, 333},              {0, kReserve, 560},
  };
  for (const auto &c : cases) EXPECT_EQ(Sample(c.function).Rating(c.role), c.rating) << c.function << " " << c.role;
}

TEST(EditorTeam, RolesFollowTheFormation) {
  TTeam t;  // 4-4-2
  const TRole expected442[] = {kGoalkeeper, kDefender, kDefender, kDefender, kDefender, kMidfield, kMidfield,
                               kMidfield,   kMidfield, kForward,  kForward,  kReserve,  kReserve};
  for (std::size_t i = 0; i < std::size(expected442); ++i) EXPECT_EQ(t.RoleAt(i), expected442[i]) << i;
  // Defenders and midfielders are counted before the reserves: a formation that
  // overfills the eleven puts the twelfth in midfield.
  t.m_formation = {1, 5, 6, 0};
  // One goalkeeper and five defenders fill places 0 to 5, and six midfielders fill 6 to 11, so the
  // reserves start at 12.
  EXPECT_EQ(t.RoleAt(5), kDefender);
  EXPECT_EQ(t.RoleAt(11), kMidfield);
  EXPECT_EQ(t.RoleAt(12), kReserve);
}

TEST(EditorTeam, StrengthCountsTheFirstElevenInTheirPositions) {
  auto t = MakeTeam("Ajax", "AJA", 13);
  int expected = 0;
  for (std::size_t i = 0; i < 11; ++i) expected += t->m_players[i]->Rating(t->RoleAt(i));
  EXPECT_EQ(t->Strength(), expected);
  // The identifier "REF" alone switches the rating: the same players now all count as referees,
  // whatever their places.
  t->m_id = "REF";
  int referee = 0;
  for (std::size_t i = 0; i < 11; ++i) referee += t->m_players[i]->Rating(kReferee);
  EXPECT_EQ(t->Strength(), referee);
  EXPECT_EQ(MakeTeam("Few", "FEW", 3)->Strength(),
            [] {
              auto f = MakeTeam("Few", "FEW", 3);
              return f->m_players[0]->Rating(kGoalkeeper) + f->m_players[1]->Rating(kDefender) +
                     f->m_players[2]->Rating(kDefender);
            }());
}

TEST(EditorTeam, FormationValueAndText) {
  TTeam t;
  // The goalkeeper count is the lowest byte: {1, 4, 4, 2} becomes 0x02040401. The text leaves that
  // count out.
  EXPECT_EQ(t.FormationValue(), 0x02040401u);
  EXPECT_EQ(FormationText(t), "4-4-2");
  t.SetFormationValue(0x01030601);
  EXPECT_EQ(FormationText(t), "6-3-1");
}

TEST(EditorNames, NewAndCopied) {
  EXPECT_EQ(NewItemName("Player", {"Player 1", "Player 3"}), "Player 2");
  EXPECT_EQ(NewItemName("Team", {}), "Team 1");
  // Cloning "Team 3" twice: Team 2 while it is free, then Team 4.
  EXPECT_EQ(CopyName("Team 3", {"Team 3"}), "Team 2");
  EXPECT_EQ(CopyName("Team 3", {"Team 3", "Team 2"}), "Team 4");
  EXPECT_EQ(CopyName("Ajax", {"Ajax"}), "Ajax 2");
  // Trailing blanks and the number are taken off, leaving "Ajax"; counting starts at 2, which is
  // taken, so the copy gets 3.
  EXPECT_EQ(CopyName("Ajax 12  ", {"Ajax 12  ", "Ajax 2"}), "Ajax 3");
  // The whole name is a number, so nothing is left in front of the " 2".
  EXPECT_EQ(CopyName("42", {"42"}), " 2");
  // A copy of a 31-character name still fits the file and stays unique there.
  std::string longName(31, 'x');
  std::string copy = CopyName(longName, {longName});
  EXPECT_EQ(copy.size(), 31u);
  // The stem is cut to 29 characters to make room for the two of " 2".
  EXPECT_EQ(copy, std::string(29, 'x') + " 2");
}

TEST(EditorNames, TeamIdentifiers) {
  struct Case {
    const char *text;
    std::vector<std::string> taken;
    const char *id;
  } cases[] = {
      {"Ajax", {}, "AJA"},
      {"Ajax", {"AJA"}, "AJ0"},
      {"Ajax", {"AJA", "AJ0"}, "AJ1"},
      {"ab", {}, "AB0"},
      {"x", {"X00"}, "X01"},
      {"A9", {"A90"}, "A91"},
      {"A99", {"A99"}, "000"},  // the nines carry, the letter becomes 0
      {"999", {"999"}, "999"},  // every position carries: it stays
  };
  for (const auto &c : cases) EXPECT_EQ(MakeTeamId(c.text, c.taken), c.id) << c.text;
}

TEST(EditorNumbers, NextFree) {
  TPlayerList players;
  EXPECT_EQ(NextFreeNumber(players), 1);
  for (int n : {3, 7}) players.push_back(std::make_unique<TPlayer>(static_cast<std::uint8_t>(n)));
  // The highest number plus one, not the first gap: 1 and 2 are free here too.
  EXPECT_EQ(NextFreeNumber(players), 8);
  players.push_back(std::make_unique<TPlayer>(255));
  players.push_back(std::make_unique<TPlayer>(1));
  EXPECT_EQ(NextFreeNumber(players), 2);  // no wrap to 0 after 255
}
