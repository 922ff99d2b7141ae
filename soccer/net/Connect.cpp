#include "soccer/net/Connect.h"

#include "platform/window/Messages.h"
#include "platform/window/Window.h"

CNetworkSession& NetworkSession() {
  static CNetworkSession session(DirectPlay(), platform::net::NetSettings::ForThisRun());
  return session;
}

ConnectionRequest ConnectionFromFrontEnd(const FrontEndSettings& settings, const std::string& hostName,
                                         const std::string& phoneNumber) {
  ConnectionRequest request;
  request.networkGame = settings.m_networkGame;
  request.isServer = settings.m_server;
  request.serviceProvider = settings.m_serviceProvider;
  request.comPort = settings.m_comPort;
  request.hostName = hostName;
  request.phoneNumber = phoneNumber;
  return request;
}

bool PumpWindowMessages() {
  using namespace platform;
  bool cancelled = false;
  Message message;
  while (PeekMessage(message, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
      cancelled = true;
      continue;
    }
    if (message.message == WM_CHAR && message.wParam == VK_ESCAPE) continue;  // the same key
    TranslateMessage(message);
    DispatchMessage(message);
  }
  return !cancelled;
}

bool ConnectFromFrontEnd(const FrontEndSettings& settings, const std::string& hostName,
                         const std::string& phoneNumber) {
  return NetworkSession().InitNetwork(ConnectionFromFrontEnd(settings, hostName, phoneNumber), &PumpWindowMessages);
}
