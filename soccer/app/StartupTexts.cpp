/*
 * Builds the German texts shown when starting fails, from two constant tables. A failure kind
 * selects its action, cause and remedy by position, and the text builder joins them into one
 * message, leaving out the empty parts. The missing-files dialog comes from the second table,
 * filtered by the flags it is given. Nothing here keeps state or shows anything on the screen.
 */
#include "soccer/app/StartupTexts.h"

#include <cstddef>
#include <iterator>

namespace {

// Indexed by the value of ErrorReportKind, so the rows must stay in the enum's order. An absent
// part is "" and not null, because ErrorReportText turns all three into std::string.
constexpr ErrorReportTexts kReports[] = {
    {"Bereitstellung des DirectDraw Subsystems", "DirectX ist nicht richtig installiert",
     "DirectX auf Ihrem System installieren"},
    {"Einstellen des Display-Modus",
     "Grafikspeicher reicht nicht aus oder DirectDraw Grafiktreiber ist veraltet", ""},
    {"Einstellen des Double Buffering Anzeigemodus", "Grafikspeicher reicht nicht aus", ""},
    {"Laden der Farbpalette", "", "Das Spiel neu installieren"},
    {"Einstellen der Farbpalette", "", ""},
    {"Initialisieren des DirectSound Subsystems.\n\nDas Spiel wird ohne Sound fortgesetzt", "", ""},
    {"Initialisieren der Oberflachen", "interner Fehler", ""},
    {"Laden der Bitmaps", "", "Neuinstallation des Spiels"},
    {"Laden der Animationsbeschreibungen", "", "Neuinstallation des Spiels"},
    {"Laden der Spielerfiguren", "Ungultiges Dateiformat zur Initialisierung", ""},
    {"Laden des Hauptmenus", "", ""},
};

struct MissingItem {
  // Pointer to the member of MissingFiles that tells whether this item is missing, so one loop can
  // test every row.
  bool MissingFiles::*flag;
  const char* fileName;
  const char* neededFor;
  const char* description;
  bool blocksContinue;
};

constexpr MissingItem kMissingItems[] = {
    {&MissingFiles::video, "VIDEO.DLL", "Spielablauf", "Grafik- und Animationsdaten", true},
    {&MissingFiles::audio, "AUDIO.DLL", "Sound", "Soundeffekte", false},
    {&MissingFiles::gameUi, "GAMEUI.DLL", "Benutzerschnittstelle im Spiel",
     "Grafische Elemente der Spiel-Benutzerschnittstelle", false},
    {&MissingFiles::frontEnd, "FRONTEND.DLL", "Benutzerschnittstelle", "Grafische Elemente der Benutzerschnittstelle",
     true},
    {&MissingFiles::catalogue, "SOCCER.SDB", "Spielablauf", "Team-Datenbank", false},
};

}  // namespace

const MissingFilesColumn kMissingFilesColumns[3] = {
    {"Dateiname", 96}, {"Benotigt für", 152}, {"Dateibeschreibung", 250}};

ErrorReportTexts ErrorReportTextsFor(ErrorReportKind kind) {
  const auto index = static_cast<std::size_t>(kind);
  // A kind outside the table, a negative one included after the cast, gives three empty texts.
  return index < std::size(kReports) ? kReports[index] : ErrorReportTexts{"", "", ""};
}

std::string ErrorReportText(const std::string& action, const std::string& cause, const std::string& remedy) {
  std::string text = "Ein Fehler trat auf beim / bei der " + action + ".";
  if (!cause.empty()) text += "\n\nMögliche Ursache: " + cause + ".";
  if (!remedy.empty()) text += "\n\nMögliche Fehlerbehebung: " + remedy + ".";
  return text;
}

std::string ErrorReportText(ErrorReportKind kind) {
  const ErrorReportTexts t = ErrorReportTextsFor(kind);
  return ErrorReportText(t.action, t.cause, t.remedy);
}

// With video and catalogue set, the rows are SOCCER.SDB, then VIDEO.DLL, and the video row
// disables continuing; with catalogue alone it stays enabled.
MissingFilesDialog BuildMissingFilesDialog(const MissingFiles& missing) {
  MissingFilesDialog dialog;
  // Every row goes in at the top of the list: walking the items backwards and
  // appending gives the same order.
  for (auto item = std::rbegin(kMissingItems); item != std::rend(kMissingItems); ++item) {
    if (!(missing.*(item->flag))) continue;
    dialog.rows.push_back(MissingFileRow{item->fileName, item->neededFor, item->description});
    if (item->blocksContinue) dialog.continueEnabled = false;
  }
  return dialog;
}
