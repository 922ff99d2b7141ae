#pragma once
// The packets of the session protocol, as the two programs speak it over UDP
// or a line: u32 magic "KVN1", u8 type, then the type's fields (integers
// little-endian, GUIDs as their 16 bytes). Parse checks every size: a packet
// of the wrong length for its type, with another magic or of an unknown type
// is nothing.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/net/Guid.h"

namespace platform::net::protocol {

// Looking for sessions of an application (sent to the host's port, or broadcast).
struct EnumRequest {
  Guid application;
};
// A host's answer: its session, how full it is and its name (at most 255 bytes).
struct EnumReply {
  Guid application;
  Guid instance;
  std::uint8_t players = 0;
  std::uint8_t maxPlayers = 0;
  std::string name;
};
// Asking to join; the nonce ties the answer to this request.
struct JoinRequest {
  Guid application;
  Guid instance;
  std::uint32_t nonce = 0;
};
// Admitted: the token names the joiner in everything it sends and receives,
// `player` is the id its player will have, `players` those already there.
struct JoinAccept {
  Guid instance;
  std::uint32_t nonce = 0;
  std::uint32_t token = 0;
  std::uint32_t player = 0;
  std::vector<std::uint32_t> players;  // at most 255
};
struct JoinRefused {
  static constexpr std::uint32_t kFull = 2;
  static constexpr std::uint32_t kUnknownSession = 3;
  Guid instance;
  std::uint32_t nonce = 0;
  std::uint32_t reason = 0;
};
// A datagram of the game; the payload is a view into the packet it came in.
struct Data {
  std::uint32_t token = 0;
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  std::span<const std::uint8_t> payload;
};
// The joining side's keep-alive, with its player once created (else 0).
struct Alive {
  std::uint32_t token = 0;
  std::uint32_t player = 0;
};
// The host's keep-alive: every player of the session.
struct Roster {
  std::uint32_t token = 0;
  std::vector<std::uint32_t> players;  // at most 255
};
struct Leave {
  std::uint32_t token = 0;
};

using Packet = std::variant<EnumRequest, EnumReply, JoinRequest, JoinAccept, JoinRefused, Data, Alive, Roster, Leave>;

std::optional<Packet> Parse(std::span<const std::uint8_t> bytes);
// Lists longer than 255 entries and names longer than 255 bytes are cut.
std::vector<std::uint8_t> Encode(const Packet& packet);

// Bytes a data packet adds to its payload.
constexpr std::size_t kDataOverhead = 4 + 1 + 12;

}  // namespace platform::net::protocol
