#pragma once
// What the game tells the user when starting fails: the error report's
// sentence pattern with the program's fixed actions, causes and remedies, and
// the rows of the missing-files dialog.
#include <string>
#include <vector>

// The title of every box and dialog of the program.
inline constexpr char kProductName[] = "Korvalen";

// The failures the program reports, with their texts.
enum class ErrorReportKind {
  kDirectDraw,        // creating the display and taking it over
  kDisplayMode,       // 640 × 480 with 256 colours
  kDoubleBuffering,   // the primary surface with one back buffer
  kLoadPalette,       // reading a palette
  kSetPalette,        // attaching the palette to the display
  kDirectSound,       // the sound device (the game goes on silently)
  kSurfaces,          // match start: creating the surfaces
  kBitmaps,           // match start: the pictures of the surfaces
  kAnimations,        // match start: the animation descriptions
  kSprites,           // match start: sprites, players and teams
  kMainMenu,          // the front end
};

struct ErrorReportTexts {
  const char* action;
  const char* cause;   // empty for none
  const char* remedy;  // empty for none
};
ErrorReportTexts ErrorReportTextsFor(ErrorReportKind kind);

// "Ein Fehler trat auf beim / bei der ACTION.", then, for a cause,
// "\n\nMögliche Ursache: CAUSE." and, for a remedy,
// "\n\nMögliche Fehlerbehebung: REMEDY.".
std::string ErrorReportText(const std::string& action, const std::string& cause, const std::string& remedy);
std::string ErrorReportText(ErrorReportKind kind);

// The missing-files dialog (number 115).
inline constexpr char kMissingFilesHeading[] = "Korvalen konnte die folgenden Dateien nicht finden:";
inline constexpr char kContinueButton[] = "&Fortsetzen";
inline constexpr char kQuitButton[] = "&Beenden";
inline constexpr int kContinueId = 1;
inline constexpr int kQuitId = 2;

struct MissingFilesColumn {
  const char* heading;
  int width;  // pixels
};
// "Dateiname" 96, "Benotigt für" 152, "Dateibeschreibung" 250.
extern const MissingFilesColumn kMissingFilesColumns[3];

struct MissingFileRow {
  std::string fileName;
  std::string neededFor;
  std::string description;
};

// What the start-up check found missing.
struct MissingFiles {
  bool video = false;
  bool audio = false;
  bool gameUi = false;
  bool frontEnd = false;
  bool catalogue = false;  // SOCCER.SDB is missing or has fewer than two playable teams

  bool Any() const { return video || audio || gameUi || frontEnd || catalogue; }
};

struct MissingFilesDialog {
  // Top to bottom as shown: each missing item is inserted at the top, in the
  // order VIDEO, AUDIO, GAMEUI, FRONTEND, SOCCER.SDB, so the last stands first.
  std::vector<MissingFileRow> rows;
  // The game cannot go on without its pictures or its menus.
  bool continueEnabled = true;
};
MissingFilesDialog BuildMissingFilesDialog(const MissingFiles& missing);
