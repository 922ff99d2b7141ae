#pragma once
// A non-blocking IPv4 UDP socket as a packet port. The host binds the game's
// port; a joining program takes any free one. Broadcast is allowed, for LAN
// discovery.
#include <memory>
#include <string>

#include "platform/net/PacketPort.h"

namespace platform::net {

class UdpPort : public PacketPort {
 public:
  // Binds to `port` on every interface (0 = any free port). Nothing, with a
  // reason in *error, when the socket cannot be made or the port is taken.
  static std::unique_ptr<UdpPort> Open(std::uint16_t port, std::string* error);
  ~UdpPort() override;

  int PollFd() const override { return m_socket; }
  bool SendTo(const Endpoint& to, const std::uint8_t* data, std::size_t size) override;
  void ReceiveReady(std::vector<Packet>* out) override;
  void Shutdown() override {}
  std::uint16_t LocalPort() const override { return m_port; }

  // The largest datagram a UDP socket carries over IPv4.
  static constexpr std::size_t kMaxDatagram = 65507;

 private:
  explicit UdpPort(int socket, std::uint16_t port) : m_socket(socket), m_port(port) {}
  int m_socket;
  std::uint16_t m_port;
};

}  // namespace platform::net
