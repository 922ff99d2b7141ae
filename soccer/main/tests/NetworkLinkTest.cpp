// Two programs' menus on one machine: the server's and the client's friendly
// page show each other's choices, and a program that leaves has its texts cleared.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/tests/SessionFixture.h"
#include "soccer/main/NetworkLink.h"

namespace {

// One program: its network side and what its friendly page shows.
struct Program {
  CDirectPlay directPlay;
  CNetworkSession session;
  FriendlyInterfaceState mine;
  FriendlyInterfaceState shown{"-", "-", "-"};
  CNetworkLink link;
  Program(std::uint16_t hostPort, FriendlyInterfaceState chosen)
      : session(directPlay, nettest::LoopbackSettings(hostPort)),
        mine(std::move(chosen)),
        link(
            session, [this] { return mine; }, [this](const FriendlyInterfaceState& state) { shown = state; }) {}
};

bool RunMenus(std::initializer_list<Program*> programs, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < end) {
    for (Program* program : programs) program->link.Update(static_cast<std::uint32_t>(platform::net::MonotonicMs()));
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

TEST(NetworkLink, ServerAndClientSeeEachOthersChoices) {
  Program server(0, {"Aldenburg", "", "5 Minuten"});
  NetworkConnection connection;
  connection.serviceProvider = 2001;
  connection.isServer = true;
  ASSERT_TRUE(server.link.Connect(connection));

  const std::uint16_t port = server.session.TransportForTests()->LocalPort();
  Program client(port, {"", "Korvalen Nord", ""});
  connection.isServer = false;
  connection.hostName = "127.0.0.1:" + std::to_string(port);
  ASSERT_TRUE(client.link.Connect(connection));

  const FriendlyInterfaceState serverChose = server.mine;
  const FriendlyInterfaceState clientChose = client.mine;
  ASSERT_TRUE(RunMenus({&server, &client},
                       [&] { return server.shown == clientChose && client.shown == serverChose; }));

  // The server picks another length: the client's page follows.
  server.mine.half = "10 Minuten";
  server.link.SendInterfaceState(server.mine);
  const FriendlyInterfaceState changed = server.mine;
  ASSERT_TRUE(RunMenus({&server, &client}, [&] { return client.shown == changed; }));

  // The client goes back: the server's page forgets its choice.
  client.link.Close();
  ASSERT_TRUE(RunMenus({&server}, [&] { return server.shown == FriendlyInterfaceState{}; }));
}

}  // namespace
