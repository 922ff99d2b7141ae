#pragma once
// The four pages of the menus with their controls, their page-changing rules
// and the settings of the next match they collect.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/FileIo.h"
#include "soccer/frontend/FEScreen.h"
#include "soccer/frontend/FEServices.h"
#include "soccer/frontend/UIScroller.h"

// Ids of the pages' buttons.
enum FEButtonId : int {
  kFEBack = 5,
  kFENext = 1001,
  kFEPlay = 1002,
  kFEBackToMenu = 1003,
  kFEFriendly = 1100,
  kFEMultiplayer = 1110,
  kFEAuto = 1120,
  kFETeamEditor = 1130,
  kFEQuit = 1140,
  kFEProviderIpx = 2000,
  kFEProviderTcp = 2001,
  kFEProviderModem = 2002,
  kFEProviderSerial = 2003,
};

class CFEMain : public CFEScreen {
 public:
  CFEMain(CLibrary& library, CFETransitionIn* in, CFETransitionOut* out);

  int Notify(int code, CUITarget* sender) override;

  CFEButton m_friendly;
  CFEButton m_multiplayer;
  CFEButton m_auto;
  CFEButton m_teamEditor;
  CFEButton m_quit;
};

// Both teams and the length of a half; Play starts the match.
class CFEFriendly : public CFEScreen {
 public:
  CFEFriendly(CLibrary& library, CFETransitionIn* in, CFETransitionOut* out);

  // After the pictures: who may change what (in a network game the server
  // chooses team 1 and the length, the client team 2; each sees the other's
  // choice as text).
  bool Activate() override;
  int Notify(int code, CUITarget* sender) override;

  // Fills both team choosers from the team catalogue: team 1 on the first
  // team, team 2 on the second, unless the teams chosen before are still
  // there. `stamp` is the database file at `database` as it was scanned.
  void FillTeams(const std::string& database, const platform::FileStamp& stamp);
  // What this side chose, as the other side is shown it.
  FriendlyInterfaceState InterfaceState() const;
  // Shows what the other side chose.
  void ApplyInterfaceState(const FriendlyInterfaceState& state);
  // Writes the match settings from the choosers and starts the match.
  void Play();

  CFEBtnMenu m_menu;
  CFEBtnBack m_back;
  CFEBtnPlay m_play;
  CBitmapSurface m_halfHi;
  CUIChooser m_half;
  CFEButton m_halfLeft;
  CFEButton m_halfRight;
  CBitmapSurface m_team1Hi;
  CUIChooser m_team1;
  CFEButton m_team1Left;
  CFEButton m_team1Right;
  CBitmapSurface m_team2Hi;
  CUIChooser m_team2;
  CFEButton m_team2Left;
  CFEButton m_team2Right;
  CUIText m_halfText;
  CUIText m_team1Text;
  CUIText m_team2Text;
  // The database as it was when the choosers were filled.
  std::string m_database;
  platform::FileStamp m_databaseStamp;
};

// The network game: role, connection kind and its address.
class CFEMultiplayer : public CFEScreen {
 public:
  CFEMultiplayer(CLibrary& library, CFETransitionIn* in, CFETransitionOut* out);

  // Offers the serial ports that can be opened, then the visibility rules.
  bool Activate() override;
  void DrawBackground(CDirectDrawSurface& surface) override;
  int Notify(int code, CUITarget* sender) override;

  // The host-name field only for a TCP/IP client, the telephone number only
  // for a modem client, the port chooser only for the serial cable.
  void ApplyVisibility();
  // COM1 ... COM4 as far as they can be opened.
  void FillPorts();
  NetworkConnection Connection() const;
  void Next();

  CFEBtnMenu m_menu;
  CFEBtnBack m_back;
  CFEButton m_next;
  CBitmapSurface m_hostHi;
  CUIChooser m_role;
  CFEButton m_roleLeft;
  CFEButton m_roleRight;
  CUIRadioGroup m_providers;
  CBitmapSurface m_ipxHi, m_ipxDown, m_ipxChecked;
  CBitmapSurface m_tcpHi, m_tcpDown, m_tcpChecked;
  CBitmapSurface m_modemHi, m_modemDown, m_modemChecked;
  CBitmapSurface m_serialHi, m_serialDown, m_serialChecked;
  CBitmapSurface m_editHi;
  CUIEdit m_hostName;
  CUIEdit m_phoneNumber;
  CBitmapSurface m_portHi;
  CUIChooser m_port;
  CFEButton m_portLeft;
  CFEButton m_portRight;
  // Drawn over the background for the chosen connection.
  CBitmapSurface m_serverLabel;
  CBitmapSurface m_editFrame;
  CBitmapSurface m_phoneLabel;
  CBitmapSurface m_portFrame;
};

class CFECredits : public CFEScreen {
 public:
  CFECredits(CLibrary& library, CFETransitionIn* in, CFETransitionOut* out);

  int Notify(int code, CUITarget* sender) override;

  CFEButton m_quit;
  CFEBtnMenu m_menu;
};

// The half lengths offered, in minutes, and their texts.
struct HalfLength {
  int minutes;
  const char* text;
};
extern const HalfLength kHalfLengths[6];
