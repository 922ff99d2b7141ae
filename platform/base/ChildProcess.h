#pragma once
// Starting another program beside the game (the team editor) without waiting
// for it, and collecting it once it has ended, so that no finished child is
// left behind as a zombie while the game runs on.
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Starts `path` with `args` (the program name is added as the first argument)
// in the game's environment and working directory. False, with a reason in
// *error when given, when it cannot be started: no such file, not executable,
// no resources.
bool StartProcess(const std::string& path, const std::vector<std::string>& args, std::string* error = nullptr);

// Collects the programs started here that have ended, without waiting; the
// number collected.
int ReapChildProcesses();
// The programs started here that have not been collected yet.
int RunningChildProcesses();

// A test seam: with a hook, StartProcess asks it instead of starting anything
// (null: the real start).
using ProcessStartHook =
    std::function<bool(const std::string& path, const std::vector<std::string>& args, std::string* error)>;
void SetProcessStartHook(ProcessStartHook hook);

}  // namespace platform
