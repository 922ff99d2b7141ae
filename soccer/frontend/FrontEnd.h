#pragma once
// The menus before and after a match: the four pages (main menu, friendly
// match, network set-up, credits), the transitions between them, and the
// calls the application makes to enter and leave them. The pages and
// transitions are made once, on first use, and kept for the whole run.
#include "soccer/app/SoccerApp.h"

class CFEScreen;
class CFEMain;
class CFEFriendly;
class CFEMultiplayer;
class CFECredits;
class CFETransition;
class CFEMainIn0;
class CFEMainIn1;
class CFEMainOut;
class CFEFriendlyIn;
class CFEFriendlyOut;
class CFECreditsIn;
class CFECreditsOut;
class CFEMultiplayerIn;
class CFEMultiplayerOut;

// Every page and transition of the menus.
struct FrontEndObjects {
  CFEMainIn0& mainIn0;
  CFEMainIn1& mainIn1;
  CFEMainOut& mainOut;
  CFEFriendlyIn& friendlyIn;
  CFEFriendlyOut& friendlyOut;
  CFECreditsIn& creditsIn;
  CFECreditsOut& creditsOut;
  CFEMultiplayerIn& multiplayerIn;
  CFEMultiplayerOut& multiplayerOut;
  CFEMain& main;
  CFEFriendly& friendly;
  CFEMultiplayer& multiplayer;
  CFECredits& credits;
};
FrontEndObjects& FrontEnd();

// Shows the arrow and starts the title transition into the main menu;
// false (nothing shown) when its pictures cannot be loaded.
bool EnterFrontEnd();
// Lets the current page go and gives the input and the frames back to the
// application.
void LeaveFrontEnd();
// Makes a page current at once (no transition): loads it, lets the old one
// go, installs it and shows HI under the mouse. False when it cannot be loaded.
bool ActivatePage(CFEScreen* page, bool history);
// The page shown or last shown, null while none is.
CFEScreen* CurrentPage();

// Reinstalls the current page after a transition failed; closes the program
// when there is none to go back to.
void ReturnToCurrentPageOrClose();

// The team catalogue is rescanned and the friendly page filled from it, then
// the friendly page is gone to. With fewer than two teams DIALOG3.WAV sounds
// and nothing changes. Whether the change began.
bool PlaySetUp(CFEScreen& from);

// The menus as the application enters and leaves them.
IFrontEnd& FrontEndForApplication();
