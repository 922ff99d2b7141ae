#pragma once
// The uninstaller's windows in Qt: the confirmation box, the wait cursor and
// the progress window of the delete, which its Abbrechen button aborts.
//
// Two seams let tests drive it on Qt's offscreen platform, where nobody can
// click: `answer` replaces the confirmation box, and `onProgress` sees the
// progress window after every removed entry (and may cancel it there).
#include <QString>
#include <functional>

#include "uninstaller/Uninstall.h"

class QProgressDialog;

namespace uninstaller {

class QtUninstallUi final : public IUninstallUi {
 public:
  bool Confirm(const std::string& text) override;
  void BeginWait() override;
  void EndWait() override;
  platform::DeleteResult Delete(const std::string& title, const std::vector<std::string>& paths) override;

  std::function<bool(const QString& text)> answer;
  std::function<void(QProgressDialog& progress, std::size_t removed)> onProgress;
  // Shows why a delete failed; replaceable for the same reason.
  std::function<void(const QString& title, const QString& text)> showError;

 private:
  bool m_waiting = false;
};

}  // namespace uninstaller
