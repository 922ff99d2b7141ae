// Fuzzes what arrives from another program below the game's messages: the
// session protocol's packets and the frames of a serial line. A packet that
// parses must write back to the same bytes; a packet the line decoder finds
// must come out of its own frame again unchanged.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/net/SerialLine.h"
#include "platform/net/SessionProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace platform::net;
  const std::span<const std::uint8_t> bytes(data, size);
  if (const auto packet = protocol::Parse(bytes)) {
    const std::vector<std::uint8_t> again = protocol::Encode(*packet);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
  }

  FrameDecoder decoder;
  std::vector<std::vector<std::uint8_t>> packets;
  decoder.Take(data, size, &packets);
  for (const auto& packet : packets) {
    const std::vector<std::uint8_t> frame = SerialLine::Frame(packet.data(), packet.size());
    FrameDecoder fresh;
    std::vector<std::vector<std::uint8_t>> again;
    fresh.Take(frame.data(), frame.size(), &again);
    if (again.size() != 1 || again[0] != packet) std::abort();
  }
  return 0;
}
