// Writes the seed corpus of the message fuzzer into the folder argv[1]: one
// message of every kind, a team subchunk with a record, and a damaged one.
#include "platform/net/fuzz/SeedFiles.h"
#include "soccer/net/Messages.h"

int main(int argc, char** argv) {
  const auto folder = seeds::CorpusFolder(argc, argv);
  if (!folder) return 2;
  const std::filesystem::path& dir = *folder;
  for (int id = 0; id < 128; ++id) {
    const std::uint32_t size = WireSizeOfKind(static_cast<std::uint8_t>(id));
    if (size == 0) continue;
    // A message of the kind with its payload bytes all 0x41, checksum made right.
    CDPMsgStream stream;
    stream.WriteU8(static_cast<std::uint8_t>(id | (id % 2 == 0 ? 0x80 : 0)));
    stream.WriteU32(static_cast<std::uint32_t>(id * 1000));
    const std::vector<std::uint8_t> payload(size - 9, 0x41);
    stream.WriteBytes(payload.data(), payload.size());
    seeds::Put(dir, "kind-" + std::to_string(id) + ".bin", stream.TakeBytes());
  }
  CDPMsgTeamSubchunk team;
  team.m_record.assign(72 + 52 * 16, 0x07);
  seeds::Put(dir, "team.bin", team.Encode());
  std::vector<std::uint8_t> damaged = CDPMsgBallUpdate().Encode();
  damaged[12] ^= 0xFF;
  seeds::Put(dir, "damaged.bin", damaged);
  return 0;
}
