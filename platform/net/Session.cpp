#include "platform/net/Session.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <random>

#include "platform/net/SerialLine.h"
#include "platform/net/UdpPort.h"

namespace platform::net {

namespace {

// Packets of the session protocol: u32 magic, u8 type, then the type's fields.
constexpr std::uint32_t kMagic = 0x314E564Bu;  // "KVN1"
constexpr std::size_t kHeaderSize = 5;
enum PacketType : std::uint8_t {
  kEnumRequest = 1,  // application GUID
  kEnumReply = 2,    // application, instance, u8 players, u8 most players, u8 name length, name
  kJoinRequest = 3,  // application, instance, u32 nonce
  kJoinAccept = 4,   // instance, u32 nonce, u32 token, u32 the joiner's player, u8 n, n x u32 players
  kJoinRefused = 5,  // instance, u32 nonce, u32 reason
  kData = 6,         // u32 token, u32 from, u32 to, payload
  kAlive = 7,        // u32 token, u32 own player (0: not created yet); joining side to host
  kRoster = 8,       // u32 token, u8 n, n x u32 players; host to each joined program
  kLeave = 9,        // u32 token
};
enum RefusalReason : std::uint32_t { kRefusedFull = 2, kRefusedUnknown = 3 };
constexpr std::uint32_t kRetryMs = 250;
// Datagrams waiting to be received, and sessions an enumeration lists, at the most.
constexpr std::size_t kMaxInbound = 4096;
constexpr std::size_t kMaxFound = 64;

class Writer {
 public:
  explicit Writer(std::uint8_t type) {
    U32(kMagic);
    U8(type);
  }
  void U8(std::uint32_t v) { m_bytes.push_back(static_cast<std::uint8_t>(v)); }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(v >> (8 * i));
  }
  void Id(const Guid& guid) { m_bytes.insert(m_bytes.end(), guid.bytes.begin(), guid.bytes.end()); }
  void Raw(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
  }
  std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

 private:
  std::vector<std::uint8_t> m_bytes;
};

// Reads fields with their sizes checked; a short packet leaves ok() false.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  std::uint8_t U8() {
    if (!Need(1)) return 0;
    return m_data[m_pos++];
  }
  std::uint32_t U32() {
    if (!Need(4)) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(m_data[m_pos++]) << (8 * i);
    return v;
  }
  Guid Id() {
    Guid guid;
    if (!Need(16)) return guid;
    std::memcpy(guid.bytes.data(), m_data + m_pos, 16);
    m_pos += 16;
    return guid;
  }
  std::string Text(std::size_t length) {
    if (!Need(length)) return {};
    std::string text(reinterpret_cast<const char*>(m_data + m_pos), length);
    m_pos += length;
    return text;
  }
  bool ok() const { return m_ok; }
  std::size_t position() const { return m_pos; }

 private:
  bool Need(std::size_t n) {
    if (!m_ok || m_size - m_pos < n) m_ok = false;
    return m_ok;
  }
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
  bool m_ok = true;
};

std::uint32_t RandomWord() {
  static std::mutex mutex;
  static std::mt19937 engine{std::random_device{}()};
  std::lock_guard<std::mutex> lock(mutex);
  std::uint32_t value = 0;
  while (value == 0) value = static_cast<std::uint32_t>(engine());
  return value;
}

// "name[:port]": the host part and the port (the default when none is given).
bool SplitHostPort(const std::string& text, std::uint16_t defaultPort, std::string* host, std::uint16_t* port) {
  *host = text;
  *port = defaultPort;
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) return !host->empty();
  *host = text.substr(0, colon);
  const std::string digits = text.substr(colon + 1);
  unsigned value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || value == 0 || value > 65535) return false;
  *port = static_cast<std::uint16_t>(value);
  return !host->empty();
}

}  // namespace

Session::Session(NetSettings settings) : m_settings(std::move(settings)) {}

Session::~Session() { Close(); }

HRESULT Session::InitializeConnection(const Connection& connection) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_role != Role::kNone || m_port) return DPERR_ALREADYINITIALIZED;
  if (connection.provider == ServiceProvider::kSerial && m_settings.ComDevice(connection.comPort).empty())
    return DPERR_INVALIDPARAMS;
  m_connection = connection;
  m_initialized = true;
  return DP_OK;
}

HRESULT Session::OpenPort(bool hosting, const Pump& pump) {
  if (m_port) return DP_OK;
  std::string error;
  switch (m_connection.provider) {
    case ServiceProvider::kIpx:
    case ServiceProvider::kTcpIp:
      m_port = UdpPort::Open(hosting ? m_settings.port : 0, &error);
      break;
    case ServiceProvider::kSerial:
      m_port = SerialLine::Open(m_settings.ComDevice(m_connection.comPort), &error);
      break;
    case ServiceProvider::kModem: {
      std::unique_ptr<SerialLine> line = SerialLine::Open(m_settings.modemDevice, &error);
      if (!line) break;
      bool ok = line->ResetModem(m_settings.modemCommandMs, pump, &error);
      if (ok && hosting) ok = line->AnswerCalls(m_settings.modemCommandMs, pump, &error);
      if (ok && !hosting) ok = line->Dial(m_connection.address, m_settings.dialMs, pump, &error);
      if (!ok) return error == "cancelled" ? DPERR_USERCANCEL : DPERR_NOCONNECTION;
      m_port = std::move(line);
      break;
    }
  }
  return m_port ? DP_OK : DPERR_UNAVAILABLE;
}

HRESULT Session::TargetEndpoint(const Pump& pump, Endpoint* target) {
  *target = Endpoint{};
  if (m_connection.provider == ServiceProvider::kSerial || m_connection.provider == ServiceProvider::kModem)
    return DP_OK;
  std::string host = m_settings.discoveryAddress;
  std::uint16_t port = m_settings.discoveryPort;
  if (m_connection.provider == ServiceProvider::kTcpIp && !m_connection.address.empty() &&
      !SplitHostPort(m_connection.address, m_settings.port, &host, &port))
    return DPERR_INVALIDPARAMS;
  std::uint32_t address = 0;
  bool found = false;
  const WaitResult result = ResolveIpv4(host, m_settings.lookupMs, pump, &address, &found);
  if (result == WaitResult::kCancelled) return DPERR_USERCANCEL;
  if (result == WaitResult::kTimedOut) return DPERR_TIMEOUT;
  if (!found) return DPERR_NOSESSIONS;
  target->address = address;
  target->port = htons(port);
  return DP_OK;
}

void Session::StartThread() {
  if (m_thread.joinable()) return;
  m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  m_stop = false;
  m_thread = std::thread([this] { Run(); });
}

void Session::StopThread() {
  if (!m_thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t wrote = write(m_wakeFd, &one, sizeof one);
  m_thread.join();
  close(m_wakeFd);
  m_wakeFd = -1;
}

HRESULT Session::Host(const SessionDesc& desc, const Pump& pump) {
  if (!m_initialized) return DPERR_NOCONNECTION;
  if (m_role != Role::kNone) return DPERR_ALREADYINITIALIZED;
  if (desc.maxPlayers < 1 || desc.maxPlayers > kMaxPlayersLimit || desc.name.size() > 255) return DPERR_INVALIDPARAMS;
  const HRESULT opened = OpenPort(true, pump);
  if (Failed(opened)) return opened;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_desc = desc;
    m_desc.instance = Guid::Random();
    m_peers.clear();
    m_nextPlayer = 2;
    m_ownPlayer = 1;
    m_ownPlayerCreated = false;
    m_role = Role::kHost;
  }
  StartThread();
  return DP_OK;
}

HRESULT Session::EnumSessions(const Guid& application, bool availableOnly, const Pump& pump,
                              std::vector<SessionDesc>* sessions) {
  sessions->clear();
  if (!m_initialized) return DPERR_NOCONNECTION;
  if (m_role != Role::kNone) return DPERR_ALREADYINITIALIZED;
  if (m_connection.provider == ServiceProvider::kModem && m_connection.address.empty()) return DPERR_INVALIDPARAMS;
  Endpoint target;
  HRESULT hr = TargetEndpoint(pump, &target);
  if (Failed(hr)) return hr;
  hr = OpenPort(false, pump);
  if (Failed(hr)) return hr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_enumerating = true;
    m_enumApplication = application;
    m_found.clear();
  }
  StartThread();
  // A host named directly, or the other end of a line, answers alone: the
  // first answer ends the wait. Discovery on the LAN listens the whole time.
  const bool single = m_connection.provider != ServiceProvider::kIpx &&
                      !(m_connection.provider == ServiceProvider::kTcpIp && m_connection.address.empty());
  Writer request(kEnumRequest);
  request.Id(application);
  std::vector<Endpoint> targets = {target};
  // A broadcast may not reach a host on this very machine (a machine without
  // a network has no broadcast route): it is asked on the loopback interface too.
  const Endpoint loopback{htonl(INADDR_LOOPBACK), target.port};
  if (!single && m_connection.provider != ServiceProvider::kSerial &&
      m_connection.provider != ServiceProvider::kModem && !(target == loopback))
    targets.push_back(loopback);
  const WaitResult result =
      AskUntil(targets, request.Take(), [&] { return single && !m_found.empty(); }, m_settings.discoveryMs, pump);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_enumerating = false;
  if (result == WaitResult::kCancelled) return DPERR_USERCANCEL;
  for (const Found& found : m_found)
    if (!availableOnly || found.desc.currentPlayers < found.desc.maxPlayers) sessions->push_back(found.desc);
  return sessions->empty() ? DPERR_NOSESSIONS : DP_OK;
}

WaitResult Session::AskUntil(const std::vector<Endpoint>& targets, const std::vector<std::uint8_t>& request,
                             const std::function<bool()>& answered, std::uint32_t timeoutMs, const Pump& pump) {
  // Requests may be lost like any datagram: they are repeated until answered.
  std::uint64_t nextRequest = 0;
  return WaitFor(
      [&] {
        const std::uint64_t now = MonotonicMs();
        if (now >= nextRequest) {
          for (const Endpoint& target : targets) m_port->SendTo(target, request.data(), request.size());
          nextRequest = now + kRetryMs;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        return answered();
      },
      timeoutMs, pump);
}

HRESULT Session::Join(const Guid& instance, const Pump& pump) {
  if (m_role != Role::kNone) return DPERR_ALREADYINITIALIZED;
  Endpoint target;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto at = std::find_if(m_found.begin(), m_found.end(),
                                 [&](const Found& found) { return found.desc.instance == instance; });
    if (at == m_found.end() || !m_port) return DPERR_NOSESSIONS;
    target = at->endpoint;
    m_host = target;
    m_joinInstance = instance;
    m_joinNonce = RandomWord();
    m_joinAnswer = 0;
  }
  Writer request(kJoinRequest);
  request.Id(m_enumApplication);
  request.Id(instance);
  request.U32(m_joinNonce);
  const WaitResult result =
      AskUntil({target}, request.Take(), [&] { return m_joinAnswer != 0; }, m_settings.joinMs, pump);
  std::lock_guard<std::mutex> lock(m_mutex);
  const int answer = m_joinAnswer;
  m_joinNonce = 0;
  if (answer == 1) return DP_OK;
  if (result == WaitResult::kCancelled) return DPERR_USERCANCEL;
  if (answer == kRefusedFull) return DPERR_SESSIONFULL;
  if (answer == kRefusedUnknown) return DPERR_NOSESSIONS;
  return DPERR_TIMEOUT;
}

HRESULT Session::CreatePlayer(const std::string&, const std::string&, PlayerId* id) {
  std::vector<Outgoing> out;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_role == Role::kNone) return DPERR_NOCONNECTION;
    if (m_ownPlayerCreated) return DPERR_CANTCREATEPLAYER;
    m_ownPlayerCreated = true;
    *id = m_ownPlayer;
    if (m_role == Role::kHost) {
      QueueRosters(&out);
    } else {
      out.push_back(Outgoing{m_host, AliveFromClient()});
    }
  }
  SendAll(out);
  return DP_OK;
}

HRESULT Session::Send(PlayerId from, PlayerId to, const void* data, std::uint32_t size) {
  if (size > kMaxMessageSize) return DPERR_SENDTOOBIG;
  std::vector<Outgoing> out;
  std::shared_ptr<PacketPort> port;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_role == Role::kNone || !m_port) return DPERR_NOCONNECTION;
    if (m_lost) return DPERR_CONNECTIONLOST;
    if (!m_ownPlayerCreated || from != m_ownPlayer) return DPERR_INVALIDPLAYER;
    port = m_port;
    auto packet = [&](std::uint32_t token) {
      Writer writer(kData);
      writer.U32(token);
      writer.U32(from);
      writer.U32(to);
      writer.Raw(data, size);
      return writer.Take();
    };
    if (m_role == Role::kClient) {
      out.push_back(Outgoing{m_host, packet(m_token)});
    } else {
      for (const Peer& peer : m_peers)
        if (peer.playerCreated && (to == DPID_ALLPLAYERS || to == peer.player))
          out.push_back(Outgoing{peer.endpoint, packet(peer.token)});
    }
  }
  // Outside the lock: a line may take a while to write a long frame.
  for (const Outgoing& one : out) port->SendTo(one.to, one.bytes.data(), one.bytes.size());
  return DP_OK;
}

HRESULT Session::GetMessageCount(PlayerId, std::uint32_t* count) {
  std::lock_guard<std::mutex> lock(m_mutex);
  *count = static_cast<std::uint32_t>(m_inbound.size());
  return DP_OK;
}

HRESULT Session::Receive(PlayerId* from, PlayerId* to, void* buffer, std::uint32_t* size) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_inbound.empty()) return DPERR_NOMESSAGES;
  const Inbound& next = m_inbound.front();
  const auto needed = static_cast<std::uint32_t>(next.bytes.size());
  if (buffer == nullptr || *size < needed) {
    *size = needed;
    return DPERR_BUFFERTOOSMALL;
  }
  std::memcpy(buffer, next.bytes.data(), needed);
  *size = needed;
  *from = next.from;
  *to = next.to;
  m_inbound.pop_front();
  return DP_OK;
}

HRESULT Session::DiscardMessage() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_inbound.empty()) return DPERR_NOMESSAGES;
  m_inbound.pop_front();
  return DP_OK;
}

void Session::Close() {
  std::vector<Outgoing> out;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_role == Role::kHost) {
      for (const Peer& peer : m_peers) {
        Writer leave(kLeave);
        leave.U32(peer.token);
        out.push_back(Outgoing{peer.endpoint, leave.Take()});
      }
    } else if (m_role == Role::kClient && !m_lost) {
      Writer leave(kLeave);
      leave.U32(m_token);
      out.push_back(Outgoing{m_host, leave.Take()});
    }
  }
  SendAll(out);
  DropWithoutLeaving();
}

void Session::DropWithoutLeaving() {
  // A write held up by the line ends first, so the I/O thread stops at once.
  std::shared_ptr<PacketPort> port;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    port = m_port;
  }
  if (port) port->Shutdown();
  StopThread();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    port = std::move(m_port);
    m_role = Role::kNone;
    m_inbound.clear();
    m_peers.clear();
    m_known.clear();
    m_found.clear();
    m_ownPlayerCreated = false;
    m_ownPlayer = 0;
    m_lost = false;
    m_initialized = false;
  }
}

void Session::SetFaults(const FaultConfig& faults) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_faults.Configure(faults);
}

std::uint16_t Session::LocalPort() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_port ? m_port->LocalPort() : 0;
}

void Session::SendAll(const std::vector<Outgoing>& out) {
  std::shared_ptr<PacketPort> port;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    port = m_port;
  }
  if (!port) return;
  for (const Outgoing& one : out) port->SendTo(one.to, one.bytes.data(), one.bytes.size());
}

// ---------------------------------------------------------------------------
// The I/O thread

void Session::Run() {
  std::vector<Packet> arrived;
  std::vector<Packet> ready;
  std::vector<Outgoing> out;
  for (;;) {
    int timeout = 50;
    std::shared_ptr<PacketPort> port;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_stop) return;
      port = m_port;
      const std::uint64_t due = m_faults.NextDue();
      const std::uint64_t now = MonotonicMs();
      if (due != 0) timeout = due <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(due - now, 50));
    }
    pollfd fds[2] = {{port ? port->PollFd() : -1, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    poll(fds, 2, timeout);
    arrived.clear();
    ready.clear();
    out.clear();
    if (port && (fds[0].revents & POLLIN) != 0) port->ReceiveReady(&arrived);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_stop) return;
      const std::uint64_t now = MonotonicMs();
      for (Packet& packet : arrived) m_faults.Offer(std::move(packet), now, &ready);
      m_faults.Release(now, &ready);
      for (const Packet& packet : ready) HandlePacket(packet, now, &out);
      Tick(now, &out);
    }
    if (port)
      for (const Outgoing& one : out) port->SendTo(one.to, one.bytes.data(), one.bytes.size());
  }
}

void Session::HandlePacket(const Packet& packet, std::uint64_t now, std::vector<Outgoing>* out) {
  if (packet.bytes.size() < kHeaderSize) return;
  Reader header(packet.bytes.data(), kHeaderSize);
  if (header.U32() != kMagic) return;
  const std::uint8_t type = header.U8();
  const std::uint8_t* body = packet.bytes.data() + kHeaderSize;
  const std::size_t size = packet.bytes.size() - kHeaderSize;
  if (m_role == Role::kHost) {
    HostPacket(packet, type, body, size, now, out);
  } else {
    ClientPacket(packet, type, body, size, now, out);
  }
}

void Session::HostPacket(const Packet& packet, std::uint8_t type, const std::uint8_t* body, std::size_t size,
                         std::uint64_t now, std::vector<Outgoing>* out) {
  Reader in(body, size);
  if (type == kEnumRequest) {
    const Guid application = in.Id();
    if (!in.ok() || application != m_desc.application) return;
    Writer reply(kEnumReply);
    reply.Id(m_desc.application);
    reply.Id(m_desc.instance);
    reply.U8(1 + m_peers.size());
    reply.U8(m_desc.maxPlayers);
    reply.U8(m_desc.name.size());
    reply.Raw(m_desc.name.data(), m_desc.name.size());
    out->push_back(Outgoing{packet.from, reply.Take()});
    return;
  }
  if (type == kJoinRequest) {
    const Guid application = in.Id();
    const Guid instance = in.Id();
    const std::uint32_t nonce = in.U32();
    if (!in.ok() || application != m_desc.application) return;
    auto refuse = [&](std::uint32_t reason) {
      Writer reply(kJoinRefused);
      reply.Id(instance);
      reply.U32(nonce);
      reply.U32(reason);
      out->push_back(Outgoing{packet.from, reply.Take()});
    };
    if (instance != m_desc.instance) return refuse(kRefusedUnknown);
    std::size_t index = m_peers.size();
    for (std::size_t i = 0; i < m_peers.size(); ++i)
      if (m_peers[i].endpoint == packet.from) index = i;
    if (index < m_peers.size() && m_peers[index].nonce != nonce) {
      // The same address with a new request: that program started again.
      RemovePeer(index, out);
      index = m_peers.size();
    }
    if (index == m_peers.size()) {
      if (1 + m_peers.size() >= m_desc.maxPlayers) return refuse(kRefusedFull);
      Peer peer;
      peer.endpoint = packet.from;
      peer.nonce = nonce;
      peer.token = RandomWord();
      peer.player = m_nextPlayer++;
      peer.lastHeard = now;
      m_peers.push_back(peer);
    }
    const Peer& peer = m_peers[index];
    Writer reply(kJoinAccept);
    reply.Id(instance);
    reply.U32(nonce);
    reply.U32(peer.token);
    reply.U32(peer.player);
    std::vector<PlayerId> players;
    if (m_ownPlayerCreated) players.push_back(m_ownPlayer);
    for (const Peer& other : m_peers)
      if (other.playerCreated && other.token != peer.token) players.push_back(other.player);
    reply.U8(players.size());
    for (PlayerId id : players) reply.U32(id);
    out->push_back(Outgoing{packet.from, reply.Take()});
    return;
  }
  // Everything else names the program by its token and must come from where it joined.
  const std::uint32_t token = in.U32();
  if (!in.ok()) return;
  std::size_t index = 0;
  while (index < m_peers.size() && !(m_peers[index].token == token && m_peers[index].endpoint == packet.from)) ++index;
  if (index == m_peers.size()) return;
  Peer& peer = m_peers[index];
  peer.lastHeard = now;
  if (type == kLeave) {
    RemovePeer(index, out);
  } else if (type == kAlive) {
    const PlayerId player = in.U32();
    if (in.ok() && player != 0 && player == peer.player && !peer.playerCreated) {
      peer.playerCreated = true;
      Notice(DPSYS_CREATEPLAYERORGROUP, player);
      QueueRosters(out);
    }
  } else if (type == kData) {
    const PlayerId from = in.U32();
    const PlayerId to = in.U32();
    // A program speaks only for its own player.
    if (!in.ok() || !peer.playerCreated || from != peer.player) return;
    const std::uint8_t* payload = body + in.position();
    const std::size_t length = size - in.position();
    if ((to == DPID_ALLPLAYERS || to == m_ownPlayer) && m_ownPlayerCreated)
      Deliver(from, to, payload, length);
    for (const Peer& other : m_peers) {
      if (other.token == peer.token || !other.playerCreated) continue;
      if (to != DPID_ALLPLAYERS && to != other.player) continue;
      Writer relay(kData);
      relay.U32(other.token);
      relay.U32(from);
      relay.U32(to);
      relay.Raw(payload, length);
      out->push_back(Outgoing{other.endpoint, relay.Take()});
    }
  }
}

void Session::ClientPacket(const Packet& packet, std::uint8_t type, const std::uint8_t* body, std::size_t size,
                           std::uint64_t now, std::vector<Outgoing>* out) {
  Reader in(body, size);
  if (type == kEnumReply) {
    Found found;
    found.endpoint = packet.from;
    found.desc.application = in.Id();
    found.desc.instance = in.Id();
    found.desc.currentPlayers = in.U8();
    found.desc.maxPlayers = in.U8();
    found.desc.name = in.Text(in.U8());
    if (!in.ok() || !m_enumerating || found.desc.application != m_enumApplication) return;
    for (const Found& known : m_found)
      if (known.desc.instance == found.desc.instance) return;
    if (m_found.size() < kMaxFound) m_found.push_back(found);
    return;
  }
  if (type == kJoinAccept || type == kJoinRefused) {
    const Guid instance = in.Id();
    const std::uint32_t nonce = in.U32();
    if (!in.ok() || m_joinNonce == 0 || nonce != m_joinNonce || instance != m_joinInstance ||
        !(packet.from == m_host) || m_joinAnswer != 0)
      return;
    if (type == kJoinRefused) {
      const std::uint32_t reason = in.U32();
      if (in.ok()) m_joinAnswer = reason == kRefusedFull ? kRefusedFull : kRefusedUnknown;
      return;
    }
    const std::uint32_t token = in.U32();
    const PlayerId player = in.U32();
    const std::uint8_t count = in.U8();
    std::vector<PlayerId> players;
    for (int i = 0; i < count; ++i) players.push_back(in.U32());
    if (!in.ok()) return;
    m_token = token;
    m_ownPlayer = player;
    m_ownPlayerCreated = false;
    m_known = players;  // players that were there before: no notices
    m_lastHeard = now;
    m_lastAlive = 0;
    m_lost = false;
    m_inbound.clear();
    m_role = Role::kClient;
    m_joinAnswer = 1;
    return;
  }
  if (m_role != Role::kClient || m_lost || !(packet.from == m_host)) return;
  if (in.U32() != m_token || !in.ok()) return;
  m_lastHeard = now;
  if (type == kLeave) {
    LoseHost();
  } else if (type == kRoster) {
    const std::uint8_t count = in.U8();
    std::vector<PlayerId> players;
    for (int i = 0; i < count; ++i) {
      const PlayerId id = in.U32();
      if (id != m_ownPlayer) players.push_back(id);
    }
    if (!in.ok()) return;
    for (PlayerId id : players)
      if (std::find(m_known.begin(), m_known.end(), id) == m_known.end()) Notice(DPSYS_CREATEPLAYERORGROUP, id);
    for (PlayerId id : m_known)
      if (std::find(players.begin(), players.end(), id) == players.end()) Notice(DPSYS_DESTROYPLAYERORGROUP, id);
    m_known = players;
  } else if (type == kData) {
    const PlayerId from = in.U32();
    const PlayerId to = in.U32();
    if (!in.ok() || !m_ownPlayerCreated || (to != DPID_ALLPLAYERS && to != m_ownPlayer)) return;
    const std::uint8_t* payload = body + in.position();
    Deliver(from, to, payload, static_cast<std::size_t>(body + size - payload));
  }
  (void)out;
}

void Session::Tick(std::uint64_t now, std::vector<Outgoing>* out) {
  const bool aliveDue = now - m_lastAlive >= m_settings.keepAliveMs;
  if (m_role == Role::kHost) {
    for (std::size_t i = m_peers.size(); i-- > 0;)
      if (now - m_peers[i].lastHeard > m_settings.timeoutMs) RemovePeer(i, out);
    if (aliveDue) {
      QueueRosters(out);
      m_lastAlive = now;
    }
  } else if (m_role == Role::kClient && !m_lost) {
    if (now - m_lastHeard > m_settings.timeoutMs) {
      LoseHost();
    } else if (aliveDue) {
      out->push_back(Outgoing{m_host, AliveFromClient()});
      m_lastAlive = now;
    }
  }
}

void Session::RemovePeer(std::size_t index, std::vector<Outgoing>* out) {
  const Peer peer = m_peers[index];
  m_peers.erase(m_peers.begin() + static_cast<std::ptrdiff_t>(index));
  if (peer.playerCreated) {
    Notice(DPSYS_DESTROYPLAYERORGROUP, peer.player);
    QueueRosters(out);
  }
}

void Session::LoseHost() {
  for (PlayerId id : m_known) Notice(DPSYS_DESTROYPLAYERORGROUP, id);
  m_known.clear();
  m_lost = true;
}

void Session::Deliver(PlayerId from, PlayerId to, const std::uint8_t* data, std::size_t size) {
  // A program that is not read for a long while (or a peer that floods it)
  // loses datagrams, as a full network would, instead of memory without end.
  if (m_inbound.size() >= kMaxInbound) return;
  m_inbound.push_back(Inbound{from, to, std::vector<std::uint8_t>(data, data + size)});
}

void Session::Notice(std::uint32_t type, PlayerId player) {
  std::vector<std::uint8_t> bytes(kSystemMessageSize);
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<std::uint8_t>(type >> (8 * i));
    bytes[4 + i] = static_cast<std::uint8_t>(player >> (8 * i));
  }
  m_inbound.push_back(Inbound{DPID_SYSMSG, m_ownPlayer, std::move(bytes)});
}

std::vector<std::uint8_t> Session::Roster(std::uint32_t token) const {
  Writer roster(kRoster);
  roster.U32(token);
  std::vector<PlayerId> players;
  if (m_ownPlayerCreated) players.push_back(m_ownPlayer);
  for (const Peer& peer : m_peers)
    if (peer.playerCreated) players.push_back(peer.player);
  roster.U8(players.size());
  for (PlayerId id : players) roster.U32(id);
  return roster.Take();
}

void Session::QueueRosters(std::vector<Outgoing>* out) {
  for (const Peer& peer : m_peers) out->push_back(Outgoing{peer.endpoint, Roster(peer.token)});
}

std::vector<std::uint8_t> Session::AliveFromClient() const {
  Writer alive(kAlive);
  alive.U32(m_token);
  alive.U32(m_ownPlayerCreated ? m_ownPlayer : 0);
  return alive.Take();
}

}  // namespace platform::net
