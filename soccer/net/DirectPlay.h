#pragma once
// The sending half of network play: two send queues (high and low priority)
// and the send thread that drains them, high before low. The game thread
// enqueues; the thread sends each message, already written to its bytes, to
// the other player through the session. The queues and the thread live for
// the whole process, connected or not; while no session is there, what is
// queued is dropped.
//
// The thread waits on one condition variable over {stop, high queue, low
// queue}: every entry of the queues is sent, however many wait.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "soccer/net/SendQueue.h"

// Where the send thread delivers a message's bytes: to all other players.
class CSendTarget {
 public:
  virtual ~CSendTarget() = default;
  virtual void SendToOthers(const std::vector<std::uint8_t>& bytes) = 0;
};

class CDirectPlay {
 public:
  struct QueueStatistics {
    std::uint32_t offered = 0;     // messages handed to SendMsg for this queue
    std::uint32_t newEntries = 0;  // of them, those that became a new entry
    std::uint32_t longest = 0;     // the longest the queue has been
  };

  CDirectPlay();
  // Stops the thread and traces the statistics lines.
  ~CDirectPlay();
  CDirectPlay(const CDirectPlay&) = delete;
  CDirectPlay& operator=(const CDirectPlay&) = delete;

  // Queues a message (its bytes are written now; the caller may discard it).
  void SendMsg(const CDPMsgGeneric& message, bool highPriority);
  void SendMsg(QueuedMessage message, bool highPriority);

  // The session the thread sends through, or none. Setting none waits until
  // a send in progress has returned, so that the session can be closed.
  void SetTarget(std::shared_ptr<CSendTarget> target);
  // Empties both queues (a new session must not send the last one's messages).
  void ClearQueues();

  QueueStatistics Statistics(bool highPriority) const;
  // "CDirectPlay::SendMsg() HiP: %d / %d (%.1f%%). Max: %d\n" and the LoP line.
  std::string StatisticsLine(bool highPriority) const;
  // Entries waiting in a queue.
  std::size_t Pending(bool highPriority) const;

 private:
  void SendThread();

  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  bool m_stop = false;
  bool m_sending = false;
  CSendQueue m_queues[2];  // 0 high, 1 low
  QueueStatistics m_statistics[2];
  std::shared_ptr<CSendTarget> m_target;
  std::thread m_thread;
};

// The process's one CDirectPlay, made on first use.
CDirectPlay& DirectPlay();
