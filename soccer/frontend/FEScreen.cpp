/*
 * Loads, draws and leaves the menu pages. The constructor and AddButton gather the page's pictures
 * in one list; Activate creates the surfaces in it, OnIdle repaints the page from them, and
 * Deactivate releases them. GoTo starts the change to another page, which a pair of transitions
 * completes later when both exist. A picture registered after Activate stays unloaded until the
 * next Activate.
 */
#include "soccer/frontend/FEScreen.h"

#include "platform/window/Clock.h"
#include "platform/window/Cursor.h"
#include "soccer/app/AppDisplay.h"
#include "soccer/app/Application.h"
#include "soccer/app/Cursors.h"
#include "soccer/frontend/FEServices.h"
#include "soccer/frontend/FETransition.h"
#include "soccer/frontend/FrontEnd.h"
#include "soccer/graphics/Display.h"
#include "soccer/graphics/Library.h"
#include "soccer/match/Camera.h"

using platform::Point;

// ---------------------------------------------------------------------------
// CFEButton

CFEButton::CFEButton(CLibrary& library, Point position, UIRect bounds, int id, const char* hiName,
                     const char* downName)
    : CUIButton(position, bounds, id, nullptr, nullptr, nullptr),
      m_hi(library, hiName != nullptr ? hiName : ""),
      m_down(library, downName != nullptr ? downName : "") {
  // The base was built with null pictures because m_hi and m_down did not exist yet. A pointer
  // left null marks a picture without a name, and AddButton then leaves that surface out of the
  // list.
  if (hiName != nullptr) m_hiPicture = &m_hi;
  if (downName != nullptr) m_downPicture = &m_down;
}

// ---------------------------------------------------------------------------
// CFEScreen

CFEScreen::CFEScreen(CLibrary& library, const char* background, CFETransitionIn* in, CFETransitionOut* out)
    : m_background(library, background), m_in(in), m_out(out), m_library(&library) {
  m_flags = 0x06;
  m_pictures.Register(m_background);
}

CFEScreen::~CFEScreen() = default;

void CFEScreen::AddPicture(CSurface& picture) { m_pictures.Register(picture); }

void CFEScreen::AddButton(CFEButton& button) { AddButton(button, this); }

void CFEScreen::AddButton(CFEButton& button, CUITarget* parent) {
  button.m_parent = parent;
  AddControl(&button);
  if (button.m_hiPicture != nullptr) AddPicture(button.m_hi);
  if (button.m_downPicture != nullptr) AddPicture(button.m_down);
}

bool CFEScreen::Activate() {
  for (int i = 0; i < m_pictures.Count(); ++i) {
    CSurface* picture = m_pictures[i];
    if (picture != nullptr && platform::Failed(picture->Create(g_DirectDraw))) {
      // A page that cannot be shown keeps nothing of what it loaded.
      ReleasePictures();
      return false;
    }
  }
  // The controls are reset only once the pictures are loaded, so a failed load returns before the
  // dialog is touched.
  return CUIDialog::Activate();
}

void CFEScreen::ReleasePictures() {
  for (int i = m_pictures.Count() - 1; i >= 0; --i) {
    if (CSurface* picture = m_pictures[i]) picture->Release();
  }
}

void CFEScreen::Deactivate() {
  ReleasePictures();
  CUIDialog::Deactivate();
}

void CFEScreen::DrawBackground(CDirectDrawSurface& surface) { DrawUIPicture(surface, &m_background, 0, 0); }

int CFEScreen::Notify(int code, CUITarget* sender) {
  if (code == kUIMoveLeft || code == kUIMoveMiddle) return 1;
  return CUIDialog::Notify(code, sender);
}

void CFEScreen::OnMouseMove(std::uint32_t keys, const Point* point) {
  platform::SetCursor(ProgramCursor(kCursorNormal));
  CUIDialog::OnMouseMove(keys, point);
}

void CFEScreen::OnIdle(std::uint32_t now, std::uint32_t elapsed) {
  UpdateFrontEndServices(now, elapsed);
  if (!g_Screen || !g_Screen.m_backBuffer) return;
  // The display surfaces come back first, then the page's own pictures, so that the Draw below
  // reads restored ones.
  if (g_Screen->IsLost() == platform::DDERR_SURFACELOST) {
    RestoreDisplaySurfaces();
    for (int i = 0; i < m_pictures.Count(); ++i) {
      if (CSurface* picture = m_pictures[i]) picture->RestoreIfLost();
    }
  }
  Draw(g_Screen.m_backBuffer);
  FlipDisplay();
}

// With transitions, true means only that the out-transition has started: the target is activated
// later and can still fail then.
bool CFEScreen::GoTo(CFEScreen* target, bool history) {
  if (target == nullptr) return false;
  if (m_out != nullptr && target->m_in != nullptr) {
    m_out->m_follower = target->m_in;
    m_out->m_history = history;
    // Install has not run yet, so this page is still the handler after a failed Start and only the
    // half-loaded elements must go.
    if (!m_out->Start()) {
      m_out->DestroyElements();
      return false;
    }
    m_out->Install();
    return true;
  }
  return ActivatePage(target, history);
}
