#include "uninstaller/Uninstall.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/shell/Registry.h"
#include "platform/shell/ShellLink.h"
#include "platform/shell/SpecialFolders.h"
#include "shortcut/KorvalenRM.h"

namespace uninstaller {

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// The links of one special folder that exist, in the order of the names.
void AddExistingLinks(int folder, const std::vector<std::string>& names, std::vector<std::string>& list) {
  char path[KORVALENRM_MAX_PATH];
  if (GetSpecialFolder(nullptr, folder, path) < 0) return;
  for (const std::string& name : names) {
    const std::string entry = platform::LinkEntryPath(std::string(path) + "/" + name);
    if (Exists(entry)) list.push_back(entry);
  }
}

}  // namespace

std::string ConfirmationText(const std::string& product) {
  return "Sind Sie sicher, daß Sie " + product + " deinstallieren wollen?";
}

bool HoldsInstallation(const std::string& parent) {
  if (parent.empty() || parent[0] != '/') return false;
  struct stat st {};
  if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  const std::string folder = parent + "/" + kProductName;
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return IsRegularFile(folder + "/KorvalenRM") && IsRegularFile(folder + "/KorvalenRM.DLL");
}

std::string InstallationParent(const std::optional<std::string>& stored) {
  if (stored && HoldsInstallation(*stored)) return *stored;
  return platform::DataHome();
}

int Uninstall(IUninstallUi& ui, const std::string& product, std::vector<std::string> deleteList,
              const std::vector<std::string>& shortcutNames) {
  if (!ui.Confirm(ConfirmationText(product))) return kDeclined;
  ui.BeginWait();
  AddExistingLinks(platform::CSIDL_DESKTOPDIRECTORY, shortcutNames, deleteList);
  AddExistingLinks(platform::CSIDL_PROGRAMS, shortcutNames, deleteList);
  const std::string title = "Deinstallieren " + product;
  const platform::DeleteResult result = ui.Delete(title, deleteList);
  int code = static_cast<int>(result.error);
  if (code == 0 && result.aborted) code = kAborted;
  ui.EndWait();
  return code;
}

int RunUninstaller(IUninstallUi& ui) {
  const std::string parent =
      InstallationParent(platform::RegistryGetString(platform::kWindowsCurrentVersionKey, kProgramFilesValue));
  // Without a home there is no default parent either: the folder is left
  // unnamed, so that the delete fails before it removes anything instead of
  // taking a "/Korvalen" that is not ours.
  std::vector<std::string> deleteList{parent.empty() ? std::string() : parent + "/" + kProductName};
  const int result = Uninstall(ui, kProductName, deleteList, kShortcutNames);
  if (result == 0) {
    std::string error;
    // A store that cannot be written keeps the entry; nothing is reported.
    platform::RegistryDeleteKey(platform::kUninstallKey, &error);
  }
  return result;
}

}  // namespace uninstaller
