#include "platform/net/Guid.h"

#include <cstdio>
#include <random>

namespace platform::net {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `digits` hex digits at *pos into a value.
bool ReadHex(std::string_view text, std::size_t* pos, int digits, std::uint32_t* value) {
  *value = 0;
  for (int i = 0; i < digits; ++i, ++*pos) {
    if (*pos >= text.size()) return false;
    const int v = HexValue(text[*pos]);
    if (v < 0) return false;
    *value = (*value << 4) | static_cast<std::uint32_t>(v);
  }
  return true;
}

bool Expect(std::string_view text, std::size_t* pos, char c) {
  if (*pos >= text.size() || text[*pos] != c) return false;
  ++*pos;
  return true;
}

}  // namespace

std::optional<Guid> Guid::Parse(std::string_view text) {
  Guid guid;
  std::size_t pos = 0;
  std::uint32_t v = 0;
  if (!Expect(text, &pos, '{') || !ReadHex(text, &pos, 8, &v)) return std::nullopt;
  for (int i = 0; i < 4; ++i) guid.bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
  for (int part = 0; part < 2; ++part) {
    if (!Expect(text, &pos, '-') || !ReadHex(text, &pos, 4, &v)) return std::nullopt;
    guid.bytes[4 + 2 * part] = static_cast<std::uint8_t>(v);
    guid.bytes[5 + 2 * part] = static_cast<std::uint8_t>(v >> 8);
  }
  for (int i = 8; i < 16; ++i) {
    if ((i == 8 || i == 10) && !Expect(text, &pos, '-')) return std::nullopt;
    if (!ReadHex(text, &pos, 2, &v)) return std::nullopt;
    guid.bytes[i] = static_cast<std::uint8_t>(v);
  }
  if (!Expect(text, &pos, '}') || pos != text.size()) return std::nullopt;
  return guid;
}

Guid Guid::Random() {
  static std::random_device device;
  std::mt19937_64 engine((static_cast<std::uint64_t>(device()) << 32) ^ device());
  Guid guid;
  for (int i = 0; i < 16; i += 8) {
    const std::uint64_t r = engine();
    for (int b = 0; b < 8; ++b) guid.bytes[i + b] = static_cast<std::uint8_t>(r >> (8 * b));
  }
  guid.bytes[7] = static_cast<std::uint8_t>((guid.bytes[7] & 0x0F) | 0x40);
  guid.bytes[8] = static_cast<std::uint8_t>((guid.bytes[8] & 0x3F) | 0x80);
  return guid;
}

std::string Guid::ToString() const {
  const auto& b = bytes;
  char text[40];
  std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[3], b[2],
                b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

bool Guid::IsNull() const {
  for (std::uint8_t b : bytes)
    if (b != 0) return false;
  return true;
}

}  // namespace platform::net
