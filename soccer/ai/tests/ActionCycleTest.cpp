// The player's action cycle on the training ground: where actions come from
// at the decision points (forced, the state, the human's order, his own
// choice), the frame events, the paths of animations, and the network
// updates of a player.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "soccer/ai/AnimationPath.h"
#include "soccer/ai/Ball.h"
#include "soccer/ai/Decision.h"
#include "soccer/ai/MovementActions.h"
#include "soccer/ai/Player.h"
#include "soccer/ai/tests/GroundTest.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/match/MatchRules.h"
#include "soccer/match/Team.h"
#include "soccer/match/tests/TrainingGround.h"

namespace {

using Log = std::vector<std::string>;

// An action that writes down what is done to it.
class ScriptedAction : public CAction {
 public:
  ScriptedAction(CPlayer* player, Log& log, std::string name, bool done = false, bool interruptible = false)
      : CAction(player), m_log(log), m_name(std::move(name)), m_done(done), m_interruptible(interruptible) {}
  ~ScriptedAction() override { m_log.push_back(m_name + " gone"); }
  void SelectAnimation() override {
    m_log.push_back(m_name + " select");
    m_animationId = kAnimIdle;
  }
  void OnJunction() override { m_log.push_back(m_name + " junction"); }
  void OnBallContact() override { m_log.push_back(m_name + " contact"); }
  void OnKick() override { m_log.push_back(m_name + " kick"); }
  void OnStrike() override { m_log.push_back(m_name + " strike"); }
  bool IsDone() const override { return m_done; }
  bool IsInterruptible() const override { return m_interruptible; }

  Log& m_log;
  std::string m_name;
  bool m_done, m_interruptible;
};

// A state that hands out one action when asked, and counts the asking.
class HandingState : public OpenPlayState {
 public:
  using OpenPlayState::OpenPlayState;
  CAction* GetAction(CPlayer* participant, std::int32_t& phase) override {
    ++m_asked;
    if (m_returnCurrent) return participant->m_action.get();
    if (m_next == nullptr) return nullptr;
    ++phase;
    return m_next.release();
  }
  std::unique_ptr<CAction> m_next;
  bool m_returnCurrent = false;
  int m_asked = 0;
};

class ActionCycleTest : public GroundTest<HandingState> {
 protected:
  ActionCycleTest() {
    m_player = &m_ground.Player(0, 6);
    m_ground.Place(*m_player, Vector3(0, 30, 0));
    m_ground.PlaceBall(Vector3(-30, 5, 0));
    if (!m_still.IsValid()) {
      EXPECT_TRUE(m_still.Add(CFrame(), CImage()));
    }
    m_log.clear();
  }
  std::unique_ptr<ScriptedAction> Make(const std::string& name, bool done = false, bool interruptible = false) {
    return std::make_unique<ScriptedAction>(m_player, m_log, name, done, interruptible);
  }
  // Frames on an animation of one still frame without a junction, so that
  // only done actions and forced ones make decision points.
  void RunWithoutJunctions(int frames) {
    for (int i = 0; i < frames; ++i) {
      m_player->m_cursor = CAnimPos(&m_still, 0.0, 1.0, 0, 1.0);
      m_player->Update(20);
    }
  }
  std::string ActionName() const {
    const auto* a = dynamic_cast<const ScriptedAction*>(m_player->m_action.get());
    return a != nullptr ? a->m_name : "other";
  }

  CPlayer* m_player = nullptr;
  // The ground's players keep using them until the ground is gone: the
  // still animation and the log live in the suite, for the whole run.
  static CSimpleAnimation m_still;
  static Log m_log;
};

CSimpleAnimation ActionCycleTest::m_still{kAnimationLoops, 1, 20};
Log ActionCycleTest::m_log;

TEST_F(ActionCycleTest, WithoutAnActionHeAsksTheStateThenStands) {
  m_state->m_freeMovement = false;  // he stands, rather than decide what else to do
  ASSERT_EQ(m_player->m_action, nullptr);
  m_player->Update(20);
  EXPECT_NE(dynamic_cast<CActionIdle*>(m_player->m_action.get()), nullptr);
  EXPECT_GE(m_state->m_asked, 1);
  EXPECT_TRUE(m_player->m_mayDecide);  // the state had nothing for him

  m_player->SetAction(nullptr);
  m_state->m_next = Make("from state");
  m_player->Update(20);
  EXPECT_EQ(ActionName(), "from state");
  EXPECT_EQ(m_player->m_phaseCounter, 1);
}

TEST_F(ActionCycleTest, AForcedActionComesFirstTheQueuedOneAtTheNextDecisionPoint) {
  m_player->SetAction(Make("running", false, false));
  RunWithoutJunctions(1);
  m_player->SetForcedAction(Make("forced", false, true));
  m_player->SetQueuedAction(Make("order"));
  RunWithoutJunctions(1);
  EXPECT_EQ(ActionName(), "forced");
  EXPECT_EQ(m_player->m_forcedAction, nullptr);
  EXPECT_NE(m_player->m_queuedAction, nullptr);
  // The forced one may be interrupted: the order is taken at the next point.
  m_player->m_cursor = CAnimPos(MatchAnimation(kAnimIdle), 0, 1, 0, 1.0);  // junctions on every frame
  m_player->Update(20);
  EXPECT_EQ(ActionName(), "order");
  EXPECT_TRUE(m_player->m_inQueuedAction);
  EXPECT_EQ(m_player->m_queuedAction, nullptr);
  const Log expected{"running select", "running gone", "forced select", "forced junction", "forced gone",
                     "order select"};
  EXPECT_EQ(m_log, expected);
}

TEST_F(ActionCycleTest, AnOrderGivenDuringAnOrderIsNotLost) {
  m_player->SetQueuedAction(Make("first order", false, true));
  m_player->SetAction(Make("standing", true, true));
  RunWithoutJunctions(1);
  ASSERT_EQ(ActionName(), "first order");
  ASSERT_TRUE(m_player->m_inQueuedAction);
  m_player->SetQueuedAction(Make("second order", false, true));
  m_player->m_cursor = CAnimPos(MatchAnimation(kAnimIdle), 0, 1, 0, 1.0);
  m_player->Update(20);
  EXPECT_EQ(ActionName(), "second order");
  EXPECT_TRUE(m_player->m_inQueuedAction);
}

TEST_F(ActionCycleTest, AFinishedOrderGivesHimBackToTheStateAndHimself) {
  m_player->SetQueuedAction(Make("order", true));
  m_player->SetAction(Make("standing", true, true));
  RunWithoutJunctions(1);
  ASSERT_EQ(ActionName(), "order");
  m_player->m_phaseCounter = 3;
  m_state->m_next = Make("from state");
  RunWithoutJunctions(1);
  EXPECT_EQ(ActionName(), "from state");
  EXPECT_FALSE(m_player->m_inQueuedAction);
  EXPECT_EQ(m_player->m_phaseCounter, 1);  // back to 0, then the state's step
}

TEST_F(ActionCycleTest, AStateAnsweringWithTheCurrentActionKeepsIt) {
  m_player->SetAction(Make("mine", true, true));
  m_state->m_returnCurrent = true;
  RunWithoutJunctions(3);
  EXPECT_EQ(ActionName(), "mine");
  EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "mine gone"), 0);
}

TEST_F(ActionCycleTest, FrameEventsCallTheirHooks) {
  // Contact, kick, strike and a junction on four frames of 20 ms.
  CSimpleAnimation events(0, 4, 20);
  const std::uint32_t flags[4] = {kFrameEvent2, kFrameEvent3, kFrameEvent2 | kFrameEvent3, kFrameJunction};
  for (std::uint32_t f : flags) {
    CFrame frame;
    frame.m_flags = f;
    ASSERT_TRUE(events.Add(frame, CImage()));
  }
  m_player->SetAction(Make("events"));
  m_player->m_action->m_animationId = kAnimIdle;  // chosen already: no selection
  m_player->m_cursor = CAnimPos(&events, 0, 1, 0, 1.0);
  // 21 ms a frame: each update shows the next frame (an event fires on every
  // update that shows its frame).
  for (int i = 0; i < 4; ++i) m_player->Update(21);
  const Log expected{"events contact", "events kick", "events strike", "events junction", "events select"};
  EXPECT_EQ(m_log, expected);
}

TEST_F(ActionCycleTest, AnimationPaths) {
  CSimpleAnimation walk(0, 3, 20);
  for (double forward : {1.0, 2.0, 4.0}) {
    CFrame frame;
    frame.m_displacement = {0.0, -forward * 10.0, 0.5};  // forward metres, 5 cm up
    ASSERT_TRUE(walk.Add(frame, CImage()));
  }
  // Facing +x: the figure moves along x.
  const Vector3 two = OffsetUntilFrame(&walk, 1, 0, 2);
  EXPECT_NEAR(two.x, 3.0, 1e-12);
  EXPECT_NEAR(two.y, 0.0, 1e-12);
  EXPECT_NEAR(two.z, 0.1, 1e-12);
  EXPECT_EQ(OffsetUntilFrame(&walk, 1, 0, 0), Vector3());
  // Frame numbers beyond the animation stop at its end, as a cursor would.
  const Vector3 whole = OffsetOfAnimation(&walk, 0, -1);
  EXPECT_NEAR(whole.y, -7.0, 1e-12);
  EXPECT_EQ(OffsetUntilFrame(&walk, 0, -1, 21), whole);
  EXPECT_EQ(OffsetUntilFrame(nullptr, 0, 1, 5), Vector3());
  EXPECT_EQ(ClampFrame(&walk, 21), 2);
  EXPECT_EQ(ClampFrame(&walk, -3), 0);
  EXPECT_EQ(ClampFrame(nullptr, 7), 0);
  // The cursor moves the same.
  CAnimPos cursor(&walk, 0, -1, 0, 1.0);
  Vector3 at;
  cursor.Advance(1000, at);
  EXPECT_EQ(at, whole);
}

TEST_F(ActionCycleTest, TheDecisionRecordKeepsTheFirstBest) {
  DecisionRecord record;
  EXPECT_TRUE(record.IsEmpty());
  EXPECT_FALSE(record.Offer(DecisionRecord::kKeep, -1.0));
  EXPECT_TRUE(record.Offer(DecisionRecord::kStand, 0.05));
  EXPECT_FALSE(record.Offer(DecisionRecord::kReceive, 0.05));  // a tie keeps the earlier
  EXPECT_TRUE(record.Offer(DecisionRecord::kPass, 0.4, 7, 2, -3));
  EXPECT_EQ(record.m_kind, DecisionRecord::kPass);
  EXPECT_EQ(record.m_sub, 7);
  EXPECT_EQ(record.m_pointY, -3);
}

// The server sends a player when his animation changes visibly and when his
// timer runs out, high priority near the ball.
TEST_F(ActionCycleTest, NetworkUpdatesOfAPlayer) {
  Match().m_networkMode = kNetworkServer;
  CPlayer& p = *m_player;
  m_ground.PlaceBall(p.m_position + Vector3(1, 0, 0));
  p.SetAnimation(std::uint32_t(kAnimRun), 0.0, 1.0, 1.0);
  ASSERT_EQ(m_host.m_playerUpdates.size(), 1u);
  EXPECT_TRUE(m_host.m_highPriority[0]);
  EXPECT_DOUBLE_EQ(p.m_updateTimer.m_value, 0.5);
  const PlayerUpdate& sent = m_host.m_playerUpdates[0];
  EXPECT_EQ(sent.animationId, kAnimRun);
  EXPECT_EQ(sent.team, 0);
  EXPECT_EQ(sent.playerIndex, 6);
  struct Case {
    std::uint32_t animation;
    double dx, dy, scale;
    bool sends;
  };
  const Case cases[] = {
      {kAnimRun, 0.0, 1.0, 1.0, false},   {kAnimRun, 0.15, 0.99, 1.0, false}, {kAnimRun, 0.6, 0.8, 1.0, true},
      {kAnimRun, 0.6, 0.8, 1.25, true},   {kAnimWalk, 0.6, 0.8, 1.25, true},
  };
  std::size_t count = 1;
  for (const Case& c : cases) {
    p.SetAnimation(c.animation, c.dx, c.dy, c.scale);
    if (c.sends) ++count;
    EXPECT_EQ(m_host.m_playerUpdates.size(), count) << c.animation << " " << c.dx << " " << c.scale;
  }
  // Far from the ball: low priority, the next one after up to a second.
  m_ground.PlaceBall(p.m_position + Vector3(0, 6.5, 0));
  p.SendUpdate();
  EXPECT_FALSE(m_host.m_highPriority.back());
  EXPECT_DOUBLE_EQ(p.m_updateTimer.m_value, 0.75);
  m_ground.PlaceBall(p.m_position + Vector3(0, 20, 0));
  p.SendUpdate();
  EXPECT_DOUBLE_EQ(p.m_updateTimer.m_value, 1.0);
}

TEST_F(ActionCycleTest, AClientTakesOnlySoundPlayerUpdates) {
  CPlayer& p = *m_player;
  PlayerUpdate good;
  good.sequence = 5;
  good.position = {1.0f, 2.0f, 0.0f};
  good.direction = {0.0f, 2.0f};
  good.timeScale = 0.5f;
  good.frame = 3;
  good.animationId = kAnimRun;
  good.team = 0;
  good.playerIndex = 6;
  good.bookings = 1;
  ASSERT_TRUE(p.ApplyUpdate(good));
  EXPECT_EQ(p.m_position, Vector3(1, 2, 0));
  EXPECT_EQ(p.m_cursor.m_animation, MatchAnimation(kAnimRun));
  EXPECT_EQ(p.m_cursor.m_frame, 3);
  EXPECT_EQ(p.m_cursor.m_direction[1], 1.0);  // normalised
  EXPECT_EQ(p.m_bookings, 1);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto with = [&](auto change) {
    PlayerUpdate u = good;
    u.sequence = 9;
    change(u);
    return u;
  };
  const std::pair<const char*, PlayerUpdate> bad[] = {
      {"older", with([](PlayerUpdate& u) { u.sequence = 4; })},
      {"another player", with([](PlayerUpdate& u) { u.playerIndex = 7; })},
      {"another team", with([](PlayerUpdate& u) { u.team = 1; })},
      {"no such animation", with([](PlayerUpdate& u) { u.animationId = 49; })},
      {"animation 0", with([](PlayerUpdate& u) { u.animationId = 0; })},
      {"frame beyond it", with([](PlayerUpdate& u) { u.frame = 8; })},
      {"position not a number", with([&](PlayerUpdate& u) { u.position[2] = nan; })},
      {"direction not a number", with([&](PlayerUpdate& u) { u.direction[0] = nan; })},
      {"time scale 0", with([](PlayerUpdate& u) { u.timeScale = 0.0f; })},
      {"time scale not a number", with([&](PlayerUpdate& u) { u.timeScale = nan; })},
      {"three bookings", with([](PlayerUpdate& u) { u.bookings = 3; })},
  };
  for (const auto& [name, update] : bad) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(p.ApplyUpdate(update));
    EXPECT_EQ(p.m_position, Vector3(1, 2, 0));
    EXPECT_EQ(p.m_cursor.m_frame, 3);
    EXPECT_EQ(p.m_lastUpdateSequence, 5u);
  }
  // An equal sequence number is applied again.
  PlayerUpdate again = good;
  again.position[0] = 4.0f;
  EXPECT_TRUE(p.ApplyUpdate(again));
  EXPECT_EQ(p.m_position.x, 4.0);
}

}  // namespace
