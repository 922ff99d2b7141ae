// Connecting as the multiplayer page does: the settings it hands over, the
// window kept alive, and Escape.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/net/tests/SessionFixture.h"
#include "platform/window/Window.h"
#include "soccer/net/Connect.h"


namespace {

TEST(Connect, TheMultiplayerPagesChoicesBecomeTheConnection) {
  FrontEndSettings settings;
  settings.m_networkGame = true;
  settings.m_server = false;
  settings.m_serviceProvider = kProviderModem;
  settings.m_comPort = 2;
  const ConnectionRequest request = ConnectionFromFrontEnd(settings, "example.org:3000", "555 0123");
  EXPECT_TRUE(request.networkGame);
  EXPECT_FALSE(request.isServer);
  EXPECT_EQ(request.serviceProvider, kProviderModem);
  EXPECT_EQ(request.comPort, 2);
  EXPECT_EQ(request.hostName, "example.org:3000");
  EXPECT_EQ(request.phoneNumber, "555 0123");
}

TEST(Connect, EscapeWhileConnectingCancelsAndOtherMessagesAreDispatched) {
  using namespace platform;
  // A quit request is left for the message loop.
  PostQuitMessage(3);
  EXPECT_FALSE(PumpWindowMessages());
  Message message;
  ASSERT_TRUE(PeekMessage(message, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);

  PostMessage(0, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessage(0, WM_CHAR, VK_ESCAPE, 0);
  PostMessage(0, WM_KEYDOWN, 'A', 0);
  EXPECT_FALSE(PumpWindowMessages());
  EXPECT_FALSE(PeekMessage(message, PM_REMOVE)) << "the pump takes every waiting message";
  EXPECT_TRUE(PumpWindowMessages());

  // Nobody hosts there: without Escape the search would run its full time.
  setenv("KORVALEN_NET_DISCOVERY_PORT", "1", 1);
  setenv("KORVALEN_NET_PORT", "0", 1);
  FrontEndSettings settings;
  settings.m_networkGame = true;
  settings.m_server = false;
  settings.m_serviceProvider = kProviderTcpIp;
  PostMessage(0, WM_KEYDOWN, VK_ESCAPE, 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ConnectFromFrontEnd(settings, "127.0.0.1:1", ""));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_FALSE(NetworkSession().IsConnected());
}

}  // namespace
