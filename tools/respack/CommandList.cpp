// korvalen-res list FILE.DLL
#include <cstdio>

#include "platform/pe/ResourceModule.h"
#include "tools/respack/Subcommand.h"

// Prints one line per resource with its type, name and size in bytes, in the order the module
// holds them.
int Command_list(const respack::SubcommandArgs& args) {
  if (args.size() != 1) return respack::UsageError("list", "list takes one library file");
  std::string error;
  const auto module = platform::ResourceModule::LoadFile(args[0], &error);
  if (!module) return respack::Fail(error);
  for (const platform::Resource& r : module->Resources()) {
    // Numbered types print as plain numbers, named ones by name.
    const std::string type = r.type.IsNumber() ? std::to_string(r.type.Number()) : r.type.ToString();
    std::printf("%s %s %zu\n", type.c_str(), r.name.ToString().c_str(), r.data.size());
  }
  // Output is buffered, so a full disk may show only at this flush; checking it keeps a cut-off
  // listing from ending as a success.
  return std::fflush(stdout) == 0 ? respack::kExitOk : respack::Fail("cannot write the listing");
}
