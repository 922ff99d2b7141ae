/*
 * Compares the wording of the start-up error reports and the contents of the missing-files dialog
 * with fixed German texts. Both are built from plain values, an ErrorReportKind or a set of
 * MissingFiles flags, so the tests set up neither a window nor a file. The texts must match
 * character for character, blank lines included.
 */
#include <gtest/gtest.h>

#include "soccer/app/StartupTexts.h"

namespace {

// The parts after the first sentence are optional: the main menu has none, the palette only a
// remedy, the sprites only a cause, and DirectDraw both.
TEST(StartupTextsTest, ReportSentences) {
  EXPECT_EQ(ErrorReportText(ErrorReportKind::kMainMenu), "Ein Fehler trat auf beim / bei der Laden des Hauptmenus.");
  EXPECT_EQ(ErrorReportText(ErrorReportKind::kDirectDraw),
            "Ein Fehler trat auf beim / bei der Bereitstellung des DirectDraw Subsystems."
            "\n\nMögliche Ursache: DirectX ist nicht richtig installiert."
            "\n\nMögliche Fehlerbehebung: DirectX auf Ihrem System installieren.");
  EXPECT_EQ(ErrorReportText(ErrorReportKind::kLoadPalette),
            "Ein Fehler trat auf beim / bei der Laden der Farbpalette."
            "\n\nMögliche Fehlerbehebung: Das Spiel neu installieren.");
  EXPECT_EQ(ErrorReportText(ErrorReportKind::kSprites),
            "Ein Fehler trat auf beim / bei der Laden der Spielerfiguren."
            "\n\nMögliche Ursache: Ungultiges Dateiformat zur Initialisierung.");
  EXPECT_EQ(ErrorReportText(ErrorReportKind::kDirectSound),
            "Ein Fehler trat auf beim / bei der Initialisieren des DirectSound Subsystems."
            "\n\nDas Spiel wird ohne Sound fortgesetzt.");
}

// The rows run opposite to the flags: the first flag is VIDEO.DLL, the bottom row, and the last is
// SOCCER.SDB, the top one. So {true, false, false, false, true} gives SOCCER.SDB, then VIDEO.DLL.
// Missing sounds or teams alone still allow continuing.
TEST(StartupTextsTest, MissingFilesRowsAndContinue) {
  struct Case {
    const char* what;
    MissingFiles missing;
    std::vector<std::string> names;  // top to bottom
    bool continueEnabled;
  } cases[] = {
      {"audio only", {false, true, false, false, false}, {"AUDIO.DLL"}, true},
      {"video and database", {true, false, false, false, true}, {"SOCCER.SDB", "VIDEO.DLL"}, false},
      {"database only (too few teams)", {false, false, false, false, true}, {"SOCCER.SDB"}, true},
      {"menus", {false, false, true, true, false}, {"FRONTEND.DLL", "GAMEUI.DLL"}, false},
      {"everything",
       {true, true, true, true, true},
       {"SOCCER.SDB", "FRONTEND.DLL", "GAMEUI.DLL", "AUDIO.DLL", "VIDEO.DLL"},
       false},
  };
  for (const Case& c : cases) {
    MissingFilesDialog dialog = BuildMissingFilesDialog(c.missing);
    std::vector<std::string> names;
    for (const MissingFileRow& row : dialog.rows) names.push_back(row.fileName);
    EXPECT_EQ(names, c.names) << c.what;
    EXPECT_EQ(dialog.continueEnabled, c.continueEnabled) << c.what;
  }
  MissingFilesDialog gameUi = BuildMissingFilesDialog({false, false, true, false, false});
  ASSERT_EQ(gameUi.rows.size(), 1u);
  EXPECT_EQ(gameUi.rows[0].neededFor, "Benutzerschnittstelle im Spiel");
  EXPECT_EQ(gameUi.rows[0].description, "Grafische Elemente der Spiel-Benutzerschnittstelle");
}

}  // namespace
