// Network messages: writing and reading the kinds sent many times a second,
// and the round trip of a guaranteed message between two programs' network
// sides on the loopback interface (sent, acknowledged, gone from the outbox).
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "platform/net/Blocking.h"
#include "soccer/net/NetworkSession.h"

namespace {

CDPMsgPlayerUpdate SamplePlayerUpdate() {
  CDPMsgPlayerUpdate m;
  m.m_position = Vector3(-20.0, 50.0, 0.0);
  m.m_directionX = 0.6;
  m.m_directionY = -0.8;
  m.m_timeScale = 1.25;
  m.m_frame = 7;
  m.m_animationId = 33;
  m.m_team = 1;
  m.m_playerIndex = 10;
  return m;
}

CDPMsgBallUpdate SampleBallUpdate() {
  CDPMsgBallUpdate m;
  m.m_position = Vector3(1.5, -32.25, 0.1);
  m.m_velocity = Vector3(10.0, -0.5, 3.75);
  return m;
}

CDPMsgSoccerUpdate SampleSoccerUpdate() {
  CDPMsgSoccerUpdate m;
  m.m_stateCode = 0x01FF;
  m.m_flags = 4;
  return m;
}

template <typename T>
void Encode(benchmark::State& state, const T& message) {
  for (auto _ : state) benchmark::DoNotOptimize(message.Encode());
}

template <typename T>
void Decode(benchmark::State& state, const T& message) {
  const std::vector<std::uint8_t> bytes = message.Encode();
  for (auto _ : state) {
    ReadResult result;
    bool ok = CDPMsgStream::ChecksumMatches(bytes.data(), bytes.size());
    auto read = ReadMessage(bytes.data(), bytes.size(), &result);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(read);
  }
}

void BM_EncodePlayerUpdate(benchmark::State& state) { Encode(state, SamplePlayerUpdate()); }
void BM_DecodePlayerUpdate(benchmark::State& state) { Decode(state, SamplePlayerUpdate()); }
void BM_EncodeBallUpdate(benchmark::State& state) { Encode(state, SampleBallUpdate()); }
void BM_DecodeBallUpdate(benchmark::State& state) { Decode(state, SampleBallUpdate()); }
void BM_EncodeSoccerUpdate(benchmark::State& state) { Encode(state, SampleSoccerUpdate()); }
void BM_DecodeSoccerUpdate(benchmark::State& state) { Decode(state, SampleSoccerUpdate()); }
BENCHMARK(BM_EncodePlayerUpdate);
BENCHMARK(BM_DecodePlayerUpdate);
BENCHMARK(BM_EncodeBallUpdate);
BENCHMARK(BM_DecodeBallUpdate);
BENCHMARK(BM_EncodeSoccerUpdate);
BENCHMARK(BM_DecodeSoccerUpdate);

class QuietHandler : public INetworkHandler {
 public:
  void HandleNetworkMessage(const NetMessage&) override {}
  CDPMsgInterface InterfaceState() override { return CDPMsgInterface(); }
  void OnOtherPlayerLeft() override {}
};

platform::net::NetSettings Loopback(std::uint16_t hostPort) {
  platform::net::NetSettings settings;
  settings.port = 0;
  settings.discoveryAddress = "127.0.0.1";
  settings.discoveryPort = hostPort;
  return settings;
}

// Both programs run their frames back to back, as fast as they can; the
// time is from handing the message over to its acknowledgement emptying the outbox.
void BM_GuaranteedRoundTrip(benchmark::State& state) {
  CDirectPlay serverPlay, clientPlay;
  CNetworkSession server(serverPlay, Loopback(0));
  QuietHandler handler;
  server.SetHandler(&handler);
  ConnectionRequest request;
  request.networkGame = true;
  request.serviceProvider = kProviderTcpIp;
  if (!server.InitNetwork(request, nullptr)) {
    state.SkipWithError("cannot host on the loopback interface");
    return;
  }
  const std::uint16_t port = server.TransportForTests()->LocalPort();
  CNetworkSession client(clientPlay, Loopback(port));
  client.SetHandler(&handler);
  request.isServer = false;
  request.hostName = "127.0.0.1:" + std::to_string(port);
  if (!client.InitNetwork(request, nullptr)) {
    state.SkipWithError("cannot join on the loopback interface");
    return;
  }
  auto frame = [&] {
    const auto now = static_cast<std::uint32_t>(platform::net::MonotonicMs());
    server.ReceiveNetwork(now);
    client.ReceiveNetwork(now);
  };
  // Let the interface states of joining go through first.
  for (int i = 0; i < 2000 && !(server.Outbox().Empty() && client.Outbox().Empty()); ++i) {
    frame();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  const bool paced = state.range(0) != 0;
  for (auto _ : state) {
    if (!paced) {
      // Idle past the resend interval, so that the message goes out at once.
      state.PauseTiming();
      std::this_thread::sleep_for(std::chrono::milliseconds(CNetworkSession::kRetransmitMs + 5));
      state.ResumeTiming();
    }
    CDPMsgHalf half;
    half.m_value = 1;
    server.SendGuaranteed(half);
    while (!server.Outbox().Empty()) frame();
  }
}
// 0: one message after a quiet spell (the network's round trip);
// 1: messages back to back (paced by the outbox's 50 ms resend interval).
BENCHMARK(BM_GuaranteedRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
