#pragma once
// The menus on the network: the multiplayer page's Next connects through the
// network side, the friendly page's choices go to the other program whenever
// they change (and when its player appears), what it chose comes back into
// the page's texts, and a program that leaves has its texts cleared.
#include <functional>

#include "soccer/frontend/FEServices.h"
#include "soccer/net/NetworkSession.h"

class CNetworkLink : public IFrontEndNetwork, public INetworkHandler {
 public:
  // What the friendly page shows of this side, and how it shows the other's.
  using CurrentState = std::function<FriendlyInterfaceState()>;
  using ShowState = std::function<void(const FriendlyInterfaceState&)>;

  CNetworkLink(CNetworkSession& session, CurrentState current, ShowState show);
  ~CNetworkLink();
  CNetworkLink(const CNetworkLink&) = delete;
  CNetworkLink& operator=(const CNetworkLink&) = delete;

  // IFrontEndNetwork.
  bool Connect(const NetworkConnection& connection) override;
  void Close() override;
  void SendInterfaceState(const FriendlyInterfaceState& state) override;
  void Update(std::uint32_t now) override;

  // INetworkHandler.
  void HandleNetworkMessage(const NetMessage& message) override;
  CDPMsgInterface InterfaceState() override;
  void OnOtherPlayerLeft() override;

 private:
  CNetworkSession& m_session;
  CurrentState m_current;
  ShowState m_show;
};

// The link of the game's own menus (the friendly page of FrontEnd()) on the
// process's network side.
CNetworkLink& MenuNetworkLink();
