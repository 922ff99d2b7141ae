// The person's controls on the training ground: every mouse gesture of the
// controls' table becomes the order it stands for, waiting for the player it
// names with the target it names; the shot's height comes from where on the
// goal mouth the button is let go; orders the state forbids, a computer-only
// match and a tackle on a holder who has lost the ball do nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "soccer/ai/ActionSupport.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/BallActions.h"
#include "soccer/ai/DefendingActions.h"
#include "soccer/ai/MovementActions.h"
#include "soccer/ai/Player.h"
#include "soccer/match/HumanControl.h"
#include "soccer/match/MatchInput.h"
#include "soccer/match/Team.h"
#include "soccer/match/tests/TrainingGround.h"
#include "soccer/rules/StateNormal.h"

namespace {

// Takes every input as the game does, and keeps them.
class ApplyingSink final : public CInputSink {
 public:
  explicit ApplyingSink(CMatch& match) : m_match(match) {}
  // The input is kept before it is applied, so refused inputs are listed as well. An empty
  // m_inputs therefore proves that the control handed nothing over, not merely that the match
  // turned it down.
  bool TakeInput(const MatchInput& input) override {
    m_inputs.push_back(input);
    return ApplyInput(m_match, input);
  }
  CMatch& m_match;
  std::vector<MatchInput> m_inputs;
};

// What a network client sends to its server instead of ordering itself.
class SendingHost final : public CMatchHost {
 public:
  // The order is recorded and goes no further, so a test can tell sending an order from carrying
  // it out.
  void SendCommand(const MatchInput& order) override { m_commands.push_back(order); }
  void SendAdjustFormation(int command) override { m_teamCommands.push_back(command); }
  std::vector<MatchInput> m_commands;
  std::vector<int> m_teamCommands;
};

// A restart in all but name: nothing of the person's is allowed, and it may
// be a throw-in.
class RestrictedState : public CState {
 public:
  // Both flags start false, which makes the state forbid challenges until a test says otherwise.
  // The name is free to choose, so that a test can set it against what IsThrowIn() reports.
  RestrictedState(CMatch* match, std::string name) : CState(match), m_name(std::move(name)) {}
  CAction* GetAction(CPlayer*, std::int32_t&) override { return nullptr; }
  bool AllowsChallenge() override { return m_challenge; }
  std::string Name() const override { return m_name; }
  bool IsThrowIn() const override { return m_throwIn; }
  std::string m_name;
  bool m_challenge = false;
  bool m_throwIn = false;
};

enum class Holder { kSelected, kFoe, kNobody };
// The two drag ends differ in their distance from the team-mate at (12, 56): kNearDragEnd is 2 m
// from him and kDragEnd, at (-6, 70), about 22.8 m. They lie on either side of the 3 m limit for a
// right drag.
enum class Spot { kOpenPitch, kDragEnd, kNearDragEnd, kGoalMouth, kSelected, kMate, kFoe, kOtherFoe };
enum class Button { kLeft, kRight };
enum class Role { kSelected, kMate, kFoe, kKeeper };
enum class Order { kDribble, kRun, kPassToPlayer, kPassToPoint, kShot, kRunOntoPass, kTackle, kChase };

// One order a gesture should leave behind. The table lists these per gesture, and ExpectOrder()
// checks each against the action waiting for that player.
struct Expected {
  Role who;
  Order order;
  Spot target;  // the receiver, the point, the foe
};

// Sets up a running match with a person on team 0, and offers helpers that place the ball, perform
// a gesture and inspect the orders it left. The members are declared in the order they depend on
// each other: the ground takes a pointer to the host, and the sink and the control take the
// ground's match.
class HumanControlTest : public ::testing::Test {
 protected:
  HumanControlTest() : ground(1, &m_host), m_sink(ground.Match()), m_control(ground.Match(), m_sink) {
    CMatch& match = ground.Match();
    match.m_humanTeam = 0;
    // The normal state lets the person give orders; the tests of forbidden orders replace it.
    match.SetState(MakeState<CStateNormal>(&match), true);
    // The layout decides who is nearest. The open-pitch spot at (-4, 60) is about 10.8 m from the
    // selected player and 16.5 m from the team-mate, so a click there finds the selected player
    // himself.
    ground.Place(Selected(), {0.0, 50.0, 0.0});
    ground.Place(Mate(), {12.0, 56.0, 0.0});
    ground.Place(Keeper(), {0.0, 3.0, 0.0});
    ground.Place(OtherFoe(), {-14.0, 48.0, 0.0});
    match.SetControlledPlayer(&Selected());
  }

  CPlayer& Selected() { return ground.Player(0, 9); }
  CPlayer& Mate() { return ground.Player(0, 7); }
  CPlayer& Keeper() { return ground.Player(0, 0); }
  CPlayer& Foe() { return ground.Player(1, 5); }
  CPlayer& OtherFoe() { return ground.Player(1, 6); }
  CPlayer& Of(Role role) {
    switch (role) {
      case Role::kSelected: return Selected();
      case Role::kMate: return Mate();
      case Role::kFoe: return Foe();
      case Role::kKeeper: return Keeper();
    }
    return Selected();
  }

  // The foe stands `foeDistance` to the selected player's side; from 30 m on
  // he stands 8 m beside the team-mate instead, who is then nearer him.
  void GiveBall(Holder holder, double foeDistance) {
    // The team-mate stands at (12, 56), so this foe goes to (20, 56): 8 m from the team-mate but
    // about 20.9 m from the selected player.
    const Vector3 foe = foeDistance >= 30 ? Mate().m_position + Vector3(8.0, 0.0, 0.0)
                                          : Selected().m_position + Vector3(foeDistance, 0.0, 0.0);
    ground.Place(Foe(), foe);
    CPlayer* owner = holder == Holder::kSelected ? &Selected() : holder == Holder::kFoe ? &Foe() : nullptr;
    // The ball lies 0.3 m in front of its owner. With no owner it goes to (-20, 30), well away
    // from the selected player, the team-mate and the foe.
    ground.PlaceBall(owner != nullptr ? owner->m_position + Vector3(0.0, 0.3, 0.0) : Vector3(-20.0, 30.0, 0.0));
    if (owner != nullptr) ground.Match().SetBallOwner(owner, false);
    // An earlier gesture may have moved the selection to the team-mate, and the next one has to
    // start from the selected player again.
    ground.Match().SetControlledPlayer(&Selected());
  }

  // The middle of the mouth in whole pixels. It is asked of the control each time, so it belongs
  // to whichever goal the team attacks at that moment.
  PicturePoint GoalSpot() {
    const GoalMouth mouth = m_control.AttackedGoalMouth();
    return PicturePoint{(mouth.left + mouth.right) / 2, (mouth.top + mouth.bottom) / 2};
  }
  // Player spots follow the players' present positions, so a spot must be asked for after they
  // have been placed. The goal mouth yields the ground point behind its pixel, not a point in the
  // goal.
  Vector3 PointOf(Spot spot) {
    switch (spot) {
      case Spot::kOpenPitch: return {-4.0, 60.0, 0.0};
      case Spot::kDragEnd: return {-6.0, 70.0, 0.0};
      case Spot::kNearDragEnd: return Mate().m_position + Vector3(0.0, 2.0, 0.0);
      case Spot::kGoalMouth: return PictureToPitch(GoalSpot(), 0.0);
      case Spot::kSelected: return Selected().m_position;
      case Spot::kMate: return Mate().m_position;
      case Spot::kFoe: return Foe().m_position;
      case Spot::kOtherFoe: return OtherFoe().m_position;
    }
    return {};
  }
  // Builds what the control receives for a mouse position: the pixel, and the player under it if
  // the spot is a player. The goal mouth uses its pixel directly, because a trip through pitch
  // coordinates could shift it.
  PointerPlace PlaceOf(Spot spot) {
    PointerPlace place;
    place.picture = spot == Spot::kGoalMouth ? GoalSpot() : PitchToPicture(PointOf(spot));
    switch (spot) {
      case Spot::kSelected: place.player = &Selected(); break;
      case Spot::kMate: place.player = &Mate(); break;
      case Spot::kFoe: place.player = &Foe(); break;
      case Spot::kOtherFoe: place.player = &OtherFoe(); break;
      default: break;
    }
    return place;
  }
  // Both places are worked out before the button goes down, so nothing the press changes can move
  // the release point.
  void Gesture(Button button, Spot press, Spot release) {
    const PointerPlace down = PlaceOf(press), up = PlaceOf(release);
    if (button == Button::kLeft) {
      m_control.OnLButtonDown(down);
      m_control.OnLButtonUp(up);
    } else {
      m_control.OnRButtonDown(down);
      m_control.OnRButtonUp(up);
    }
  }

  // The waiting order of a player is the one expected, with its target.
  void ExpectOrder(const Expected& e) {
    CPlayer& who = Of(e.who);
    // The match is not stepped between the gesture and this check, so the order is still waiting
    // in the queue and has not become the current action.
    CAction* action = who.m_queuedAction.get();
    ASSERT_NE(action, nullptr) << who.Name() << " has no order";
    // A point the mouse names is the pitch point of its pixel.
    const Vector3 point = e.order == Order::kPassToPlayer ? PointOf(e.target)
                                                          : PictureToPitch(PlaceOf(e.target).picture, 0.0);
    // Heights are dropped and just the ground distance is compared, with room for rounding.
    auto near = [](const Vector3& a, const Vector3& b) { return Distance(Ground(a), Ground(b)) < 1e-9; };
    switch (e.order) {
      case Order::kDribble:
      case Order::kRun: {
        auto* run = dynamic_cast<CActionRunTo*>(action);
        ASSERT_NE(run, nullptr);
        EXPECT_TRUE(near(run->m_target, point));
        // Dribbling and running use the same action class; the arrival radius, 3 or 2, is what
        // tells them apart.
        EXPECT_EQ(run->m_arrivalRadius, e.order == Order::kDribble ? 3.0 : 2.0);
        break;
      }
      case Order::kPassToPlayer:
      case Order::kPassToPoint: {
        auto* pass = dynamic_cast<CActionPass*>(action);
        ASSERT_NE(pass, nullptr);
        if (e.order == Order::kPassToPlayer) {
          // To wherever he is when the ball is kicked.
          EXPECT_EQ(pass->m_receiver, &Mate());
          // A negative height marks a pass without a fixed point, the same marker that tests below
          // put into a pass order as (0, 0, -1).
          EXPECT_LT(pass->m_target.z, 0.0);
        } else {
          EXPECT_EQ(pass->m_receiver, nullptr);
          EXPECT_TRUE(near(pass->m_target, point));
        }
        break;
      }
      case Order::kShot: {
        auto* shot = dynamic_cast<CActionShoot*>(action);
        ASSERT_NE(shot, nullptr);
        // Compared in pixels, since the exact pitch point depends on how the goal mouth turns a
        // pixel into a target. The height check then makes sure that the ball is aimed above the
        // ground.
        EXPECT_EQ(PitchToPicture(shot->m_target), GoalSpot());
        EXPECT_GT(shot->m_target.z, 0.0);
        break;
      }
      case Order::kRunOntoPass: {
        auto* run = dynamic_cast<CActionInterceptBall*>(action);
        ASSERT_NE(run, nullptr);
        // The runner needs both halves of the through pass: who kicks it, and the same point the
        // passer aims at.
        EXPECT_EQ(run->m_passer, &Selected());
        EXPECT_TRUE(near(run->m_passTarget, point));
        break;
      }
      case Order::kTackle:
        // The class alone is checked here. Whom the tackle is aimed at is covered by the network
        // test, which compares the whole order.
        EXPECT_NE(dynamic_cast<CActionAttackBallOwner*>(action), nullptr);
        break;
      case Order::kChase: {
        auto* chase = dynamic_cast<CActionInterceptFoePlayer*>(action);
        ASSERT_NE(chase, nullptr);
        // Any target other than kFoe is taken to be the second opponent, so a chase in the table
        // must name one of those two spots.
        EXPECT_EQ(chase->m_foe, e.target == Spot::kFoe ? &Foe() : &OtherFoe());
        break;
      }
    }
  }

  // Counts over both teams, so that comparing it with the expected number also catches an order
  // given to somebody the table does not mention. Players on the bench are not included.
  int QueuedOrders() {
    int n = 0;
    for (int t = 0; t < 2; ++t) {
      for (CPlayer* p : ground.Team(t).m_players) n += p->m_queuedAction != nullptr;
    }
    return n;
  }

  SendingHost m_host;
  TrainingGround ground;
  ApplyingSink m_sink;
  CHumanControl m_control;
};

// One row of the gesture table: who has the ball, how far away the foe is, the mouse movement, and
// what must follow. An empty order list means that nobody may receive an order, while
// selectedAfter still has to hold.
struct GestureCase {
  const char* name;
  Holder holder;
  double foeDistance;  // the foe stands this far from the selected player
  Button button;
  Spot press, release;
  std::vector<Expected> orders;
  Role selectedAfter;
};

// The mouse orders, holding the ball and not.
const GestureCase kGestures[] = {
    {"left click on open pitch dribbles there", Holder::kSelected, 20, Button::kLeft, Spot::kOpenPitch,
     Spot::kOpenPitch, {{Role::kSelected, Order::kDribble, Spot::kOpenPitch}}, Role::kSelected},
    {"left click on a team-mate passes to him", Holder::kSelected, 20, Button::kLeft, Spot::kMate, Spot::kMate,
     {{Role::kSelected, Order::kPassToPlayer, Spot::kMate}}, Role::kSelected},
    {"left release on the goal mouth shoots there", Holder::kSelected, 20, Button::kLeft, Spot::kGoalMouth,
     Spot::kGoalMouth, {{Role::kSelected, Order::kShot, Spot::kGoalMouth}}, Role::kSelected},
    {"left drag from a team-mate is a through pass he runs onto", Holder::kSelected, 20, Button::kLeft, Spot::kMate,
     Spot::kDragEnd,
     {{Role::kSelected, Order::kPassToPoint, Spot::kDragEnd}, {Role::kMate, Order::kRunOntoPass, Spot::kDragEnd}},
     Role::kSelected},
    {"left drag from a team-mate onto the goal mouth is a through pass, not a shot", Holder::kSelected, 20,
     Button::kLeft, Spot::kMate, Spot::kGoalMouth,
     {{Role::kSelected, Order::kPassToPoint, Spot::kGoalMouth}, {Role::kMate, Order::kRunOntoPass, Spot::kGoalMouth}},
     Role::kSelected},
    {"left drag from a team-mate onto an opponent does nothing", Holder::kSelected, 20, Button::kLeft, Spot::kMate,
     Spot::kOtherFoe, {}, Role::kSelected},
    {"left click on himself does nothing", Holder::kSelected, 20, Button::kLeft, Spot::kSelected, Spot::kSelected, {},
     Role::kSelected},
    {"right click on open pitch passes into space for the nearest team-mate", Holder::kSelected, 20, Button::kRight,
     Spot::kNearDragEnd, Spot::kNearDragEnd,
     {{Role::kSelected, Order::kPassToPoint, Spot::kNearDragEnd}, {Role::kMate, Order::kRunOntoPass, Spot::kNearDragEnd}},
     Role::kSelected},
    {"right click on open pitch nearest to himself passes with nobody to run onto it", Holder::kSelected, 20,
     Button::kRight, Spot::kOpenPitch, Spot::kOpenPitch, {{Role::kSelected, Order::kPassToPoint, Spot::kOpenPitch}},
     Role::kSelected},
    {"right click on a team-mate passes to him", Holder::kSelected, 20, Button::kRight, Spot::kMate, Spot::kMate,
     {{Role::kSelected, Order::kPassToPlayer, Spot::kMate}}, Role::kSelected},
    {"right release on the goal mouth shoots there", Holder::kSelected, 20, Button::kRight, Spot::kOpenPitch,
     Spot::kGoalMouth, {{Role::kSelected, Order::kShot, Spot::kGoalMouth}}, Role::kSelected},
    {"right drag of 3 m from a team-mate is a through pass", Holder::kSelected, 20, Button::kRight, Spot::kMate,
     Spot::kDragEnd,
     {{Role::kSelected, Order::kPassToPoint, Spot::kDragEnd}, {Role::kMate, Order::kRunOntoPass, Spot::kDragEnd}},
     Role::kSelected},
    {"right drag below 3 m from a team-mate passes to his feet", Holder::kSelected, 20, Button::kRight, Spot::kMate,
     Spot::kNearDragEnd, {{Role::kSelected, Order::kPassToPlayer, Spot::kMate}}, Role::kSelected},

    {"left click on open pitch runs there", Holder::kNobody, 20, Button::kLeft, Spot::kOpenPitch, Spot::kOpenPitch,
     {{Role::kSelected, Order::kRun, Spot::kOpenPitch}}, Role::kSelected},
    {"left click on a team-mate selects him", Holder::kNobody, 20, Button::kLeft, Spot::kMate, Spot::kMate, {},
     Role::kMate},
    {"left release on the goal mouth does nothing", Holder::kNobody, 20, Button::kLeft, Spot::kGoalMouth,
     Spot::kGoalMouth, {}, Role::kSelected},
    {"left press on the holder nearer than 3 m tackles", Holder::kFoe, 2, Button::kLeft, Spot::kFoe, Spot::kFoe,
     {{Role::kSelected, Order::kTackle, Spot::kFoe}}, Role::kSelected},
    {"left press on the holder 4 m away orders nothing", Holder::kFoe, 4, Button::kLeft, Spot::kFoe, Spot::kFoe, {},
     Role::kSelected},
    {"left press on the holder beyond 6 m chases him", Holder::kFoe, 8, Button::kLeft, Spot::kFoe, Spot::kFoe,
     {{Role::kSelected, Order::kChase, Spot::kFoe}}, Role::kSelected},
    {"left press on an opponent without the ball chases him", Holder::kFoe, 2, Button::kLeft, Spot::kOtherFoe,
     Spot::kOtherFoe, {{Role::kSelected, Order::kChase, Spot::kOtherFoe}}, Role::kSelected},
    {"right click on open pitch selects the nearest team-mate", Holder::kNobody, 20, Button::kRight,
     Spot::kNearDragEnd, Spot::kNearDragEnd, {}, Role::kMate},
    {"right click on a team-mate selects him", Holder::kNobody, 20, Button::kRight, Spot::kMate, Spot::kMate, {},
     Role::kMate},
    {"right press on an opponent sends the nearest team-mate after him", Holder::kFoe, 30, Button::kRight, Spot::kFoe,
     Spot::kFoe, {{Role::kMate, Order::kChase, Spot::kFoe}}, Role::kMate},
};

TEST_F(HumanControlTest, EachGestureQueuesItsOrder) {
  const Vector3 start = Selected().m_position;
  const Vector3 mateStart = Mate().m_position;
  for (const GestureCase& c : kGestures) {
    SCOPED_TRACE(c.name);
    // One match serves all rows, so the positions are restored and the queues emptied first.
    // Otherwise an order from the previous row would be counted in this one.
    ground.Place(Selected(), start);
    ground.Place(Mate(), mateStart);
    for (int t = 0; t < 2; ++t) {
      for (CPlayer* p : ground.Team(t).m_players) p->ClearQueue();
    }
    // This comes after the two players are placed, because the foe and the ball are positioned
    // relative to them.
    GiveBall(c.holder, c.foeDistance);
    Gesture(c.button, c.press, c.release);
    // The count comes first: the loop below finds a missing or wrong order, but not a surplus one.
    EXPECT_EQ(QueuedOrders(), int(c.orders.size()));
    for (const Expected& e : c.orders) ExpectOrder(e);
    EXPECT_EQ(ground.Match().HumanSelectedPlayer(), &Of(c.selectedAfter));
  }
}

TEST_F(HumanControlTest, ANetworkClientSendsItsOrdersToTheServer) {
  CMatch& match = ground.Match();
  // From here on the same gestures must go out through the host and not into the sink.
  match.m_networkMode = kNetworkClient;
  const Vector3 dragEnd = PictureToPitch(PlaceOf(Spot::kDragEnd).picture, 0.0);
  // The holder 4 m away: the server decides on the tackle with its own positions.
  GiveBall(Holder::kFoe, 4);
  // In a local match this press at 4 m orders nothing, being neither under 3 m nor beyond 6 m. A
  // client sends the tackle regardless of that distance.
  Gesture(Button::kLeft, Spot::kFoe, Spot::kFoe);
  GiveBall(Holder::kSelected, 20);
  // One drag produces two commands, the pass first and then the run onto it, both with the same
  // point.
  Gesture(Button::kLeft, Spot::kMate, Spot::kDragEnd);
  // Whole inputs are compared, in sending order: the tackle from the first gesture, then the two
  // halves of the through pass.
  const std::vector<MatchInput> sent = {
      MakeOrder(match, kOrderAttackBallOwner, &Selected(), &Foe(), Vector3()),
      MakeOrder(match, kOrderPass, &Selected(), nullptr, dragEnd),
      MakeOrder(match, kOrderInterceptBall, &Mate(), &Selected(), dragEnd),
  };
  EXPECT_EQ(m_host.m_commands, sent);
  EXPECT_TRUE(m_control.TeamCommand(2));
  EXPECT_EQ(m_host.m_teamCommands, std::vector<int>{2});
  // Nothing is ordered or changed here.
  EXPECT_EQ(QueuedOrders(), 0);
  EXPECT_TRUE(m_sink.m_inputs.empty());
}

TEST_F(HumanControlTest, ShotHeightFollowsTheReleasePointOnTheGoalMouth) {
  const Stadium& stadium = ground.Match().GetStadium();
  const GoalMouth mouth = m_control.AttackedGoalMouth();
  // Team 0 attacks the far goal until the change of ends below, so the far box supplies the
  // height.
  const double h = stadium.m_farGoalBox.m_height;
  ASSERT_LT(mouth.top, mouth.bottom);
  ASSERT_LT(mouth.left, mouth.right);
  const int x = (mouth.left + mouth.right) / 2;
  const int middle = (mouth.top + mouth.bottom) / 2;
  // The top edge aims at the full height of the box, halfway down at about half of it.
  EXPECT_DOUBLE_EQ(mouth.ShotTarget({x, mouth.top}).z, h);
  // The pixel rows divide the height evenly, so halfway may be off by what one row stands for: h
  // divided by the number of rows.
  EXPECT_NEAR(mouth.ShotTarget({x, middle}).z, h / 2, h / (mouth.bottom - mouth.top));
  // The last row inside the mouth is bottom - 1, and even there the ball must be aimed above the
  // ground.
  EXPECT_GT(mouth.ShotTarget({x, mouth.bottom - 1}).z, 0.0);
  // The target is drawn where the button was let go, in the goal's plane.
  for (const PicturePoint p : {PicturePoint{x, mouth.top}, PicturePoint{mouth.left, middle}}) {
    const Vector3 t = mouth.ShotTarget(p);
    // Going back from the target to the picture must give the very pixel that was clicked, at the
    // top edge as well as at the left edge.
    EXPECT_EQ(PitchToPicture(t), p);
    EXPECT_NEAR(t.y, stadium.FarGoalPlane(), 0.5);
  }
  // The bottom and right edges are outside, like everything beyond them.
  for (const PicturePoint off : {PicturePoint{x, mouth.bottom}, PicturePoint{mouth.right, mouth.top},
                                 PicturePoint{mouth.left - 1, mouth.top}, PicturePoint{x, mouth.top - 1}}) {
    // The negative height says that there is no target. The top and left edges belong to the
    // mouth, so the first pixels outside are top - 1 and left - 1, but bottom and right
    // themselves.
    EXPECT_EQ(mouth.ShotTarget(off), Vector3(0.0, 0.0, -1.0));
  }
  // After the change of ends the team shoots at the near goal.
  ground.Team(0).ChangeEnds();
  const GoalMouth near = m_control.AttackedGoalMouth();
  // Picture rows grow downwards, so the near goal lies wholly below the far one.
  EXPECT_GT(near.top, mouth.bottom);
  EXPECT_NEAR(near.ShotTarget({x, near.top}).y, stadium.NearGoalPlane(), 0.5);
}

TEST_F(HumanControlTest, TheCursorShowsTheBallAtHisFeetAndTheAimOnTheGoal) {
  GiveBall(Holder::kNobody, 20);
  // The same pixel is tried under three conditions. Without the ball it gives the default cursor,
  // with it the shot cursor, and in a state that forbids the shot just the sign that he holds the
  // ball.
  EXPECT_EQ(m_control.ChooseCursor(GoalSpot()), CHumanControl::Cursor::kDefault);
  GiveBall(Holder::kSelected, 20);
  EXPECT_EQ(m_control.ChooseCursor(GoalSpot()), CHumanControl::Cursor::kShot);
  EXPECT_EQ(m_control.ChooseCursor(PitchToPicture(PointOf(Spot::kOpenPitch))), CHumanControl::Cursor::kHoldingBall);
  ground.Match().SetState(std::make_unique<RestrictedState>(&ground.Match(), "CStateCorner"), true);
  EXPECT_EQ(m_control.ChooseCursor(GoalSpot()), CHumanControl::Cursor::kHoldingBall);
}

// Runs the whole gesture table in a state that allows no challenge. The sink must stay empty, so
// the control has to drop the orders itself before the match is asked, and selecting a player is
// dropped like the rest.
TEST_F(HumanControlTest, WhatTheStateForbidsIsDropped) {
  ground.Match().SetState(std::make_unique<RestrictedState>(&ground.Match(), "CStateCorner"), true);
  for (const GestureCase& c : kGestures) {
    SCOPED_TRACE(c.name);
    GiveBall(c.holder, c.foeDistance);
    Gesture(c.button, c.press, c.release);
  }
  m_control.SelectNearestToBall();
  EXPECT_TRUE(m_sink.m_inputs.empty());
  EXPECT_EQ(QueuedOrders(), 0);
}

TEST_F(HumanControlTest, APassDuringAThrowInIsTheThrow) {
  // The state says what it is; its class name does not matter.
  for (const bool throwIn : {true, false}) {
    SCOPED_TRACE(throwIn ? "a throw-in" : "another restart");
    // The names are crossed deliberately: the throw-in has a neutral name, and the other restart
    // is called CStateThrowIn. Code that went by the name would fail both rounds.
    auto state = std::make_unique<RestrictedState>(&ground.Match(), throwIn ? "CStateRestartX" : "CStateThrowIn");
    // Without this the state would forbid the pass and there would be nothing to examine.
    state->m_challenge = true;
    state->m_throwIn = throwIn;
    ground.Match().SetState(std::move(state), true);
    GiveBall(Holder::kSelected, 20);
    Gesture(Button::kLeft, Spot::kMate, Spot::kMate);
    // The second pass goes into space, so it has no receiver. It must take the place of the first
    // in the queue, which the null receiver below confirms.
    Gesture(Button::kRight, Spot::kNearDragEnd, Spot::kNearDragEnd);
    CAction* pass = Selected().m_queuedAction.get();
    // A throw-in has to pass this check too, being a kind of pass; the next line tells the two
    // apart.
    ASSERT_NE(dynamic_cast<CActionPass*>(pass), nullptr);
    EXPECT_EQ(dynamic_cast<CActionThrowIn*>(pass) != nullptr, throwIn);
    EXPECT_EQ(dynamic_cast<CActionPass*>(pass)->m_receiver, nullptr);
  }
}

TEST_F(HumanControlTest, TheStateForABallOverTheTouchLineIsAThrowIn) {
  // Whatever state the match puts up when the ball goes out over the touch
  // line off an opponent, it says it is a throw-in, and the pass the person
  // orders in it is the throw.
  CMatch& match = ground.Match();
  GiveBall(Holder::kNobody, 20);
  // Adds up how often any state has been entered. Comparing the sum before and after shows whether
  // the match put up a new state, without naming which one.
  auto entered = [&match] {
    int n = 0;
    for (const auto& [name, count] : match.m_stateEntries) n += count;
    return n;
  };
  const int before = entered();
  // The ball went out off an opponent, so the restart belongs to the person's team.
  match.m_lastToucher = &Foe();
  match.OnBallOverTouchLine({-match.GetStadium().m_width / 2, 50.0, 0.0});
  const bool restart = entered() != before;
  ASSERT_NE(match.GetState(), nullptr);
  // The test holds either way: if a state was entered it must call itself a throw-in, and if none
  // was, the present one must not.
  EXPECT_EQ(match.GetState()->IsThrowIn(), restart) << match.GetState()->Name();
  // The height of -1 means that the pass goes to the team-mate himself and not to a point.
  ASSERT_TRUE(ApplyInput(match, MakeOrder(match, kOrderPass, &Selected(), &Mate(), Vector3(0.0, 0.0, -1.0))));
  EXPECT_EQ(dynamic_cast<CActionThrowIn*>(Selected().m_queuedAction.get()) != nullptr, restart);
}

TEST_F(HumanControlTest, NobodyIsTakenForATeamMateWhenNoneMayBeSelected) {
  GiveBall(Holder::kNobody, 20);
  // Everybody is busy with what he cannot be taken from.
  for (CPlayer* p : ground.Team(0).m_players) p->SetAction(std::make_unique<CActionFall>(p));
  m_control.OnRButtonDown(PlaceOf(Spot::kOpenPitch));
  m_control.SelectNearestToBall();
  // With nobody to switch to, the selection must stay where it was and not become null.
  EXPECT_EQ(ground.Match().HumanSelectedPlayer(), &Selected());
  GiveBall(Holder::kSelected, 20);
  Gesture(Button::kRight, Spot::kNearDragEnd, Spot::kNearDragEnd);
  // The pass itself is still given; what is missing is the second order, for a team-mate to run
  // onto it.
  EXPECT_EQ(QueuedOrders(), 1);
  // The goalkeeper must not be used as a last resort.
  EXPECT_EQ(Keeper().m_queuedAction, nullptr);
}

TEST_F(HumanControlTest, NoPassGoesToATeamMateOffThePitch) {
  // The mouse-over target outlives its figure by a moment, so a team-mate
  // just taken off may still be the player under the cursor.
  CMatch& match = ground.Match();
  // The test needs a substitute; without one, front() below would be undefined.
  ASSERT_FALSE(ground.Team(0).m_reserves.empty());
  CPlayer& benched = *ground.Team(0).m_reserves.front();
  GiveBall(Holder::kSelected, 20);
  // The pixel is where the team-mate stands, but the player reported under it is the one on the
  // bench.
  PointerPlace onHim = PlaceOf(Spot::kMate);
  onHim.player = &benched;
  m_control.OnLButtonDown(onHim);
  m_control.OnLButtonUp(onHim);
  m_control.OnRButtonDown(onHim);
  m_control.OnRButtonUp(onHim);
  // The third way to name him: the press is on open pitch, and he appears only at the release.
  m_control.OnLButtonDown(PlaceOf(Spot::kOpenPitch));
  m_control.OnLButtonUp(onHim);
  EXPECT_EQ(QueuedOrders(), 0);
  // Nor from a recording or a peer: a pass names a team-mate other than the
  // passer, or a point on the grass.
  const Vector3 toHim(0.0, 0.0, -1.0);
  // No receiver, and a negative height instead of a point: the order names no destination at all.
  EXPECT_FALSE(ApplyInput(match, MakeOrder(match, kOrderPass, &Selected(), nullptr, toHim)));
  EXPECT_FALSE(ApplyInput(match, MakeOrder(match, kOrderPass, &Selected(), &Selected(), toHim)));
  EXPECT_EQ(Selected().m_queuedAction, nullptr);
  // The same order with a real point is accepted, so the refusals above are due to the missing
  // destination and not to the passer or the state.
  EXPECT_TRUE(ApplyInput(match, MakeOrder(match, kOrderPass, &Selected(), nullptr, PointOf(Spot::kOpenPitch))));
}

TEST_F(HumanControlTest, AGoalkeeperNeitherRunsNorTacklesOnALeftPress) {
  // The selection is written directly, and GiveBall() is avoided because it would select the field
  // player again.
  ground.Match().m_selectedPlayer[0] = &Keeper();
  // At 1.5 m the foe is within the 3 m at which a field player's press becomes a tackle, so
  // distance cannot be why nothing happens.
  ground.Place(Foe(), Keeper().m_position + Vector3(1.5, 0.0, 0.0));
  ground.PlaceBall(Foe().m_position);
  ground.Match().SetBallOwner(&Foe(), false);
  Gesture(Button::kLeft, Spot::kFoe, Spot::kFoe);
  // For a field player this click would be a run. Here the ball is still with the foe, so it
  // cannot count as a dribble either.
  Gesture(Button::kLeft, Spot::kOpenPitch, Spot::kOpenPitch);
  EXPECT_EQ(QueuedOrders(), 0);
}

TEST_F(HumanControlTest, ATackleOnAHolderWhoHasLostTheBallDoesNothing) {
  GiveBall(Holder::kFoe, 2);
  // The order is made while the foe still holds the ball and applied after he has lost it, as can
  // happen when an order arrives late.
  const MatchInput tackle = MakeOrder(ground.Match(), kOrderAttackBallOwner, &Selected(), &Foe(), Vector3());
  ground.Match().SetBallOwner(nullptr, false);
  EXPECT_FALSE(ApplyInput(ground.Match(), tackle));
  EXPECT_EQ(Selected().m_queuedAction, nullptr);
  // Ordered in time, the tackle ends by itself once the ball is loose.
  GiveBall(Holder::kFoe, 2);
  ASSERT_TRUE(ApplyInput(ground.Match(), tackle));
  // The ball is taken away after the order was accepted but before the match has advanced, so the
  // tackle has to cope with the loss on its own.
  ground.PlaceBall({-20.0, 30.0, 0.0});
  ground.Run(10);
  // The foe must not have been brought down by a tackle that came too late.
  EXPECT_EQ(dynamic_cast<CActionFall*>(Foe().m_action.get()), nullptr);
  // The tackler may already have gone on to another action. If he is still in the slide, it has to
  // report that it is finished.
  if (auto* slide = dynamic_cast<CActionAttackBallOwner*>(Selected().m_action.get())) {
    EXPECT_TRUE(slide->IsDone());
  }
  EXPECT_EQ(ground.Match().GetBallOwner(), nullptr);
}

TEST_F(HumanControlTest, AComputerOnlyMatchIgnoresOrders) {
  // -1 stands for a match in which no team belongs to a person. The gestures are the same ones
  // that give orders in the first test.
  ground.Match().m_humanTeam = -1;
  for (const GestureCase& c : kGestures) {
    GiveBall(c.holder, c.foeDistance);
    Gesture(c.button, c.press, c.release);
  }
  m_control.SelectNearestToBall();
  EXPECT_FALSE(m_control.TeamCommand(0));
  EXPECT_TRUE(m_sink.m_inputs.empty());
  EXPECT_EQ(QueuedOrders(), 0);
  // Nor does the match take them from anywhere else.
  EXPECT_FALSE(ApplyInput(ground.Match(), MakeOrder(ground.Match(), kOrderRun, &Selected(), nullptr, {})));
  // Naming team 0 in the input itself must not get round this: the match refuses a team command
  // just as it refuses the run.
  EXPECT_FALSE(ApplyInput(ground.Match(), MakeTeamCommand(0, 0)));
}

TEST_F(HumanControlTest, TeamCommandsAndSpaceAreInputs) {
  // A known phase is set first, so that the comparison below shows that the command really reached
  // the team.
  ground.Team(0).SetPhase(1, true, false);
  const int phase = ground.Team(0).m_phase;
  EXPECT_TRUE(m_control.TeamCommand(1));
  ASSERT_EQ(m_sink.m_inputs.size(), 1u);
  // The input must carry the person's team as well as the command number, since the match applies
  // it from the input alone.
  EXPECT_EQ(m_sink.m_inputs[0], MakeTeamCommand(0, 1));
  EXPECT_NE(ground.Team(0).m_phase, phase);
  GiveBall(Holder::kNobody, 20);
  // The ball lies 1 m from the team-mate and about 14.3 m from the selected player, so the choice
  // of the nearest is clear.
  ground.PlaceBall(Mate().m_position + Vector3(1.0, 0.0, 0.0));
  m_control.SelectNearestToBall();
  EXPECT_EQ(ground.Match().HumanSelectedPlayer(), &Mate());
}

}  // namespace
