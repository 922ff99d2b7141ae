/*
 * Carries packets over a tty. SendTo has Frame add the CRC and the escapes, and WriteAll pushes
 * the result through a non-blocking descriptor. ReceiveReady drains the descriptor with ReadBytes
 * and feeds m_decoder, which keeps a partial frame between calls; while m_connected is false, the
 * bytes go to TakeText as modem answers instead. m_stateMutex guards the two flags and
 * m_writeMutex the order of writes, but m_text and m_decoder have no lock, so Command and
 * ReceiveReady must not run at the same time.
 */
#include "platform/net/SerialLine.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace platform::net {

namespace {

constexpr std::uint8_t kEnd = 0xC0;
constexpr std::uint8_t kEsc = 0xDB;
constexpr std::uint8_t kEscEnd = 0xDC;
constexpr std::uint8_t kEscEsc = 0xDD;
// An 8N1 byte takes ten bits on the wire, start and stop bit included, which gives 5760 bytes a
// second.
constexpr std::uint32_t kBytesPerSecond = 57600 / 10;

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size)));
}

// Keeps END out of the inside of a frame, so that a reader can find the next frame edge from any
// point: C0 becomes DB DC, DB becomes DB DD, and other bytes pass unchanged.
void PutEscaped(std::vector<std::uint8_t>* out, std::uint8_t byte) {
  if (byte == kEnd) {
    out->push_back(kEsc);
    out->push_back(kEscEnd);
  } else if (byte == kEsc) {
    out->push_back(kEsc);
    out->push_back(kEscEsc);
  } else {
    out->push_back(byte);
  }
}

}  // namespace

std::unique_ptr<SerialLine> SerialLine::Open(const std::string& device, std::string* error) {
  // O_NONBLOCK keeps the open from waiting for a carrier, and the read and write loops below rely
  // on it to return instead of sleeping. O_NOCTTY keeps the line from becoming the program's
  // controlling terminal.
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (error != nullptr) *error = device + ": " + std::strerror(errno);
    return nullptr;
  }
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) {
    if (error != nullptr) *error = device + ": not a serial line (" + std::strerror(errno) + ")";
    // Closed only after the message is built, because close may overwrite errno.
    close(fd);
    return nullptr;
  }
  cfmakeraw(&tio);
  cfsetispeed(&tio, B57600);
  cfsetospeed(&tio, B57600);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CSIZE);
  // CLOCAL makes the driver ignore the carrier signal. CS8 can be or-ed in only because CSIZE was
  // cleared just before.
  tio.c_cflag |= CS8 | CLOCAL | CREAD | CRTSCTS;
  // With both at zero a read returns at once with whatever has arrived, even if that is nothing.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &tio) != 0) {
    if (error != nullptr) *error = device + ": cannot set the line up (" + std::strerror(errno) + ")";
    close(fd);
    return nullptr;
  }
  tcflush(fd, TCIOFLUSH);
  return std::unique_ptr<SerialLine>(new SerialLine(fd));
}

SerialLine::~SerialLine() {
  // The flag makes a WriteAll under way give up at its next turn; taking the write mutex then
  // waits for that writer to leave before the descriptor is closed under it.
  Shutdown();
  std::lock_guard<std::mutex> lock(m_writeMutex);
  close(m_fd);
}

void SerialLine::Shutdown() {
  std::lock_guard<std::mutex> lock(m_stateMutex);
  m_shutdown = true;
}

bool SerialLine::IsConnected() const {
  std::lock_guard<std::mutex> lock(m_stateMutex);
  return m_connected;
}

std::vector<std::uint8_t> SerialLine::Frame(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> frame;
  // Only a guess at the capacity: one escape in sixteen bytes, two ENDs and up to eight bytes of
  // escaped CRC. A frame with more escapes just grows.
  frame.reserve(size + size / 16 + 12);
  frame.push_back(kEnd);
  for (std::size_t i = 0; i < size; ++i) PutEscaped(&frame, data[i]);
  const std::uint32_t crc = Crc32(data, size);
  // Low byte first, the order in which FrameDecoder puts the CRC together again.
  for (int i = 0; i < 4; ++i) PutEscaped(&frame, static_cast<std::uint8_t>(crc >> (8 * i)));
  frame.push_back(kEnd);
  return frame;
}

bool SerialLine::WriteAll(const std::uint8_t* data, std::size_t size, std::uint32_t timeoutMs) {
  const std::uint64_t end = MonotonicMs() + timeoutMs;
  std::size_t done = 0;
  while (done < size) {
    {
      // Held for the check alone, so that Shutdown can set the flag while this loop waits in poll.
      std::lock_guard<std::mutex> lock(m_stateMutex);
      if (m_shutdown) return false;
    }
    const ssize_t wrote = write(m_fd, data + done, size - done);
    if (wrote > 0) {
      done += static_cast<std::size_t>(wrote);
      continue;
    }
    // A full output buffer or a signal leads to another wait; other errors end the write. A frame
    // cut short here fails its CRC at the reader once the next frame's opening END arrives.
    if (wrote < 0 && errno != EAGAIN && errno != EINTR) return false;
    const std::uint64_t now = MonotonicMs();
    if (now >= end) return false;
    // Short slices, so that a shut-down is seen soon.
    pollfd p{m_fd, POLLOUT, 0};
    poll(&p, 1, static_cast<int>(std::min<std::uint64_t>(end - now, 50)));
  }
  return true;
}

// Sends one packet as one frame, false when it is too large, the line is not connected or the time
// runs out. The limit is twice the pure line time plus half a second: a 576-byte frame needs 100
// ms and gets 700 ms.
bool SerialLine::SendTo(const Endpoint&, const std::uint8_t* data, std::size_t size) {
  if (size > kMaxPacket || !IsConnected()) return false;
  const std::vector<std::uint8_t> frame = Frame(data, size);
  // The time the line needs for the frame, with room for flow control.
  const std::uint32_t timeoutMs = static_cast<std::uint32_t>(500 + frame.size() * 2000 / kBytesPerSecond);
  std::lock_guard<std::mutex> lock(m_writeMutex);
  return WriteAll(frame.data(), frame.size(), timeoutMs);
}

void SerialLine::ReadBytes(std::vector<std::uint8_t>* bytes) {
  std::uint8_t buffer[4096];
  // A bounded batch: a device that keeps delivering (a pseudo-terminal fed
  // faster than it is read) leaves the rest in the kernel, whose buffer holds
  // the sender back, instead of in our memory; the next poll reads on.
  while (bytes->size() < kMaxReadBatch) {
    const ssize_t got = read(m_fd, buffer, sizeof buffer);
    if (got > 0) {
      bytes->insert(bytes->end(), buffer, buffer + got);
      continue;
    }
    // A signal only repeats the read; no data, end of file or another error ends the batch with
    // what was gathered so far.
    if (got < 0 && errno == EINTR) continue;
    return;
  }
}

// Frames need not line up with reads: the state kept between calls lets a frame, or even an escape
// pair, be split over two of them.
void FrameDecoder::Take(const std::uint8_t* bytes, std::size_t size,
                        std::vector<std::vector<std::uint8_t>>* packets) {
  for (std::size_t i = 0; i < size; ++i) TakeByte(bytes[i], packets);
}

void FrameDecoder::TakeByte(std::uint8_t byte, std::vector<std::vector<std::uint8_t>>* packets) {
  if (byte == kEnd) {
    // Four bytes are the CRC, so a packet has at least one byte more. The empty stretch between
    // one frame's closing END and the next one's opening END is skipped here.
    if (!m_spoilt && m_frame.size() > 4) {
      const std::size_t size = m_frame.size() - 4;
      std::uint32_t crc = 0;
      for (int i = 0; i < 4; ++i) crc |= static_cast<std::uint32_t>(m_frame[size + i]) << (8 * i);
      if (crc == Crc32(m_frame.data(), size))
        packets->emplace_back(m_frame.begin(), m_frame.begin() + static_cast<std::ptrdiff_t>(size));
    }
    m_frame.clear();
    m_escape = false;
    m_spoilt = false;
    return;
  }
  if (m_spoilt) return;
  if (m_escape) {
    m_escape = false;
    if (byte == kEscEnd) {
      byte = kEnd;
    } else if (byte == kEscEsc) {
      byte = kEsc;
    } else {
      m_spoilt = true;  // a broken escape spoils the frame
      return;
    }
  } else if (byte == kEsc) {
    m_escape = true;
    return;
  }
  // Counted after unescaping: 65536 packet bytes and 4 of CRC still fit, one more spoils the
  // frame. This bounds memory when no END ever comes.
  if (m_frame.size() >= SerialLine::kMaxPacket + 4) {
    m_spoilt = true;
    m_frame.clear();
    return;
  }
  m_frame.push_back(byte);
}

void SerialLine::TakeText(const std::vector<std::uint8_t>& bytes, std::vector<std::string>* lines) {
  for (std::uint8_t byte : bytes) {
    if (byte == '\r' || byte == '\n') {
      // In a CR LF pair the LF finds the text empty and adds no second line. Characters past 256
      // are dropped, but the line is still reported.
      if (!m_text.empty()) lines->push_back(m_text);
      m_text.clear();
    } else if (m_text.size() < 256) {
      m_text.push_back(static_cast<char>(byte));
    }
  }
}

void SerialLine::ReceiveReady(std::vector<Packet>* out) {
  std::vector<std::uint8_t> bytes;
  ReadBytes(&bytes);
  std::size_t start = 0;
  if (!IsConnected()) {
    // Answering: the modem's text until it reports the call; what follows
    // CONNECT in the same read is already the other side's frames.
    std::vector<std::string> lines;
    std::size_t i = 0;
    // Taken byte by byte so that i marks exactly where the CONNECT line ended.
    for (; i < bytes.size(); ++i) {
      std::vector<std::uint8_t> one(1, bytes[i]);
      TakeText(one, &lines);
      bool connected = false;
      for (const std::string& line : lines)
        if (line.rfind("CONNECT", 0) == 0) connected = true;
      lines.clear();
      if (connected) {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_connected = true;
        // Steps over the CR. An LF after it goes to the decoder as a one-byte frame, which the
        // first END discards as too short.
        ++i;
        break;
      }
    }
    if (!IsConnected()) return;
    start = i;
  }
  std::vector<std::vector<std::uint8_t>> packets;
  m_decoder.Take(bytes.data() + start, bytes.size() - start, &packets);
  for (std::vector<std::uint8_t>& packet : packets) out->push_back(Packet{Endpoint{}, std::move(packet)});
}

bool SerialLine::IsDialString(const std::string& number) {
  if (number.empty() || number.size() > 40) return false;
  for (char c : number) {
    const bool ok = (c >= '0' && c <= '9') || c == ' ' || c == '+' || c == '-' || c == '(' || c == ')' || c == ',' ||
                    c == '#' || c == '*' || c == 'P' || c == 'T' || c == 'W' || c == 'p' || c == 't' || c == 'w';
    if (!ok) return false;
  }
  return true;
}

// Writes a command, then reads text inside WaitFor until a final answer, the time limit or a
// cancel. Echoes and other lines are passed over.
bool SerialLine::Command(const std::string& command, bool waitForConnect, std::uint32_t timeoutMs, const Pump& pump,
                         std::string* error) {
  {
    std::lock_guard<std::mutex> lock(m_writeMutex);
    if (!WriteAll(reinterpret_cast<const std::uint8_t*>(command.data()), command.size(), 1000)) {
      if (error != nullptr) *error = "the modem does not take commands";
      return false;
    }
  }
  std::string final;
  const WaitResult result = WaitFor(
      [&] {
        std::vector<std::uint8_t> bytes;
        ReadBytes(&bytes);
        std::vector<std::string> lines;
        TakeText(bytes, &lines);
        for (const std::string& line : lines) {
          const bool isFinal = line == "OK" || line == "ERROR" || line == "BUSY" || line == "NO CARRIER" ||
                               line == "NO DIALTONE" || line == "NO DIAL TONE" || line == "NO ANSWER" ||
                               line.rfind("CONNECT", 0) == 0;
          // CONNECT counts only while dialling. An OK during a dial does end the wait, and the
          // check at the end then reports it as a failure.
          if (isFinal && (waitForConnect || line.rfind("CONNECT", 0) != 0)) {
            final = line;
            return true;
          }
        }
        return false;
      },
      timeoutMs, pump);
  if (result == WaitResult::kCancelled) {
    if (error != nullptr) *error = "cancelled";
    if (waitForConnect) WriteAll(reinterpret_cast<const std::uint8_t*>("\r"), 1, 200);  // any key aborts a dial
    return false;
  }
  if (result == WaitResult::kTimedOut) {
    if (error != nullptr) *error = "the modem did not answer in time";
    return false;
  }
  const bool ok = waitForConnect ? final.rfind("CONNECT", 0) == 0 : final == "OK";
  if (!ok && error != nullptr) *error = "the modem answered " + final;
  return ok;
}

bool SerialLine::ResetModem(std::uint32_t timeoutMs, const Pump& pump, std::string* error) {
  {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    // From here ReceiveReady reads modem text and SendTo refuses frames. A cable is never reset
    // and so stays connected from the start.
    m_connected = false;
  }
  // Half a line left from before would otherwise be glued to the front of the first answer.
  m_text.clear();
  return Command("ATZ\r", false, timeoutMs, pump, error);
}

bool SerialLine::Dial(const std::string& number, std::uint32_t timeoutMs, const Pump& pump, std::string* error) {
  if (!IsDialString(number)) {
    if (error != nullptr) *error = "the phone number holds characters a modem cannot dial";
    return false;
  }
  if (!Command("ATDT" + number + "\r", true, timeoutMs, pump, error)) return false;
  std::lock_guard<std::mutex> lock(m_stateMutex);
  m_connected = true;
  return true;
}

// Returns once the modem confirms the setting, not when a call comes; m_connected stays false
// until ReceiveReady sees CONNECT.
bool SerialLine::AnswerCalls(std::uint32_t timeoutMs, const Pump& pump, std::string* error) {
  return Command("ATS0=1\r", false, timeoutMs, pump, error);
}

}  // namespace platform::net
