/*
 * Shows the uninstaller's dialogs and runs the delete behind a progress window. Everything happens
 * on the calling thread, so events are pumped by hand to keep the windows drawn and the abort
 * button working. The callbacks, where set, take the place of the question and the error box or
 * watch the progress.
 */
#include "uninstaller/QtUninstallUi.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <algorithm>
#include <cstdint>

namespace uninstaller {

bool QtUninstallUi::Confirm(const std::string& text) {
  const QString message = QString::fromStdString(text);
  if (answer) return answer(message);
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(kProductName), message);
  QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
  // Enter answers Ja; Escape or closing the box counts as Nein.
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

void QtUninstallUi::BeginWait() {
  // Qt stacks override cursors, so the flag lets repeated calls push only one, which EndWait then
  // takes off.
  if (!m_waiting) QApplication::setOverrideCursor(Qt::WaitCursor);
  m_waiting = true;
  QApplication::processEvents();
}

void QtUninstallUi::EndWait() {
  if (m_waiting) QApplication::restoreOverrideCursor();
  m_waiting = false;
}

platform::DeleteResult QtUninstallUi::Delete(const std::string& title, const std::vector<std::string>& paths) {
  // A simple progress window: the title, a bar and the button; no file names.
  QProgressDialog progress(QString(), QStringLiteral("Abbrechen"), 0, 1);
  progress.setWindowTitle(QString::fromStdString(title));
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(0);
  // Without these two the dialog would reset and hide itself on reaching its maximum; here it
  // stays until the delete returns.
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setValue(0);
  progress.show();
  QApplication::processEvents();

  const platform::DeleteResult result = platform::DeletePaths(paths, [&](std::size_t removed, std::size_t total) {
    // The bar counts in int, so larger counts are capped at INT32_MAX.
    progress.setMaximum(static_cast<int>(std::min<std::size_t>(total, INT32_MAX)));
    progress.setValue(static_cast<int>(std::min<std::size_t>(removed, INT32_MAX)));
    QApplication::processEvents();
    if (onProgress) onProgress(progress, removed);
    // Read after the events and the callback, so a cancel made during this step already stops the
    // delete.
    return !progress.wasCanceled();
  });
  progress.hide();

  // An abort without an error number shows no box; the caller learns of it from the result.
  if (result.error != 0) {
    const QString text = QStringLiteral("%1 kann nicht gelöscht werden (Fehler %2).")
                             .arg(QString::fromStdString(result.failedPath))
                             .arg(result.error);
    const QString boxTitle = QString::fromStdString(title);
    if (showError) {
      showError(boxTitle, text);
    } else {
      QMessageBox::critical(nullptr, boxTitle, text);
    }
  }
  return result;
}

}  // namespace uninstaller
