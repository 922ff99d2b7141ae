/*
 * Plays the animated change from one menu page to the next. Start builds the elements from the
 * table and loads them, Install makes the transition the application's handler, and OnIdle
 * advances and draws the elements until none is running. Finish then hands control on: an
 * out-transition starts its follower, an in-transition activates its page. Install belongs after a
 * successful Start; when Start fails, the caller clears up with DestroyElements.
 */
#include "soccer/frontend/FETransition.h"

#include "platform/window/Clock.h"
#include "platform/window/Messages.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/app/AppDisplay.h"
#include "soccer/app/Application.h"
#include "soccer/frontend/FEScreen.h"
#include "soccer/frontend/FEServices.h"
#include "soccer/frontend/FrontEnd.h"
#include "soccer/graphics/Display.h"
#include "soccer/graphics/Library.h"
#include "soccer/geometry/Vector3.h"

using platform::Point;

// ---------------------------------------------------------------------------
// CFEAnimation

CFEAnimation::CFEAnimation(CLibrary& library, const char* name, int x, int y)
    : m_ax2Name(std::string(name) + ".AX2"),
      m_bx2Name(std::string(name) + ".BX2"),
      m_picture(library, m_bx2Name.c_str()),
      m_position{x, y} {}

// The picture is created first because the animation is loaded with it. False at any step makes
// the whole transition's Start fail.
bool CFEAnimation::Load() {
  if (platform::Failed(m_picture.Create(g_DirectDraw))) return false;
  if (!LoadAnimation(m_animation, *m_picture.m_library, m_ax2Name.c_str(), &m_picture)) return false;
  // A looping element would never let its transition end.
  if (m_animation.HasFlags(kAnimationLoops)) return false;
  m_player = CAnimPos(&m_animation, 0.0, -1.0, 0, 1.0);
  return m_player.IsValid();
}

// Answers whether the element still runs after this step, so the step that ends it already gives
// false.
bool CFEAnimation::Advance(std::uint32_t ms) {
  if (!Running()) return false;
  // The elements move only through their pictures' hot spots.
  Vector3 unused;
  // The player takes signed milliseconds. Without the cap an elapsed time of 0xFFFFFFFF would
  // arrive as -1; with it, as 2147483647.
  m_player.Advance(static_cast<std::int32_t>(std::min<std::uint32_t>(ms, 0x7FFFFFFF)), unused);
  return Running();
}

bool CFEAnimation::Running() const { return m_player.IsValid() && m_player.m_stopped == 0; }

// Only validity is tested, not Running, so an element that has stopped is still drawn while slower
// ones finish.
void CFEAnimation::Draw(const CDrawTarget& target) const {
  if (m_player.IsValid()) m_player.Draw(target, m_position.x, m_position.y, 0, nullptr);
}

// ---------------------------------------------------------------------------
// CFETransition

CFETransition::CFETransition(CLibrary& library, const char* background, std::vector<FEElement> elements)
    : m_background(library, background), m_library(&library), m_table(std::move(elements)) {}

CFETransition::~CFETransition() = default;

bool CFETransition::Start() {
  DestroyElements();
  // Elements are held by pointer because each gave its picture the address of its own name and its
  // player the address of its own animation. Stored by value, they would move when the vector
  // grows.
  for (const FEElement& e : m_table) m_elements.push_back(std::make_unique<CFEAnimation>(*m_library, e.name, e.x, e.y));
  if (platform::Failed(m_background.Create(g_DirectDraw))) return false;
  for (const auto& element : m_elements) {
    if (!element->Load()) return false;
  }
  return true;
}

// The table stays, so the same transition can be started again.
void CFETransition::DestroyElements() {
  m_elements.clear();
  m_background.Release();
}

void CFETransition::Install() {
  if (g_application == nullptr) return;
  g_application->m_messageHandler = this;
  g_application->m_idleHandler = this;
  // Resetting the frame time keeps the loading done in Start from counting as elapsed time, which
  // could carry short animations straight to their end.
  g_application->m_lastFrameTime = platform::TimeGetTime();
}

void CFETransition::Skip() { Finish(); }

void CFETransition::Draw(CDirectDrawSurface& surface) {
  DrawUIPicture(surface, &m_background, 0, 0);
  CDrawTarget target;
  target.m_surface = &surface;
  target.m_clip = platform::Rect{0, 0, 640, 480};
  // Elements are drawn in table order, so a later entry covers an earlier one where they overlap.
  for (const auto& element : m_elements) element->Draw(target);
}

void CFETransition::OnIdle(std::uint32_t now, std::uint32_t elapsed) {
  UpdateFrontEndServices(now, elapsed);
  bool running = false;
  // Advance must stand left of the ||. The other way round, the first running element would
  // short-circuit the test and the ones after it would stand still for this frame.
  for (const auto& element : m_elements) running = element->Advance(elapsed) || running;
  // Finish destroys the elements and passes control on, so nothing may be drawn afterwards. A
  // transition with an empty table ends on its first idle turn.
  if (!running) {
    Finish();
    return;
  }
  if (!g_Screen || !g_Screen.m_backBuffer) return;
  if (g_Screen->IsLost() == platform::DDERR_SURFACELOST) {
    RestoreDisplaySurfaces();
    m_background.RestoreIfLost();
    for (const auto& element : m_elements) element->m_picture.RestoreIfLost();
  }
  Draw(g_Screen.m_backBuffer);
  FlipDisplay();
}

void CFETransition::OnKeyDown(std::uint32_t key) {
  if (key == platform::VK_SPACE) Skip();
}
void CFETransition::OnLButtonDown(std::uint32_t, const Point*) { Skip(); }
void CFETransition::OnRButtonDown(std::uint32_t, const Point*) { Skip(); }
void CFETransition::OnMButtonDown(std::uint32_t, const Point*) { Skip(); }

// ---------------------------------------------------------------------------
// In and out

void CFETransitionIn::Finish() {
  // The transition's surfaces go before the page loads its own, so the two sets are not held
  // together.
  DestroyElements();
  if (!ActivatePage(m_page, m_history)) ReturnToCurrentPageOrClose();
}

void CFETransitionOut::Finish() {
  DestroyElements();
  if (m_follower == nullptr) {
    ReturnToCurrentPageOrClose();
    return;
  }
  // The history flag given to GoTo travels from here to the in-transition, which passes it to
  // ActivatePage.
  m_follower->m_history = m_history;
  // The out-transition's elements are already gone, so a follower that cannot load leaves nothing
  // to show but the current page.
  if (!m_follower->Start()) {
    m_follower->DestroyElements();
    ReturnToCurrentPageOrClose();
    return;
  }
  m_follower->Install();
}

// One key press or click skips both halves: Finish installs the follower, which is then finished
// at once. The handler test matters because Finish may have failed and gone back to the current
// page; finishing the follower then would still activate the target.
void CFETransitionOut::Skip() {
  Finish();
  if (m_follower != nullptr && g_application != nullptr && g_application->m_idleHandler == m_follower) {
    m_follower->Finish();
  }
}

// ---------------------------------------------------------------------------
// The tables: each element is NAME.AX2 on NAME.BX2 at its position.

namespace {

const char kTitleBackground[] = "TRANSITION0.BX2";
const char kBackground[] = "TRANSITION1.BX2";

// The logos have only an "in" form, so `logos` goes with `in`, as in the calls below. Apart from
// them, both directions use the same positions, which lets an element leave from where it arrived.
std::vector<FEElement> MainElements(bool in, bool logos) {
  std::vector<FEElement> e;
  e.push_back({in ? "M_IN_TITLE" : "M_OUT_TITLE", 0, 0});
  if (logos) {
    e.push_back({"M_IN_LOGO0", 340, 324});
    e.push_back({"M_IN_LOGO1", 340, 402});
  }
  e.push_back({in ? "M_IN_FRIENDLY" : "M_OUT_FRIENDLY", 38, 64});
  e.push_back({in ? "M_IN_MULTIPLAYER" : "M_OUT_MULTIPLAYER", 38, 134});
  e.push_back({in ? "M_IN_AUTO" : "M_OUT_AUTO", 38, 204});
  e.push_back({in ? "M_IN_KADEREDOR" : "M_OUT_KADEREDOR", 41, 280});
  e.push_back({in ? "M_IN_QUIT" : "M_OUT_QUIT", 38, 416});
  return e;
}

std::vector<FEElement> FriendlyElements(bool in) {
  if (in) {
    return {{"F_IN_TITLE", 0, 0},    {"F_IN_PLAY", 43, 345},   {"F_IN_BACK", 38, 416},
            {"F_IN_TEAM1", 24, 60},  {"F_IN_TEAM2", 178, 122}, {"F_IN_HALF", 86, 238}};
  }
  return {{"F_OUT_TITLE", 0, 0},   {"F_OUT_PLAY", 43, 345},   {"F_OUT_BACK", 38, 416},
          {"F_OUT_TEAM1", 24, 60}, {"F_OUT_TEAM2", 178, 122}, {"F_OUT_HALF", 86, 238}};
}

std::vector<FEElement> CreditsElements(bool in) {
  if (in) {
    // The quit element is the main page's own, at the same 38, 416 as in MainElements.
    return {{"CR_IN_TITLE", 0, 0},     {"CR_IN_PRODUCTION", 131, 50}, {"CR_IN_1STRIP", 31, 122},
            {"CR_IN_2STRIP", 98, 177}, {"CR_IN_3STRIP", 105, 245},    {"CR_IN_4STRIP", 171, 312},
            {"CR_IN_WWW", 476, 457},   {"M_IN_QUIT", 38, 416}};
  }
  return {{"CR_OUT_TITLE", 0, 0},     {"CR_OUT_PRODUCTION", 131, 50}, {"CR_OUT_1STRIP", 31, 122},
          {"CR_OUT_2STRIP", 98, 177}, {"CR_OUT_3STRIP", 105, 245},    {"CR_OUT_4STRIP", 171, 312},
          {"CR_OUT_WWW", 476, 457},   {"M_OUT_QUIT", 38, 416}};
}

std::vector<FEElement> MultiplayerElements(bool in) {
  if (in) {
    // The back element is borrowed from the friendly page, at the position it has there.
    return {{"MP_IN_TITLE", 0, 0},    {"MP_IN_HOST", 10, 47},   {"MP_IN_IPX", 24, 109},
            {"MP_IN_TCP", 24, 148},   {"MP_IN_MODEM", 24, 190}, {"MP_IN_SERIAL", 24, 230},
            {"MP_IN_NEXT", 43, 345},  {"F_IN_BACK", 38, 416}};
  }
  return {{"MP_OUT_TITLE", 0, 0},   {"MP_OUT_HOST", 10, 47},   {"MP_OUT_IPX", 24, 109},
          {"MP_OUT_TCP", 24, 148},  {"MP_OUT_MODEM", 24, 190}, {"MP_OUT_SERIAL", 24, 230},
          {"MP_OUT_NEXT", 43, 345}, {"F_OUT_BACK", 38, 416}};
}

}  // namespace

// Only this variant has the title background and the logos. CFEMainOut serves the main page
// whichever of the two brought it in.
CFEMainIn0::CFEMainIn0(CLibrary& library) : CFETransitionIn(library, kTitleBackground, MainElements(true, true)) {}
CFEMainIn1::CFEMainIn1(CLibrary& library) : CFETransitionIn(library, kBackground, MainElements(true, false)) {}
CFEMainOut::CFEMainOut(CLibrary& library) : CFETransitionOut(library, kBackground, MainElements(false, false)) {}
CFEFriendlyIn::CFEFriendlyIn(CLibrary& library) : CFETransitionIn(library, kBackground, FriendlyElements(true)) {}
CFEFriendlyOut::CFEFriendlyOut(CLibrary& library)
    : CFETransitionOut(library, kBackground, FriendlyElements(false)) {}
CFECreditsIn::CFECreditsIn(CLibrary& library) : CFETransitionIn(library, kBackground, CreditsElements(true)) {}
CFECreditsOut::CFECreditsOut(CLibrary& library) : CFETransitionOut(library, kBackground, CreditsElements(false)) {}
CFEMultiplayerIn::CFEMultiplayerIn(CLibrary& library)
    : CFETransitionIn(library, kBackground, MultiplayerElements(true)) {}
CFEMultiplayerOut::CFEMultiplayerOut(CLibrary& library)
    : CFETransitionOut(library, kBackground, MultiplayerElements(false)) {}
