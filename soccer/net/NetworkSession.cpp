/*
 * Runs the connection of a two-player match from opening to closing. InitNetwork closes what was
 * open, builds a session, creates the local player and only then gives the send side its target;
 * CloseNetwork takes the target away before it closes the session. ReceiveNetwork passes notices
 * of the system player to HandleSystemMessage and other messages to Dispatch, then sends one
 * acknowledgement and, when due, the outbox's head. An acknowledgement read in Dispatch removes
 * that head, which lets the next guaranteed message out.
 */
#include "soccer/net/NetworkSession.h"

#include <cstring>

#include "platform/base/Trace.h"
#include "platform/net/HostNames.h"
#include "soccer/net/Sequence.h"

using platform::net::DPID_ALLPLAYERS;
using platform::net::DPID_SYSMSG;
using platform::net::PlayerId;
using platform::net::Session;

// The server hosts under this id and the client enumerates by it, so both programs need the same
// value.
const platform::net::Guid kSoccerApplicationGuid = *platform::net::Guid::Parse("{BF258640-F1E4-11D1-8F0F-52544C19396F}");

namespace {

// The send thread's way into the session: from the local player to all others.
class SessionTarget : public CSendTarget {
 public:
  // Shares ownership, so the session object outlives CNetworkSession's own pointer for as long as
  // something still holds this target.
  SessionTarget(std::shared_ptr<Session> session, PlayerId from) : m_session(std::move(session)), m_from(from) {}
  void SendToOthers(const std::vector<std::uint8_t>& bytes) override {
    m_session->Send(m_from, DPID_ALLPLAYERS, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  }

 private:
  std::shared_ptr<Session> m_session;
  PlayerId m_from;
};

// Folds only A to Z, independent of the locale; other bytes must match exactly.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

CNetworkSession::CNetworkSession(CDirectPlay& directPlay, platform::net::NetSettings settings)
    : m_directPlay(directPlay), m_settings(std::move(settings)) {}

CNetworkSession::~CNetworkSession() { CloseNetwork(); }

// Used before a send target is set, so closing the session and forgetting the player is enough.
// The constant false lets a caller return the call directly.
bool CNetworkSession::Fail() {
  if (m_session) m_session->Close();
  m_session.reset();
  m_localPlayer = 0;
  return false;
}

bool CNetworkSession::InitNetwork(const ConnectionRequest& request, const platform::net::Pump& pump) {
  using namespace platform::net;
  using platform::Failed;
  platform::Trace("CSoccer::InitNetwork()\n");
  CloseNetwork();
  if (!request.networkGame) {
    m_mode = kSessionNone;
    m_localTeam = 0;
    return true;
  }
  m_mode = request.isServer ? kSessionServer : kSessionClient;
  m_localTeam = request.isServer ? 0 : 1;

  Connection connection;
  switch (request.serviceProvider) {
    case kProviderIpx: connection.provider = ServiceProvider::kIpx; break;
    case kProviderTcpIp:
      connection.provider = ServiceProvider::kTcpIp;
      connection.address = request.hostName;
      break;
    case kProviderModem:
      connection.provider = ServiceProvider::kModem;
      connection.address = request.phoneNumber;
      break;
    case kProviderSerial:
      connection.provider = ServiceProvider::kSerial;
      connection.comPort = request.comPort;
      if (request.comPort == 0) return false;  // no port chosen: fails at once
      break;
    // Nothing has been opened at this point, so there is no session for Fail to close.
    default: return false;
  }
  m_session = std::make_shared<Session>(m_settings);
  if (Failed(m_session->InitializeConnection(connection))) return Fail();

  if (request.isServer) {
    SessionDesc desc;
    desc.application = kSoccerApplicationGuid;
    desc.name = kSoccerSessionName;
    desc.maxPlayers = kSoccerMaxPlayers;
    if (Failed(m_session->Host(desc, pump))) return Fail();
    platform::Trace("Session created successfully.\n");
  } else {
    std::vector<SessionDesc> sessions;
    m_session->EnumSessions(kSoccerApplicationGuid, true, pump, &sessions);
    const SessionDesc* chosen = nullptr;
    for (const SessionDesc& session : sessions) {
      platform::DebugOutput("EnumSessionsCallback() - session found.\n");
      if (EqualIgnoringCase(session.name, kSoccerSessionName)) {
        platform::DebugOutput("EnumSessionsCallback() - names match.\n");
        // Points into sessions, which must stay unchanged until Join has used the instance. The
        // first match wins.
        chosen = &session;
        break;
      }
    }
    if (chosen == nullptr) {
      platform::DebugOutput("EnumSessionsCallback() - session not found.\n");
      return Fail();
    }
    if (Failed(m_session->Join(chosen->instance, pump))) return Fail();
  }
  if (Failed(m_session->CreatePlayer(ComputerName(), UserName(), &m_localPlayer))) return Fail();
  // The target copies the player id, so it can only be made after CreatePlayer has filled that in.
  m_directPlay.SetTarget(std::make_shared<SessionTarget>(m_session, m_localPlayer));
  // The server learns the client's choices at once.
  if (!request.isServer) SendInterfaceState();
  return true;
}

void CNetworkSession::CloseNetwork() {
  // No send may be under way when the session goes, and nothing of this
  // session may be sent in the next one.
  m_directPlay.SetTarget(nullptr);
  m_directPlay.ClearQueues();
  m_outbox.Clear();
  m_retransmitted = false;
  m_lastRetransmission = 0;
  m_receiveBuffer.clear();
  m_receiveBuffer.shrink_to_fit();
  if (m_session) m_session->Close();
  m_session.reset();
  m_localPlayer = 0;
}

void CNetworkSession::SendGuaranteed(CDPMsgGeneric& message) {
  // The bit must be set before Enqueue, which encodes the bytes and stores the id that the
  // acknowledgement has to match. Nothing is sent here: ReceiveNetwork sends the entry once it is
  // the head.
  message.m_id = static_cast<std::uint8_t>(message.m_id | kGuaranteedBit);
  m_outbox.Enqueue(message);
}

void CNetworkSession::SendInterfaceState() {
  if (m_handler == nullptr) return;
  CDPMsgInterface state = m_handler->InterfaceState();
  SendGuaranteed(state);
}

void CNetworkSession::ReceiveNetwork(std::uint32_t now) {
  if (!m_session || m_mode == kSessionNone) return;
  std::uint32_t count = 0;
  m_session->GetMessageCount(m_localPlayer, &count);
  // The newest guaranteed message of this frame: id byte and sequence number.
  std::optional<std::pair<std::uint8_t, std::uint32_t>> toAcknowledge;
  // The count is taken once, so a steady stream of arrivals cannot keep the frame in this loop.
  for (std::uint32_t i = 0; i < count; ++i) {
    PlayerId from = 0;
    PlayerId to = 0;
    // Goes in as the buffer's capacity and comes back as the message's size, or the size needed.
    // The buffer starts empty, so a first message of 120 bytes reports 120 and the second Receive
    // below fetches it.
    auto size = static_cast<std::uint32_t>(m_receiveBuffer.size());
    platform::HRESULT hr = m_session->Receive(&from, &to, m_receiveBuffer.data(), &size);
    if (hr == platform::net::DPERR_BUFFERTOOSMALL) {
      if (size > kMaxReceiveBuffer) {
        // A message too large to fetch would otherwise stay in front, and the next Receive would
        // meet it again.
        m_session->DiscardMessage();
        platform::Trace("BAD message received!\n");
        continue;
      }
      m_receiveBuffer.assign(size, 0);
      platform::Trace("DirectPlay receive buffer enlarged to %d bytes.\n", static_cast<int>(size));
      hr = m_session->Receive(&from, &to, m_receiveBuffer.data(), &size);
    }
    if (platform::Failed(hr)) continue;
    if (from == DPID_SYSMSG) {
      HandleSystemMessage(m_receiveBuffer.data(), size);
    } else {
      Dispatch(m_receiveBuffer.data(), size, &toAcknowledge);
    }
    if (!m_session) return;  // a handler closed the session
  }
  // One acknowledgement is enough because the other side repeats a single head until it is
  // answered. It is not guaranteed itself: if it is lost, the repeated message brings another.
  if (toAcknowledge) SendMsg(CDPMsgAcknowledge(toAcknowledge->first, toAcknowledge->second), true);
  // Runs after the loop, so a head acknowledged in this frame is not sent again. The first head of
  // a session goes out at once; after a send at 1000, 1050 is too early and 1051 is due. The
  // unsigned difference also holds when the clock wraps: from 0xFFFFFFF0 to 0x30 is 64 ms.
  if (const QueuedMessage* head = m_outbox.Head();
      head != nullptr && (!m_retransmitted || now - m_lastRetransmission > kRetransmitMs)) {
    m_directPlay.SendMsg(*head, true);
    m_lastRetransmission = now;
    m_retransmitted = true;
  }
}

void CNetworkSession::Dispatch(const std::uint8_t* data, std::size_t size,
                               std::optional<std::pair<std::uint8_t, std::uint32_t>>* toAcknowledge) {
  if (!CDPMsgStream::ChecksumMatches(data, size)) {
    platform::Trace("BAD message received!\n");
    return;
  }
  ReadResult result = ReadResult::kOk;
  CDPMsgGeneric header(0, 0);
  std::optional<NetMessage> message = ReadMessage(data, size, &result, &header);
  // A message shorter than its kind, or longer, is damaged however its
  // checksum came out; an unknown kind is passed over below.
  if (result == ReadResult::kTooShort || result == ReadResult::kWrongLength ||
      !IsPlausibleSequence(header.m_sequence)) {
    platform::Trace("BAD message received!\n");
    return;
  }
  // Raised before the handler runs, so a reply built there gets a later number: receiving 500 with
  // the counter at 20 makes the next message 501.
  RaiseSequenceNumber(header.m_sequence);
  if (header.Kind() == DPMSG_Acknowledge) {
    const auto& acknowledge = std::get<CDPMsgAcknowledge>(*message);
    const QueuedMessage* head = m_outbox.Head();
    // Both values must match, since the head may have been superseded while its acknowledgement
    // was on the way: if sequence 9 replaced 7, an answer to 7 leaves the entry waiting and only
    // an answer to 9 removes it.
    if (head != nullptr && head->id == acknowledge.m_acknowledgedId && head->sequence == acknowledge.m_sequence)
      m_outbox.Pop();
    return;
  }
  // A guaranteed message of an unknown kind is acknowledged too; otherwise the sender would repeat
  // it without end and hold back everything behind it.
  if (header.IsGuaranteed() && (!*toAcknowledge || SequenceBefore((*toAcknowledge)->second, header.m_sequence)))
    *toAcknowledge = std::make_pair(header.m_id, header.m_sequence);
  if (message && m_handler != nullptr) m_handler->HandleNetworkMessage(*message);
}

void CNetworkSession::HandleSystemMessage(const std::uint8_t* message, std::size_t size) {
  if (size < platform::net::kSystemMessageSize) return;
  std::uint32_t type = 0;
  for (int i = 0; i < 4; ++i) type |= static_cast<std::uint32_t>(message[i]) << (8 * i);
  if (type == platform::net::DPSYS_CREATEPLAYERORGROUP) {
    // This brings the server's texts to a client that has just joined; the client sends its own in
    // InitNetwork.
    SendInterfaceState();
  } else if (type == platform::net::DPSYS_DESTROYPLAYERORGROUP) {
    if (m_handler != nullptr) m_handler->OnOtherPlayerLeft();
  }
}
