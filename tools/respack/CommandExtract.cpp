// korvalen-res extract FILE.DLL NAME OUT
#include "platform/pe/ResourceModule.h"
#include "tools/respack/FileUtil.h"
#include "tools/respack/Subcommand.h"

// Copies the bytes of one raw-data resource to a file unchanged. The output is written only after
// the library has loaded and the name was found, so a failed lookup leaves an existing output file
// alone.
int Command_extract(const respack::SubcommandArgs& args) {
  if (args.size() != 3) return respack::UsageError("extract", "extract takes a library file, a name and an output file");
  std::string error;
  const auto module = platform::ResourceModule::LoadFile(args[0], &error);
  if (!module) return respack::Fail(error);
  std::span<const std::uint8_t> data;
  if (!module->FindData(platform::kRtRcData, platform::ResourceId(args[1]), &data)) {
    return respack::Fail("no raw-data resource " + args[1] + " in " + args[0]);
  }
  if (!respack::WriteWholeFile(args[2], data, &error)) return respack::Fail(error);
  return respack::kExitOk;
}
