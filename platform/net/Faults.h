#pragma once
// Fault injection for tests: what a poor network does to the packets that
// arrive at a session. Each arriving packet may be lost, delivered twice,
// held back behind the next one (reordered) or delayed; the draws come from
// a seeded generator, so a test sees the same faults every run.
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "platform/net/PacketPort.h"

namespace platform::net {

struct FaultConfig {
  double loss = 0.0;         // probability a packet is lost
  double duplication = 0.0;  // probability it arrives twice
  double reordering = 0.0;   // probability it is held back behind the next one
  std::uint32_t delayMs = 0;   // every packet arrives this much later
  std::uint32_t jitterMs = 0;  // and up to this much more
  std::uint32_t seed = 1;

  bool Any() const { return loss > 0 || duplication > 0 || reordering > 0 || delayMs > 0 || jitterMs > 0; }
};

class FaultInjector {
 public:
  void Configure(const FaultConfig& config);
  // An arriving packet; what is due now is appended to `ready`.
  void Offer(Packet packet, std::uint64_t nowMs, std::vector<Packet>* ready);
  // Appends what has become due.
  void Release(std::uint64_t nowMs, std::vector<Packet>* ready);
  // When the next held packet is due (0: none held).
  std::uint64_t NextDue() const;

  // A packet held back for reordering waits at most this long for a successor.
  static constexpr std::uint32_t kReorderHoldMs = 100;

 private:
  struct Held {
    std::uint64_t due;
    Packet packet;
  };
  bool Draw(double probability);
  void Schedule(Packet packet, std::uint64_t due);

  FaultConfig m_config;
  std::mt19937 m_random{1};
  std::deque<Held> m_delayed;  // by due time
  bool m_holding = false;
  Held m_reordered{};
};

}  // namespace platform::net
