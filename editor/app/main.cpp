// KADERED, the team editor: opens the database named as the first argument, or
// SOCCER.SDB in the data folder.
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <cstdio>

#include "editor/app/MainWindow.h"
#include "platform/base/DataPaths.h"
#include "platform/base/GameSettings.h"

// Exits with 2 on a bad command line, with 0 after help or version, else with the event loop's
// result. The text-only answers come before QApplication is built, because building it needs a
// display.
int main(int argc, char **argv) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Team Editor: edits the teams and players of the team database.\n"
      "Without FILE it opens your own copy of the database ($XDG_DATA_HOME/korvalen/SOCCER.SDB)\n"
      "when there is one and no --data is given, else SOCCER.SDB in the data folder: --data DIR, else KORVALEN_DATA,\n"
      "else the folder of soccer.ini, else the installed data. When that one cannot be written,\n"
      "Save writes your own copy, which the game then plays. A FILE that does not exist yet\n"
      "is a new database saved under that name.");
  QCommandLineOption help({"h", "help"}, "Shows this help.");
  QCommandLineOption version("version", "Shows the version.");
  QCommandLineOption data("data", "Folder that holds SOCCER.SDB.", "DIR");
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption(data);
  parser.addPositionalArgument("FILE", "The team database to open.", "[FILE]");

  // Help and version answer without a display.
  QStringList args;
  // The arguments are gathered by hand since no application object exists yet to supply them; the
  // program name stays first, where parse expects it.
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  if (!parser.parse(args)) {
    std::fprintf(stderr, "KADERED: %s\n", qPrintable(parser.errorText()));
    return 2;
  }
  if (parser.isSet(help)) {
    // Without an application object Qt puts a placeholder where the program's name belongs, so the
    // name is filled in here.
    std::printf("%s", qPrintable(parser.helpText().replace("<executable_name>", "KADERED")));
    return 0;
  }
  if (parser.isSet(version)) {
    std::printf("KADERED (Korvalen) %s, Team Editor 1.00\n", KORVALEN_VERSION);
    return 0;
  }

  // The data folder is the game's: --data, KORVALEN_DATA, then soccer.ini's
  // (read here, never written).
  if (parser.isSet(data)) platform::SetDataFolder(QFile::encodeName(parser.value(data)).toStdString());
  platform::GameSettings().Load(platform::GameSettingsPath(), nullptr, nullptr);

  QApplication app(argc, argv);
  QApplication::setApplicationName("KADERED");
  QApplication::setApplicationVersion("1.00");
  const QStringList files = parser.positionalArguments();
  const bool named = !files.isEmpty();
  // DefaultDatabasePath depends on the data folder and the settings, so both have to be in place
  // before this line.
  std::string path = named ? QFile::encodeName(files.first()).toStdString() : DefaultDatabasePath();

  // Declared before the window, which keeps a reference to it, so that it is destroyed after the
  // window.
  TQtPrompts prompts;
  TfrmMain window(prompts);
  prompts.SetParent(&window);
  window.show();
  // The window is on screen first, so that a message about an unreadable file has a visible
  // parent.
  window.Start(path, named);
  return app.exec();
}
