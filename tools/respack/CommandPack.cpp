// korvalen-res pack OUT.DLL DIR
#include "tools/respack/PeWriter.h"
#include "tools/respack/Subcommand.h"

// Gathers the whole folder in the writer before writing the library, so a folder that cannot be
// read stops the command before the output is touched.
int Command_pack(const respack::SubcommandArgs& args) {
  if (args.size() != 2) return respack::UsageError("pack", "pack takes an output file and a folder");
  respack::PeWriter writer;
  std::string error;
  if (!respack::AddDirectory(writer, args[1], &error)) return respack::Fail(error);
  if (!writer.Write(args[0])) return respack::Fail(writer.Error());
  return respack::kExitOk;
}
