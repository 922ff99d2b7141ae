/*
 * Keeps the menu pages and their transitions, and decides which object receives the application's
 * messages and idle calls. EnterFrontEnd starts the title transition, ActivatePage puts a page in
 * charge, and LeaveFrontEnd clears both the page and the handlers. The current page pointer
 * outlives the handler slots: a transition can hold the slots while the pointer still names the
 * last page, which is what ReturnToCurrentPageOrClose falls back on.
 */
#include "soccer/frontend/FrontEnd.h"

#include "platform/base/FileIo.h"
#include "platform/window/Cursor.h"
#include "platform/window/Window.h"
#include "soccer/app/Application.h"
#include "soccer/app/Cursors.h"
#include "soccer/app/FrontEndSettings.h"
#include "soccer/frontend/FEPages.h"
#include "soccer/frontend/FETransition.h"
#include "soccer/graphics/Library.h"
#include "soccer/match/Camera.h"
#include "soccer/match/TeamDatabase.h"

namespace {

CFEScreen* g_currentPage = nullptr;

// Every page and transition, linked: each in-transition leads to its page.
struct Storage {
  // Members are constructed in declaration order, so the transitions stand above the pages that
  // receive their addresses.
  CFEMainIn0 mainIn0{g_frontEndLibrary};
  CFEMainIn1 mainIn1{g_frontEndLibrary};
  CFEMainOut mainOut{g_frontEndLibrary};
  CFEFriendlyIn friendlyIn{g_frontEndLibrary};
  CFEFriendlyOut friendlyOut{g_frontEndLibrary};
  CFECreditsIn creditsIn{g_frontEndLibrary};
  CFECreditsOut creditsOut{g_frontEndLibrary};
  CFEMultiplayerIn multiplayerIn{g_frontEndLibrary};
  CFEMultiplayerOut multiplayerOut{g_frontEndLibrary};
  CFEMain main{g_frontEndLibrary, &mainIn1, &mainOut};
  CFEFriendly friendly{g_frontEndLibrary, &friendlyIn, &friendlyOut};
  CFEMultiplayer multiplayer{g_frontEndLibrary, &multiplayerIn, &multiplayerOut};
  CFECredits credits{g_frontEndLibrary, &creditsIn, &creditsOut};

  // Both main transitions lead to the same page; main itself was given mainIn1, while
  // EnterFrontEnd starts mainIn0.
  Storage() {
    mainIn0.m_page = &main;
    mainIn1.m_page = &main;
    friendlyIn.m_page = &friendly;
    creditsIn.m_page = &credits;
    multiplayerIn.m_page = &multiplayer;
  }
};

void Install(CMessageHandler* messages, CIdleHandler* frames) {
  if (g_application == nullptr) return;
  g_application->m_messageHandler = messages;
  g_application->m_idleHandler = frames;
}

class ApplicationFrontEnd final : public IFrontEnd {
 public:
  bool Enter() override { return EnterFrontEnd(); }
  void Leave() override { LeaveFrontEnd(); }
};

}  // namespace

FrontEndObjects& FrontEnd() {
  // The storage must come first: the second static holds references into it.
  static Storage s;
  static FrontEndObjects objects{s.mainIn0,       s.mainIn1,        s.mainOut, s.friendlyIn,  s.friendlyOut,
                                 s.creditsIn,     s.creditsOut,     s.multiplayerIn, s.multiplayerOut,
                                 s.main,          s.friendly,       s.multiplayer,   s.credits};
  return objects;
}

bool EnterFrontEnd() {
  platform::SetCursor(ProgramCursor(kCursorNormal));
  CFEMainIn0& title = FrontEnd().mainIn0;
  title.m_history = false;
  // Start can fail with some elements already built, so they are dropped here. The handlers are
  // still untouched, because Install comes last.
  if (!title.Start()) {
    title.DestroyElements();
    return false;
  }
  title.Install();
  return true;
}

void LeaveFrontEnd() {
  if (g_currentPage != nullptr) g_currentPage->Deactivate();
  // With the pointer cleared, the next ActivatePage finds no old page to deactivate a second time.
  g_currentPage = nullptr;
  Install(nullptr, nullptr);
}

bool ActivatePage(CFEScreen* page, bool history) {
  // The new page is activated before the old one is released, so a failure leaves the old page
  // current and installed.
  if (page == nullptr || !page->Activate()) return false;
  CFEScreen* old = g_currentPage;
  if (old != nullptr && old != page) old->Deactivate();
  g_currentPage = page;
  Install(page, page);
  platform::Point mouse;
  // Hover is worked out at once; otherwise nothing would light up until the mouse next moved.
  if (platform::GetCursorPos(mouse)) page->HitTest(page->Local(mouse));
  if (history) page->m_previous = old;
  return true;
}

CFEScreen* CurrentPage() { return g_currentPage; }

void ReturnToCurrentPageOrClose() {
  if (g_currentPage != nullptr) {
    Install(g_currentPage, g_currentPage);
    return;
  }
  // The slots are emptied before the close is posted, so no menu object gets input or frames while
  // the message waits in the queue.
  Install(nullptr, nullptr);
  if (g_application != nullptr && g_application->m_window != 0) {
    platform::PostMessage(g_application->m_window, platform::WM_CLOSE, 0, 0);
  }
}

bool PlaySetUp(CFEScreen& from) {
  // The catalogue is read again whenever the page opens: the team editor may
  // have rewritten the database, and its old offsets would name other teams.
  const std::string& database = RefindTeamDatabase();
  // The stamp is taken before the scan, so a file rewritten during the scan no longer matches it.
  const platform::FileStamp stamp = platform::GetFileStamp(database);
  g_CatalogueUsable = ScanTeamCatalogue(database);
  if (!g_CatalogueUsable) {
    PlayFrontEndSound(kRefusedSound);
    return false;
  }
  CFEFriendly& page = FrontEnd().friendly;
  page.FillTeams(database, stamp);
  return from.GoTo(&page, true);
}

IFrontEnd& FrontEndForApplication() {
  static ApplicationFrontEnd frontEnd;
  return frontEnd;
}
