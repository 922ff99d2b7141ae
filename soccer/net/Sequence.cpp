/*
 * Keeps the counter in one atomic, so threads can take and raise numbers without a lock.
 */
#include "soccer/net/Sequence.h"

#include <atomic>

namespace {
std::atomic<std::uint32_t> g_sequence{kFirstSequenceNumber};
}

std::uint32_t NextSequenceNumber() { return g_sequence.fetch_add(1); }
std::uint32_t PeekSequenceNumber() { return g_sequence.load(); }
void SetSequenceNumber(std::uint32_t value) { g_sequence.store(value); }

bool IsPlausibleSequence(std::uint32_t received) {
  return static_cast<std::uint32_t>(received - g_sequence.load()) < kMaxSequenceJump || SequenceBefore(received, g_sequence.load());
}

void RaiseSequenceNumber(std::uint32_t received) {
  const std::uint32_t next = received + 1;
  std::uint32_t current = g_sequence.load();
  // A failed exchange reloads current, so the loop ends once another thread has moved the counter
  // to next or beyond.
  while (SequenceBefore(current, next) && !g_sequence.compare_exchange_weak(current, next)) {
  }
}
