#include "platform/net/InboundQueue.h"

#include <utility>

namespace platform::net {

bool InboundQueue::PushDatagram(std::uint32_t from, std::uint32_t to, const std::uint8_t* data, std::size_t size) {
  if (m_datagrams >= kMaxDatagrams || size > kMaxDatagramBytes - m_datagramBytes) return false;
  m_messages.push_back(Message{from, to, std::vector<std::uint8_t>(data, data + size), false});
  ++m_datagrams;
  m_datagramBytes += size;
  return true;
}

bool InboundQueue::PushNotice(std::uint32_t from, std::uint32_t to, std::vector<std::uint8_t> bytes) {
  if (m_notices >= kMaxNotices) return false;
  m_messages.push_back(Message{from, to, std::move(bytes), true});
  ++m_notices;
  return true;
}

void InboundQueue::Pop() {
  if (m_messages.empty()) return;
  const Message& front = m_messages.front();
  if (front.notice) {
    --m_notices;
  } else {
    --m_datagrams;
    m_datagramBytes -= front.bytes.size();
  }
  m_messages.pop_front();
}

void InboundQueue::Clear() {
  m_messages.clear();
  m_datagrams = 0;
  m_datagramBytes = 0;
  m_notices = 0;
}

}  // namespace platform::net
