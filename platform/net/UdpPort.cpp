/*
 * Carries session packets over one non-blocking UDP socket. Open returns a port that is already
 * bound, or nothing, and the object then owns the descriptor until its destructor closes it.
 * Addresses and ports in an Endpoint stay in network byte order both ways, so a received sender
 * can be passed straight back to SendTo.
 */
#include "platform/net/UdpPort.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::net {

std::unique_ptr<UdpPort> UdpPort::Open(std::uint16_t port, std::string* error) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    if (error != nullptr) *error = std::string("cannot create a UDP socket: ") + std::strerror(errno);
    return nullptr;
  }
  const int on = 1;
  // Without this option the system refuses to send to a broadcast address.
  setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  // Room for a burst of large messages (team records) on both sides.
  const int buffer = 1 << 20;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = htons(port);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    // The message is built before close, which may change errno.
    if (error != nullptr) *error = "cannot use UDP port " + std::to_string(port) + ": " + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  socklen_t length = sizeof local;
  // For port 0 the system picks the number; asking for it here lets LocalPort report the real one.
  getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
  return std::unique_ptr<UdpPort>(new UdpPort(fd, ntohs(local.sin_port)));
}

UdpPort::~UdpPort() { close(m_socket); }

bool UdpPort::SendTo(const Endpoint& to, const std::uint8_t* data, std::size_t size) {
  if (size > kMaxDatagram) return false;
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_addr.s_addr = to.address;
  target.sin_port = to.port;
  const ssize_t sent = sendto(m_socket, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&target),
                              sizeof target);
  // When the send buffer is full the call fails at once and the result is false; the datagram is
  // not kept for a retry.
  return sent == static_cast<ssize_t>(size);
}

void UdpPort::ReceiveReady(std::vector<Packet>* out) {
  std::vector<std::uint8_t> buffer(kMaxDatagram + 1);
  // A bounded batch, so that a flood cannot keep the I/O thread here.
  for (int batch = 0; batch < 256; ++batch) {
    sockaddr_in from{};
    socklen_t length = sizeof from;
    // MSG_TRUNC makes the result the datagram's full length even if the buffer was shorter, so the
    // size check below can tell a cut one.
    const ssize_t got = recvfrom(m_socket, buffer.data(), buffer.size(), MSG_TRUNC,
                                 reinterpret_cast<sockaddr*>(&from), &length);
    if (got < 0) {
      if (errno == EINTR) continue;
      return;  // EAGAIN: nothing more; other errors (ICMP refusals) lose nothing we have
    }
    if (static_cast<std::size_t>(got) > kMaxDatagram) continue;  // truncated: not whole
    Packet packet;
    packet.from.address = from.sin_addr.s_addr;
    packet.from.port = from.sin_port;
    packet.bytes.assign(buffer.begin(), buffer.begin() + got);
    out->push_back(std::move(packet));
  }
}

}  // namespace platform::net
