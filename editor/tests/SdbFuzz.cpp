// Feeds arbitrary bytes to the editor's database reader: it must fail cleanly or
// produce teams that write back and read again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "editor/doc/SdbFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char *>(data), size);
  std::istringstream in(bytes);
  TTeamList teams;
  try {
    ReadDatabase(in, size, [&](std::unique_ptr<TTeam> t) { teams.push_back(std::move(t)); });
  } catch (const EditorError &) {
    return 0;
  }
  std::string written = EncodeDatabase(teams);
  std::istringstream again(written);
  TTeamList reread;
  ReadDatabase(again, written.size(), [&](std::unique_ptr<TTeam> t) { reread.push_back(std::move(t)); });
  if (EncodeDatabase(reread) != written) std::abort();
  return 0;
}
