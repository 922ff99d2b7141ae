// KADERED, the team editor: opens the database named as the first argument, or
// SOCCER.SDB beside the program.
#include <QApplication>
#include <QFile>
#include <cstdio>

#include "editor/app/MainWindow.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("KADERED");
  QApplication::setApplicationVersion("1.00");
  const QStringList args = app.arguments();
  if (args.size() > 1 && (args[1] == "--help" || args[1] == "-h")) {
    std::printf("Usage: KADERED [FILE.SDB]\n\nThe team editor. Opens FILE.SDB, or SOCCER.SDB in the data folder\n"
                "(KORVALEN_DATA, else the program's folder) when no file is named.\n");
    return 0;
  }
  if (args.size() > 1 && args[1] == "--version") {
    std::printf("KADERED 1.00\n");
    return 0;
  }
  std::string path = args.size() > 1 ? QFile::encodeName(args[1]).toStdString() : DefaultDatabasePath();

  TQtPrompts prompts;
  TfrmMain window(prompts);
  prompts.SetParent(&window);
  window.show();
  window.Start(path);
  return app.exec();
}
