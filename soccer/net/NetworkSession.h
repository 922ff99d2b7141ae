#pragma once
// The match's side of a network game: it opens the session as server or
// client for the chosen provider, receives every frame (checking, reading,
// acknowledging and handing each message to the handler), resends the
// guaranteed outbox's head every 50 ms until the other side acknowledges it,
// reacts to players appearing and leaving, and closes the session.
//
// Guaranteed messages travel one at a time and in order: only the outbox's
// head is sent, again and again, until its acknowledgement arrives.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/Blocking.h"
#include "platform/net/NetSettings.h"
#include "platform/net/Session.h"
#include "soccer/net/DirectPlay.h"
#include "soccer/net/Messages.h"
#include "soccer/net/SendQueue.h"

// The application and session of the game on the network.
extern const platform::net::Guid kSoccerApplicationGuid;  // {BF258640-F1E4-11D1-8F0F-52544C19396F}
constexpr const char* kSoccerSessionName = "Brisolde";
constexpr std::uint32_t kSoccerMaxPlayers = 2;

// The front end's service provider numbers.
enum ServiceProviderId : int {
  kProviderIpx = 2000,
  kProviderTcpIp = 2001,
  kProviderModem = 2002,
  kProviderSerial = 2003,
};

enum SessionMode : int { kSessionNone = 0, kSessionServer = 1, kSessionClient = 2 };

// What InitNetwork needs to know: the front end's settings and texts.
struct ConnectionRequest {
  bool networkGame = false;
  bool isServer = true;
  int serviceProvider = kProviderIpx;
  int comPort = 0;           // serial: 1..4, 0 none
  std::string hostName;      // TCP/IP client: host[:port], empty: look on the LAN
  std::string phoneNumber;   // modem client
};

// What the match does with the network: the receiver of every message and
// of the session's notices.
class INetworkHandler {
 public:
  virtual ~INetworkHandler() = default;
  // One message of the other side, checked and read.
  virtual void HandleNetworkMessage(const NetMessage& message) = 0;
  // The friendly page's current texts, sent when the other side appears.
  virtual CDPMsgInterface InterfaceState() = 0;
  // The other program left the session: during a match's hand-shake the
  // connection dialog, in the front end the interface texts cleared.
  virtual void OnOtherPlayerLeft() = 0;
};

class CNetworkSession {
 public:
  // The receive buffer grows to what a message needs, up to this; larger
  // messages are dropped.
  static constexpr std::uint32_t kMaxReceiveBuffer = 64 * 1024;
  // The outbox's head goes out again after this many milliseconds.
  static constexpr std::uint32_t kRetransmitMs = 50;

  CNetworkSession(CDirectPlay& directPlay, platform::net::NetSettings settings);
  ~CNetworkSession();
  CNetworkSession(const CNetworkSession&) = delete;
  CNetworkSession& operator=(const CNetworkSession&) = delete;

  void SetHandler(INetworkHandler* handler) { m_handler = handler; }

  // Creates the session (server) or finds and joins it (client). Without a
  // network game: mode 0, true. A failure leaves nothing open and answers
  // false. The pump keeps the window alive and cancels (Escape).
  bool InitNetwork(const ConnectionRequest& request, const platform::net::Pump& pump);
  // Leaves the session; the queues, the outbox and the acknowledgement state
  // are emptied, so that the next session starts clean.
  void CloseNetwork();
  // The frame's receive and retransmission step (`now`: the millisecond clock).
  void ReceiveNetwork(std::uint32_t now);
  // A notice of the session (bytes from the system player).
  void HandleSystemMessage(const std::uint8_t* message, std::size_t size);

  void SendMsg(const CDPMsgGeneric& message, bool highPriority) { m_directPlay.SendMsg(message, highPriority); }
  // Marks the message guaranteed and puts it in the outbox.
  void SendGuaranteed(CDPMsgGeneric& message);
  // The friendly page's texts to the other side (guaranteed).
  void SendInterfaceState();

  int Mode() const { return m_mode; }
  int LocalTeam() const { return m_localTeam; }
  bool IsConnected() const { return m_session != nullptr; }
  platform::net::PlayerId LocalPlayer() const { return m_localPlayer; }
  const CSendQueue& Outbox() const { return m_outbox; }
  std::size_t ReceiveBufferSize() const { return m_receiveBuffer.size(); }
  // Test seams: the session itself (faults, its port).
  platform::net::Session* TransportForTests() { return m_session.get(); }

 private:
  void Dispatch(const std::uint8_t* data, std::size_t size,
                std::optional<std::pair<std::uint8_t, std::uint32_t>>* toAcknowledge);
  bool Fail();

  CDirectPlay& m_directPlay;
  platform::net::NetSettings m_settings;
  INetworkHandler* m_handler = nullptr;
  std::shared_ptr<platform::net::Session> m_session;
  int m_mode = kSessionNone;
  int m_localTeam = 0;
  platform::net::PlayerId m_localPlayer = 0;
  std::vector<std::uint8_t> m_receiveBuffer;
  CSendQueue m_outbox;
  std::uint32_t m_lastRetransmission = 0;
  bool m_retransmitted = false;
};
