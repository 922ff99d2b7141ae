/*
 * Writes and reads little-endian message bytes behind a four-byte CRC. Each write ends in
 * WriteBytes, which runs the new bytes through the register and stores it again at the front, so
 * the buffer is a complete message after every call. The typed reads go through ReadBytes and
 * Take, which share one position and one lasting failure flag. Reading does not verify the CRC; a
 * receiver calls ChecksumMatches on the raw bytes first.
 */
#include "soccer/net/MsgStream.h"

#include <array>
#include <cstring>

namespace {

constexpr std::uint32_t kPolynomial = 0x000000AFu;

// Entry i: i in the top byte, shifted out over eight steps.
std::array<std::uint32_t, 256> BuildTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t value = i << 24;
    // Entry 1 starts as 0x01000000, reaches 0x80000000 after seven steps, and the eighth drops
    // that bit and XORs in the polynomial, giving 0x000000AF.
    for (int bit = 0; bit < 8; ++bit) value = (value & 0x80000000u) != 0 ? (value << 1) ^ kPolynomial : value << 1;
    table[i] = value;
  }
  return table;
}

// Built once, the first time a stream needs it.
const std::array<std::uint32_t, 256>& Table() {
  static const std::array<std::uint32_t, 256> table = BuildTable();
  return table;
}

// Advances the CRC by a whole byte with one table lookup: from 0xFFFFFFFF, byte 0xFF picks entry 0
// and gives 0xFFFFFF00.
std::uint32_t Update(const std::array<std::uint32_t, 256>& table, std::uint32_t reg, std::uint8_t byte) {
  return table[((reg >> 24) ^ byte) & 0xFF] ^ (reg << 8);
}

}  // namespace

CDPMsgStream::CDPMsgStream() {
  Table();
  Reset();
}

CDPMsgStream::CDPMsgStream(const std::uint8_t* data, std::size_t size) : m_bytes(data, data + size) {
  Table();
  // Three bytes cannot hold a checksum: the stream starts failed at position 3, so Remaining is 0
  // and does not wrap.
  if (size < kChecksumBytes) m_failed = true;
  m_position = size < kChecksumBytes ? size : kChecksumBytes;
}

void CDPMsgStream::Reset() {
  m_bytes.assign(kChecksumBytes, 0);
  m_position = kChecksumBytes;
  m_register = 0xFFFFFFFFu;
  m_failed = false;
  // With no payload the stored checksum is the start value, which is also what Checksum gives for
  // zero bytes, so an empty message verifies.
  for (std::size_t i = 0; i < kChecksumBytes; ++i) m_bytes[i] = static_cast<std::uint8_t>(m_register >> (8 * i));
}

void CDPMsgStream::WriteBytes(const void* data, std::size_t size) {
  if (size == 0) return;
  const auto& table = Table();
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (m_bytes.size() < m_position + size) m_bytes.resize(m_position + size);
  for (std::size_t i = 0; i < size; ++i) {
    m_bytes[m_position++] = p[i];
    m_register = Update(table, m_register, p[i]);
  }
  for (std::size_t i = 0; i < kChecksumBytes; ++i) m_bytes[i] = static_cast<std::uint8_t>(m_register >> (8 * i));
}

void CDPMsgStream::WriteU8(std::uint8_t value) { WriteBytes(&value, 1); }

void CDPMsgStream::WriteU16(std::uint16_t value) {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
  WriteBytes(bytes, 2);
}

void CDPMsgStream::WriteU32(std::uint32_t value) {
  std::uint8_t bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  WriteBytes(bytes, 4);
}

void CDPMsgStream::WriteF32(double value) {
  const float single = static_cast<float>(value);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &single, sizeof bits);
  WriteU32(bits);
}

void CDPMsgStream::WriteString(const std::string& text) {
  std::uint8_t field[kStringBytes] = {};
  // A text of 40 bytes keeps its first 31; the zeroed field supplies the NUL.
  std::memcpy(field, text.data(), text.size() < kStringBytes - 1 ? text.size() : kStringBytes - 1);
  WriteBytes(field, kStringBytes);
}

bool CDPMsgStream::Take(std::size_t size) {
  // Comparing with what remains, instead of adding size to the position, cannot overflow. Nothing
  // moves here: ReadBytes advances the position after copying.
  if (m_failed || Remaining() < size) m_failed = true;
  return !m_failed;
}

bool CDPMsgStream::ReadBytes(void* out, std::size_t size) {
  if (size == 0) return Take(0);
  if (!Take(size)) {
    // The typed readers assemble their value from this buffer even after a failure, so it must be
    // cleared for them to give zero.
    std::memset(out, 0, size);
    return false;
  }
  std::memcpy(out, m_bytes.data() + m_position, size);
  m_position += size;
  return true;
}

bool CDPMsgStream::ReadU8(std::uint8_t* value) { return ReadBytes(value, 1); }

bool CDPMsgStream::ReadU16(std::uint16_t* value) {
  std::uint8_t bytes[2];
  const bool ok = ReadBytes(bytes, 2);
  *value = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
  return ok;
}

bool CDPMsgStream::ReadU32(std::uint32_t* value) {
  std::uint8_t bytes[4];
  const bool ok = ReadBytes(bytes, 4);
  *value = 0;
  // Bytes 78 56 34 12 give 0x12345678; the cast before the shift keeps the top byte out of signed
  // arithmetic.
  for (int i = 0; i < 4; ++i) *value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
  return ok;
}

bool CDPMsgStream::ReadI32(std::int32_t* value) {
  std::uint32_t bits = 0;
  const bool ok = ReadU32(&bits);
  *value = static_cast<std::int32_t>(bits);
  return ok;
}

bool CDPMsgStream::ReadF32(double* value) {
  std::uint32_t bits = 0;
  const bool ok = ReadU32(&bits);
  float single = 0.0f;
  std::memcpy(&single, &bits, sizeof single);
  *value = static_cast<double>(single);
  return ok;
}

bool CDPMsgStream::ReadString(std::string* text) {
  char field[kStringBytes];
  const bool ok = ReadBytes(field, kStringBytes);
  std::size_t length = 0;
  while (length < kStringBytes && field[length] != '\0') ++length;
  text->assign(field, length);
  return ok;
}

std::uint32_t CDPMsgStream::Checksum(const std::uint8_t* data, std::size_t size) {
  const auto& table = Table();
  std::uint32_t reg = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) reg = Update(table, reg, data[i]);
  return reg;
}

bool CDPMsgStream::ChecksumMatches(const std::uint8_t* data, std::size_t size) {
  if (size < kChecksumBytes) return false;
  std::uint32_t stored = 0;
  for (std::size_t i = 0; i < kChecksumBytes; ++i) stored |= static_cast<std::uint32_t>(data[i]) << (8 * i);
  return stored == Checksum(data + kChecksumBytes, size - kChecksumBytes);
}
