// Writes the seed corpus of the session packet fuzzer into the folder argv[1]:
// one packet of every type, and a few of them framed as a serial line sends them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/net/SerialLine.h"
#include "platform/net/SessionProtocol.h"

namespace {

void Put(const std::filesystem::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(dir / name, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  using namespace platform::net;
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  const Guid application = *Guid::Parse("{BF258640-F1E4-11D1-8F0F-52544C19396F}");
  const Guid instance = Guid::Random();
  const std::uint8_t payload[] = {1, 2, 3, 0xC0, 0xDB};
  const std::vector<protocol::Packet> packets = {
      protocol::EnumRequest{application},
      protocol::EnumReply{application, instance, 1, 2, "Brisolde"},
      protocol::JoinRequest{application, instance, 77},
      protocol::JoinAccept{instance, 77, 0x1234, 2, {1}},
      protocol::JoinRefused{instance, 77, protocol::JoinRefused::kFull},
      protocol::Data{0x1234, 2, 0, payload},
      protocol::Alive{0x1234, 2},
      protocol::Roster{0x1234, {1, 2}},
      protocol::Leave{0x1234},
  };
  for (std::size_t i = 0; i < packets.size(); ++i) {
    const std::vector<std::uint8_t> bytes = protocol::Encode(packets[i]);
    Put(dir, "packet-" + std::to_string(i) + ".bin", bytes);
    Put(dir, "frame-" + std::to_string(i) + ".bin", SerialLine::Frame(bytes.data(), bytes.size()));
  }
  return 0;
}
