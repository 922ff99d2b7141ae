#include "platform/net/Faults.h"

#include <algorithm>

namespace platform::net {

void FaultInjector::Configure(const FaultConfig& config) {
  m_config = config;
  m_random.seed(config.seed);
}

bool FaultInjector::Draw(double probability) {
  if (probability <= 0.0) return false;
  return std::uniform_real_distribution<double>(0.0, 1.0)(m_random) < probability;
}

void FaultInjector::Schedule(Packet packet, std::uint64_t due) {
  auto at = std::upper_bound(m_delayed.begin(), m_delayed.end(), due,
                             [](std::uint64_t value, const Held& held) { return value < held.due; });
  m_delayed.insert(at, Held{due, std::move(packet)});
}

void FaultInjector::Offer(Packet packet, std::uint64_t nowMs, std::vector<Packet>* ready) {
  if (!m_config.Any()) {
    ready->push_back(std::move(packet));
    return;
  }
  if (Draw(m_config.loss)) return;
  const int copies = Draw(m_config.duplication) ? 2 : 1;
  for (int copy = 0; copy < copies; ++copy) {
    Packet one = copy + 1 < copies ? packet : std::move(packet);
    std::uint64_t due = nowMs + m_config.delayMs;
    if (m_config.jitterMs > 0) due += std::uniform_int_distribution<std::uint32_t>(0, m_config.jitterMs)(m_random);
    if (!m_holding && Draw(m_config.reordering)) {
      m_holding = true;
      m_reordered = Held{std::max(due, nowMs + kReorderHoldMs), std::move(one)};
      continue;
    }
    Schedule(std::move(one), due);
    if (m_holding) {
      // The held packet goes right behind the one that overtook it.
      m_holding = false;
      Schedule(std::move(m_reordered.packet), due);
    }
  }
  Release(nowMs, ready);
}

void FaultInjector::Release(std::uint64_t nowMs, std::vector<Packet>* ready) {
  if (m_holding && m_reordered.due <= nowMs) {
    m_holding = false;
    Schedule(std::move(m_reordered.packet), nowMs);
  }
  while (!m_delayed.empty() && m_delayed.front().due <= nowMs) {
    ready->push_back(std::move(m_delayed.front().packet));
    m_delayed.pop_front();
  }
}

std::uint64_t FaultInjector::NextDue() const {
  std::uint64_t due = 0;
  if (!m_delayed.empty()) due = m_delayed.front().due;
  if (m_holding && (due == 0 || m_reordered.due < due)) due = m_reordered.due;
  return due;
}

}  // namespace platform::net
