/*
 * Works out the user's settings and data folders from the environment, and creates folder paths.
 * An empty string stands for an unknown base and is handed on from the variable to the game's
 * folder; MakeFolders refuses it with a reason.
 */
#include "platform/base/UserFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  std::string path = value;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string UnderHome(const char* relative) {
  const std::string home = AbsoluteVariable("HOME");
  if (home.empty()) return {};
  // A home of "/" is dropped to nothing, which gives "/.config" and not "//.config".
  return (home == "/" ? std::string() : home) + "/" + relative;
}

std::string Inside(const std::string& base) { return base.empty() ? std::string() : base + "/korvalen"; }

}  // namespace

std::string ConfigHome() {
  const std::string xdg = AbsoluteVariable("XDG_CONFIG_HOME");
  return xdg.empty() ? UnderHome(".config") : xdg;
}

std::string DataHome() {
  const std::string xdg = AbsoluteVariable("XDG_DATA_HOME");
  return xdg.empty() ? UnderHome(".local/share") : xdg;
}

std::string UserConfigFolder() { return Inside(ConfigHome()); }
std::string UserDataFolder() { return Inside(DataHome()); }

bool MakeFolders(const std::string& folder, std::string* error) {
  if (folder.empty()) {
    if (error != nullptr) *error = "no folder";
    return false;
  }
  // The search starts past the leading slash: "/a/b" makes "/a", then "/a/b".
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = slash == std::string::npos ? folder : folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      if (error != nullptr) *error = part + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) break;
  }
  // mkdir reports EEXIST for a plain file too, so the final path must still prove to be a folder.
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    if (error != nullptr) *error = folder + ": not a folder";
    return false;
  }
  return true;
}

}  // namespace platform
