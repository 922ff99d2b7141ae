/*
 * Builds the controls of the in-game dialogs from layout tables and runs their opening, closing
 * and commands. A request goes through OpenDialog, which asks the application for permission,
 * activates the dialog and makes it the message handler. A button's command reaches
 * OnDialogCommand by way of the application; it carries out the choice, closes the dialog and may
 * open the next one. Which dialog is open, and whether it began the pause, is kept in the
 * application and not here. Controls refer to their dialog and to each other by address, so a
 * dialog has to stay where it was constructed.
 */
#include "soccer/dialogs/InGameDialogs.h"

#include "platform/window/Cursor.h"
#include "soccer/app/SoccerApp.h"
#include "soccer/graphics/Display.h"
#include "soccer/graphics/Gdi.h"
#include "soccer/graphics/Library.h"
#include "soccer/match/Camera.h"
#include "soccer/match/MatchRules.h"
#include "soccer/sound/GameSounds.h"

namespace dl = dialoglayout;
using platform::Point;

namespace {

Point PositionOf(const dl::Place& p) { return Point{p.x, p.y}; }
UIRect BoundsOf(const dl::Place& p) { return UIRect{p.left, p.top, p.right, p.bottom}; }

// One observer for the whole program, empty until SetSoundObserver is called.
std::function<void(const char*)> g_soundObserver;

constexpr char kCommandSound[] = "DIALOG1.WAV";
constexpr char kOpenSound[] = "DIALOG2.WAV";
constexpr char kRefusedSound[] = "DIALOG3.WAV";

// The statistics texts until the match first sends its own.
const char* const kInitialStatistics[dl::kStatisticsTexts] = {"Team1 - Team2", "1 : 0", "48% / 52%", "2 / 1",
                                                               "0 / 1"};

// The index is not checked and must lie within both the table of places and the initial texts.
// Texts 0 and 1, the teams and the score, get the title font; the later ones get
// g_FontStatistics1.
CUIText StatisticsText(int i) {
  const dl::Place& p = dl::kStatisticsTextPlaces[i];
  const CFont* font = i < 2 ? &g_FontStatisticsTitle : &g_FontStatistics1;
  return CUIText(PositionOf(p), BoundsOf(p), kInitialStatistics[i], font, platform::RGB(255, 255, 255),
                 platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
}

// The list's thumb is not set here, because it has to point into the finished dialog; the
// CStatisticsDialog constructor links the two.
CUIList ScorerList(int team) {
  const dl::Place& p = dl::kScorerColumns[team].list;
  CUIList list(PositionOf(p), BoundsOf(p));
  list.m_font = &g_FontStatistics2;
  return list;
}

}  // namespace

void PlayDialogSound(const char* name) {
  PlayNamedSound(name);
  // Calling an empty std::function throws std::bad_function_call, hence the test.
  if (g_soundObserver) g_soundObserver(name);
}

// Replaces the observer set before; passing an empty function switches observing off again.
void CInGameDialogs::SetSoundObserver(std::function<void(const char*)> observer) {
  g_soundObserver = std::move(observer);
}

// ---------------------------------------------------------------------------
// Controls

CDialogButton::CDialogButton(CSoccerDialog& dialog, const dl::Place& place, int id, const char* hi,
                             const char* down, const char* disabled)
    : CUIButton(PositionOf(place), BoundsOf(place), id, dialog.Picture(hi), dialog.Picture(down),
                dialog.Picture(disabled)) {}

CDialogChooser::CDialogChooser(CSoccerDialog& dialog, const dl::Place& place)
    : CUIChooser(PositionOf(place), BoundsOf(place), dialog.Picture(dl::kChooserHi)) {
  m_font = &g_FontDialogs;
}

// Draws the current entry only, and nothing when there is none. The text area is the control's
// bounds moved by its position and by the origin passed in.
void CDialogChooser::DrawTextPart(platform::HDC dc, Point origin) {
  const UIItem* item = Current();
  if (item == nullptr) return;
  const int x = origin.x + m_position.x;
  const int y = origin.y + m_position.y;
  int indent = 0;
  // Only the left edge moves: a picture 12 pixels wide gives an indent of 15, and the right edge
  // stays put, so the text has 15 pixels less room. A picture whose surface tests false takes no
  // room.
  if (item->m_picture != nullptr && *item->m_picture) indent = int(item->m_picture->m_width) + 3;
  DrawTextIn(dc, item->m_text,
             platform::Rect{x + m_bounds.left + indent, y + m_bounds.top, x + m_bounds.right, y + m_bounds.bottom});
}

// ---------------------------------------------------------------------------
// Help and credits

CTextDialog::CTextDialog(CSoccerApp* application, CLibrary& library, int dialogId, const char* background,
                         const dl::Place& title, const dl::Place& close)
    : CSoccerDialog(application, library, dialogId, background),
      m_title(application, PositionOf(title), BoundsOf(title)),
      m_close(*this, close, dl::kClose, dl::kCloseHi, dl::kCloseDown) {
  // AddButton sets a button's parent itself, but the title goes in through AddControl, so its
  // parent is set by hand first.
  m_title.m_parent = this;
  AddControl(&m_title);
  AddButton(m_close);
}

CHelpDialog::CHelpDialog(CSoccerApp* application, CLibrary& library)
    : CTextDialog(application, library, dl::kHelp, dl::kHelpBackground, dl::kHelpTitle, dl::kHelpClose) {}

CCreditsDialog::CCreditsDialog(CSoccerApp* application, CLibrary& library)
    : CTextDialog(application, library, dl::kCredits, dl::kCreditsBackground, dl::kCreditsTitle,
                  dl::kCreditsClose) {}

// ---------------------------------------------------------------------------
// The menu

namespace {
// The row number ties a table entry to a member, so the order of dl::kMenuButtons must match the
// constructor below: row 1 has to be the substitution button and row 2 the strategy button, since
// Activate enables those two by member. It may use the dialog before its constructor has finished,
// because Picture needs only the base part, which is complete by then.
CDialogButton MenuButton(CSoccerDialog& dialog, int i) {
  const dl::MenuButton& b = dl::kMenuButtons[i];
  return CDialogButton(dialog, b.place, b.id, b.hi, b.down, b.disabled);
}
}  // namespace

CMenuDialog::CMenuDialog(CSoccerApp* application, CLibrary& library)
    : CSoccerDialog(application, library, dl::kMenu, dl::kMenuBackground),
      m_title(application, PositionOf(dl::kMenuTitle), BoundsOf(dl::kMenuTitle)),
      m_close(*this, dl::kMenuClose, dl::kClose, dl::kCloseHi, dl::kCloseDown),
      m_help(MenuButton(*this, 0)),
      m_substitution(MenuButton(*this, 1)),
      m_strategy(MenuButton(*this, 2)),
      m_statistics(MenuButton(*this, 3)),
      m_credits(MenuButton(*this, 4)),
      m_quit(MenuButton(*this, 5)) {
  m_title.m_parent = this;
  AddControl(&m_title);
  for (CDialogButton* b : {&m_close, &m_help, &m_substitution, &m_strategy, &m_statistics, &m_credits, &m_quit}) {
    AddButton(*b);
  }
}

// The base comes first, so a menu whose pictures fail to load leaves its buttons as they were. The
// two states are worked out anew at each opening.
bool CMenuDialog::Activate() {
  if (!CSoccerDialog::Activate()) return false;
  // OpenDialog puts the same question with the dialog's id, so a button disabled here stands for a
  // command that would be refused there. Without an application both buttons are disabled.
  m_substitution.Enable(m_application != nullptr && m_application->CanExecuteCommand(dl::kSubstitution));
  m_strategy.Enable(m_application != nullptr && m_application->CanExecuteCommand(dl::kStrategy));
  return true;
}

// ---------------------------------------------------------------------------
// Substitution

CSubstitutionDialog::CSubstitutionDialog(CSoccerApp* application, CLibrary& library)
    : CSoccerDialog(application, library, dl::kSubstitution, dl::kSubstitutionBackground),
      m_title(application, PositionOf(dl::kSubstitutionTitle), BoundsOf(dl::kSubstitutionTitle)),
      m_close(*this, dl::kSubstitutionClose, dl::kClose, dl::kCloseHi, dl::kCloseDown),
      m_ok(*this, dl::kSubstitutionOk, dl::kOk, dl::kOkHi, dl::kOkDown),
      m_cancel(*this, dl::kSubstitutionCancel, dl::kCancel, dl::kCancelHi, dl::kCancelDown),
      m_players(*this, dl::kPlayersChooser),
      m_reserves(*this, dl::kReservesChooser),
      m_reservesLeft(*this, dl::kReservesLeft, dl::kArrowPrevious, dl::kLeftArrowHi, dl::kLeftArrowDown),
      m_playersLeft(*this, dl::kPlayersLeft, dl::kArrowPrevious, dl::kLeftArrowHi, dl::kLeftArrowDown),
      m_reservesRight(*this, dl::kReservesRight, dl::kArrowNext, dl::kRightArrowHi, dl::kRightArrowDown),
      m_playersRight(*this, dl::kPlayersRight, dl::kArrowNext, dl::kRightArrowHi, dl::kRightArrowDown) {
  m_title.m_parent = this;
  AddControl(&m_title);
  AddButton(m_close);
  AddButton(m_ok);
  AddButton(m_cancel);
  // The arrows get their chooser as parent instead of the dialog. CSoccerDialog::Notify turns
  // every code except the two move codes into a command, and OnDialogCommand closes the open
  // dialog on any command, so stepping through the entries must not end up there.
  AddButton(m_reservesLeft, &m_reserves);
  AddButton(m_playersLeft, &m_players);
  AddControl(&m_reserves);
  AddButton(m_reservesRight, &m_reserves);
  AddButton(m_playersRight, &m_players);
  AddControl(&m_players);
}

// The lists are filled only after the base has succeeded, so a failed opening does not touch them.
bool CSubstitutionDialog::Activate() {
  if (!CSoccerDialog::Activate()) return false;
  if (m_application != nullptr) m_application->FillSubstitutionLists(&m_players, &m_reserves);
  return true;
}

// ---------------------------------------------------------------------------
// Strategy

CStrategyDialog::CStrategyDialog(CSoccerApp* application, CLibrary& library)
    : CSoccerDialog(application, library, dl::kStrategy, dl::kStrategyBackground),
      m_title(application, PositionOf(dl::kStrategyTitle), BoundsOf(dl::kStrategyTitle)),
      m_close(*this, dl::kStrategyClose, dl::kClose, dl::kCloseHi, dl::kCloseDown),
      m_ok(*this, dl::kStrategyOk, dl::kOk, dl::kOkHi, dl::kOkDown),
      m_cancel(*this, dl::kStrategyCancel, dl::kCancel, dl::kCancelHi, dl::kCancelDown),
      m_choosers{{{*this, dl::StrategyChooser(0)},
                  {*this, dl::StrategyChooser(1)},
                  {*this, dl::StrategyChooser(2)},
                  {*this, dl::StrategyChooser(3)}}},
      m_left{{{*this, dl::StrategyLeft(0), dl::kArrowPrevious, dl::kLeftArrowHi, dl::kLeftArrowDown},
              {*this, dl::StrategyLeft(1), dl::kArrowPrevious, dl::kLeftArrowHi, dl::kLeftArrowDown},
              {*this, dl::StrategyLeft(2), dl::kArrowPrevious, dl::kLeftArrowHi, dl::kLeftArrowDown},
              {*this, dl::StrategyLeft(3), dl::kArrowPrevious, dl::kLeftArrowHi, dl::kLeftArrowDown}}},
      m_right{{{*this, dl::StrategyRight(0), dl::kArrowNext, dl::kRightArrowHi, dl::kRightArrowDown},
               {*this, dl::StrategyRight(1), dl::kArrowNext, dl::kRightArrowHi, dl::kRightArrowDown},
               {*this, dl::StrategyRight(2), dl::kArrowNext, dl::kRightArrowHi, dl::kRightArrowDown},
               {*this, dl::StrategyRight(3), dl::kArrowNext, dl::kRightArrowHi, dl::kRightArrowDown}}} {
  m_title.m_parent = this;
  AddControl(&m_title);
  AddButton(m_close);
  AddButton(m_ok);
  AddButton(m_cancel);
  for (int i = 0; i < dl::kStrategyChoosers; ++i) {
    // Arrow and chooser are paired by index: m_left[i] and m_right[i] must both have m_choosers[i]
    // as parent, or an arrow would belong to another row's chooser.
    CDialogChooser& chooser = m_choosers[std::size_t(i)];
    chooser.m_colour = platform::RGB(0, 0, 0);
    // In Win32 text drawing DT_VCENTER takes effect only together with DT_SINGLELINE, so the two
    // flags belong together.
    chooser.m_format = platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE;
    AddButton(m_left[std::size_t(i)], &chooser);
    AddControl(&chooser);
    AddButton(m_right[std::size_t(i)], &chooser);
  }
}

// Leaves the formation chooser alone. Each of the other three is cleared before it is filled, so
// repeated calls still leave two entries rather than four.
void CStrategyDialog::FillTactics() {
  struct Entries {
    Chooser chooser;
    const char* second;
  };
  for (const Entries& e : {Entries{kTacticsOwnHalf, "Aggressiv"}, Entries{kTacticsOpponentHalf, "Aggressiv"},
                           Entries{kReaction, "Keine Reaktion"}}) {
    CUIChooser& chooser = m_choosers[std::size_t(e.chooser)];
    chooser.Clear();
    // Value 0 is the normal setting in all three choosers. Value 1 differs in sense: for the two
    // halves it is the aggressive setting, for kReaction it means no reaction, so it must not be
    // read as "reaction on".
    chooser.AddItem(0, nullptr, "Normal");
    chooser.AddItem(1, nullptr, e.second);
  }
}

// Searches by the entries' values, while Select takes an index. With entries valued 10, 20 and 30,
// a call with 20 selects index 1. When a value occurs twice, the first entry wins.
void CStrategyDialog::ShowFormation(int value) {
  CUIChooser& chooser = Formations();
  for (int i = 0; i < chooser.Count(); ++i) {
    if (chooser.m_items[std::size_t(i)].m_value == std::uint32_t(value)) {
      chooser.Select(i);
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// Statistics

CStatisticsDialog::CStatisticsDialog(CSoccerApp* application, CLibrary& library)
    : CSoccerDialog(application, library, dl::kStatistics, dl::kStatisticsBackground),
      m_title(application, PositionOf(dl::kStatisticsTitle), BoundsOf(dl::kStatisticsTitle)),
      m_close(*this, dl::kStatisticsClose, dl::kClose, dl::kCloseHi, dl::kCloseDown),
      m_lists{{ScorerList(0), ScorerList(1)}},
      m_up{{{*this, dl::kScorerColumns[0].up, dl::kArrowPrevious, dl::kUpArrowHi, dl::kUpArrowDown},
            {*this, dl::kScorerColumns[1].up, dl::kArrowPrevious, dl::kUpArrowHi, dl::kUpArrowDown}}},
      m_thumbs{{{PositionOf(dl::kScorerColumns[0].thumb), BoundsOf(dl::kScorerColumns[0].thumb),
                 Picture(dl::kThumb), true, &m_lists[0]},
                {PositionOf(dl::kScorerColumns[1].thumb), BoundsOf(dl::kScorerColumns[1].thumb),
                 Picture(dl::kThumb), true, &m_lists[1]}}},
      m_down{{{*this, dl::kScorerColumns[0].down, dl::kArrowNext, dl::kDownArrowHi, dl::kDownArrowDown},
              {*this, dl::kScorerColumns[1].down, dl::kArrowNext, dl::kDownArrowHi, dl::kDownArrowDown}}},
      m_texts{{StatisticsText(0), StatisticsText(1), StatisticsText(2), StatisticsText(3), StatisticsText(4)}},
      m_banner(library, "") {
  m_title.m_parent = this;
  AddControl(&m_title);
  AddButton(m_close);
  for (std::size_t team = 0; team < 2; ++team) {
    // List and thumb need each other: the thumb was constructed with the list's address, and here
    // the list gets the thumb's. The arrows take the list as parent, so they act on their own
    // team's column.
    m_lists[team].m_thumb = &m_thumbs[team];
    AddButton(m_up[team], &m_lists[team]);
    AddControl(&m_thumbs[team]);
    AddButton(m_down[team], &m_lists[team]);
  }
  for (CUIText& text : m_texts) AddControl(&text);
  for (CUIList& list : m_lists) AddControl(&list);
}

// A mode out of range is ignored and the former mode stays. Call this while the dialog is closed,
// as ShowStatistics does: it lets the banner go, and only Activate loads one.
void CStatisticsDialog::SetMode(int mode) {
  if (mode < kDuringPlay || mode > kConnectionEnded) return;
  m_mode = mode;
  // Released before the name changes, so that the old mode's surface is not kept under the new
  // mode's name.
  m_banner.Release();
  m_banner.m_name = dl::kBanners[mode] != nullptr ? dl::kBanners[mode] : "";
  // A null picture also tells Activate that this mode has no banner to load.
  m_title.m_picture = dl::kBanners[mode] != nullptr ? &m_banner : nullptr;
}

bool CStatisticsDialog::Activate() {
  if (!CSoccerDialog::Activate()) return false;
  // The base is already active with its pictures loaded when the banner fails, so this step has to
  // undo that before returning false. OpenDialog then returns without ever recording the dialog as
  // open.
  if (m_title.m_picture != nullptr && platform::Failed(m_banner.Create(g_DirectDraw))) {
    m_banner.Release();
    CSoccerDialog::Deactivate();
    return false;
  }
  return true;
}

// The banner is a member of its own and not one of the pictures handed out by Picture, so the
// base's ReleasePictures does not reach it.
void CStatisticsDialog::Deactivate() {
  m_banner.Release();
  CSoccerDialog::Deactivate();
}

void CStatisticsDialog::SetTexts(const std::array<std::string, dl::kStatisticsTexts>& texts) {
  for (std::size_t i = 0; i < texts.size(); ++i) m_texts[i].m_text = texts[i];
}

// Any team other than 0 or 1 is dropped without notice, which keeps the array index valid. Lines
// add up until ClearScorerLists is called; opening or closing the dialog does not clear them here.
void CStatisticsDialog::AddScorer(int team, const std::string& text) {
  if (team != 0 && team != 1) return;
  m_lists[std::size_t(team)].AddItem(0, nullptr, text);
}

void CStatisticsDialog::ClearScorerLists() {
  for (CUIList& list : m_lists) list.Clear();
}

// ---------------------------------------------------------------------------
// Opening, closing and the commands

CInGameDialogs::CInGameDialogs(CSoccerApp& application)
    : m_menu(&application, g_gameUiLibrary),
      m_help(&application, g_gameUiLibrary),
      m_substitution(&application, g_gameUiLibrary),
      m_strategy(&application, g_gameUiLibrary),
      m_statistics(&application, g_gameUiLibrary),
      m_credits(&application, g_gameUiLibrary),
      m_application(application) {}

CSoccerDialog* CInGameDialogs::OpenDialogNow() const { return m_application.m_openDialog; }

CSoccerDialog* CInGameDialogs::Find(int dialogId) {
  // The element type is spelled out because the six addresses have different types, from which no
  // common list type could be deduced.
  for (CSoccerDialog* d : std::initializer_list<CSoccerDialog*>{&m_menu, &m_help, &m_substitution, &m_strategy,
                                                                &m_statistics, &m_credits}) {
    if (d->m_dialogId == dialogId) return d;
  }
  return nullptr;
}

// The order matters. The refusal comes before anything is closed, so a refused command leaves the
// present dialog open. The present dialog is closed before the new one loads, so if loading fails
// no dialog is open and the pause the former one began has ended.
bool CInGameDialogs::OpenDialog(CSoccerDialog& dialog, bool pause) {
  CSoccerApp& app = m_application;
  if (!app.CanExecuteCommand(dialog.m_dialogId)) {
    PlayDialogSound(kRefusedSound);
    return false;
  }
  // One dialog at a time: another one open now gives way.
  if (app.m_openDialog != nullptr && app.m_openDialog != &dialog) CloseDialog();
  if (!dialog.Activate()) return false;
  app.m_openDialog = &dialog;
  app.m_messageHandler = &dialog;
  app.ClearScrolling();
  // Set before the hit test below, because hovering over the title replaces this cursor with
  // kCursorTitle.
  app.ShowCursorResource(kCursorNormal);
  if (pause) {
    // Records who paused, and must be read before Pause is called. If the match is running the
    // flag becomes true and CloseDialog resumes it; if the user had already paused, it becomes
    // false and his pause outlasts the dialog.
    app.m_pausedByDialog = !app.m_paused;
    if (!app.m_paused) app.Pause(kPauseDialog);
  } else {
    app.m_pausedByDialog = false;
  }
  // The control under the mouse shows its highlight at once.
  Point cursor = app.m_cursorPosition;
  // The point starts as the application's last known position, so it holds a value even if this
  // call does not supply one.
  platform::GetCursorPos(cursor);
  dialog.HitTest(dialog.Local(cursor));
  PlayDialogSound(kOpenSound);
  return true;
}

// Does nothing when no dialog is open, so callers need not check first.
void CInGameDialogs::CloseDialog() {
  CSoccerApp& app = m_application;
  CSoccerDialog* dialog = app.m_openDialog;
  if (dialog == nullptr) return;
  dialog->Deactivate();
  app.m_openDialog = nullptr;
  // Cleared only while it still points to this dialog, so that a handler installed since then is
  // not lost.
  if (app.m_messageHandler == dialog) app.m_messageHandler = nullptr;
  // Both flags are needed: the pause may have ended while the dialog was open, and a pause the
  // dialog did not begin must stay.
  if (app.m_paused && app.m_pausedByDialog) app.Resume(kPauseDialog);
  app.m_pausedByDialog = false;
  app.RefreshCursor();
}

// Closes the open dialog before anything is checked, so it is gone even when the mode is invalid
// or the opening is refused. This also means SetMode never changes the banner of a statistics
// dialog that is showing.
bool CInGameDialogs::ShowStatistics(int mode, bool pause) {
  CloseDialog();
  if (mode < CStatisticsDialog::kDuringPlay || mode > CStatisticsDialog::kConnectionEnded) return false;
  m_statistics.SetMode(mode);
  return OpenDialog(m_statistics, pause);
}

// Works in a fixed order: carry out an OK while the dialog is still open, close it, then follow
// up. From the menu to the help, for example, CloseDialog ends the menu's pause and OpenHelp
// begins a new one.
int CInGameDialogs::OnDialogCommand(int dialogId, int command) {
  CSoccerApp& app = m_application;
  if (dialogId == dl::kSubstitution && command == dl::kOk) {
    app.RequestSubstitution(m_substitution.m_players.Current(), m_substitution.m_reserves.Current());
  } else if (dialogId == dl::kStrategy && command == dl::kOk) {
    app.ApplyStrategy();
  }
  const int mode = m_statistics.Mode();
  CloseDialog();
  // The range test needs the ids of the five dialogs the menu opens to be consecutive, from
  // dl::kHelp to dl::kCredits. For these OpenDialog plays its own sound, so the command sound is
  // left out to avoid two at once.
  const bool opensAnother = dialogId == dl::kMenu && command >= dl::kHelp && command <= dl::kCredits;
  if (!opensAnother) PlayDialogSound(kCommandSound);
  if (dialogId == dl::kMenu) {
    switch (command) {
      case dl::kHelp: OpenHelp(); break;
      case dl::kSubstitution: OpenSubstitution(); break;
      case dl::kStrategy: OpenStrategy(); break;
      case dl::kStatistics: OpenStatistics(); break;
      case dl::kCredits: OpenCredits(); break;
      case dl::kQuit: app.ReturnToFrontEnd(0); break;
      default: break;
    }
  } else if (dialogId == dl::kStatistics) {
    // Any command of the statistics dialog ends here, its close button included. The application
    // is told only after CloseDialog, when the pause begun by the dialog is over.
    app.OnDialogResult(mode);
  }
  return 0;
}
