#pragma once
// A send queue: messages waiting to go out, already written to their bytes
// (with the checksum) and kept with their key, id and sequence number. A
// message whose key is already queued supersedes the queued one in place
// when it is later, and is dropped otherwise: only the newest state of a
// thing waits to be sent, at the place of the first.
//
// The queue itself is not locked; CDirectPlay guards its two queues, the
// guaranteed outbox is the game thread's alone.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "soccer/net/Messages.h"

struct QueuedMessage {
  std::uint32_t key = 0;
  std::uint8_t id = 0;
  std::uint32_t sequence = 0;
  std::vector<std::uint8_t> bytes;

  static QueuedMessage From(const CDPMsgGeneric& message);
};

class CSendQueue {
 public:
  // True when the message became a new entry; false when it replaced a
  // queued one or was older than it.
  bool Enqueue(QueuedMessage message);
  bool Enqueue(const CDPMsgGeneric& message) { return Enqueue(QueuedMessage::From(message)); }
  // Removes and answers the head.
  std::optional<QueuedMessage> Pop();
  const QueuedMessage* Head() const { return m_entries.empty() ? nullptr : &m_entries.front(); }
  std::size_t Count() const { return m_entries.size(); }
  bool Empty() const { return m_entries.empty(); }
  void Clear() { m_entries.clear(); }

 private:
  std::deque<QueuedMessage> m_entries;
};
