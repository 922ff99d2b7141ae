/*
 * Keeps converted samples in a list ordered by last use: Find moves a hit to the front, Insert
 * adds there and evicts from the back. m_bytes must stay the sum of the entries' sizes, so each
 * removal subtracts its entry's bytes first.
 */
#include "platform/sound/SampleCache.h"

#include "platform/sound/Mixer.h"

namespace platform {

namespace {

// Compares the control blocks, which still tells owners apart after they have expired, when lock()
// would give null for both.
bool SameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

bool SameSource(const PcmSource& a, const PcmSource& b) {
  return a.pcm.data() == b.pcm.data() && a.pcm.size() == b.pcm.size() && a.format == b.format &&
         SameOwner(a.owner, b.owner);
}

}  // namespace

std::shared_ptr<const VoiceSamples> SampleCache::Find(const PcmSource& source) {
  std::lock_guard<std::mutex> hold(m_lock);
  DropOrphansLocked();
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (!SameSource(it->source, source)) continue;
    // Relinks the node without copying it, so `it` stays valid for the return.
    m_entries.splice(m_entries.begin(), m_entries, it);
    return it->samples;
  }
  return nullptr;
}

void SampleCache::Insert(const PcmSource& source, std::shared_ptr<const VoiceSamples> samples) {
  // An empty owner counts as expired, so PCM without one is never kept.
  if (!samples || source.owner.expired()) return;
  const std::size_t bytes = samples->samples.capacity() * sizeof(float);
  if (bytes > m_budget) return;
  std::lock_guard<std::mutex> hold(m_lock);
  // Another thread may have converted the same source meanwhile: one entry.
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (!SameSource(it->source, source)) continue;
    m_bytes -= it->bytes;
    m_entries.erase(it);
    break;
  }
  m_entries.push_front({source, std::move(samples), bytes});
  m_bytes += bytes;
  // The new entry fits the budget by itself, so the loop ends before it reaches the front.
  while (m_bytes > m_budget) {
    m_bytes -= m_entries.back().bytes;
    m_entries.pop_back();
  }
}

void SampleCache::DropOrphans() {
  std::lock_guard<std::mutex> hold(m_lock);
  DropOrphansLocked();
}

void SampleCache::DropOrphansLocked() {
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (it->source.owner.expired()) {
      m_bytes -= it->bytes;
      it = m_entries.erase(it);
    } else {
      ++it;
    }
  }
}

std::size_t SampleCache::Bytes() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_bytes;
}

std::size_t SampleCache::Entries() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_entries.size();
}

}  // namespace platform
