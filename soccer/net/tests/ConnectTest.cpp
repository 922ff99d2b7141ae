// Connecting as the multiplayer page does: the window kept alive, and Escape.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/window/Window.h"
#include "soccer/net/Connect.h"

namespace {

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
  ConnectionRequest request;
  request.networkGame = true;
  request.isServer = false;
  request.serviceProvider = kProviderTcpIp;
  request.hostName = "127.0.0.1:1";
  PostMessage(0, WM_KEYDOWN, VK_ESCAPE, 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(NetworkSession().InitNetwork(request, &PumpWindowMessages));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_FALSE(NetworkSession().IsConnected());
}

}  // namespace
