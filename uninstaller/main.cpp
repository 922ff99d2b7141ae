// KorvalenRM: removes the installed game after one confirmation. It takes no
// arguments; the exit status is 0 when the game was removed, 1 otherwise.
#include <QApplication>

#include "uninstaller/QtUninstallUi.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(uninstaller::kProductName));
  uninstaller::QtUninstallUi ui;
  return uninstaller::RunUninstaller(ui) == 0 ? 0 : 1;
}
