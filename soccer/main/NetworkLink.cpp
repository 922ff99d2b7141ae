/*
 * Joins the friendly page of the menus to the network session in both directions. This side's
 * choices go out as CDPMsgInterface messages, and those of the other program reach the page
 * through the m_show callback. The link is the session's handler for as long as it lives, so the
 * session must outlive it.
 */
#include "soccer/main/NetworkLink.h"

#include "soccer/frontend/FEPages.h"
#include "soccer/frontend/FrontEnd.h"
#include "soccer/net/Connect.h"

namespace {

CDPMsgInterface ToMessage(const FriendlyInterfaceState& state) {
  CDPMsgInterface message;
  message.m_team1 = state.team1;
  message.m_team2 = state.team2;
  message.m_halfLength = state.half;
  return message;
}

}  // namespace

CNetworkLink::CNetworkLink(CNetworkSession& session, CurrentState current, ShowState show)
    : m_session(session), m_current(std::move(current)), m_show(std::move(show)) {
  m_session.SetHandler(this);
}

// Without this the session would keep a pointer to a destroyed handler.
CNetworkLink::~CNetworkLink() { m_session.SetHandler(nullptr); }

bool CNetworkLink::Connect(const NetworkConnection& connection) {
  ConnectionRequest request;
  request.networkGame = true;
  request.isServer = connection.isServer;
  request.serviceProvider = connection.serviceProvider;
  request.comPort = connection.comPort;
  request.hostName = connection.hostName;
  request.phoneNumber = connection.phoneNumber;
  return m_session.InitNetwork(request, &PumpWindowMessages);
}

void CNetworkLink::Close() { m_session.CloseNetwork(); }

void CNetworkLink::SendInterfaceState(const FriendlyInterfaceState& state) {
  CDPMsgInterface message = ToMessage(state);
  m_session.SendGuaranteed(message);
}

void CNetworkLink::Update(std::uint32_t now) { m_session.ReceiveNetwork(now); }

void CNetworkLink::HandleNetworkMessage(const NetMessage& message) {
  // get_if gives null for other kinds of message, which are ignored here.
  if (const auto* state = std::get_if<CDPMsgInterface>(&message))
    m_show(FriendlyInterfaceState{state->m_team1, state->m_team2, state->m_halfLength});
}

CDPMsgInterface CNetworkLink::InterfaceState() { return ToMessage(m_current()); }

void CNetworkLink::OnOtherPlayerLeft() { m_show(FriendlyInterfaceState{}); }

CNetworkLink& MenuNetworkLink() {
  // Built on the first call. The callbacks ask FrontEnd() each time and keep no reference to the
  // page.
  static CNetworkLink link(
      NetworkSession(), [] { return FrontEnd().friendly.InterfaceState(); },
      [](const FriendlyInterfaceState& state) { FrontEnd().friendly.ApplyInterfaceState(state); });
  return link;
}
