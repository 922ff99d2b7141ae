// korvalen-res: packs, lists and extracts the game's resource libraries and
// shows what the game reads from them.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/respack/Subcommand.h"

namespace {

// One row of the command table. The usage text, the lookup and the dispatch in main all read it,
// so they cannot disagree.
struct SubcommandEntry {
  const char* name;
  const char* arguments;
  const char* summary;
  int (*run)(const respack::SubcommandArgs& args);
};

// Subcommand.h expands the same list into declarations of the Command_ functions; here each line
// becomes a table row. A new line in the list thus needs a matching function, or the program does
// not link.
#define KV_SUBCOMMAND(name, arguments, summary) {#name, arguments, summary, &Command_##name},
constexpr SubcommandEntry kSubcommands[] = {
#include "tools/respack/Subcommands.def"
};
#undef KV_SUBCOMMAND

void PrintUsage(std::FILE* out) {
  std::fputs("usage: korvalen-res COMMAND ARGUMENTS...\n       korvalen-res --help | --version\n\ncommands:\n", out);
  for (const SubcommandEntry& entry : kSubcommands) {
    std::fprintf(out, "  %s %s\n      %s\n", entry.name, entry.arguments, entry.summary);
  }
  std::fputs("\nExit status 0 on success, 1 on failure, 2 for a usage error.\n", out);
}

// The match is exact and case-sensitive; an unknown name gives null, which both callers test.
const SubcommandEntry* FindSubcommand(const char* name) {
  for (const SubcommandEntry& entry : kSubcommands) {
    if (std::strcmp(entry.name, name) == 0) return &entry;
  }
  return nullptr;
}

}  // namespace

namespace respack {

int Fail(const std::string& reason) {
  std::fprintf(stderr, "korvalen-res: %s\n", reason.c_str());
  return kExitFailure;
}

int UsageError(const char* subcommand, const std::string& reason) {
  std::fprintf(stderr, "korvalen-res: %s\n", reason.c_str());
  // For a name that is not in the table only the reason is printed.
  if (const SubcommandEntry* entry = FindSubcommand(subcommand)) {
    std::fprintf(stderr, "usage: korvalen-res %s %s\n", entry->name, entry->arguments);
  }
  return kExitUsage;
}

}  // namespace respack

int main(int argc, char** argv) {
  if (argc < 2) {
    // Without a command the usage is an error message and goes to standard error; when asked for,
    // it goes to standard output.
    PrintUsage(stderr);
    return respack::kExitUsage;
  }
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "help") == 0) {
    PrintUsage(stdout);
    return respack::kExitOk;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("korvalen-res (Korvalen) %s\n", KORVALEN_VERSION);
    return respack::kExitOk;
  }
  const SubcommandEntry* entry = FindSubcommand(argv[1]);
  if (entry == nullptr) {
    std::fprintf(stderr, "korvalen-res: unknown command '%s' (korvalen-res --help lists them)\n", argv[1]);
    return respack::kExitUsage;
  }
  // Drops the program and command names. The range is valid because argc is at least 2 here, and
  // it may be empty.
  const respack::SubcommandArgs args(argv + 2, argv + argc);
  return entry->run(args);
}
