// The match object on the training ground: what it asks of its host and
// when, the event log's lines, the depth sort that ends every frame, the
// watchdog, and that a match depends on nothing but its settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "soccer/ai/Ball.h"
#include "soccer/ai/Player.h"
#include "soccer/match/MatchRecord.h"
#include "soccer/match/MatchRunner.h"
#include "soccer/match/Team.h"
#include "soccer/match/tests/MatchFixture.h"
#include "soccer/match/tests/TrainingGround.h"
#include "soccer/rules/State.h"

namespace matchtest {

// A restart-like state: the ball is not in play and it is not open play.
class WaitingState : public CState {
 public:
  using CState::CState;
  CAction* GetAction(CPlayer*, std::int32_t&) override { return nullptr; }
};

// Open play as far as the match and the watchdog ask.
class PlayingState : public CState {
 public:
  using CState::CState;
  CAction* GetAction(CPlayer*, std::int32_t&) override { return nullptr; }
  bool IsOpenPlay() override { return true; }
  bool IsBallInPlay() override { return true; }
};

// Writes down every request in order.
class RecordingHost : public CMatchHost {
 public:
  void OnBallOwnerChanged() override { m_calls.push_back("owner"); }
  void FollowBall(double dt) override {
    ++m_follows;
    m_lastDt = dt;
  }
  void ShowMessage(int number, int ms) override {
    m_calls.push_back("message " + std::to_string(number) + " " + std::to_string(ms));
  }
  void PlaySound(const Sound& sound) override {
    m_calls.push_back("sound " + sound.name + (sound.loop ? " loop " : " once ") + std::to_string(sound.durationMs));
  }
  void SendStateChange() override { m_calls.push_back("send state"); }
  void SendBallUpdate(const BallUpdate&) override { m_calls.push_back("send ball"); }
  void SendPeriodicUpdate() override { m_calls.push_back("send update"); }
  void SendStatistics() override { m_calls.push_back("send statistics"); }
  void SendScorer(int team) override { m_calls.push_back("send scorer " + std::to_string(team)); }
  void SendHalf(int half) override { m_calls.push_back("send half " + std::to_string(half)); }
  int OpenStatisticsDialog(bool final) override {
    m_calls.push_back(final ? "dialog final" : "dialog half-time");
    return final ? kDialogPending : kDialogContinue;
  }
  void OnMatchEvent(const std::string& line) override { m_events.push_back(line); }
  void FillFormationChooser() override { m_calls.push_back("formations"); }
  void AddScorer(int team, const std::string& text) override {
    m_calls.push_back("scorer " + std::to_string(team) + " " + text);
  }
  void ClearScorerLists() override { m_calls.push_back("clear scorers"); }
  void SetStatisticsTexts(const StatisticsLines& lines) override { m_statistics = lines; }
  void SendSubstitutionRequest(int benchIndex, int fieldIndex) override {
    m_calls.push_back("send substitution " + std::to_string(benchIndex) + " " + std::to_string(fieldIndex));
  }
  void SendFormation(int formation) override { m_calls.push_back("send formation " + std::to_string(formation)); }
  void SendStrategy(int ownHalf, int opponentHalf, int reaction) override {
    m_calls.push_back("send strategy " + std::to_string(ownHalf) + std::to_string(opponentHalf) +
                      std::to_string(reaction));
  }

  // The calls since the last look.
  std::vector<std::string> Take() { return std::exchange(m_calls, {}); }

  std::vector<std::string> m_calls;
  std::vector<std::string> m_events;
  StatisticsLines m_statistics;
  int m_follows = 0;
  double m_lastDt = 0.0;
};

using Calls = std::vector<std::string>;

TEST(Match, AsksItsHostAtTheSamePointsAsTheProgramDid) {
  RecordingHost host;
  TrainingGround ground(1, &host);
  CMatch& m = ground.Match();
  // A new match empties the scorer lists; the formations are listed before
  // the teams choose theirs.
  EXPECT_EQ(host.Take(), (Calls{"clear scorers", "formations", "message 8 0"}));

  // Every update ends with the camera's chance to follow the ball; the first
  // one sends the statistics lines.
  ground.Run(3, 40);
  EXPECT_EQ(host.m_follows, 3);
  EXPECT_DOUBLE_EQ(host.m_lastDt, 0.04);
  EXPECT_EQ(host.m_statistics, m.Statistics());
  EXPECT_NE(host.m_statistics[0], "");

  CPlayer& striker = ground.Player(1, 9);
  ground.Place(striker, m.m_ball->m_position);
  m.SetBallOwner(&striker, false);
  m.SetBallOwner(nullptr, false);
  EXPECT_EQ(host.Take(), (Calls{"owner", "owner"}));

  m.m_lastToucher = &striker;
  m.OnGoal(CTeam::kDefendsNearGoal);
  // The kick-off that follows makes sure the ball is loose.
  EXPECT_EQ(host.Take(), (Calls{"owner", "sound GOAL.WAV loop 4000", "scorer 1 " + m.ScorerTexts(1)[0], "owner"}));

  // The whistle, then the half-time dialog, which answers at once: the second
  // half starts; the final one answers later, and the match is over.
  m.m_matchClock.m_value = 150.0;
  m.EndHalf();
  EXPECT_EQ(host.Take(), (Calls{"owner", "sound WHISTLE.WAV once 0", "dialog half-time"}));
  EXPECT_EQ(m.m_matchClock.m_value, 180.0);
  EXPECT_FALSE(m.IsOver());
  m.EndHalf();
  EXPECT_EQ(host.Take(), (Calls{"owner", "sound WHISTLE.WAV once 0", "dialog final"}));
  EXPECT_TRUE(m.IsOver());
  // Every event line went to the host as it was written.
  EXPECT_EQ(host.m_events, m.Events().Lines());
}

TEST(Match, OnlyANetworkServerSends) {
  RecordingHost host;
  TrainingGround ground(1, &host);
  CMatch& m = ground.Match();
  m.m_networkMode = kNetworkServer;
  host.Take();
  m.SetState(std::make_unique<WaitingState>(&m), true);
  EXPECT_EQ(host.Take(), Calls{"send state"});
  m.SetBallOwner(nullptr, false);
  EXPECT_EQ(host.Take(), (Calls{"owner", "send ball"}));
  // The first frame finds both the network timer and the statistics timer
  // run out; a second later only the network timer has, and the ball has
  // sent itself twice, every half second.
  ground.Run(1);
  EXPECT_EQ(host.Take(), (Calls{"send update", "send statistics"}));
  ground.Run(50);
  EXPECT_EQ(host.Take(), (Calls{"send ball", "send ball", "send update"}));
  m.m_lastToucher = &ground.Player(0, 5);
  m.OnGoal(CTeam::kDefendsFarGoal);
  // The kick-off state loosens and stops the ball, each change sent, and
  // is sent itself.
  EXPECT_EQ(host.Take(), (Calls{"owner", "send ball", "sound GOAL.WAV loop 4000", "scorer 0 " + m.ScorerTexts(0)[0],
                                "send scorer 0", "owner", "send ball", "send ball", "send state"}));
  m.EndHalf();
  EXPECT_EQ(host.Take(), (Calls{"owner", "send ball", "sound WHISTLE.WAV once 0", "send state", "send statistics",
                                "send half 1", "dialog half-time", "send ball", "send state"}));
}

TEST(Match, SubstitutionRequestsAreCheckedKeptAndGivenBack) {
  RecordingHost host;
  TrainingGround ground(1, &host);
  CMatch& m = ground.Match();
  m.m_humanTeam = 0;
  const int reserves = ground.Team(0).ReserveCount();
  ASSERT_GE(reserves, 2);
  struct Case {
    int team, bench, field;
    bool taken;
  } cases[] = {
      {2, 0, 1, false},         // no such team
      {0, -1, 1, false},        // nobody on the bench there
      {0, reserves, 1, false},  // ...
      {0, 0, 0, false},         // the goalkeeper stays on
      {0, 0, 11, false},        // nobody on the pitch there
      {0, 0, 5, true},          // the local side's request
      {0, 1, 6, false},         // one is under way
      {1, 0, 3, true},          // the other side's (a network client's, on the server)
      {1, 1, 4, false},         // that side has one waiting
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.RequestSubstitution(c.team, c.bench, c.field), c.taken) << c.team << " " << c.bench << " " << c.field;
  }
  EXPECT_EQ(m.m_pendingSubstitutions[0].benchIndex, 0);
  EXPECT_EQ(m.m_pendingSubstitutions[0].fieldIndex, 5);
  EXPECT_TRUE(m.m_substitutionRequested);
  EXPECT_EQ(m.m_substitutionsLeft, 2);

  // A player before the waiting one's leaves: the record follows its man.
  m.OnPlayerRemoved(1, 2);
  EXPECT_EQ(m.m_pendingSubstitutions[1].fieldIndex, 2);
  // The outgoing player himself is sent off: the request cannot be carried
  // out, and the local side gets it back.
  m.OnPlayerRemoved(0, 5);
  EXPECT_FALSE(m.m_pendingSubstitutions[0].IsPending());
  EXPECT_FALSE(m.m_substitutionRequested);
  EXPECT_EQ(m.m_substitutionsLeft, 3);
  // Carried out, a request uses its substitution up for good.
  ASSERT_TRUE(m.RequestSubstitution(0, 1, 4));
  m.SubstitutionCarriedOut(0);
  EXPECT_FALSE(m.m_pendingSubstitutions[0].IsPending());
  EXPECT_FALSE(m.m_substitutionRequested);
  EXPECT_EQ(m.m_substitutionsLeft, 2);
  m.m_substitutionsLeft = 0;
  EXPECT_FALSE(m.RequestSubstitution(0, 0, 2));

  // A network client keeps nothing: it sends its request to the server.
  m.m_substitutionsLeft = 1;
  m.m_networkMode = kNetworkClient;
  host.Take();
  EXPECT_TRUE(m.RequestSubstitution(0, 1, 7));
  EXPECT_EQ(host.Take(), Calls{"send substitution 1 7"});
  EXPECT_FALSE(m.m_pendingSubstitutions[0].IsPending());
  EXPECT_TRUE(m.m_substitutionRequested);
  EXPECT_EQ(m.m_substitutionsLeft, 0);
}

TEST(Match, FormationAndTacticsAreCheckedBeforeTheTeamTakesThem) {
  RecordingHost host;
  TrainingGround ground(1, &host);
  CMatch& m = ground.Match();
  m.m_humanTeam = 0;
  CTeam& team = ground.Team(0);
  ASSERT_EQ(team.PlayerCount(), 11);
  const auto& table = BuiltInFormations();
  int eleven = -1, ten = -1;
  for (int i = 0; i < kBuiltInFormationCount; ++i) {
    if (table[std::size_t(i)].m_playerCount == 11 && std::string(table[std::size_t(i)].m_name) != team.m_formation.m_name)
      eleven = i;
    if (table[std::size_t(i)].m_playerCount == 10) ten = i;
  }
  ASSERT_GE(eleven, 0);
  ASSERT_GE(ten, 0);
  for (int bad : {-1, kBuiltInFormationCount, ten}) EXPECT_FALSE(m.ChooseFormation(0, bad)) << bad;
  EXPECT_FALSE(m.ChooseFormation(2, eleven));
  EXPECT_TRUE(m.ChooseFormation(0, eleven));
  EXPECT_STREQ(team.m_formation.m_name, table[std::size_t(eleven)].m_name);

  EXPECT_FALSE(m.ChooseTactics(0, 2, 0, 0));
  EXPECT_FALSE(m.ChooseTactics(0, 0, -1, 0));
  EXPECT_TRUE(m.ChooseTactics(0, 1, 0, 1));
  EXPECT_EQ(team.m_tacticsOwnHalf, 1);
  EXPECT_EQ(team.m_tacticsOpponentHalf, 0);
  EXPECT_EQ(team.m_reaction, 1);

  // A network client sends them instead.
  m.m_networkMode = kNetworkClient;
  host.Take();
  EXPECT_TRUE(m.ChooseFormation(0, eleven));
  EXPECT_TRUE(m.ChooseTactics(0, 0, 1, 0));
  EXPECT_EQ(host.Take(), (Calls{"send formation " + std::to_string(eleven), "send strategy 010"}));
  EXPECT_EQ(team.m_tacticsOwnHalf, 1);
}

TEST(Match, EventLogLines) {
  TrainingGround ground;
  CMatch& m = ground.Match();
  CPlayer& defender = ground.Player(0, 2);
  CPlayer& forward = ground.Player(1, 9);
  const std::string home = m.TeamText(0, 0), away = m.TeamText(0, 1);
  ground.Run(12);
  // 40 s of a six-minute match show as 10:00.
  m.m_matchClock.m_value = 40.0;

  m.SetState(std::make_unique<WaitingState>(&m), true);
  m.m_lastToucher = &defender;
  m.OnBallOverGoalLine(CTeam::kDefendsNearGoal, Vector3(10.0, -0.3, 0.0));
  m.OnBallOverGoalLine(CTeam::kDefendsNearGoal, Vector3(-10.0, -0.3, 0.0));
  m.OnBallOverTouchLine(Vector3(32.0, 40.25, 0.0));
  m.m_lastToucher = &forward;
  m.OnBallOverGoalLine(CTeam::kDefendsNearGoal, Vector3(3.0, -0.3, 0.0));
  m.OnGoal(CTeam::kDefendsNearGoal);
  m.EndHalf();

  const std::vector<std::string> expected = {
      "    12 10:00 state matchtest::WaitingState",
      "    12 10:00 corner " + away + " right",
      "    12 10:00 state CStateCorner",
      "    12 10:00 corner " + away + " left",
      "    12 10:00 state CStateCorner",
      "    12 10:00 throw-in " + away + " 32.0 40.2",
      "    12 10:00 state CStateThrowIn",
      "    12 10:00 goal-kick " + home + " right",
      "    12 10:00 state CStateOut",
      "    12 10:00 goal " + away + " " + forward.Name() + " (11)",
      "    12 10:00 state CStateCenterKick",
      "    12 10:00 state CStateEnd",
      "    12 10:00 end-of-half 1",
      "    12 45:00 state CStateStart",
  };
  EXPECT_EQ(m.Events().Lines(), expected);
  EXPECT_EQ(m.m_corners[1], 2);
  EXPECT_EQ(m.m_throwIns[1], 1);
  EXPECT_EQ(m.m_goalKicks[0], 1);
  EXPECT_EQ(m.m_stateEntries.at("matchtest::WaitingState"), 1);
}

// Only a claim that gets the ball sends its team forward and the other back.
TEST(Match, ARefusedClaimMovesNoTeam) {
  TrainingGround ground;
  CMatch& m = ground.Match();
  CTeam& home = ground.Team(0);
  CTeam& away = ground.Team(1);
  CPlayer& near = ground.Player(0, 5);
  CPlayer& far = ground.Player(1, 5);
  ground.PlaceBall(Vector3(0.0, 50.0, 0.0));
  ground.Place(near, Vector3(0.0, 51.0, 0.0));
  ground.Place(far, Vector3(0.0, 53.0, 0.0));
  home.SetPhase(1, true, false);
  away.SetPhase(1, true, false);
  m.SetBallOwner(&near, true);
  EXPECT_EQ(m.GetBallOwner(), &near);
  EXPECT_EQ(home.m_phase, 2);
  EXPECT_EQ(away.m_phase, 1);
  // From 3 m, after the claim from 1 m in the same frame: refused.
  m.SetBallOwner(&far, true);
  EXPECT_EQ(m.GetBallOwner(), &near);
  EXPECT_EQ(home.m_phase, 2);
  EXPECT_EQ(away.m_phase, 1);
}

// No match is ever left without a state: one that cannot be made changes
// nothing.
TEST(Match, AStateThatCannotBeMadeLeavesTheOldOne) {
  TrainingGround ground;
  CMatch& m = ground.Match();
  m.SetState(std::make_unique<WaitingState>(&m), true);
  CState* waiting = m.GetState();
  const std::uint64_t serial = m.StateSerial();
  const std::size_t lines = m.Events().Lines().size();
  EXPECT_EQ(m.SetState(nullptr, true), nullptr);
  EXPECT_EQ(m.SetState(nullptr, false), nullptr);
  EXPECT_EQ(m.GetState(), waiting);
  EXPECT_EQ(m.StateSerial(), serial);
  EXPECT_EQ(m.Events().Lines().size(), lines);
}

// The frame ends with the sort, so the order the next frame's update walks —
// and the drawing uses — is far to near, equal depths in the order they had.
TEST(Match, EveryFrameEndsWithTheDepthSort) {
  TrainingGround ground;
  CMatch& m = ground.Match();
  std::vector<const CSprite*> appended;
  for (int i = 0; i < m.Sprites().Count(); ++i) appended.push_back(m.Sprites()[i]);
  EXPECT_EQ(m.Sprites()[7], m.m_ball);  // before the first frame: appending order

  ground.Run(1);
  const CSprites& list = m.Sprites();
  ASSERT_EQ(list.Count(), int(appended.size()));
  auto appendedAt = [&](const CSprite* s) { return std::find(appended.begin(), appended.end(), s) - appended.begin(); };
  int ties = 0;
  for (int i = 0; i + 1 < list.Count(); ++i) {
    const double y0 = list[i]->m_position.y, y1 = list[i + 1]->m_position.y;
    ASSERT_GE(y0, y1) << i;
    if (y0 == y1) {
      ++ties;
      EXPECT_LT(appendedAt(list[i]), appendedAt(list[i + 1])) << i;
    }
  }
  EXPECT_GT(ties, 10);  // both teams wait on rows of equal depth
}

// A match is its settings: two matches with one seed played side by side stay
// equal frame by frame, with the screen's look or without it, and whatever
// was played in the process before.
TEST(Match, AMatchDependsOnNothingButItsSettings) {
  auto bringOn = [](TrainingGround& g) {
    for (int t = 0; t < 2; ++t) {
      for (int i = 0; i < 11; ++i) g.Place(g.Player(t, i), Vector3(-20.0 + 4.0 * i, 30.0 + 40.0 * t, 0.0));
    }
  };
  std::vector<std::uint64_t> first;
  {
    TrainingGround a(7), b(7);
    bringOn(a);
    bringOn(b);
    for (int frame = 0; frame < 300; ++frame) {
      a.Run(1);
      b.Run(1);
      ASSERT_EQ(MatchChecksum(a.Match()), MatchChecksum(b.Match())) << frame;
      first.push_back(MatchChecksum(a.Match()));
    }
  }
  {
    TrainingGround other(8);
    bringOn(other);
    other.Run(500);
  }
  // The same match again, now with the palette and the goal pictures of a
  // screen: the figures' colours change, the play does not.
  CMatch coloured;
  ASSERT_TRUE(coloured.Start(TrainingGround::Settings(7), MatchLook{TestPaletteEntries().data(), {}}));
  TrainingGround again(7);
  ASSERT_EQ(MatchChecksum(coloured), MatchChecksum(again.Match()));
  bringOn(again);
  for (int frame = 0; frame < 300; ++frame) {
    again.Run(1);
    ASSERT_EQ(MatchChecksum(again.Match()), first[std::size_t(frame)]) << frame;
  }
}

TEST(Match, WatchdogStopsAMatchThatHangs) {
  struct Case {
    const char* what;
    int state;  // 0 none, 1 a restart-like state, 2 open play, 3 over
    std::int64_t stuckAtFrame;  // at 20 ms a frame; 0: not stuck within 3 x 18000 frames
    const char* reason;
  };
  const Case cases[] = {
      {"no state", 0, 6001, "in no state for more than 120 s"},
      {"a restart that never ends", 1, 6001, "in matchtest::WaitingState for more than 120 s"},
      {"open play that never ends", 2, 54000, "not over after 54000 frames, in matchtest::PlayingState"},
      {"a match that is over", 3, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrainingGround ground;
    CMatch& m = ground.Match();
    if (c.state == 1) m.SetState(std::make_unique<WaitingState>(&m), true);
    if (c.state == 2) m.SetState(std::make_unique<PlayingState>(&m), true);
    if (c.state == 3) {
      m.EndHalf();
      m.EndHalf();
    }
    CWatchdog watchdog(m, 20);
    EXPECT_EQ(watchdog.FrameLimit(), 54000);
    std::int64_t stuckAt = 0;
    while (m.FrameCount() < 60000) {
      m.UpdateMatch(20);
      if (watchdog.Check(m)) {
        stuckAt = m.FrameCount();
        break;
      }
    }
    EXPECT_EQ(stuckAt, c.stuckAtFrame);
    EXPECT_EQ(watchdog.Reason(), c.reason);
  }
}

// A new state restarts the watchdog's count.
TEST(Match, WatchdogCountsFromTheLastStateChange) {
  TrainingGround ground;
  CMatch& m = ground.Match();
  CWatchdog watchdog(m, 20);
  for (int i = 0; i < 5000; ++i) ASSERT_FALSE(watchdog.Check((m.UpdateMatch(20), m)));
  m.SetState(std::make_unique<WaitingState>(&m), true);
  for (int i = 0; i < 5000; ++i) ASSERT_FALSE(watchdog.Check((m.UpdateMatch(20), m))) << i;
}

TEST(Match, RunMatchRecordsTheWholeRun) {
  ASSERT_TRUE(TrainingGround::LoadData());
  RunOptions options;
  options.withEvents = true;
  options.checkEvery = 1000;
  const RunResult run = RunMatch(TrainingGround::Settings(3), options);
  ASSERT_TRUE(run.started);
  const MatchRecord& r = run.record;
  EXPECT_EQ(r.seed, 3u);
  EXPECT_FALSE(r.stuck);
  EXPECT_EQ(r.stuckReason, "");
  // Six minutes of play and the walks before each half.
  EXPECT_GT(r.simulatedSeconds, 360.0);
  EXPECT_DOUBLE_EQ(r.simulatedSeconds, r.frames * 0.02);
  ASSERT_EQ(r.checkpoints.size(), std::size_t(r.frames / 1000));
  EXPECT_EQ(r.checkpoints.back().first, r.frames / 1000 * 1000);
  ASSERT_FALSE(r.events.empty());
  EXPECT_EQ(r.events.front(), "     0 00:00 state CStateStart");
  EXPECT_NE(r.events.back().find("end-of-half 2"), std::string::npos) << r.events.back();
  EXPECT_EQ(r.stateEntries.at("CStateStart"), 2);
  EXPECT_EQ(r.stateEntries.at("CStateEnd"), 2);

  // The same run again gives the same record, apart from the processor time.
  RunResult again = RunMatch(TrainingGround::Settings(3), options);
  again.record.cpuSeconds = r.cpuSeconds;
  EXPECT_EQ(ToJson(again.record), ToJson(r));
  // A frame limit stops it early, and a team that is not there fails the set-up.
  options.frameLimit = 10;
  EXPECT_EQ(RunMatch(TrainingGround::Settings(3), options).record.frames, 10);
  MatchSettings broken = TrainingGround::Settings(3);
  broken.awayTeam = 5;
  EXPECT_FALSE(RunMatch(broken, options).started);
}

}  // namespace matchtest

namespace matchtest {

// The record's JSON: one line, quotes, backslashes and control characters
// escaped, UTF-8 names as they are, the states by name.
TEST(MatchRecord, JsonIsOneLineWithEveryFieldInItsPlace) {
  MatchRecord r;
  r.seed = 42;
  r.teams[0].identifier = "ALD";
  r.teams[0].goals = 2;
  r.teams[0].scorers = {{"J\xc3\xbcrgen \"Jupp\" M\\ller", 11}, {"Tab\tNew\nline\x01", 90}};
  r.teams[0].possession = 62.54;
  r.teams[1].identifier = "BRI";
  r.thirdSeconds[1] = 12.345;
  r.stateEntries = {{"CStateNormal", 3}, {"CStateCorner", 1}};
  r.checksum = 0xABCDEFu;
  r.frames = 18000;
  r.simulatedSeconds = 360.0;
  r.cpuSeconds = 1.23456;
  r.stuck = true;
  r.stuckReason = "in CStateCorner for more than 120 s";
  const std::string json = ToJson(r);
  EXPECT_EQ(json.find('\n'), std::string::npos);
  for (const char* part :
       {"{\"seed\":42,\"teams\":[{\"team\":\"ALD\",\"goals\":2,\"scorers\":[{\"name\":\"J\xc3\xbcrgen \\\"Jupp\\\" M\\\\ller\","
        "\"minute\":11},{\"name\":\"Tab\\tNew\\nline\\u0001\",\"minute\":90}],\"shots\":0",
        "\"possession\":62.5},{\"team\":\"BRI\"", "\"third_seconds\":[0.00,12.35,0.00]",
        "\"states\":{\"CStateCorner\":1,\"CStateNormal\":3}", "\"checksum\":\"0000000000abcdef\"",
        "\"frames\":18000,\"simulated_seconds\":360.000,\"cpu_seconds\":1.235,\"stuck\":true,"
        "\"stuck_reason\":\"in CStateCorner for more than 120 s\"}"}) {
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
  }
  // The recording's text leaves the processor time out and puts events and
  // checkpoints in the order of their frames.
  r.events = {"    10 00:00 state CStateStart", "   700 03:30 goal ALD Someone (04)"};
  r.checkpoints = {{500, 1}, {1000, 2}};
  const std::string text = RecordingText(r);
  EXPECT_EQ(text.substr(0, text.find("record ")),
            "event     10 00:00 state CStateStart\ncheck 500 0000000000000001\n"
            "event    700 03:30 goal ALD Someone (04)\ncheck 1000 0000000000000002\n");
  EXPECT_NE(text.find("\"cpu_seconds\":0.000"), std::string::npos);
  EXPECT_EQ(text.find("\"events\""), std::string::npos);
}

}  // namespace matchtest
