#pragma once
// The message stream: the bytes of one network message with the checksum
// kept current while it is written. Bytes 0..3 hold the checksum of
// everything after them: a 32-bit CRC over polynomial 0x000000AF, most
// significant bit first, register started at 0xFFFFFFFF, no final XOR.
// A stream grows to the message it holds, so the largest team record fits.
//
// Reading starts behind the checksum; every read checks that the bytes are
// there, and once one fails the stream stays failed and reads give zeros.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CDPMsgStream {
 public:
  // The strings of the messages: 32 bytes, NUL-padded.
  static constexpr std::size_t kStringBytes = 32;
  static constexpr std::size_t kChecksumBytes = 4;

  // An empty stream for writing (the checksum register at its start value).
  CDPMsgStream();
  // A stream over received bytes, for reading (copied; position 4).
  CDPMsgStream(const std::uint8_t* data, std::size_t size);

  // Starts a new message: register 0xFFFFFFFF, position 4.
  void Reset();

  void WriteU8(std::uint8_t value);
  void WriteU16(std::uint16_t value);
  void WriteU32(std::uint32_t value);
  void WriteI32(std::int32_t value) { WriteU32(static_cast<std::uint32_t>(value)); }
  // A real as IEEE single precision.
  void WriteF32(double value);
  void WriteBytes(const void* data, std::size_t size);
  // At most 31 bytes of the text, then NUL up to 32 bytes: the receiver
  // always finds a terminated string.
  void WriteString(const std::string& text);

  bool ReadU8(std::uint8_t* value);
  bool ReadU16(std::uint16_t* value);
  bool ReadU32(std::uint32_t* value);
  bool ReadI32(std::int32_t* value);
  bool ReadF32(double* value);
  bool ReadBytes(void* out, std::size_t size);
  // A 32-byte string, cut at its first NUL; 32 bytes without one give all 32.
  bool ReadString(std::string* text);

  const std::uint8_t* Data() const { return m_bytes.data(); }
  std::size_t Size() const { return m_bytes.size(); }
  std::size_t Position() const { return m_position; }
  std::size_t Remaining() const { return m_bytes.size() - m_position; }
  bool Failed() const { return m_failed; }
  std::uint32_t Register() const { return m_register; }
  std::vector<std::uint8_t> TakeBytes() { return std::move(m_bytes); }

  // The checksum of a run of bytes.
  static std::uint32_t Checksum(const std::uint8_t* data, std::size_t size);
  // Whether received bytes carry the checksum of their bytes 4 .. end.
  static bool ChecksumMatches(const std::uint8_t* data, std::size_t size);

 private:
  bool Take(std::size_t size);

  std::vector<std::uint8_t> m_bytes;
  std::size_t m_position = kChecksumBytes;
  std::uint32_t m_register = 0xFFFFFFFFu;
  bool m_failed = false;
};
