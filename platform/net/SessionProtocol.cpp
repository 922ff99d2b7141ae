/*
 * Turns the packets of the session protocol into bytes and back. Encode writes the magic and the
 * type byte, then lets a visitor add the fields; Parse reads the same header, picks the type and
 * takes its fields through a Reader. A read past the end marks the Reader as failed, and Done
 * hands out a packet only when nothing failed and no byte is left. Both directions must name a
 * type's fields in the same order.
 */
#include "platform/net/SessionProtocol.h"

#include <cstring>

namespace platform::net::protocol {

namespace {

// Written low byte first, so the wire carries 4B 56 4E 31, the letters in reading order.
constexpr std::uint32_t kMagic = 0x314E564Bu;  // "KVN1"
// The type byte is the alternative's index + 1.
template <typename T>
constexpr std::uint8_t TypeOf() {
  // Data is alternative 5 and so goes out as type 6. Moving or inserting an alternative in Packet
  // renumbers those after it, and a program built with the old order would misread them.
  return static_cast<std::uint8_t>(Packet(T{}).index() + 1);
}

class Writer {
 public:
  void U8(std::size_t v) { m_bytes.push_back(static_cast<std::uint8_t>(v)); }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(v >> (8 * i));
  }
  void Id(const Guid& guid) { m_bytes.insert(m_bytes.end(), guid.bytes.begin(), guid.bytes.end()); }
  void Raw(std::span<const std::uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
  void Ids(const std::vector<std::uint32_t>& ids) {
    // The count must fit its one byte. 300 ids uncut would give a count of 44 with 300 ids behind
    // it, which Parse refuses.
    const std::size_t count = ids.size() < 255 ? ids.size() : 255;
    U8(count);
    for (std::size_t i = 0; i < count; ++i) U32(ids[i]);
  }
  std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

 private:
  std::vector<std::uint8_t> m_bytes;
};

// Reads fields with their sizes checked; a short packet leaves ok() false.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
  std::uint8_t U8() { return Need(1) ? m_bytes[m_pos++] : 0; }
  std::uint32_t U32() {
    if (!Need(4)) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(m_bytes[m_pos++]) << (8 * i);
    return v;
  }
  Guid Id() {
    Guid guid;
    if (!Need(16)) return guid;
    std::memcpy(guid.bytes.data(), m_bytes.data() + m_pos, 16);
    m_pos += 16;
    return guid;
  }
  std::string Text(std::size_t length) {
    if (!Need(length)) return {};
    std::string text(reinterpret_cast<const char*>(m_bytes.data() + m_pos), length);
    m_pos += length;
    return text;
  }
  std::vector<std::uint32_t> Ids() {
    const std::uint8_t count = U8();
    std::vector<std::uint32_t> ids;
    // Checks the whole list first, so a count of 3 with fewer than 12 bytes behind it yields no
    // ids instead of some.
    if (!Need(4u * count)) return ids;
    for (int i = 0; i < count; ++i) ids.push_back(U32());
    return ids;
  }
  std::span<const std::uint8_t> Rest() {
    // A view, not a copy: a Data payload is valid only as long as the bytes given to Parse. It may
    // be empty.
    std::span<const std::uint8_t> rest = m_bytes.subspan(m_pos);
    m_pos = m_bytes.size();
    return rest;
  }
  // Every field was there and nothing is left over.
  bool Complete() const { return m_ok && m_pos == m_bytes.size(); }

 private:
  // A failure sticks, so after one short read the later ones give zeros or nothing, and Parse can
  // read on without checking each field. m_pos never passes the end, which keeps the subtraction
  // from wrapping.
  bool Need(std::size_t n) {
    if (!m_ok || m_bytes.size() - m_pos < n) m_ok = false;
    return m_ok;
  }
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_pos = 0;
  bool m_ok = true;
};

template <typename T>
std::optional<Packet> Done(Reader& in, T packet) {
  if (!in.Complete()) return std::nullopt;
  return Packet(std::move(packet));
}

}  // namespace

std::optional<Packet> Parse(std::span<const std::uint8_t> bytes) {
  Reader in(bytes);
  // Fewer than four bytes read as 0, which is not the magic.
  if (in.U32() != kMagic) return std::nullopt;
  // A missing type byte reads as 0, a number no type has, so Parse falls through to nothing.
  const std::uint8_t type = in.U8();
  // The GUID is read while the argument is built, before the body of Done checks that the packet
  // is used up.
  if (type == TypeOf<EnumRequest>()) return Done(in, EnumRequest{in.Id()});
  if (type == TypeOf<EnumReply>()) {
    EnumReply reply;
    reply.application = in.Id();
    reply.instance = in.Id();
    reply.players = in.U8();
    reply.maxPlayers = in.U8();
    reply.name = in.Text(in.U8());
    return Done(in, std::move(reply));
  }
  if (type == TypeOf<JoinRequest>()) {
    JoinRequest request;
    request.application = in.Id();
    request.instance = in.Id();
    request.nonce = in.U32();
    return Done(in, request);
  }
  if (type == TypeOf<JoinAccept>()) {
    JoinAccept accept;
    accept.instance = in.Id();
    accept.nonce = in.U32();
    accept.token = in.U32();
    accept.player = in.U32();
    accept.players = in.Ids();
    return Done(in, std::move(accept));
  }
  if (type == TypeOf<JoinRefused>()) {
    JoinRefused refused;
    refused.instance = in.Id();
    refused.nonce = in.U32();
    refused.reason = in.U32();
    return Done(in, refused);
  }
  if (type == TypeOf<Data>()) {
    Data data;
    data.token = in.U32();
    data.from = in.U32();
    data.to = in.U32();
    data.payload = in.Rest();
    return Done(in, data);
  }
  if (type == TypeOf<Alive>()) {
    Alive alive;
    alive.token = in.U32();
    alive.player = in.U32();
    return Done(in, alive);
  }
  if (type == TypeOf<Roster>()) {
    Roster roster;
    roster.token = in.U32();
    roster.players = in.Ids();
    return Done(in, std::move(roster));
  }
  if (type == TypeOf<Leave>()) return Done(in, Leave{in.U32()});
  return std::nullopt;
}

std::vector<std::uint8_t> Encode(const Packet& packet) {
  Writer out;
  out.U32(kMagic);
  out.U8(packet.index() + 1);
  struct Fields {
    Writer& out;
    void operator()(const EnumRequest& p) { out.Id(p.application); }
    void operator()(const EnumReply& p) {
      out.Id(p.application);
      out.Id(p.instance);
      out.U8(p.players);
      out.U8(p.maxPlayers);
      const std::size_t length = p.name.size() < 255 ? p.name.size() : 255;
      out.U8(length);
      out.Raw(std::span(reinterpret_cast<const std::uint8_t*>(p.name.data()), length));
    }
    void operator()(const JoinRequest& p) {
      out.Id(p.application);
      out.Id(p.instance);
      out.U32(p.nonce);
    }
    void operator()(const JoinAccept& p) {
      out.Id(p.instance);
      out.U32(p.nonce);
      out.U32(p.token);
      out.U32(p.player);
      out.Ids(p.players);
    }
    void operator()(const JoinRefused& p) {
      out.Id(p.instance);
      out.U32(p.nonce);
      out.U32(p.reason);
    }
    void operator()(const Data& p) {
      out.U32(p.token);
      out.U32(p.from);
      out.U32(p.to);
      out.Raw(p.payload);
    }
    void operator()(const Alive& p) {
      out.U32(p.token);
      out.U32(p.player);
    }
    void operator()(const Roster& p) {
      out.U32(p.token);
      out.Ids(p.players);
    }
    void operator()(const Leave& p) { out.U32(p.token); }
  };
  // An alternative added to Packet without an overload in Fields does not compile.
  std::visit(Fields{out}, packet);
  return out.Take();
}

}  // namespace platform::net::protocol
