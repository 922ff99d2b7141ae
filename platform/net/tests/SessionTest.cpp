// The session layer on the loopback interface.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/net/Blocking.h"
#include "platform/net/tests/SessionFixture.h"

namespace {

using namespace nettest;

std::vector<std::uint8_t> Bytes(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}

TEST(Session, JoinedPlayersExchangeWholeDatagramsAndTheHostSeesTheNewPlayer) {
  Pair pair;
  ASSERT_TRUE(pair.ok);
  EXPECT_NE(pair.hostPlayer, pair.clientPlayer);

  // The host is told of the player that joined; the joiner is not told of
  // the host's player, which was there before it.
  const Got notice = ReceiveWithin(pair.host);
  ASSERT_EQ(notice.hr, DP_OK);
  EXPECT_EQ(notice.from, DPID_SYSMSG);
  EXPECT_EQ(notice.SystemType(), DPSYS_CREATEPLAYERORGROUP);
  ASSERT_EQ(notice.bytes.size(), kSystemMessageSize);
  EXPECT_EQ(notice.bytes[4], pair.clientPlayer);

  // Sizes from one byte to the largest message arrive whole, both ways, and
  // "to all" never comes back to the sender.
  for (std::size_t size : {std::size_t{1}, std::size_t{5285}, std::size_t{Session::kMaxMessageSize}}) {
    const auto up = Bytes(size, 1);
    const auto down = Bytes(size, 2);
    ASSERT_EQ(pair.client->Send(pair.clientPlayer, DPID_ALLPLAYERS, up.data(), up.size()), DP_OK);
    ASSERT_EQ(pair.host.Send(pair.hostPlayer, DPID_ALLPLAYERS, down.data(), down.size()), DP_OK);
    const Got atHost = ReceiveWithin(pair.host);
    const Got atClient = ReceiveWithin(*pair.client);
    ASSERT_EQ(atHost.hr, DP_OK) << size;
    EXPECT_EQ(atHost.from, pair.clientPlayer);
    EXPECT_EQ(atHost.bytes, up);
    ASSERT_EQ(atClient.hr, DP_OK) << size;
    EXPECT_EQ(atClient.from, pair.hostPlayer);
    EXPECT_EQ(atClient.bytes, down);
  }
  EXPECT_EQ(ReceiveWithin(pair.host, 100).hr, DPERR_NOMESSAGES);
  EXPECT_EQ(ReceiveWithin(*pair.client, 100).hr, DPERR_NOMESSAGES);

  const auto big = Bytes(Session::kMaxMessageSize + 1, 3);
  EXPECT_EQ(pair.client->Send(pair.clientPlayer, DPID_ALLPLAYERS, big.data(), big.size()), DPERR_SENDTOOBIG);
  // A program sends only as its own player.
  EXPECT_EQ(pair.client->Send(pair.hostPlayer, DPID_ALLPLAYERS, big.data(), 4), DPERR_INVALIDPLAYER);
}

TEST(Session, ReceiveReportsTheSizeItNeedsAndKeepsTheMessage) {
  Pair pair;
  ASSERT_TRUE(pair.ok);
  ASSERT_EQ(ReceiveWithin(pair.host).SystemType(), DPSYS_CREATEPLAYERORGROUP);
  const auto bytes = Bytes(300, 9);
  ASSERT_EQ(pair.client->Send(pair.clientPlayer, DPID_ALLPLAYERS, bytes.data(), bytes.size()), DP_OK);
  std::uint32_t count = 0;
  ASSERT_EQ(WaitFor([&] { return Succeeded(pair.host.GetMessageCount(pair.hostPlayer, &count)) && count == 1; },
                    2000, nullptr),
            WaitResult::kDone);
  std::vector<std::uint8_t> small(10);
  std::uint32_t size = static_cast<std::uint32_t>(small.size());
  PlayerId from = 0, to = 0;
  EXPECT_EQ(pair.host.Receive(&from, &to, small.data(), &size), DPERR_BUFFERTOOSMALL);
  EXPECT_EQ(size, 300u);
  pair.host.GetMessageCount(pair.hostPlayer, &count);
  EXPECT_EQ(count, 1u);
  std::vector<std::uint8_t> enough(size);
  EXPECT_EQ(pair.host.Receive(&from, &to, enough.data(), &size), DP_OK);
  EXPECT_EQ(enough, bytes);
}

TEST(Session, LanDiscoveryFindsTheSessionByApplicationAndTellsItsName) {
  Session host(LoopbackSettings());
  Connection ipx;
  ipx.provider = ServiceProvider::kIpx;
  ASSERT_EQ(host.InitializeConnection(ipx), DP_OK);
  ASSERT_EQ(host.Host(Desc("Brisolde"), nullptr), DP_OK);

  Session seeker(LoopbackSettings(host.LocalPort()));
  ASSERT_EQ(seeker.InitializeConnection(ipx), DP_OK);
  std::vector<SessionDesc> found;
  ASSERT_EQ(seeker.EnumSessions(kApplication, true, nullptr, &found), DP_OK);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "Brisolde");
  EXPECT_EQ(found[0].maxPlayers, 2u);
  EXPECT_EQ(found[0].currentPlayers, 1u);

  // Another application's sessions stay hidden.
  Session other(LoopbackSettings(host.LocalPort()));
  ASSERT_EQ(other.InitializeConnection(ipx), DP_OK);
  EXPECT_EQ(other.EnumSessions(*Guid::Parse("{00000000-0000-0000-0000-000000000001}"), true, nullptr, &found),
            DPERR_NOSESSIONS);
}

TEST(Session, AThirdProgramIsRefused) {
  Pair pair;
  ASSERT_TRUE(pair.ok);
  const std::string address = "127.0.0.1:" + std::to_string(pair.host.LocalPort());

  // Asked for open sessions only, the full one is not offered...
  Session third(LoopbackSettings(pair.host.LocalPort()));
  Connection tcp;
  tcp.provider = ServiceProvider::kTcpIp;
  tcp.address = address;
  ASSERT_EQ(third.InitializeConnection(tcp), DP_OK);
  std::vector<SessionDesc> found;
  EXPECT_EQ(third.EnumSessions(kApplication, true, nullptr, &found), DPERR_NOSESSIONS);
  // ...and joining it anyway is refused.
  HRESULT hr = DP_OK;
  PlayerId player = 0;
  EXPECT_EQ(pair.Join(address, &player, &hr), nullptr);
  EXPECT_EQ(hr, DPERR_SESSIONFULL);

  // When the second program leaves, its place is free again.
  pair.client->Close();
  pair.client.reset();
  EXPECT_NE(pair.Join(address, &player, &hr), nullptr) << hr;
}

TEST(Session, LeavingAndFallingSilentAreBothNoticed) {
  {
    Pair pair;
    ASSERT_TRUE(pair.ok);
    ASSERT_EQ(ReceiveWithin(pair.host).SystemType(), DPSYS_CREATEPLAYERORGROUP);
    pair.client->Close();
    const Got left = ReceiveWithin(pair.host);
    EXPECT_EQ(left.from, DPID_SYSMSG);
    EXPECT_EQ(left.SystemType(), DPSYS_DESTROYPLAYERORGROUP);
  }
  {
    // A program that vanishes without a word is gone after the time-out...
    Pair pair;
    ASSERT_TRUE(pair.ok);
    ASSERT_EQ(ReceiveWithin(pair.host).SystemType(), DPSYS_CREATEPLAYERORGROUP);
    pair.client->DropWithoutLeaving();
    EXPECT_EQ(ReceiveWithin(pair.host, 100).hr, DPERR_NOMESSAGES);  // not before it
    EXPECT_EQ(ReceiveWithin(pair.host).SystemType(), DPSYS_DESTROYPLAYERORGROUP);
  }
  {
    // ...and a host that vanishes ends the session for the one who joined.
    Pair pair;
    ASSERT_TRUE(pair.ok);
    pair.host.DropWithoutLeaving();
    const Got gone = ReceiveWithin(*pair.client);
    EXPECT_EQ(gone.SystemType(), DPSYS_DESTROYPLAYERORGROUP);
    EXPECT_EQ(gone.bytes[4], pair.hostPlayer);
    const std::uint8_t byte = 1;
    EXPECT_EQ(pair.client->Send(pair.clientPlayer, DPID_ALLPLAYERS, &byte, 1), DPERR_CONNECTIONLOST);
  }
}

TEST(Session, KeepAliveHoldsAQuietSession) {
  Pair pair;
  ASSERT_TRUE(pair.ok);
  ASSERT_EQ(ReceiveWithin(pair.host).SystemType(), DPSYS_CREATEPLAYERORGROUP);
  // Three time-outs without a message of the game's own.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_EQ(ReceiveWithin(pair.host, 10).hr, DPERR_NOMESSAGES);
  EXPECT_EQ(ReceiveWithin(*pair.client, 10).hr, DPERR_NOMESSAGES);
}

TEST(Session, BlockingStepsEndInTimeOrWhenCancelled) {
  Connection tcp;
  tcp.provider = ServiceProvider::kTcpIp;
  // Nobody hosts on this port: the search ends after its time.
  Session nobody(LoopbackSettings(1));
  tcp.address = "127.0.0.1:1";
  ASSERT_EQ(nobody.InitializeConnection(tcp), DP_OK);
  std::vector<SessionDesc> found;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(nobody.EnumSessions(kApplication, true, nullptr, &found), DPERR_NOSESSIONS);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

  // Escape during the search: the pump says so and the search ends at once.
  Session cancelled(LoopbackSettings(1));
  ASSERT_EQ(cancelled.InitializeConnection(tcp), DP_OK);
  int pumps = 0;
  EXPECT_EQ(cancelled.EnumSessions(kApplication, true, [&] { return ++pumps < 3; }, &found), DPERR_USERCANCEL);
  EXPECT_EQ(pumps, 3);

  // A serial connection without a port fails before anything is opened.
  Session serial(LoopbackSettings());
  Connection line;
  line.provider = ServiceProvider::kSerial;
  line.comPort = 0;
  EXPECT_EQ(serial.InitializeConnection(line), DPERR_INVALIDPARAMS);

  // Addresses that cannot name a host.
  for (const char* address : {"127.0.0.1:0", "127.0.0.1:70000", ":28540", "127.0.0.1:x"}) {
    Session bad(LoopbackSettings());
    tcp.address = address;
    ASSERT_EQ(bad.InitializeConnection(tcp), DP_OK);
    EXPECT_EQ(bad.EnumSessions(kApplication, true, nullptr, &found), DPERR_INVALIDPARAMS) << address;
  }
}

// A program that does not read while a peer floods it with the largest
// messages holds no more of them than its budget, and takes new ones again
// once it has read.
TEST(Session, AFloodHeldForAProgramThatDoesNotReadStaysWithinItsBudget) {
  Pair pair;
  ASSERT_TRUE(pair.ok);
  constexpr std::uint32_t kFits = InboundQueue::kMaxDatagramBytes / Session::kMaxMessageSize;
  const auto big = Bytes(Session::kMaxMessageSize, 5);
  for (std::uint32_t i = 0; i < kFits + 40; ++i) {
    ASSERT_EQ(pair.client->Send(pair.clientPlayer, DPID_ALLPLAYERS, big.data(), big.size()), DP_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the socket's buffer keeps up
  }
  std::uint32_t count = 0;
  WaitFor([&] { return Succeeded(pair.host.GetMessageCount(pair.hostPlayer, &count)) && count >= 1 + kFits; }, 2000,
          nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // what is still under way arrives
  pair.host.GetMessageCount(pair.hostPlayer, &count);
  EXPECT_LE(count, 1 + kFits) << "the join notice and the datagrams that fit";
  EXPECT_GE(count, 1 + kFits / 2) << "the flood arrived";
  for (std::uint32_t i = 0; i < count; ++i) ASSERT_EQ(ReceiveWithin(pair.host).hr, DP_OK);
  const std::uint8_t byte = 4;
  ASSERT_EQ(pair.client->Send(pair.clientPlayer, DPID_ALLPLAYERS, &byte, 1), DP_OK);
  EXPECT_EQ(ReceiveWithin(pair.host).bytes, std::vector<std::uint8_t>{4});
}

TEST(Session, InjectedFaultsLoseAndDuplicateArrivingDatagrams) {
  Pair pair;
  ASSERT_TRUE(pair.ok);
  ASSERT_EQ(ReceiveWithin(pair.host).SystemType(), DPSYS_CREATEPLAYERORGROUP);
  const std::uint8_t byte = 7;

  FaultConfig twice;
  twice.duplication = 1.0;
  pair.host.SetFaults(twice);
  ASSERT_EQ(pair.client->Send(pair.clientPlayer, DPID_ALLPLAYERS, &byte, 1), DP_OK);
  EXPECT_EQ(ReceiveWithin(pair.host).bytes, std::vector<std::uint8_t>{7});
  EXPECT_EQ(ReceiveWithin(pair.host).bytes, std::vector<std::uint8_t>{7});

  FaultConfig lost;
  lost.loss = 1.0;
  pair.host.SetFaults(lost);
  ASSERT_EQ(pair.client->Send(pair.clientPlayer, DPID_ALLPLAYERS, &byte, 1), DP_OK);
  EXPECT_EQ(ReceiveWithin(pair.host, 200).hr, DPERR_NOMESSAGES);
}

}  // namespace

namespace {

TEST(SessionProtocol, PacketsReadBackAndAnyOtherLengthIsRefused) {
  using namespace nettest;
  using namespace platform::net::protocol;
  namespace protocol = platform::net::protocol;
  const Guid instance = *Guid::Parse("{00000000-0000-0000-0000-0000000000AA}");
  const std::vector<protocol::Packet> packets = {
      EnumRequest{kApplication},
      EnumReply{kApplication, instance, 1, 2, "Brisolde"},
      JoinRequest{kApplication, instance, 77},
      JoinAccept{instance, 77, 0x1234, 2, {1, 3}},
      JoinRefused{instance, 77, JoinRefused::kFull},
      Alive{0x1234, 2},
      Roster{0x1234, {1, 2}},
      Leave{0x1234},
  };
  for (const protocol::Packet& packet : packets) {
    std::vector<std::uint8_t> bytes = Encode(packet);
    const auto parsed = Parse(bytes);
    ASSERT_TRUE(parsed) << packet.index();
    EXPECT_EQ(Encode(*parsed), bytes);
    bytes.push_back(0);
    EXPECT_FALSE(Parse(bytes)) << "one byte more, type " << packet.index();
    bytes.resize(bytes.size() - 2);
    EXPECT_FALSE(Parse(bytes)) << "one byte less, type " << packet.index();
  }
  // A data packet's payload is the rest, however long; its header is not optional.
  const std::uint8_t payload[] = {9, 8, 7};
  std::vector<std::uint8_t> data = Encode(Data{5, 2, 0, payload});
  const auto parsed = Parse(data);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(std::get<Data>(*parsed).payload.size(), 3u);
  data.resize(kDataOverhead - 1);
  EXPECT_FALSE(Parse(data));
  // Another magic is another protocol.
  std::vector<std::uint8_t> other = Encode(Leave{1});
  other[0] ^= 1;
  EXPECT_FALSE(Parse(other));
}

}  // namespace
