/*
 * Implements the controls' shared hit test, visibility gate and flag handling, and the picture
 * controls built on them. The dialog sets the hover flag and passes mouse events in; a button
 * combines hover with its own pressed flag to choose a picture and to decide whether a release
 * counts as a click. Clicks and title presses leave through the parent's Notify, so a control
 * without a parent reports nothing.
 */
#include "soccer/frontend/UIControl.h"

using platform::Point;

int CUITarget::Notify(int, CUITarget*) { return 0; }

// ---------------------------------------------------------------------------
// CUIControl

CUIControl::CUIControl(Point position, UIRect bounds) : m_position(position), m_bounds(bounds) {
  // The flags belong to the base class, so they are assigned here and not in the initialiser list.
  // Hover, pressed and checked start clear.
  m_flags = kUIDefaultFlags;
}

// Hidden and disabled controls fail first, so the dialog's hit test passes over them. At x
// position 100 with bounds 0 to 50, columns 100 to 149 hit and 150 does not, so adjoining controls
// do not share a pixel.
bool CUIControl::HitTest(int x, int y) const {
  if (!Has(kUIVisible) || !Has(kUIEnabled)) return false;
  return m_position.x + m_bounds.left <= x && x < m_position.x + m_bounds.right && m_position.y + m_bounds.top <= y &&
         y < m_position.y + m_bounds.bottom;
}

// Subclasses override the Part methods and so inherit this visibility check.
void CUIControl::PaintText(platform::HDC dc, Point origin) {
  if (IsVisible()) DrawTextPart(dc, origin);
}

void CUIControl::PaintPicture(CDirectDrawSurface& surface, Point origin) {
  if (IsVisible()) DrawPicturePart(surface, origin);
}

void CUIControl::DrawTextPart(platform::HDC, Point) {}
void CUIControl::DrawPicturePart(CDirectDrawSurface&, Point) {}
// Visible, enabled and checked survive, so a check box keeps its choice when its dialog is shown
// again.
void CUIControl::ResetState() { m_flags &= ~(kUIHover | kUIPressed); }
void CUIControl::OnDeactivate() {}
void CUIControl::SetHover(bool hover) { SetFlag(kUIHover, hover); }
void CUIControl::OnLButtonDown(std::uint32_t, const Point&) {}
void CUIControl::OnLButtonUp(std::uint32_t, const Point&) {}
void CUIControl::OnRButtonDown(std::uint32_t, const Point&) {}
void CUIControl::OnRButtonUp(std::uint32_t, const Point&) {}
void CUIControl::OnMButtonDown(std::uint32_t, const Point&) {}
void CUIControl::OnMButtonUp(std::uint32_t, const Point&) {}
void CUIControl::OnMouseMove(std::uint32_t, const Point&) {}
void CUIControl::OnMouseWheel(std::uint32_t, std::int32_t, const Point&) {}
void CUIControl::OnChar(std::uint32_t, std::uint32_t) {}

// ---------------------------------------------------------------------------
// CUIButton

CUIButton::CUIButton(Point position, UIRect bounds, int id, CSurface* hiPicture, CSurface* downPicture,
                     CSurface* disabledPicture)
    : CUIControl(position, bounds),
      m_id(id),
      m_hiPicture(hiPicture),
      m_downPicture(downPicture),
      m_disabledPicture(disabledPicture) {}

void CUIButton::DrawPicturePart(CDirectDrawSurface& surface, Point origin) {
  const int x = origin.x + m_position.x;
  const int y = origin.y + m_position.y;
  // A disabled button without a disabled picture falls through to the hover and pressed tests
  // below.
  if (!Has(kUIEnabled) && m_disabledPicture != nullptr) {
    DrawUIPicture(surface, m_disabledPicture, x, y);
    return;
  }
  const bool hover = Has(kUIHover);
  const bool pressed = Has(kUIPressed);
  if (!hover && !pressed) return;
  // Pressed without hover gets the HI picture, showing that the button is still held. A button
  // without a DOWN picture also uses HI when pressed.
  if (hover && pressed && m_downPicture != nullptr) {
    DrawUIPicture(surface, m_downPicture, x, y);
  } else {
    DrawUIPicture(surface, m_hiPicture, x, y);
  }
}

void CUIButton::OnLButtonDown(std::uint32_t, const Point&) { SetFlag(kUIPressed, true); }

// The dialog repeats its hit test before passing the release on, so hover is current here. Pressed
// is cleared before Fire because the parent may react by changing the dialog.
void CUIButton::OnLButtonUp(std::uint32_t, const Point&) {
  SetFlag(kUIPressed, false);
  if (Has(kUIHover)) Fire();
}

void CUIButton::Fire() {
  if (m_parent != nullptr) m_parent->Notify(m_id, this);
}

// ---------------------------------------------------------------------------
// CUICheckbox

CUICheckbox::CUICheckbox(Point position, UIRect bounds, int id, CSurface* hiPicture, CSurface* downPicture,
                         CSurface* disabledPicture, CSurface* checkedPicture)
    : CUIButton(position, bounds, id, hiPicture, downPicture, disabledPicture), m_checkedPicture(checkedPicture) {}

void CUICheckbox::DrawPicturePart(CDirectDrawSurface& surface, Point origin) {
  CUIButton::DrawPicturePart(surface, origin);
  if (IsChecked()) DrawUIPicture(surface, m_checkedPicture, origin.x + m_position.x, origin.y + m_position.y);
}

// The bit changes before the parent hears of it, so the parent reads the new state. In a radio
// group, clicking the selected box clears it here, and the group's Notify sets it again.
void CUICheckbox::Fire() {
  SetChecked(!IsChecked());
  CUIButton::Fire();
}

// ---------------------------------------------------------------------------
// CUITitle

CUITitle::CUITitle(Point position, UIRect bounds, CSurface* picture)
    : CUIControl(position, bounds), m_picture(picture) {}

void CUITitle::DrawPicturePart(CDirectDrawSurface& surface, Point origin) {
  DrawUIPicture(surface, m_picture, origin.x + m_position.x, origin.y + m_position.y);
}

// When the parent is a dialog, this starts its drag; the dialog has already recorded the press
// point by then.
void CUITitle::OnLButtonDown(std::uint32_t, const Point&) {
  if (m_parent != nullptr) m_parent->Notify(kUIMoveLeft, this);
}

void CUITitle::OnMButtonDown(std::uint32_t, const Point&) {
  if (m_parent != nullptr) m_parent->Notify(kUIMoveMiddle, this);
}

// ---------------------------------------------------------------------------
// Drawing

void DrawUIPicture(CDirectDrawSurface& surface, CSurface* picture, int x, int y) {
  // The three tests cover no picture, a picture whose surface was never created, and a target
  // without a surface.
  if (picture == nullptr || !*picture || !surface) return;
  picture->RestoreIfLost();
  const auto width = static_cast<std::int32_t>((*picture)->Width());
  const auto height = static_cast<std::int32_t>((*picture)->Height());
  CDrawTarget target;
  target.m_surface = &surface;
  // The clip is the whole target: a picture 100 wide at x 600 on a 640 wide surface shows its
  // first 40 columns.
  target.m_clip = platform::Rect{0, 0, static_cast<std::int32_t>(surface->Width()),
                                 static_cast<std::int32_t>(surface->Height())};
  DrawImage(target, *picture, platform::Rect{0, 0, width, height}, 0, 0, picture->m_colorKey, x, y);
}
