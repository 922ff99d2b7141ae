// The reader of user-dirs.dirs on arbitrary text: a desktop it finds is an
// absolute path or switched off.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/shell/SpecialFolders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> desktop = platform::DesktopFromUserDirs(text, "/home/user");
  if (desktop && !desktop->empty() && (*desktop)[0] != '/') __builtin_trap();
  return 0;
}
