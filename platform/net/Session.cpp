/*
 * Runs a game session as a star: clients exchange packets with the host only, and the host relays
 * data between them. A caller goes through InitializeConnection, then Host, or EnumSessions and
 * Join, then CreatePlayer, before Send works. One I/O thread, Run, receives packets, handles them
 * and keeps the timers; its results reach the caller through m_inbound, m_found and m_joinAnswer,
 * guarded by m_mutex. Packets to send are gathered in Outgoing lists under that lock and written
 * after it is released, because a serial write can take long.
 */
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
#include "platform/net/SessionProtocol.h"
#include "platform/net/UdpPort.h"

namespace platform::net {

namespace {

using protocol::Alive;
using protocol::Encode;
using protocol::EnumReply;
using protocol::EnumRequest;
using protocol::JoinAccept;
using protocol::JoinRefused;
using protocol::JoinRequest;
using protocol::Leave;
using protocol::Parse;
using protocol::Roster;

// Shortest gap between two copies of a request that is still unanswered.
constexpr std::uint32_t kRetryMs = 250;
// Sessions an enumeration lists at the most.
constexpr std::size_t kMaxFound = 64;

// Never returns zero, because zero stands for "no token" in HostPacket and "no join under way" in
// ClientPacket. The engine is shared by all sessions of the process, hence its own mutex.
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
  // The last colon splits the text: "lan-pc:6000" gives "lan-pc" and 6000.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) return !host->empty();
  *host = text.substr(0, colon);
  const std::string digits = text.substr(colon + 1);
  unsigned value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole rest must be a number from 1 to 65535, so "lan-pc:", "lan-pc:80x" and "lan-pc:65536"
  // are all refused.
  if (error != std::errc() || end != digits.data() + digits.size() || value == 0 || value > 65535) return false;
  *port = static_cast<std::uint16_t>(value);
  return !host->empty();
}

}  // namespace

Session::Session(NetSettings settings) : m_settings(std::move(settings)) {}

Session::~Session() { Close(); }

// Only records the choice; the device or socket is opened later by Host or EnumSessions. After
// Close it must be called again, since that clears m_initialized.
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
  // A repeated EnumSessions keeps the open port, which for a modem means the call is not dialled
  // again.
  if (m_port) return DP_OK;
  std::string error;
  switch (m_connection.provider) {
    case ServiceProvider::kIpx:
    case ServiceProvider::kTcpIp:
      // A host takes the configured port, the same one TargetEndpoint assumes when a typed address
      // names none.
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
      // The text "cancelled" is the one SerialLine::Command writes and is the only sign of a
      // cancel here; changing it there breaks this mapping. On failure the local line is
      // destroyed, which closes the device.
      if (!ok) return error == "cancelled" ? DPERR_USERCANCEL : DPERR_NOCONNECTION;
      m_port = std::move(line);
      break;
    }
  }
  return m_port ? DP_OK : DPERR_UNAVAILABLE;
}

HRESULT Session::TargetEndpoint(const Pump& pump, Endpoint* target) {
  *target = Endpoint{};
  // A line has a single other end, so the empty endpoint is enough.
  if (m_connection.provider == ServiceProvider::kSerial || m_connection.provider == ServiceProvider::kModem)
    return DP_OK;
  // The discovery address serves IPX and a TCP/IP connection without an address; a typed address
  // replaces both host and port.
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
  // Endpoints hold the port in network byte order, so that they compare equal to the sender of an
  // arriving packet.
  target->port = htons(port);
  return DP_OK;
}

// Does nothing when the thread already runs, as it does when Host or another EnumSessions follows
// an enumeration. The event descriptor has to exist before Run starts polling it.
void Session::StartThread() {
  if (m_thread.joinable()) return;
  m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  m_stop = false;
  m_thread = std::thread([this] { Run(); });
}

// Must be called without m_mutex, because Run needs that lock to see m_stop and finish.
void Session::StopThread() {
  if (!m_thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  const std::uint64_t one = 1;
  // Wakes the poll in Run, which would otherwise notice the flag only when its timeout ends.
  [[maybe_unused]] const ssize_t wrote = write(m_wakeFd, &one, sizeof one);
  m_thread.join();
  // Closed after the join, as Run polls this descriptor until it returns.
  close(m_wakeFd);
  m_wakeFd = -1;
}

// Opens the port before any state changes, so a failed open leaves the role at kNone and the
// caller can try again.
HRESULT Session::Host(const SessionDesc& desc, const Pump& pump) {
  if (!m_initialized) return DPERR_NOCONNECTION;
  if (m_role != Role::kNone) return DPERR_ALREADYINITIALIZED;
  if (desc.maxPlayers < 1 || desc.maxPlayers > kMaxPlayersLimit || desc.name.size() > 255) return DPERR_INVALIDPARAMS;
  const HRESULT opened = OpenPort(true, pump);
  if (Failed(opened)) return opened;
  {
    // The I/O thread may still be running from an earlier enumeration, so the whole change to host
    // happens in one locked step.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_desc = desc;
    // A new id for each hosting, so that a join meant for an earlier session is refused as
    // unknown.
    m_desc.instance = Guid::Random();
    m_peers.clear();
    // The host's own player is 1, so joining programs are numbered from 2.
    m_nextPlayer = 2;
    m_ownPlayer = 1;
    m_ownPlayerCreated = false;
    m_role = Role::kHost;
  }
  StartThread();
  return DP_OK;
}

// Asks for sessions of one application and lists the answers. It leaves the port open and m_found
// filled, and Join depends on both.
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
    // Set before the first request goes out, because ClientPacket ignores replies while this is
    // false. The application is also kept for the join request.
    m_enumerating = true;
    m_enumApplication = application;
    m_found.clear();
  }
  StartThread();
  // A host named directly, or the other end of a line, answers alone: the
  // first answer ends the wait. Discovery on the LAN listens the whole time.
  const bool single = m_connection.provider != ServiceProvider::kIpx &&
                      !(m_connection.provider == ServiceProvider::kTcpIp && m_connection.address.empty());
  std::vector<Endpoint> targets = {target};
  // A broadcast may not reach a host on this very machine (a machine without
  // a network has no broadcast route): it is asked on the loopback interface too.
  const Endpoint loopback{htonl(INADDR_LOOPBACK), target.port};
  if (!single && m_connection.provider != ServiceProvider::kSerial &&
      m_connection.provider != ServiceProvider::kModem && !(target == loopback))
    targets.push_back(loopback);
  // The condition is called with m_mutex held, so it may read m_found but must not lock. In
  // discovery it stays false, and running out of time is the normal end, which is why only a
  // cancel is treated as an error below.
  const WaitResult result =
      AskUntil(targets, Encode(EnumRequest{application}), [&] { return single && !m_found.empty(); }, m_settings.discoveryMs, pump);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_enumerating = false;
  if (result == WaitResult::kCancelled) return DPERR_USERCANCEL;
  for (const Found& found : m_found)
    if (!availableOnly || found.desc.currentPlayers < found.desc.maxPlayers) sessions->push_back(found.desc);
  return sessions->empty() ? DPERR_NOSESSIONS : DP_OK;
}

// Sends the request to each target at once and then again at intervals, until answered() holds or
// WaitFor ends. The answers themselves are taken in by the I/O thread.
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
        // Taken only after the sends, so that a slow write does not hold up the I/O thread that
        // has to record the answer.
        std::lock_guard<std::mutex> lock(m_mutex);
        return answered();
      },
      timeoutMs, pump);
}

// Joins a session the last EnumSessions found. The I/O thread does the actual change to client
// when the host's accept arrives; this method only asks and waits.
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
    // Repeats of this request carry the same nonce, by which the host knows them as one attempt
    // and the client knows which answer is its own.
    m_joinNonce = RandomWord();
    // Zero means no answer yet, 1 means accepted, and other values are the reason for the refusal.
    m_joinAnswer = 0;
  }
  const WaitResult result =
      AskUntil({target}, Encode(JoinRequest{m_enumApplication, instance, m_joinNonce}), [&] { return m_joinAnswer != 0; }, m_settings.joinMs, pump);
  std::lock_guard<std::mutex> lock(m_mutex);
  const int answer = m_joinAnswer;
  // With the nonce at zero, ClientPacket ignores answers that arrive late.
  m_joinNonce = 0;
  // Looked at before the cancel: an accept may arrive just as the wait ends, and ClientPacket has
  // then already made this session a client.
  if (answer == 1) return DP_OK;
  if (result == WaitResult::kCancelled) return DPERR_USERCANCEL;
  if (answer == static_cast<int>(JoinRefused::kFull)) return DPERR_SESSIONFULL;
  if (answer == static_cast<int>(JoinRefused::kUnknownSession)) return DPERR_NOSESSIONS;
  return DPERR_TIMEOUT;
}

// The id was fixed by Host or by the host's accept; this only makes the player visible. It can
// succeed once per session.
HRESULT Session::CreatePlayer(const std::string&, const std::string&, PlayerId* id) {
  std::vector<Outgoing> out;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_role == Role::kNone) return DPERR_NOCONNECTION;
    if (m_ownPlayerCreated) return DPERR_CANTCREATEPLAYER;
    m_ownPlayerCreated = true;
    *id = m_ownPlayer;
    if (m_role == Role::kHost) {
      // A host announces its player by roster, a client by the id in its Alive. Either may be
      // lost, since Tick sends both again at each keep-alive.
      QueueRosters(&out);
    } else {
      out.push_back(Outgoing{m_host, AliveFromClient()});
    }
  }
  SendAll(out);
  return DP_OK;
}

// Sends as the own player only. A client passes everything to the host, which relays it; a host
// writes to each matching peer with that peer's token. The result of SendTo is not checked, so
// DP_OK does not mean that the data arrived.
HRESULT Session::Send(PlayerId from, PlayerId to, const void* data, std::uint32_t size) {
  if (size > kMaxMessageSize) return DPERR_SENDTOOBIG;
  std::vector<Outgoing> out;
  std::shared_ptr<PacketPort> port;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_role == Role::kNone || !m_port) return DPERR_NOCONNECTION;
    if (m_lost) return DPERR_CONNECTIONLOST;
    if (!m_ownPlayerCreated || from != m_ownPlayer) return DPERR_INVALIDPLAYER;
    // This copy keeps the port alive if Close takes m_port away while the sends below still run.
    port = m_port;
    const std::span<const std::uint8_t> payload(static_cast<const std::uint8_t*>(data), size);
    auto packet = [&](std::uint32_t token) { return Encode(protocol::Data{token, from, to, payload}); };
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
  *count = static_cast<std::uint32_t>(m_inbound.Count());
  return DP_OK;
}

// Hands over the oldest message. When the buffer is null or too small, only *size is set and the
// message stays queued, so a caller can ask for the size first and then call again.
HRESULT Session::Receive(PlayerId* from, PlayerId* to, void* buffer, std::uint32_t* size) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const InboundQueue::Message* front = m_inbound.Front();
  if (front == nullptr) return DPERR_NOMESSAGES;
  const InboundQueue::Message& next = *front;
  const auto needed = static_cast<std::uint32_t>(next.bytes.size());
  if (buffer == nullptr || *size < needed) {
    *size = needed;
    return DPERR_BUFFERTOOSMALL;
  }
  std::memcpy(buffer, next.bytes.data(), needed);
  *size = needed;
  *from = next.from;
  *to = next.to;
  // Popped last, because next refers to the message inside the queue.
  m_inbound.Pop();
  return DP_OK;
}

HRESULT Session::DiscardMessage() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_inbound.Count() == 0) return DPERR_NOMESSAGES;
  m_inbound.Pop();
  return DP_OK;
}

// Tells the others before tearing down. The order matters: after Shutdown a serial line refuses
// further writes, and the Leave would not go out.
void Session::Close() {
  std::vector<Outgoing> out;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_role == Role::kHost) {
      for (const Peer& peer : m_peers) out.push_back(Outgoing{peer.endpoint, Encode(Leave{peer.token})});
    } else if (m_role == Role::kClient && !m_lost) {
      out.push_back(Outgoing{m_host, Encode(Leave{m_token})});
    }
  }
  // SendAll takes m_mutex itself, so it has to run after the block above has released it.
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
    // The port moves into the local pointer so that its destructor, which may wait for a writer,
    // runs at the end of the function and not under m_mutex.
    port = std::move(m_port);
    m_role = Role::kNone;
    m_inbound.Clear();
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
  // Kept outside the loop so that each round reuses their memory.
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
      // Wakes in time for the next packet m_faults holds back: due in 20 ms gives 20, already due
      // gives 0, and nothing held leaves 50. The upper limit also keeps Tick running on a silent
      // network.
      if (due != 0) timeout = due <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(due - now, 50));
    }
    // Without a port the descriptor is -1, which poll skips.
    pollfd fds[2] = {{port ? port->PollFd() : -1, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    poll(fds, 2, timeout);
    arrived.clear();
    ready.clear();
    out.clear();
    // Outside the lock, and called from this thread alone, which is what lets the port keep its
    // receive state without a lock.
    if (port && (fds[0].revents & POLLIN) != 0) port->ReceiveReady(&arrived);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      // Checked again because a stop may have been asked for during the poll.
      if (m_stop) return;
      const std::uint64_t now = MonotonicMs();
      for (Packet& packet : arrived) m_faults.Offer(std::move(packet), now, &ready);
      m_faults.Release(now, &ready);
      // Packets come before Tick, so one that has just arrived renews its sender's time before the
      // timeouts are checked.
      for (const Packet& packet : ready) HandlePacket(packet, now, &out);
      Tick(now, &out);
    }
    if (port)
      for (const Outgoing& one : out) port->SendTo(one.to, one.bytes.data(), one.bytes.size());
  }
}

void Session::HandlePacket(const Packet& packet, std::uint64_t now, std::vector<Outgoing>* out) {
  const std::optional<protocol::Packet> parsed = Parse(packet.bytes);
  if (!parsed) return;
  if (m_role == Role::kHost) {
    // A session with no role yet takes the client path, because enumeration replies and join
    // answers arrive before it becomes a client.
    HostPacket(packet.from, *parsed, now, out);
  } else {
    ClientPacket(packet.from, *parsed, now);
  }
}

// Answers enumerations and joins from anyone, then accepts the remaining packets only from known
// peers. It runs with m_mutex held and leaves its replies in out.
void Session::HostPacket(const Endpoint& from, const protocol::Packet& packet, std::uint64_t now,
                         std::vector<Outgoing>* out) {
  if (const auto* request = std::get_if<EnumRequest>(&packet)) {
    if (request->application != m_desc.application) return;
    // The host program counts as one even before it has created its player.
    EnumReply reply{m_desc.application, m_desc.instance, static_cast<std::uint8_t>(1 + m_peers.size()),
                    static_cast<std::uint8_t>(m_desc.maxPlayers), m_desc.name};
    out->push_back(Outgoing{from, Encode(reply)});
    return;
  }
  if (const auto* request = std::get_if<JoinRequest>(&packet)) {
    if (request->application != m_desc.application) return;
    auto refuse = [&](std::uint32_t reason) {
      out->push_back(Outgoing{from, Encode(JoinRefused{request->instance, request->nonce, reason})});
    };
    if (request->instance != m_desc.instance) return refuse(JoinRefused::kUnknownSession);
    std::size_t index = m_peers.size();
    for (std::size_t i = 0; i < m_peers.size(); ++i)
      if (m_peers[i].endpoint == from) index = i;
    // A known address with the same nonce is a repeated request whose accept may have been lost;
    // it skips the adding below and gets the same token and player again.
    if (index < m_peers.size() && m_peers[index].nonce != request->nonce) {
      // The same address with a new request: that program started again.
      RemovePeer(index, out);
      index = m_peers.size();
    }
    if (index == m_peers.size()) {
      // The host fills one place: with a limit of 4, three peers may join and the next is refused.
      if (1 + m_peers.size() >= m_desc.maxPlayers) return refuse(JoinRefused::kFull);
      Peer peer;
      peer.endpoint = from;
      peer.nonce = request->nonce;
      peer.token = RandomWord();
      peer.player = m_nextPlayer++;
      peer.lastHeard = now;
      m_peers.push_back(peer);
    }
    // Taken only after the push_back, which may move the vector's elements.
    const Peer& peer = m_peers[index];
    JoinAccept accept{request->instance, request->nonce, peer.token, peer.player, {}};
    // Lists the players already present, which the client stores as known without a notice for
    // each.
    if (m_ownPlayerCreated) accept.players.push_back(m_ownPlayer);
    for (const Peer& other : m_peers)
      if (other.playerCreated && other.token != peer.token) accept.players.push_back(other.player);
    out->push_back(Outgoing{from, Encode(accept)});
    return;
  }
  // Everything else names the program by its token and must come from where it joined.
  const std::uint32_t token = std::visit(
      [](const auto& p) -> std::uint32_t {
        // Packet kinds without a token yield zero, and the check below drops them.
        if constexpr (requires { p.token; }) {
          return p.token;
        } else {
          return 0;
        }
      },
      packet);
  std::size_t index = 0;
  while (index < m_peers.size() && !(m_peers[index].token == token && m_peers[index].endpoint == from)) ++index;
  if (token == 0 || index == m_peers.size()) return;
  Peer& peer = m_peers[index];
  // Any packet that passes the token check counts as a sign of life, not just Alive.
  peer.lastHeard = now;
  if (std::holds_alternative<Leave>(packet)) {
    // The reference peer is no longer valid after this, so nothing below may use it on this path.
    RemovePeer(index, out);
  } else if (const auto* alive = std::get_if<Alive>(&packet)) {
    // Alive repeats with every keep-alive, but only the first one that names the peer's own player
    // creates it. A zero id means that the client has not called CreatePlayer yet.
    if (alive->player != 0 && alive->player == peer.player && !peer.playerCreated) {
      peer.playerCreated = true;
      Notice(DPSYS_CREATEPLAYERORGROUP, alive->player);
      QueueRosters(out);
    }
  } else if (const auto* data = std::get_if<protocol::Data>(&packet)) {
    // A program speaks only for its own player.
    if (!peer.playerCreated || data->from != peer.player) return;
    if ((data->to == DPID_ALLPLAYERS || data->to == m_ownPlayer) && m_ownPlayerCreated)
      Deliver(data->from, data->to, data->payload.data(), data->payload.size());
    for (const Peer& other : m_peers) {
      if (other.token == peer.token || !other.playerCreated) continue;
      if (data->to != DPID_ALLPLAYERS && data->to != other.player) continue;
      // Relayed under the receiver's own token, as a client drops data that carries another one.
      // The sender never gets its own message back.
      out->push_back(Outgoing{other.endpoint, Encode(protocol::Data{other.token, data->from, data->to, data->payload})});
    }
  }
}

// Handles what a client or a session still looking for one receives: enumeration replies, then
// join answers, and after the join only packets from the host with the right token.
void Session::ClientPacket(const Endpoint& from, const protocol::Packet& packet, std::uint64_t now) {
  if (const auto* reply = std::get_if<EnumReply>(&packet)) {
    if (!m_enumerating || reply->application != m_enumApplication) return;
    // Requests are repeated, and a host on this machine may answer both the broadcast and the
    // loopback copy, so each session is listed once, with the endpoint that answered first.
    for (const Found& known : m_found)
      if (known.desc.instance == reply->instance) return;
    Found found;
    found.endpoint = from;
    found.desc.application = reply->application;
    found.desc.instance = reply->instance;
    found.desc.currentPlayers = reply->players;
    found.desc.maxPlayers = reply->maxPlayers;
    found.desc.name = reply->name;
    if (m_found.size() < kMaxFound) m_found.push_back(found);
    return;
  }
  // An answer to the join under way, from the host asked.
  auto answersJoin = [&](const Guid& instance, std::uint32_t nonce) {
    // The last condition lets only the first answer count; a repeated accept would otherwise reset
    // the player and empty the queue in mid-session.
    return m_joinNonce != 0 && nonce == m_joinNonce && instance == m_joinInstance && from == m_host &&
           m_joinAnswer == 0;
  };
  if (const auto* refused = std::get_if<JoinRefused>(&packet)) {
    if (answersJoin(refused->instance, refused->nonce))
      m_joinAnswer = refused->reason == JoinRefused::kFull ? static_cast<int>(JoinRefused::kFull)
                                                            : static_cast<int>(JoinRefused::kUnknownSession);
    return;
  }
  if (const auto* accept = std::get_if<JoinAccept>(&packet)) {
    if (!answersJoin(accept->instance, accept->nonce)) return;
    m_token = accept->token;
    m_ownPlayer = accept->player;
    m_ownPlayerCreated = false;
    m_known = accept->players;  // players that were there before: no notices
    m_lastHeard = now;
    // Zero lies so far back that the Tick of this same round normally finds an Alive due at once.
    m_lastAlive = 0;
    m_lost = false;
    m_inbound.Clear();
    m_role = Role::kClient;
    m_joinAnswer = 1;
    return;
  }
  if (m_role != Role::kClient || m_lost || !(from == m_host)) return;
  if (const auto* leave = std::get_if<Leave>(&packet)) {
    if (leave->token != m_token) return;
    m_lastHeard = now;
    LoseHost();
  } else if (const auto* roster = std::get_if<Roster>(&packet)) {
    if (roster->token != m_token) return;
    m_lastHeard = now;
    std::vector<PlayerId> players;
    // A roster is the full list, so comparing it with m_known gives the changes. With known
    // players 1 and 3 and own player 2, a roster of 1, 2 and 4 reports 4 as created and 3 as
    // destroyed. A lost roster is made good by the next one.
    for (PlayerId id : roster->players)
      if (id != m_ownPlayer) players.push_back(id);
    for (PlayerId id : players)
      if (std::find(m_known.begin(), m_known.end(), id) == m_known.end()) Notice(DPSYS_CREATEPLAYERORGROUP, id);
    for (PlayerId id : m_known)
      if (std::find(players.begin(), players.end(), id) == players.end()) Notice(DPSYS_DESTROYPLAYERORGROUP, id);
    m_known = players;
  } else if (const auto* data = std::get_if<protocol::Data>(&packet)) {
    if (data->token != m_token) return;
    m_lastHeard = now;
    // Data that arrives before CreatePlayer is dropped, as there is no player to receive it.
    if (m_ownPlayerCreated && (data->to == DPID_ALLPLAYERS || data->to == m_ownPlayer))
      Deliver(data->from, data->to, data->payload.data(), data->payload.size());
  }
}

// Drops silent programs and sends the keep-alives: rosters from the host, Alive from a client.
// Each also renews the other side's timeout, so keepAliveMs has to stay well below timeoutMs.
void Session::Tick(std::uint64_t now, std::vector<Outgoing>* out) {
  const bool aliveDue = now - m_lastAlive >= m_settings.keepAliveMs;
  if (m_role == Role::kHost) {
    // Runs from the end, because RemovePeer erases the element and shifts those behind it.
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
  // A copy, because the erase destroys the original while its player id is still needed. A peer
  // that never created a player goes without a notice or a roster.
  const Peer peer = m_peers[index];
  m_peers.erase(m_peers.begin() + static_cast<std::ptrdiff_t>(index));
  if (peer.playerCreated) {
    Notice(DPSYS_DESTROYPLAYERORGROUP, peer.player);
    QueueRosters(out);
  }
}

// Reports each known player as gone and marks the session lost. The role stays client and the
// queue is kept, so Receive still hands out these notices while Send answers DPERR_CONNECTIONLOST.
void Session::LoseHost() {
  for (PlayerId id : m_known) Notice(DPSYS_DESTROYPLAYERORGROUP, id);
  m_known.clear();
  m_lost = true;
}

void Session::Deliver(PlayerId from, PlayerId to, const std::uint8_t* data, std::size_t size) {
  // A program that is not read for a long while (or a peer that floods it)
  // loses datagrams, as a full network would, instead of memory without end.
  m_inbound.PushDatagram(from, to, data, size);
}

// Queues a system message: bytes 0 to 3 hold the type and 4 to 7 the player, low byte first, so
// player 3 is stored as 3, 0, 0, 0. kSystemMessageSize must be at least 8; bytes after these stay
// zero.
void Session::Notice(std::uint32_t type, PlayerId player) {
  std::vector<std::uint8_t> bytes(kSystemMessageSize);
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<std::uint8_t>(type >> (8 * i));
    bytes[4 + i] = static_cast<std::uint8_t>(player >> (8 * i));
  }
  m_inbound.PushNotice(DPID_SYSMSG, m_ownPlayer, std::move(bytes));
}

// The list is the same for each peer and includes the receiver's own player; only the token
// differs, which is why it is encoded for each peer.
std::vector<std::uint8_t> Session::RosterFor(std::uint32_t token) const {
  Roster roster{token, {}};
  if (m_ownPlayerCreated) roster.players.push_back(m_ownPlayer);
  for (const Peer& peer : m_peers)
    if (peer.playerCreated) roster.players.push_back(peer.player);
  return Encode(roster);
}

void Session::QueueRosters(std::vector<Outgoing>* out) {
  for (const Peer& peer : m_peers) out->push_back(Outgoing{peer.endpoint, RosterFor(peer.token)});
}

std::vector<std::uint8_t> Session::AliveFromClient() const {
  // The id stays zero until CreatePlayer, so an early keep-alive does not announce a player to the
  // host.
  return Encode(Alive{m_token, m_ownPlayerCreated ? m_ownPlayer : 0});
}

}  // namespace platform::net
