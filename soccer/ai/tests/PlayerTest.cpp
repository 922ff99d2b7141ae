/*
 * Builds players and referees from sample team records and checks the state, ownership and
 * arithmetic they show, without playing a match. Record writes a test's values into a one-player
 * team and reads them back through the parser, so parsing is exercised along with the
 * constructors. The players share the fixture's m_match, whose fields a test sets directly to say
 * who holds the ball, which side is human or whether control is allowed. The fixture outlives a
 * test's local players, which matters because a player takes his timer out of the match's list as
 * he goes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/base/Rand.h"
#include "soccer/ai/Action.h"
#include "soccer/ai/GoalKeeper.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/Referee.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/match/Team.h"
#include "soccer/match/tests/MatchFixture.h"

namespace {

// Returns the record by value, as the parsed team it comes from is a temporary. Name, number, skin
// and hair are fixed here, and the tests below expect exactly these, for example in "Kalle (9)".
SdbPlayerRecord Record(std::uint8_t speed, std::uint8_t acceleration, std::uint8_t dribbleSpeed,
                       std::uint8_t ability) {
  sdbwriter::Team t = sdbwriter::SampleTeam("PLY", "Players", 1);
  sdbwriter::Player& p = t.players[0];
  p.name = "Kalle";
  p.number = 9;
  p.skin = sdbwriter::kSkinBlack;
  p.hair = sdbwriter::kHairRed;
  p.speed = speed;
  p.acceleration = acceleration;
  p.dribbleSpeed = dribbleSpeed;
  p.shooting = ability;
  // Different offsets make two mixed-up fields show: ability 50 gives 50, 51, 52, 53 and 54. The
  // casts keep eight bits, so an ability above 251 would wrap to 0 or more in defence.
  p.groundPasses = std::uint8_t(ability + 1);
  p.airPasses = std::uint8_t(ability + 2);
  p.dribbling = std::uint8_t(ability + 3);
  p.defence = std::uint8_t(ability + 4);
  return ParsedTeam(t).Players()[0];
}

// An action that reports when it is destroyed.
class CountedAction : public CAction {
 public:
  CountedAction(CPlayer* player, int& destroyed) : CAction(player), m_destroyed(destroyed) {}
  ~CountedAction() override { ++m_destroyed; }
  // It never ends by itself, so the counter moves just when the player drops the action or is
  // destroyed.
  bool IsDone() const override { return false; }
  bool IsControllable() const override { return m_controllable; }
  int& m_destroyed;
  bool m_controllable = true;
};

class PlayerTest : public ::testing::Test {
 protected:
  // The index 3 is expected again by the test of a new player.
  std::unique_ptr<CPlayer> Make(const SdbPlayerRecord& record, int team = 0) {
    return std::make_unique<CPlayer>(&m_match, team, 3, record, IdentityTable(), TestPalette());
  }
  FakeMatch m_match;
};

TEST_F(PlayerTest, AttributesFromTheRecord) {
  struct Case {
    std::uint8_t speed, acceleration, dribbleSpeed, ability;
    double maxSpeed, maxAcceleration, maxDribbleSpeed;
  };
  // Speeds follow (value / 20 + 5) * 1.3 and acceleration (value / 20 + 2) * 4, so 40 gives 7 *
  // 1.3 = 9.1 and 60 gives 5 * 4 = 20. The dribble speed of 1 must keep its 0.05, which an integer
  // division would lose.
  const Case cases[] = {
      {100, 100, 100, 90, 13.0, 28.0, 13.0},
      {0, 0, 0, 0, 6.5, 8.0, 6.5},
      {40, 60, 1, 50, (2.0 + 5.0) * 1.3, (3.0 + 2.0) * 4.0, (0.05 + 5.0) * 1.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.speed));
    auto p = Make(Record(c.speed, c.acceleration, c.dribbleSpeed, c.ability));
    EXPECT_DOUBLE_EQ(p->m_maxSpeed, c.maxSpeed);
    EXPECT_DOUBLE_EQ(p->m_maxAcceleration, c.maxAcceleration);
    EXPECT_DOUBLE_EQ(p->m_maxDribbleSpeed, c.maxDribbleSpeed);
    EXPECT_DOUBLE_EQ(p->m_shootAccuracy, c.ability / 100.0);
    EXPECT_DOUBLE_EQ(p->m_groundPassAccuracy, (c.ability + 1) / 100.0);
    EXPECT_DOUBLE_EQ(p->m_airPassAccuracy, (c.ability + 2) / 100.0);
    EXPECT_DOUBLE_EQ(p->m_dribble, (c.ability + 3) / 100.0);
    EXPECT_DOUBLE_EQ(p->m_defence, (c.ability + 4) / 100.0);
  }
}

TEST_F(PlayerTest, ANewPlayerWaitsHiddenAndFrozen) {
  auto p = Make(Record(50, 50, 50, 50), 1);
  EXPECT_EQ(p->Name(), "Kalle");
  EXPECT_EQ(p->m_number, 9);
  EXPECT_EQ(p->m_team, 1);
  EXPECT_EQ(p->m_indexInTeam, 3);
  // Compared as a whole, so a further flag set by the constructor fails too.
  EXPECT_EQ(p->m_flags, kSpritePickable | kSpriteHidden);
  EXPECT_TRUE(p->m_frozen);
  EXPECT_EQ(p->m_bookings, 0);
  EXPECT_EQ(p->m_kickPower, 22.0);
  EXPECT_EQ(p->m_heading, CPlayer::kDefaultHeading);
  EXPECT_EQ(p->m_formationPosition, Vector3());
  EXPECT_EQ(p->m_cursor.m_animation, MatchAnimation(kAnimIdle));
  EXPECT_EQ(p->m_cursor.m_timeScale, 1.0);
  // He draws with the table he holds himself, not with the one passed in.
  EXPECT_EQ(p->m_colourMap, p->m_colourTable.data());
  // The network update timer runs from 1.0 s in the match's list while he lives.
  EXPECT_EQ(p->m_updateTimer.m_state, FrameTimer::kRunning);
  EXPECT_NE(p->m_updateTimer.m_mode, FrameTimer::kCountUp);
  EXPECT_EQ(p->m_updateTimer.m_value, 1.0);
  EXPECT_TRUE(m_match.m_timers.Contains(&p->m_updateTimer));
  // Counted while he lives, so that the destructor must take out exactly one timer.
  const std::size_t registered = m_match.m_timers.Count();
  p.reset();
  EXPECT_EQ(m_match.m_timers.Count(), registered - 1);
}

TEST_F(PlayerTest, OwnColoursAreTheTeamKitWithHisSkinAndHair) {
  const PaletteRange range = TestPalette();
  ColourTable teamTable = IdentityTable();
  ApplyKit(Kit{sdbwriter::kRed, sdbwriter::kWhite, sdbwriter::kBlue, 0}, range, teamTable);
  CPlayer p(&m_match, 0, 1, Record(50, 50, 50, 50), teamTable, range);
  const FigurePart& skin = g_FigureParts[kPartSkin];
  const FigurePart& hair = g_FigureParts[kPartHair];
  // Within a part's range the last entry is the light shade and the first the dark one; end itself
  // lies outside.
  EXPECT_EQ(p.m_colourTable[skin.end - 1], FindNearest(g_SkinColours[sdbwriter::kSkinBlack].light, range));
  EXPECT_EQ(p.m_colourTable[hair.first], FindNearest(g_HairColours[sdbwriter::kHairRed].dark, range));
  for (int i : {0, 16, 31, 48, 79, 96, 255}) EXPECT_EQ(p.m_colourTable[i], teamTable[i]) << i;
}

TEST_F(PlayerTest, Tooltips) {
  const SdbPlayerRecord r = Record(50, 50, 50, 50);
  CPlayer player(&m_match, 0, 1, r, IdentityTable(), TestPalette());
  CReferee referee(&m_match, 0, r, IdentityTable(), TestPalette());
  EXPECT_EQ(player.GetTooltip(0), "9");
  EXPECT_EQ(player.GetTooltip(1), "Kalle (9)");
  EXPECT_EQ(player.GetTooltip(2), "Tip!");
  EXPECT_EQ(referee.GetTooltip(0), "Referee");
  EXPECT_EQ(referee.GetTooltip(1), "Kalle (Referee)");
  EXPECT_EQ(referee.GetTooltip(-1), "Tip!");
  EXPECT_EQ(referee.m_team, CPlayer::kRefereeTeam);
  // The qualified calls bypass the virtual dispatch, which would otherwise give the referee's
  // texts.
  const CSoccerSprite& plain = referee;
  EXPECT_EQ(plain.CSoccerSprite::GetTooltip(0), "Short tip");
  EXPECT_EQ(plain.CSoccerSprite::GetTooltip(1), "Long tip");
}

TEST_F(PlayerTest, OnlyFieldPlayersAreEverSelectable) {
  const SdbPlayerRecord r = Record(50, 50, 50, 50);
  CPlayer player(&m_match, 0, 1, r, IdentityTable(), TestPalette());
  CGoalKeeper keeper(&m_match, 0, 0, r, IdentityTable(), TestPalette());
  CReferee referee(&m_match, 0, r, IdentityTable(), TestPalette());
  EXPECT_FALSE(player.IsSelectable());  // the state does not allow control
  m_match.m_allowsControl = true;
  // Being still hidden and frozen does not stop him from being selectable.
  EXPECT_TRUE(player.IsSelectable());
  EXPECT_FALSE(keeper.IsSelectable());
  EXPECT_FALSE(referee.IsSelectable());
  int destroyed = 0;
  auto action = std::make_unique<CountedAction>(&player, destroyed);
  // The match still allows control here, so the refusal comes from the action alone.
  action->m_controllable = false;
  player.SetAction(std::move(action));
  EXPECT_FALSE(player.IsSelectable());
}

TEST_F(PlayerTest, LocalSideIsTheHumanTeam) {
  auto home = Make(Record(50, 50, 50, 50), 0);
  auto away = Make(Record(50, 50, 50, 50), 1);
  m_match.m_humanTeam = 0;
  EXPECT_FALSE(home->IsNotLocalSide());
  EXPECT_TRUE(away->IsNotLocalSide());
  // With -1 no team is human, and even team 0 is not local.
  m_match.m_humanTeam = -1;
  EXPECT_TRUE(home->IsNotLocalSide());
}

TEST_F(PlayerTest, OwnsHisActions) {
  // Declared outside the block so that it can still be read after the player is gone.
  int destroyed = 0;
  {
    auto p = Make(Record(50, 50, 50, 50));
    p->SetAction(std::make_unique<CountedAction>(p.get(), destroyed));
    p->SetAction(std::make_unique<CountedAction>(p.get(), destroyed));
    EXPECT_EQ(destroyed, 1);
    p->SetForcedAction(std::make_unique<CountedAction>(p.get(), destroyed));
    p->SetForcedAction(std::make_unique<CountedAction>(p.get(), destroyed));
    // The first forced action goes, while the current one stays: forced actions have a place of
    // their own.
    EXPECT_EQ(destroyed, 2);
    p->SetQueuedAction(std::make_unique<CountedAction>(p.get(), destroyed));
    p->m_phaseCounter = 4;
    p->m_mayDecide = true;
    p->m_inQueuedAction = true;
    // Clearing drops the queued action and also resets the counter and both flags, which were set
    // above so that the reset shows.
    p->ClearQueue();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(p->m_queuedAction, nullptr);
    EXPECT_EQ(p->m_phaseCounter, 0);
    EXPECT_FALSE(p->m_mayDecide);
    EXPECT_FALSE(p->m_inQueuedAction);
    p->SetQueuedAction(std::make_unique<CountedAction>(p.get(), destroyed));
    p->m_phaseCounter = 2;
    p->SaveCounter();
    p->m_phaseCounter = 0;
    p->RestoreCounter();
    EXPECT_EQ(p->m_phaseCounter, 2);
  }
  EXPECT_EQ(destroyed, 6);  // current, forced and queued go with him
}

TEST_F(PlayerTest, FrozenPlayersStandStill) {
  auto p = Make(Record(50, 50, 50, 50));
  p->PlaceAt(Vector3(1, 2, 0));
  // A marker value: a cost worked out while he is frozen would overwrite it.
  p->m_positionCost = -5.0;
  p->PreUpdate(20);
  p->Update(20);
  EXPECT_EQ(p->m_position, Vector3(1, 2, 0));
  EXPECT_EQ(p->m_positionCost, -5.0);
  p->m_frozen = false;
  p->PreUpdate(20);
  EXPECT_EQ(p->m_positionCost, p->PositionCost(p->m_position));
}

TEST_F(PlayerTest, PositionCost) {
  sdbwriter::Team t = sdbwriter::SampleTeam("OPP", "Opponents", 11);
  CTeam own(&m_match, ParsedTeam(t), 0, CTeam::kDefendsNearGoal, TestPalette());
  CTeam other(&m_match, ParsedTeam(t), 1, CTeam::kDefendsFarGoal, TestPalette());
  m_match.m_teams = {&own, &other};
  // At this distance their share of the pressure stays below the tolerance of 1e-6.
  for (CPlayer* q : other.m_players) q->PlaceAt(Vector3(-30, 5, 0));  // far from everything
  CPlayer& p = *own.m_players[5];
  const Stadium& s = DefaultStadium();
  const Vector3 farGoal(0, 100, s.m_farGoalBox.m_height / 2);

  EXPECT_EQ(p.PositionCost(Vector3(32.01, 50, 0)), 1000000.0);
  EXPECT_EQ(p.PositionCost(Vector3(32.0, 50, 0)), 1000000.0);  // the upper bounds are open
  EXPECT_EQ(p.PositionCost(Vector3(0, -0.01, 0)), 1000000.0);
  const Vector3 spot(0, 80, 0);
  // The factor is 1.9 - exp(-pressure), which without pressure is 1.9 - 1 = 0.9. Holding the ball
  // takes off another 0.2.
  EXPECT_NEAR(p.PositionCost(spot), 0.9 * Distance(spot, farGoal), 1e-6);  // nobody near
  m_match.m_ballOwner = &p;
  EXPECT_NEAR(p.PositionCost(spot), 0.7 * Distance(spot, farGoal), 1e-6);
  m_match.m_ballOwner = nullptr;
  other.m_players[3]->PlaceAt(spot);  // one opponent on the spot: pressure about 1
  // This is about 0.999994, so the factor rises from 0.9 to about 1.9 - 0.368 = 1.532.
  const double pressure = 1.0 / (1.0 + std::exp(-12.0));
  EXPECT_NEAR(p.PositionCost(spot), (1.9 - std::exp(-pressure)) * Distance(spot, farGoal), 1e-6);
  // A player of the team defending y = L aims at the near goal.
  const Vector3 nearGoal(0, 0, s.m_nearGoalBox.m_height / 2);
  const Vector3 low(5, 20, 0);
  EXPECT_NEAR(other.m_players[5]->PositionCost(low), 0.9 * Distance(low, nearGoal), 1e-6);
}

}  // namespace

namespace {

TEST_F(PlayerTest, RefereeDrawnFromTheReferees) {
  sdbwriter::Team refs = sdbwriter::SampleTeam("REF", "Referees", 3);
  refs.homeKit = {sdbwriter::kBlack, sdbwriter::kBlack, sdbwriter::kBlack, 0};
  const CTeamParser description = ParsedTeam(refs);
  // rand() * 3 / 32768 picks each of the three for a third of the values.
  std::array<bool, 3> seen{};
  for (std::uint32_t i = 0; i < 40; ++i) {
    const std::uint32_t state = i * 0x9E3779B9u;
    // A second generator with the same seed foretells the choice. It holds as long as Create's
    // first draw is the one that picks the referee, so a draw added before it would break this
    // test.
    platform::RandomGenerator draw(state);
    // The product comes first: 10922 * 3 = 32766 gives 0, 10923 * 3 = 32769 gives 1 and 21846 * 3
    // = 65538 gives 2.
    const int expected = draw.Next() * 3 / 32768;
    m_match.Random().Seed(state);
    std::unique_ptr<CReferee> referee(CReferee::Create(&m_match, description, TestPalette()));
    ASSERT_NE(referee, nullptr);
    EXPECT_EQ(referee->m_indexInTeam, expected);
    // Names count from 1 and indices from 0, so index 0 is "Referees 1".
    EXPECT_EQ(referee->Name(), "Referees " + std::to_string(expected + 1));
    seen[expected] = true;
  }
  EXPECT_EQ(seen, (std::array<bool, 3>{true, true, true}));

  // Whichever of the three comes out, the checks below hold for him.
  std::unique_ptr<CReferee> referee(CReferee::Create(&m_match, description, TestPalette()));
  EXPECT_EQ(referee->m_team, CPlayer::kRefereeTeam);
  EXPECT_EQ(referee->m_position, Vector3(-20, 50, 0));
  EXPECT_EQ(referee->m_formationPosition, Vector3(0, 50, 0));
  // Unlike a newly constructed player, he is visible as soon as Create returns him.
  EXPECT_FALSE(referee->IsHidden());
  const int shirt = g_FigureParts[kPartShirt].end - 1;
  EXPECT_EQ(referee->m_colourTable[shirt], FindNearest(g_KitColours[sdbwriter::kBlack].light, TestPalette()));

  // A referees' team without players (the editor can save one) gives none.
  EXPECT_EQ(CReferee::Create(&m_match, ParsedTeam(sdbwriter::SampleTeam("REF", "Nobody", 0)), TestPalette()),
            nullptr);
  // A description that was never filled gives none either, so callers must expect null.
  EXPECT_EQ(CReferee::Create(&m_match, CTeamParser(), TestPalette()), nullptr);
}

}  // namespace
