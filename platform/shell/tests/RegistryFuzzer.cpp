// The registry store's reader on arbitrary text: what it keeps must write out
// and read back to the same store.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/shell/Registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > platform::kMaxRegistryFile) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const platform::RegistryStore store = platform::RegistryStore::Parse(text);
  const std::string once = store.Serialise();
  if (platform::RegistryStore::Parse(once).Serialise() != once) __builtin_trap();
  return 0;
}
