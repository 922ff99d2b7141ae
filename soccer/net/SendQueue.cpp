/*
 * Encodes messages for sending and keeps at most one waiting entry per key.
 */
#include "soccer/net/SendQueue.h"

#include "soccer/net/Sequence.h"

QueuedMessage QueuedMessage::From(const CDPMsgGeneric& message) {
  QueuedMessage entry;
  entry.key = message.Key();
  entry.id = message.m_id;
  entry.sequence = message.m_sequence;
  entry.bytes = message.Encode();
  return entry;
}

bool CSendQueue::Enqueue(QueuedMessage message) {
  for (QueuedMessage& entry : m_entries) {
    if (entry.key != message.key) continue;
    // Replacing in place keeps the turn: with A at 5 and B at 6 waiting, a new A at 8 still leaves
    // before B.
    if (SequenceBefore(entry.sequence, message.sequence)) entry = std::move(message);
    return false;
  }
  m_entries.push_back(std::move(message));
  return true;
}

std::optional<QueuedMessage> CSendQueue::Pop() {
  if (m_entries.empty()) return std::nullopt;
  QueuedMessage head = std::move(m_entries.front());
  m_entries.pop_front();
  return head;
}
