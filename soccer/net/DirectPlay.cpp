/*
 * Hands messages from callers to a send thread through two queues guarded by one mutex. SendMsg
 * enqueues and wakes the thread, which takes one entry at a time and sends it with the mutex
 * released, so callers are not held up by a slow send. m_sending and m_idle let SetTarget wait out
 * that unlocked stretch.
 */
#include "soccer/net/DirectPlay.h"

#include <cstdio>

#include "platform/base/Trace.h"

CDirectPlay::CDirectPlay() {
  platform::DebugOutput("CDirectPlay::CDirectPlay()\n");
  m_thread = std::thread([this] { SendThread(); });
}

CDirectPlay::~CDirectPlay() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  // Joining first makes the traced counts include the thread's whole run; entries still queued are
  // not sent.
  m_thread.join();
  platform::Trace("%s", StatisticsLine(true).c_str());
  platform::Trace("%s", StatisticsLine(false).c_str());
}

void CDirectPlay::SendMsg(const CDPMsgGeneric& message, bool highPriority) {
  SendMsg(QueuedMessage::From(message), highPriority);
}

void CDirectPlay::SendMsg(QueuedMessage message, bool highPriority) {
  const int queue = highPriority ? 0 : 1;
  bool added = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    QueueStatistics& statistics = m_statistics[queue];
    ++statistics.offered;
    added = m_queues[queue].Enqueue(std::move(message));
    if (added) {
      ++statistics.newEntries;
      const auto length = static_cast<std::uint32_t>(m_queues[queue].Count());
      if (length > statistics.longest) statistics.longest = length;
    }
  }
  // A message that replaced a waiting entry needs no wake-up, because that entry already caused
  // one.
  if (added) m_wake.notify_one();
}

void CDirectPlay::SetTarget(std::shared_ptr<CSendTarget> target) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_target = std::move(target);
  // Clearing the target from inside SendToOthers would wait forever, since m_sending stays true
  // until that call returns.
  if (!m_target) m_idle.wait(lock, [this] { return !m_sending; });
}

void CDirectPlay::ClearQueues() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_queues[0].Clear();
  m_queues[1].Clear();
}

CDirectPlay::QueueStatistics CDirectPlay::Statistics(bool highPriority) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_statistics[highPriority ? 0 : 1];
}

std::size_t CDirectPlay::Pending(bool highPriority) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_queues[highPriority ? 0 : 1].Count();
}

std::string CDirectPlay::StatisticsLine(bool highPriority) const {
  const QueueStatistics statistics = Statistics(highPriority);
  // With 200 offered and 50 new entries this gives 25.0; the test avoids dividing by zero on an
  // unused queue.
  const double percent = statistics.offered > 0 ? 100.0 * statistics.newEntries / statistics.offered : 0.0;
  char line[128];
  std::snprintf(line, sizeof line, "CDirectPlay::SendMsg() %s: %u / %u (%.1f%%). Max: %u\n",
                highPriority ? "HiP" : "LoP", statistics.offered, statistics.newEntries, percent, statistics.longest);
  return line;
}

void CDirectPlay::SendThread() {
  platform::DebugOutput("SendThread starts.\n");
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stop || !m_queues[0].Empty() || !m_queues[1].Empty(); });
    if (m_stop) return;
    // A waiting high-priority message always goes before a low one.
    std::optional<QueuedMessage> next = m_queues[0].Empty() ? m_queues[1].Pop() : m_queues[0].Pop();
    std::shared_ptr<CSendTarget> target = m_target;
    if (!target) continue;
    m_sending = true;
    lock.unlock();
    target->SendToOthers(next->bytes);
    // The thread's reference goes before m_sending is cleared, so a waiting SetTarget returns only
    // once the thread no longer holds the session.
    target.reset();
    lock.lock();
    m_sending = false;
    m_idle.notify_all();
  }
}

CDirectPlay& DirectPlay() {
  static CDirectPlay directPlay;
  return directPlay;
}
