// Feeds arbitrary bytes to the resource-library reader and touches every
// resource it hands out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pe/ResourceModule.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto module = platform::ResourceModule::LoadImage(std::vector<std::uint8_t>(data, data + size), &error);
  if (!module) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  unsigned sum = 0;
  for (const platform::Resource& r : module->Resources()) {
    // Every resource is found again, except those a file names with an empty
    // string, which no lookup can ask for.
    const platform::Resource* found = module->Find(r.type, r.name);
    if (found == nullptr) {
      if (!r.type.IsEmpty() && !r.name.IsEmpty()) __builtin_trap();
      found = &r;
    }
    for (std::uint8_t b : found->data) sum += b;
    sum += static_cast<unsigned>(r.name.ToString().size() + r.type.ToString().size());
  }
  volatile unsigned sink = sum;
  (void)sink;
  return 0;
}
