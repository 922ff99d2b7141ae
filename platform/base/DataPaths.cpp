/*
 * Picks the folder the game's data is read from and finds files in it whatever the case of their
 * names. DataFolders asks its sources in a fixed order (the folder given to SetDataFolder, the
 * environment, the settings, the program's own place) and the first usable one wins, without a
 * check that it holds any data. FindDataFile then passes that folder to FindFileNoCase, which
 * matches a path one component at a time. The team database is looked for in the user's folder
 * first, unless SetDataFolder has named one. Only that override is kept here between calls.
 */
#include "platform/base/DataPaths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/base/GameSettings.h"
#include "platform/base/UserFolders.h"

namespace platform {

namespace {

// Empty means that no override is set, so the other sources are asked.
std::string& DataFolderOverride() {
  static std::string folder;
  return folder;
}

// The size check keeps the root: "/data//" becomes "/data", but "/" stays "/".
std::string WithoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// Folds only a to z, whatever the locale; accented letters must match byte for byte.
char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// stat follows links, so a link to a folder counts as a folder and a dangling link as missing.
// Without wantDirectory an entry of any kind will do.
bool Exists(const std::string& path, bool wantDirectory) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  return wantDirectory ? S_ISDIR(info.st_mode) : true;
}

std::string Join(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

// One component in one folder: the exact name if it is there, else the
// first (in byte order, so that the choice never depends on the order of the
// folder) that differs only in case.
std::optional<std::string> FindComponent(const std::string& folder, std::string_view component, bool wantDirectory) {
  const std::string exact = Join(folder, component);
  if (Exists(exact, wantDirectory)) return exact;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view entryName(entry->d_name);
    if (!SameNoCase(entryName, component)) continue;
    // A plain file "Data" must not hide a folder "DATA" when the path goes on below it.
    if (!Exists(Join(folder, entryName), wantDirectory)) continue;
    // Copied, because the next readdir may overwrite the entry's name. Capitals sort first, so
    // "SOCCER.SDB" wins over "Soccer.sdb".
    if (!best || entryName < std::string_view(*best)) best = std::string(entryName);
  }
  ::closedir(dir);
  if (!best) return std::nullopt;
  return Join(folder, *best);
}

}  // namespace

// An empty folder removes the override.
void SetDataFolder(std::string folder) {
  // Kept absolute, so that messages name the folder whatever the working
  // directory is later.
  if (!folder.empty() && folder.front() != '/') {
    std::vector<char> buffer(4096);
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) folder = std::string(buffer.data()) + "/" + folder;
  }
  DataFolderOverride() = WithoutTrailingSlash(std::move(folder));
}

std::string ProgramFolder() {
  std::vector<char> buffer(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink cuts a long path without an error and adds no terminating zero, so a completely
  // filled buffer is treated as a failure.
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return {};
  std::string path(buffer.data(), static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string DataFolderOfProgram(const std::string& program) {
  // cmake --install puts the programs into PREFIX/bin and the data into
  // PREFIX/share/korvalen.
  const std::size_t slash = program.rfind('/');
  // A VIDEO.DLL beside the program settles it, even in a folder named bin. Otherwise "/usr/bin"
  // gives "/usr/share/korvalen", if that folder exists.
  if (!FindFileNoCase(program, "VIDEO.DLL") && slash != std::string::npos &&
      program.compare(slash, std::string::npos, "/bin") == 0) {
    const std::string installed = program.substr(0, slash) + "/share/korvalen";
    if (Exists(installed, true)) return installed;
  }
  return program;
}

std::vector<DataFolderEntry> DataFolders() {
  if (!DataFolderOverride().empty()) return {{DataFolderOverride(), "--data"}};
  const char* environment = std::getenv("KORVALEN_DATA");
  if (environment != nullptr && *environment != '\0') return {{WithoutTrailingSlash(environment), "KORVALEN_DATA"}};
  if (const std::string configured = GameSettings().Text("data", "folder"); !configured.empty()) {
    // "~/games" and other relative names are taken from the home folder.
    std::string folder = configured;
    if (folder.front() != '/') {
      const char* home = std::getenv("HOME");
      const std::string base = home != nullptr && *home == '/' ? home : "";
      // Without an absolute HOME the setting is dropped and the program's folder is used. With
      // HOME=/home/x, both "~/games" and "games" give "/home/x/games".
      if (base.empty()) folder.clear();
      else folder = folder == "~" ? base : base + "/" + (folder.rfind("~/", 0) == 0 ? folder.substr(2) : folder);
    }
    if (!folder.empty() && folder.front() == '/') return {{WithoutTrailingSlash(folder), "soccer.ini"}};
  }
  const std::string program = ProgramFolder();
  if (program.empty()) return {};
  const std::string folder = DataFolderOfProgram(program);
  return {{folder, folder == program ? "program folder" : "installed data"}};
}

std::string DataFolder() {
  const std::vector<DataFolderEntry> folders = DataFolders();
  return folders.empty() ? std::string() : folders.front().folder;
}

std::string DescribeDataFolders() {
  const std::vector<DataFolderEntry> folders = DataFolders();
  if (folders.empty()) return "no data folder (the program's folder is unknown)";
  std::string text;
  for (const DataFolderEntry& entry : folders) {
    if (!text.empty()) text += ", ";
    text += entry.folder + " (" + entry.origin + ")";
  }
  return text;
}

std::optional<std::string> FindFileNoCase(const std::string& folder, std::string_view requested) {
  // The game's names may separate folders with a backslash, as Windows allows.
  std::string separated(requested);
  for (char& c : separated) {
    if (c == '\\') c = '/';
  }
  const std::string_view name(separated);
  if (folder.empty() || name.empty() || name.front() == '/') return std::nullopt;
  std::string current = folder;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = name.find('/', start);
    const bool last = slash == std::string_view::npos;
    const std::string_view component = name.substr(start, last ? std::string_view::npos : slash - start);
    // Refuses "..", so that a name cannot climb out of the folder, and also doubled or trailing
    // separators.
    if (component.empty() || component == "." || component == "..") return std::nullopt;
    // All but the last component must be folders. The spelling found on disk is carried on, and
    // the choice is final: another folder differing only in case is not tried if a later component
    // is missing.
    std::optional<std::string> found = FindComponent(current, component, !last);
    if (!found) return std::nullopt;
    if (last) return found;
    current = std::move(*found);
    start = slash + 1;
  }
}

std::optional<std::string> FindDataFile(std::string_view name) {
  for (const DataFolderEntry& entry : DataFolders()) {
    if (std::optional<std::string> found = FindFileNoCase(entry.folder, name)) return found;
  }
  return std::nullopt;
}

std::string UserDatabasePath() {
  const std::string folder = UserDataFolder();
  if (folder.empty()) return {};
  // With no such file yet, this is the path under which it would be created.
  return FindFileNoCase(folder, "SOCCER.SDB").value_or(folder + "/SOCCER.SDB");
}

std::string SharedDatabasePath() {
  const std::string folder = DataFolder();
  if (folder.empty()) return {};
  return FindFileNoCase(folder, "SOCCER.SDB").value_or(folder + "/SOCCER.SDB");
}

std::optional<std::string> FindTeamDatabase() {
  // --data names the whole data set of one run, its teams included.
  const std::string folder = DataFolderOverride().empty() ? UserDataFolder() : std::string();
  if (!folder.empty()) {
    if (std::optional<std::string> own = FindFileNoCase(folder, "SOCCER.SDB")) return own;
  }
  return FindDataFile("SOCCER.SDB");
}

// Uses the same condition as FindTeamDatabase, so the text lists the folders in the order they are
// searched.
std::string DescribeDatabaseFolders() {
  const std::string folder = DataFolderOverride().empty() ? UserDataFolder() : std::string();
  const std::string data = DescribeDataFolders();
  return folder.empty() ? data : folder + " (your own copy), " + data;
}

}  // namespace platform
