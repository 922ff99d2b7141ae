#pragma once
// The converted samples of static buffers, kept for the next buffer made from
// the same PCM: converting a long loop to the device rate costs more than a
// frame, sharing what was converted before costs nothing. The samples are
// immutable once made, so any number of buffers play them side by side.
//
// PCM is known by where its bytes are, their format, and the owner that keeps
// them there unchanged while it lives (a loaded resource module), held by a
// weak reference: once the owner has gone its entries go, and a new owner at
// the same address is never taken for the old one.
//
// The cache is bounded: past its budget the least recently used samples go
// (buffers still playing them keep them until they let go); samples larger
// than the whole budget are not kept at all. Every call may come from any
// thread.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <span>

#include "platform/sound/Pcm.h"

namespace platform {

struct VoiceSamples;

// PCM to make a buffer of. Without an owner it is converted every time.
struct PcmSource {
  PcmFormat format;
  std::span<const std::uint8_t> pcm;
  std::weak_ptr<const void> owner;
};

class SampleCache {
 public:
  explicit SampleCache(std::size_t budgetBytes) : m_budget(budgetBytes) {}

  // The samples kept for this source, or null. Drops the entries of owners
  // that have gone.
  std::shared_ptr<const VoiceSamples> Find(const PcmSource& source);
  // Keeps the samples made from `source` (which has an owner), as the most
  // recently used.
  void Insert(const PcmSource& source, std::shared_ptr<const VoiceSamples> samples);
  // Lets go of the entries whose owner has gone.
  void DropOrphans();

  // Bytes of samples kept, and how many sources they are for.
  std::size_t Bytes() const;
  std::size_t Entries() const;

 private:
  struct Entry {
    PcmSource source;
    std::shared_ptr<const VoiceSamples> samples;
    std::size_t bytes = 0;
  };
  void DropOrphansLocked();

  const std::size_t m_budget;
  mutable std::mutex m_lock;
  std::list<Entry> m_entries;  // the most recently used first
  std::size_t m_bytes = 0;
};

}  // namespace platform
