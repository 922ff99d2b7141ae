#include "platform/base/ChildProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

extern char** environ;

namespace platform {

namespace {

std::mutex g_mutex;
std::vector<pid_t> g_children;
ProcessStartHook g_hook;

}  // namespace

bool StartProcess(const std::string& path, const std::vector<std::string>& args, std::string* error) {
  ProcessStartHook hook;
  {
    std::lock_guard lock(g_mutex);
    hook = g_hook;
  }
  if (hook) return hook(path, args, error);

  if (path.empty() || ::access(path.c_str(), X_OK) != 0) {
    if (error != nullptr) *error = path + ": " + std::strerror(path.empty() ? ENOENT : errno);
    return false;
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn reports a failed exec as its result, so a program that cannot
  // run is told here rather than by a child that exits at once.
  const int result = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
  if (result != 0) {
    if (error != nullptr) *error = path + ": " + std::strerror(result);
    return false;
  }
  std::lock_guard lock(g_mutex);
  g_children.push_back(pid);
  return true;
}

int ReapChildProcesses() {
  std::lock_guard lock(g_mutex);
  int collected = 0;
  for (auto it = g_children.begin(); it != g_children.end();) {
    int status = 0;
    const pid_t done = ::waitpid(*it, &status, WNOHANG);
    // Gone by another way (ECHILD) counts as collected as well.
    if (done == *it || (done < 0 && errno == ECHILD)) {
      it = g_children.erase(it);
      ++collected;
    } else {
      ++it;
    }
  }
  return collected;
}

int RunningChildProcesses() {
  std::lock_guard lock(g_mutex);
  return static_cast<int>(g_children.size());
}

void SetProcessStartHook(ProcessStartHook hook) {
  std::lock_guard lock(g_mutex);
  g_hook = std::move(hook);
}

}  // namespace platform
