#pragma once
// The messages a session holds for its program until the program reads them,
// oldest first: the other players' datagrams and the session's own notices (a
// player came or went). A program that is not read for a while, or a peer
// that floods it, must not make it hold memory without end, so datagrams past
// a count or a total size are dropped, as a full network drops them. Notices
// count apart: a flood of datagrams never costs the program the news that a
// player left, and a peer that comes and goes again and again fills only the
// notices' own small budget.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace platform::net {

class InboundQueue {
 public:
  struct Message {
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::vector<std::uint8_t> bytes;
    bool notice = false;
  };

  static constexpr std::size_t kMaxDatagrams = 4096;
  // Hundreds of the largest messages the game sends (a team record, about 5 KB).
  static constexpr std::size_t kMaxDatagramBytes = std::size_t{4} << 20;
  // Far more than the players of a session come and go between two reads.
  static constexpr std::size_t kMaxNotices = 256;

  // Queue a copy; false when it was dropped for want of room.
  bool PushDatagram(std::uint32_t from, std::uint32_t to, const std::uint8_t* data, std::size_t size);
  bool PushNotice(std::uint32_t from, std::uint32_t to, std::vector<std::uint8_t> bytes);

  // The oldest message, or null.
  const Message* Front() const { return m_messages.empty() ? nullptr : &m_messages.front(); }
  void Pop();
  void Clear();
  std::size_t Count() const { return m_messages.size(); }
  // Bytes of the datagrams waiting.
  std::size_t DatagramBytes() const { return m_datagramBytes; }

 private:
  std::deque<Message> m_messages;
  std::size_t m_datagrams = 0;
  std::size_t m_datagramBytes = 0;
  std::size_t m_notices = 0;
};

}  // namespace platform::net
