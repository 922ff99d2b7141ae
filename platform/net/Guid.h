#pragma once
// A 16-byte globally unique identifier, written "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
// Sessions are found by their application's GUID and told apart by an
// instance GUID that the host makes up when it creates one.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

struct Guid {
  // The bytes as they travel: Data1 (u32), Data2 and Data3 (u16) little-endian,
  // then the eight bytes of Data4 in order.
  std::array<std::uint8_t, 16> bytes{};

  // Parses the braced text form (upper or lower case); nothing for anything else.
  static std::optional<Guid> Parse(std::string_view text);
  // A new random GUID (version 4).
  static Guid Random();
  std::string ToString() const;
  bool IsNull() const;
  friend bool operator==(const Guid&, const Guid&) = default;
};

}  // namespace platform::net
