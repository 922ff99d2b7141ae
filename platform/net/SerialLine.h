#pragma once
// A serial line (null-modem cable or modem) as a packet port. The line is
// raw 8N1 at 57600 baud with RTS/CTS flow control; each packet travels as one
// frame: END, the packet and its CRC-32 with END and ESC bytes escaped, END.
// A damaged or overlong frame is dropped; the next END starts afresh.
//
// Writes never block for good: the device is non-blocking and a frame that
// cannot be written within its time (flow control held back by a peer that was
// unplugged) is abandoned, so closing the program never hangs on the line.
//
// A modem line first speaks AT commands: the calling side dials and waits for
// CONNECT; the answering side switches auto-answer on and the line carries
// frames once the modem reports CONNECT.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/Blocking.h"
#include "platform/net/PacketPort.h"

namespace platform::net {

// Turns the bytes of a line back into packets: the frames whose CRC is right.
// Bytes of a damaged, broken or overlong frame are dropped up to the next END.
class FrameDecoder {
 public:
  void Take(const std::uint8_t* bytes, std::size_t size, std::vector<std::vector<std::uint8_t>>* packets);
  // Bytes of the frame being assembled (never more than the largest frame).
  std::size_t Held() const { return m_frame.size(); }

 private:
  void TakeByte(std::uint8_t byte, std::vector<std::vector<std::uint8_t>>* packets);

  std::vector<std::uint8_t> m_frame;
  bool m_escape = false;
  bool m_spoilt = false;
};

class SerialLine : public PacketPort {
 public:
  // Opens and sets up the device. Nothing, with a reason in *error, when it
  // cannot be opened or is not a terminal.
  static std::unique_ptr<SerialLine> Open(const std::string& device, std::string* error);
  ~SerialLine() override;

  int PollFd() const override { return m_fd; }
  bool SendTo(const Endpoint& to, const std::uint8_t* data, std::size_t size) override;
  void ReceiveReady(std::vector<Packet>* out) override;
  void Shutdown() override;

  // Modem commands. Every one ends within its time and can be cancelled
  // through the pump; false with the reason in *error.
  // Resets the modem (ATZ) and waits for OK.
  bool ResetModem(std::uint32_t timeoutMs, const Pump& pump, std::string* error);
  // Dials the number and waits for CONNECT. The number may hold only what a
  // dial string allows (digits, spaces, + - ( ) , # * and the letters P T W),
  // so that no text typed by the user can become a command of its own.
  bool Dial(const std::string& number, std::uint32_t timeoutMs, const Pump& pump, std::string* error);
  // Switches auto-answer on; the line carries frames once CONNECT arrives
  // (until then ReceiveReady reads the modem's text and delivers nothing).
  bool AnswerCalls(std::uint32_t timeoutMs, const Pump& pump, std::string* error);
  // Whether frames can flow (always for a cable; after CONNECT for a modem).
  bool IsConnected() const;

  // Whether a phone number is a plain dial string (see Dial).
  static bool IsDialString(const std::string& number);
  // The frame of a packet.
  static std::vector<std::uint8_t> Frame(const std::uint8_t* data, std::size_t size);
  // The largest packet a frame carries.
  static constexpr std::size_t kMaxPacket = 65536;
  // Bytes taken from the device in one ReceiveReady (or one look for the
  // modem's answer) at the most.
  static constexpr std::size_t kMaxReadBatch = 64 * 1024;

 private:
  explicit SerialLine(int fd) : m_fd(fd) {}
  bool WriteAll(const std::uint8_t* data, std::size_t size, std::uint32_t timeoutMs);
  // Sends a command and waits for one of the final answers; true for OK or CONNECT.
  bool Command(const std::string& command, bool waitForConnect, std::uint32_t timeoutMs, const Pump& pump,
               std::string* error);
  void ReadBytes(std::vector<std::uint8_t>* bytes);
  // Collects modem text; answers the complete lines.
  void TakeText(const std::vector<std::uint8_t>& bytes, std::vector<std::string>* lines);

  int m_fd;
  std::mutex m_writeMutex;
  bool m_shutdown = false;
  mutable std::mutex m_stateMutex;
  bool m_connected = true;  // a modem clears it until CONNECT
  std::string m_text;
  FrameDecoder m_decoder;
};

}  // namespace platform::net
