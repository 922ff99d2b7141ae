/*
 * Finds the user's desktop and applications folders. For the desktop, SpecialFolderPath reads
 * user-dirs.dirs and passes its text and the home folder to DesktopFromUserDirs; only when that
 * names nothing does it fall back to Desktop in the home folder. An empty answer is different from
 * none: it means switched off and ends the search with an error. The desktop must already exist,
 * while the applications folder is made on demand.
 */
#include "platform/shell/SpecialFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/shell/ShellErrors.h"

namespace platform {

namespace {

// Stops at one character so that the root folder stays "/".
std::string StripTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ReadSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as empty text, which names no desktop, so the caller falls
  // back to its default.
  if (!in) return {};
  std::string text;
  // user-dirs.dirs is a few lines; anything past this is not read.
  constexpr std::size_t kLimit = 64 * 1024;
  text.resize(kLimit);
  in.read(text.data(), static_cast<std::streamsize>(kLimit));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

}  // namespace

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return StripTrailingSlashes(home);
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // The call can succeed and still find no user, so found is tested too. The strings lie in the
  // local buffer and must be copied before returning.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return StripTrailingSlashes(found->pw_dir);
  }
  return {};
}

std::optional<std::string> DesktopFromUserDirs(std::string_view text, const std::string& home) {
  // The last usable line wins; a malformed line after it leaves the result as it is.
  std::optional<std::string> result;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    constexpr std::string_view kKey = "XDG_DESKTOP_DIR=\"";
    // The key includes the opening quote, so an unquoted value or a blank around "=" does not
    // match.
    if (line.substr(0, kKey.size()) != kKey) continue;
    line.remove_prefix(kKey.size());
    // The value is shell-quoted: a backslash takes the next character as it is.
    std::string value;
    bool closed = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '\\' && i + 1 < line.size()) {
        value += line[++i];
      } else if (c == '"') {
        closed = true;
        break;
      } else {
        value += c;
      }
    }
    if (!closed) continue;
    constexpr std::string_view kHome = "$HOME";
    std::string path;
    // The name must end there or go on with a slash: "$HOMEX/Desktop" is not taken as the home
    // folder plus "X/Desktop".
    if (value.compare(0, kHome.size(), kHome) == 0 && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
      if (home.empty()) continue;
      path = home + value.substr(kHome.size());
    } else if (!value.empty() && value[0] == '/') {
      path = value;
    } else {
      continue;
    }
    // With the home folder "/home/anna", "$HOME/" first gives "/home/anna/"; without its slash it
    // equals the home folder below.
    path = StripTrailingSlashes(path);
    // Pointing a folder at the home folder switches it off.
    result = path == StripTrailingSlashes(home) ? std::string() : path;
  }
  return result;
}

HRESULT SpecialFolderPath(int folder, std::string* path) {
  if (path == nullptr) return E_POINTER;
  path->clear();
  if (folder == CSIDL_DESKTOP || folder == CSIDL_DESKTOPDIRECTORY) {
    const std::string home = HomeFolder();
    const std::string config = ConfigHome();
    std::optional<std::string> desktop;
    if (!config.empty()) desktop = DesktopFromUserDirs(ReadSmallFile(config + "/user-dirs.dirs"), home);
    if (!desktop && !home.empty()) desktop = home + "/Desktop";
    if (!desktop || desktop->empty() || !IsDirectory(*desktop)) return HResultFromWin32(ERROR_PATH_NOT_FOUND);
    *path = *desktop;
    return S_OK;
  }
  if (folder == CSIDL_PROGRAMS) {
    const std::string data = DataHome();
    if (data.empty()) return HResultFromWin32(ERROR_PATH_NOT_FOUND);
    const std::string applications = data + "/applications";
    // Cleared so that a value left by an earlier call is not taken for the reason if MakeFolders
    // fails without setting errno.
    errno = 0;
    if (!MakeFolders(applications, nullptr)) {
      // A part of the path that is there but no folder fails the same way.
      return HResultFromErrno(errno == 0 || errno == EEXIST ? ENOTDIR : errno);
    }
    *path = applications;
    return S_OK;
  }
  return E_INVALIDARG;
}

}  // namespace platform
