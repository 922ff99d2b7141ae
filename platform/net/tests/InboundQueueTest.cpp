// What a session holds for its program: floods stop at their budgets, and
// datagrams and notices never take each other's room.
#include <gtest/gtest.h>

#include <vector>

#include "platform/net/InboundQueue.h"

namespace {

using platform::net::InboundQueue;

std::vector<std::uint8_t> Notice() { return std::vector<std::uint8_t>(8, 3); }

TEST(InboundQueue, DatagramsStopAtTheirCountOrTheirSizeAndNoticesStillGetIn) {
  // Each row runs into a different limit first: 16-byte datagrams run out of places, 65000-byte
  // ones run out of bytes. The byte limit is divided as integers, because a datagram that fits
  // only in part is refused whole.
  const struct {
    const char* what;
    std::size_t size;
    std::size_t kept;
  } cases[] = {
      {"small datagrams", 16, InboundQueue::kMaxDatagrams},
      {"the largest messages", 65000, InboundQueue::kMaxDatagramBytes / 65000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InboundQueue queue;
    const std::vector<std::uint8_t> bytes(c.size, 1);
    std::size_t kept = 0;
    // The 5000 tries have to outnumber both limits, or the loop would end before the queue refuses
    // anything.
    for (int i = 0; i < 5000; ++i) kept += queue.PushDatagram(2, 1, bytes.data(), bytes.size()) ? 1 : 0;
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(queue.Count(), c.kept);
    EXPECT_LE(queue.DatagramBytes(), InboundQueue::kMaxDatagramBytes);
    // This notice queues behind the datagrams, so the front checked below is still the first
    // datagram.
    EXPECT_TRUE(queue.PushNotice(0, 1, Notice())) << "a flood never costs a notice";
    // Reading the oldest makes room for one more.
    ASSERT_NE(queue.Front(), nullptr);
    EXPECT_EQ(queue.Front()->bytes, bytes);
    // Pop has to give back the place as well as the bytes. One datagram of the same size then fits
    // and the next is refused, whichever limit was reached.
    queue.Pop();
    EXPECT_TRUE(queue.PushDatagram(2, 1, bytes.data(), bytes.size()));
    EXPECT_FALSE(queue.PushDatagram(2, 1, bytes.data(), bytes.size()));
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_EQ(queue.DatagramBytes(), 0u);
    EXPECT_TRUE(queue.PushDatagram(2, 1, bytes.data(), bytes.size()));
  }
}

TEST(InboundQueue, NoticesHaveABudgetOfTheirOwnAndKeepTheirOrder) {
  InboundQueue queue;
  const std::uint8_t byte = 9;
  ASSERT_TRUE(queue.PushDatagram(2, 1, &byte, 1));
  std::size_t kept = 0;
  for (int i = 0; i < 1000; ++i) kept += queue.PushNotice(0, 1, Notice()) ? 1 : 0;
  EXPECT_EQ(kept, InboundQueue::kMaxNotices);
  EXPECT_TRUE(queue.PushDatagram(2, 1, &byte, 1)) << "notices never take the datagrams' room";
  // The two extra messages are the datagrams pushed before and after the notices.
  EXPECT_EQ(queue.Count(), InboundQueue::kMaxNotices + 2);
  // Oldest first: the datagram, then the notices; reading one lets one in.
  for (const bool notice : {false, true}) {
    const InboundQueue::Message* front = queue.Front();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->notice, notice);
    queue.Pop();
  }
  // The loop above took out one datagram and one notice, so exactly one notice place is free.
  EXPECT_TRUE(queue.PushNotice(0, 1, Notice()));
  EXPECT_FALSE(queue.PushNotice(0, 1, Notice()));
}

}  // namespace
