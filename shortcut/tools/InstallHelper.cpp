// korvalen-install: what scripts/install.sh asks of the shortcut library and
// the registry, one call a run.
//
//   korvalen-install folder CSIDL                 prints the special folder's path
//   korvalen-install link NAME TARGET CSIDL [CATEGORIES]
//                                                 creates the link NAME to TARGET
//   korvalen-install registry-set KEY NAME VALUE  stores a value
//   korvalen-install registry-get KEY NAME        prints a value
//
// CATEGORIES files the link's desktop entry in the menus, written as the
// entry lists them: "Game;SportsGame;". A shell link knows no categories, and
// neither does the library's CreateLink: the link is made as CreateLink makes
// it (in the folder the library names), by the platform's desktop-entry
// writer, which takes them.
//
// Exit status 0 on success, 1 on failure (with the reason on standard error),
// 2 for a wrong command line.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shell/Registry.h"
#include "platform/shell/ShellLink.h"
#include "shortcut/KorvalenRM.h"

namespace {

int Usage() {
  std::fputs(
      "usage: korvalen-install folder CSIDL\n"
      "       korvalen-install link NAME TARGET CSIDL [CATEGORIES]\n"
      "       korvalen-install registry-set KEY NAME VALUE\n"
      "       korvalen-install registry-get KEY NAME\n",
      stderr);
  return 2;
}

bool ParseFolder(const char* text, int* folder) {
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < INT_MIN || value > INT_MAX) return false;
  *folder = static_cast<int>(value);
  return true;
}

// "Game;SportsGame;" -> {"Game", "SportsGame"}.
std::vector<std::string> SplitCategories(std::string_view text) {
  std::vector<std::string> categories;
  while (!text.empty()) {
    const std::size_t end = text.find(';');
    if (end != 0) categories.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return categories;
}

// CreateLink with categories: the link NAME in the special folder (or at the
// path NAME for -1).
int32_t CreateFiledLink(const char* name, const char* target, int folder, const std::vector<std::string>& categories) {
  if (name[0] == '\0') return platform::E_INVALIDARG;
  std::string linkPath = name;
  if (folder != -1) {
    char path[KORVALENRM_MAX_PATH];
    const int32_t found = GetSpecialFolder(nullptr, folder, path);
    if (found < 0) return found;
    linkPath = std::string(path) + "/" + name;
  }
  return platform::WriteShellLink(linkPath, target, categories);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  int folder = 0;
  if (command == "folder" && argc == 3 && ParseFolder(argv[2], &folder)) {
    char path[KORVALENRM_MAX_PATH];
    const int32_t result = GetSpecialFolder(nullptr, folder, path);
    if (result < 0) {
      std::fprintf(stderr, "korvalen-install: no folder %d (0x%08X)\n", folder, static_cast<unsigned>(result));
      return 1;
    }
    std::printf("%s\n", path);
    return 0;
  }
  if (command == "link" && (argc == 5 || argc == 6) && ParseFolder(argv[4], &folder)) {
    const int32_t result = CreateFiledLink(argv[2], argv[3], folder, SplitCategories(argc == 6 ? argv[5] : ""));
    if (result < 0) {
      std::fprintf(stderr, "korvalen-install: cannot create the link %s (0x%08X)\n", argv[2],
                   static_cast<unsigned>(result));
      return 1;
    }
    return 0;
  }
  if (command == "registry-set" && argc == 5) {
    std::string error;
    if (!platform::RegistrySetString(argv[2], argv[3], argv[4], &error)) {
      std::fprintf(stderr, "korvalen-install: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  if (command == "registry-get" && argc == 4) {
    const std::optional<std::string> value = platform::RegistryGetString(argv[2], argv[3]);
    if (!value) return 1;
    std::printf("%s\n", value->c_str());
    return 0;
  }
  return Usage();
}
