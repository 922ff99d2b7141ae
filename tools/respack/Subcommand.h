#pragma once
// The subcommands of korvalen-res. Each lives in its own source file as
//   int Command_NAME(const std::vector<std::string>& args);
// (args: the words after the subcommand's name) and is listed by one line in
// Subcommands.def; the usage text is made from that table.
#include <string>
#include <vector>

namespace respack {

using SubcommandArgs = std::vector<std::string>;

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Prints "korvalen-res: REASON" on standard error; returns kExitFailure.
int Fail(const std::string& reason);
// Prints "korvalen-res: REASON" and the subcommand's usage line; returns
// kExitUsage.
int UsageError(const char* subcommand, const std::string& reason);

}  // namespace respack

#define KV_SUBCOMMAND(name, arguments, summary) int Command_##name(const respack::SubcommandArgs& args);
#include "tools/respack/Subcommands.def"
#undef KV_SUBCOMMAND
