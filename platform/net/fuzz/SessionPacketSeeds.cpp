// Writes the seed corpus of the session packet fuzzer into the folder argv[1]:
// one packet of every type, and a few of them framed as a serial line sends them.
#include "platform/net/fuzz/SeedFiles.h"
#include "platform/net/SerialLine.h"
#include "platform/net/SessionProtocol.h"

int main(int argc, char** argv) {
  const auto folder = seeds::CorpusFolder(argc, argv);
  if (!folder) return 2;
  const std::filesystem::path& dir = *folder;
  using namespace platform::net;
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
    seeds::Put(dir, "packet-" + std::to_string(i) + ".bin", bytes);
    seeds::Put(dir, "frame-" + std::to_string(i) + ".bin", SerialLine::Frame(bytes.data(), bytes.size()));
  }
  return 0;
}
