// KADERED, the team editor: opens the database named as the first argument, or
// SOCCER.SDB in the data folder.
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <cstdio>

#include "editor/app/MainWindow.h"

int main(int argc, char **argv) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Team Editor: edits the teams and players of the team database.\n"
      "Without FILE it opens SOCCER.SDB in the data folder: --data DIR, else\n"
      "KORVALEN_DATA, else the program's folder.");
  QCommandLineOption help({"h", "help"}, "Shows this help.");
  QCommandLineOption version("version", "Shows the version.");
  QCommandLineOption data("data", "Folder that holds SOCCER.SDB.", "DIR");
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption(data);
  parser.addPositionalArgument("FILE", "The team database to open.", "[FILE]");

  // Help and version answer without a display.
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  if (!parser.parse(args)) {
    std::fprintf(stderr, "KADERED: %s\n", qPrintable(parser.errorText()));
    return 2;
  }
  if (parser.isSet(help)) {
    std::printf("%s", qPrintable(parser.helpText().replace("<executable_name>", "KADERED")));
    return 0;
  }
  if (parser.isSet(version)) {
    std::printf("KADERED 1.00\n");
    return 0;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName("KADERED");
  QApplication::setApplicationVersion("1.00");
  const QStringList files = parser.positionalArguments();
  std::string path = !files.isEmpty() ? QFile::encodeName(files.first()).toStdString()
                                      : DefaultDatabasePath(parser.value(data));

  TQtPrompts prompts;
  TfrmMain window(prompts);
  prompts.SetParent(&window);
  window.show();
  window.Start(path);
  return app.exec();
}
