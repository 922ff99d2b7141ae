// Fuzzes the readers of network messages as a peer could send them: the
// checksum test, the length checks and every kind's payload reader, on the
// bytes as they came and once more with their checksum made right (so that
// the readers behind the checksum are reached). What reads must write again
// to a message of the same size and kind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "soccer/net/Messages.h"

namespace {

void ReadOnce(const std::uint8_t* data, std::size_t size) {
  CDPMsgStream::ChecksumMatches(data, size);
  ReadResult result = ReadResult::kOk;
  CDPMsgGeneric header(0, 0);
  const std::optional<NetMessage> message = ReadMessage(data, size, &result, &header);
  if (!message) return;
  const std::vector<std::uint8_t> again = Header(*message).Encode();
  if (again.size() != size || again[4] != data[4]) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadOnce(data, size);
  if (size >= CDPMsgStream::kChecksumBytes) {
    std::vector<std::uint8_t> fixed(data, data + size);
    const std::uint32_t checksum = CDPMsgStream::Checksum(fixed.data() + 4, size - 4);
    for (int i = 0; i < 4; ++i) fixed[i] = static_cast<std::uint8_t>(checksum >> (8 * i));
    ReadOnce(fixed.data(), fixed.size());
  }
  return 0;
}
