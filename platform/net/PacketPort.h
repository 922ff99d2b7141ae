#pragma once
// What the session layer sends its packets through: a UDP socket, or a serial
// line (cable or modem) that frames and checksums them. A port delivers whole
// packets or none, in no promised order; it is polled through its file
// descriptor by the session's I/O thread.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::net {

// An IPv4 address and port in network byte order; a serial line has one
// endpoint, the zero one (the other end of the line).
struct Endpoint {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

struct Packet {
  Endpoint from;
  std::vector<std::uint8_t> bytes;
};

class PacketPort {
 public:
  PacketPort() = default;
  PacketPort(const PacketPort&) = delete;
  PacketPort& operator=(const PacketPort&) = delete;
  virtual ~PacketPort() = default;

  // The descriptor that becomes readable when packets may be waiting.
  virtual int PollFd() const = 0;
  // Sends one packet; false when it could not go out (it is then lost, as any
  // datagram may be). Safe to call from several threads.
  virtual bool SendTo(const Endpoint& to, const std::uint8_t* data, std::size_t size) = 0;
  // Appends every packet that has arrived whole, without waiting.
  virtual void ReceiveReady(std::vector<Packet>* out) = 0;
  // Ends every send in progress soon and refuses new ones.
  virtual void Shutdown() = 0;
  // The local UDP port (host byte order); 0 for a line.
  virtual std::uint16_t LocalPort() const { return 0; }
};

}  // namespace platform::net
