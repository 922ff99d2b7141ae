#pragma once
// A DirectPlay-like session layer of our own. One program hosts a session
// (found by its application GUID and its name), others join it, each program
// creates its one player, and the players exchange datagrams: delivered whole
// or not at all, in no promised order. Receive reports the buffer size a
// message needs. The host's player and every other player see system
// notices when a player appears or leaves; a program that falls silent for
// the time-out counts as gone. "Send to all" never delivers to the sender.
// A session takes at most its number of players: a program beyond them is
// refused.
//
// Service providers: TCP/IP (UDP to the address the user typed, host[:port];
// empty: LAN discovery by broadcast), "IPX" (LAN discovery on UDP, as the
// original provider found sessions on a LAN), serial cable and modem (framed
// datagrams over a termios line, see SerialLine). On UDP every packet of a
// session goes to the host's one port, so that opening or forwarding that
// one port is enough to host over the Internet.
//
// The session runs an I/O thread that receives, answers enumerations and
// joins and keeps the session alive; Send may be called from any thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/HResult.h"
#include "platform/net/Blocking.h"
#include "platform/net/Faults.h"
#include "platform/net/Guid.h"
#include "platform/net/InboundQueue.h"
#include "platform/net/NetSettings.h"
#include "platform/net/PacketPort.h"
#include "platform/net/SessionProtocol.h"

namespace platform::net {

using PlayerId = std::uint32_t;
// The sender of system notices, and the receiver "all players".
constexpr PlayerId DPID_SYSMSG = 0;
constexpr PlayerId DPID_ALLPLAYERS = 0;

constexpr HRESULT MakeDPError(unsigned code) { return static_cast<HRESULT>(0x88770000u + code); }
constexpr HRESULT DP_OK = S_OK;
constexpr HRESULT DPERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DPERR_ALREADYINITIALIZED = MakeDPError(5);
constexpr HRESULT DPERR_BUFFERTOOSMALL = MakeDPError(30);
constexpr HRESULT DPERR_CANTCREATEPLAYER = MakeDPError(70);
constexpr HRESULT DPERR_INVALIDPLAYER = MakeDPError(150);
constexpr HRESULT DPERR_NOCONNECTION = MakeDPError(170);
constexpr HRESULT DPERR_NOMESSAGES = MakeDPError(190);
constexpr HRESULT DPERR_NOSESSIONS = MakeDPError(200);
constexpr HRESULT DPERR_SENDTOOBIG = MakeDPError(230);
constexpr HRESULT DPERR_TIMEOUT = MakeDPError(240);
constexpr HRESULT DPERR_UNAVAILABLE = MakeDPError(250);
constexpr HRESULT DPERR_USERCANCEL = MakeDPError(280);
constexpr HRESULT DPERR_SESSIONFULL = MakeDPError(300);
constexpr HRESULT DPERR_CONNECTIONLOST = MakeDPError(500);

// System notices, as the bytes of a message from DPID_SYSMSG: u32 type, u32
// the player concerned (little-endian).
constexpr std::uint32_t DPSYS_CREATEPLAYERORGROUP = 0x0003;
constexpr std::uint32_t DPSYS_DESTROYPLAYERORGROUP = 0x0005;
constexpr std::uint32_t kSystemMessageSize = 8;

enum class ServiceProvider { kIpx, kTcpIp, kModem, kSerial };

// How to reach the other side.
struct Connection {
  ServiceProvider provider = ServiceProvider::kIpx;
  // TCP/IP: the host to join, "name-or-address[:port]" (empty: look on the
  // LAN). Modem: the number to dial (empty: answer calls).
  std::string address;
  // Serial: the port number 1..4 (its device is a setting); 0 = none chosen.
  int comPort = 0;
};

struct SessionDesc {
  Guid application;
  Guid instance;
  std::string name;
  std::uint32_t maxPlayers = 2;
  std::uint32_t currentPlayers = 0;
};

class Session {
 public:
  explicit Session(NetSettings settings);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  // The largest message Send takes: every message of the game fits.
  static constexpr std::uint32_t kMaxMessageSize = 65000;
  // Players a session can hold at the most.
  static constexpr std::uint32_t kMaxPlayersLimit = 16;

  // Chooses the provider and where to connect. Checks what can be checked
  // without blocking: a serial connection needs a port number that names a device.
  HRESULT InitializeConnection(const Connection& connection);
  // Creates a session and hosts it (Open with "create"). The session's
  // instance GUID is made up here.
  HRESULT Host(const SessionDesc& desc, const Pump& pump);
  // Looks for sessions of the application: at the address typed, on the LAN,
  // or over the line (dialling first on a modem). With availableOnly, full
  // sessions are left out. DPERR_NOSESSIONS when none answered in time.
  HRESULT EnumSessions(const Guid& application, bool availableOnly, const Pump& pump,
                       std::vector<SessionDesc>* sessions);
  // Joins a session EnumSessions found (Open with "join").
  HRESULT Join(const Guid& instance, const Pump& pump);
  // Creates this program's one player. The other programs see it appear.
  HRESULT CreatePlayer(const std::string& shortName, const std::string& longName, PlayerId* id);
  // Sends a datagram from the local player to one player or to all others.
  HRESULT Send(PlayerId from, PlayerId to, const void* data, std::uint32_t size);
  // Messages waiting for the local player (system notices included).
  HRESULT GetMessageCount(PlayerId player, std::uint32_t* count);
  // Takes the oldest message. DPERR_BUFFERTOOSMALL leaves it waiting and sets
  // *size to what it needs; DPERR_NOMESSAGES when none waits.
  HRESULT Receive(PlayerId* from, PlayerId* to, void* buffer, std::uint32_t* size);
  // Drops the oldest message unread (one too large for the receiver).
  HRESULT DiscardMessage();
  // Leaves or ends the session (the others are told) and closes the port.
  void Close();

  // Test seams: faults on arriving packets, the host's UDP port, and
  // vanishing without a word (as a program that crashed or lost its line).
  void SetFaults(const FaultConfig& faults);
  std::uint16_t LocalPort() const;
  void DropWithoutLeaving();

 private:
  struct Peer {
    Endpoint endpoint;
    std::uint32_t nonce = 0;
    std::uint32_t token = 0;
    PlayerId player = 0;
    bool playerCreated = false;
    std::uint64_t lastHeard = 0;
  };
  struct Found {
    SessionDesc desc;
    Endpoint endpoint;
  };
  struct Outgoing {
    Endpoint to;
    std::vector<std::uint8_t> bytes;
  };
  enum class Role { kNone, kHost, kClient };

  HRESULT OpenPort(bool hosting, const Pump& pump);
  HRESULT TargetEndpoint(const Pump& pump, Endpoint* target);
  // Sends the request to every target every few hundred milliseconds until
  // `answered` (asked under the lock) holds, the time is up or the user cancels.
  WaitResult AskUntil(const std::vector<Endpoint>& targets, const std::vector<std::uint8_t>& request,
                      const std::function<bool()>& answered, std::uint32_t timeoutMs, const Pump& pump);
  void StartThread();
  void StopThread();
  void Run();
  void HandlePacket(const Packet& packet, std::uint64_t now, std::vector<Outgoing>* out);
  void HostPacket(const Endpoint& from, const protocol::Packet& packet, std::uint64_t now,
                  std::vector<Outgoing>* out);
  void ClientPacket(const Endpoint& from, const protocol::Packet& packet, std::uint64_t now);
  void Tick(std::uint64_t now, std::vector<Outgoing>* out);
  void RemovePeer(std::size_t index, std::vector<Outgoing>* out);
  void LoseHost();
  void Deliver(PlayerId from, PlayerId to, const std::uint8_t* data, std::size_t size);
  void Notice(std::uint32_t type, PlayerId player);
  std::vector<std::uint8_t> RosterFor(std::uint32_t token) const;
  void QueueRosters(std::vector<Outgoing>* out);
  std::vector<std::uint8_t> AliveFromClient() const;
  void SendAll(const std::vector<Outgoing>& out);

  NetSettings m_settings;
  Connection m_connection;
  bool m_initialized = false;
  std::shared_ptr<PacketPort> m_port;
  int m_wakeFd = -1;
  std::thread m_thread;
  bool m_stop = false;

  mutable std::mutex m_mutex;
  Role m_role = Role::kNone;
  FaultInjector m_faults;
  InboundQueue m_inbound;
  // Host.
  SessionDesc m_desc;
  std::vector<Peer> m_peers;
  PlayerId m_nextPlayer = 2;
  PlayerId m_ownPlayer = 0;  // 0 until created
  bool m_ownPlayerCreated = false;
  // Joining side.
  Endpoint m_host;
  std::uint32_t m_token = 0;
  std::vector<PlayerId> m_known;  // other players seen in the host's roster
  std::uint64_t m_lastHeard = 0;
  bool m_lost = false;
  std::uint64_t m_lastAlive = 0;
  // Enumeration and joining in progress.
  bool m_enumerating = false;
  Guid m_enumApplication;
  std::vector<Found> m_found;
  std::uint32_t m_joinNonce = 0;
  Guid m_joinInstance;
  int m_joinAnswer = 0;  // 0 waiting, 1 accepted, 2 full, 3 unknown session
};

}  // namespace platform::net
