/*
 * Gives the in-game dialogs their common base: loading and releasing pictures, placing and
 * dragging the dialog within the view, darkening what lies behind it and passing commands to the
 * application. Constructors register pictures by name through Picture, which loads nothing;
 * Activate creates the surfaces and Deactivate releases them. The application pointer may be null,
 * in which case commands give 0 and the view counts as 640 by 480.
 */
#include "soccer/dialogs/SoccerDialog.h"

#include <algorithm>
#include <cstring>

#include "soccer/animation/PaletteTables.h"
#include "soccer/app/Cursors.h"
#include "soccer/app/SoccerApp.h"
#include "soccer/graphics/Display.h"
#include "soccer/graphics/Library.h"
#include "soccer/match/Camera.h"

using platform::Point;

// ---------------------------------------------------------------------------
// CSoccerDialogTitle

CSoccerDialogTitle::CSoccerDialogTitle(CSoccerApp* application, Point position, UIRect bounds)
    : CUITitle(position, bounds, nullptr), m_application(application) {}

void CSoccerDialogTitle::SetHover(bool hover) {
  CUITitle::SetHover(hover);
  if (m_application != nullptr) m_application->ShowCursorResource(hover ? kCursorTitle : kCursorNormal);
}

// ---------------------------------------------------------------------------
// CSoccerDialog

CSoccerDialog::CSoccerDialog(CSoccerApp* application, CLibrary& library, int dialogId, const char* background)
    : m_dialogId(dialogId), m_application(application), m_background(library, background), m_library(&library) {}

CSoccerDialog::~CSoccerDialog() = default;

// The two move codes stay with the base class, which handles dragging; any other code counts as a
// command of this dialog.
int CSoccerDialog::Notify(int code, CUITarget* sender) {
  if (code == kUIMoveLeft || code == kUIMoveMiddle) return CUIDialog::Notify(code, sender);
  return m_application != nullptr ? m_application->OnDialogCommand(m_dialogId, code) : 0;
}

void CSoccerDialog::OnMoveBegin(int) {
  if (m_application != nullptr) m_application->ShowCursorResource(kCursorDrag);
}

void CSoccerDialog::OnMoveEnd(int) {
  if (m_application != nullptr) m_application->ShowCursorResource(kCursorNormal);
}

// Controls with the same picture name share one surface. The returned pointers are kept by the
// controls, so m_pictures must not relocate its elements when it grows.
CSurface* CSoccerDialog::Picture(const char* name) {
  if (name == nullptr) return nullptr;
  for (CBitmapSurface& picture : m_pictures) {
    if (std::strcmp(picture.m_name, name) == 0) return &picture;
  }
  return &m_pictures.emplace_back(*m_library, name);
}

void CSoccerDialog::AddButton(CUIButton& button, CUITarget* parent) {
  button.m_parent = parent != nullptr ? parent : this;
  AddControl(&button);
}

int CSoccerDialog::ViewWidth() const { return m_application != nullptr ? int(m_application->m_viewWidth) : 640; }
int CSoccerDialog::ViewHeight() const { return m_application != nullptr ? int(m_application->m_viewHeight) : 480; }

// The origin is worked out after loading, since it needs the background's size. In a view 640
// wide, a background 400 wide starts at 120; one 800 wide would give -80 and is raised to 0.
bool CSoccerDialog::Activate() {
  // A dialog that cannot show all of its pictures is not shown at all.
  ReleasePictures();
  bool loaded = platform::Succeeded(m_background.Create(g_DirectDraw));
  for (CBitmapSurface& picture : m_pictures) {
    if (!loaded) break;
    loaded = platform::Succeeded(picture.Create(g_DirectDraw));
  }
  if (!loaded) {
    ReleasePictures();
    return false;
  }
  // Centred; a picture larger than the view starts at its top left corner.
  m_origin = Point{std::max(0, (ViewWidth() - int(m_background.m_width)) / 2),
                   std::max(0, (ViewHeight() - int(m_background.m_height)) / 2)};
  return CUIDialog::Activate();
}

// Releases the surfaces but keeps the entries, so the controls' pointers remain valid and the next
// Activate can create the same pictures again.
void CSoccerDialog::ReleasePictures() {
  for (auto it = m_pictures.rbegin(); it != m_pictures.rend(); ++it) it->Release();
  m_background.Release();
}

void CSoccerDialog::Deactivate() {
  ReleasePictures();
  m_origin = Point{0, 0};
  CUIDialog::Deactivate();
}

void CSoccerDialog::DrawBackground(CDirectDrawSurface& surface) {
  if (!m_background || !surface) return;
  // Only what lies on the back buffer is darkened: a picture larger than the
  // view reaches beyond it.
  const int right = std::min({m_origin.x + int(m_background.m_width), ViewWidth(), int(surface->Width())});
  const int bottom = std::min({m_origin.y + int(m_background.m_height), ViewHeight(), int(surface->Height())});
  const platform::Rect rect{std::max(0, m_origin.x), std::max(0, m_origin.y), right, bottom};
  if (rect.right > rect.left && rect.bottom > rect.top) DarkenRect(surface, rect);
  DrawUIPicture(surface, &m_background, m_origin.x, m_origin.y);
}

// Keeps the whole dialog in view: with 640 and 400 as widths, maxX is 240 and an x of 300 becomes
// 240. The lower limit of 0 on maxX and maxY matters for larger pictures, because std::clamp is
// undefined when its upper bound is below its lower one.
void CSoccerDialog::SetPosition(Point point) {
  const int maxX = std::max(0, ViewWidth() - int(m_background.m_width));
  const int maxY = std::max(0, ViewHeight() - int(m_background.m_height));
  m_origin = Point{std::clamp(point.x, 0, maxX), std::clamp(point.y, 0, maxY)};
}

// An open dialog is the application's message handler, so it passes the move on after handling it.
void CSoccerDialog::OnMouseMove(std::uint32_t keys, const Point* point) {
  CUIDialog::OnMouseMove(keys, point);
  if (m_application != nullptr) m_application->OnMouseMove(keys, point);
}
