// Two programs' network sides on the loopback interface: connecting, the
// interface state both ways, guaranteed delivery through a poor network,
// damaged messages, retransmission, and closing.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "platform/net/tests/SessionFixture.h"
#include "soccer/net/NetworkSession.h"
#include "soccer/net/Sequence.h"

namespace {

using namespace nettest;

std::uint32_t NowMs() {
  return static_cast<std::uint32_t>(platform::net::MonotonicMs());
}

class RecordingHandler : public INetworkHandler {
 public:
  explicit RecordingHandler(std::string team1 = "", std::string team2 = "") : m_team1(team1), m_team2(team2) {}
  void HandleNetworkMessage(const NetMessage& message) override { m_messages.push_back(message); }
  CDPMsgInterface InterfaceState() override {
    CDPMsgInterface state;
    state.m_team1 = m_team1;
    state.m_team2 = m_team2;
    state.m_halfLength = "5 Minuten";
    return state;
  }
  void OnOtherPlayerLeft() override { ++m_left; }

  template <typename T>
  std::vector<T> All() const {
    std::vector<T> found;
    for (const NetMessage& message : m_messages)
      if (const T* m = std::get_if<T>(&message)) found.push_back(*m);
    return found;
  }

  std::string m_team1, m_team2;
  std::vector<NetMessage> m_messages;
  int m_left = 0;
};

// One program's network side with its own send thread.
struct Side {
  CDirectPlay directPlay;
  CNetworkSession session;
  RecordingHandler handler;
  explicit Side(std::uint16_t hostPort, RecordingHandler h = RecordingHandler())
      : session(directPlay, LoopbackSettings(hostPort)), handler(std::move(h)) {
    session.SetHandler(&handler);
  }
};

ConnectionRequest Tcp(bool server, const std::string& host = "") {
  ConnectionRequest request;
  request.networkGame = true;
  request.isServer = server;
  request.serviceProvider = kProviderTcpIp;
  request.hostName = host;
  return request;
}

// Runs both sides' frames until `done` or the time is up.
bool RunFrames(std::initializer_list<CNetworkSession*> sides, const std::function<bool()>& done, int ms = 3000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    for (CNetworkSession* side : sides) side->ReceiveNetwork(NowMs());
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

struct Game {
  Side server{0, RecordingHandler("Aldenburg", "")};
  std::unique_ptr<Side> client;
  bool ok = false;
  Game() {
    if (!server.session.InitNetwork(Tcp(true), nullptr)) return;
    const std::uint16_t port = server.session.TransportForTests()->LocalPort();
    client = std::make_unique<Side>(port, RecordingHandler("", "Korvalen Nord"));
    ok = client->session.InitNetwork(Tcp(false, "127.0.0.1:" + std::to_string(port)), nullptr);
  }
};

TEST(NetworkSession, TwoProgramsConnectAndSeeEachOthersChoices) {
  Game game;
  ASSERT_TRUE(game.ok);
  EXPECT_EQ(game.server.session.Mode(), kSessionServer);
  EXPECT_EQ(game.server.session.LocalTeam(), 0);
  EXPECT_EQ(game.client->session.Mode(), kSessionClient);
  EXPECT_EQ(game.client->session.LocalTeam(), 1);
  ASSERT_TRUE(RunFrames({&game.server.session, &game.client->session}, [&] {
    return !game.server.handler.All<CDPMsgInterface>().empty() && !game.client->handler.All<CDPMsgInterface>().empty() &&
           game.server.session.Outbox().Empty() && game.client->session.Outbox().Empty();
  }));
  // The client sent its state on joining, the server when the client's player appeared.
  EXPECT_EQ(game.server.handler.All<CDPMsgInterface>().front().m_team2, "Korvalen Nord");
  EXPECT_EQ(game.client->handler.All<CDPMsgInterface>().front().m_team1, "Aldenburg");

  game.client->session.CloseNetwork();
  EXPECT_FALSE(game.client->session.IsConnected());
  ASSERT_TRUE(RunFrames({&game.server.session}, [&] { return game.server.handler.m_left == 1; }));
}

TEST(NetworkSession, GuaranteedMessagesArriveInOrderThroughLossDuplicationAndReordering) {
  Game game;
  ASSERT_TRUE(game.ok);
  FaultConfig poor;
  poor.loss = 0.3;
  poor.duplication = 0.2;
  poor.reordering = 0.2;
  poor.seed = 7;
  game.server.session.TransportForTests()->SetFaults(poor);
  poor.seed = 8;
  game.client->session.TransportForTests()->SetFaults(poor);
  for (std::uint32_t half = 1; half <= 8; ++half) {
    CDPMsgHalf message;
    message.m_value = half;
    game.server.session.SendGuaranteed(message);
  }
  ASSERT_TRUE(RunFrames(
      {&game.server.session, &game.client->session}, [&] { return game.server.session.Outbox().Empty(); }, 10000));
  // Each arrived, perhaps more than once; a message is first seen only after
  // all before it. A late repeat of an earlier one (a resend still on its way)
  // carries that message's own number, by which a receiver knows it.
  std::vector<std::uint32_t> firstSeen;
  std::map<std::uint32_t, std::uint32_t> sequenceOf;
  for (const CDPMsgHalf& half : game.client->handler.All<CDPMsgHalf>()) {
    EXPECT_TRUE(half.IsGuaranteed());
    if (sequenceOf.count(half.m_value) == 0) {
      EXPECT_EQ(half.m_value, firstSeen.size() + 1) << "first seen out of order";
      firstSeen.push_back(half.m_value);
      sequenceOf[half.m_value] = half.m_sequence;
    } else {
      EXPECT_EQ(half.m_sequence, sequenceOf[half.m_value]);
    }
  }
  EXPECT_EQ(firstSeen, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// The server's network side against a bare session that plays the client byte by byte.
struct RawClient {
  Side server{0, RecordingHandler("Aldenburg", "")};
  std::unique_ptr<Session> peer;
  PlayerId peerPlayer = 0;
  RawClient() {
    if (!server.session.InitNetwork(Tcp(true), nullptr)) return;
    Connection tcp;
    tcp.provider = ServiceProvider::kTcpIp;
    tcp.address = "127.0.0.1:" + std::to_string(server.session.TransportForTests()->LocalPort());
    peer = std::make_unique<Session>(LoopbackSettings());
    std::vector<SessionDesc> found;
    if (Failed(peer->InitializeConnection(tcp)) || Failed(peer->EnumSessions(kSoccerApplicationGuid, true, nullptr, &found)) ||
        Failed(peer->Join(found[0].instance, nullptr)) || Failed(peer->CreatePlayer("p", "P", &peerPlayer)))
      peer.reset();
  }
  void Send(const std::vector<std::uint8_t>& bytes) {
    peer->Send(peerPlayer, DPID_ALLPLAYERS, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  }
  // What the server sent the peer during `ms`, read while the server runs its frames.
  std::vector<std::pair<std::uint32_t, NetMessage>> Collect(int ms) {
    std::vector<std::pair<std::uint32_t, NetMessage>> got;
    RunFrames({&server.session},
              [&] {
                for (;;) {
                  PlayerId from = 0, to = 0;
                  std::uint8_t buffer[512];
                  std::uint32_t size = sizeof buffer;
                  if (Failed(peer->Receive(&from, &to, buffer, &size))) return false;
                  ReadResult result;
                  if (from == DPID_SYSMSG) continue;
                  if (auto m = ReadMessage(buffer, size, &result)) got.emplace_back(NowMs(), *m);
                }
              },
              ms);
    return got;
  }
};

std::vector<CDPMsgAcknowledge> Acks(const std::vector<std::pair<std::uint32_t, NetMessage>>& got) {
  std::vector<CDPMsgAcknowledge> acks;
  for (const auto& [at, message] : got)
    if (const auto* ack = std::get_if<CDPMsgAcknowledge>(&message)) acks.push_back(*ack);
  return acks;
}

TEST(NetworkSession, TheOutboxHeadIsResentUntilAcknowledgedAndThenTheNextGoes) {
  RawClient game;
  ASSERT_TRUE(game.peer);
  // The peer's player appeared: the server puts its interface state in the outbox.
  auto got = game.Collect(60);
  ASSERT_FALSE(game.server.session.Outbox().Empty());
  CDPMsgHalf next;
  next.m_value = 1;
  game.server.session.SendGuaranteed(next);  // behind the interface state
  // Nobody acknowledges: the interface state goes out again and again, about every 50 ms.
  // Counted against the time the collection really took, and not by the gaps
  // between arrivals: on a loaded machine two resends can be read in one poll.
  const std::uint32_t start = NowMs();
  got = game.Collect(400);
  const std::uint32_t span = NowMs() - start;
  for (const auto& [at, message] : got)
    ASSERT_TRUE(std::holds_alternative<CDPMsgInterface>(message)) << "only the head goes out";
  ASSERT_GE(got.size(), 2u) << "the head is resent";
  EXPECT_LE(got.size(), span / 45 + 2) << "not more often than every 50 ms, over " << span << " ms";

  const CDPMsgGeneric& head = Header(got.front().second);
  game.Send(CDPMsgAcknowledge(head.m_id, head.m_sequence).Encode());
  got = game.Collect(300);
  ASSERT_FALSE(got.empty());
  const auto* half = std::get_if<CDPMsgHalf>(&got.back().second);
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(half->m_sequence, next.m_sequence);  // a resent message keeps its first number
  EXPECT_EQ(game.server.session.Outbox().Count(), 1u);
}

TEST(NetworkSession, DamagedMessagesAreDroppedAndNotAcknowledged) {
  RawClient game;
  ASSERT_TRUE(game.peer);
  CDPMsgPause pause = CDPMsgPause::Request(true);
  pause.m_id |= kGuaranteedBit;

  std::vector<std::uint8_t> wrongChecksum = pause.Encode();
  wrongChecksum[0] ^= 1;
  std::vector<std::uint8_t> flippedPayload = pause.Encode();
  flippedPayload[10] ^= 0x40;
  // A valid checksum over the wrong length for its kind.
  CDPMsgStream shortPause;
  shortPause.WriteU8(DPMSG_Pause | kGuaranteedBit);
  shortPause.WriteU32(pause.m_sequence);
  shortPause.WriteU32(1);
  std::vector<std::uint8_t> headerOnly = pause.Encode();
  headerOnly.resize(5);
  for (const auto& bytes : {wrongChecksum, flippedPayload, shortPause.TakeBytes(), headerOnly}) game.Send(bytes);
  auto got = game.Collect(250);
  EXPECT_TRUE(Acks(got).empty());
  EXPECT_TRUE(game.server.handler.m_messages.empty());

  // The same message whole is handed on and acknowledged.
  game.Send(pause.Encode());
  got = game.Collect(250);
  const auto acks = Acks(got);
  ASSERT_EQ(acks.size(), 1u);
  EXPECT_EQ(acks[0].m_acknowledgedId, DPMSG_Pause | kGuaranteedBit);
  EXPECT_EQ(acks[0].m_sequence, pause.m_sequence);
  ASSERT_EQ(game.server.handler.All<CDPMsgPause>().size(), 1u);
  EXPECT_EQ(game.server.handler.All<CDPMsgPause>()[0].m_origin, CDPMsgPause::kFromClient);
}

TEST(NetworkSession, AGuaranteedMessageNumberedZeroIsAcknowledgedAndTheCounterFollowsWhatArrives) {
  RawClient game;
  ASSERT_TRUE(game.peer);
  SetSequenceNumber(10);
  CDPMsgGeneric hello(DPMSG_Hello | kGuaranteedBit, 0);
  game.Send(hello.Encode());
  auto acks = Acks(game.Collect(200));
  ASSERT_EQ(acks.size(), 1u);
  EXPECT_EQ(acks[0].m_sequence, 0u);

  CDPMsgGeneric ready(DPMSG_Ready, 5000);
  game.Send(ready.Encode());
  game.Collect(150);
  EXPECT_EQ(PeekSequenceNumber(), 5001u);
  // A number from days ahead is not believed (nor the message).
  CDPMsgGeneric wild(DPMSG_Ready, 5001 + kMaxSequenceJump + 10);
  game.Send(wild.Encode());
  game.Collect(150);
  EXPECT_EQ(PeekSequenceNumber(), 5001u);
  EXPECT_EQ(game.server.handler.m_messages.size(), 2u);
}

TEST(NetworkSession, ClosingEmptiesOutboxAndQueuesSoTheNextSessionStartsClean) {
  RawClient game;
  ASSERT_TRUE(game.peer);
  for (std::uint32_t i = 1; i <= 3; ++i) {
    CDPMsgHalf half;
    half.m_value = i;
    game.server.session.SendGuaranteed(half);
  }
  game.Collect(100);
  EXPECT_GE(game.server.session.Outbox().Count(), 3u);
  game.server.session.CloseNetwork();
  EXPECT_TRUE(game.server.session.Outbox().Empty());
  EXPECT_EQ(game.server.directPlay.Pending(true) + game.server.directPlay.Pending(false), 0u);
  EXPECT_FALSE(game.server.session.IsConnected());

  // Hosting again works at once and starts with nothing of the last session.
  ASSERT_TRUE(game.server.session.InitNetwork(Tcp(true), nullptr));
  EXPECT_TRUE(game.server.session.Outbox().Empty());
}

TEST(NetworkSession, TheSessionIsFoundByItsNameIgnoringCaseAndOnlyByIt) {
  for (const auto& [name, joins] : std::vector<std::pair<std::string, bool>>{{"bRiSoLdE", true}, {"Brisolde2", false}}) {
    Session host(LoopbackSettings());
    Connection tcp;
    tcp.provider = ServiceProvider::kTcpIp;
    SessionDesc desc = Desc(name);
    desc.application = kSoccerApplicationGuid;
    ASSERT_EQ(host.InitializeConnection(tcp), DP_OK);
    ASSERT_EQ(host.Host(desc, nullptr), DP_OK);
    Side client(host.LocalPort());
    EXPECT_EQ(client.session.InitNetwork(Tcp(false, "127.0.0.1:" + std::to_string(host.LocalPort())), nullptr), joins)
        << name;
    EXPECT_EQ(client.session.IsConnected(), joins);
  }
}

TEST(NetworkSession, ConnectingCanBeCancelledAndFailsCleanly) {
  Side client(1);
  int pumps = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.session.InitNetwork(Tcp(false, "127.0.0.1:1"), [&] { return ++pumps < 2; }));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_FALSE(client.session.IsConnected());

  ConnectionRequest serial;
  serial.networkGame = true;
  serial.isServer = true;
  serial.serviceProvider = kProviderSerial;
  serial.comPort = 0;
  EXPECT_FALSE(client.session.InitNetwork(serial, nullptr));

  // Without a network game there is nothing to connect.
  ConnectionRequest local;
  EXPECT_TRUE(client.session.InitNetwork(local, nullptr));
  EXPECT_EQ(client.session.Mode(), kSessionNone);
}

}  // namespace
