#pragma once
// The uninstaller's work, apart from its windows: where the installation is,
// the confirmation, the delete list (the installation folder, then the links
// on the desktop, then those in the menu's Programs folder), one delete
// operation, and the uninstall entry removed only when everything is gone.
//
// The installation parent comes from the registry ("ProgramFilesDir"), which
// anyone can edit: it is taken only when it is an absolute path of an
// existing folder that holds our installation, else the default parent
// ($XDG_DATA_HOME) is, so that an empty, relative or foreign value can never
// delete a "Korvalen" folder that is not ours. A folder that is not there
// (or cannot be named: no home, so no default parent) fails the delete before
// anything is removed, and the entry stays.
#include <optional>
#include <string>
#include <vector>

#include "platform/shell/FileOperation.h"

namespace uninstaller {

inline constexpr const char* kProductName = "Korvalen";
// The links the installation made, in this order.
inline const std::vector<std::string> kShortcutNames = {"Korvalen.lnk", "Korvalen Team Editor.lnk"};
inline constexpr const char* kProgramFilesValue = "ProgramFilesDir";

// Results of Uninstall besides 0 (success) and the delete operation's error numbers.
constexpr int kDeclined = -1;
constexpr int kAborted = -2;

// What the uninstaller shows.
class IUninstallUi {
 public:
  virtual ~IUninstallUi() = default;
  // A box with Yes and No; true only for Yes.
  virtual bool Confirm(const std::string& text) = 0;
  // The hourglass, with pending window messages handled, and back.
  virtual void BeginWait() = 0;
  virtual void EndWait() = 0;
  // The delete operation with its progress window titled `title`; the user
  // may abort it there.
  virtual platform::DeleteResult Delete(const std::string& title, const std::vector<std::string>& paths) = 0;
};

// "Sind Sie sicher, daß Sie <product> deinstallieren wollen?"
std::string ConfirmationText(const std::string& product);

// Whether `parent`/Korvalen is our installation: a real folder (not a link)
// holding the uninstaller and the shortcut library.
bool HoldsInstallation(const std::string& parent);
// The parent to uninstall from, given the stored value; empty when there is
// neither a usable stored value nor a home to take the default from.
std::string InstallationParent(const std::optional<std::string>& stored);

// Asks, then deletes `deleteList` and the links among `shortcutNames` that
// exist on the desktop and in the Programs folder. 0, kDeclined, kAborted or
// the delete operation's error number.
int Uninstall(IUninstallUi& ui, const std::string& product, std::vector<std::string> deleteList,
              const std::vector<std::string>& shortcutNames);

// The program's run: registry, delete list, Uninstall, and the uninstall
// entry deleted after a complete delete. Answers Uninstall's result.
int RunUninstaller(IUninstallUi& ui);

}  // namespace uninstaller
