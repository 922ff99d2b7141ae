// The fault injector's effects on a stream of packets.
#include <gtest/gtest.h>

#include "platform/net/Faults.h"

namespace {

using namespace platform::net;

// The one byte is the packet's tag, which Order reads back.
Packet Numbered(std::uint8_t n) { return Packet{Endpoint{}, {n}}; }

std::vector<int> Order(const std::vector<Packet>& packets) {
  std::vector<int> order;
  for (const Packet& packet : packets) order.push_back(packet.bytes[0]);
  return order;
}

// With reordering at 1.0 packet 1 is held, and the arrival of packet 2 lets both out, 2 first.
// Packet 3 has no successor, so it comes out by Release once its hold time has passed.
TEST(Faults, ReorderingHoldsAPacketBehindItsSuccessorOrUntilItsTimeIsUp) {
  FaultInjector faults;
  FaultConfig config;
  config.reordering = 1.0;
  faults.Configure(config);
  std::vector<Packet> ready;
  faults.Offer(Numbered(1), 0, &ready);
  EXPECT_TRUE(ready.empty());
  faults.Offer(Numbered(2), 1, &ready);
  EXPECT_EQ(Order(ready), (std::vector<int>{2, 1}));

  ready.clear();
  faults.Offer(Numbered(3), 10, &ready);
  EXPECT_EQ(faults.NextDue(), 10u + FaultInjector::kReorderHoldMs);
  faults.Release(10 + FaultInjector::kReorderHoldMs, &ready);
  EXPECT_EQ(Order(ready), (std::vector<int>{3}));
}

// Offered at 0 and 5 with a delay of 30, the packets are due at 30 and 35. Release at 34 gives the
// first alone, and at 35 the second, as the due time itself counts. NextDue is 0 when nothing is
// held.
TEST(Faults, DelayKeepsPacketsUntilTheyAreDueInArrivalOrder) {
  FaultInjector faults;
  FaultConfig config;
  config.delayMs = 30;
  faults.Configure(config);
  std::vector<Packet> ready;
  faults.Offer(Numbered(1), 0, &ready);
  faults.Offer(Numbered(2), 5, &ready);
  EXPECT_TRUE(ready.empty());
  EXPECT_EQ(faults.NextDue(), 30u);
  faults.Release(34, &ready);
  EXPECT_EQ(Order(ready), (std::vector<int>{1}));
  faults.Release(35, &ready);
  // Release appends, and ready was not cleared, so packet 1 is still in front.
  EXPECT_EQ(Order(ready), (std::vector<int>{1, 2}));
  EXPECT_EQ(faults.NextDue(), 0u);
}

TEST(Faults, TheSameSeedGivesTheSameLosses) {
  auto run = [] {
    FaultInjector faults;
    FaultConfig config;
    config.loss = 0.5;
    config.seed = 42;
    faults.Configure(config);
    std::vector<Packet> ready;
    for (int i = 0; i < 100; ++i) faults.Offer(Numbered(static_cast<std::uint8_t>(i)), 0, &ready);
    return Order(ready);
  };
  const std::vector<int> first = run();
  EXPECT_EQ(first, run());
  // Half of 100 packets should survive; the wide bounds leave room for chance.
  EXPECT_GT(first.size(), 25u);
  EXPECT_LT(first.size(), 75u);
}

}  // namespace
