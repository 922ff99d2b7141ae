// Serial lines over a pair of pseudo-terminals: the framing, a session over a
// cable and over two modems, and writes that cannot hang.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "platform/net/SerialLine.h"
#include "platform/net/tests/PtyPair.h"
#include "platform/net/tests/SessionFixture.h"

namespace {

using namespace nettest;

std::vector<Packet> ReceiveAll(SerialLine& line, std::size_t want, int ms = 2000) {
  std::vector<Packet> got;
  WaitFor(
      [&] {
        line.ReceiveReady(&got);
        return got.size() >= want;
      },
      ms, nullptr);
  return got;
}

TEST(SerialLine, FramesCarryEveryByteValueAndDamagedFramesAreDropped) {
  PtyCable cable;
  ASSERT_TRUE(cable.ok());
  std::string error;
  auto a = SerialLine::Open(cable.Device(0), &error);
  auto b = SerialLine::Open(cable.Device(1), &error);
  ASSERT_TRUE(a && b) << error;

  // The frame markers themselves, escapes, and a large packet.
  std::vector<std::vector<std::uint8_t>> packets = {{0xC0}, {0xDB, 0xDC, 0xDD, 0xC0, 0xC0}, {}};
  for (int i = 0; i < 6000; ++i) packets[2].push_back(static_cast<std::uint8_t>(i));
  for (const auto& packet : packets) ASSERT_TRUE(a->SendTo(Endpoint{}, packet.data(), packet.size()));
  const std::vector<Packet> got = ReceiveAll(*b, packets.size());
  ASSERT_EQ(got.size(), packets.size());
  for (std::size_t i = 0; i < packets.size(); ++i) EXPECT_EQ(got[i].bytes, packets[i]);

  // A damaged line delivers nothing wrong; once it is clean again, packets flow.
  // The damage is switched off only once the cable has passed on every byte
  // of the damaged frames, however slowly a loaded machine relays them.
  const long framed = 5 * long(SerialLine::Frame(packets[2].data(), packets[2].size()).size());
  const long before = cable.Relayed();
  cable.CorruptEvery(50);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(a->SendTo(Endpoint{}, packets[2].data(), packets[2].size()));
  std::vector<Packet> damaged;
  WaitFor(
      [&] {
        b->ReceiveReady(&damaged);
        return cable.Relayed() - before >= framed;
      },
      10000, nullptr);
  ASSERT_GE(cable.Relayed() - before, framed);
  b->ReceiveReady(&damaged);
  EXPECT_TRUE(damaged.empty());
  cable.CorruptEvery(0);
  ASSERT_TRUE(a->SendTo(Endpoint{}, packets[1].data(), packets[1].size()));
  const std::vector<Packet> clean = ReceiveAll(*b, 1);
  ASSERT_EQ(clean.size(), 1u);
  EXPECT_EQ(clean[0].bytes, packets[1]);
}

// A line that never ends its frame (noise, or a peer that means harm) costs
// no more than the largest frame; the next good frame arrives.
TEST(SerialLine, AnEndlessFrameIsHeldNoLongerThanTheLargestAndDropped) {
  FrameDecoder decoder;
  std::vector<std::vector<std::uint8_t>> packets;
  const std::vector<std::uint8_t> noise(64 * 1024, 0x55);
  for (int i = 0; i < 16; ++i) {
    decoder.Take(noise.data(), noise.size(), &packets);
    EXPECT_LE(decoder.Held(), SerialLine::kMaxPacket + 4);
  }
  const std::vector<std::uint8_t> packet = {1, 2, 3};
  const std::vector<std::uint8_t> frame = SerialLine::Frame(packet.data(), packet.size());
  decoder.Take(frame.data(), frame.size(), &packets);
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0], packet);
  EXPECT_EQ(decoder.Held(), 0u);
}

TEST(SerialLine, AWriteNobodyTakesEndsWhenTheLineShutsDown) {
  int master = -1, slave = -1;
  char name[128] = {};
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  close(slave);
  std::string error;
  auto line = SerialLine::Open(name, &error);
  ASSERT_TRUE(line) << error;
  // Nobody reads the other end: the write fills the line and waits.
  std::vector<std::uint8_t> packet(60000, 0x11);
  auto sending = std::async(std::launch::async, [&] { return line->SendTo(Endpoint{}, packet.data(), packet.size()); });
  EXPECT_EQ(sending.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  const auto start = std::chrono::steady_clock::now();
  line->Shutdown();
  ASSERT_EQ(sending.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  EXPECT_FALSE(sending.get());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  line.reset();
  close(master);
}

// A host on one end of the line and a program that joins from the other.
void ExpectSessionOverLine(PtyCable& cable, ServiceProvider provider) {
  NetSettings settings = LoopbackSettings();
  settings.comDevices[0] = cable.Device(0);
  settings.comDevices[1] = cable.Device(1);
  settings.modemDevice = cable.Device(0);
  Session host(settings);
  Connection connection;
  connection.provider = provider;
  connection.comPort = 1;
  ASSERT_EQ(host.InitializeConnection(connection), DP_OK);
  ASSERT_EQ(host.Host(Desc(), nullptr), DP_OK);
  PlayerId hostPlayer = 0;
  ASSERT_EQ(host.CreatePlayer("a", "A", &hostPlayer), DP_OK);

  settings.modemDevice = cable.Device(1);
  Session joiner(settings);
  connection.comPort = 2;
  connection.address = "555 0123";
  ASSERT_EQ(joiner.InitializeConnection(connection), DP_OK);
  std::vector<SessionDesc> found;
  ASSERT_EQ(joiner.EnumSessions(kApplication, true, nullptr, &found), DP_OK);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "Brisolde");
  ASSERT_EQ(joiner.Join(found[0].instance, nullptr), DP_OK);
  PlayerId joinerPlayer = 0;
  ASSERT_EQ(joiner.CreatePlayer("b", "B", &joinerPlayer), DP_OK);
  EXPECT_EQ(ReceiveWithin(host).SystemType(), DPSYS_CREATEPLAYERORGROUP);

  std::vector<std::uint8_t> record(5285);
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(i * 13);
  ASSERT_EQ(joiner.Send(joinerPlayer, DPID_ALLPLAYERS, record.data(), record.size()), DP_OK);
  ASSERT_EQ(host.Send(hostPlayer, DPID_ALLPLAYERS, record.data(), 9), DP_OK);
  const Got atHost = ReceiveWithin(host, 4000);
  EXPECT_EQ(atHost.bytes, record);
  const Got atJoiner = ReceiveWithin(joiner);
  EXPECT_EQ(atJoiner.bytes, std::vector<std::uint8_t>(record.begin(), record.begin() + 9));

  joiner.Close();
  EXPECT_EQ(ReceiveWithin(host).SystemType(), DPSYS_DESTROYPLAYERORGROUP);
}

TEST(SerialLine, ASessionRunsOverACable) {
  PtyCable cable;
  ASSERT_TRUE(cable.ok());
  ExpectSessionOverLine(cable, ServiceProvider::kSerial);
}

TEST(SerialLine, ASessionRunsOverModemsThatDialAndAnswer) {
  PtyCable modems(true);
  ASSERT_TRUE(modems.ok());
  ExpectSessionOverLine(modems, ServiceProvider::kModem);
  EXPECT_EQ(modems.Commands(0), (std::vector<std::string>{"ATZ", "ATS0=1"}));
  EXPECT_EQ(modems.Commands(1), (std::vector<std::string>{"ATZ", "ATDT555 0123"}));
}

TEST(SerialLine, OnlyDialStringsAreDialled) {
  for (const char* number : {"0123 456-789", "+49 (30) 1234", "9,,555#*", "P123", "w5t"})
    EXPECT_TRUE(SerialLine::IsDialString(number)) << number;
  for (const char* number : {"", "123;H", "123\rATH", "5550123A", "ATZ"})
    EXPECT_FALSE(SerialLine::IsDialString(number)) << number;

  PtyCable modems(true);
  ASSERT_TRUE(modems.ok());
  std::string error;
  auto line = SerialLine::Open(modems.Device(1), &error);
  ASSERT_TRUE(line);
  ASSERT_TRUE(line->ResetModem(1000, nullptr, &error)) << error;
  EXPECT_FALSE(line->Dial("555\r+++ATH", 1000, nullptr, &error));
  // Nobody answers on the other side.
  EXPECT_FALSE(line->Dial("5550123", 1000, nullptr, &error));
  EXPECT_EQ(error, "the modem answered NO CARRIER");
  EXPECT_EQ(modems.Commands(1), (std::vector<std::string>{"ATZ", "ATDT5550123"}));
}

}  // namespace
