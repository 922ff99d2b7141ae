#pragma once
// Where the controls of the in-game dialogs stand and which pictures of
// GAMEUI.DLL they show. The dialogs are built from these tables, and the data
// generator draws each control's normal look into the dialog's background at
// the same place, so that the two always agree. Positions are relative to the
// dialog's origin; bounds (left, top, right, bottom) are the hit rectangle
// relative to the position. A control's pictures are drawn at its position.
#include <cstdint>

namespace dialoglayout {

struct Place {
  int x = 0, y = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The number of a dialog in the application's commands, and the commands of
// the menu's buttons (which open the dialog with the same number).
enum DialogId : int {
  kMenu = 1000,
  kHelp = 1001,
  kSubstitution = 1002,
  kStrategy = 1003,
  kStatistics = 1004,
  kCredits = 1005,
  kQuit = 1006,
};

// The commands every dialog shares: its close button, Enter and Escape.
inline constexpr int kClose = 1;
inline constexpr int kOk = 4;
inline constexpr int kCancel = 5;

// Backgrounds.
inline constexpr const char* kMenuBackground = "INGAMEMENU.BX2";
inline constexpr const char* kHelpBackground = "HELP.BX2";
inline constexpr const char* kSubstitutionBackground = "SUBST.BX2";
inline constexpr const char* kStrategyBackground = "STRATEGY.BX2";
inline constexpr const char* kStatisticsBackground = "STAT.BX2";
inline constexpr const char* kCreditsBackground = "CREDITS.BX2";

// The close button of every dialog has these bounds and pictures.
inline constexpr int kCloseLeft = 4, kCloseTop = 4, kCloseRight = 16, kCloseBottom = 17;
inline constexpr const char* kCloseHi = "XHI.BX2";
inline constexpr const char* kCloseDown = "XDOWN.BX2";
constexpr Place ClosePlace(int x, int y) { return Place{x, y, kCloseLeft, kCloseTop, kCloseRight, kCloseBottom}; }

// ---- the in-game menu
struct MenuButton {
  Place place;
  int id;
  const char* hi;
  const char* down;
  const char* disabled;  // or null
};
inline constexpr Place kMenuTitle{0, 0, 0, 0, 254, 32};
inline constexpr Place kMenuClose = ClosePlace(254, 7);
inline constexpr MenuButton kMenuButtons[] = {
    {{23, 45, 20, 1, 69, 25}, kHelp, "IM_HELPHI.BX2", "IM_HELPDOWN.BX2", nullptr},
    {{23, 80, 20, 1, 155, 25}, kSubstitution, "IM_SUBSTHI.BX2", "IM_SUBSTDOWN.BX2", "IM_SUBSTDISABLED.BX2"},
    {{23, 116, 20, 1, 104, 25}, kStrategy, "IM_STRATEGYHI.BX2", "IM_STRATEGYDOWN.BX2", "IM_STRATEGYDISABLED.BX2"},
    {{23, 151, 20, 1, 105, 25}, kStatistics, "IM_STATISTICSHI.BX2", "IM_STATISTICSDOWN.BX2", nullptr},
    {{23, 186, 20, 1, 67, 25}, kCredits, "IM_CREDITSHI.BX2", "IM_CREDITSDOWN.BX2", nullptr},
    {{23, 221, 20, 1, 155, 25}, kQuit, "IM_QUITHI.BX2", "IM_QUITDOWN.BX2", nullptr},
};

// ---- help and credits: a title and a close button; the text is the background's
inline constexpr Place kHelpTitle{0, 0, 0, 0, 591, 32};
inline constexpr Place kHelpClose = ClosePlace(591, 7);
inline constexpr Place kCreditsTitle{0, 0, 0, 0, 365, 32};
inline constexpr Place kCreditsClose = ClosePlace(365, 7);

// ---- the parts of the substitution and strategy dialogs
inline constexpr int kArrowPrevious = 6;  // the command a chooser's left arrow sends it
inline constexpr int kArrowNext = 7;
inline constexpr const char* kOkHi = "OKHI.BX2";
inline constexpr const char* kOkDown = "OKDOWN.BX2";
inline constexpr const char* kCancelHi = "CANCELHI.BX2";
inline constexpr const char* kCancelDown = "CANCELDOWN.BX2";
inline constexpr const char* kLeftArrowHi = "LARROWHI.BX2";
inline constexpr const char* kLeftArrowDown = "LARROWDOWN.BX2";
inline constexpr const char* kRightArrowHi = "RARROWHI.BX2";
inline constexpr const char* kRightArrowDown = "RARROWDOWN.BX2";
inline constexpr const char* kChooserHi = "CHOOSERHI.BX2";
inline constexpr int kChooserLeft = 13, kChooserTop = 11, kChooserRight = 93, kChooserBottom = 26;
constexpr Place ChooserPlace(int x, int y) { return Place{x, y, kChooserLeft, kChooserTop, kChooserRight, kChooserBottom}; }
constexpr Place LeftArrowPlace(int x, int y) { return Place{x, y, 5, 5, 22, 22}; }
constexpr Place RightArrowPlace(int x, int y) { return Place{x, y, 5, 8, 23, 25}; }
constexpr Place OkPlace(int x, int y) { return Place{x, y, 17, 3, 45, 19}; }
constexpr Place CancelPlace(int x, int y) { return Place{x, y, 14, 3, 90, 22}; }

// ---- the substitution dialog
inline constexpr Place kSubstitutionTitle{0, 0, 0, 0, 250, 32};
inline constexpr Place kSubstitutionClose = ClosePlace(250, 6);
inline constexpr Place kSubstitutionOk = OkPlace(34, 121);
inline constexpr Place kSubstitutionCancel = CancelPlace(147, 120);
inline constexpr Place kPlayersChooser = ChooserPlace(150, 34);
inline constexpr Place kPlayersLeft = LeftArrowPlace(130, 41);
inline constexpr Place kPlayersRight = RightArrowPlace(247, 37);
inline constexpr Place kReservesChooser = ChooserPlace(150, 69);
inline constexpr Place kReservesLeft = LeftArrowPlace(130, 76);
inline constexpr Place kReservesRight = RightArrowPlace(247, 72);

// ---- the strategy dialog: four choosers, one above the other
inline constexpr Place kStrategyTitle{0, 0, 0, 0, 249, 32};
inline constexpr Place kStrategyClose = ClosePlace(249, 7);
inline constexpr Place kStrategyOk = OkPlace(33, 194);
inline constexpr Place kStrategyCancel = CancelPlace(146, 193);
inline constexpr int kStrategyChoosers = 4;  // formation, own half, opponent's half, reaction
inline constexpr int kStrategyChooserX = 144;
inline constexpr int kStrategyChooserY[kStrategyChoosers] = {38, 73, 108, 143};
constexpr Place StrategyChooser(int i) { return ChooserPlace(kStrategyChooserX, kStrategyChooserY[i]); }
constexpr Place StrategyLeft(int i) { return LeftArrowPlace(124, kStrategyChooserY[i] + 7); }
constexpr Place StrategyRight(int i) { return RightArrowPlace(241, kStrategyChooserY[i] + 3); }

// ---- the statistics dialog
inline constexpr Place kStatisticsTitle{0, 0, 0, 0, 364, 32};
inline constexpr Place kStatisticsClose = ClosePlace(364, 7);
inline constexpr const char* kUpArrowHi = "UARROWHI.BX2";
inline constexpr const char* kUpArrowDown = "UARROWDOWN.BX2";
inline constexpr const char* kDownArrowHi = "DARROWHI.BX2";
inline constexpr const char* kDownArrowDown = "DARROWDOWN.BX2";
inline constexpr const char* kThumb = "THUMB.BX2";
// The banners over the title in the statistics dialog's modes 1 to 3 (none in mode 0).
inline constexpr const char* kBanners[4] = {nullptr, "THALFTIME.BX2", "TFULLTIME.BX2", "TCONNECTION.BX2"};
constexpr Place UpArrowPlace(int x, int y) { return Place{x, y, 3, 6, 15, 16}; }
constexpr Place DownArrowPlace(int x, int y) { return Place{x, y, 5, 2, 14, 14}; }
constexpr Place ThumbPlace(int x, int y) { return Place{x, y, 0, 0, 12, 62}; }
// Per scorer list (team 0 left, team 1 right): its arrows, thumb and lines.
struct ScorerColumn {
  Place up, thumb, down, list;
};
inline constexpr ScorerColumn kScorerColumns[2] = {
    {UpArrowPlace(176, 160), ThumbPlace(173, 114), DownArrowPlace(171, 180), {25, 112, 0, 0, 132, 75}},
    {UpArrowPlace(367, 160), ThumbPlace(364, 114), DownArrowPlace(362, 180), {217, 112, 0, 0, 132, 75}},
};
// The five texts: teams, score, possession, shots, corners.
inline constexpr int kStatisticsTexts = 5;
inline constexpr Place kStatisticsTextPlaces[kStatisticsTexts] = {
    {15, 40, 0, 0, 360, 28}, {15, 68, 0, 0, 360, 28}, {124, 250, 0, 0, 146, 18},
    {124, 320, 0, 0, 146, 18}, {124, 390, 0, 0, 146, 18},
};

// Every picture of GAMEUI.DLL the dialogs load, backgrounds first.
inline constexpr const char* kAllPictures[] = {
    kMenuBackground, kHelpBackground, kSubstitutionBackground, kStrategyBackground, kStatisticsBackground,
    kCreditsBackground, kCloseHi, kCloseDown, "IM_HELPHI.BX2", "IM_HELPDOWN.BX2", "IM_SUBSTHI.BX2",
    "IM_SUBSTDOWN.BX2", "IM_SUBSTDISABLED.BX2", "IM_STRATEGYHI.BX2", "IM_STRATEGYDOWN.BX2",
    "IM_STRATEGYDISABLED.BX2", "IM_STATISTICSHI.BX2", "IM_STATISTICSDOWN.BX2", "IM_CREDITSHI.BX2",
    "IM_CREDITSDOWN.BX2", "IM_QUITHI.BX2", "IM_QUITDOWN.BX2", kOkHi, kOkDown, kCancelHi, kCancelDown,
    kLeftArrowHi, kLeftArrowDown, kRightArrowHi, kRightArrowDown, kChooserHi, kUpArrowHi, kUpArrowDown,
    kDownArrowHi, kDownArrowDown, kThumb, "THALFTIME.BX2", "TFULLTIME.BX2", "TCONNECTION.BX2",
};

}  // namespace dialoglayout
