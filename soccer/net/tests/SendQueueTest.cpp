// The send queues' supersede rule and the send thread: order, priority,
// statistics, and that a session can be taken away safely.
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>

#include "soccer/net/DirectPlay.h"

namespace {

// Checks that a queue holds one entry for each key, and that the send thread of CDirectPlay
// empties its high and low queues in the right order. HeldTarget stops that thread inside its
// first send, so the tests can fill the queues while nothing is taken out and then release it to
// see the order. The number given here replaces the one drawn from the shared counter, which makes
// the outcome of each comparison known.
CDPMsgPlayerUpdate PlayerUpdate(std::uint8_t index, std::uint32_t sequence) {
  CDPMsgPlayerUpdate message;
  message.m_team = 0;
  message.m_playerIndex = index;
  message.m_sequence = sequence;
  return message;
}

// Enqueue returns true only when it adds an entry. Number 12 takes the place of 10 at the front,
// and 5 is dropped as older than 12, so two entries remain, 12 and then 11.
TEST(SendQueue, ANewerMessageReplacesTheQueuedOneInPlaceAndAnOlderOneIsDropped) {
  CSendQueue queue;
  EXPECT_TRUE(queue.Enqueue(PlayerUpdate(3, 10)));
  EXPECT_TRUE(queue.Enqueue(PlayerUpdate(4, 11)));
  EXPECT_FALSE(queue.Enqueue(PlayerUpdate(3, 12)));
  EXPECT_FALSE(queue.Enqueue(PlayerUpdate(3, 5)));
  ASSERT_EQ(queue.Count(), 2u);
  auto first = queue.Pop();
  EXPECT_EQ(first->sequence, 12u);
  EXPECT_EQ(first->bytes, PlayerUpdate(3, 12).Encode());
  EXPECT_EQ(queue.Pop()->sequence, 11u);
  EXPECT_FALSE(queue.Pop());
  // Across the counter's wrap a later number still wins.
  EXPECT_TRUE(queue.Enqueue(PlayerUpdate(3, 0xFFFFFFFF)));
  // Number 2 is three steps after 0xFFFFFFFF, so it replaces it although it is smaller as a plain
  // number.
  EXPECT_FALSE(queue.Enqueue(PlayerUpdate(3, 2)));
  EXPECT_EQ(queue.Head()->sequence, 2u);
}

// Records what the thread sends; holds the first send until released.
class HeldTarget : public CSendTarget {
 public:
  void SendToOthers(const std::vector<std::uint8_t>& bytes) override {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Recorded before the wait, so WaitFor(1) returning means that the thread is inside this call.
    m_sent.push_back(bytes);
    m_changed.notify_all();
    // Waiting gives up the mutex, without which neither WaitFor nor Release could get in. The flag
    // stays set once released, so later sends pass straight through.
    m_changed.wait(lock, [this] { return m_released; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
  }
  // Gives up after five seconds and returns what there is, so callers must check the size. The
  // result is a copy, since the thread may still be adding.
  std::vector<std::vector<std::uint8_t>> WaitFor(std::size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_sent.size() >= count; });
    return m_sent;
  }

 private:
  std::mutex m_mutex;
  // Serves both the held sender and the waiting test, hence notify_all.
  std::condition_variable m_changed;
  bool m_released = false;
  std::vector<std::vector<std::uint8_t>> m_sent;
};

TEST(DirectPlay, HighPriorityGoesFirstAndOnlyTheNewestStateOfAThingIsSent) {
  CDirectPlay directPlay;
  auto target = std::make_shared<HeldTarget>();
  directPlay.SetTarget(target);
  const CDPMsgGeneric first(DPMSG_Hello, 1);
  directPlay.SendMsg(first, false);
  target->WaitFor(1);  // the thread now sits in the first send

  // Kept as one object because its number comes from the counter; a second one would encode to
  // other bytes than those sent.
  const CDPMsgSoccerUpdate high;
  directPlay.SendMsg(PlayerUpdate(3, 100), false);
  directPlay.SendMsg(PlayerUpdate(4, 101), false);
  directPlay.SendMsg(high, true);
  directPlay.SendMsg(PlayerUpdate(3, 102), false);  // replaces the first update of player 3
  target->Release();
  const auto sent = target->WaitFor(4);
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0], first.Encode());
  EXPECT_EQ(sent[1], high.Encode());
  EXPECT_EQ(sent[2], PlayerUpdate(3, 102).Encode());
  EXPECT_EQ(sent[3], PlayerUpdate(4, 101).Encode());

  const auto low = directPlay.Statistics(false);
  // The greeting and three updates were offered, and the second update of player 3 made no entry:
  // 3 of 4 is 75%. The greeting had already left, so at most two waited.
  EXPECT_EQ(low.offered, 4u);
  EXPECT_EQ(low.newEntries, 3u);
  EXPECT_EQ(low.longest, 2u);
  EXPECT_EQ(directPlay.StatisticsLine(false), "CDirectPlay::SendMsg() LoP: 4 / 3 (75.0%). Max: 2\n");
  EXPECT_EQ(directPlay.StatisticsLine(true), "CDirectPlay::SendMsg() HiP: 1 / 1 (100.0%). Max: 1\n");
  directPlay.SetTarget(nullptr);
}

TEST(DirectPlay, EveryEntryIsSentHoweverManyWait) {
  CDirectPlay directPlay;
  auto target = std::make_shared<HeldTarget>();
  directPlay.SetTarget(target);
  directPlay.SendMsg(CDPMsgGeneric(DPMSG_Hello, 1), true);
  target->WaitFor(1);
  for (std::uint32_t i = 0; i < 1500; ++i) {
    CDPMsgPlaySnd sound;
    sound.m_sound = i;  // each its own key
    directPlay.SendMsg(sound, false);
  }
  target->Release();
  // The 1500 sounds and the held greeting.
  EXPECT_EQ(target->WaitFor(1501).size(), 1501u);
  directPlay.SetTarget(nullptr);
}

TEST(DirectPlay, TakingTheSessionAwayWaitsForASendInProgress) {
  CDirectPlay directPlay;
  auto target = std::make_shared<HeldTarget>();
  directPlay.SetTarget(target);
  directPlay.SendMsg(CDPMsgGeneric(DPMSG_Hello, 1), true);
  target->WaitFor(1);
  // Needs a thread of its own, as SetTarget blocks until the release that this thread makes below.
  auto clearing = std::async(std::launch::async, [&] { directPlay.SetTarget(nullptr); });
  EXPECT_EQ(clearing.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  target->Release();
  EXPECT_EQ(clearing.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  // Without a session, what is queued is dropped, not kept for the next one.
  directPlay.SendMsg(CDPMsgGeneric(DPMSG_Ready, 2), true);
  // The send thread does the dropping, so this polls for up to about half a second.
  for (int i = 0; i < 100 && directPlay.Pending(true) > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(directPlay.Pending(true), 0u);
  // Still just the first message: the second never reached the old target.
  EXPECT_EQ(target->WaitFor(1).size(), 1u);
}

}  // namespace
