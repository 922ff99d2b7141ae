#pragma once
// The six in-game dialogs — menu, help, substitution, strategy, statistics
// and credits — and how the game opens, closes and answers them. One of each
// exists for the whole run; at most one is open at a time, and while it is
// open it receives all the window's input. Opening one may pause the match
// (where the match allows it); closing it ends that pause, never one the user
// had set himself.
//
// The dialogs know nothing of the match: the application fills the
// substitution lists, carries out the commands (a substitution request, a
// formation and the tactics, continuing after half time, leaving the match)
// and answers which commands are possible now.
#include <array>
#include <functional>
#include <string>

#include "soccer/dialogs/DialogLayout.h"
#include "soccer/dialogs/SoccerDialog.h"
#include "soccer/frontend/UIScroller.h"
#include "soccer/frontend/UIText.h"

class CSoccerApp;

// A button of an in-game dialog at its layout place.
class CDialogButton : public CUIButton {
 public:
  CDialogButton(CSoccerDialog& dialog, const dialoglayout::Place& place, int id, const char* hi, const char* down,
                const char* disabled = nullptr);
};

// A chooser of the substitution and strategy dialogs: its light field
// highlights under the mouse, and a click steps to the next entry.
class CDialogChooser : public CUIChooser {
 public:
  CDialogChooser(CSoccerDialog& dialog, const dialoglayout::Place& place);
  // The entry's text, after its picture when it has one (the yellow card of
  // a booked player stands before his name, not over it).
  void DrawTextPart(platform::HDC dc, platform::Point origin) override;
};

// A dialog with a title, a close button and nothing else: its text is part
// of its picture (help and credits).
class CTextDialog : public CSoccerDialog {
 public:
  CTextDialog(CSoccerApp* application, CLibrary& library, int dialogId, const char* background,
              const dialoglayout::Place& title, const dialoglayout::Place& close);

  CSoccerDialogTitle m_title;
  CDialogButton m_close;
};

class CHelpDialog : public CTextDialog {
 public:
  CHelpDialog(CSoccerApp* application, CLibrary& library);
};

class CCreditsDialog : public CTextDialog {
 public:
  CCreditsDialog(CSoccerApp* application, CLibrary& library);
};

class CMenuDialog : public CSoccerDialog {
 public:
  CMenuDialog(CSoccerApp* application, CLibrary& library);
  // The substitution and strategy buttons are enabled exactly when the
  // application would carry their commands out.
  bool Activate() override;

  CSoccerDialogTitle m_title;
  CDialogButton m_close;
  CDialogButton m_help;
  CDialogButton m_substitution;
  CDialogButton m_strategy;
  CDialogButton m_statistics;
  CDialogButton m_credits;
  CDialogButton m_quit;
};

class CSubstitutionDialog : public CSoccerDialog {
 public:
  CSubstitutionDialog(CSoccerApp* application, CLibrary& library);
  // The application fills both choosers afresh every time.
  bool Activate() override;

  CSoccerDialogTitle m_title;
  CDialogButton m_close;
  CDialogButton m_ok;
  CDialogButton m_cancel;
  CDialogChooser m_players;
  CDialogChooser m_reserves;
  CDialogButton m_reservesLeft;
  CDialogButton m_playersLeft;
  CDialogButton m_reservesRight;
  CDialogButton m_playersRight;
};

class CStrategyDialog : public CSoccerDialog {
 public:
  enum Chooser : int { kFormation = 0, kTacticsOwnHalf = 1, kTacticsOpponentHalf = 2, kReaction = 3 };

  CStrategyDialog(CSoccerApp* application, CLibrary& library);

  // The three tactics choosers with their two entries each, on the first.
  void FillTactics();
  // The formation chooser, which the application fills.
  CUIChooser& Formations() { return m_choosers[kFormation]; }
  // Makes the entry with this value current; a value not listed changes nothing.
  void ShowFormation(int value);

  CSoccerDialogTitle m_title;
  CDialogButton m_close;
  CDialogButton m_ok;
  CDialogButton m_cancel;
  std::array<CDialogChooser, dialoglayout::kStrategyChoosers> m_choosers;
  std::array<CDialogButton, dialoglayout::kStrategyChoosers> m_left;
  std::array<CDialogButton, dialoglayout::kStrategyChoosers> m_right;
};

class CStatisticsDialog : public CSoccerDialog {
 public:
  // 0 during play, 1 half time, 2 full time, 3 the network connection has ended.
  enum Mode : int { kDuringPlay = 0, kHalfTime = 1, kFullTime = 2, kConnectionEnded = 3 };

  CStatisticsDialog(CSoccerApp* application, CLibrary& library);
  // Loads the banner of the mode with the other pictures.
  bool Activate() override;
  void Deactivate() override;

  // The mode and its banner over the title (none during play); lets the
  // banner shown before go.
  void SetMode(int mode);
  int Mode() const { return m_mode; }
  // Teams, score, possession, shots, corners.
  void SetTexts(const std::array<std::string, dialoglayout::kStatisticsTexts>& texts);
  // A goal's line in the scorer list of team 0 (left) or 1 (right).
  void AddScorer(int team, const std::string& text);
  void ClearScorerLists();

  CSoccerDialogTitle m_title;
  CDialogButton m_close;
  std::array<CUIList, 2> m_lists;
  std::array<CDialogButton, 2> m_up;
  std::array<CUIThumb, 2> m_thumbs;
  std::array<CDialogButton, 2> m_down;
  std::array<CUIText, dialoglayout::kStatisticsTexts> m_texts;
  // The mode's banner, loaded with the dialog when the mode has one.
  CBitmapSurface m_banner;

 private:
  int m_mode = kDuringPlay;
};

// The dialogs of the game and the way through them. The application owns
// one and hands it its commands.
class CInGameDialogs {
 public:
  explicit CInGameDialogs(CSoccerApp& application);

  // Opens `dialog` unless the application refuses its command (then the
  // refusal sound plays) or its pictures cannot be loaded; with `pause` the
  // match is paused while it is open, where the match allows it. Whether it
  // opened.
  bool OpenDialog(CSoccerDialog& dialog, bool pause);
  // Closes the open dialog, if any, and ends the pause it began.
  void CloseDialog();
  // The statistics dialog in one of its modes (closing whatever is open).
  bool ShowStatistics(int mode, bool pause);
  // What the application does with a dialog's command: OK in the
  // substitution and strategy dialogs carries the choice out; every command
  // closes the dialog; the menu's buttons open their dialogs or leave the
  // match; the statistics dialog hands its mode on as the dialog result.
  int OnDialogCommand(int dialogId, int command);

  // What the keys open (Esc, F1 ... F5) and the menu's buttons.
  void OpenMenu() { OpenDialog(m_menu, true); }
  void OpenHelp() { OpenDialog(m_help, true); }
  void OpenSubstitution() { OpenDialog(m_substitution, true); }
  void OpenStrategy() { OpenDialog(m_strategy, true); }
  void OpenStatistics() { ShowStatistics(CStatisticsDialog::kDuringPlay, false); }
  void OpenCredits() { OpenDialog(m_credits, true); }

  CSoccerDialog* OpenDialogNow() const;
  CSoccerDialog* Find(int dialogId);

  // The interface sounds go here besides the sound manager, so that a test
  // hears what would be heard.
  static void SetSoundObserver(std::function<void(const char* name)> observer);

  CMenuDialog m_menu;
  CHelpDialog m_help;
  CSubstitutionDialog m_substitution;
  CStrategyDialog m_strategy;
  CStatisticsDialog m_statistics;
  CCreditsDialog m_credits;

 private:
  CSoccerApp& m_application;
};

// DIALOG1.WAV when a command is carried out, DIALOG2.WAV when a dialog opens,
// DIALOG3.WAV when one is refused.
void PlayDialogSound(const char* name);
