// Writes the seed corpus of the message fuzzer into the folder argv[1]: one
// message of every kind, a team subchunk with a record, and a damaged one.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "soccer/net/Messages.h"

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
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  for (int id = 0; id < 128; ++id) {
    const std::uint32_t size = WireSizeOfKind(static_cast<std::uint8_t>(id));
    if (size == 0) continue;
    // A message of the kind with its payload bytes all 0x41, checksum made right.
    CDPMsgStream stream;
    stream.WriteU8(static_cast<std::uint8_t>(id | (id % 2 == 0 ? 0x80 : 0)));
    stream.WriteU32(static_cast<std::uint32_t>(id * 1000));
    const std::vector<std::uint8_t> payload(size - 9, 0x41);
    stream.WriteBytes(payload.data(), payload.size());
    Put(dir, "kind-" + std::to_string(id) + ".bin", stream.TakeBytes());
  }
  CDPMsgTeamSubchunk team;
  team.m_record.assign(72 + 52 * 16, 0x07);
  Put(dir, "team.bin", team.Encode());
  std::vector<std::uint8_t> damaged = CDPMsgBallUpdate().Encode();
  damaged[12] ^= 0xFF;
  Put(dir, "damaged.bin", damaged);
  return 0;
}
