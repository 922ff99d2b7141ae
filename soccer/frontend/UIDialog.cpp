/*
 * Routes mouse, keyboard and paint calls to a dialog's controls, and makes a set of check boxes
 * act as one choice. Mouse points are converted to dialog coordinates, a hit test updates the
 * single hovered control, and the event goes on from there. A button press captures the hovered
 * control, which then receives the matching release even if the mouse has left it. A move
 * notification starts a drag instead, and mouse moves then shift the dialog's origin until the
 * release ends it.
 */
#include "soccer/frontend/UIDialog.h"

#include "platform/window/Messages.h"

using platform::Point;

// ---------------------------------------------------------------------------
// CUIRadioGroup

CUICheckbox& CUIRadioGroup::AddBox(Point position, UIRect bounds, int id, CSurface* hiPicture,
                                   CSurface* downPicture, CSurface* checkedPicture) {
  // The group owns each box through a pointer, so the returned reference stays valid as the vector
  // grows. The null argument is the disabled picture.
  m_boxes.push_back(std::make_unique<CUICheckbox>(position, bounds, id, hiPicture, downPicture, nullptr,
                                                  checkedPicture));
  m_boxes.back()->m_parent = this;
  return *m_boxes.back();
}

// Sets the choice from code without telling the parent. An id that no box has unchecks them all
// but is still stored.
void CUIRadioGroup::Check(int id) {
  for (const auto& box : m_boxes) box->SetChecked(box->m_id == id);
  m_selectedId = id;
}

// The code is the clicked box's id, as passed by CUIButton::Fire. The sender is checked whatever
// its toggle left behind, and the group is consistent before the parent is told.
int CUIRadioGroup::Notify(int code, CUITarget* sender) {
  auto* box = dynamic_cast<CUICheckbox*>(sender);
  if (box == nullptr) return 0;
  for (const auto& own : m_boxes) own->SetChecked(false);
  box->SetChecked(true);
  m_selectedId = code;
  if (m_parent != nullptr) m_parent->Notify(code, sender);
  return 1;
}

// ---------------------------------------------------------------------------
// CUIDialog

CUIDialog::CUIDialog() = default;
CUIDialog::~CUIDialog() = default;

// Only the two move codes are handled, so OnOK and OnCancel have no effect here unless a derived
// class acts on them.
int CUIDialog::Notify(int code, CUITarget*) {
  if (code != kUIMoveLeft && code != kUIMoveMiddle) return 0;
  m_originAtMoveStart = m_origin;
  m_moveMode = code;
  // Points at the stored press of the button that began the move, so OnMouseMove needs no case for
  // each button.
  m_movePress = code == kUIMoveLeft ? &m_leftPress : &m_middlePress;
  OnMoveBegin(code);
  return 1;
}

void CUIDialog::OnMoveBegin(int) {}
void CUIDialog::OnMoveEnd(int) {}
void CUIDialog::OnOK() { Notify(kUIOk, nullptr); }
void CUIDialog::OnCancel() { Notify(kUICancel, nullptr); }

bool CUIDialog::Activate() {
  // A release may have gone to another handler while this dialog was not installed, so old
  // captures and an unfinished drag are dropped.
  m_hovered = m_leftCaptured = m_middleCaptured = m_rightCaptured = nullptr;
  m_moveMode = kNotMoving;
  m_movePress = nullptr;
  for (CUIControl* control : m_controls) control->ResetState();
  return true;
}

void CUIDialog::Deactivate() {
  for (CUIControl* control : m_controls) control->OnDeactivate();
}

void CUIDialog::Draw(CDirectDrawSurface& surface) {
  DrawBackground(surface);
  // All pictures are drawn before the device context is taken, since DirectDraw does not allow
  // blits to a surface while its context is held. Text therefore lies above every picture.
  for (CUIControl* control : m_controls) control->PaintPicture(surface, m_origin);
  if (!surface) return;
  platform::HDC dc = nullptr;
  if (platform::Failed(surface->GetDC(&dc)) || dc == nullptr) return;
  DrawTextLayer(dc);
  for (CUIControl* control : m_controls) control->PaintText(dc, m_origin);
  surface->ReleaseDC(dc);
}

void CUIDialog::DrawTextLayer(platform::HDC) {}
void CUIDialog::DrawBackground(CDirectDrawSurface&) {}
void CUIDialog::SetPosition(Point point) { m_origin = point; }

// The list holds plain pointers and deletes none of them. Order matters: the first control added
// wins a hit test, while the last is painted on top.
void CUIDialog::AddControl(CUIControl* control) {
  if (control != nullptr) m_controls.push_back(control);
}

Point CUIDialog::Local(const Point& point) const { return Point{point.x - m_origin.x, point.y - m_origin.y}; }

void CUIDialog::HitTest(const Point& local, CUIControl* only) {
  CUIControl* candidate = nullptr;
  for (CUIControl* control : m_controls) {
    if (control->HitTest(local.x, local.y)) {
      candidate = control;
      break;
    }
  }
  // While a control is captured, no other may light up. With A held and the mouse over B, the
  // candidate becomes null and A loses its hover, so releasing there does not fire A.
  if (only != nullptr && candidate != only) candidate = nullptr;
  if (candidate == m_hovered) return;
  if (m_hovered != nullptr) m_hovered->SetHover(false);
  m_hovered = candidate;
  if (m_hovered != nullptr) m_hovered->SetHover(true);
}

void CUIDialog::OnKeyDown(std::uint32_t key) {
  if (key == platform::VK_RETURN) OnOK();
  if (key == platform::VK_ESCAPE) OnCancel();
}

void CUIDialog::OnChar(std::uint32_t code, std::uint32_t repeat) {
  // Characters go to the control under the mouse; no separate keyboard focus is kept here.
  if (m_hovered != nullptr) m_hovered->OnChar(code, repeat);
}

void CUIDialog::OnLButtonDown(std::uint32_t keys, const Point* point) {
  if (point == nullptr) return;
  // Stored before the control is called, because a title may start a drag from inside that call.
  // The point stays unconverted: local coordinates would shift as the origin moves.
  m_leftPress = *point;
  const Point local = Local(*point);
  HitTest(local);
  m_leftCaptured = m_hovered;
  if (m_leftCaptured != nullptr) m_leftCaptured->OnLButtonDown(keys, local);
}

void CUIDialog::EndMove(std::int32_t mode) {
  // A release that does not match the mode in progress leaves the drag running.
  if (m_moveMode != mode) return;
  OnMoveEnd(mode);
  m_moveMode = kNotMoving;
  // Hover is dropped so that the caller's next hit test starts afresh at the dialog's final
  // position.
  if (m_hovered != nullptr) m_hovered->SetHover(false);
  m_hovered = nullptr;
}

void CUIDialog::OnLButtonUp(std::uint32_t keys, const Point* point) {
  if (point == nullptr) return;
  // Ends the drag before converting the point, since OnMoveEnd may still change the origin.
  EndMove(kMovedByLeft);
  const Point local = Local(*point);
  HitTest(local);
  CUIControl* captured = m_leftCaptured;
  // Cleared before the call, because the release can fire a button whose parent reactivates this
  // dialog or opens another.
  m_leftCaptured = nullptr;
  if (captured != nullptr) captured->OnLButtonUp(keys, local);
}

// Works like the left button, except that no press point is kept: the right button never starts a
// move.
void CUIDialog::OnRButtonDown(std::uint32_t keys, const Point* point) {
  if (point == nullptr) return;
  const Point local = Local(*point);
  HitTest(local);
  m_rightCaptured = m_hovered;
  if (m_rightCaptured != nullptr) m_rightCaptured->OnRButtonDown(keys, local);
}

void CUIDialog::OnRButtonUp(std::uint32_t keys, const Point* point) {
  if (point == nullptr) return;
  const Point local = Local(*point);
  HitTest(local);
  CUIControl* captured = m_rightCaptured;
  m_rightCaptured = nullptr;
  if (captured != nullptr) captured->OnRButtonUp(keys, local);
}

void CUIDialog::OnMButtonDown(std::uint32_t keys, const Point* point) {
  if (point == nullptr) return;
  m_middlePress = *point;
  const Point local = Local(*point);
  HitTest(local);
  m_middleCaptured = m_hovered;
  if (m_middleCaptured == nullptr) {
    // A middle press on bare background drags the dialog too; over a control, that control
    // decides.
    Notify(kUIMoveMiddle, this);
  } else {
    m_middleCaptured->OnMButtonDown(keys, local);
  }
}

void CUIDialog::OnMButtonUp(std::uint32_t keys, const Point* point) {
  if (point == nullptr) return;
  EndMove(kMovedByMiddle);
  const Point local = Local(*point);
  HitTest(local);
  CUIControl* captured = m_middleCaptured;
  m_middleCaptured = nullptr;
  if (captured != nullptr) captured->OnMButtonUp(keys, local);
}

void CUIDialog::OnMouseMove(std::uint32_t keys, const Point* point) {
  if (point == nullptr) return;
  if (m_moveMode != kNotMoving && m_movePress != nullptr) {
    // The origin is computed from the start of the drag, not from the last move, so errors cannot
    // add up. With origin (100, 50), press (120, 60) and mouse (130, 75), the new origin is (110,
    // 65).
    SetPosition(Point{point->x + m_originAtMoveStart.x - m_movePress->x,
                      point->y + m_originAtMoveStart.y - m_movePress->y});
    return;
  }
  const Point local = Local(*point);
  // The captured control keeps receiving moves when the mouse is off it; if several are captured,
  // left goes before right and right before middle.
  CUIControl* target = m_leftCaptured != nullptr    ? m_leftCaptured
                       : m_rightCaptured != nullptr ? m_rightCaptured
                                                    : m_middleCaptured;
  if (target != nullptr) {
    HitTest(local, target);
  } else {
    HitTest(local);
    target = m_hovered;
  }
  if (target != nullptr) target->OnMouseMove(keys, local);
}

void CUIDialog::OnMouseWheel(std::uint32_t keys, std::int32_t delta, const Point* point) {
  if (point == nullptr) return;
  // The wheel is ignored while a control is captured, so hover cannot jump to another one in the
  // middle of a press.
  if (m_leftCaptured != nullptr || m_rightCaptured != nullptr || m_middleCaptured != nullptr) return;
  const Point local = Local(*point);
  HitTest(local);
  if (m_hovered != nullptr) m_hovered->OnMouseWheel(keys, delta, local);
}
