/*
 * Runs a host and its joiners as real sessions inside one test process. Pair opens the host and
 * creates its player, then Join takes a client through connecting, searching, joining and creating
 * a player, aimed at the port the host was given. A failed step leaves ok false and client null,
 * so tests check ok first. ReceiveWithin polls either side and returns what arrived as a Got.
 */
#pragma once
// Sessions on the loopback interface for tests: short time-outs, the host on
// a free port, discovery aimed at 127.0.0.1 only.
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Session.h"

namespace nettest {

using namespace platform::net;
using platform::Failed;
using platform::HRESULT;
using platform::Succeeded;

inline const Guid kApplication = *Guid::Parse("{01234567-89AB-CDEF-0123-456789ABCDEF}");

// A joiner passes the host's LocalPort, since port 0 lets the system choose and the number is
// known only once the host is open.
inline NetSettings LoopbackSettings(std::uint16_t hostPort = 0) {
  NetSettings settings;
  settings.port = 0;
  settings.discoveryAddress = "127.0.0.1";
  settings.discoveryPort = hostPort;
  settings.discoveryMs = 400;
  settings.joinMs = 1000;
  // Eight keep-alives fit into one time-out of 400 ms, so a few late ones do not end a session.
  settings.keepAliveMs = 50;
  settings.timeoutMs = 400;
  return settings;
}

inline SessionDesc Desc(const std::string& name = "Brisolde", std::uint32_t maxPlayers = 2) {
  SessionDesc desc;
  desc.application = kApplication;
  desc.name = name;
  desc.maxPlayers = maxPlayers;
  return desc;
}

// A received message.
struct Got {
  HRESULT hr = DPERR_NOMESSAGES;
  PlayerId from = 0;
  std::vector<std::uint8_t> bytes;
  std::uint32_t SystemType() const {
    std::uint32_t type = 0;
    // System messages start with their type; anything shorter than four bytes reads as 0.
    if (bytes.size() >= 4) std::memcpy(&type, bytes.data(), 4);
    return type;
  }
};

// Waits up to `ms` for a message and takes it.
inline Got ReceiveWithin(Session& session, int ms = 2000) {
  Got got;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    PlayerId to = 0;
    std::uint32_t size = 0;
    // Asking without a buffer leaves the message queued and yields its size; the second call takes
    // it. Any other result is retried until the time is up, and the last one is returned.
    got.hr = session.Receive(&got.from, &to, nullptr, &size);
    if (got.hr == DPERR_BUFFERTOOSMALL) {
      got.bytes.resize(size);
      got.hr = session.Receive(&got.from, &to, got.bytes.data(), &size);
      return got;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return got;
}

// A host with its player, and a program that joined it by address with its player.
struct Pair {
  Session host{LoopbackSettings()};
  // Declared after host, so it is destroyed first, while the host still exists.
  std::unique_ptr<Session> client;
  PlayerId hostPlayer = 0;
  PlayerId clientPlayer = 0;
  bool ok = false;

  explicit Pair(std::uint32_t maxPlayers = 2) {
    Connection tcp;
    tcp.provider = ServiceProvider::kTcpIp;
    if (Failed(host.InitializeConnection(tcp)) || Failed(host.Host(Desc("Brisolde", maxPlayers), nullptr)) ||
        Failed(host.CreatePlayer("host", "Host", &hostPlayer)))
      return;
    client = Join("127.0.0.1:" + std::to_string(host.LocalPort()), &clientPlayer);
    ok = client != nullptr;
  }

  // A further program joining by address; nothing when it cannot.
  std::unique_ptr<Session> Join(const std::string& address, PlayerId* player, HRESULT* result = nullptr) {
    auto session = std::make_unique<Session>(LoopbackSettings(host.LocalPort()));
    Connection tcp;
    tcp.provider = ServiceProvider::kTcpIp;
    tcp.address = address;
    std::vector<SessionDesc> found;
    HRESULT hr = session->InitializeConnection(tcp);
    // Full sessions are listed too, so joining one reports DPERR_SESSIONFULL instead of
    // DPERR_NOSESSIONS.
    if (Succeeded(hr)) hr = session->EnumSessions(kApplication, false, nullptr, &found);
    // An empty search fails with DPERR_NOSESSIONS, so front() is reached only with a session
    // found.
    if (Succeeded(hr)) hr = session->Join(found.front().instance, nullptr);
    if (Succeeded(hr)) hr = session->CreatePlayer("client", "Client", player);
    if (result != nullptr) *result = hr;
    return Succeeded(hr) ? std::move(session) : nullptr;
  }
};

}  // namespace nettest
